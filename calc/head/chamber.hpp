#pragma once
// The combustion chamber computations of the head calculator, as plain typed functions: the
// crown and band geometry of the three shape pairs, the volumes, the bowl depth search, the
// chamber outline and the dimensioned drawing (as data; plot_window.cpp puts it on screen).
// Lengths in mm, angles in degrees, volumes in ccm. Every refusal throws rt::Error carrying
// the text of the error dialog.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "calc/fields.hpp"

namespace head {

// A field as read: a number, or nothing when it is empty or does not read as one number.
using MaybeNumber = std::optional<double>;

// The chamber section: piston contour, one NaN break, head contour (x across the bore, y up
// the axis, 0 at the crown rim).
struct Outline {
    std::vector<double> x, y;
};

// What the drawing holds, in drawing order.
struct PlotLine {
    std::vector<double> x, y;
    std::string style;  // "b--" radius mark, "x-" dimension line, "-" plain line
};
struct PlotText {
    PlotText(double x_, double y_, std::string text_, std::string valign_ = "middle",
             std::string halign_ = "left", double rotation_ = 0, std::string color_ = {},
             bool bold_ = false)
        : x(x_),
          y(y_),
          text(std::move(text_)),
          valign(std::move(valign_)),
          halign(std::move(halign_)),
          rotation(rotation_),
          color(std::move(color_)),
          bold(bold_) {}
    double x = 0, y = 0;
    std::string text;
    std::string valign = "middle", halign = "left";
    double rotation = 0;
    std::string color;  // empty: the default text colour
    bool bold = false;
};
using PlotElement = std::variant<PlotLine, PlotText>;

struct Chamber {
    Outline outline;
    std::vector<PlotElement> drawing;
    double xlim[2] = {0, 0};
    std::size_t piston_points = 0, bowl_points = 0;
    // Crown, band and bowl as computed (what does not apply to a shape pair stays 0).
    double r1 = 0, a1 = 0, hd = 0;
    double r2 = 0, a2 = 0;
    double sq = 0;  // vertical clearance at the band's outer edge
    double db = 0, ds = 0, h1 = 0;
    double sv = 0;  // chamber volume without the bowl
    double hb = 0, r3 = 0, a5 = 0, err = 0;
    double ytop = 0;
};

// The bowl depth search reaches the objective through this (the program passes a call by
// name through its operation table): h and db in cm, V in ccm; returns |V - cap volume|.
using VolumeObjective = std::function<double(double h, double db, double V)>;
double vol_min(double h, double db, double V);

// Spherical crown from the first given of radius, rim angle and dome height.
struct SphericalCrown {
    double r1, a1, hd;
};
SphericalCrown spherical_crown(double dia, MaybeNumber r1, MaybeNumber a1, MaybeNumber hd);

// Conical crown: the angle decides, else the dome height. `written` is which of the two
// was computed (its field gets the value written back).
struct ConicalCrown {
    double a1, hd;
    enum class Written { DomeHeight, PistonAngle } written;
};
ConicalCrown conical_crown(double dl, double du, MaybeNumber a1, MaybeNumber hd);

struct Bowl {
    double hb, r3, a5, err;
};
// Depth of the spherical bowl over the diameter db (mm) that holds V (ccm); refuses a bowl
// that misses the head volume v by more than v/1000 or is deeper than a hemisphere. The
// bowl radius comes from the depth in mm, or in cm and then scaled (`radius_in_cm`), as the
// chambers always computed it; the two differ in the last digits only.
Bowl bowl_search(double db, double V, double v, const VolumeObjective& objective,
                 bool radius_in_cm = false);

// The numbers of the drawing's texts: "%15.2f" without the padding blanks.
using calc::format_value;

struct KkInput {
    MaybeNumber dia, r1, a1, hd, sq, r2, a2, are, v;
};
struct DdInput {
    MaybeNumber dl, du, a1, hd, sq, dh, a2, are, v;
};
struct DkInput {
    MaybeNumber dia, r1, a1, hd, sq, dh, a2, are, v;
};

// Spherical crown with spherical band.
Chamber chamber_kk(const KkInput& in, const VolumeObjective& objective = vol_min);
// Conical crown with conical band; `crown` is conical_crown() of the same input.
Chamber chamber_dd(const DdInput& in, const ConicalCrown& crown,
                   const VolumeObjective& objective = vol_min);
// Spherical crown with conical band.
Chamber chamber_dk(const DkInput& in, const VolumeObjective& objective = vol_min);

// A needed field: its number, or the error naming it.
double required(const MaybeNumber& value, const std::string& label);

}  // namespace head
