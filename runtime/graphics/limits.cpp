// Axis limits and ticks: automatic limits from the data, the equal-units widening, and tick
// positions.
#include "runtime/graphics/limits.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "runtime/error.hpp"
#include "runtime/graphics/object_tree.hpp"

namespace rt::gfx {

namespace {

// Divides the range by ten, takes the power of ten at or below that, and tries 1, 2, 5 and 10
// times it until at most ten intervals fit. Range 7 has power 0.1 and gets step 1 after 70, 35 and
// 14 intervals. A range that is not positive or not finite gives 1.
double nice_step(double range) {
    if (!(range > 0) || !std::isfinite(range)) return 1;
    double raw = range / 10.0;
    double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        double step = m * mag;
        if (range / step <= 10.0 + 1e-9) return step;
    }
    return 10 * mag;
}

// Either case is accepted; the upper-case letter is what the property names are built from.
char axis_letter(char axis) {
    if (axis == 'x' || axis == 'X') return 'X';
    if (axis == 'y' || axis == 'Y') return 'Y';
    throw Error(std::string("Invalid axis '") + axis + "'.");
}

}  // namespace

// Covers the finite data of the axes' non-label lines, patches and images; the result is 0..1 when
// there is none.
std::array<double, 2> Tree::data_range(Handle axes, char axis) const {
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    const Object& a = object(axes);
    auto take = [&](double v) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    for (Handle c : a.children) {
        const Object& o = object(c);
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
            if (n == 0) continue;
            const auto& d = o.props.at(key).numbers();
            // Empty XData or YData places the pixel centres at 1..n. Each image edge lies half a
            // pixel beyond its outer centres: 3 rows with YData 0..10 give half 2.5 and a span of
            // -2.5..12.5. A single pixel gets 0.5.
            double first = d.empty() ? 1 : d.front(), last = d.empty() ? double(n) : d.back();
            double half = n > 1 ? (last - first) / double(n - 1) / 2 : 0.5;
            take(std::min(first, last) - half);
            take(std::max(first, last) + half);
        }
    }
    if (lo > hi) return {0, 1};
    return {lo, hi};
}

std::array<double, 2> Tree::own_limits(Handle axes, char axis) const {
    axis = axis_letter(axis);
    const Object& a = object(axes);
    std::string lim = std::string(1, axis) + "Lim";
    if (a.props.at(lim + "Mode").text() == "manual") {
        const auto& n = a.props.at(lim).numbers();
        return {n[0], n[1]};
    }
    auto r = data_range(axes, axis);
    // Zero-width data, such as one point at 5, becomes 4..6.
    if (r[0] == r[1]) return {r[0] - 1, r[1] + 1};
    bool has_image = std::any_of(a.children.begin(), a.children.end(),
                                 [&](Handle c) { return object(c).type == Type::Image; });
    if (has_image) return r;  // pictures fill their axes exactly
    double step = nice_step(r[1] - r[0]);
    // The span rounds outward to whole steps, with slack so that ends already on a step stay. Data
    // 1.2..8.7 has step 1 and gives 1..9.
    double lo = std::floor(r[0] / step + 1e-9) * step, hi = std::ceil(r[1] / step - 1e-9) * step;
    return {lo, hi};
}

// Both axes' own limits are fitted to the axes' pixel width and height only when
// DataAspectRatioMode is manual. The box is placed at the origin because only its size affects the
// limits returned.
std::array<double, 2> Tree::limits(Handle axes, char axis) const {
    axis = axis_letter(axis);
    const Object& a = object(axes);
    if (a.props.at("DataAspectRatioMode").text() != "manual") return own_limits(axes, axis);
    // the axes' box in the window, as the window draws it
    auto px = pixel_position(axes);
    const auto& dar = a.props.at("DataAspectRatio").numbers();
    std::array<double, 2> aspect{dar.size() > 0 && dar[0] > 0 ? dar[0] : 1,
                                 dar.size() > 1 && dar[1] > 0 ? dar[1] : 1};
    // Axes whose limit mode is not manual may widen; any box change that fixed limits would cause
    // is dropped.
    auto fit = fit_equal_units(own_limits(axes, 'X'), own_limits(axes, 'Y'), {0, 0, px[2], px[3]},
                               aspect, a.props.at("XLimMode").text() != "manual",
                               a.props.at("YLimMode").text() != "manual");
    return axis == 'X' ? fit.x : fit.y;
}

std::vector<double> Tree::ticks(Handle axes, char axis) const {
    axis = axis_letter(axis);
    const Object& a = object(axes);
    std::string t = std::string(1, axis) + "Tick";
    if (a.props.at(t + "Mode").text() == "manual") return a.props.at(t).numbers();
    auto l = limits(axes, axis);
    return nice_ticks(l[0], l[1]);
}

std::vector<double> nice_ticks(double lo, double hi) {
    std::vector<double> out;
    if (!(hi > lo) || !std::isfinite(hi - lo)) return out;
    double step = nice_step(hi - lo);
    // k starts at the first multiple of step not below lo. lo -1.3 and hi 1.3 have step 0.5,
    // giving -1, -0.5, 0, 0.5 and 1.
    for (double k = std::ceil(lo / step - 1e-9);; k += 1) {
        double v = k * step;
        if (v > hi + step * 1e-9) break;
        // Values within a tiny fraction of a step of zero become exactly 0, and the list stops
        // after 1001 entries.
        out.push_back(std::fabs(v) < step * 1e-12 ? 0.0 : v);
        if (out.size() > 1000) break;
    }
    return out;
}

EqualUnits fit_equal_units(std::array<double, 2> x, std::array<double, 2> y,
                           const std::array<double, 4>& box, std::array<double, 2> aspect,
                           bool x_auto, bool y_auto) {
    EqualUnits f{x, y, box};
    double w = box[2], h = box[3];
    // Zero or negative box sizes, or limits without width, come back unchanged.
    if (!(w > 0) || !(h > 0) || !(x[1] > x[0]) || !(y[1] > y[0])) return f;
    // data units per box unit along each axis, in aspect-ratio units
    double sx = (x[1] - x[0]) / aspect[0] / w, sy = (y[1] - y[0]) / aspect[1] / h;
    // The axis with fewer data units per box unit is the one that yields. If it is automatic, it
    // widens about its middle to the other's scale; with aspect 2:1, x 0..4 and y 0..1 in a 100
    // square give sx 0.02 and sy 0.01, so an automatic y becomes -0.5..1.5.
    if (sx > sy && y_auto) {
        double mid = (y[0] + y[1]) / 2, half = sx * aspect[1] * h / 2;
        f.y = {mid - half, mid + half};
    } else if (sy > sx && x_auto) {
        double mid = (x[0] + x[1]) / 2, half = sy * aspect[0] * w / 2;
        f.x = {mid - half, mid + half};
    } else if (sx > sy) {
        double nh = h * sy / sx;
        f.box[1] += (h - nh) / 2;
        f.box[3] = nh;
    } else if (sy > sx) {
        double nw = w * sx / sy;
        f.box[0] += (w - nw) / 2;
        f.box[2] = nw;
    }
    return f;
}

}  // namespace rt::gfx
