#pragma once
// Three buttons of the main window: the recording chooser, the run colour and the cache.
#include <optional>
#include <string>

namespace vado {

// Asks for the recording to evaluate, opening in the current recording's folder when that
// exists, and makes the chosen file the current recording; a cancelled dialog changes nothing.
void get_wav_filename();
// The same, giving the chosen recording, or nothing when the dialog was cancelled.
std::optional<std::string> choose_recording();
// Lets the user choose the next run's colour, the background of the colour button.
void set_sdiag_color();
// Deletes every cached run track and raises the cache generation.
void clear_cache();

}  // namespace vado
