#pragma once
// The hand editors: modal windows in which the user sees a recording before the run converts
// it. The cut windows keep the interval the axes show when the user continues; the eraser
// window (eraser_window.hpp) lets the user rub disturbances out of the spectrum and replaces
// the analysed channels by a clean tone that follows the edited peak trace.
#include <vector>

#include "runtime/script/operations.hpp"
#include "vado/compute/channels.hpp"
#include "vado/compute/editors.hpp"
#include "vado/text_table.hpp"

namespace vado {

// The spectrum of channels ch (band factor L, engine speeds mr .. Mr in 1/min) over time; the
// kept interval includes both its ends.
CutResult cut_file_spect(const SharedChannels& y, double fs, const ChannelChoice& ch, double L,
                         const TextTable& st, double mr, double Mr);
// The pulse converter's speed trace of channels ch, which carry the pulses of source (distance
// u per revolution, W pulses per revolution); the kept interval excludes both its ends.
CutResult cut_file_digi(const SharedChannels& y, double fs, PulseSource source, double u, double W,
                        const TextTable& st, const ChannelChoice& ch = {1, 2});
// The three editor windows as the source-pair conversion calls them, with the run's copy of
// the text table.
Editors editor_windows(const TextTable& st);

// The operation-table entries, with values in and out as callback strings and the run give
// them. cut_file_digi by name takes the source of its pulses from u and W, as dig2v does.
rt::script::Outs cut_file_spect_operation(const rt::script::Args& in, int nargout);
rt::script::Outs cut_file_digi_operation(const rt::script::Args& in, int nargout);

}  // namespace vado
