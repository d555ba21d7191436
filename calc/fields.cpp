/*
 * Looks up a control by its Tag and returns its String, either as text or, when it reads as
 * exactly one number, as that number.
 */
#include "calc/fields.hpp"

#include "runtime/graphics/object_tree.hpp"

namespace calc {

std::string field_text(const char* tag) {
    const auto found = rt::gfx::findobj({{"Tag", tag}});
    return found.empty() ? std::string() : rt::gfx::get(found.front(), "String").text();
}

std::optional<double> field_number(const char* tag) {
    const std::vector<double> v = rt::str2num(field_text(tag));
    if (v.size() != 1) return std::nullopt;
    return v.front();
}

}  // namespace calc
