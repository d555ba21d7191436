#pragma once
// Parameter files: one set-up of the main window (the run parameters and the current
// recording) as 25 named variables in a MAT file, default extension ".cfg".
#include <optional>
#include <string>
#include <vector>

#include "runtime/files/mat_file.hpp"
#include "vado/run_parameters.hpp"

namespace vado {

// The variable names, in the order they are written.
const std::vector<std::string>& parameter_file_names();
// The 25 variables of a set-up, in that order.
std::vector<rt::files::MatVariable> parameter_file_variables(const RunParameters& p,
                                                             const std::string& wav_file);
// A chosen file name with ".cfg" appended when it holds no "." at all.
std::string with_cfg_extension(const std::string& name);

// The Save button: asks for a file, reads the run parameters and writes them with the
// current recording. A cancelled dialog or an unreadable field writes nothing.
void save_par();
// The Load button (no file: asks for one) and the start configuration: puts every value of
// the file back into its control. An unreadable file changes nothing; a missing variable
// stops at its turn.
void load_par(const std::optional<std::string>& file = std::nullopt);

}  // namespace vado
