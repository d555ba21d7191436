#pragma once
// The arithmetic of an axis on plain numbers, with no tree: the tick steps and the equal-units
// fit that the tree's automatic limits (axis_limits) and the renderer both use.
#include <array>
#include <vector>

namespace rt::gfx {

// The tick step for a range: 1, 2 or 5 times a power of ten, at most about ten intervals.
double nice_step(double range);
// Ticks at 1, 2 or 5 times a power of ten, at most about ten intervals, from lo to hi.
std::vector<double> nice_ticks(double lo, double hi);

// Equal data units on both axes in a box of w x h (any unit): an automatic axis widens about
// its middle so that the box keeps its size; with both axes fixed the limits stay and the box
// shrinks about its centre instead. `aspect` is the DataAspectRatio's x and y.
struct EqualUnits {
    std::array<double, 2> x, y;  // limits
    std::array<double, 4> box;   // left, top, width, height, inside the box given
};
EqualUnits fit_equal_units(std::array<double, 2> x, std::array<double, 2> y,
                           const std::array<double, 4>& box, std::array<double, 2> aspect,
                           bool x_auto, bool y_auto);

}  // namespace rt::gfx
