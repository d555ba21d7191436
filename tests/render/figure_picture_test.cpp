// A figure drawn to a picture shows its lines, markers, texts, patch and image where they
// belong, in their colours.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "runtime/graphics/plot.hpp"
#include "runtime/graphics/schema.hpp"
#include "runtime/render/render.hpp"
#include "tests/render/render_support.hpp"

namespace rt::render {
namespace {

using namespace rt::render::testing;
using gfx::Value;

constexpr int kW = 800, kH = 600;

bool is_dark(Rgb8 c) {
    return c.r < 100 && c.g < 100 && c.b < 100;
}

class FigurePicture : public FreshTree {
  protected:
    gfx::Handle fig = 0;
    void SetUp() override {
        FreshTree::SetUp();
        fig = gfx::figure({{"Position", {100, 100, kW, kH}}});
    }
};

// The sample figure that shows everything at once; its PNG is the one to look at.
TEST_F(FigurePicture, SampleFigureShowsEveryKindOfContent) {
    gfx::Handle top = gfx::subplot(fig, 2, 2, 1);
    gfx::hold(top, true);
    std::vector<double> x, y;
    for (int i = 0; i <= 100; ++i) {
        x.push_back(i / 10.0);
        y.push_back(std::sin(i / 10.0) * 4 + 5);
    }
    gfx::plot(top, x, y, "b", {{"LineWidth", 2.0}});
    const char* styles[] = {"-", "--", ":", "-."};
    const char* markers[] = {".", "x", "s", "o", "+", "*"};
    for (int k = 0; k < 4; ++k)
        gfx::plot(top, {0, 10}, {1.0 + k * 0.6, 1.0 + k * 0.6}, std::string("k") + styles[k]);
    for (int k = 0; k < 6; ++k)
        gfx::plot(top, {1.0 + k * 1.5}, {8}, std::string("r") + markers[k], {{"MarkerSize", 10.0}});
    for (double& v : y) v -= 0.7;
    y[50] = NAN;
    gfx::plot(top, x, y, "g", {{"LineWidth", 1.0}});
    gfx::set(top, {{"XGrid", "on"}, {"YGrid", "on"}, {"Box", "on"}, {"YMinorTick", "on"}});
    gfx::title(top, "Power P_{max} = 12 kW, \\alpha^2 \\omega_{n}",
               {{"FontWeight", "bold"}, {"FontSize", 12.0}});
    gfx::xlabel(top, "RPM [1/min]");
    gfx::ylabel(top, "Torque [Nm]");

    gfx::Handle img = gfx::subplot(fig, 2, 2, 2);
    gfx::Matrix m(50, 80);
    for (std::size_t r = 0; r < m.rows; ++r)
        for (std::size_t c = 0; c < m.cols; ++c) m(r, c) = double(r + c);
    gfx::imagesc(img, Value(m), {0, 8}, {1000, 6000});
    gfx::title(img, "Spectrum");

    gfx::Handle shapes = gfx::subplot(fig, 2, 2, 3);
    gfx::hold(shapes, true);
    gfx::patch(shapes, {{"XData", {0, 4, 2}},
                        {"YData", {0, 0, 3}},
                        {"FaceColor", {0, 0.6, 0}},
                        {"EdgeColor", "k"}});
    gfx::plot(shapes, {-1, 5}, {0, 4}, "x-");
    gfx::text(
        shapes,
        {{"String", "rotated 45°"}, {"Position", {1, 1.5, 0}}, {"Rotation", 45.0}, {"Color", "b"}});
    gfx::text(shapes, {{"String", "x_{squish} = 1.21 m²"}, {"Position", {-1, 3.5, 0}}});
    gfx::axis_equal(shapes);
    gfx::set(shapes, {{"XGrid", "on"}, {"YGrid", "on"}, {"Box", "on"}});

    gfx::Handle block = gfx::subplot(fig, 2, 2, 4);
    gfx::hold(block, true);
    gfx::text(block, {{"String", "Exhaust   :   123.45"},
                      {"Position", {0.5, 5, 0}},
                      {"FontName", "FixedWidth"},
                      {"FontSize", 10.0}});
    gfx::text(block, {{"String", "Blowdown  :    12.30"},
                      {"Position", {0.5, 3, 0}},
                      {"FontName", "FixedWidth"},
                      {"FontSize", 10.0},
                      {"FontWeight", "bold"}});
    gfx::set(block, {{"XLim", {0, 10}},
                     {"YLim", {0, 7}},
                     {"XTick", Value(std::vector<double>{})},
                     {"YTick", Value(std::vector<double>{})},
                     {"Color", "none"},
                     {"Box", "on"}});

    SurfacePtr s = render_to_image(fig, kW, kH);
    save_png(s.get(), "render_sample_figure.png");
    // the same on paper, to compare by eye: fonts and lines keep their size in points
    gfx::set(fig, {{"PaperUnits", "inches"}, {"PaperPosition", {0.25, 0.25, 8, 6}}});
    SurfacePtr print = render_print_image(fig, 150);
    save_png(print.get(), "render_sample_figure_150dpi.png");
    write_vector(fig, test_support::output_path("render_sample_figure.pdf"), "pdf");
    EXPECT_EQ(cairo_image_surface_get_width(print.get()), 1200);

    // the thick blue sine passes through its own data points
    for (double xv : {1.0, 3.0, 7.0}) {
        auto p = data_to_pixel(top, xv, std::sin(xv) * 4 + 5, kW, kH);
        int blue = count_pixels(s.get(), int(p[0]) - 2, int(p[1]) - 2, int(p[0]) + 3, int(p[1]) + 3,
                                [](Rgb8 c) { return c.b > 200 && c.r < 80 && c.g < 80; });
        EXPECT_GT(blue, 3) << "x = " << xv;
    }
    // the NaN in the green copy leaves a gap there, and only there
    auto gap = data_to_pixel(top, 5.0, std::sin(5.0) * 4 + 4.3, kW, kH);
    auto solid = data_to_pixel(top, 3.0, std::sin(3.0) * 4 + 4.3, kW, kH);
    auto green = [](Rgb8 c) { return c.g > 150 && c.r < 80 && c.b < 80; };
    EXPECT_EQ(count_pixels(s.get(), int(gap[0]) - 2, int(gap[1]) - 6, int(gap[0]) + 3,
                           int(gap[1]) + 7, green),
              0);
    EXPECT_GT(count_pixels(s.get(), int(solid[0]) - 2, int(solid[1]) - 6, int(solid[0]) + 3,
                           int(solid[1]) + 7, green),
              0);

    // markers in red at their points
    for (int k = 0; k < 6; ++k) {
        auto p = data_to_pixel(top, 1.0 + k * 1.5, 8, kW, kH);
        int red = count_pixels(s.get(), int(p[0]) - 7, int(p[1]) - 7, int(p[0]) + 8, int(p[1]) + 8,
                               [](Rgb8 c) { return c.r > 200 && c.g < 90 && c.b < 90; });
        EXPECT_GT(red, 3) << "marker " << markers[k];
    }

    // title text above the first axes, y label left of it
    auto box = plot_box(top, kW, kH);
    EXPECT_GT(count_pixels(s.get(), int(box[0]), int(box[1]) - 25, int(box[0] + box[2]),
                           int(box[1]) - 2, is_dark),
              50);
    EXPECT_GT(
        count_pixels(s.get(), 0, int(box[1]), int(box[0]) - 14, int(box[1] + box[3]), is_dark), 30);

    // the image's corners: smallest value at the bottom left (YDir reverse puts row 1 on top),
    // largest at the bottom right, in the colours of the ends of jet
    gfx::Matrix jet = gfx::jet();
    auto ib = plot_box(img, kW, kH);
    Rgb8 first = pixel(s.get(), int(ib[0]) + 3, int(ib[1]) + 3);
    Rgb8 last = pixel(s.get(), int(ib[0] + ib[2]) - 4, int(ib[1] + ib[3]) - 4);
    EXPECT_TRUE(near(first, {jet(0, 0), jet(0, 1), jet(0, 2)}))
        << first.r << " " << first.g << " " << first.b;
    EXPECT_TRUE(near(last, {jet(63, 0), jet(63, 1), jet(63, 2)}))
        << last.r << " " << last.g << " " << last.b;

    // the green patch fills its triangle
    auto inside = data_to_pixel(shapes, 2, 1, kW, kH);
    EXPECT_TRUE(near(pixel(s.get(), int(inside[0]), int(inside[1])), {0, 0.6, 0}, 10));
    // fixed-width texts of the block are there; the block's Color "none" shows the figure
    auto bb = plot_box(block, kW, kH);
    EXPECT_GT(count_pixels(s.get(), int(bb[0]), int(bb[1]), int(bb[0] + bb[2]), int(bb[1] + bb[3]),
                           is_dark),
              200);
    EXPECT_TRUE(near(pixel(s.get(), int(bb[0] + bb[2]) - 5, int(bb[1]) + 5), {0.8, 0.8, 0.8}, 3));
}

}  // namespace
}  // namespace rt::render
