#pragma once
// Synthetic recordings and runs with known answers, for the converter and track tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

#include "vado/compute/channels.hpp"
#include "vado/compute/track.hpp"
#include "vado/sample/road_run.hpp"

namespace vado_test {

// Runs simulated from a known torque curve, shared with the sample recording's generator.
using vado::sample::engine_rpm;
using vado::sample::Run;
using vado::sample::simulate;
using vado::sample::torque_curve;
using vado::sample::Vehicle;

// The track evaluation's parameters for a run of car: its vehicle (or drum) data, the filter
// length fl in s and the source pair; standard air, no cut at the speed maximum.
inline vado::TrackParameters track_parameters(const Vehicle& car, double fl, int sig_ch1,
                                              int sig_ch2) {
    vado::TrackParameters p;
    p.m = car.m;
    p.cw = car.cw;
    p.A = car.A;
    p.fro = car.fro;
    p.u = car.u;
    p.J = car.J;
    p.ur = car.ur;
    p.fl = fl;
    p.sig_ch1 = sig_ch1;
    p.sig_ch2 = sig_ch2;
    return p;
}

// The run track of a tone channel read with l signals per engine revolution (the converter's
// revolutions per second x): rpm = 60 x and v = x u / r.
inline vado::RunTrack engine_track(const vado::SpeedTrack& x, const Vehicle& car) {
    vado::RunTrack track;
    track.t = x.t;
    for (double rev : x.v) {
        track.v.push_back(rev * car.u / car.r);
        track.rpm.push_back(60 * rev);
    }
    return track;
}

// Torque within tol of the curve wherever the run is two filter lengths (fl s) away from the
// ends of its track.
inline void expect_torque_curve(const vado::RunCurves& c, double fl, double tol) {
    std::size_t compared = 0;
    for (std::size_t k = 0; k < c.t.size(); ++k) {
        if (c.t[k] < c.t.front() + 2 * fl || c.t[k] > c.t.back() - 2 * fl) continue;
        const double expected = torque_curve(c.rpm[k]);
        EXPECT_NEAR(c.M[k], expected, tol * expected) << "at " << c.rpm[k] << " 1/min";
        ++compared;
    }
    EXPECT_GT(compared, 20u);
}

// Gaussian noise of the given standard deviation, reproducible.
class Noise {
  public:
    explicit Noise(double sigma, unsigned seed = 7) : gen_(seed), dist_(0.0, sigma) {}
    double operator()() { return dist_(gen_); }

  private:
    std::mt19937 gen_;
    std::normal_distribution<double> dist_;
};

// A steady tone of frequency f Hz, n samples at fs.
inline std::vector<double> tone(double f, double fs, std::size_t n, double amplitude = 1) {
    std::vector<double> y(n);
    for (std::size_t k = 0; k < n; ++k)
        y[k] = amplitude * std::sin(2 * std::numbers::pi * f * double(k) / fs);
    return y;
}

// A pulse channel: small noise, and a pulse starting at each given sample. A pulse rises in
// `ramp` equal steps to its height, stays there for `width` samples in all (counting the top
// of the rise) and falls in `ramp` equal steps; ramp = width = 1 is a single-sample spike.
inline std::vector<double> pulses(std::size_t n, const std::vector<std::size_t>& starts,
                                  std::size_t width = 1, std::size_t ramp = 1, double height = 1,
                                  double noise = 0.005) {
    std::vector<double> shape;
    for (std::size_t j = 1; j <= ramp; ++j) shape.push_back(height * double(j) / double(ramp));
    for (std::size_t j = 1; j < width; ++j) shape.push_back(height);
    for (std::size_t j = ramp - 1; j >= 1; --j) shape.push_back(height * double(j) / double(ramp));
    std::vector<double> y(n);
    Noise hiss(noise, 11);
    for (double& s : y) s = hiss();
    for (std::size_t s : starts)
        for (std::size_t j = 0; j < shape.size() && s + j < n; ++j) y[s + j] += shape[j];
    return y;
}

}  // namespace vado_test
