#pragma once
// What both calculators take from the platform alike: the picture beside the input fields,
// and the platform routines their operation tables offer by name.
#include <array>
#include <string>
#include <string_view>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/script/operations.hpp"

namespace calc {

// Reads a picture file from the working folder and shows it upright in new axes of fig at
// `position` (normalized), without ticks. Throws rt::Error with the reader's message when the
// file is missing or unreadable, leaving the window as it was.
void show_picture(rt::gfx::Handle fig, const std::string& file,
                  const std::array<double, 4>& position);

// The table entry of a platform routine: "isdir" (1, 1), "clf" (-1, 1), "imagesc" (-1, 1),
// "imread" (-1, 3) or "subplot" (4, 1). Throws for any other name.
rt::script::Operation platform_operation(std::string_view name);

}  // namespace calc
