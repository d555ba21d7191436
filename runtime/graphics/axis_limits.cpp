// Axis limits and ticks as the axes show them: automatic limits from the data, widened for
// equal units in the axes' box, and tick positions.
#include "runtime/graphics/axis_limits.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "runtime/error.hpp"
#include "runtime/graphics/axis_arithmetic.hpp"
#include "runtime/graphics/placement.hpp"

namespace rt::gfx {

namespace {

// Accepts either case and returns the upper-case letter that the property names are built from;
// any other character throws.
char axis_letter(char axis) {
    if (axis == 'x' || axis == 'X') return 'X';
    if (axis == 'y' || axis == 'Y') return 'Y';
    throw Error(std::string("Invalid axis '") + axis + "'.");
}

// Spans the finite data of the axes' line, patch and image children, skipping labels, and gives
// 0..1 when there is none. An image covers whole pixels: 4 columns with empty XData give centres
// 1..4 and a half-pixel margin, so 0.5..4.5; XData 10..40 over 4 columns gives 5..45.
std::array<double, 2> data_range(const ObjectStore& s, Handle axes, char axis) {
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    const Object& a = s.object(axes);
    auto take = [&](double v) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    for (Handle c : a.children) {
        const Object& o = s.object(c);
        if (o.label) continue;
        std::string key = axis == 'X' ? "XData" : "YData";
        if (o.type == Type::Line || o.type == Type::Patch) {
            for (double v : o.props.at(key).numbers()) take(v);
        } else if (o.type == Type::Image) {
            const Value& cd = o.props.at("CData");
            std::size_t n = 0;
            if (cd.is_picture())
                n = std::size_t(axis == 'X' ? cd.picture()->width : cd.picture()->height);
            else
                n = axis == 'X' ? cd.matrix().cols : cd.matrix().rows;
            // An image with no rows or columns along this axis adds nothing.
            if (n == 0) continue;
            const auto& d = o.props.at(key).numbers();
            double first = d.empty() ? 1 : d.front(), last = d.empty() ? double(n) : d.back();
            double half = n > 1 ? (last - first) / double(n - 1) / 2 : 0.5;
            take(std::min(first, last) - half);
            take(std::max(first, last) + half);
        }
    }
    if (lo > hi) return {0, 1};
    return {lo, hi};
}

}  // namespace

std::array<double, 2> own_limits(const ObjectStore& s, Handle axes, char axis) {
    axis = axis_letter(axis);
    const Object& a = s.object(axes);
    std::string lim = std::string(1, axis) + "Lim";
    // Manual limits come back exactly as stored.
    if (a.props.at(lim + "Mode").text() == "manual") {
        const auto& n = a.props.at(lim).numbers();
        return {n[0], n[1]};
    }
    auto r = data_range(s, axes, axis);
    // Zero-width data, such as a single value 3, becomes 2..4.
    if (r[0] == r[1]) return {r[0] - 1, r[1] + 1};
    bool has_image = std::any_of(a.children.begin(), a.children.end(),
                                 [&](Handle c) { return s.object(c).type == Type::Image; });
    if (has_image) return r;  // pictures fill their axes exactly
    double step = nice_step(r[1] - r[0]);
    // Rounds outward to whole tick steps, with slack so that an end already on a step stays put.
    // Data 0.3..2.6 has step 0.5 and gives 0..3.
    double lo = std::floor(r[0] / step + 1e-9) * step, hi = std::ceil(r[1] / step - 1e-9) * step;
    return {lo, hi};
}

std::array<double, 2> limits(const ObjectStore& s, Handle axes, char axis) {
    axis = axis_letter(axis);
    const Object& a = s.object(axes);
    // Without a manual DataAspectRatioMode the limits are the axes' own.
    if (a.props.at("DataAspectRatioMode").text() != "manual") return own_limits(s, axes, axis);
    // the axes' box in the window, as the window draws it
    auto px = pixel_position(s, axes);
    const auto& dar = a.props.at("DataAspectRatio").numbers();
    // A ratio entry that is missing or not positive counts as 1.
    std::array<double, 2> aspect{dar.size() > 0 && dar[0] > 0 ? dar[0] : 1,
                                 dar.size() > 1 && dar[1] > 0 ? dar[1] : 1};
    // Only the pixel width and height matter for the limits returned, so the box sits at the
    // origin. An axis whose limit mode is not manual is the one allowed to widen. When both are
    // fixed, the limits come back unchanged, because only the discarded box would shrink.
    auto fit = fit_equal_units(
        own_limits(s, axes, 'X'), own_limits(s, axes, 'Y'), {0, 0, px[2], px[3]}, aspect,
        a.props.at("XLimMode").text() != "manual", a.props.at("YLimMode").text() != "manual");
    return axis == 'X' ? fit.x : fit.y;
}

std::vector<double> ticks(const ObjectStore& s, Handle axes, char axis) {
    axis = axis_letter(axis);
    const Object& a = s.object(axes);
    const std::string tick = std::string(1, axis) + "Tick";
    // Manual ticks come back as stored. Automatic ones are spread over the displayed limits, so
    // they follow any equal-units widening.
    if (a.props.at(tick + "Mode").text() == "manual") return a.props.at(tick).numbers();
    auto l = limits(s, axes, axis);
    return nice_ticks(l[0], l[1]);
}

}  // namespace rt::gfx
