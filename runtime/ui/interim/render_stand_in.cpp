// Stand-in for the renderer until it is in the tree: axes are white boxes with a frame, and
// pixels map linearly onto the axes limits.
#include <algorithm>

#include "runtime/ui/render_link.hpp"

namespace rt::render {

// Scales the axes' pixel position from the figure's own pixel size to the requested one and flips
// y to run top-down; figure 400x300 drawn at 800x600 with axes [40,30,320,240] gives
// {80,60,640,480}. A zero figure size keeps scale 1.
std::array<double, 4> plot_box(gfx::Handle ax, double fig_w, double fig_h) {
    auto& t = gfx::tree();
    auto fp = t.pixel_position(t.object(ax).parent);
    auto p = t.pixel_position(ax);
    double sx = fp[2] > 0 ? fig_w / fp[2] : 1, sy = fp[3] > 0 ? fig_h / fp[3] : 1;
    return {p[0] * sx, fig_h - (p[1] + p[3]) * sy, p[2] * sx, p[3] * sy};
}

void draw_figure(cairo_t* cr, gfx::Handle fig, double width, double height, double) {
    auto& t = gfx::tree();
    auto kids = t.object(fig).children;
    // Drawn last-to-first, so the first child ends up on top.
    std::reverse(kids.begin(), kids.end());
    for (gfx::Handle c : kids) {
        if (t.type_of(c) != gfx::Type::Axes || t.get(c, "Visible").text() != "on") continue;
        auto b = plot_box(c, width, height);
        cairo_rectangle(cr, b[0], b[1], b[2], b[3]);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

// Searches first-to-first in child order, so the topmost drawn axes wins; box edges count as
// inside, and 0 means no axes.
gfx::Handle axes_at(gfx::Handle fig, double x, double y, double fig_w, double fig_h) {
    auto& t = gfx::tree();
    for (gfx::Handle c : t.object(fig).children) {
        if (t.type_of(c) != gfx::Type::Axes) continue;
        auto b = plot_box(c, fig_w, fig_h);
        if (x >= b[0] && x <= b[0] + b[2] && y >= b[1] && y <= b[1] + b[3]) return c;
    }
    return 0;
}

std::array<double, 2> pixel_to_data(gfx::Handle ax, double x, double y, double fig_w,
                                    double fig_h) {
    auto b = plot_box(ax, fig_w, fig_h);
    auto xl = gfx::tree().limits(ax, 'X'), yl = gfx::tree().limits(ax, 'Y');
    // Linear in both directions; the box's top edge maps to the upper y limit.
    return {xl[0] + (x - b[0]) / b[2] * (xl[1] - xl[0]),
            yl[0] + (b[1] + b[3] - y) / b[3] * (yl[1] - yl[0])};
}

std::array<double, 2> data_to_pixel(gfx::Handle ax, double x, double y, double fig_w,
                                    double fig_h) {
    auto b = plot_box(ax, fig_w, fig_h);
    auto xl = gfx::tree().limits(ax, 'X'), yl = gfx::tree().limits(ax, 'Y');
    // The inverse of pixel_to_data, with the same box and limits.
    return {b[0] + (x - xl[0]) / (xl[1] - xl[0]) * b[2],
            b[1] + b[3] - (y - yl[0]) / (yl[1] - yl[0]) * b[3]};
}

void draw_last_point(cairo_t*, gfx::Handle, double, double, double) {}

}  // namespace rt::render
