#pragma once
// The averaging button of a result window: the ticked runs resampled onto the range they all
// cover and averaged point by point into a mean curve, which joins the window as a run.
#include <array>

#include "runtime/script/operations.hpp"

namespace vado {

// meanvis([window number, x choice, y choice, k]): with fewer than two ticked runs nothing
// happens. Runs that share no range give an error dialog and draw nothing. A mean of exactly
// the runs of an earlier, hidden mean shows that mean again.
void meanvis(const std::array<double, 4>& window_choices_k);
rt::script::Outs meanvis_operation(const rt::script::Args& in, int nargout);

}  // namespace vado
