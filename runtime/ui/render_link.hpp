#pragma once
// What the windows need of the renderer: drawing a figure's content and mapping between the
// figure's pixels and the data units of its axes.
#include <cairo.h>

#include <array>

#include "runtime/graphics/object_tree.hpp"

namespace rt::render {
// Axes content; user space is the client area, origin top left.
void draw_figure(cairo_t* cr, gfx::Handle fig, double width, double height, double scale = 1.0);
// Figure pixels, top-left origin.
std::array<double, 4> plot_box(gfx::Handle ax, double fig_w, double fig_h);
gfx::Handle axes_at(gfx::Handle fig, double x, double y, double fig_w, double fig_h);
std::array<double, 2> pixel_to_data(gfx::Handle ax, double x, double y, double fig_w, double fig_h);
std::array<double, 2> data_to_pixel(gfx::Handle ax, double x, double y, double fig_w, double fig_h);
// The last point of a line drawn with EraseMode "none", on top of what is there.
void draw_last_point(cairo_t* cr, gfx::Handle line, double fig_w, double fig_h, double scale);
}  // namespace rt::render
