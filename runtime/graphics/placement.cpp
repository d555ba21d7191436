// Where the tree's figures, axes and controls lie in pixels, and their positions between units.
#include "runtime/graphics/placement.hpp"

namespace rt::gfx {

namespace {

Unit units_of(const Object& o) {
    return unit_from_name(o.props.at("Units").text()).value_or(Unit::Pixels);
}

// What normalized positions are fractions of: the screen for a figure, the figure's client
// area for axes and controls; in pixels.
std::array<double, 2> reference_size_pixels(const Tree& t, const Object& o) {
    if (o.type == Type::Figure) {
        auto s = as_rect(t.object(kRoot).props.at("ScreenSize"));
        return {s[2], s[3]};
    }
    Handle f = o.parent;
    while (t.exists(f) && t.type_of(f) != Type::Figure) f = t.object(f).parent;
    if (!t.exists(f)) return {1, 1};
    auto px = pixel_position(t, f);
    return {px[2], px[3]};
}

}  // namespace

double screen_ppi(const Tree& t) {
    return t.object(kRoot).props.at("ScreenPixelsPerInch").number();
}

std::array<double, 4> convert_position(const Tree& t, Handle h, const std::array<double, 4>& pos,
                                       Unit from, Unit to) {
    if (from == to) return pos;
    const Object& o = t.object(h);
    const auto whole = reference_size_pixels(t, o);
    const double ppi = screen_ppi(t);
    std::array<double, 4> out;
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = convert_length(pos[i], from, to, whole[i % 2], ppi);
    return out;
}

std::array<double, 4> pixel_position(const Tree& t, Handle h) {
    const Object& o = t.object(h);
    return convert_position(t, h, as_rect(o.props.at("Position")), units_of(o), Unit::Pixels);
}

void set_pixel_position(Tree& t, Handle h, const std::array<double, 4>& px) {
    auto pos = convert_position(t, h, px, Unit::Pixels, units_of(t.object(h)));
    t.set(h, "Position", Value{pos[0], pos[1], pos[2], pos[3]});
}

}  // namespace rt::gfx
