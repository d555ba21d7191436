#pragma once
// Axis limits and ticks as the axes in the tree show them, read from their properties and data;
// the arithmetic beneath, on plain numbers, is axis_arithmetic.
#include <array>
#include <vector>

#include "runtime/graphics/object_store.hpp"

namespace rt::gfx {

// Axis limits as drawn in the window: the manual limits, or the automatic ones from the data,
// with an automatic axis widened for equal units (DataAspectRatioMode "manual") in the axes'
// box. `axis` is 'X' or 'Y' (either case); anything else throws rt::Error.
std::array<double, 2> limits(const ObjectStore& s, Handle axes, char axis);
// The same before the equal-units widening: what a drawing of another shape (a page) starts
// from.
std::array<double, 2> own_limits(const ObjectStore& s, Handle axes, char axis);
std::vector<double> ticks(const ObjectStore& s, Handle axes, char axis);

}  // namespace rt::gfx
