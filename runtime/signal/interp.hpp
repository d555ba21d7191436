#pragma once
// Linear interpolation.
#include <vector>

namespace rt::signal {

// Values of the broken line through (x[k], y[k]) at the points xi. Points outside
// [min x, max x] and NaN points give NaN. x need not be sorted (it is sorted together with y);
// repeated x values throw rt::Error. x and y must have the same length.
std::vector<double> interp1_linear(const std::vector<double>& x, const std::vector<double>& y,
                                   const std::vector<double>& xi);

}  // namespace rt::signal
