// Where axes lie in a figure and how they map data to pixels.
#include <algorithm>
#include <cmath>

#include "runtime/graphics/axis_arithmetic.hpp"
#include "runtime/graphics/axis_limits.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/graphics/placement.hpp"
#include "runtime/render/internal.hpp"
#include "runtime/render/render.hpp"

namespace rt::render {

namespace detail {

// A missing property gives a reference to one static empty value, so callers can read the result
// without a presence check.
const gfx::Value& prop(const gfx::Object& o, const char* name) {
    static const gfx::Value empty;
    auto it = o.props.find(name);
    return it == o.props.end() ? empty : it->second;
}

// Any value that is not text, a missing property included, gives "", so tests such as == "reverse"
// are simply false.
std::string text_prop(const gfx::Object& o, const char* name) {
    const gfx::Value& v = prop(o, name);
    return v.is_text() ? v.text() : std::string();
}

// Only the first number is used; a non-number, an empty matrix, or a NaN or infinite first number
// gives the fallback.
double number_prop(const gfx::Object& o, const char* name, double fallback) {
    const gfx::Value& v = prop(o, name);
    if (!v.is_numbers() || v.numbers().empty()) return fallback;
    double x = v.numbers()[0];
    return std::isfinite(x) ? x : fallback;
}

std::optional<Rgb> color_prop(const gfx::Object& o, const char* name) {
    return gfx::color_from(prop(o, name));
}

namespace {

// The axes' Position as fractions of the figure's client area (left, bottom, width, height).
std::array<double, 4> normalized_position(const gfx::Object& ax) {
    const auto& pos = prop(ax, "Position").numbers();
    std::array<double, 4> r{0, 0, 0, 0};
    // Normalized positions are used as they are, with missing entries 0. Other units use the
    // tree's pixel positions of the axes and its parent, divided by the parent's size, with a zero
    // or negative size taken as 1.
    if (text_prop(ax, "Units") == "normalized") {
        for (std::size_t i = 0; i < 4 && i < pos.size(); ++i) r[i] = pos[i];
        return r;
    }
    const gfx::Tree& t = gfx::tree();
    auto px = gfx::pixel_position(t, ax.handle);
    auto fig = gfx::pixel_position(t, ax.parent);
    double fw = fig[2] > 0 ? fig[2] : 1, fh = fig[3] > 0 ? fig[3] : 1;
    return {px[0] / fw, px[1] / fh, px[2] / fw, px[3] / fh};
}

}  // namespace

std::array<double, 4> position_box(gfx::Handle ax, double width, double height) {
    auto n = normalized_position(gfx::tree().object(ax));
    return {n[0] * width, height - (n[1] + n[3]) * height, n[2] * width, n[3] * height};
}

AxesFrame make_frame(gfx::Handle ax, double width, double height) {
    const gfx::Tree& t = gfx::tree();
    const gfx::Object& o = t.object(ax);
    AxesFrame f;
    auto box = position_box(ax, width, height);
    f.x0 = box[0];
    f.y0 = box[1];
    f.w = box[2];
    f.h = box[3];
    auto xl = gfx::own_limits(t, ax, 'X');
    auto yl = gfx::own_limits(t, ax, 'Y');
    f.xlo = xl[0];
    f.xhi = xl[1];
    f.ylo = yl[0];
    f.yhi = yl[1];
    // The negated test also catches NaN limits; an empty or inverted range becomes lo to lo + 1.
    if (!(f.xhi > f.xlo)) f.xhi = f.xlo + 1;
    if (!(f.yhi > f.ylo)) f.yhi = f.ylo + 1;
    f.xrev = text_prop(o, "XDir") == "reverse";
    f.yrev = text_prop(o, "YDir") == "reverse";
    if (text_prop(o, "DataAspectRatioMode") == "manual") {
        // the tree's rule for the window, applied to this drawing's box (a page may differ)
        const auto& dar = prop(o, "DataAspectRatio").numbers();
        std::array<double, 2> aspect{dar.size() > 0 && dar[0] > 0 ? dar[0] : 1,
                                     dar.size() > 1 && dar[1] > 0 ? dar[1] : 1};
        // The fit gets the box and, for each axis, whether its limit mode is other than manual;
        // the limits and box it returns replace the frame's.
        auto fit = gfx::fit_equal_units({f.xlo, f.xhi}, {f.ylo, f.yhi}, box, aspect,
                                        text_prop(o, "XLimMode") != "manual",
                                        text_prop(o, "YLimMode") != "manual");
        f.xlo = fit.x[0];
        f.xhi = fit.x[1];
        f.ylo = fit.y[0];
        f.yhi = fit.y[1];
        f.x0 = fit.box[0];
        f.y0 = fit.box[1];
        f.w = fit.box[2];
        f.h = fit.box[3];
    }
    return f;
}

Units units_for(cairo_t* cr, double scale) {
    Units u;
    u.scale = scale > 0 ? scale : 1;
    // This gives device units per point: at 96 pixels per inch and scale 1, a point is 96 / 72 =
    // 1.333 units.
    u.per_point = gfx::screen_ppi(gfx::tree()) / 72.0 * u.scale;
    cairo_surface_type_t type = cairo_surface_get_type(cairo_get_target(cr));
    u.raster = !(type == CAIRO_SURFACE_TYPE_PDF || type == CAIRO_SURFACE_TYPE_PS ||
                 type == CAIRO_SURFACE_TYPE_SVG || type == CAIRO_SURFACE_TYPE_RECORDING);
    return u;
}

double line_width(const Units& u, double points) {
    double w = std::max(points, 0.0) * u.per_point;
    return u.raster ? std::max(w, 1.0) : std::max(w, 0.1);
}

void set_line_style(cairo_t* cr, const std::string& style, double width, const Units& u) {
    // lengths in points, stretched for wide lines so the pattern stays readable
    double k = u.per_point * std::max(1.0, width / u.per_point / 0.75);
    if (style == "--") {
        double d[] = {6 * k, 4 * k};
        cairo_set_dash(cr, d, 2, 0);
    } else if (style == ":") {
        double d[] = {1 * k, 2.5 * k};
        cairo_set_dash(cr, d, 2, 0);
    } else if (style == "-.") {
        double d[] = {6 * k, 2.5 * k, 1 * k, 2.5 * k};
        cairo_set_dash(cr, d, 4, 0);
    } else {
        // Any other style, "-" included, is solid; the dash is reset so a pattern set for an
        // earlier line does not carry over.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

}  // namespace detail

std::array<double, 4> plot_box(gfx::Handle ax, double fig_w, double fig_h) {
    auto f = detail::make_frame(ax, fig_w, fig_h);
    return {f.x0, f.y0, f.w, f.h};
}

// Returns the first visible axes whose adjusted plot box holds the point, or 0 when none does.
gfx::Handle axes_at(gfx::Handle fig, double x, double y, double fig_w, double fig_h) {
    const gfx::Tree& t = gfx::tree();
    for (gfx::Handle c : t.object(fig).children) {  // newest, that is topmost, first
        const gfx::Object& o = t.object(c);
        if (o.type != gfx::Type::Axes || detail::text_prop(o, "Visible") == "off") continue;
        // the box before the equal-units adjustment holds the adjusted one; it needs no data
        auto b = detail::position_box(c, fig_w, fig_h);
        if (!(x >= b[0] && x <= b[0] + b[2] && y >= b[1] && y <= b[1] + b[3])) continue;
        // Only candidates that pass the box test pay for make_frame and its limit lookups.
        auto f = detail::make_frame(c, fig_w, fig_h);
        if (x >= f.x0 && x <= f.x0 + f.w && y >= f.y0 && y <= f.y0 + f.h) return c;
    }
    return 0;
}

std::array<double, 2> pixel_to_data(gfx::Handle ax, double x, double y, double fig_w,
                                    double fig_h) {
    auto f = detail::make_frame(ax, fig_w, fig_h);
    // A box with no width or height, or a NaN size, maps every pixel to the lower limits.
    if (!(f.w > 0) || !(f.h > 0)) return {f.xlo, f.ylo};
    return {f.data_x(x), f.data_y(y)};
}

std::array<double, 2> data_to_pixel(gfx::Handle ax, double x, double y, double fig_w,
                                    double fig_h) {
    auto f = detail::make_frame(ax, fig_w, fig_h);
    return {f.px(x), f.py(y)};
}

}  // namespace rt::render
