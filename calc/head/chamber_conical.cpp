// The two chambers under a conical squish band: conical crown (dd) and spherical crown (dk).
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "calc/head/chamber.hpp"
#include "calc/head/chamber_parts.hpp"
#include "runtime/error.hpp"

namespace head {

namespace {

// The NaN pushed between piston and head contour breaks the outline into two drawn pieces.
constexpr double pi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The band's cone from the head diameter dh (where it stands sq above the crown rim) inward
// to the bowl, whose diameter leaves the band `are` % of the head diameter's area.
struct ConicalBand {
    // db is the bowl diameter and ds the radial band width, both in mm. h1 is the band's rise over
    // ds. sv1 is the band cone frustum and sv2 the clearance cylinder, both in ccm.
    double db, ds, h1, sv1, sv2;
};

// For example, dh = 80, are = 36 and slope = 10 give db = 80·0.8 = 64, ds = 8 and h1 = 8·tan10 ≈
// 1.41. The frustum uses radii in cm (mm/20) and height h1/10 cm, hence the /30. With sq = 1, sv2
// = 0.1·π·16 ≈ 5.03 ccm.
ConicalBand conical_band(double dh, double sq, double are, double slope) {
    ConicalBand b{};
    b.db = dh * std::sqrt(1 - are / 100);
    b.ds = (dh - b.db) / 2;
    b.h1 = b.ds * tand(slope);
    b.sv1 = pi * b.h1 / 30 *
            ((dh / 20) * (dh / 20) + (dh / 20) * (b.db / 20) + (b.db / 20) * (b.db / 20));
    b.sv2 = (sq / 10) * pi * (dh / 20) * (dh / 20);
    require_finite({b.db, b.ds, b.h1, b.sv1, b.sv2}, "The head data give no real squish band.");
    return b;
}

// Head contour after the break: both wall feet listed twice (each carries a segment of
// length 0), band edges, bowl arc. Returns the index of the first bowl point.
std::size_t conical_head(Outline& o, double dh, double sq, const ConicalBand& b, double r3,
                         double a5, std::size_t& m) {
    // Separates this head contour from the piston contour pushed before it.
    o.x.push_back(kNaN);
    o.y.push_back(kNaN);
    const auto point = [&](double x, double y) {
        o.x.push_back(x);
        o.y.push_back(y);
    };
    // Each foot is listed twice, so the outline holds a zero-length segment there.
    point(-dh / 2, 0);
    point(-dh / 2, 0);
    point(-dh / 2, sq);
    point(-dh / 2 + b.ds, sq + b.h1);
    // Records the index of the first bowl point before the arc is added, so callers can locate the
    // bowl inside the shared outline.
    const std::size_t start = o.x.size();
    const std::vector<double> bowl = arc_angles(-a5, a5);
    // The arc is shifted so that both its ends sit at height sq + h1, the band's inner edge. Its
    // middle rises r3·(1 - cos a5) above that.
    for (double t : bowl) point(r3 * sind(t), r3 * cosd(t) - r3 * cosd(a5) + sq + b.h1);
    // Reports through m how many bowl points were added, because the caller needs both start and
    // count.
    m = bowl.size();
    point(dh / 2 - b.ds, sq + b.h1);
    point(dh / 2, sq);
    point(dh / 2, 0);
    point(dh / 2, 0);
    return start;
}

// Returns the highest sampled bowl point. The drawing uses it as the height reference ytop for all
// its offsets.
double bowl_top(const Outline& o, std::size_t start, std::size_t m) {
    double ytop = -std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < m; ++k) ytop = std::max(ytop, o.y[start + k]);
    return ytop;
}

void bowl_radius_mark(std::vector<PlotElement>& d, const Outline& o, std::size_t start,
                      std::size_t m, double r3, double ytop, const char* label) {
    // Picks the bowl point a quarter of the way along the arc.
    const std::size_t j = start + quarter_index(m);
    const double xj = o.x[j];
    // For a point at arc angle t, x = r3·sin t, so beta = acosd(sin t) - 90 = -t. The line
    // therefore runs back to the centre on the axis, at ytop - r3. For example, t = 30 gives beta
    // = -30.
    radius_mark(d, xj, o.y[j], acosd(xj / r3) - 90, ytop - r3, r3, label, ytop);
}

// The widths above a conical head: head diameter, bowl (from its first to its last sampled
// point xb1..xbe) and band, their texts set in by `indent`.
void head_widths(std::vector<PlotElement>& d, double dh, double ds, double xb1, double xbe,
                 double xpe, double ytop, const std::string& indent) {
    // The three widths are stacked at 1.2, 1.4 and 1.6 times ytop so their lines and texts do not
    // overlap.
    dimension(d, -dh / 2, 1.2 * ytop, dh / 2, 1.2 * ytop,
              {0, 1.2 * ytop, indent + "d = " + format_value(dh), "bottom", "center"});
    dimension(
        d, xb1, 1.4 * ytop, xbe, 1.4 * ytop,
        {0, 1.4 * ytop, indent + "d_{bowl} = " + format_value(xbe - xb1), "bottom", "center"});
    dimension(d, dh / 2 - ds, 1.6 * ytop, dh / 2, 1.6 * ytop,
              {xpe, 1.6 * ytop, indent + "d_{squish} = " + format_value(ds), "bottom", "right"});
}

// The crown arc is placed so that its ends lie at y = 0 and its middle at r1·(1 - cos a1), the
// dome height.
void spherical_piston(Outline& o, double r1, double a1) {
    for (double t : arc_angles(-a1, a1)) {
        o.x.push_back(r1 * sind(t));
        o.y.push_back(r1 * cosd(t) - r1 * cosd(a1));
    }
    // An empty sampling means the angles allowed no arc.
    if (o.x.empty()) throw rt::Error("The piston data give no real crown.");
}

}  // namespace

// For example, dl = 80, du = 40 and a1 = 10 give hd = 20·tan10 ≈ 3.53. Given hd instead, a1 =
// atand(2·hd/(dl - du)).
ConicalCrown conical_crown(double dl, double du, MaybeNumber a1, MaybeNumber hd) {
    ConicalCrown c{};
    if (a1) {
        c = {*a1, (dl - du) / 2 * tand(*a1), ConicalCrown::Written::DomeHeight};
    } else if (hd) {
        c = {atand(*hd / (dl - du) * 2), *hd, ConicalCrown::Written::PistonAngle};
    } else {
        throw rt::Error("'Piston Angle' or 'Dome Height' is needed.");
    }
    // Checked before the value is written back, so that no field is left holding "NaN".
    require_finite({c.a1, c.hd}, "The piston data give no real crown.");
    return c;
}

// The chamber volume sv is the band frustum plus the clearance cylinder minus the crown frustum.
// The bowl must hold the rest of the head volume, v - sv.
Chamber chamber_dd(const DdInput& in, const ConicalCrown& crown, const VolumeObjective& objective) {
    Chamber c;
    const double dl = required(in.dl, "Lower Diameter");
    const double du = required(in.du, "Upper Diameter");
    const double a1 = crown.a1, hd = crown.hd;
    // This check is repeated here because the crown is passed in separately from the input.
    require_finite({a1, hd}, "The piston data give no real crown.");
    const double sq = required(in.sq, "Squish Clearance");
    const double dh = required(in.dh, "Head Diameter");
    const double a2 = required(in.a2, "Squish Angle");
    const double are = required(in.are, "Squish Area");
    const double v = required(in.v, "Head Volume");
    check_head_volume_inputs(are, sq);

    // The band's slope is the crown angle plus the squish angle, so a2 is measured from the
    // crown's flank.
    const ConicalBand b = conical_band(dh, sq, are, a1 + a2);
    // Crown frustum in ccm, built from the diameters halved and converted to cm and the height
    // hd/10.
    const double sv3 =
        pi * hd / 30 * ((dl / 20) * (dl / 20) + (dl / 20) * (du / 20) + (du / 20) * (du / 20));
    const double sv = b.sv1 + b.sv2 - sv3;
    require_finite({sv}, "The input gives no real chamber volume.");
    const Bowl bowl = bowl_search(b.db, v - sv, v, objective);

    Outline& o = c.outline;
    // The conical crown is a trapezoid of four points with its base on y = 0.
    o.x = {-dl / 2, -du / 2, du / 2, dl / 2};
    o.y = {0, hd, hd, 0};
    std::size_t m = 0;
    const std::size_t start = conical_head(o, dh, sq, b, bowl.r3, bowl.a5, m);
    const double ytop = bowl_top(o, start, m);

    auto& d = c.drawing;
    // The right end of the crown base anchors the side dimensions and the band width text.
    const double xpe = dl / 2;
    const double xb1 = o.x[start], xbe = o.x[start + m - 1];
    bowl_radius_mark(d, o, start, m, bowl.r3, ytop, "     r3 = ");
    head_widths(d, dh, b.ds, xb1, xbe, xpe, ytop, "     ");
    dimension(d, 1.2 * xpe, 0, 1.2 * xpe, sq,
              {1.2 * xpe, 0, "     x_{squish} = " + format_value(sq), "middle", "left"});
    dimension(d, 1.1 * xpe, 0, 1.1 * xpe, ytop,
              {1.1 * xpe, ytop / 2, "     x_{all} = " + format_value(ytop), "middle", "left"});
    dimension(d, 0, 0, 0, hd, {0, hd / 2, "     hd = " + format_value(hd), "middle", "left"});
    dimension(d, -du / 2, -0.3 * ytop, du / 2, -0.3 * ytop,
              {0, -0.3 * ytop, "     du = " + format_value(du), "bottom", "center"});
    dimension(d, -dl / 2, -0.45 * ytop, dl / 2, -0.45 * ytop,
              {0, -0.45 * ytop, "     dl = " + format_value(dl), "bottom", "center"});
    // The squish angle stands above the highest corner of wall and band.
    const double corner = std::max({0.0, sq, sq + b.h1});
    d.push_back(PlotText{dh / 2 - 0.9 * b.ds, 1.1 * corner,
                         "\\alpha_{squish} = " + format_value(a1 + a2) + "°", "bottom", "left"});
    d.push_back(PlotText{dh / 2 - 0.9 * b.ds, -0.1 * ytop,
                         "\\alpha_{piston} = " + format_value(a1) + "°", "top", "left"});
    d.push_back(volume_text(v, ytop));

    // The right limit leaves twice the half head diameter of room for the texts set to the right.
    c.xlim[0] = 1.2 * (-dh / 2);
    c.xlim[1] = 2 * (dh / 2);
    // Fixed at four points because the conical crown is never sampled.
    c.piston_points = 4;
    c.bowl_points = m;
    c.a1 = a1, c.hd = hd, c.a2 = a2, c.sq = sq, c.db = b.db, c.ds = b.ds, c.h1 = b.h1, c.sv = sv;
    c.hb = bowl.hb, c.r3 = bowl.r3, c.a5 = bowl.a5, c.err = bowl.err, c.ytop = ytop;
    return c;
}

// Runs the same band, volume, bowl and outline steps as chamber_dd, but with a sampled spherical
// crown and the clearance converted first.
Chamber chamber_dk(const DkInput& in, const VolumeObjective& objective) {
    Chamber c;
    const double dia = required(in.dia, "Diameter");
    const SphericalCrown crown = spherical_crown(dia, in.r1, in.a1, in.hd);
    const double r1 = crown.r1, a1 = crown.a1, hd = crown.hd;
    const double SQ = required(in.sq, "Squish Clearance");
    const double dh = required(in.dh, "Head Diameter");
    const double a2 = required(in.a2, "Squish Angle");
    const double are = required(in.are, "Squish Area");
    const double v = required(in.v, "Head Volume");
    check_head_volume_inputs(are, SQ);

    // The typed clearance, measured across the mean slope of crown and band, as a vertical
    // clearance at the bore wall, then carried out along the band's cone to the head diameter.
    const double slope = a1 + a2;
    // For example, a1 = 10 and a2 = 5 give a slope of 15 and a mean of 12.5, so SQ = 1 becomes
    // 0.976 vertically, and xx = 0.976/tan15 ≈ 3.64. With dh = dia, sq stays 0.976. With dh - dia
    // = 10, sq = tan15·(3.64 - 5) ≈ -0.36 and the chamber is refused.
    double sq = SQ * cosd((slope + a1) / 2);
    const double xx = sq / tand(slope);
    sq = tand(slope) * (xx - (dh - dia) / 2);
    require_finite({sq}, "The head data give no real squish band.");
    if (sq < 0)
        throw rt::Error(
            "'Head Diameter' is too large: the squish clearance at the head diameter would be "
            "negative.");

    const ConicalBand b = conical_band(dh, sq, are, slope);
    // Spherical cap of the crown in ccm, using hd and r1 in cm.
    const double sv3 = pi * (hd / 10) * (hd / 10) / 3 * (3 * r1 / 10 - hd / 10);
    const double sv = b.sv1 + b.sv2 - sv3;
    require_finite({sv}, "The input gives no real chamber volume.");
    // The radius is taken from the depth in cm, as the contract of bowl_search in chamber.hpp
    // describes.
    const Bowl bowl = bowl_search(b.db, v - sv, v, objective, true);

    Outline& o = c.outline;
    spherical_piston(o, r1, a1);
    // The count of crown points, taken before the head contour is appended, bounds the piston part
    // of the outline.
    const std::size_t n = o.x.size();
    std::size_t m = 0;
    const std::size_t start = conical_head(o, dh, sq, b, bowl.r3, bowl.a5, m);
    const double ytop = bowl_top(o, start, m);

    auto& d = c.drawing;
    const double xp1 = o.x[0], yp1 = o.y[0], xpe = o.x[n - 1];
    const double xb1 = o.x[start], xbe = o.x[start + m - 1], ybe = o.y[start + m - 1];
    // The same mean slope (slope + a1)/2 that the clearance conversion used.
    const double am = a1 + a2 / 2;
    const std::size_t pj = quarter_index(n);
    // The crown sphere's centre lies at hd - r1 on the axis, because the crown's ends sit at y =
    // 0.
    radius_mark(d, o.x[pj], o.y[pj], a1 / 2, hd - r1, r1, "     r1 = ", ytop);
    bowl_radius_mark(d, o, start, m, bowl.r3, ytop, "     r3 = ");
    head_widths(d, dh, b.ds, xb1, xbe, xpe, ytop, "");
    dimension(d, 0.6 * dh, 0, 0.6 * dh, sq,
              {0.6 * dh, 0, "  h_{squish} = " + format_value(sq), "middle", "left"});
    // The typed clearance between two lines at the mean slope, off the left wall and rim.
    d.push_back(PlotLine{{-dh / 2, -0.55 * dh}, {sq, sq - 0.05 * dh * tand(am)}, "-"});
    d.push_back(PlotLine{{xp1, 1.1 * xp1}, {yp1, yp1 + 0.1 * xp1 * tand(am)}, "-"});
    d.push_back(PlotText{1.1 * xp1, 0.05 * xp1, " X_{squish} = " + format_value(SQ), "top", "left",
                         am, "b"});
    dimension(d, 1.1 * xpe, 0, 1.1 * xpe, ytop,
              {1.1 * xpe, ytop / 2, " h_{all} = " + format_value(ytop), "middle", "left"});
    dimension(d, 0, 0, 0, hd, {0, hd / 2, " hd = " + format_value(hd), "middle", "left"});
    dimension(d, xbe, ybe, xbe, ytop,
              {xbe, ybe + ytop / 2, " hb = " + format_value(ytop - ybe), "middle", "left"});
    slope_and_volume_texts(d, xbe, ytop, a1, a2, v);

    // The same limits as chamber_dd, taken from the head diameter.
    c.xlim[0] = 1.2 * (-dh / 2);
    c.xlim[1] = 2 * (dh / 2);
    c.piston_points = n;
    c.bowl_points = m;
    c.r1 = r1, c.a1 = a1, c.hd = hd, c.a2 = a2, c.sq = sq, c.db = b.db, c.ds = b.ds, c.h1 = b.h1;
    c.sv = sv, c.hb = bowl.hb, c.r3 = bowl.r3, c.a5 = bowl.a5, c.err = bowl.err, c.ytop = ytop;
    return c;
}

}  // namespace head
