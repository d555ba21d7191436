#include "vado/window_lookup.hpp"

#include <string>

#include "runtime/error.hpp"

namespace vado {

namespace gfx = rt::gfx;

std::optional<gfx::Handle> find_window_by(std::string_view property, std::string_view value) {
    for (gfx::Handle h : gfx::findobj({{std::string(property), std::string(value)}}))
        if (gfx::tree().type_of(h) == gfx::Type::Figure) return h;
    return std::nullopt;
}

std::optional<gfx::Handle> find_window(std::string_view tag) {
    return find_window_by("Tag", tag);
}

gfx::Handle window_control(std::string_view window_tag, std::string_view tag) {
    const auto fig = find_window(window_tag);
    if (!fig) throw rt::Error("The window \"" + std::string(window_tag) + "\" is closed.");
    const auto found = gfx::findobj(*fig, {{"Tag", std::string(tag)}});
    if (found.empty())
        throw rt::Error("The window \"" + std::string(window_tag) + "\" has no control \"" +
                        std::string(tag) + "\".");
    return found.front();
}

}  // namespace vado
