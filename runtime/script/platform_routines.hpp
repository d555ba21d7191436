#pragma once
// The platform routines an operation table offers by name, with the names and counts the
// programs' callback strings have always used. They act on the object tree only; decoding a
// picture file is the window layer's job, so imread takes its reader.
#include <functional>
#include <string>
#include <string_view>

#include "runtime/graphics/value.hpp"
#include "runtime/script/operations.hpp"

namespace rt::script {

// The table row of "isdir" (1 input, 1 output), "clf" (any, 1), "imagesc" (any, 1) or
// "subplot" (4, 1). Throws rt::Error for any other name.
Entry platform_operation(std::string_view name);

// Decodes a picture file; throws rt::Error when it cannot.
using PictureReader = std::function<gfx::Picture(const std::string& file)>;
// The table row of "imread" (any, 3): the picture read through `read`, then no colour map
// and no transparency, as the pictures are true colour.
Entry imread_operation(PictureReader read);

}  // namespace rt::script
