#pragma once
// A figure's paper: the sheet of its PaperType and PaperOrientation, and where the figure goes
// on it.
#include <array>

#include "runtime/graphics/object_store.hpp"
#include "runtime/graphics/units.hpp"

namespace rt::gfx {

// Paper size in inches in the figure's PaperType and PaperOrientation.
std::array<double, 2> paper_size_inches(const ObjectStore& s, Handle fig);
// The figure's PaperPosition in inches.
std::array<double, 4> paper_position_inches(const ObjectStore& s, Handle fig);
// A rectangle on the figure's sheet from one paper unit to another.
std::array<double, 4> convert_paper_rect(const ObjectStore& s, Handle fig,
                                         const std::array<double, 4>& rect, Unit from, Unit to);

}  // namespace rt::gfx
