#pragma once
// The plotting helpers the programs call: plain operations on the object tree that create
// lines and images the way the classic plotting routines did. They only build objects, so they
// live beside the tree; drawing them is the renderer's job.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/graphics/object_tree.hpp"

namespace rt::gfx {

// A line style such as "k", "b--", "x-", "-", "w" or ".": an optional colour letter,
// line style and marker, in any order.
struct LineSpec {
    std::optional<std::array<double, 3>> color;
    std::string line_style;  // "-", "--", ":", "-.", or "none" when only a marker was given
    std::string marker;      // "none" when none was given
};
// Throws rt::Error for a text that is not a line style.
LineSpec parse_linespec(std::string_view spec);

// Prepares axes for new content: with hold off (NextPlot "replace") their lines, texts,
// images and patches are deleted and the limit, tick and direction settings return to
// automatic; "replacechildren" deletes the content only; hold on keeps everything.
// Axes 0 means the current axes. Returns the axes.
Handle newplot(Handle ax);

// A line of y against x (x empty: 1, 2, ... n) in the axes (0: the current axes), styled by
// the line style, then by the properties. Without a colour in either the line takes
// the default line colour, blue. Throws rt::Error when x and y differ in length.
Handle plot(Handle ax, const std::vector<double>& x, const std::vector<double>& y,
            std::string_view spec = "", const Props& props = {});

// An image with scaled colours: a matrix mapped through the figure's colour map from its
// smallest to its largest value, or a true-colour picture shown as it is. xdata and ydata give
// the centres of the columns and rows: one value per column (row), kept as they are in the
// image's XData (YData) so that a caller can read them back; or the first and last centres;
// or nothing (1 to the number of columns and rows). The centres are taken as evenly spaced.
// With hold off the axes show the picture upright (YDir "reverse") with tight limits.
Handle imagesc(Handle ax, const Value& cdata, const std::vector<double>& xdata = {},
               const std::vector<double>& ydata = {});

// The axes in cell k (counted along the rows from the top left, from 1) of an m x n grid of
// the figure (0: the current figure), made current; axes already at that place are reused.
// Throws rt::Error for a cell outside the grid.
Handle subplot(Handle fig, int m, int n, int k);
// The normalized position subplot gives cell k of an m x n grid.
std::array<double, 4> subplot_position(int m, int n, int k);

// Equal data units on both axes. Drawing keeps them by widening an axis whose limits are
// automatic (the box keeps its place); when both limits are fixed, the box shrinks instead.
void axis_equal(Handle ax);

}  // namespace rt::gfx
