#pragma once
// The axes of a result window follow its visible runs: limits fitted to the visible curves,
// grids, the right-hand scale of a two-curve window, and the legend block's two buttons that
// hide or show a run and recolour it.
#include <string>
#include <vector>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/script/operations.hpp"

namespace vado {

// The visible lines without markers of a result window's axes, newest first, with their data.
struct VisibleCurves {
    std::vector<rt::gfx::Handle> lines;
    std::vector<std::vector<double>> x, y;
};

// Fits the limits of the axes `ad` to their visible lines (y always from 0 or below, 5 % room
// at the top while two or more lines are visible), switches the grids on and, for ly = 2,
// writes the right-hand scale of the second curves (drawn at half value) and splits `var_y`
// at its "/" between the left label and a rotated right label. With no visible line the
// limits, grids and labels stay. The program's caption at the lower right is drawn anew in
// every case.
VisibleCurves ax_lims(rt::gfx::Handle ad, int ly, const std::string& figname,
                      const std::string& var_y);
// By name: ax_lims(axes, ly, figname, var_y) -> xx, yy, diags; xx and yy hold one column per
// line, padded with NaN to the longest.
rt::script::Outs ax_lims_operation(const rt::script::Args& in, int nargout);

// Hides every object tagged `tag` when all of them are visible and shows them all otherwise;
// the same, on its own, for the objects tagged "2" + `tag`.
void toggle_vis(const std::string& tag);

// Lets the user choose a new colour for the run `tag` (the window's Name and the run's data
// tag), starting at its colour button's colour; recolours the button and every line of the
// run. A cancelled dialog changes nothing.
void ch_color(const std::string& tag);

// The program's title at the lower right inside result axes.
inline constexpr const char* kCaptionTag = "NotForSale";

}  // namespace vado
