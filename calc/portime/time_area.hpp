#pragma once
// The exhaust port's time-areas: the port outline from its two widths and three corner radii,
// the crown followed down the port over 10000 crank angles, the open area integrated into
// the mean exhaust and blow-down time-areas at the target engine speed. No windows here: the
// plot operation draws what this computes.
#include <optional>
#include <string>
#include <vector>

namespace portime {

// The numbers of the input window, lengths in mm, engine speed in 1/min. The three port edges
// are distances measured down from the top of the stroke; the widths are full widths.
struct PortInput {
    double bore = 63, stroke = 60, rod = 110, rpm = 7500;
    double exhaust_opening = 33, exhaust_closing = 60, transfer_opening = 48;
    double width_top = 45, width_transfer = 43;
    double radius_up = 8, radius_down = 15, rounding = 0;
};

// The right half of the port outline. Heights are measured up from the crown at bottom dead
// centre; x1, x2, x3 are half widths.
struct PortOutline {
    double y1 = 0, y2 = 0, y3 = 0;  // top edge, transfer port's top edge, bottom edge
    double x1 = 0, x2 = 0, x3 = 0;  // side's half width at y1, y2, y3
    double a = 0;                   // side's angle from the vertical, rad
    double yr1 = 0, xr1 = 0;        // where the upper arc meets the side
    double yr2 = 0, xr2 = 0;        // where the lower arc meets the side
    double c1x = 0, c1y = 0;        // upper arc's centre (c1x is the roof's half width)
    double c2x = 0, c2y = 0;        // lower arc's centre (c2x is the floor's half width)
};

struct TimeArea {
    PortOutline port;
    double ccm = 0;                    // swept volume, cm³
    double st1 = 0, st2 = 0, st3 = 0;  // crank angles from TDC at y1, y2, y3, rad
    std::vector<double> alp;           // the 10000 crank angles from st1 to st3
    std::vector<double> Y;             // crown height at each
    std::vector<double> X;             // port half width at that height (NaN where none)
    std::vector<double> xxx;           // the half width developed onto the bore wall
    double xm = 0;                     // largest half width
    std::vector<double> AA;            // open area cumulated as the crown descends, mm²
    double TA = 0, TAA = 0;            // exhaust open time, s; mean exhaust time-area
    std::vector<double> AV;            // area opened before the transfer port opens
    double TV = 0, TAV = 0;            // blow-down time, s; mean blow-down time-area

    double total_area() const { return AA.empty() ? 0.0 : AA.back(); }
    double exhaust_timing_deg() const;   // 360 - 2 st1, degrees
    double transfer_timing_deg() const;  // 360 - 2 st2, degrees
};

constexpr int kSamples = 10000;

// Crank angle (rad from TDC) at which the crown stands at height y above its lowest position.
double crank_angle(double stroke, double rod, double y);

// The port outline and the whole computation, step by step as the port map is drawn from it.
// Throws rt::Error("x1 has to be larger than x2") when the top is narrower than the port at
// the transfer height; checks nothing else (see check_geometry).
PortOutline port_outline(const PortInput& in);
TimeArea compute_time_area(const PortInput& in);

// The input that the computation cannot take: a rod not longer than half the stroke, port
// edges outside the stroke, sides that meet above the bottom edge, corner radii wider than
// the roof or the floor can hold, a port wider than the bore, and so on (corners that overlap
// on a short port are sound). Returns the message for the user's error dialog, or nothing
// when the input is sound.
// Call it after the width check of compute_time_area's own has passed.
std::optional<std::string> check_geometry(const PortInput& in);
// Whether every result shown or drawn is a real number.
std::optional<std::string> check_results(const TimeArea& r);

}  // namespace portime
