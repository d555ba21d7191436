// Unit names and conversions, and where the tree's figures, axes and controls lie in pixels.
#include "runtime/graphics/units.hpp"

#include <string>
#include <utility>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/numeric/text_number.hpp"

namespace rt::gfx {

namespace {

const std::pair<Unit, const char*> kUnitNames[] = {
    {Unit::Pixels, "pixels"}, {Unit::Normalized, "normalized"},
    {Unit::Inches, "inches"}, {Unit::Centimeters, "centimeters"},
    {Unit::Points, "points"}, {Unit::Characters, "characters"}};

Unit units_of(const Object& o) {
    return unit_from_name(o.props.at("Units").text()).value_or(Unit::Pixels);
}

}  // namespace

std::optional<Unit> unit_from_name(std::string_view name) {
    const std::string n = rt::to_lower(name);
    for (const auto& [unit, spelled] : kUnitNames)
        if (n == spelled) return unit;
    return std::nullopt;
}

double units_per_inch(Unit u, double ppi) {
    switch (u) {
        case Unit::Inches:
            return 1.0;
        case Unit::Centimeters:
            return 2.54;
        case Unit::Points:
            return 72.0;
        case Unit::Characters:
            return ppi / 7.0;
        case Unit::Pixels:
        case Unit::Normalized:
            break;
    }
    return ppi;
}

double convert_length(double x, Unit from, Unit to, double whole, double ppi) {
    if (from == to) return x;
    const double px = from == Unit::Normalized ? x * whole : x / units_per_inch(from, ppi) * ppi;
    if (to == Unit::Normalized) return whole > 0 ? px / whole : 0;
    return px / ppi * units_per_inch(to, ppi);
}

double Tree::screen_ppi() const {
    return object(kRoot).props.at("ScreenPixelsPerInch").number();
}

// What normalized positions are fractions of: the screen for a figure, the figure's client
// area for axes and controls; in pixels.
std::array<double, 2> Tree::reference_size_pixels(const Object& o) const {
    if (o.type == Type::Figure) {
        auto s = as_rect(object(kRoot).props.at("ScreenSize"));
        return {s[2], s[3]};
    }
    Handle f = o.parent;
    while (exists(f) && type_of(f) != Type::Figure) f = object(f).parent;
    if (!exists(f)) return {1, 1};
    auto px = pixel_position(f);
    return {px[2], px[3]};
}

std::array<double, 4> Tree::convert_position(Handle h, const std::array<double, 4>& pos, Unit from,
                                             Unit to) const {
    if (from == to) return pos;
    const Object& o = object(h);
    const auto whole = reference_size_pixels(o);
    const double ppi = screen_ppi();
    std::array<double, 4> out;
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = convert_length(pos[i], from, to, whole[i % 2], ppi);
    return out;
}

std::array<double, 4> Tree::pixel_position(Handle h) const {
    const Object& o = object(h);
    return convert_position(h, as_rect(o.props.at("Position")), units_of(o), Unit::Pixels);
}

void Tree::set_pixel_position(Handle h, const std::array<double, 4>& px) {
    Object& o = obj(h);
    auto pos = convert_position(h, px, Unit::Pixels, units_of(o));
    o.props["Position"] = Value{pos[0], pos[1], pos[2], pos[3]};
    notify_changed(h, "Position");
}

}  // namespace rt::gfx
