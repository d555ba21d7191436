#pragma once
// The text properties of the tree's objects, as the window layer reads them.
#include <string>

#include "runtime/graphics/object_tree.hpp"

namespace rt::ui {

// The text of a property of `h` (a Style, a Name, a handler's callback string).
std::string text_of(gfx::Handle h, const char* property);

}  // namespace rt::ui
