#pragma once
// Interactive zoom of a window's axes. While it is on, a dragged rectangle zooms in to it, a
// click zooms in by 2 about the point, a shift-click or right click zooms out by 2, and a
// double click restores the limits the axes had before the first zoom. It writes XLim and
// YLim into the tree and never runs the window's button functions.
#include "runtime/graphics/object_tree.hpp"

namespace rt::ui {

void zoom(gfx::Handle fig, bool on);
bool zoom_is_on(gfx::Handle fig);

}  // namespace rt::ui
