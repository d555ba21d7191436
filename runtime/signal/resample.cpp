#include "runtime/signal/resample.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>

#include "runtime/error.hpp"

namespace rt::signal {

namespace {

constexpr long kHalfLengthFactor = 10;  // half the filter length in periods of the slower rate
constexpr double kKaiserBeta = 5;
// Longer filters (rates with a huge reduced factor, as a damaged header may claim) are not
// tabulated; their taps are computed where they are used.
constexpr std::int64_t kMaxTabulatedTaps = std::int64_t(1) << 22;

double sinc(double x) {
    if (x == 0) return 1;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

void check_factors(long p, long q) {
    if (p <= 0 || q <= 0) throw rt::Error("The resampling factors must be positive integers.");
}

// Tap n (0..2 half) of the filter for the reduced factor p/q: p/P sinc((n - half)/P) times
// the Kaiser window of 2 half + 1 points, P = max(p, q), half = 10 P.
class ResampleFilter {
  public:
    ResampleFilter(long p, long q)
        : p_(double(p)),
          big_(double(std::max(p, q))),
          half_(kHalfLengthFactor * std::max(p, q)),
          norm_(std::cyl_bessel_i(0.0, kKaiserBeta)) {}

    std::int64_t taps() const { return 2 * half_ + 1; }
    std::int64_t half() const { return half_; }

    double operator()(std::int64_t n) const {
        const double d = double(n - half_);
        const double r = d / double(half_);
        const double window =
            std::cyl_bessel_i(0.0, kKaiserBeta * std::sqrt(std::max(0.0, 1 - r * r))) / norm_;
        return p_ * (1.0 / big_) * sinc(d / big_) * window;
    }

  private:
    double p_, big_;
    std::int64_t half_;
    double norm_;
};

}  // namespace

std::vector<double> resample_filter(long p, long q) {
    check_factors(p, q);
    const long g = std::gcd(p, q);
    const ResampleFilter h(p / g, q / g);
    std::vector<double> taps(static_cast<std::size_t>(h.taps()));
    for (std::int64_t n = 0; n < h.taps(); ++n) taps[std::size_t(n)] = h(n);
    return taps;
}

namespace {

// Polyphase: y[j] = sum_k x[k] h[half + j q - k p], only the k that hit the filter.
template <class Tap>
void polyphase(const double* x, std::int64_t nx, double* y, std::int64_t ny, std::int64_t p,
               std::int64_t q, std::int64_t half, std::int64_t taps, const Tap& tap) {
    for (std::int64_t j = 0; j < ny; ++j) {
        const std::int64_t t = half + j * q;
        const std::int64_t k_lo = t - (taps - 1) <= 0 ? 0 : (t - (taps - 1) + p - 1) / p;
        const std::int64_t k_hi = std::min(t / p, nx - 1);
        double sum = 0;
        for (std::int64_t k = k_lo; k <= k_hi; ++k) sum += x[k] * tap(t - k * p);
        y[j] = sum;
    }
}

}  // namespace

std::vector<double> resample(const std::vector<double>& x, long p, long q) {
    check_factors(p, q);
    const long g = std::gcd(p, q);
    p /= g;
    q /= g;
    if (p == 1 && q == 1) return x;
    const ResampleFilter h(p, q);
    const std::int64_t nx = static_cast<std::int64_t>(x.size());
    // ceil(nx p / q) without forming nx p, which may not fit.
    const std::int64_t ny = (nx / q) * p + ((nx % q) * p + q - 1) / q;
    std::vector<double> y(static_cast<std::size_t>(ny));
    if (h.taps() <= kMaxTabulatedTaps) {
        const std::vector<double> table = resample_filter(p, q);
        const double* tab = table.data();
        polyphase(x.data(), nx, y.data(), ny, p, q, h.half(), h.taps(),
                  [tab](std::int64_t n) { return tab[n]; });
    } else {
        polyphase(x.data(), nx, y.data(), ny, p, q, h.half(), h.taps(), h);
    }
    return y;
}

}  // namespace rt::signal
