// From a recorded run to torque: the converters feed the track evaluation the way the run
// evaluation joins them, and the engine's torque curve comes back.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "synthetic.hpp"
#include "vado/compute/pulse_converter.hpp"
#include "vado/compute/tone_converter.hpp"
#include "vado/compute/track.hpp"

namespace {

constexpr double kFs = 44100;

// The engine's sound through a microphone, three signals per revolution, under noise.
TEST(RunChain, MicrophoneRecordingGivesTheTorqueCurve) {
    const vado_test::Vehicle car;
    const auto run = vado_test::simulate(car, 4000, 11000, 1 / kFs);
    vado_test::Noise noise(0.2);
    std::vector<double> y(run.turns.size());
    for (std::size_t k = 0; k < y.size(); ++k)
        y[k] = 0.5 * std::sin(2 * std::numbers::pi * 3 * run.turns[k]) + noise();

    const auto x = vado::wav2v({y}, kFs, 3, 3, 3000, 12000);
    const auto track = vado_test::engine_track(x, car);          // left alternator, right off
    const auto p = vado_test::track_parameters(car, 0.5, 1, 4);  // no drum: road-load power
    vado_test::expect_torque_curve(vado::run_curves(track, p), p.fl, 0.03);
}

// Four wheel-sensor pulses per revolution: v from the pulses, rpm = 60 v r / u.
TEST(RunChain, WheelSensorRecordingGivesTheTorqueCurve) {
    const vado_test::Vehicle car;
    const auto run = vado_test::simulate(car, 4000, 11000, 1 / kFs);
    const double W = 4;
    std::vector<std::size_t> starts;
    double next_turn = 0;  // wheel revolutions, in quarters
    for (std::size_t k = 0; k < run.turns.size(); ++k) {
        const double wheel = run.turns[k] / car.r;
        if (wheel >= next_turn) {
            starts.push_back(k);
            next_turn += 1 / W;
        }
    }
    const auto speed = vado::dig2v({vado_test::pulses(run.turns.size(), starts)}, kFs,
                                   vado::PulseSource::wheel, car.u, W, {});
    vado::RunTrack track;
    track.t = speed.t;
    track.v = speed.v;
    for (double v : speed.v) track.rpm.push_back(60 * v * car.r / car.u);
    const auto p = vado_test::track_parameters(car, 0.5, 1, 4);  // no drum: road-load power
    vado_test::expect_torque_curve(vado::run_curves(track, p), p.fl, 0.03);
}

}  // namespace
