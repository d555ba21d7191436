#pragma once
// The result windows: one window per pair of axis choices, found by its Name, collecting the
// curves of every run drawn into it. Each run gets a legend block at the window's left edge
// (frame, visibility checkbox, comment, colour button, peak texts); three buttons along the
// foot average the ticked runs, export the visible curves and save a picture of the window.
//
// A run is known in its window by its data tag (recording, comment with parameter summary and
// cache generation); the window's objects carry Tags built from the window's Name and the data
// tag, by which the averaging, export, visibility and colour operations find them again.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/script/operations.hpp"
#include "vado/run_parameters.hpp"
#include "vado/text_table.hpp"

namespace vado {

using Rgb = std::array<double, 3>;

// Where the axes of a result window lie, and where its legend controls end: everything left
// of the axes' left edge belongs to a legend block.
inline constexpr double kResultAxesLeft = 0.35;

// The result window's Name: st.fig_diag, ": ", the x axis name, " - ", the y axis name (both
// as the popups keep them, padded), with every run of blanks shrunk to one blank.
std::string result_window_name(const TextTable& st, std::string_view x_name,
                               std::string_view y_name);

// The unit of an axis name: the text between its `which`-th "[" and `which`-th "]" (1 or 2);
// empty when the name has no such pair.
std::string axis_unit(std::string_view name, int which);

// The comment followed by the parameter summary " [ M: 200kg  FA: 0.75m²  ... k: 1 ]".
std::string parameter_summary(const std::string& comment, const RunParameters& p, double k);

// Draws one run into the result window of the axis choices (1..4, 1..11), creating the window
// the first time the pair is used. y holds one curve, or two (power, then torque) of which the
// second is drawn at half its value against a right-hand scale. Without `data_tag` the run's
// identity is formed from the main window (recording, summary, cache generation) and the
// comment may get the summary and the file name; with it (a mean curve) the comment and tag
// are used as given. A run whose tag is already in the window is shown again instead.
//
// When the main window has been closed it shows an error dialog and changes nothing. Throws
// rt::Error (after get_par's dialog) when a number field of the main window is unreadable.
void plot_diag(const std::vector<double>& x, const std::vector<std::vector<double>>& y,
               const Rgb& colour, const std::string& comment, int x_choice, int y_choice, double k,
               const std::optional<std::string>& data_tag = std::nullopt);

// plot_diag by name: x a vector, y N x 1 or N x 2 (a 1 x N row is one curve), the colour an
// RGB row, the comment, x choice, y choice, k and an optional data tag.
rt::script::Outs plot_diag_operation(const rt::script::Args& in, int nargout);

// The main window when it is open; otherwise shows the error dialog that says the result
// window's operations need it, and returns nothing.
std::optional<rt::gfx::Handle> main_window_for_results();

// The axes of a result window (Tag "DiagAxes" + its Name); throws rt::Error when it has none.
rt::gfx::Handle result_axes(rt::gfx::Handle fig);

}  // namespace vado
