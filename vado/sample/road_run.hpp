#pragma once
// A full-throttle run on the road or on an inertia drum, simulated from a known torque curve:
// the engine drives the vehicle (or the drum) through the overall gear ratio against the road
// load the run evaluation assumes, so an evaluated recording of it must give the curve back.
// The shipped sample recording and the converter tests are made from it.
//
// The arithmetic is +, -, *, / and comparisons only, in a library built without fused
// multiply-adds, so a run comes out bit for bit the same from every compiler and optimisation.
#include <cstddef>
#include <vector>

namespace vado::sample {

// The vehicle, at the dyno main window's start values.
struct Vehicle {
    double m = 200;  // kg, vehicle and rider
    double cw = 0.5;
    double A = 0.75;  // m²
    double fro = 0.015;
    double r = 6.32;   // engine revolutions per wheel revolution
    double u = 1.325;  // m per wheel revolution
    // Drum runs: the vehicle stands still and its wheel turns the drum (no mass, drag or
    // rolling resistance of its own); the drum loses 0.1 cw omega Nm.
    bool drum = false;
    double J = 0;   // kgm²
    double ur = 0;  // m per drum revolution
};

// Engine torque at full throttle in Nm over engine speed in 1/min: a broad hump with its top
// of 25 Nm at 8500 1/min.
double torque_curve(double rpm);

// The torque the closed throttle brakes the engine with, Nm.
inline constexpr double kEngineBrakeTorque = 2;

// A run sampled at a fixed step.
struct Run {
    double dt = 0;               // step of the samples below, s
    std::vector<double> v;       // road (or drum surface) speed, m/s
    std::vector<double> rpm;     // engine speed, 1/min
    std::vector<double> turns;   // engine revolutions since the start
    double throttle_closed = 0;  // time the throttle closed, s (the run's end when it never did)

    double duration() const { return dt * double(v.size() - 1); }
    // Linear interpolation of a sampled quantity at time t.
    double at(const std::vector<double>& q, double t) const;
};

// Engine speed in 1/min at road (or drum surface) speed v in m/s.
double engine_rpm(const Vehicle& c, double v);

// Integrates the run (RK4) at step dt from rpm_start at full throttle until the engine reaches
// rpm_end, then with the throttle closed for `coast` more seconds. Throws
// std::invalid_argument when the engine cannot pull the vehicle up to rpm_end.
Run simulate(const Vehicle& c, double rpm_start, double rpm_end, double dt, double coast = 0);

}  // namespace vado::sample
