#include "runtime/signal/resample.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <numeric>

#include "runtime/error.hpp"
#include "runtime/signal/large_buffer.hpp"
#include "runtime/signal/vector_clones.hpp"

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

// Polyphase: y[j] = sum_k x[k] h[half + j q - k p], only the k that hit the filter, in
// increasing k. Used where the form below does not pay: for filters too long to tabulate
// (their taps computed as needed) and for huge denominators.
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

// The same sums, computed so that the processor can do several at a time while each output
// still adds its products in the same order (and so to the same value):
//
// - Output j = rho + p u (rho = 0 .. p-1) uses the taps of branch phi = (half + rho q) mod p,
//   h[phi], h[phi + p], ..., stored contiguously and reversed, so that tap i multiplies
//   x[b_rho + u q + i] with i counting up as k does.
// - The input is cut into blocks and each block transposed into q rows (row s holds
//   x[s], x[s + q], x[s + 2q], ... of the block, zeros outside the recording, which add
//   nothing). For a fixed tap, the inputs of consecutive outputs u of one residue are then
//   neighbours in one row, and the innermost loop runs over outputs: a plain multiply-add over
//   contiguous arrays that the compiler vectorises.
class BranchResampler {
  public:
    BranchResampler(const std::vector<double>& filter, std::int64_t p, std::int64_t q,
                    std::int64_t half)
        : p_(p), q_(q) {
        const auto taps = std::int64_t(filter.size());
        residues_.resize(std::size_t(p));
        std::int64_t lowest_base = 0;
        for (std::int64_t rho = 0; rho < p; ++rho) {
            const std::int64_t t = half + rho * q;
            const std::int64_t phi = t % p;
            const std::int64_t count = (taps - phi + p - 1) / p;
            Residue& r = residues_[std::size_t(rho)];
            r.first_tap = branch_taps_.size();
            r.count = std::size_t(count);
            for (std::int64_t i = 0; i < count; ++i)
                branch_taps_.push_back(filter[std::size_t(phi + (count - 1 - i) * p)]);
            r.base = t / p - (count - 1);
            lowest_base = std::min(lowest_base, r.base);
        }
        // Shift the input by whole rows so that every index read is non-negative.
        pad_ = (-lowest_base + q - 1) / q * q;
        first_row_ = std::numeric_limits<std::int64_t>::max();
        last_row_ = 0;
        for (Residue& r : residues_) {
            r.base += pad_;
            const std::int64_t end = r.base + std::int64_t(r.count) - 1;
            first_row_ = std::min(first_row_, r.base / q);
            last_row_ = std::max(last_row_, end / q);
        }
    }

    RT_VECTOR_CLONES void run(const double* x, std::int64_t nx, double* y, std::int64_t ny) const {
        // Outputs per residue and block: the transposed block stays within the cache.
        const std::int64_t block = std::clamp<std::int64_t>(kBlockValues / q_, 16, 1024);
        const std::int64_t width = block + last_row_ - first_row_;
        std::vector<double> rows(static_cast<std::size_t>(q_ * width));
        std::vector<double> acc(static_cast<std::size_t>(block));
        const std::int64_t per_residue = (ny + p_ - 1) / p_;
        for (std::int64_t u0 = 0; u0 < per_residue; u0 += block) {
            // Rows first_row_ + u0 .. of the padded input, transposed.
            const std::int64_t row0 = first_row_ + u0;
            for (std::int64_t v = 0; v < width; ++v) {
                const std::int64_t k0 = (row0 + v) * q_ - pad_;
                for (std::int64_t s = 0; s < q_; ++s) {
                    const std::int64_t k = k0 + s;
                    rows[std::size_t(s * width + v)] = k >= 0 && k < nx ? x[k] : 0.0;
                }
            }
            for (std::int64_t rho = 0; rho < p_; ++rho) {
                // Outputs rho + p u for u = u0 .. u0 + n - 1.
                const std::int64_t last = (ny - 1 - rho) < 0 ? -1 : (ny - 1 - rho) / p_;
                const std::int64_t n = std::min(block, last + 1 - u0);
                if (n <= 0) continue;
                const Residue& r = residues_[std::size_t(rho)];
                const double* tap = branch_taps_.data() + r.first_tap;
                std::fill(acc.begin(), acc.begin() + n, 0.0);
                auto input = [&](std::size_t i) {
                    const std::int64_t index = r.base + std::int64_t(i);
                    return rows.data() + (index % q_) * width + index / q_ - first_row_;
                };
                std::size_t i = 0;
                for (; i + 8 <= r.count; i += 8)
                    multiply_add8(acc.data(), input(i), input(i + 1), input(i + 2), input(i + 3),
                                  input(i + 4), input(i + 5), input(i + 6), input(i + 7), tap + i,
                                  n);
                for (; i < r.count; ++i) multiply_add(acc.data(), input(i), tap[i], n);
                for (std::int64_t a = 0; a < n; ++a) y[rho + p_ * (u0 + a)] = acc[std::size_t(a)];
            }
        }
    }

  private:
    static constexpr std::int64_t kBlockValues = 1 << 15;

    static void multiply_add(double* __restrict acc, const double* __restrict in, double c,
                             std::int64_t n) {
        for (std::int64_t a = 0; a < n; ++a) acc[a] += in[a] * c;
    }
    // Eight taps in one pass over the outputs, added one after the other as above: the sums
    // of a block stay in registers for eight products instead of one.
    static void multiply_add8(double* __restrict acc, const double* __restrict in0,
                              const double* __restrict in1, const double* __restrict in2,
                              const double* __restrict in3, const double* __restrict in4,
                              const double* __restrict in5, const double* __restrict in6,
                              const double* __restrict in7, const double* c, std::int64_t n) {
        const double c0 = c[0], c1 = c[1], c2 = c[2], c3 = c[3];
        const double c4 = c[4], c5 = c[5], c6 = c[6], c7 = c[7];
        for (std::int64_t a = 0; a < n; ++a) {
            double sum = acc[a];
            sum += in0[a] * c0;
            sum += in1[a] * c1;
            sum += in2[a] * c2;
            sum += in3[a] * c3;
            sum += in4[a] * c4;
            sum += in5[a] * c5;
            sum += in6[a] * c6;
            sum += in7[a] * c7;
            acc[a] = sum;
        }
    }

    struct Residue {
        std::size_t first_tap = 0;  // in branch_taps_
        std::size_t count = 0;      // taps of its branch
        std::int64_t base = 0;      // padded input index of output u = 0, tap 0
    };

    std::int64_t p_, q_;
    std::int64_t pad_ = 0;
    std::int64_t first_row_ = 0, last_row_ = 0;  // rows of the input one block of outputs reads
    std::vector<Residue> residues_;
    std::vector<double> branch_taps_;
};

// Transposing blocks pays while a block of q rows stays small.
constexpr std::int64_t kMaxBranchDenominator = 4096;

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
    std::vector<double> y;
    reserve_large(y, static_cast<std::size_t>(ny));
    y.resize(static_cast<std::size_t>(ny));
    if (h.taps() <= kMaxTabulatedTaps && q <= kMaxBranchDenominator) {
        BranchResampler(resample_filter(p, q), p, q, h.half()).run(x.data(), nx, y.data(), ny);
    } else if (h.taps() <= kMaxTabulatedTaps) {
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
