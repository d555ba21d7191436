/*
 * Turns a run track of times, speeds in m/s and engine speeds into the curves that are evaluated.
 * The run may first be cut at its speed maximum. Speed and engine speed are then smoothed, and
 * acceleration, distance, power, gear ratio, air-corrected power, Pps and M are derived from them.
 * choose_axes picks one x series and one or two y series from these curves, and evaluate_track
 * chains both steps.
 */
#include "vado/compute/track.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "runtime/error.hpp"
#include "runtime/numeric/stats.hpp"
#include "runtime/signal/filters.hpp"

namespace vado {

namespace {

using Vec = std::vector<double>;
using rt::signal::FilterCoefficients;

// Differences of neighbours with one extrapolated step in front, so that there is one step per
// sample: 2 d(1) - d(2), d(1), ..., d(n - 1).
Vec steps(const Vec& x) {
    // Needs at least three samples, which run_curves checks before calling. For x = 0, 1, 3, 6 the
    // result is 0, 1, 2, 3, with the first step being 2 * 1 - 2.
    Vec d(x.size());
    for (std::size_t k = 1; k < x.size(); ++k) d[k] = x[k] - x[k - 1];
    d[0] = 2 * d[1] - d[2];
    return d;
}

// Zero-phase smoothing that settles from both ends: the first half from filtering in time
// order, the second half from filtering in reverse order, so each half keeps the start-up of
// the filter at its far end.
Vec smooth_both_ways(const FilterCoefficients& f, const Vec& x) {
    const Vec forward = rt::signal::filtfilt(f, x);
    Vec reversed(x.rbegin(), x.rend());
    reversed = rt::signal::filtfilt(f, reversed);
    std::reverse(reversed.begin(), reversed.end());
    // For five samples, the first two come from the forward pass and the last three from the
    // reversed one.
    const std::size_t half = x.size() / 2;
    Vec out(forward.begin(), forward.begin() + std::ptrdiff_t(half));
    out.insert(out.end(), reversed.begin() + std::ptrdiff_t(half), reversed.end());
    return out;
}

// Low-pass whose cut-off lies at 1 / fl Hz for the track's mean time step.
FilterCoefficients smoothing_filter(const Vec& t, double fl) {
    // A mean step of 0.1 s with fl = 2 gives wn = 0.1. The value is clamped to 0.999999 above 1
    // and to 1e-06 below 0.
    double wn = 2 / fl * rt::numeric::mean(rt::numeric::diff(t));
    if (wn > 1) wn = 0.999999;
    if (wn < 0) wn = 1e-06;
    return rt::signal::butter3(wn);
}

bool is_drum(int source) {
    return source == 3;
}

}  // namespace

bool uses_drum_power(int sig_ch1, int sig_ch2) {
    // The right-channel list for each left source decides which row holds the drum:
    // left 1 offers (1, 2, 3, 5), left 3 (1, 3, 4, 5), left 4 (2, 3, 4, 5), left 5 (1 .. 5).
    switch (sig_ch1) {
        // Row 3 of the left-1 list is the drum.
        case 1:
            return sig_ch2 == 3;
        case 3:
            // The left channel is the drum, so every row up to 4 uses drum power.
            return sig_ch2 >= 1 && sig_ch2 <= 4;
        case 4:
            return sig_ch2 == 2;
        case 5:
            // The left-5 list offers all five sources, so the row equals the source code.
            return is_drum(sig_ch2);
        default:
            return false;
    }
}

// T = 20 and p = 1013 give a factor of exactly 1.
double air_correction(double T, double p) {
    return 1013 / p * std::sqrt((273 + T) / 293);
}

RunCurves run_curves(const RunTrack& track, const TrackParameters& p) {
    Vec t = track.t, v = track.v, rpm = track.rpm;
    if (v.size() != t.size() || rpm.size() != t.size())
        throw rt::Error("The run track's time, speed and engine speed differ in length.");

    if (p.cutvmax && !v.empty()) {
        // End the run at its speed maximum (a maximum at the very end loses that sample too).
        const std::size_t top = rt::numeric::max_with_index(v).index;
        // For 10 samples with the maximum at index 4, samples 0 to 4 are kept; a maximum at index
        // 9 keeps 0 to 8.
        const std::size_t keep = std::min(top + 1, v.size() - 1);
        t.resize(keep);
        v.resize(keep);
        rpm.resize(keep);
    }
    const std::size_t n = t.size();
    if (n < 3) throw rt::Error("The run is too short to evaluate: it has fewer than 3 samples.");

    // The same filter smooths speed, engine speed, acceleration and road power.
    const FilterCoefficients filt = smoothing_filter(t, p.fl);
    const Vec dt = steps(t);
    v = smooth_both_ways(filt, v);
    rpm = smooth_both_ways(filt, rpm);

    RunCurves c;
    const Vec dv = steps(v);
    c.a.resize(n);
    // Each sample's speed step is divided by its own time step, and the acceleration is then
    // smoothed again.
    for (std::size_t k = 0; k < n; ++k) c.a[k] = dv[k] / dt[k];
    c.a = rt::signal::filtfilt(filt, c.a);

    c.X.resize(n);
    double distance = 0;
    // The running sum also counts the extrapolated first step dt[0].
    for (std::size_t k = 0; k < n; ++k) c.X[k] = distance += v[k] * dt[k];

    c.power.resize(n);
    if (uses_drum_power(p.sig_ch1, p.sig_ch2)) {
        Vec omega(n);
        // Drum angular speed from road speed and the drum circumference ur.
        for (std::size_t k = 0; k < n; ++k) omega[k] = v[k] / p.ur * 2 * 3.1416;
        const Vec domega = steps(omega);
        for (std::size_t k = 0; k < n; ++k)
            c.power[k] =
                p.J * domega[k] / dt[k] * omega[k] / 1000 + 0.0001 * p.cw * omega[k] * omega[k];
    } else {
        const double rolling = p.m * 9.81 * p.fro;
        Vec squares(n);
        for (std::size_t k = 0; k < n; ++k) squares[k] = v[k] * v[k];
        // The square of the extrapolated speed before the first sample, so that sample also gets a
        // change of kinetic energy.
        const double before = (2 * v[0] - v[1]) * (2 * v[0] - v[1]);
        Vec load(n);
        for (std::size_t k = 0; k < n; ++k) {
            const double drag = 0.65 * p.cw * p.A * v[k] * v[k];
            const double work = (drag + rolling) * v[k] * dt[k];
            const double kinetic = 0.5 * p.m * (squares[k] - (k == 0 ? before : squares[k - 1]));
            // Power per step: the change in kinetic energy plus the drag and rolling work, divided
            // by the step's duration.
            load[k] = (kinetic + work) / dt[k];
        }
        c.power = rt::signal::filtfilt(filt, load);
        for (double& w : c.power) w /= 1000;
    }

    c.gear_ratio.resize(n);
    // Engine revolutions per wheel revolution: 3000 1/min at 25 m/s with u = 2 m gives 50 / 25 * 2
    // = 4.
    for (std::size_t k = 0; k < n; ++k) c.gear_ratio[k] = rpm[k] / 60 / v[k] * p.u;

    c.k = air_correction(p.T, p.P);
    c.Pps.resize(n);
    c.M.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        c.power[k] *= c.k;
        c.Pps[k] = c.power[k] * 1.35962;
        c.M[k] = c.Pps[k] / rpm[k] * 7024;
    }
    // Speed is turned into km/h only after every curve that needs m/s has been derived.
    for (double& s : v) s *= 3.6;
    c.t = std::move(t);
    c.v = std::move(v);
    c.rpm = std::move(rpm);
    return c;
}

// The x codes are 1 to 4 and the y codes 1 to 11; any other code throws. The air-correction factor
// is passed on with the chosen series.
AxisValues choose_axes(const RunCurves& c, int xaxis, int yaxis) {
    AxisValues out;
    out.k = c.k;
    switch (xaxis) {
        case 1:
            out.x = c.rpm;
            break;
        case 2:
            out.x = c.t;
            break;
        case 3:
            out.x = c.X;
            break;
        case 4:
            out.x = c.v;
            break;
        default:
            throw rt::Error("Unknown x-axis choice " + std::to_string(xaxis) + ".");
    }
    switch (yaxis) {
        case 1:
            out.y = {c.Pps, c.M};
            break;
        case 2:
            out.y = {c.power, c.M};
            break;
        case 3:
            out.y = {c.Pps};
            break;
        case 4:
            out.y = {c.power};
            break;
        case 5:
            out.y = {c.M};
            break;
        case 6:
            out.y = {c.v};
            break;
        case 7:
            out.y = {c.a};
            break;
        case 8:
            out.y = {c.t};
            break;
        case 9:
            out.y = {c.X};
            break;
        case 10:
            out.y = {c.rpm};
            break;
        case 11:
            out.y = {c.gear_ratio};
            break;
        default:
            throw rt::Error("Unknown y-axis choice " + std::to_string(yaxis) + ".");
    }
    return out;
}

AxisValues evaluate_track(const RunTrack& track, const TrackParameters& p) {
    // Curves are computed before the axis codes are checked, so a run that is too short throws
    // before an unknown axis does.
    return choose_axes(run_curves(track, p), p.xaxis, p.yaxis);
}

}  // namespace vado
