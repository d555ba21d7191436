#include "runtime/signal/spectrum.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

#include "runtime/error.hpp"
#include "runtime/signal/fft_plans.hpp"
#include "runtime/signal/vector_clones.hpp"

namespace rt::signal {

namespace {

using cd = std::complex<double>;

// Complex products written out: the values of std::complex's operator* for finite operands,
// without its recovery of infinite ones, which keeps the loops below from being vectorised.
cd times(cd a, cd b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}
cd times(double a, cd b) {
    return {a * b.real(), a * b.imag()};
}

// Bluestein's algorithm for n inputs and m outputs:
//   X[k] = post[k] * sum_j (x[j] pre[j]) kernel[k - j],
// evaluated as one circular convolution of nfft >= n + m - 1 points. The kernel's FFT is made
// once; each transform then costs two FFTs in a work buffer of the caller's (one per thread:
// the rest is only read, and FFTW runs a finished plan from several threads at once).
class ChirpZ {
  public:
    // kernel(d) is the kernel at the lag d = k - j, for d = -(n - 1) .. m - 1.
    template <class Kernel>
    ChirpZ(std::vector<cd> pre, std::vector<cd> post, Kernel kernel)
        : pre_(std::move(pre)),
          post_(std::move(post)),
          nfft_(fast_fft_length(pre_.size() + post_.size() - 1)),
          plan_(fft_plan(nfft_)),
          kernel_fft_(make_fft_buffer(nfft_)) {
        const auto n = static_cast<std::ptrdiff_t>(pre_.size());
        const auto m = static_cast<std::ptrdiff_t>(post_.size());
        for (std::ptrdiff_t d = 0; d < m; ++d) kernel_fft_[std::size_t(d)] = kernel(d);
        for (std::ptrdiff_t d = 1; d < n; ++d) kernel_fft_[nfft_ - std::size_t(d)] = kernel(-d);
        fft_forward(plan_, kernel_fft_.get());
        // Fold the 1/nfft of the inverse transform into the post-chirp.
        for (cd& v : post_) v /= double(nfft_);
    }

    FftBuffer work_buffer() const { return make_fft_buffer(nfft_); }

    // x has n values (real or complex), out receives m values; work is a work buffer.
    RT_VECTOR_CLONES void transform(const double* x, cd* out, cd* work) const {
        transform_of(x, out, work);
    }
    RT_VECTOR_CLONES void transform(const cd* x, cd* out, cd* work) const {
        transform_of(x, out, work);
    }

  private:
    template <class T>
    [[gnu::always_inline]] void transform_of(const T* x, cd* out, cd* work) const {
        const std::size_t n = pre_.size();
        for (std::size_t j = 0; j < n; ++j) work[j] = times(x[j], pre_[j]);
        std::fill(work + n, work + nfft_, cd());
        fft_forward(plan_, work);
        for (std::size_t k = 0; k < nfft_; ++k) work[k] = times(work[k], kernel_fft_[k]);
        fft_backward(plan_, work);
        for (std::size_t k = 0; k < post_.size(); ++k) out[k] = times(work[k], post_[k]);
    }

    std::vector<cd> pre_;
    std::vector<cd> post_;
    std::size_t nfft_;
    const FftPlan& plan_;
    FftBuffer kernel_fft_;
};

// e^(-2 pi i t) with t reduced to a fraction first, so large phases keep their precision.
cd turn(double t) {
    t -= std::floor(t);
    const double angle = -2 * std::numbers::pi * t;
    return {std::cos(angle), std::sin(angle)};
}

}  // namespace

Spectrum short_time_spectrum(const std::vector<double>& x_in, const std::vector<double>& window,
                             std::size_t noverlap, double fs, const FrequencyGrid& grid) {
    const std::size_t nwind = window.size();
    if (nwind == 0 || noverlap >= nwind)
        throw rt::Error("The overlap must be smaller than the spectrum window.");
    if (!(fs > 0)) throw rt::Error("The sample rate must be positive.");
    const std::size_t hop = nwind - noverlap;
    std::vector<double> padded;
    const std::vector<double>* x = &x_in;
    if (x_in.size() < nwind) {
        padded = x_in;
        padded.resize(nwind, 0.0);
        x = &padded;
    }
    const std::size_t ncol = (x->size() - noverlap) / hop;
    const std::size_t nrow = grid.count;

    Spectrum s;
    s.frequencies.resize(nrow);
    for (std::size_t r = 0; r < nrow; ++r) s.frequencies[r] = grid.at(r);
    s.times.resize(ncol);
    for (std::size_t c = 0; c < ncol; ++c) s.times[c] = double(c * hop) / fs;
    s.values = ComplexMatrix(nrow, ncol);
    if (nrow == 0 || ncol == 0) return s;

    // F_r m = f1 m + df (m^2 + r^2 - (r - m)^2) / 2, in turns of fs.
    const double f1 = grid.first / fs;
    const double half_df = grid.step() / fs / 2;
    std::vector<cd> pre(nwind), post(nrow);
    for (std::size_t m = 0; m < nwind; ++m) {
        const double md = double(m);
        pre[m] = window[m] * turn(f1 * md + half_df * md * md);
    }
    for (std::size_t r = 0; r < nrow; ++r) post[r] = turn(half_df * double(r) * double(r));
    ChirpZ chirp(std::move(pre), std::move(post),
                 [&](std::ptrdiff_t d) { return turn(-half_df * double(d) * double(d)); });
    // The columns are independent: a long spectrum is shared out among a few threads, each
    // computing a run of columns exactly as one thread would.
    constexpr std::size_t kColumnsPerThread = 32, kMostThreads = 4;
    const std::size_t threads = std::clamp<std::size_t>(
        std::min<std::size_t>(std::thread::hardware_concurrency(), ncol / kColumnsPerThread), 1,
        kMostThreads);
    std::vector<FftBuffer> work;
    for (std::size_t t = 0; t < threads; ++t) work.push_back(chirp.work_buffer());
    auto columns = [&](std::size_t t) {
        for (std::size_t c = t * ncol / threads; c < (t + 1) * ncol / threads; ++c)
            chirp.transform(x->data() + c * hop, s.values.column(c), work[t].get());
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(columns, t);
        columns(0);
    }
    return s;
}

std::vector<cd> czt(const std::vector<cd>& x, std::size_t m, cd w, cd a) {
    std::vector<cd> out(m);
    if (m == 0) return out;
    if (x.empty()) return out;
    // a^(-n) w^(n k) = a^(-n) w^(n^2 / 2) w^(k^2 / 2) w^(-(k - n)^2 / 2)
    const cd log_w = std::log(w), log_a = std::log(a);
    auto w_pow_half_sq = [&](double v) { return std::exp(log_w * (v * v / 2)); };
    std::vector<cd> pre(x.size()), post(m);
    for (std::size_t n = 0; n < x.size(); ++n)
        pre[n] = std::exp(-log_a * double(n)) * w_pow_half_sq(double(n));
    for (std::size_t k = 0; k < m; ++k) post[k] = w_pow_half_sq(double(k));
    const ChirpZ chirp(std::move(pre), std::move(post),
                       [&](std::ptrdiff_t d) { return 1.0 / w_pow_half_sq(double(d)); });
    chirp.transform(x.data(), out.data(), chirp.work_buffer().get());
    return out;
}

}  // namespace rt::signal
