#pragma once
// The track evaluation: from a run track (time, road speed, engine speed) to the curves the
// result window shows. The run is cut after its speed maximum when asked, speed and engine
// speed are smoothed with a zero-phase low-pass whose cut-off follows the filter length,
// acceleration and distance are derived, the wheel power comes from the road-load or the drum
// power formula, is corrected to standard air and turned into PS and torque.
#include <vector>

namespace vado {

// The run track: equal-length vectors of time in s, road speed in m/s, engine speed in 1/min.
struct RunTrack {
    std::vector<double> t;
    std::vector<double> v;
    std::vector<double> rpm;
};

// The run parameters the evaluation reads (names as in the main window's parameters).
struct TrackParameters {
    double m = 0;     // total mass, kg
    double cw = 0;    // drag coefficient
    double A = 0;     // frontal area, m²
    double fro = 0;   // rolling resistance coefficient
    double J = 0;     // moment of inertia of the drum, kgm²
    double ur = 0;    // drum circumference, m
    double u = 0;     // tire circumference, m
    double fl = 0;    // smoothing filter length, s
    double T = 20;    // air temperature, °C
    double P = 1013;  // air pressure, mbar
    bool cutvmax = false;
    int xaxis = 1;    // 1 rpm, 2 t, 3 distance, 4 speed
    int yaxis = 1;    // 1 PS and torque ... 11 gear ratio (see choose_axes)
    int sig_ch1 = 1;  // left source code
    int sig_ch2 = 1;  // row of the right-channel list installed for the left source
};

// Every curve of one evaluated run, all of the length of the (cut) track.
struct RunCurves {
    std::vector<double> t;           // s
    std::vector<double> v;           // smoothed road speed, km/h
    std::vector<double> rpm;         // smoothed engine speed, 1/min
    std::vector<double> a;           // acceleration, m/s²
    std::vector<double> X;           // distance, m
    std::vector<double> power;       // wheel power corrected to standard air, kW
    std::vector<double> Pps;         // the same power in PS
    std::vector<double> M;           // torque at the crankshaft, Nm
    std::vector<double> gear_ratio;  // engine revolutions per wheel revolution
    double k = 1;                    // air correction factor
};

// What the result window draws: x, one or two y curves (power first), and k.
struct AxisValues {
    std::vector<double> x;
    std::vector<std::vector<double>> y;
    double k = 1;
};

// True for the source pairs (sig_ch1, sig_ch2) that hold the inertia drum; their power comes
// from the drum power formula.
bool uses_drum_power(int sig_ch1, int sig_ch2);

// The air correction factor for T °C and p mbar: 1 at 20 °C and 1013 mbar.
double air_correction(double T, double p);

// Cut, smoothing, power, torque and air correction. Throws rt::Error for a track (after the
// cut) too short for the smoothing filter (nine samples or fewer), tracks of unequal lengths,
// and a filter cut-off of exactly 0 or 1 (the filter design refuses it).
RunCurves run_curves(const RunTrack& track, const TrackParameters& p);

// x by xaxis (1 rpm, 2 t, 3 X, 4 v) and y by yaxis (1 Pps and M, 2 power and M, 3 Pps,
// 4 power, 5 M, 6 v, 7 a, 8 t, 9 X, 10 rpm, 11 gear_ratio). Other choices throw rt::Error.
AxisValues choose_axes(const RunCurves& curves, int xaxis, int yaxis);

// run_curves followed by choose_axes with the parameters' axis choices.
AxisValues evaluate_track(const RunTrack& track, const TrackParameters& p);

}  // namespace vado
