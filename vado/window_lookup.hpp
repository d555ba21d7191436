#pragma once
// Finding the program's windows and their controls in the object tree: by a window's property
// (its Tag, or the Name that an editor window goes by), and a control of a window by its Tag.
#include <optional>
#include <string_view>

#include "runtime/graphics/object_tree.hpp"

namespace vado {

// The window (figure) whose property (such as "Tag" or "Name") has this value, if one is open.
std::optional<rt::gfx::Handle> find_window_by(std::string_view property, std::string_view value);
// The window (figure) with this Tag, if one is open.
std::optional<rt::gfx::Handle> find_window(std::string_view tag);
// A control of the open window tagged `window_tag`; throws rt::Error when the window is closed
// or has no such control.
rt::gfx::Handle window_control(std::string_view window_tag, std::string_view tag);

}  // namespace vado
