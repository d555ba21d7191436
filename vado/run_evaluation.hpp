#pragma once
// The calculate button: one recorded run evaluated into the result window, with the result
// cache of converted run tracks.
#include <string>

#include "runtime/graphics/object_tree.hpp"
#include "vado/run_parameters.hpp"

namespace vado {

// The key under which a run track is cached: the recording's path and the run parameters that
// the parameter table marks as part of the key, in their default number text, each number
// after a "|". No number text holds a "|", so no two choices share a key.
std::string cache_key(const std::string& recording, const RunParameters& p);

// Evaluates the current recording with the run parameters and draws it into the result window
// of the chosen axes. Every error inside is shown in an error dialog; every way out ends the
// busy state.
void calc_diag();

}  // namespace vado
