#pragma once
// What the head calculator needs of the windowing layer beyond the object tree: dialogs, the
// pictures of the input window, completing pending drawing.
#include <array>
#include <string>

#include "runtime/graphics/object_tree.hpp"

namespace head {

// Opens without waiting, with the platform's default title.
void error_dialog(const std::string& message);
void warning_dialog(const std::string& message);

// Reads an image file and shows it with scaled colours in new axes of fig at `position`
// (normalized), without ticks. Throws rt::Error with the reader's message when the file is
// missing or unreadable.
void show_picture(rt::gfx::Handle fig, const std::string& file,
                  const std::array<double, 4>& position);

// An image with scaled colours in the axes, upright and filling them (a true-colour picture
// shows as it is).
rt::gfx::Handle show_image(rt::gfx::Handle ax, const rt::gfx::Value& cdata);

void drawnow();

}  // namespace head
