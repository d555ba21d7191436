#pragma once
// Three buttons of the main window: the recording chooser, the run colour and the cache.
namespace vado {

// Asks for the recording to evaluate, opening in the current recording's folder when that
// exists; a cancelled dialog changes nothing.
void get_wav_filename();
// Lets the user choose the next run's colour, the background of the colour button.
void set_sdiag_color();
// Deletes every cached run track and raises the cache generation.
void clear_cache();

}  // namespace vado
