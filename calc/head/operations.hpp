#pragma once
// The operations of the head calculator, under the names its callback strings use.
#include <string>
#include <vector>

#include "runtime/graphics/object_tree.hpp"

namespace head {

// Start operation and callback of both shape popups: builds the input window, or rebuilds it
// for the shape pair now chosen.
void head();
// Fill the (current) input window for one shape pair.
void head_kugelqs_kugelko(rt::gfx::Handle fig);
void head_dachqs_kugelko(rt::gfx::Handle fig);
void head_dachqs_dachko(rt::gfx::Handle fig);

// CALCULATE of the three shape pairs.
void calc_kk();
void calc_dd();
void calc_dk();

// Writes the current window (the plot window) to the print file, or the outline for ".dxf".
void print_fig(const std::string& pf, const std::vector<double>& x, const std::vector<double>& y);

}  // namespace head
