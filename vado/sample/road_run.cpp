/*
 * Simulates a full-throttle run step by step. simulate integrates the speed with fourth-order
 * Runge-Kutta, and each stage asks acceleration for dv/dt from the torque at that speed's engine
 * rpm: on the road against drag and rolling resistance, or on a drum against its inertia and loss.
 * Each step stores speed, engine rpm and the revolutions so far, and Run::at reads a stored
 * quantity between samples.
 */
#include "vado/sample/road_run.hpp"

#include <algorithm>
#include <numbers>
#include <stdexcept>

namespace vado::sample {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// dv/dt of the vehicle (or the drum surface) at speed v with the engine giving torque Nm.
double acceleration(const Vehicle& c, double v, double torque) {
    const double rpm = engine_rpm(c, v);
    const double engine_power = torque * kTwoPi * rpm / 60;  // W
    if (c.drum) {
        // On a drum, omega is the drum's angular speed in rad/s and power over omega is the torque
        // at the drum; the angular acceleration is turned back into surface acceleration through
        // ur / 2 pi.
        const double omega = v / c.ur * kTwoPi;
        const double loss = 0.1 * c.cw * omega;  // Nm
        const double domega = (engine_power / omega - loss) / c.J;
        return domega * c.ur / kTwoPi;
    }
    const double resist = 0.65 * c.cw * c.A * v * v + c.m * 9.81 * c.fro;
    return (engine_power / v - resist) / c.m;
}

}  // namespace

double torque_curve(double rpm) {
    const double x = (rpm - 8500) / 2200;
    return 14 + 11 / (1 + x * x);
}

double Run::at(const std::vector<double>& q, double t) const {
    const double pos = t / dt;
    // i stops at size - 2 so that q[i + 1] exists, which needs at least two samples; past the last
    // sample f exceeds 1 and the line through the last two samples is extended. For dt 0.5 and t
    // 1.2: pos 2.4, i 2, f 0.4.
    const std::size_t i = std::min(std::size_t(pos), q.size() - 2);
    const double f = pos - double(i);
    return q[i] * (1 - f) + q[i + 1] * f;
}

double engine_rpm(const Vehicle& c, double v) {
    return v / c.u * c.r * 60;
}

Run simulate(const Vehicle& c, double rpm_start, double rpm_end, double dt, double coast) {
    Run run;
    run.dt = dt;
    // This is engine_rpm solved for v. 3000 1/min with the start vehicle gives 3000 / 60 / 6.32 *
    // 1.325, about 10.5 m/s.
    double v = rpm_start / 60 / c.r * c.u;
    double turns = 0;
    bool open = true;
    std::size_t coast_steps = 0;
    while (true) {
        const double rpm = engine_rpm(c, v);
        run.v.push_back(v);
        run.rpm.push_back(rpm);
        run.turns.push_back(turns);
        if (open && rpm >= rpm_end) {
            open = false;
            run.throttle_closed = run.duration();
        }
        // coast_steps counts the samples after the closing one, so with coast 0 the run ends on
        // the sample where the throttle closed.
        if (!open && double(coast_steps++) * dt >= coast) break;
        auto accel = [&](double at_v) {
            return acceleration(c, at_v,
                                open ? torque_curve(engine_rpm(c, at_v)) : -kEngineBrakeTorque);
        };
        const double k1 = accel(v);
        const double k2 = accel(v + dt / 2 * k1);
        const double k3 = accel(v + dt / 2 * k2);
        const double k4 = accel(v + dt * k3);
        const double v_next = v + dt / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
        // This also catches a NaN. A step that does not raise the speed at full throttle would
        // never reach rpm_end, and the loop would not end.
        if (open && !(v_next > v))
            throw std::invalid_argument("The engine cannot pull the vehicle up to the end speed.");
        // Trapezoid rule: the mean of the two engine speeds, in revolutions per second, times the
        // step.
        turns += (engine_rpm(c, v) + engine_rpm(c, v_next)) / 2 / 60 * dt;
        v = v_next;
    }
    return run;
}

}  // namespace vado::sample
