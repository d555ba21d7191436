#pragma once
// What both calculators take from the platform alike: the picture beside the input fields.
#include <array>
#include <string>

#include "runtime/graphics/object_tree.hpp"

namespace calc {

// Reads a picture file from the working folder and shows it upright in new axes of fig at
// `position` (normalized), without ticks. Throws rt::Error with the reader's message when the
// file is missing or unreadable, leaving the window as it was.
void show_picture(rt::gfx::Handle fig, const std::string& file,
                  const std::array<double, 4>& position);

}  // namespace calc
