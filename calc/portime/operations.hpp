#pragma once
// The operations of `portime`: the start operation that builds the input window and the
// CALCULATE callback, with the steps they are made of.
#include <string>
#include <vector>

#include "calc/portime/time_area.hpp"
#include "runtime/error.hpp"
#include "runtime/graphics/object_tree.hpp"

namespace portime {

// Start operation: root defaults, every window closed, the input window "Exhaust Time Area"
// with its fields at their defaults and the dimension picture "auslassmassen.bmp" from the
// working folder beside them. A missing picture ends it with the reader's error after the
// controls exist.
void portime();

// CALCULATE: reads every field by Tag, computes the time-areas, draws the plot window
// "Exhaust Plot" sized for a 1:1 port map and writes the print file when the `PrintFile`
// field is not empty. Input it cannot take throws rt::Error with the sentence the user reads
// ("x1 has to be larger than x2" for a top narrower than the port at the transfer height).
void calc_auslass();

// The "..." button of the print-file field.
void get_pdf_file();

// Writes the current window to the print file (a ".dxf" name as colour PostScript).
void print_fig(const std::string& pf);

// The fields of the input window as numbers. Throws rt::Error naming the field that is
// empty or does not hold one number.
PortInput read_port_input();

// The result block's twelve texts, in the order they are drawn: the six of the left column
// from the top, then the six of the right column.
std::vector<std::string> result_texts(const PortInput& in, const TimeArea& r);

// The draws of the plot window, in the current window: port map, chord outline, texts; then
// the 1:1 size. Returns the port map's axes.
rt::gfx::Handle draw_exhaust_plot(const PortInput& in, const TimeArea& r);

}  // namespace portime
