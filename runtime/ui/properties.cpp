/*
 * Reads a property of an object from the tree as text.
 */
#include "runtime/ui/properties.hpp"

namespace rt::ui {

std::string text_of(gfx::Handle h, const char* property) {
    return gfx::tree().get(h, property).text();
}

}  // namespace rt::ui
