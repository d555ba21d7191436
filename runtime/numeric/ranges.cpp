#include "runtime/numeric/ranges.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rt::numeric {

namespace {

// Absolute tolerance for the end point: two units of rounding of the larger end.
double end_tolerance(double a, double b) {
    return 2.0 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(a), std::fabs(b));
}

// Number of steps (points - 1), or -1 for an empty range.
double step_count(double a, double d, double b) {
    if (!std::isfinite(a) || !std::isfinite(d) || !std::isfinite(b)) return -1;
    if (d == 0 || (a < b && d < 0) || (b < a && d > 0)) return -1;
    double n = std::round((b - a) / d);
    // round() may land one step past b; step back unless that step is only rounding noise.
    if ((b - (a + n * d)) * (d > 0 ? 1 : -1) < -end_tolerance(a, b)) n -= 1;
    return n;
}

}  // namespace

std::size_t range_count(double a, double d, double b) {
    const double n = step_count(a, d, b);
    return n < 0 ? 0 : static_cast<std::size_t>(n) + 1;
}

std::vector<double> range(double a, double d, double b) {
    const std::size_t count = range_count(a, d, b);
    std::vector<double> v(count);
    for (std::size_t k = 0; k < count; ++k) v[k] = a + static_cast<double>(k) * d;
    if (count > 1) {
        const double sig = d > 0 ? 1 : -1;
        if (sig * (v.back() - b) > -end_tolerance(a, b)) v.back() = b;
    }
    return v;
}

}  // namespace rt::numeric
