/*
 * Builds window functions straight from their closed forms.
 */
#include "runtime/signal/windows.hpp"

#include <cmath>
#include <numbers>

namespace rt::signal {

std::vector<double> hanning(std::size_t n) {
    std::vector<double> w(n);
    const double step = 2 * std::numbers::pi / static_cast<double>(n + 1);
    for (std::size_t m = 1; m <= n; ++m) w[m - 1] = 0.5 * (1 - std::cos(step * double(m)));
    return w;
}

std::vector<double> kaiser(std::size_t n, double beta) {
    std::vector<double> w(n, 1.0);
    // With fewer than two points half would be zero, so those windows stay all ones.
    if (n < 2) return w;
    const double half = static_cast<double>(n - 1) / 2;
    const double norm = std::cyl_bessel_i(0.0, beta);
    for (std::size_t k = 0; k < n; ++k) {
        const double r = (static_cast<double>(k) - half) / half;
        // max(0, ...) keeps rounding at the two ends from giving the square root a tiny negative
        // number.
        w[k] = std::cyl_bessel_i(0.0, beta * std::sqrt(std::max(0.0, 1 - r * r))) / norm;
    }
    return w;
}

}  // namespace rt::signal
