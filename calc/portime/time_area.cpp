#include "calc/portime/time_area.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/error.hpp"
#include "runtime/numeric/text_number.hpp"

namespace portime {

namespace {

constexpr double kPi = std::numbers::pi;

double deg(double rad) {
    return rad * 180.0 / kPi;
}

double mean(const std::vector<double>& v) {
    if (v.empty()) return std::nan("");
    double s = 0;
    for (double x : v) s += x;
    return s / double(v.size());
}

// Running sum of the area that opens between neighbouring samples: the crown's travel times
// the full width at the later sample.
std::vector<double> opened_area(const std::vector<double>& Y, const std::vector<double>& X,
                                double y1, std::size_t count) {
    std::vector<double> out;
    if (count < 2) return out;
    out.reserve(count - 1);
    double sum = 0;
    for (std::size_t k = 1; k < count; ++k) {
        sum += ((y1 - Y[k]) - (y1 - Y[k - 1])) * X[k] * 2.0;
        out.push_back(sum);
    }
    return out;
}

}  // namespace

double TimeArea::exhaust_timing_deg() const {
    return 360.0 - 2.0 * deg(st1);
}
double TimeArea::transfer_timing_deg() const {
    return 360.0 - 2.0 * deg(st2);
}

double crank_angle(double stroke, double rod, double y) {
    const double d = rod - stroke / 2 + y;
    const double c = (d * d + (stroke / 2) * (stroke / 2) - rod * rod) / (stroke * d);
    // At the dead centres the cosine is +-1 up to rounding; keep it inside acos's domain so that
    // a port edge at the end of the stroke gives exactly 0 or pi.
    return std::acos(std::clamp(c, -1.0, 1.0));
}

PortOutline port_outline(const PortInput& in) {
    if (in.width_top < in.width_transfer) throw rt::Error("x1 has to be larger than x2");
    PortOutline p;
    p.y1 = in.stroke - in.exhaust_opening;
    p.y2 = in.stroke - in.transfer_opening;
    p.y3 = in.stroke - in.exhaust_closing;
    p.x1 = in.width_top / 2;
    p.x2 = in.width_transfer / 2;
    const double r1 = in.radius_up, r2 = in.radius_down;
    p.a = std::atan((p.x1 - p.x2) / (p.y1 - p.y2));
    const double ta = std::tan(p.a), sa = std::sin(p.a), ca = std::cos(p.a);
    p.yr1 = p.y1 - r1 * (1 + sa);
    p.xr1 = p.x1 - (p.y1 - p.yr1) * ta;
    p.x3 = p.x1 - (p.y1 - p.y3) * ta;
    p.yr2 = p.y3 + r2 * (1 - sa);
    p.xr2 = p.x3 + (p.yr2 - p.y3) * ta;
    p.c1x = p.xr1 - r1 * ca;
    p.c1y = p.y1 - r1;
    p.c2x = p.xr2 - r2 * ca;
    p.c2y = p.y3 + r2;
    return p;
}

TimeArea compute_time_area(const PortInput& in) {
    TimeArea r;
    const double str = in.stroke, rod = in.rod, bor = in.bore;
    r.ccm = std::pow(bor / 10 / 2, 2) * str / 10 * kPi;
    r.port = port_outline(in);
    const PortOutline& p = r.port;

    r.st1 = crank_angle(str, rod, p.y1);
    r.st2 = crank_angle(str, rod, p.y2);
    r.st3 = crank_angle(str, rod, p.y3);

    // 10000 angles, both ends exact: the first half counted from st1, the second back from st3.
    const int n = kSamples;
    const double step = (r.st3 - r.st1) / (n - 1);
    r.alp.resize(n);
    for (int i = 0; i < n; ++i)
        r.alp[std::size_t(i)] = i < n / 2 ? r.st1 + i * step : r.st3 - (n - 1 - i) * step;

    const double lo = std::min(p.y1, p.y3), hi = std::max(p.y1, p.y3);
    r.Y.resize(n);
    for (int i = 0; i < n; ++i) {
        const double alp = r.alp[std::size_t(i)];
        const double bet = std::asin(str / 2 / rod * std::sin(alp));
        const double gam = kPi - alp - bet;
        const double y = std::sqrt(rod * rod + (str / 2) * (str / 2) - str * rod * std::cos(gam)) -
                         rod + str / 2;
        // The crown runs from the top edge down to the bottom edge; rounding must not carry the
        // first or last sample outside the port, where it would get no width.
        r.Y[std::size_t(i)] = std::clamp(y, lo, hi);
    }

    const double ta = std::tan(p.a);
    const double r1 = in.radius_up, r2 = in.radius_down, r3 = in.rounding;
    r.X.assign(std::size_t(n), std::nan(""));
    for (std::size_t i = 0; i < r.Y.size(); ++i) {
        const double y = r.Y[i];
        double& x = r.X[i];
        if (y <= p.y1 && y > p.yr1) x = p.c1x + std::sqrt(r1 * r1 - (y - p.c1y) * (y - p.c1y));
        if (y <= p.yr1 && y > p.yr2) x = p.xr2 + (y - p.yr2) * ta;
        if (y <= p.yr2 && y >= p.y3) x = p.c2x + std::sqrt(r2 * r2 - (p.c2y - y) * (p.c2y - y));
        if (r3 != 0 && y >= p.y1 - r3) x = x - x * std::pow((p.y1 - y - r3) / r3, 10);
    }

    r.xm = std::nan("");
    for (double x : r.X)
        if (!std::isnan(x) && (std::isnan(r.xm) || x > r.xm)) r.xm = x;

    r.xxx.resize(r.X.size());
    for (std::size_t i = 0; i < r.X.size(); ++i) r.xxx[i] = bor / 2 * std::asin(r.X[i] / (bor / 2));

    r.AA = opened_area(r.Y, r.X, p.y1, r.Y.size());
    r.TA = (180 - deg(r.st1)) * 2 / in.rpm / 6;
    r.TAA = mean(r.AA) / r.ccm * r.TA * 1000;

    // The crown passes the transfer port's top edge once, so the samples at or above it are
    // the first ones.
    std::size_t above = 0;
    while (above < r.Y.size() && r.Y[above] >= p.y2) ++above;
    r.AV = opened_area(r.Y, r.X, p.y1, above);
    r.TV = (deg(r.st2) - deg(r.st1)) / in.rpm / 6;
    r.TAV = mean(r.AV) / r.ccm * r.TV * 10000;
    return r;
}

std::optional<std::string> check_geometry(const PortInput& in) {
    auto positive = [](double v, const char* label) -> std::optional<std::string> {
        if (!(v > 0) || !std::isfinite(v))
            return std::string("'") + label + "' must be a positive number.";
        return std::nullopt;
    };
    for (auto [v, label] : {std::pair{in.bore, "Bore"},
                            {in.stroke, "Stroke"},
                            {in.rod, "Rod"},
                            {in.rpm, "Target RPM"}})
        if (auto m = positive(v, label)) return m;
    if (!(in.rod > in.stroke / 2)) return std::string("'Rod' must be longer than half the stroke.");

    const std::string within =
        " must lie within the stroke (0 to " + rt::num2str(in.stroke) + " mm).";
    for (auto [v, label] : {std::pair{in.exhaust_opening, "Exhaust Opening"},
                            {in.exhaust_closing, "Exhaust Closeing"},
                            {in.transfer_opening, "Transfer Opening"}})
        if (!(v >= 0 && v <= in.stroke)) return "'" + std::string(label) + "'" + within;
    if (!(in.exhaust_opening < in.transfer_opening))
        return std::string("'Exhaust Opening' must be smaller than 'Transfer Opening'.");
    if (!(in.exhaust_opening < in.exhaust_closing))
        return std::string("'Exhaust Opening' must be smaller than 'Exhaust Closeing'.");

    for (auto [v, label] :
         {std::pair{in.width_top, "Width at Top"}, {in.width_transfer, "Width at Transfer"}})
        if (auto m = positive(v, label)) return m;
    for (auto [v, label] : {std::pair{in.radius_up, "Upper Radius (r1)"},
                            {in.radius_down, "Lower Radius (r2)"},
                            {in.rounding, "Rounding (r3)"}})
        if (!(v >= 0) || !std::isfinite(v))
            return "'" + std::string(label) + "' must not be negative.";

    const PortOutline p = port_outline(in);
    // The half widths of the roof (c1x) and the floor (c2x) are the smallest of the outline;
    // below zero the two halves would cross. Corner arcs that overlap on a short port are
    // sound: the lower one shapes the port where both reach, as the width rules have it.
    if (!(p.x3 >= 0)) return std::string("The port's sides meet above its bottom edge.");
    if (!(p.c1x >= 0) || !(p.c2x >= 0)) return std::string("The radii are too large for the port.");
    if (!(p.x1 <= in.bore / 2)) return std::string("The port must not be wider than the bore.");
    return std::nullopt;
}

std::optional<std::string> check_results(const TimeArea& r) {
    const double values[] = {r.ccm,          r.st1, r.st2, r.st3, r.xm,
                             r.total_area(), r.TA,  r.TAA, r.TV,  r.TAV};
    for (double v : values)
        if (!std::isfinite(v))
            return std::string("The port data give no real result; please check them.");
    return std::nullopt;
}

}  // namespace portime
