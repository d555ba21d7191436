// The arithmetic of an axis on plain numbers: tick steps and positions, and the equal-units fit.
#include "runtime/graphics/axis_arithmetic.hpp"

#include <algorithm>
#include <cmath>

namespace rt::gfx {

// Tries 1, 2, 5 and 10 times the power of ten at or below a tenth of the range, and takes the
// first that gives at most ten intervals. Range 23 has power 1 and gets step 5 (4.6 intervals). A
// range that is not positive or not finite gives 1.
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

std::vector<double> nice_ticks(double lo, double hi) {
    std::vector<double> out;
    if (!(hi > lo) || !std::isfinite(hi - lo)) return out;
    double step = nice_step(hi - lo);
    // Starts at the first multiple of step at or above lo, with slack so that lo itself counts.
    // For 0.3 to 2.6 the step is 0.5, giving 0.5, 1, 1.5, 2 and 2.5.
    for (double k = std::ceil(lo / step - 1e-9);; k += 1) {
        double v = k * step;
        if (v > hi + step * 1e-9) break;
        // Values within a tiny fraction of a step of zero, negative zero included, become exactly
        // 0. The size check stops the list at 1001 entries.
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
    if (!(w > 0) || !(h > 0) || !(x[1] > x[0]) || !(y[1] > y[0])) return f;
    // data units per box unit along each axis, in aspect-ratio units
    double sx = (x[1] - x[0]) / aspect[0] / w, sy = (y[1] - y[0]) / aspect[1] / h;
    // With aspect 1:1, x 0..10 and y 0..10 in a 200 by 100 box give sx 0.05 and sy 0.1. An
    // automatic x becomes -5..15; with x fixed, the box narrows to width 100 and shifts 50 along.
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
