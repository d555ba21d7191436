#pragma once
// Where the tree's figures, axes and controls lie: positions in pixels and between units, from
// the objects' Position and Units and the root's screen.
#include <array>

#include "runtime/graphics/object_store.hpp"
#include "runtime/graphics/units.hpp"

namespace rt::gfx {

// The root's ScreenPixelsPerInch.
double screen_ppi(const ObjectStore& s);

// Position of a figure, axes or control as pixels: for a figure on the screen (left, bottom
// from the screen's lower left), for axes and controls in the figure's client area (left,
// bottom from its lower left).
std::array<double, 4> pixel_position(const ObjectStore& s, Handle h);
// The Position, in the object's Units, that puts a figure, axes or control at these pixels.
std::array<double, 4> position_from_pixels(const ObjectStore& s, Handle h,
                                           const std::array<double, 4>& px);
// A position of a figure, axes or control from one unit to another; normalized units are
// fractions of the screen (figures) or of the figure's client area.
std::array<double, 4> convert_position(const ObjectStore& s, Handle h,
                                       const std::array<double, 4>& pos, Unit from, Unit to);

}  // namespace rt::gfx
