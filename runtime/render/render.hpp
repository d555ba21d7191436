#pragma once
// Drawing of a figure's content (axes with their lines, markers, texts, patches and images)
// from the object tree alone, with Cairo and Pango, on screen and into files. Windows and
// controls belong to the Qt layer, which calls these functions to paint a figure's client
// area and may paint its controls into the same Cairo context through a ControlPainter.
//
// Coordinates: "figure pixels" have their origin at the top left of the figure's client area,
// x to the right and y downwards. A drawing of `width` x `height` device units maps the
// figure's client area onto that rectangle; `scale` is the number of device units per screen
// pixel (1 on screen, dpi/96 for raster prints, 72/96 for PDF and PostScript points), so that
// font sizes and line widths in points keep their physical size.
#include <cairo.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/graphics/object_tree.hpp"

namespace rt::render {

// Paints whatever the Qt layer shows above the axes (controls as pictures) into the same
// context, in the same user space as draw_figure: width x height device units, `scale` device
// units per screen pixel.
using ControlPainter = std::function<void(cairo_t* cr, double width, double height, double scale)>;

struct DrawOptions {
    // Paper and picture files show a white page behind the axes, as printed figures always
    // have; the screen shows the figure's own Color.
    bool white_background = false;
    ControlPainter paint_controls;
};

// Draws the figure's background and every visible axes of it (with its content, ticks, tick
// labels, grids, box, title and axis labels), then the controls through the options' painter.
void draw_figure(cairo_t* cr, gfx::Handle fig, double width, double height, double scale = 1.0);
void draw_figure(cairo_t* cr, gfx::Handle fig, double width, double height, double scale,
                 const DrawOptions& options);

// The axes' plot box (the inner data rectangle) as left, top, width, height in figure pixels
// (origin top left) of a client area fig_w x fig_h, after the equal-units adjustment of
// "axis equal" (DataAspectRatioMode "manual"): with both limits fixed the box shrinks to keep
// equal units; otherwise the box stays and the automatic limits widen, which pixel_to_data
// and data_to_pixel take into account.
std::array<double, 4> plot_box(gfx::Handle ax, double fig_w, double fig_h);
// The topmost visible axes whose plot box holds the point (figure pixels), or 0.
gfx::Handle axes_at(gfx::Handle fig, double x, double y, double fig_w, double fig_h);
// Data coordinates of a point given in figure pixels, and back.
std::array<double, 2> pixel_to_data(gfx::Handle ax, double x, double y, double fig_w, double fig_h);
std::array<double, 2> data_to_pixel(gfx::Handle ax, double x, double y, double fig_w, double fig_h);

// The rectangle that a text object of axes covers when its figure is drawn into a client area
// fig_w x fig_h: left, top, width, height in figure pixels (origin top left) around the text's
// box (the letters' advance across, the font's line with its margin up and down), turned as
// the text is. All 0 for a text that shows nothing.
std::array<double, 4> text_extent(gfx::Handle text, double fig_w, double fig_h);

// Draws only the newest point of a line (its marker, and the segment that joins it to the
// point before when the line has a line style), clipped to the plot box. The Qt layer calls
// it when one point was appended to a line with EraseMode "none", instead of a full redraw.
void draw_last_point(cairo_t* cr, gfx::Handle line, double fig_w, double fig_h, double scale = 1.0);

// ---- pictures and files ----

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

// The figure drawn into a new ARGB32 image of width_px x height_px pixels.
SurfacePtr render_to_image(gfx::Handle fig, int width_px, int height_px, double scale = 1.0,
                           const DrawOptions& options = {});
// A raster print: the figure drawn into its PaperPosition at `dpi` dots per inch (the picture
// is as large as the PaperPosition), on a white background.
SurfacePtr render_print_image(gfx::Handle fig, double dpi, const DrawOptions& options = {});
// The RGB picture of an ARGB32 image surface (alpha composed over white).
gfx::Picture to_picture(cairo_surface_t* image);

// A page for vector output, in points (1/72 inch): the sheet, and where the figure goes on it
// as left, bottom, width, height measured from the sheet's lower left corner.
struct PageLayout {
    double paper_width = 612, paper_height = 792;
    std::array<double, 4> position{18, 180, 576, 432};
    bool landscape = false;
};
// The page of the figure's PaperType, PaperOrientation and PaperPosition.
PageLayout page_layout(gfx::Handle fig);

// Writes the figure as one PDF ("pdf") or PostScript level 2 ("ps") page, the axes as vectors,
// the content scaled into the page's position; the file is replaced atomically. Throws
// rt::Error when the format is unknown or the file cannot be written.
void write_vector(gfx::Handle fig, const std::string& file, const std::string& format,
                  const PageLayout& page, const DrawOptions& options = {});
void write_vector(gfx::Handle fig, const std::string& file, const std::string& format,
                  const DrawOptions& options = {});

// ---- building blocks, exposed for the Qt layer and for tests ----

// Reduces a polyline in device coordinates to what a pixel grid shows: consecutive points
// that fall into the same pixel column become the first, lowest, highest and last of them (in
// the order they came). Non-finite points are kept as breaks.
std::vector<std::array<double, 2>> decimate_path(const std::vector<std::array<double, 2>>& points);

// The Pango markup of a text under an interpreter: "tex" understands _{...} and ^{...}
// (or a single character after _ or ^), \alpha and the other Greek letters and a few
// symbols, braces as groups and \_ \^ \{ \} \\ as the characters themselves; "none" and
// "latex" show the text as typed.
std::string text_markup(const std::string& text, const std::string& interpreter = "tex");

// The font family a FontName stands for: "FixedWidth" and the usual monospaced names give
// DejaVu Sans Mono, serif names DejaVu Serif, everything else the condensed sans-serif face
// that fits the places the programs' texts were measured for.
std::string font_family(const std::string& font_name);

}  // namespace rt::render
