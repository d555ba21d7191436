#pragma once
// Synthetic recordings and runs with known answers, for the converter and track tests.
#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace vado_test {

// A full-throttle run on the road or on an inertia drum, integrated at a fine step: the
// engine's torque curve drives the vehicle (or the drum) through the overall gear ratio.
struct Vehicle {
    double m = 150;  // kg
    double cw = 0.5;
    double A = 0.75;  // m²
    double fro = 0.015;
    double r = 8;      // engine revolutions per wheel revolution
    double u = 1.325;  // m per wheel revolution
    // Drum runs: the vehicle stands still and its wheel turns the drum (no mass, drag or
    // rolling resistance of its own); the drum loses 0.1 cw omega Nm.
    bool drum = false;
    double J = 0;   // kgm²
    double ur = 0;  // m per drum revolution
};

// Engine torque in Nm over engine speed in 1/min: a broad hump with its top at 8500 1/min.
inline double torque_curve(double rpm) {
    const double x = (rpm - 8500) / 2200;
    return 14 + 11 * std::exp(-x * x);
}

struct Run {
    double dt = 0;              // step of the samples below, s
    std::vector<double> v;      // road (or drum surface) speed, m/s
    std::vector<double> rpm;    // engine speed, 1/min
    std::vector<double> turns;  // engine revolutions since the start

    double duration() const { return dt * double(v.size() - 1); }
    // Linear interpolation of a sampled quantity at time t.
    double at(const std::vector<double>& q, double t) const {
        const double pos = t / dt;
        const std::size_t i = std::min(std::size_t(pos), q.size() - 2);
        const double f = pos - double(i);
        return q[i] * (1 - f) + q[i + 1] * f;
    }
};

inline double engine_rpm(const Vehicle& c, double v) {
    return v / c.u * c.r * 60;
}

// dv/dt of the vehicle (or the drum surface) at speed v.
inline double acceleration(const Vehicle& c, double v) {
    const double rpm = engine_rpm(c, v);
    const double engine_power = torque_curve(rpm) * 2 * std::numbers::pi * rpm / 60;  // W
    if (c.drum) {
        const double omega = v / c.ur * 2 * std::numbers::pi;
        const double loss = 0.1 * c.cw * omega;  // Nm
        const double domega = (engine_power / omega - loss) / c.J;
        return domega * c.ur / (2 * std::numbers::pi);
    }
    const double resist = 0.65 * c.cw * c.A * v * v + c.m * 9.81 * c.fro;
    return (engine_power / v - resist) / c.m;
}

// Integrates the run (RK4) at step dt from rpm_start until rpm_end.
inline Run simulate(const Vehicle& c, double rpm_start, double rpm_end, double dt) {
    Run run;
    run.dt = dt;
    double v = rpm_start / 60 / c.r * c.u;
    double turns = 0;
    while (true) {
        const double rpm = engine_rpm(c, v);
        run.v.push_back(v);
        run.rpm.push_back(rpm);
        run.turns.push_back(turns);
        if (rpm >= rpm_end) break;
        const double k1 = acceleration(c, v);
        const double k2 = acceleration(c, v + dt / 2 * k1);
        const double k3 = acceleration(c, v + dt / 2 * k2);
        const double k4 = acceleration(c, v + dt * k3);
        const double v_next = v + dt / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
        turns += (engine_rpm(c, v) + engine_rpm(c, v_next)) / 2 / 60 * dt;
        v = v_next;
    }
    return run;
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
