// Heavy signal routines of the dyno's tone converter: the short-time spectrum of a 20 s
// recording on the 1501-frequency band grid (chirp-z on FFTs, against a direct sum over a few
// windows) and the resampling of a minute of 44.1 kHz audio to the working rate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "runtime/signal/resample.hpp"
#include "runtime/signal/spectrum.hpp"
#include "runtime/signal/windows.hpp"

namespace {

constexpr double kRate = 8820;
constexpr std::size_t kWindow = 3528;
constexpr std::size_t kOverlap = 3175;
const rt::signal::FrequencyGrid kGrid{500.0 / 60 * 2, 16000.0 / 60 * 2, 1501};

// A run-up: a tone sweeping from 30 Hz to 400 Hz with a little noise-like second tone.
std::vector<double> sweep(std::size_t n, double rate) {
    std::vector<double> x(n);
    double phase = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double f = 30 + 370 * double(k) / double(n);
        phase += 2 * std::numbers::pi * f / rate;
        x[k] = std::cos(phase) + 0.2 * std::sin(0.37 * double(k) * double(k % 7));
    }
    return x;
}

std::size_t column_count(std::size_t n) {
    return (n - kOverlap) / (kWindow - kOverlap);
}

void BM_SpectrumChirpZ_20s(benchmark::State& state) {
    const std::vector<double> x = sweep(std::size_t(20 * kRate), kRate);
    const std::vector<double> w = rt::signal::hanning(kWindow);
    for (auto _ : state) {
        auto s = rt::signal::short_time_spectrum(x, w, kOverlap, kRate, kGrid);
        benchmark::DoNotOptimize(s.values.data.data());
    }
    state.counters["columns"] = double(column_count(x.size()));
}
BENCHMARK(BM_SpectrumChirpZ_20s)->Unit(benchmark::kMillisecond);

// The same values by the definition (one rotating phasor per grid row), over the first
// `columns` windows only; "est_20s_ms" scales the time to all windows of the 20 s recording.
void BM_SpectrumDirect_FewColumns(benchmark::State& state) {
    const std::size_t columns = std::size_t(state.range(0));
    const std::vector<double> x = sweep(std::size_t(20 * kRate), kRate);
    const std::vector<double> w = rt::signal::hanning(kWindow);
    const std::size_t hop = kWindow - kOverlap;
    std::vector<std::complex<double>> out(kGrid.count * columns);
    double elapsed_ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t c = 0; c < columns; ++c) {
            const double* seg = x.data() + c * hop;
            for (std::size_t r = 0; r < kGrid.count; ++r) {
                const std::complex<double> step =
                    std::polar(1.0, -2 * std::numbers::pi * kGrid.at(r) / kRate);
                std::complex<double> phasor = 1, sum = 0;
                for (std::size_t m = 0; m < kWindow; ++m) {
                    sum += seg[m] * w[m] * phasor;
                    phasor *= step;
                }
                out[c * kGrid.count + r] = sum;
            }
        }
        benchmark::DoNotOptimize(out.data());
        elapsed_ms +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    state.counters["columns"] = double(columns);
    state.counters["est_20s_ms"] = benchmark::Counter(
        elapsed_ms * double(column_count(std::size_t(20 * kRate))) / double(columns),
        benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SpectrumDirect_FewColumns)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_Resample_60s_44100_to_8820(benchmark::State& state) {
    const std::vector<double> x = sweep(std::size_t(60 * 44100), 44100);
    for (auto _ : state) {
        auto y = rt::signal::resample(x, 8820, 44100);
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_Resample_60s_44100_to_8820)->Unit(benchmark::kMillisecond);

}  // namespace
