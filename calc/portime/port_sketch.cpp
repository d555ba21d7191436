// Draws the dimension sketch of the exhaust port that the input window shows beside its
// fields ("auslassmassen.bmp"): the port as seen from the bore, with the widths, the three
// corner radii and the three timings measured down from the top of the stroke, each named as
// its field is. Run it from the data folder to renew the shipped picture:
//   portime_sketch auslassmassen.bmp
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "calc/portime/time_area.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/graphics/plot.hpp"
#include "runtime/render/render.hpp"
#include "runtime/ui/output.hpp"

namespace {

namespace gfx = rt::gfx;
using gfx::Handle;
using gfx::Value;

constexpr int kWidth = 393, kHeight = 450;  // the picture's place in the window at its first size

Handle g_ax = 0;

void line(std::vector<double> x, std::vector<double> y, const char* spec = "k",
          double width = 1.0) {
    rt::gfx::plot(g_ax, x, y, spec, {{"LineWidth", width}});
}

// A dimension arrow from (x0, y0) to (x1, y1) with heads at both ends or at the end only.
void arrow(double x0, double y0, double x1, double y1, bool both = true) {
    line({x0, x1}, {y0, y1}, "k", 0.8);
    const double len = std::hypot(x1 - x0, y1 - y0), ux = (x1 - x0) / len, uy = (y1 - y0) / len;
    const double h = 2.2, s = 0.9;  // head length and half width, mm
    auto head = [&](double x, double y, double dx, double dy) {
        gfx::patch(g_ax, {{"XData", {x, x - h * dx - s * dy, x - h * dx + s * dy}},
                          {"YData", {y, y - h * dy + s * dx, y - h * dy - s * dx}},
                          {"FaceColor", {0, 0, 0}},
                          {"LineStyle", "none"}});
    };
    head(x1, y1, ux, uy);
    if (both) head(x0, y0, -ux, -uy);
}

void label(double x, double y, const std::string& s, const char* align = "center",
           double rotation = 0, double size = 8) {
    gfx::text(g_ax, {{"Position", {x, y, 0}},
                     {"String", s},
                     {"HorizontalAlignment", align},
                     {"Rotation", rotation},
                     {"FontSize", size},
                     {"Interpreter", "none"}});
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "auslassmassen.bmp";
    const portime::PortInput in;  // the window's defaults
    const portime::PortOutline p = portime::port_outline(in);
    const double top = in.stroke;  // the crown at top dead centre, heights above its lowest place

    const Handle fig =
        gfx::figure({{"Units", "pixels"}, {"Position", {1, 1, kWidth, kHeight}}, {"Color", "w"}});
    g_ax = gfx::axes(fig, {{"Position", {0, 0, 1, 1}}});
    gfx::hold(g_ax, true);

    // The port outline of the defaults, one sample per tenth of a millimetre.
    portime::PortInput rounded = in;
    rounded.rounding = 6;
    const portime::TimeArea r = portime::compute_time_area(in);
    const portime::TimeArea rr = portime::compute_time_area(rounded);
    std::vector<double> xs, ys, xr, yr;
    for (std::size_t i = 0; i < r.X.size(); i += 50) xs.push_back(r.X[i]), ys.push_back(r.Y[i]);
    xs.push_back(r.X.back()), ys.push_back(r.Y.back());
    for (std::size_t i = 0; i < rr.X.size(); i += 20) xr.push_back(rr.X[i]), yr.push_back(rr.Y[i]);
    std::vector<double> px, py;
    for (std::size_t i = 0; i < xs.size(); ++i) px.push_back(xs[i]), py.push_back(ys[i]);
    for (std::size_t i = xs.size(); i-- > 0;) px.push_back(-xs[i]), py.push_back(ys[i]);
    px.push_back(px.front()), py.push_back(py.front());
    gfx::patch(g_ax, {{"XData", Value(px)},
                      {"YData", Value(py)},
                      {"FaceColor", {0.82, 0.86, 0.92}},
                      {"EdgeColor", {0, 0, 0}},
                      {"LineWidth", 1.5}});
    // The rounded roof (r3), dashed on the left half.
    std::vector<double> rx;
    for (double x : xr) rx.push_back(-x);
    rt::gfx::plot(g_ax, rx, yr, "k--", {{"LineWidth", 0.8}});

    // Top of the stroke and the three heights measured down from it.
    line({-48, 26}, {top, top}, "k-.", 0.6);
    label(23, top + 2.5, "top of stroke (TDC)", "right", 0, 7);
    const struct {
        double x, y;
        const char* name;
    } timings[] = {{-30, p.y1, "Exhaust Opening"},
                   {-37, p.y2, "Transfer Opening"},
                   {-44, p.y3, "Exhaust Closeing"}};
    for (const auto& t : timings) {
        line({t.x - 1.5, -p.x1 - 1}, {t.y, t.y}, "k:", 0.6);
        arrow(t.x, top, t.x, t.y, false);
        label(t.x - 1.6, (top + t.y) / 2 + (t.y < 5 ? -8 : 0), t.name, "center", 90, 7.5);
    }

    // Widths at the top and at the transfer port's top edge.
    line({-p.x1, -p.x1}, {p.y1 + 1, p.y1 + 8}, "k", 0.6);
    line({p.x1, p.x1}, {p.y1 + 1, p.y1 + 8}, "k", 0.6);
    arrow(-p.x1, p.y1 + 6, p.x1, p.y1 + 6);
    label(0, p.y1 + 9.5, "Width at Top", "center", 0, 8);
    line({-p.x2, -p.x2}, {p.y2 - 1, -9}, "k", 0.6);
    line({p.x2, p.x2}, {p.y2 - 1, -9}, "k", 0.6);
    arrow(-p.x2, -7, p.x2, -7);
    label(0, -10.5, "Width at Transfer", "center", 0, 8);
    line({-p.x2 - 1, 24}, {p.y2, p.y2}, "k:", 0.6);

    // The corner radii, from their centres out to the arcs.
    const double d = std::sqrt(0.5);
    arrow(p.c1x, p.c1y, p.c1x + in.radius_up * d, p.c1y + in.radius_up * d, false);
    label(p.c1x - 1, p.c1y + 1, "r1", "right", 0, 9);
    arrow(p.c2x, p.c2y, p.c2x + in.radius_down * d, p.c2y - in.radius_down * d, false);
    label(p.c2x - 1, p.c2y + 1, "r2", "right", 0, 9);
    label(-p.c1x + 3, p.y1 - 3.5, "r3", "left", 0, 9);

    label(-10, 74, "Exhaust Port", "center", 0, 11);
    label(-10, 69.5, "seen from the bore, lengths in mm", "center", 0, 7);

    gfx::set(g_ax, {{"XLim", {-52, 28}},
                    {"YLim", {-16, 82}},
                    {"XTick", Value(std::vector<double>{})},
                    {"YTick", Value(std::vector<double>{})},
                    {"XColor", {1, 1, 1}},
                    {"YColor", {1, 1, 1}}});

    rt::render::DrawOptions options;
    options.white_background = true;
    const auto image = rt::render::render_to_image(fig, kWidth, kHeight, 1.0, options);
    try {
        rt::ui::imwrite(rt::render::to_picture(image.get()), out, "bmp");
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
