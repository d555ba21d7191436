// Figures built the way the programs build theirs: a chamber section with dimension lines and
// rotated captions, a result window with a right-hand scale of texts beside the axes, and a
// spectrogram editor with its trace and eraser stroke.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "runtime/graphics/plot.hpp"
#include "runtime/render/render.hpp"
#include "tests/render/render_support.hpp"

namespace rt::render {
namespace {

using namespace rt::render::testing;
using gfx::Value;

// A pixel counts as dark when all three channels are under 100 of 255.
bool is_dark(Rgb8 c) {
    return c.r < 100 && c.g < 100 && c.b < 100;
}
// A pixel counts as blue when blue exceeds 150 and red and green stay under 100; used to find the
// blue captions.
bool is_blue(Rgb8 c) {
    return c.b > 150 && c.r < 100 && c.g < 100;
}

// There is no state beyond the reset tree; each test builds its own figure at its own pixel size.
class ProgramFigures : public FreshTree {};

// Checks that axis_equal gives the same pixels per unit on both axes with XLim set by hand, that a
// 0.1-wide line still shows, and that the rotated blue texts are drawn.
TEST_F(ProgramFigures, ChamberSectionWithRadiusMarksAndEqualUnits) {
    const int w = 700, h = 500;
    gfx::Handle fig = gfx::figure({{"Name", "Head Plot"}, {"Position", {0, 0, w, h}}});
    // The figure is cleared, so gca below yields the axes that everything here is drawn in.
    gfx::clf(fig);
    gfx::Handle ax = gfx::gca();
    gfx::hold(ax, true);
    // piston crown, break, head contour
    std::vector<double> x, y;
    // Arc of radius 125.8 about (0, -121.79) from -14.5 to 14.5 degrees; at 0 degrees it peaks at
    // y = 4.01.
    for (double a = -14.5; a <= 14.5; a += 0.1) {
        x.push_back(125.8 * std::sin(a * std::numbers::pi / 180));
        y.push_back(125.8 * std::cos(a * std::numbers::pi / 180) - 121.79);
    }
    // The NaN pair breaks the line, so the arc and the following bowl are one line object without
    // a segment joining them.
    x.push_back(NAN);
    y.push_back(NAN);
    // Half ellipse with semi-axes 25 and 12 about (0, 16); its lowest point, at 0 degrees, is (0,
    // 4), the spot probed below as the rim.
    for (double a = -90; a <= 90; a += 0.5) {
        x.push_back(25 * std::sin(a * std::numbers::pi / 180));
        y.push_back(16 - 12 * std::cos(a * std::numbers::pi / 180));
    }
    gfx::plot(ax, x, y, "k", {{"LineWidth", 0.1}});
    // Dashed blue radius mark from (-20, 4), 16 units long and tilted 0.3 rad toward negative x.
    gfx::plot(ax, {-20, -20 + 16 * std::sin(-0.3)}, {4, 4 + 16 * std::cos(-0.3)}, "b--");
    // Both captions share one anchor and rotation; bottom and top alignment set them on opposite
    // sides of the anchor.
    gfx::text(ax, {{"String", "r1 = 125.8"},
                   {"Position", {-20, 4, 0}},
                   {"Rotation", -107.0},
                   {"Color", "b"},
                   {"VerticalAlignment", "bottom"}});
    gfx::text(ax, {{"String", " center : [0;-121.79]"},
                   {"Position", {-20, 4, 0}},
                   {"Rotation", -107.0},
                   {"Color", "b"},
                   {"VerticalAlignment", "top"}});
    // 'x-' gives a solid line with cross markers at its two ends.
    gfx::plot(ax, {-31.5, 31.5}, {19.6, 19.6}, "x-");
    gfx::text(ax, {{"String", "     d = 63"},
                   {"Position", {0, 19.6, 0}},
                   {"Color", "b"},
                   {"VerticalAlignment", "bottom"},
                   {"HorizontalAlignment", "center"}});
    gfx::text(ax, {{"String", "     d_{bowl} = 44.54"},
                   {"Position", {0, 22.9, 0}},
                   {"Color", "b"},
                   {"VerticalAlignment", "bottom"},
                   {"HorizontalAlignment", "center"}});
    gfx::text(ax,
              {{"String", "Volume = 14ccm"}, {"Position", {0, -14.7, 0}}, {"FontWeight", "bold"}});
    // XLim is set before axis_equal, and the equal-unit check below must still hold.
    gfx::set(ax, {{"Box", "on"},
                  {"XGrid", "on"},
                  {"YGrid", "on"},
                  {"FontSize", 10.0},
                  {"XLim", {-37.8, 63}}});
    gfx::axis_equal(ax);

    SurfacePtr s = render_to_image(fig, w, h);
    save_png(s.get(), "render_head_plot.png");
    write_vector(fig, test_support::output_path("render_head_plot.pdf"), "pdf");

    // equal units: a millimetre is as long across as up
    auto o = data_to_pixel(ax, 0, 0, w, h), p = data_to_pixel(ax, 10, 10, w, h);
    // A 10 × 10 step moves as many pixels right as up; pixel y grows downward, hence o[1] - p[1].
    EXPECT_NEAR(p[0] - o[0], o[1] - p[1], 1e-9);
    // the thin outline is still drawn, a pixel wide
    auto rim = data_to_pixel(ax, 0, 16 - 12, w, h);
    EXPECT_GT(count_pixels(s.get(), int(rim[0]) - 2, int(rim[1]) - 2, int(rim[0]) + 3,
                           int(rim[1]) + 3, is_dark),
              0);
    // the blue captions are there
    auto b = plot_box(ax, w, h);
    // More than 200 blue pixels inside the plot box come from the captions and the dashed mark.
    EXPECT_GT(
        count_pixels(s.get(), int(b[0]), int(b[1]), int(b[0] + b[2]), int(b[1] + b[3]), is_blue),
        200);
}

// The axes run from 35 % to 93 % of the figure width, leaving a strip right of the box for texts
// anchored at the x limit.
TEST_F(ProgramFigures, ResultWindowTextsBesideTheAxesAreNotClipped) {
    const int w = 900, h = 600;
    gfx::Handle fig = gfx::figure({{"Position", {0, 0, w, h}}});
    gfx::Handle ax = gfx::axes(fig, {{"Position", {0.35, 0.12, 0.58, 0.78}}});
    gfx::hold(ax, true);
    std::vector<double> rpm, power, torque;
    for (int i = 0; i <= 200; ++i) {
        double r = 3000 + i * 40;
        rpm.push_back(r);
        power.push_back(20 * std::sin((r - 3000) / 8000 * std::numbers::pi) + 2);
        torque.push_back(15 * std::sin((r - 2000) / 9000 * std::numbers::pi) / 2);
    }
    // An empty spec and '-' both give a solid line, and the Color pair makes it blue.
    gfx::plot(ax, rpm, power, "", {{"Color", {0, 0, 1}}, {"LineWidth", 1.0}});
    gfx::plot(ax, rpm, torque, "-", {{"Color", {0, 0, 1}}, {"LineWidth", 1.0}});
    std::vector<double> dx, dy;
    // Every sixth sample is drawn as a dot marker on the torque curve.
    for (std::size_t i = 0; i < rpm.size(); i += 6) dx.push_back(rpm[i]), dy.push_back(torque[i]);
    gfx::plot(ax, dx, dy, ".", {{"MarkerSize", 12.0}, {"Color", {0, 0, 1}}});
    gfx::set(ax, {{"XLim", {3000, 11000}},
                  {"YLim", {0, 23}},
                  {"XMinorTick", "off"},
                  {"YMinorTick", "on"},
                  {"YGrid", "on"},
                  {"XGrid", "on"},
                  {"Box", "on"}});
    // YTick is read after YLim is set, so it holds the automatic ticks for 0..23; labels are
    // written only for ticks up to 10, each showing twice its tick.
    auto yt = gfx::get(ax, "YTick").numbers();
    for (double t : yt) {
        if (t > 10) break;
        gfx::text(ax, {{"String", "-" + std::to_string(int(2 * t))},
                       {"Position", {11000, t, 0}},
                       {"HorizontalAlignment", "left"},
                       {"FontWeight", "bold"}});
    }
    // x = 1.025 × 11000 lies beyond XLim, so this caption stands outside the box, turned by 270
    // degrees.
    gfx::text(ax, {{"String", "Drehm[Nm]"},
                   {"Position", {1.025 * 11000, 5, 0}},
                   {"Rotation", 270.0},
                   {"HorizontalAlignment", "center"},
                   {"VerticalAlignment", "middle"},
                   {"FontWeight", "bold"}});
    gfx::ylabel(ax, "Leistung[PS]");
    gfx::xlabel(ax, "Drehzahl [1/min]");
    gfx::title(ax, "Run 1", {{"FontSize", 12.0}, {"FontWeight", "bold"}});
    gfx::uicontrol(fig, {{"Style", "pushbutton"}});  // controls are the Qt layer's, not drawn here

    SurfacePtr s = render_to_image(fig, w, h);
    save_png(s.get(), "render_result_window.png");
    // The strip from one pixel right of the box to the figure's edge must hold over 80 dark
    // pixels, which needs the texts beyond the box to be drawn unclipped.
    auto b = plot_box(ax, w, h);
    // right-hand scale and its caption stand right of the box
    EXPECT_GT(count_pixels(s.get(), int(b[0] + b[2]) + 1, int(b[1]), w, int(b[1] + b[3]), is_dark),
              80);
}

// A 301 × 400 matrix with a ridge that climbs with the column, a black trace along the ridge, and
// filled square markers as the eraser stroke.
TEST_F(ProgramFigures, SpectrogramEditorWithTraceAndStroke) {
    const int w = 800, h = 600;
    gfx::Handle fig = gfx::figure({{"Position", {0, 0, w, h}}});
    gfx::clf(fig);
    gfx::Handle ax = gfx::axes(fig, {{"Tag", "Edit WAV File by HandAxes"}});
    gfx::hold(ax, true);
    const std::size_t rows = 301, cols = 400;
    gfx::Matrix m(rows, cols);
    std::vector<double> tx, ty;
    for (std::size_t c = 0; c < cols; ++c) {
        // The ridge row rises from 50 at column 0 to 249 at column 399 (399 · 200 / 400 = 199 in
        // integer division).
        std::size_t peak = 50 + c * 200 / cols;
        for (std::size_t r = 0; r < rows; ++r)
            m(r, c) = 1.0 / (1.0 + std::pow((double(r) - double(peak)) / 4.0, 2));
        tx.push_back(0.1 + double(c) * 0.05);
        // Row r maps to 2000 + 40 r, so the 301 rows span 2000..14000 and the trace lies on the
        // ridge.
        ty.push_back(2000 + double(peak) * 40);
    }
    // X spans 0.1 to 20.05, 0.05 per column.
    gfx::Handle im = gfx::imagesc(ax, Value(m), {0.1, 0.1 + (cols - 1) * 0.05}, {2000, 14000});
    gfx::set(im, {{"EraseMode", "none"}, {"Tag", "SpectrumI"}});
    gfx::plot(ax, tx, ty, "k", {{"Tag", "SpectrumP"}, {"EraseMode", "none"}});
    // The leading NaN point draws nothing; the other three are dark-blue filled squares with no
    // line between them.
    gfx::plot(ax, {NAN, 5, 5.5, 6}, {NAN, 9000, 9200, 9400}, "",
              {{"LineStyle", "none"},
               {"Marker", "s"},
               {"MarkerSize", 16.0},
               {"MarkerFaceColor", {0, 0, 0.5}},
               {"MarkerEdgeColor", {0, 0, 0.5}},
               {"Tag", "TempPlot"}});
    gfx::title(ax, "Cut the recording");
    // YDir is set to normal here, so low rows, and thus low values, sit at the bottom.
    gfx::set(ax, {{"YDir", "normal"},
                  {"XLim", {0.1, 0.1 + (cols - 1) * 0.05}},
                  {"YLim", {2000, 14000}},
                  {"Position", {0.17, 0.22, 0.775, 0.705}},
                  {"Box", "on"}});
    gfx::xlabel(ax, "[s]");
    gfx::ylabel(ax, "[RPM]");

    SurfacePtr s = render_to_image(fig, w, h);
    save_png(s.get(), "render_spectrogram_editor.png");
    // low engine speed at the start: the ridge is near the bottom on the left (YDir normal)
    auto ridge = data_to_pixel(ax, 0.3, 2000 + 51 * 40, w, h);
    Rgb8 c = pixel(s.get(), int(ridge[0]), int(ridge[1]));
    EXPECT_GT(c.r, 150) << c.r << " " << c.g << " " << c.b;  // the hot end of jet
    // x = 3 is column 58 with ridge row 79, while y = 12000 is row 250, so the value is about
    // 0.0005, the blue end of jet.
    auto cold = data_to_pixel(ax, 3, 12000, w, h);
    Rgb8 d = pixel(s.get(), int(cold[0]), int(cold[1]));
    EXPECT_TRUE(d.b > 100 && d.r < 30) << d.r << " " << d.g << " " << d.b;
}

}  // namespace
}  // namespace rt::render
