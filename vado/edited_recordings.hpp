#pragma once
// Saving what a hand editor shows: the cut recording of a cut window, the cleaned recording of
// the eraser window, and the file button's save dialog. Each save writes the editor window's
// own recording, asks before replacing a file, and makes the written file the current
// recording.
#include <string>
#include <vector>

namespace vado {

// The interval the newest editor window keeps, under the name in its target edit. `wavfile`
// names the recording the window was opened on; the samples come from the window itself.
void save_wav_cut(const std::string& wavfile);
// The same from the eraser window, with the channels ch (from 1) replaced by the tone of its
// peak trace (band factor L).
void save_wav_era(const std::string& wavfile, const std::vector<int>& ch, double L);
// Asks for the target in a save dialog opening in the current recording's folder, puts it into
// the target edit and saves: the cleaned recording when ch and L are given, else the cut one.
void put_wav_filename();
void put_wav_filename(const std::vector<int>& ch, double L);

}  // namespace vado
