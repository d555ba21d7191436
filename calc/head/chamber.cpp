// The frame the three chambers share: crown rules, bowl search, arc sampling and the marks
// of the drawing.
#include "calc/head/chamber.hpp"

#include <cmath>
#include <numbers>

#include "calc/head/chamber_parts.hpp"
#include "runtime/error.hpp"
#include "runtime/numeric/nelder_mead.hpp"
#include "runtime/numeric/ranges.hpp"

namespace head {

namespace {

// Degrees-to-radians factor that every degree-based trigonometric helper below multiplies or
// divides by.
constexpr double kDeg = std::numbers::pi / 180.0;

}  // namespace

double sind(double t) {
    return std::sin(t * kDeg);
}
double cosd(double t) {
    return std::cos(t * kDeg);
}
double tand(double t) {
    return std::tan(t * kDeg);
}
double asind(double x) {
    return std::asin(x) / kDeg;
}
double acosd(double x) {
    return std::acos(x) / kDeg;
}
double atand(double x) {
    return std::atan(x) / kDeg;
}

// Turns an empty or unreadable field into the refusal that names it. Because callers ask for their
// fields in a fixed order, the first missing field in that order is the one reported.
double required(const MaybeNumber& value, const std::string& label) {
    if (!value) throw rt::Error("'" + label + "' must be a number.");
    return *value;
}

// Checks the values in the order given and throws at the first NaN or infinity. A single message
// covers the whole group, so a failed square root or an arcsine taken out of its range is reported
// as one geometric refusal.
void require_finite(std::initializer_list<double> values, const std::string& message) {
    for (double v : values)
        if (!std::isfinite(v)) throw rt::Error(message);
}

// Radius of the sphere whose cap of depth h spans the base diameter db. For example, h = 1 and db
// = 2 give r = 0.5 + 4/8 = 1, which is a hemisphere. vb is that cap's volume, and the distance to
// V is what the bowl search drives towards zero.
double vol_min(double h, double db, double V) {
    const double r = h / 2 + db * db / (8 * h);
    const double vb = 1.0471975511965976 * h * h * (3 * r - h);
    return std::fabs(V - vb);
}

// Only the first given of r1, a1 and hd is used, and the other two are derived from it. For
// example, dia = 80 and hd = 10 give r1 = 5 + 6400/80 = 85 and a1 = asind(80/170) ≈ 28.07.
SphericalCrown spherical_crown(double dia, MaybeNumber r1, MaybeNumber a1, MaybeNumber hd) {
    SphericalCrown c{};
    if (r1) {
        // A radius below half the diameter would make the arcsine argument exceed 1.
        if (dia > 2 * *r1)
            throw rt::Error("'Diameter' must not be larger than twice the 'Piston Radius'.");
        c.r1 = *r1;
        c.a1 = asind(dia / (2 * c.r1));
        c.hd = c.r1 * (1 - cosd(c.a1));
    } else if (a1) {
        c.a1 = *a1;
        c.r1 = dia / (2 * sind(c.a1));
        c.hd = c.r1 * (1 - cosd(c.a1));
    } else if (hd) {
        c.hd = *hd;
        c.r1 = c.hd / 2 + dia * dia / (8 * c.hd);
        c.a1 = asind(dia / (2 * c.r1));
    } else {
        throw rt::Error("'Piston Angle' or 'Piston Radius' or 'Dome Height' is needed.");
    }
    require_finite({c.r1, c.a1, c.hd}, "The piston data give no real crown.");
    return c;
}

Bowl bowl_search(double db, double V, double v, const VolumeObjective& objective,
                 bool radius_in_cm) {
    // The objective works in cm, while db and the returned depth and radius are in mm, hence the
    // factors of 10. The search starts from a depth of 1 cm.
    const double db_cm = db / 10;
    const auto f = [&](const std::vector<double>& x) { return objective(x[0], db_cm, V); };
    const rt::numeric::NelderMeadResult best = rt::numeric::nelder_mead(f, {1.0});
    Bowl b{};
    b.err = best.value;
    b.hb = 10 * best.x[0];
    const double h = best.x[0];
    // Both branches give the sphere radius of a cap of depth hb over diameter db. They differ only
    // in whether the arithmetic is done in cm or in mm.
    b.r3 = radius_in_cm ? 10 * (h / 2 + db_cm * db_cm / (8 * h)) : b.hb / 2 + db * db / (8 * b.hb);
    // Half-angle of the bowl arc seen from its sphere centre. It is 90 when hb equals r3.
    b.a5 = acosd((b.r3 - b.hb) / b.r3);
    // A bowl that misses the volume, is deeper than a hemisphere, or is no real number at all
    // (input outside the geometry) is refused alike.
    const bool real =
        std::isfinite(b.err) && std::isfinite(b.hb) && std::isfinite(b.r3) && std::isfinite(b.a5);
    // The tolerance scales with the head volume. For example, v = 20 accepts a remaining error of
    // up to 0.02 ccm.
    if (!real || b.err > v / 1000 || b.hb > b.r3)
        throw rt::Error("Could not found the right volume. Try less squish area.");
    return b;
}

std::vector<double> arc_angles(double s, double e) {
    return rt::numeric::range(s, 0.1, e);
}

// For example, n = 8 gives k = 2 and index 1. n = 6 also gives index 1, since 1.5 rounds up to 2.
// n = 1 gives k = 0 and falls back to index 0.
std::size_t quarter_index(std::size_t n) {
    // round(n/4) with halves up, counted from 1; at least the first point.
    const std::size_t k = (n + 2) / 4;
    return k == 0 ? 0 : k - 1;
}

// Draws a dashed line of length ytop from the point (px, py) in direction beta, where beta = 0
// points straight down. It then labels the radius q along the line and the centre height c below
// it.
void radius_mark(std::vector<PlotElement>& d, double px, double py, double beta, double c, double q,
                 const std::string& label, double ytop) {
    d.push_back(PlotLine{{px, px + ytop * sind(beta)}, {py, py - ytop * cosd(beta)}, "b--"});
    PlotText value{px, py, label + format_value(q), "bottom", "left", beta - 90, "b"};
    d.push_back(value);
    PlotText centre{px, py, " center : [0;" + format_value(c) + "]", "top", "left", beta - 90, "b"};
    d.push_back(centre);
}

// A text without a colour is drawn blue, the same colour as the radius marks.
void dimension(std::vector<PlotElement>& d, double x1, double y1, double x2, double y2,
               PlotText text) {
    d.push_back(PlotLine{{x1, x2}, {y1, y2}, "x-"});
    if (text.color.empty()) text.color = "b";
    d.push_back(std::move(text));
}

PlotText volume_text(double v, double ytop) {
    return PlotText{0,  -0.9 * ytop, "Volume = " + format_value(v) + "ccm", "middle", "left", 0,
                    "", true};
}

void slope_and_volume_texts(std::vector<PlotElement>& d, double x, double ytop, double a1,
                            double a2, double v) {
    d.push_back(PlotText{x, -0.3 * ytop, "\\alpha_{squish} = " + format_value(a1 + a2) + "°",
                         "middle", "left"});
    d.push_back(
        PlotText{x, -0.6 * ytop, "\\alpha_{piston} = " + format_value(a1) + "°", "middle", "left"});
    d.push_back(volume_text(v, ytop));
}

void check_head_volume_inputs(double are, double sq) {
    // At 100 the bowl diameter sqrt(1 - are/100) would shrink to zero, and above 100 it would have
    // no real value.
    if (are >= 100) throw rt::Error("'Squish Area' must be a number below 100.");
    if (are < 0) throw rt::Error("'Squish Area' must not be negative.");
    if (sq < 0) throw rt::Error("'Squish Clearance' must not be negative.");
}

}  // namespace head
