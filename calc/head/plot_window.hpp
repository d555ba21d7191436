#pragma once
// The plot window "Head Plot": one window, reused by every accepted calculation.
#include "calc/head/chamber.hpp"

namespace head {

// The window settings each chamber leaves on the plot window.
enum class PlotSettings { None, Kk, Dd };

// Finds or creates the plot window, replaces its content by the chamber's outline and
// drawing, and makes it the current window.
void draw_chamber(const Chamber& c, PlotSettings settings);

}  // namespace head
