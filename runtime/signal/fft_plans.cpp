#include "runtime/signal/fft_plans.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>

namespace rt::signal {

FftBuffer make_fft_buffer(std::size_t n) {
    auto* p = static_cast<std::complex<double>*>(fftw_malloc(sizeof(std::complex<double>) * n));
    if (!p) throw std::bad_alloc();
    for (std::size_t k = 0; k < n; ++k) new (p + k) std::complex<double>();
    return FftBuffer(p);
}

std::size_t fast_fft_length(std::size_t n) {
    for (std::size_t m = std::max<std::size_t>(n, 1);; ++m) {
        std::size_t rest = m;
        for (std::size_t f : {2, 3, 5, 7})
            while (rest % f == 0) rest /= f;
        if (rest == 1) return m;
    }
}

const FftPlan& fft_plan(std::size_t n) {
    // The FFTW planner is not thread-safe; executing a finished plan is.
    static std::mutex mutex;
    // Never destroyed: the plans outlive every caller, also a thread still transforming while
    // the program ends, and a leak checker sees them held rather than lost.
    static auto& plans = *new std::map<std::size_t, FftPlan>;
    std::lock_guard lock(mutex);
    auto it = plans.find(n);
    if (it != plans.end()) return it->second;
    FftBuffer scratch = make_fft_buffer(n);
    auto* data = reinterpret_cast<fftw_complex*>(scratch.get());
    const int size = static_cast<int>(n);
    FftPlan plan{fftw_plan_dft_1d(size, data, data, FFTW_FORWARD, FFTW_ESTIMATE),
                 fftw_plan_dft_1d(size, data, data, FFTW_BACKWARD, FFTW_ESTIMATE)};
    if (!plan.forward || !plan.backward) throw std::bad_alloc();
    return plans.emplace(n, plan).first->second;
}

void fft_forward(const FftPlan& plan, std::complex<double>* data) {
    auto* d = reinterpret_cast<fftw_complex*>(data);
    fftw_execute_dft(plan.forward, d, d);
}

void fft_backward(const FftPlan& plan, std::complex<double>* data) {
    auto* d = reinterpret_cast<fftw_complex*>(data);
    fftw_execute_dft(plan.backward, d, d);
}

}  // namespace rt::signal
