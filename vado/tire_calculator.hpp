#pragma once
// The tire calculator: a small window that turns a tire's size marking (130 / 70 R 10) into
// the rolling circumference written into the main window's wheel_perim.
#include <optional>
#include <string_view>

namespace vado {

// Circumference in metres of a tire: width in mm, aspect ratio in per cent, rim in inches.
double tire_circumference(double width, double aspect_ratio, double rim);

// Opens the calculator placed above the main window, or makes the open one current.
void wheel();
// The calculator's Accept: writes the circumference of the three edits into wheel_perim
// (empty when one of them does not read as a number).
void calc_wheel();

}  // namespace vado
