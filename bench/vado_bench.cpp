// The dyno's heavy computations: the tone converter on long stereo recordings, the pulse
// converter on a minute of pulses and the track evaluation on a long track.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

#include "vado/compute/pulse_converter.hpp"
#include "vado/compute/tone_converter.hpp"
#include "vado/compute/track.hpp"

namespace {

constexpr double kFs = 44100;

// A stereo recording of a run: an engine tone sweeping from 4000 to 11000 1/min (three
// signals per revolution) under noise.
vado::Channels sweeping_run(double seconds) {
    const std::size_t n = std::size_t(seconds * kFs);
    std::mt19937 gen(5);
    std::normal_distribution<double> noise(0.0, 0.2);
    vado::Channels y(2, std::vector<double>(n));
    double phase = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double rpm = 4000 + 7000 * double(k) / double(n);
        phase += 3 * rpm / 60 / kFs;
        const double engine = 0.5 * std::sin(2 * std::numbers::pi * phase);
        y[0][k] = engine + noise(gen);
        y[1][k] = engine + noise(gen);
    }
    return y;
}

void BM_Wav2v_Stereo(benchmark::State& state) {
    const vado::Channels y = sweeping_run(double(state.range(0)));
    std::size_t windows = 0;
    for (auto _ : state) {
        const auto track = vado::wav2v(y, kFs, 3, 3, 500, 16000);
        windows = track.t.size();
        benchmark::DoNotOptimize(track.v.data());
    }
    state.counters["windows"] = double(windows);
}
BENCHMARK(BM_Wav2v_Stereo)->Arg(60)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_Dig2v_60s(benchmark::State& state) {
    // Wheel pulses of a run from 10 to 30 m/s, a pulse three samples wide per revolution.
    const std::size_t n = std::size_t(60 * kFs);
    std::mt19937 gen(9);
    std::normal_distribution<double> noise(0.0, 0.01);
    std::vector<double> y(n);
    for (double& s : y) s = noise(gen);
    double next = 100;
    while (next + 3 < double(n)) {
        const std::size_t s = std::size_t(next);
        for (std::size_t j = 0; j < 3; ++j) y[s + j] += 1;
        const double speed = 10 + 20 * next / double(n);
        next += 1.325 / speed * kFs;
    }
    const vado::Channels channels{y};
    const vado::PulseTexts texts{"Pleas wait.", "Calculating Graph"};
    for (auto _ : state) {
        const auto track = vado::dig2v(channels, kFs, vado::PulseSource::wheel, 1.325, 1, texts);
        benchmark::DoNotOptimize(track.v.data());
    }
}
BENCHMARK(BM_Dig2v_60s)->Unit(benchmark::kMillisecond);

void BM_TrackEvaluation(benchmark::State& state) {
    const std::size_t n = std::size_t(state.range(0));
    vado::RunTrack track;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = 0.04 * double(k);
        const double v = 10 + 20 * double(k) / double(n) + 0.05 * std::sin(t * 7);
        track.t.push_back(t);
        track.v.push_back(v);
        track.rpm.push_back(v / 1.325 * 6.32 * 60);
    }
    vado::TrackParameters p;
    p.m = 200;
    p.cw = 0.5;
    p.A = 0.75;
    p.fro = 0.015;
    p.u = 1.325;
    p.fl = 1;
    p.cutvmax = true;
    for (auto _ : state) {
        const auto axes = vado::evaluate_track(track, p);
        benchmark::DoNotOptimize(axes.y.data());
    }
}
BENCHMARK(BM_TrackEvaluation)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
