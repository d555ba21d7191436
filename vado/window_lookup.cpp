/*
 * Looks windows and controls up in the graphics object tree. find_window_by keeps only Figure
 * matches and returns the first, so a control sharing a window's Tag is passed over.
 * window_control takes the first control with the given Tag, and throws rt::Error with the
 * edition's message when the window or the control is missing.
 */
#include "vado/window_lookup.hpp"

#include <string>

#include "runtime/error.hpp"
#include "vado/text_table.hpp"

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
    if (!fig) throw rt::Error(filled(edition_messages().window_closed, {window_tag}));
    const auto found = gfx::findobj(*fig, {{"Tag", std::string(tag)}});
    if (found.empty()) throw rt::Error(filled(edition_messages().window_lacks, {window_tag, tag}));
    return found.front();
}

}  // namespace vado
