// The track evaluation: cut, smoothing, power by road load or drum, air correction, units and
// the choice of axes.
#include "vado/compute/track.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "runtime/error.hpp"
#include "synthetic.hpp"

namespace {

using vado::RunTrack;
using vado::TrackParameters;

// A steady run: constant speed and engine speed every `dt` seconds.
RunTrack steady(std::size_t n, double v, double rpm, double dt = 0.04) {
    RunTrack track;
    for (std::size_t k = 0; k < n; ++k) {
        track.t.push_back(double(k) * dt);
        track.v.push_back(v);
        track.rpm.push_back(rpm);
    }
    return track;
}

// A run that accelerates, peaks at sample `top` and coasts down afterwards.
RunTrack up_and_down(std::size_t n, std::size_t top) {
    RunTrack track;
    for (std::size_t k = 0; k < n; ++k) {
        const double x = double(k) - double(top);
        track.t.push_back(0.04 * double(k));
        track.v.push_back(30 - 0.01 * x * x);
        track.rpm.push_back(8000 - 0.5 * x * x);
    }
    return track;
}

TrackParameters defaults() {
    TrackParameters p;
    p.m = 200;
    p.cw = 0.5;
    p.A = 0.75;
    p.fro = 0.015;
    p.u = 1.325;
    p.fl = 1;
    p.J = 2;
    p.ur = 0.9321;
    return p;
}

struct AirCase {
    double T, p, k;
};

TEST(Track, AirCorrectionIsOneAtStandardAir) {
    for (const AirCase& c : {AirCase{20, 1013, 1}, AirCase{0, 1013, std::sqrt(273.0 / 293)},
                             AirCase{20, 506.5, 2}, AirCase{40, 1013, std::sqrt(313.0 / 293)}}) {
        EXPECT_DOUBLE_EQ(vado::air_correction(c.T, c.p), c.k) << c.T << " " << c.p;
    }
}

// On a drum at steady speed the power is the drum's loss alone, unfiltered: with omega = 10 and
// cw = 1000 that is 10 kW, which at 7024 1/min is 13.5962 PS and 13.5962 Nm; the air
// correction scales power, PS and torque alike.
TEST(Track, TenKilowattsAt7024GiveTheirPsAndTorque) {
    TrackParameters p = defaults();
    p.sig_ch1 = 3;
    p.sig_ch2 = 4;
    p.cw = 1000;
    p.ur = 2 * 3.1416;
    for (const AirCase& air : {AirCase{20, 1013, 1}, AirCase{0, 1013, std::sqrt(273.0 / 293)}}) {
        p.T = air.T;
        p.P = air.p;
        const auto c = vado::run_curves(steady(40, 10, 7024), p);
        EXPECT_DOUBLE_EQ(c.k, air.k);
        for (std::size_t k = 0; k < c.t.size(); ++k) {
            EXPECT_NEAR(c.power[k], 10 * air.k, 1e-9);
            EXPECT_NEAR(c.Pps[k], 13.5962 * air.k, 1e-9);
            EXPECT_NEAR(c.M[k], 13.5962 * air.k, 1e-9);
            EXPECT_NEAR(c.v[k], 36, 1e-9);
            EXPECT_NEAR(c.a[k], 0, 1e-9);
            EXPECT_NEAR(c.X[k], 0.4 * double(k + 1), 1e-9);
            EXPECT_NEAR(c.gear_ratio[k], 7024.0 / 60 / 10 * 1.325, 1e-9);
        }
    }
}

// Exactly the pairs that hold the inertia drum use the drum's power formula.
TEST(Track, DrumPowerForThePairsWithTheDrum) {
    const std::vector<std::pair<int, int>> drum{{1, 3}, {3, 1}, {3, 2}, {3, 3},
                                                {3, 4}, {4, 2}, {5, 3}};
    for (int left = 1; left <= 5; ++left)
        for (int right = 1; right <= (left == 5 ? 5 : 4); ++right) {
            const bool expected =
                std::find(drum.begin(), drum.end(), std::pair{left, right}) != drum.end();
            EXPECT_EQ(vado::uses_drum_power(left, right), expected) << left << "," << right;
        }
}

struct CutCase {
    const char* name;
    bool cutvmax;
    std::size_t top;     // sample of the speed maximum (0-based)
    std::size_t length;  // of the curves
};

class Cut : public testing::TestWithParam<CutCase> {};

TEST_P(Cut, EndsTheRunAtItsSpeedMaximum) {
    const auto& c = GetParam();
    TrackParameters p = defaults();
    p.cutvmax = c.cutvmax;
    const RunTrack track = up_and_down(60, c.top);
    const auto curves = vado::run_curves(track, p);
    ASSERT_EQ(curves.t.size(), c.length);
    EXPECT_EQ(curves.t.back(), track.t[c.length - 1]);
}

INSTANTIATE_TEST_SUITE_P(Tracks, Cut,
                         testing::Values(CutCase{"maximum_inside", true, 40, 41},
                                         CutCase{"maximum_at_the_end", true, 59, 59},
                                         CutCase{"no_cut", false, 40, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// A filter length below two time steps leaves the track as it is (almost no smoothing); a long
// one smooths a rough engine speed.
TEST(Track, FilterLengthSetsTheSmoothing) {
    TrackParameters p = defaults();
    RunTrack track = steady(100, 20, 6000);
    for (std::size_t k = 0; k < 100; ++k) track.rpm[k] += (k % 2 ? 100 : -100);
    p.fl = 0.05;
    auto c = vado::run_curves(track, p);
    for (std::size_t k = 10; k < 90; ++k) EXPECT_NEAR(c.rpm[k], track.rpm[k], 1) << k;
    p.fl = 1;
    c = vado::run_curves(track, p);
    for (std::size_t k = 25; k < 75; ++k) EXPECT_NEAR(c.rpm[k], 6000, 5) << k;
}

// The acceleration is smoothed as the speed is: a ripple of 3 Hz (three times the cut-off of
// fl = 1 s) on a speed rising by 2 m/s each second survives the speed's smoothing in part, is
// amplified by the differences, and is damped by the acceleration's own filter to a few
// thousandths of a m/s² between the filter's edges.
TEST(Track, TheAccelerationIsSmoothed) {
    TrackParameters p = defaults();
    p.fl = 1;
    RunTrack track;
    for (std::size_t k = 0; k < 250; ++k) {
        const double t = 0.04 * double(k);
        track.t.push_back(t);
        track.v.push_back(10 + 2 * t + std::sin(2 * std::numbers::pi * 3 * t));
        track.rpm.push_back(6000);
    }
    const auto c = vado::run_curves(track, p);
    for (std::size_t k = 50; k < 175; ++k) EXPECT_NEAR(c.a[k], 2, 5e-3) << "at " << c.t[k];
}

// The first step of a track is extrapolated from the next two. On a speed rising with the
// square of time (v = t², a = 2t) under a short filter, the backward differences give
// a(t) = 2t - dt from the very first sample on; repeating the second step instead would start
// the acceleration 2 dt too high.
TEST(Track, TheFirstStepIsExtrapolatedFromTheNextTwo) {
    TrackParameters p = defaults();
    const double dt = 0.04;
    p.fl = 0.1;  // cut-off at 0.8 of the half rate
    RunTrack track;
    for (std::size_t k = 0; k < 100; ++k) {
        const double t = 1 + dt * double(k);
        track.t.push_back(t);
        track.v.push_back(t * t);
        track.rpm.push_back(6000);
    }
    const auto c = vado::run_curves(track, p);
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_NEAR(c.a[k], 2 * c.t[k] - dt, dt / 2) << "at " << c.t[k];
}

struct ShortCase {
    std::size_t n;
    const char* message;  // nullptr: accepted
};

TEST(Track, RefusesTracksTooShortForTheFilter) {
    const TrackParameters p = defaults();
    for (const ShortCase& c :
         {ShortCase{0, "The run is too short to evaluate: it has fewer than 3 samples."},
          ShortCase{2, "The run is too short to evaluate: it has fewer than 3 samples."},
          ShortCase{3, "Data must have length more than 3 times filter order."},
          ShortCase{9, "Data must have length more than 3 times filter order."},
          ShortCase{10, nullptr}}) {
        SCOPED_TRACE(c.n);
        try {
            EXPECT_EQ(vado::run_curves(steady(c.n, 20, 6000), p).t.size(), c.n);
            EXPECT_EQ(c.message, nullptr);
        } catch (const rt::Error& e) {
            ASSERT_NE(c.message, nullptr) << e.what();
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Cut at a maximum on the third sample leaves three.
    TrackParameters cut = p;
    cut.cutvmax = true;
    EXPECT_THROW(vado::run_curves(up_and_down(30, 2), cut), rt::Error);
}

TEST(Track, RefusesACutOffOfExactlyOne) {
    TrackParameters p = defaults();
    p.fl = 1;  // time steps of 0.5 s: Wn = 2 / 1 * 0.5 = 1
    try {
        vado::run_curves(steady(20, 20, 6000, 0.5), p);
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "The cutoff frequencies must be within the interval of (0,1).");
    }
    p.fl = -1;  // a negative cut-off becomes the smallest one
    EXPECT_NO_THROW(vado::run_curves(steady(20, 20, 6000, 0.5), p));
}

TEST(Track, RefusesTracksOfUnequalLength) {
    RunTrack track = steady(20, 20, 6000);
    track.rpm.pop_back();
    EXPECT_THROW(vado::run_curves(track, defaults()), rt::Error);
}

// The axis choices follow the rows of the two popups.
TEST(Track, ChoosesTheAxes) {
    const auto c = vado::run_curves(up_and_down(50, 45), defaults());
    const std::vector<const std::vector<double>*> x{&c.rpm, &c.t, &c.X, &c.v};
    for (int xaxis = 1; xaxis <= 4; ++xaxis)
        EXPECT_EQ(vado::choose_axes(c, xaxis, 3).x, *x[std::size_t(xaxis - 1)]) << xaxis;
    const std::vector<std::vector<const std::vector<double>*>> y{
        {&c.Pps, &c.M}, {&c.power, &c.M}, {&c.Pps}, {&c.power}, {&c.M},         {&c.v},
        {&c.a},         {&c.t},           {&c.X},   {&c.rpm},   {&c.gear_ratio}};
    for (int yaxis = 1; yaxis <= 11; ++yaxis) {
        const auto chosen = vado::choose_axes(c, 1, yaxis);
        const auto& want = y[std::size_t(yaxis - 1)];
        ASSERT_EQ(chosen.y.size(), want.size()) << yaxis;
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(chosen.y[i], *want[i]) << yaxis;
        EXPECT_EQ(chosen.k, c.k);
    }
    EXPECT_THROW(vado::choose_axes(c, 0, 1), rt::Error);
    EXPECT_THROW(vado::choose_axes(c, 1, 12), rt::Error);
}

struct SimulatedCase {
    const char* name;
    bool drum;
    int sig_ch1, sig_ch2;
    double noise;  // m/s on the sampled speed
};

class SimulatedRun : public testing::TestWithParam<SimulatedCase> {};

// A full-throttle run simulated from a known torque curve, on the road (mass, drag, rolling
// resistance) or on an inertia drum, sampled every 0.04 s like the tone converter: the torque
// found matches the curve within a few per cent away from the filter's edges.
TEST_P(SimulatedRun, TorqueFollowsTheEngineCurve) {
    const auto& c = GetParam();
    vado_test::Vehicle car;
    car.drum = c.drum;
    car.J = 4;
    car.ur = 0.9321;
    const auto run = vado_test::simulate(car, 4000, 11000, 1e-3);

    const TrackParameters p = vado_test::track_parameters(car, 0.5, c.sig_ch1, c.sig_ch2);
    RunTrack track;
    vado_test::Noise noise(c.noise, 3);
    for (double t = 0; t <= run.duration(); t += 0.04) {
        track.t.push_back(t);
        track.v.push_back(run.at(run.v, t) + noise());
        track.rpm.push_back(run.at(run.rpm, t));
    }
    vado_test::expect_torque_curve(vado::run_curves(track, p), p.fl, 0.03);
}

INSTANTIATE_TEST_SUITE_P(Runs, SimulatedRun,
                         testing::Values(SimulatedCase{"road", false, 1, 4, 0},
                                         SimulatedCase{"road_noisy", false, 2, 4, 0.01},
                                         SimulatedCase{"drum", true, 3, 4, 0},
                                         SimulatedCase{"drum_noisy", true, 5, 3, 0.01}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
