#pragma once
// What the head calculator needs of the windowing layer beyond the object tree: dialogs and
// completing pending drawing.
#include <string>

#include "runtime/graphics/object_tree.hpp"

namespace head {

// Opens without waiting, with the platform's default title.
void warning_dialog(const std::string& message);

void drawnow();

}  // namespace head
