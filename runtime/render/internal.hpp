#pragma once
// Pieces shared by the drawing files of this folder; not for use outside it.
#include <cairo.h>

#include <array>
#include <optional>
#include <string>

#include "runtime/graphics/object_tree.hpp"

namespace rt::render::detail {

using Rgb = std::array<double, 3>;

// The face of sans-serif texts. The programs' places for texts were measured for Helvetica and
// Arial; plain DejaVu Sans runs about a seventh wider and no longer fits them, its condensed
// face comes within a few percent.
inline constexpr const char* kSansFamily = "DejaVu Sans Condensed";

// How one axes maps data to device units for one drawing.
struct AxesFrame {
    double x0 = 0, y0 = 0, w = 0, h = 0;  // plot box, origin top left
    double xlo = 0, xhi = 1, ylo = 0, yhi = 1;
    bool xrev = false, yrev = false;

    double px(double x) const {
        double t = (x - xlo) / (xhi - xlo);
        return x0 + (xrev ? 1 - t : t) * w;
    }
    double py(double y) const {
        double t = (y - ylo) / (yhi - ylo);
        return y0 + h - (yrev ? 1 - t : t) * h;
    }
    double data_x(double px_) const {
        double t = (px_ - x0) / w;
        return xlo + (xrev ? 1 - t : t) * (xhi - xlo);
    }
    double data_y(double py_) const {
        double t = (y0 + h - py_) / h;
        return ylo + (yrev ? 1 - t : t) * (yhi - ylo);
    }
};

AxesFrame make_frame(gfx::Handle ax, double width, double height);
// The Position rectangle alone (before the equal-units adjustment), cheap to compute: it needs
// no limits, so axes outside the picture are skipped without looking at their data.
std::array<double, 4> position_box(gfx::Handle ax, double width, double height);

// Device sizes of one drawing.
struct Units {
    double scale = 1;      // device units per screen pixel
    double per_point = 1;  // device units per typographic point
    bool raster = true;    // drawing into pixels (lines get at least one pixel)
};
Units units_for(cairo_t* cr, double scale);

// A stored property of an object by canonical name, without copying it.
const gfx::Value& prop(const gfx::Object& o, const char* name);
std::string text_prop(const gfx::Object& o, const char* name);
double number_prop(const gfx::Object& o, const char* name, double fallback);
// A colour property; nullopt for "none" (and "auto", "flat", ... which callers resolve).
std::optional<Rgb> color_prop(const gfx::Object& o, const char* name);

// Line width in device units, never thinner than one pixel on raster targets.
double line_width(const Units& u, double points);
// Dash pattern of a line style; "-" and "none" give none.
void set_line_style(cairo_t* cr, const std::string& style, double width, const Units& u);

// Lines, markers, patches and images of axes (drawn in the frame, clipped by the caller).
void draw_line(cairo_t* cr, const AxesFrame& f, const gfx::Object& line, const Units& u);
void draw_patch(cairo_t* cr, const AxesFrame& f, const gfx::Object& patch, const Units& u);
void draw_image(cairo_t* cr, const AxesFrame& f, const gfx::Object& image, const Units& u);
// One marker path of size `size` device units at (x, y), appended to the current path.
void add_marker_path(cairo_t* cr, const std::string& marker, double x, double y, double size);
// Fills and strokes the current path of markers in the line's marker colours.
void finish_markers(cairo_t* cr, const gfx::Object& line, const AxesFrame& f, const Units& u);

// Texts.
struct TextStyle {
    std::string family = kSansFamily;
    double size = 13.33;  // device units
    bool bold = false;
    bool italic = false;
    Rgb color{0, 0, 0};
    double margin = 0;  // device units of space above and below the letters inside the box
};
// The box of a text: across, the letters' advance; up and down, the font's line and any ink
// beyond it (a subscript's descender) with the margin; unrotated, its corner relative to the
// anchor.
struct TextBox {
    double left = 0, top = 0;
    double width = 0, height = 0;
};
// Draws markup with its anchor at (x, y), rotated by `rotation` degrees anticlockwise about
// it. The box is placed as the alignments name it: halign "left"/"center"/"right" of the box;
// valign "top", "middle" or "bottom" of the box (so that a line drawn through the anchor keeps
// clear of every letter), "baseline" on the baseline, "cap" on the top of the capitals.
TextBox draw_markup(cairo_t* cr, const std::string& markup, const TextStyle& style, double x,
                    double y, const std::string& halign, const std::string& valign, double rotation,
                    bool draw = true);
TextStyle text_style(const gfx::Object& o, const Units& u);
// A text object of axes at its own position (data, normalized, pixel... units).
void draw_text_object(cairo_t* cr, const AxesFrame& f, const gfx::Object& text, const Units& u);

}  // namespace rt::render::detail
