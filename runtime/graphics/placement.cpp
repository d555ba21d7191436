// Where the tree's figures, axes and controls lie in pixels, and their positions between units.
#include "runtime/graphics/placement.hpp"

namespace rt::gfx {

namespace {

Unit units_of(const Object& o) {
    return unit_from_name(o.props.at("Units").text()).value_or(Unit::Pixels);
}

// What normalized positions are fractions of: the screen for a figure, the figure's client
// area for axes and controls; in pixels.
std::array<double, 2> reference_size_pixels(const ObjectStore& s, const Object& o) {
    if (o.type == Type::Figure) {
        auto screen = as_rect(s.object(kRoot).props.at("ScreenSize"));
        return {screen[2], screen[3]};
    }
    Handle f = o.parent;
    while (s.exists(f) && s.type_of(f) != Type::Figure) f = s.object(f).parent;
    if (!s.exists(f)) return {1, 1};
    auto px = pixel_position(s, f);
    return {px[2], px[3]};
}

}  // namespace

double screen_ppi(const ObjectStore& s) {
    return s.object(kRoot).props.at("ScreenPixelsPerInch").number();
}

std::array<double, 4> convert_position(const ObjectStore& s, Handle h,
                                       const std::array<double, 4>& pos, Unit from, Unit to) {
    if (from == to) return pos;
    const Object& o = s.object(h);
    const auto whole = reference_size_pixels(s, o);
    const double ppi = screen_ppi(s);
    std::array<double, 4> out;
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = convert_length(pos[i], from, to, whole[i % 2], ppi);
    return out;
}

std::array<double, 4> pixel_position(const ObjectStore& s, Handle h) {
    const Object& o = s.object(h);
    return convert_position(s, h, as_rect(o.props.at("Position")), units_of(o), Unit::Pixels);
}

std::array<double, 4> position_from_pixels(const ObjectStore& s, Handle h,
                                           const std::array<double, 4>& px) {
    return convert_position(s, h, px, Unit::Pixels, units_of(s.object(h)));
}

}  // namespace rt::gfx
