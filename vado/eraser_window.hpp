#pragma once
// The eraser window: the second hand editor of a tonal channel. It shows the spectrum with its
// peak trace, lets the user rub disturbances out of it with the mouse, and on Done replaces the
// analysed channels by a clean tone that follows the edited trace.
#include "runtime/script/operations.hpp"
#include "vado/compute/channels.hpp"
#include "vado/compute/editors.hpp"
#include "vado/text_table.hpp"

namespace vado {

// The eraser window on channels ch.
EraseResult era_file_spect(const SharedChannels& y, double fs, const ChannelChoice& ch, double L,
                           const TextTable& st, double mr, double Mr);

// The eraser's mouse: arms it in the newest editor window, takes one stroke point, and at the
// release rubs the stroke out of the spectrum and recomputes the peak trace.
void togeraser();
void erase();
void erase_stop();

// The operation-table entry, with values in and out as callback strings and the run give them.
rt::script::Outs era_file_spect_operation(const rt::script::Args& in, int nargout);

}  // namespace vado
