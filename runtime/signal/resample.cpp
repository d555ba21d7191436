#include "runtime/signal/resample.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>

#include "runtime/error.hpp"
#include "runtime/signal/windows.hpp"

namespace rt::signal {

namespace {

constexpr long kHalfLengthFactor = 10;  // half the filter length in periods of the slower rate
constexpr double kKaiserBeta = 5;

double sinc(double x) {
    if (x == 0) return 1;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

void check_factors(long p, long q) {
    if (p <= 0 || q <= 0) throw rt::Error("The resampling factors must be positive integers.");
}

}  // namespace

std::vector<double> resample_filter(long p, long q) {
    check_factors(p, q);
    const long g = std::gcd(p, q);
    p /= g;
    q /= g;
    const long big = std::max(p, q);
    const long half = kHalfLengthFactor * big;
    const std::vector<double> win = kaiser(static_cast<std::size_t>(2 * half + 1), kKaiserBeta);
    std::vector<double> h(win.size());
    for (long n = 0; n <= 2 * half; ++n) {
        const double t = static_cast<double>(n - half) / static_cast<double>(big);
        h[static_cast<std::size_t>(n)] = static_cast<double>(p) * (1.0 / static_cast<double>(big)) *
                                         sinc(t) * win[std::size_t(n)];
    }
    return h;
}

std::vector<double> resample(const std::vector<double>& x, long p, long q) {
    check_factors(p, q);
    const long g = std::gcd(p, q);
    p /= g;
    q /= g;
    if (p == 1 && q == 1) return x;
    const std::vector<double> h = resample_filter(p, q);
    const std::int64_t taps = static_cast<std::int64_t>(h.size());
    const std::int64_t half = (taps - 1) / 2;
    const std::int64_t nx = static_cast<std::int64_t>(x.size());
    const std::int64_t ny = (nx * p + q - 1) / q;
    std::vector<double> y(static_cast<std::size_t>(ny));
    // Polyphase: y[j] = sum_k x[k] h[half + j q - k p], only the k that hit the filter.
    for (std::int64_t j = 0; j < ny; ++j) {
        const std::int64_t t = half + j * q;
        std::int64_t k_lo = t - (taps - 1) <= 0 ? 0 : (t - (taps - 1) + p - 1) / p;
        std::int64_t k_hi = std::min(t / p, nx - 1);
        double sum = 0;
        for (std::int64_t k = k_lo; k <= k_hi; ++k)
            sum += x[std::size_t(k)] * h[std::size_t(t - k * p)];
        y[std::size_t(j)] = sum;
    }
    return y;
}

}  // namespace rt::signal
