#pragma once
// Helpers the three chamber computations share; not used outside them.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "calc/head/chamber.hpp"

namespace head {

// Trigonometry in degrees.
double sind(double t);
double cosd(double t);
double tand(double t);
double asind(double x);
double acosd(double x);
double atand(double x);

// Throws rt::Error(message) when any value is not a finite number.
void require_finite(std::initializer_list<double> values, const std::string& message);
// The checks every chamber makes on squish area and clearance.
void check_head_volume_inputs(double are, double sq);

// The angles s, s + 0.1, ... up to e by the classic range rule.
std::vector<double> arc_angles(double s, double e);
// Zero-based index of the point numbered round(n/4) (halves up) of n points.
std::size_t quarter_index(std::size_t n);

// A radius mark at (px, py): dashed blue line of length ytop towards the sphere's centre,
// the label with the radius and the centre height beside it.
void radius_mark(std::vector<PlotElement>& d, double px, double py, double beta, double c, double q,
                 const std::string& label, double ytop);
// The texts under the drawing of a spherical crown: the band's and the crown's slope at the
// bore wall, beside the bowl's last point x, and the head volume, bold, under the axis.
void slope_and_volume_texts(std::vector<PlotElement>& d, double x, double ytop, double a1,
                            double a2, double v);
// The head volume, bold, under the axis.
PlotText volume_text(double v, double ytop);
// A dimension line with its text (blue unless the text has its own colour).
void dimension(std::vector<PlotElement>& d, double x1, double y1, double x2, double y2,
               PlotText text);

}  // namespace head
