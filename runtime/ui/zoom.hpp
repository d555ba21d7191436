#pragma once
// The interactive zoom of a window's axes, turned on and off by the window's figure
// (interaction.hpp says what it does). It reaches the window through the realizer, above
// which it sits; nothing else in the layer calls it.
#include "runtime/graphics/object_tree.hpp"

namespace rt::ui {

// Turns the zoom of the figure's window on or off; throws rt::Error when the figure has no
// window.
void zoom(gfx::Handle fig, bool on);
bool zoom_is_on(gfx::Handle fig);

}  // namespace rt::ui
