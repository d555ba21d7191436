// Spherical piston crown under a spherical squish band.
#include <cmath>
#include <limits>
#include <numbers>

#include "calc/head/chamber.hpp"
#include "calc/head/chamber_parts.hpp"
#include "runtime/error.hpp"

namespace head {

// Takes the spherical crown and the band sphere, subtracts their caps from the clearance cylinder
// and band cap to get the chamber volume, searches the bowl for the rest, then samples and
// dimensions the outline.
Chamber chamber_kk(const KkInput& in, const VolumeObjective& objective) {
    constexpr double pi = std::numbers::pi;
    Chamber c;
    const double dia = required(in.dia, "Diameter");
    const SphericalCrown crown = spherical_crown(dia, in.r1, in.a1, in.hd);
    const double r1 = crown.r1, a1 = crown.a1, hd = crown.hd;
    const double sq = required(in.sq, "Squish Clearance");

    // The band sphere from its radius, or else from the squish angle.
    double r2 = 0, a2 = 0;
    // The band sphere's half-angle over the bore is a1 + a2. Given r2, for example dia = 80, r2 =
    // 100 and a1 = 20, the total is asind(0.4) ≈ 23.58, so a2 ≈ 3.58.
    if (in.r2) {
        r2 = *in.r2;
        if (dia > 2 * r2)
            throw rt::Error("'Diameter' must not be larger than twice the 'Squish Radius'.");
        a2 = asind(dia / (2 * r2)) - a1;
    } else if (in.a2) {
        a2 = *in.a2;
        r2 = dia / (2 * sind(a1 + a2));
    } else {
        throw rt::Error("'Squish Radius' or 'Squish Angle' is needed.");
    }
    const double are = required(in.are, "Squish Area");
    const double v = required(in.v, "Head Volume");
    check_head_volume_inputs(are, sq);

    // The bowl diameter leaves the band are % of the bore's area. For example, are = 36 gives db =
    // 0.8·dia.
    const double db = dia * std::sqrt(1 - are / 100);
    // a3 and a4 are the band sphere's half-angles at the bowl edge and at the bore.
    const double a3 = asind(db / (2 * r2));
    const double a4 = asind(dia / (2 * r2));
    require_finite({r2, a2, db, a3, a4}, "The head data give no real squish band.");

    // Volumes in ccm: band cap over the bore less its cap over the bowl, the clearance
    // cylinder, less the crown's dome.
    const double sh1 = r2 * (1 - cosd(a4)) / 10;
    const double sv1 = pi * sh1 * sh1 * (3 * r2 / 10 - sh1) / 3;
    const double sh2 = r2 * (1 - cosd(a3)) / 10;
    const double sv2 = pi * sh2 * sh2 * (3 * r2 / 10 - sh2) / 3;
    const double sv3 = (sq / 10) * pi * (dia / 20) * (dia / 20);
    const double sh3 = r1 * (1 - cosd(a1)) / 10;
    const double sv4 = pi * sh3 * sh3 * (3 * r1 / 10 - sh3) / 3;
    const double sv = sv1 + sv3 - sv2 - sv4;
    require_finite({sv}, "The input gives no real chamber volume.");

    const Bowl bowl = bowl_search(db, v - sv, v, objective);
    const double r3 = bowl.r3, a5 = bowl.a5;

    // Outline: crown arc, break, left wall foot, left band, bowl, right band, right wall foot.
    Outline& o = c.outline;
    for (double t : arc_angles(-a1, a1)) {
        o.x.push_back(r1 * sind(t));
        o.y.push_back(r1 * cosd(t) - r1 * cosd(a1));
    }
    const std::size_t n = o.x.size();
    if (n == 0) throw rt::Error("The piston data give no real crown.");
    o.x.push_back(std::numeric_limits<double>::quiet_NaN());
    o.y.push_back(std::numeric_limits<double>::quiet_NaN());
    const std::vector<double> left = arc_angles(-a4, -a3);
    const std::vector<double> bowl_t = arc_angles(-a5, a5);
    const std::vector<double> right = arc_angles(a3, a4);
    // A band sphere that falls towards the wall (a1 + a2 below 0) leaves no band to sample.
    if (left.empty() || right.empty()) throw rt::Error("The head data give no real squish band.");
    const auto band = [&](double t) {
        o.x.push_back(r2 * sind(t));
        o.y.push_back(r2 * cosd(t) - r2 * cosd(a4) + sq);
    };
    // The left wall foot stands on y = 0 below the band's outermost sample.
    o.x.push_back(r2 * sind(left.front()));
    o.y.push_back(0);
    const std::size_t left_start = o.x.size();
    for (double t : left) band(t);
    const std::size_t bowl_start = o.x.size();
    // Height of the band at the bowl edge. The bowl arc is shifted so its ends land there.
    const double rim = sq + r2 * cosd(a3) - r2 * cosd(a4);
    for (double t : bowl_t) {
        o.x.push_back(r3 * sind(t));
        o.y.push_back(r3 * cosd(t) - r3 * cosd(a5) + rim);
    }
    const std::size_t m = bowl_t.size();
    for (double t : right) band(t);
    // Remembers the last band point before the right foot, which copies its x and drops to y = 0.
    const std::size_t right_end = o.x.size() - 1;
    o.x.push_back(o.x.back());
    o.y.push_back(0);

    // The bowl's highest sample, which serves as the height reference for every offset below.
    double ytop = -std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < m; ++k) ytop = std::max(ytop, o.y[bowl_start + k]);

    // Marks and dimensions.
    auto& d = c.drawing;
    const std::size_t pj = quarter_index(n);
    radius_mark(d, o.x[pj], o.y[pj], a1 / 2, hd - r1, r1, "     r1 = ", ytop);
    // The band mark starts at the band's outermost left point and runs at the band's half-angle a1
    // + a2.
    radius_mark(d, o.x[left_start], o.y[left_start], a1 + a2, hd + sq - r2, r2, "     r2 = ", ytop);
    const std::size_t bj = bowl_start + quarter_index(m);
    const double xj = o.x[bj];
    radius_mark(d, xj, o.y[bj], acosd(xj / r3) - 90, ytop - r3, r3, "     r3 = ", ytop);

    const double xe = o.x[n - 1];
    const double xb1 = o.x[bowl_start];
    const double xbe = o.x[bowl_start + m - 1], ybe = o.y[bowl_start + m - 1];
    const double ye = o.y[right_end];
    // Radial band width, from the last bowl point out to the bore.
    const double w = dia / 2 - xbe;
    dimension(d, -dia / 2, 1.2 * ytop, dia / 2, 1.2 * ytop,
              {0, 1.2 * ytop, "     d = " + format_value(dia), "bottom", "center"});
    dimension(d, xb1, 1.4 * ytop, xbe, 1.4 * ytop,
              {0, 1.4 * ytop, "     d_{bowl} = " + format_value(xbe - xb1), "bottom", "center"});
    dimension(d, xe - w, 1.6 * ytop, xe, 1.6 * ytop,
              {xe, 1.6 * ytop, "     d_{squish} = " + format_value(w), "bottom", "right"});
    dimension(d, 1.2 * xe, 0, 1.2 * xe, ye,
              {1.2 * xe, ye / 2, "     x_{squish} = " + format_value(ye), "middle", "left"});
    dimension(d, 1.1 * xe, 0, 1.1 * xe, ytop,
              {1.1 * xe, ytop / 2, "     x_{all} = " + format_value(ytop), "middle", "left"});
    dimension(d, 0, 0, 0, hd, {0, hd / 2, "     hd = " + format_value(hd), "middle", "left"});
    dimension(d, xbe, ybe, xbe, ytop,
              {xbe, ybe + ytop / 2, "     hb = " + format_value(ytop - ybe), "middle", "left"});
    slope_and_volume_texts(d, xbe, ytop, a1, a2, v);

    // The limits come from the band's outer samples, with extra room on the right for the texts.
    c.xlim[0] = 1.2 * o.x[left_start];
    c.xlim[1] = 2 * o.x[right_end];
    c.piston_points = n;
    c.bowl_points = m;
    c.r1 = r1, c.a1 = a1, c.hd = hd, c.r2 = r2, c.a2 = a2, c.sq = sq, c.db = db, c.sv = sv;
    c.hb = bowl.hb, c.r3 = r3, c.a5 = a5, c.err = bowl.err, c.ytop = ytop;
    return c;
}

}  // namespace head
