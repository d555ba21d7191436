// Draws the dimension sketches that the input window shows beside its fields, one per shape
// pair, with the project's own renderer, and writes them as BMP files into a folder:
//   head_pictures <folder>
// Each sketch is a chamber section computed by the calculator itself (with a clearance
// enlarged so that it shows), labelled with the names of the window's fields.
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "calc/head/chamber.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/graphics/plot.hpp"
#include "runtime/render/render.hpp"
#include "runtime/ui/output.hpp"

namespace {

using rt::gfx::Handle;
using rt::gfx::Value;

constexpr int kWidth = 560, kHeight = 460;
constexpr double kDeg = M_PI / 180;

Handle new_sketch() {
    rt::gfx::close_all();
    const Handle fig =
        rt::gfx::figure({{"Units", "pixels"},
                         {"Position", Value({0.0, 0.0, double(kWidth), double(kHeight)})},
                         {"Color", Value({1.0, 1.0, 1.0})}});
    const Handle ax =
        rt::gfx::axes(fig, {{"Position", Value({0.02, 0.02, 0.96, 0.96})}, {"Visible", "off"}});
    rt::gfx::hold(ax, true);
    return ax;
}

void line(Handle ax, std::vector<double> x, std::vector<double> y, const char* style,
          double width = 1) {
    rt::gfx::plot(ax, x, y, style, {{"LineWidth", width}});
}

void label(Handle ax, double x, double y, const std::string& s, const char* halign = "center",
           const char* valign = "middle", const char* color = "b") {
    rt::gfx::text(ax, {{"Position", Value({x, y, 0.0})},
                       {"String", s},
                       {"HorizontalAlignment", halign},
                       {"VerticalAlignment", valign},
                       {"FontSize", 18.0},
                       {"Color", color}});
}

// A dimension between two points with arrow-like end marks and its label.
void dim(Handle ax, double x1, double y1, double x2, double y2, const std::string& s, double lx,
         double ly, const char* halign = "center", const char* valign = "middle") {
    line(ax, {x1, x2}, {y1, y2}, "b-", 0.8);
    line(ax, {x1, x2}, {y1, y2}, "b+", 0.8);
    label(ax, lx, ly, s, halign, valign);
}

void outline(Handle ax, const head::Chamber& c) {
    line(ax, c.outline.x, c.outline.y, "k", 2);
}

// The bore walls above the band and the limits of the sketch.
void frame(Handle ax, double half, double top, double xlo, double xhi, double ylo, double yhi) {
    line(ax, {-half, -half}, {0, top}, "k", 2);
    line(ax, {half, half}, {0, top}, "k", 2);
    rt::gfx::set(ax, {{"XLim", Value({xlo, xhi})}, {"YLim", Value({ylo, yhi})}});
    rt::gfx::axis_equal(ax);
}

// The crown angle a1: between the horizontal through the crown's rim at x and the crown.
void crown_angle(Handle ax, double x) {
    line(ax, {x, x - 10}, {0, 0}, "b:");
    label(ax, x - 10.5, -0.6, "a1", "right", "top");
}

// The squish angle a2: how much steeper the band is than the crown. A dotted line carries the
// crown's slope on from the band's outer edge (x, y); a2 lies between it and the band.
void squish_angle(Handle ax, double x, double y, double a1) {
    const double run = 7;
    const double ye = y + run * std::tan(a1 * kDeg);
    line(ax, {x, x - run}, {y, ye}, "b:");
    label(ax, x - run - 0.3, ye, "a2", "right", "middle");
}

void squish_area(Handle ax, double x_in, double x_out, double y) {
    dim(ax, x_in, y, x_out, y, "squish area", x_out, y + 1.5, "right", "bottom");
}

void write(Handle ax, const std::string& file) {
    (void)ax;
    const Handle fig = rt::gfx::tree().current_figure();
    auto surface = rt::render::render_to_image(fig, kWidth, kHeight);
    rt::ui::imwrite(rt::render::to_picture(surface.get()), file, "bmp");
}

// The spherical crown's marks: the radius towards its centre, the crown angle against the
// horizontal at the rim, the dome height, and the clearance x at the wall (at xw).
void spherical_crown(Handle ax, const head::Chamber& c, double half, double xw) {
    const double px = -c.r1 * std::sin(7 * kDeg),
                 py = c.r1 * std::cos(7 * kDeg) - c.r1 * std::cos(c.a1 * kDeg);
    line(ax, {px, px * 0.6}, {py, py - 6}, "b--");
    label(ax, px * 0.6 + 0.8, py - 6, "r1", "left", "middle");
    crown_angle(ax, half);
    dim(ax, 0, 0, 0, c.hd, "hd", 0.8, c.hd / 2, "left");
    dim(ax, xw, 0, xw, c.sq, "x", xw + 1, c.sq / 2, "left");
}

// Spherical crown, spherical band.
void kugel_kugel(const std::string& file) {
    const head::Chamber c =
        head::chamber_kk({63, std::nullopt, 14.5, std::nullopt, 3, std::nullopt, 9, 50, 16});
    const Handle ax = new_sketch();
    outline(ax, c);
    const double top = c.ytop + 3;
    frame(ax, 31.5, top, -40, 40, -14, top + 16);
    dim(ax, -31.5, -10, 31.5, -10, "d", 0, -10.5, "center", "top");
    spherical_crown(ax, c, 31.5, 36);
    // Band radius towards its centre, squish angle at the wall.
    const double bx = -c.r2 * std::sin((c.a1 + c.a2 - 3) * kDeg);
    const double by =
        c.r2 * std::cos((c.a1 + c.a2 - 3) * kDeg) - c.r2 * std::cos((c.a1 + c.a2) * kDeg) + c.sq;
    line(ax, {bx, bx * 0.7}, {by, by + 10}, "b--");
    label(ax, bx * 0.7, by + 10.5, "r2", "center", "bottom");
    squish_angle(ax, 31.5, c.sq, c.a1);
    squish_area(ax, c.db / 2, 31.5, top + 3);
    write(ax, file);
}

// Spherical crown, conical band.
void dach_kugel(const std::string& file) {
    const head::Chamber c =
        head::chamber_dk({63, std::nullopt, 14.5, std::nullopt, 3, 63, 9, 50, 16});
    const Handle ax = new_sketch();
    outline(ax, c);
    const double top = c.ytop + 3;
    frame(ax, 31.5, top, -40, 40, -14, top + 16);
    dim(ax, -31.5, -10, 31.5, -10, "d", 0, -10.5, "center", "top");
    spherical_crown(ax, c, 31.5, 36);
    dim(ax, -31.5, top + 11, 31.5, top + 11, "dh", 0, top + 11.5, "center", "bottom");
    squish_angle(ax, 31.5, c.sq, c.a1);
    squish_area(ax, c.db / 2, 31.5, top + 3);
    write(ax, file);
}

// Conical crown, conical band.
void dach_dach(const std::string& file) {
    const head::DdInput in{57.5, 20, 10, std::nullopt, 3, 58.3, 9, 46, 14};
    const head::Chamber c = head::chamber_dd(in, head::conical_crown(57.5, 20, 10, std::nullopt));
    const Handle ax = new_sketch();
    outline(ax, c);
    const double top = c.ytop + 3;
    frame(ax, 29.15, top, -40, 40, -16, top + 16);
    dim(ax, -28.75, -10, 28.75, -10, "dl", 0, -10.5, "center", "top");
    dim(ax, -10, c.hd + 2, 10, c.hd + 2, "du", 0, c.hd + 2.5, "center", "bottom");
    crown_angle(ax, 28.75);
    dim(ax, 0, 0, 0, c.hd, "hd", 0.8, c.hd / 2, "left");
    dim(ax, 34, 0, 34, c.sq, "x", 35, c.sq / 2, "left");
    dim(ax, -29.15, top + 11, 29.15, top + 11, "dh", 0, top + 11.5, "center", "bottom");
    squish_angle(ax, 29.15, c.sq, c.a1);
    squish_area(ax, c.db / 2, 29.15, top + 3);
    write(ax, file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: head_pictures <folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    try {
        kugel_kugel(folder + "kugelQS_kugelKO.bmp");
        dach_kugel(folder + "dachQS_kugelKO.bmp");
        dach_dach(folder + "dachQS_dachKO.bmp");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
