#include "calc/fields.hpp"

#include "runtime/graphics/object_tree.hpp"

namespace calc {

std::string field_text(const char* tag) {
    const auto found = rt::gfx::findobj({{"Tag", tag}});
    return found.empty() ? std::string() : rt::gfx::get(found.front(), "String").text();
}

}  // namespace calc
