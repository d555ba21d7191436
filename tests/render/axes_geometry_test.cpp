// Where axes lie in the figure, how pixels map to data and back, and which axes a point hits.
#include <gtest/gtest.h>

#include "runtime/error.hpp"
#include "runtime/graphics/axis_limits.hpp"
#include "runtime/graphics/plot.hpp"
#include "runtime/render/render.hpp"
#include "tests/render/render_support.hpp"

namespace rt::render {
namespace {

using namespace rt::render::testing;
using gfx::Value;

class AxesGeometry : public FreshTree {
  protected:
    gfx::Handle fig = 0, ax = 0;
    void SetUp() override {
        FreshTree::SetUp();
        fig = gfx::figure({{"Position", {0, 0, 400, 300}}});
        ax = gfx::axes(fig,
                       {{"Position", {0.1, 0.2, 0.5, 0.6}}, {"XLim", {0, 10}}, {"YLim", {-1, 1}}});
    }
};

TEST_F(AxesGeometry, PlotBoxIsThePositionMeasuredFromTheTopLeft) {
    auto b = plot_box(ax, 400, 300);
    EXPECT_DOUBLE_EQ(b[0], 40);
    EXPECT_DOUBLE_EQ(b[1], 300 - 0.8 * 300);
    EXPECT_DOUBLE_EQ(b[2], 200);
    EXPECT_DOUBLE_EQ(b[3], 180);
    // axes placed in pixels keep their place in a drawing of the window's own size
    gfx::set(ax, {{"Units", "pixels"}});
    auto p = plot_box(ax, 400, 300);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(p[i], b[i], 1e-9);
}

TEST_F(AxesGeometry, PixelsAndDataConvertBothWaysInEitherDirection) {
    struct Case {
        const char* xdir;
        const char* ydir;
    };
    for (Case c :
         {Case{"normal", "normal"}, Case{"reverse", "normal"}, Case{"normal", "reverse"}}) {
        gfx::set(ax, {{"XDir", c.xdir}, {"YDir", c.ydir}});
        auto b = plot_box(ax, 400, 300);
        auto lower_left = data_to_pixel(ax, 0, -1, 400, 300);
        EXPECT_DOUBLE_EQ(lower_left[0], std::string(c.xdir) == "normal" ? b[0] : b[0] + b[2]);
        EXPECT_DOUBLE_EQ(lower_left[1], std::string(c.ydir) == "normal" ? b[1] + b[3] : b[1]);
        auto d = pixel_to_data(ax, 123.4, 156.7, 400, 300);
        auto back = data_to_pixel(ax, d[0], d[1], 400, 300);
        EXPECT_NEAR(back[0], 123.4, 1e-9);
        EXPECT_NEAR(back[1], 156.7, 1e-9);
    }
}

TEST_F(AxesGeometry, AxisEqualWidensAutomaticLimitsAndKeepsTheBox) {
    gfx::Handle free_axes = gfx::axes(fig, {{"Position", {0.1, 0.2, 0.5, 0.6}}});
    gfx::plot(free_axes, {0, 10}, {0, 2});
    gfx::set(free_axes, {{"XLim", {0, 10}}});
    gfx::axis_equal(free_axes);
    auto b = plot_box(free_axes, 400, 300);
    EXPECT_DOUBLE_EQ(b[2], 200);
    EXPECT_DOUBLE_EQ(b[3], 180);
    // 10 units across 200 pixels: the 180 pixels up show 9 units about the data's middle
    auto lowest = pixel_to_data(free_axes, b[0], b[1] + b[3], 400, 300);
    auto highest = pixel_to_data(free_axes, b[0], b[1], 400, 300);
    EXPECT_NEAR(lowest[1], 1 - 4.5, 1e-9);
    EXPECT_NEAR(highest[1], 1 + 4.5, 1e-9);
    // the window's reading of the limits and ticks is what it draws (zoom and the programs
    // read them back); the fixed axis keeps its own
    auto ylim = gfx::get(free_axes, "YLim").numbers();
    ASSERT_EQ(ylim.size(), 2u);
    EXPECT_NEAR(ylim[0], -3.5, 1e-9);
    EXPECT_NEAR(ylim[1], 5.5, 1e-9);
    EXPECT_EQ(gfx::get(free_axes, "XLim").numbers(), (std::vector<double>{0, 10}));
    EXPECT_EQ(gfx::get(free_axes, "YTick").numbers(),
              (std::vector<double>{-3, -2, -1, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(gfx::own_limits(gfx::tree(), free_axes, 'Y'), (std::array<double, 2>{0, 2}));
    // a drawing of another shape (a page) widens its own way from the same start
    auto page = pixel_to_data(free_axes, 0.1 * 800, 0.2 * 300, 800, 300);
    EXPECT_NEAR(page[1], 1 + 4.5 / 2, 1e-9);
}

TEST_F(AxesGeometry, LimitsAndTicksTakeTheAxisLetterInEitherCase) {
    auto& t = gfx::tree();
    EXPECT_EQ(gfx::limits(t, ax, 'x'), gfx::limits(t, ax, 'X'));
    EXPECT_EQ(gfx::limits(t, ax, 'y'), (std::array<double, 2>{-1, 1}));
    EXPECT_EQ(gfx::ticks(t, ax, 'x'), gfx::ticks(t, ax, 'X'));
    EXPECT_EQ(gfx::own_limits(t, ax, 'y'), gfx::own_limits(t, ax, 'Y'));
    EXPECT_THROW(gfx::limits(t, ax, 'q'), rt::Error);
    EXPECT_THROW(gfx::ticks(t, ax, 'Z'), rt::Error);
}

TEST_F(AxesGeometry, AxisEqualShrinksTheBoxWhenBothLimitsAreFixed) {
    gfx::set(ax, {{"XLim", {0, 10}}, {"YLim", {0, 2}}});
    gfx::axis_equal(ax);
    auto b = plot_box(ax, 400, 300);
    // 10 units across 200 pixels: 2 units are 40 pixels high, centred in the 180 available
    EXPECT_NEAR(b[2], 200, 1e-9);
    EXPECT_NEAR(b[3], 40, 1e-9);
    EXPECT_NEAR(b[1], 60 + (180 - 40) / 2.0, 1e-9);
    auto o = data_to_pixel(ax, 0, 0, 400, 300), p = data_to_pixel(ax, 1, 1, 400, 300);
    EXPECT_NEAR(p[0] - o[0], o[1] - p[1], 1e-9);
    // a tall range shrinks the width instead
    gfx::set(ax, {{"YLim", {0, 100}}});
    b = plot_box(ax, 400, 300);
    EXPECT_NEAR(b[3], 180, 1e-9);
    EXPECT_NEAR(b[2], 18, 1e-9);
}

TEST_F(AxesGeometry, AxesAtFindsTheTopmostVisibleAxesUnderThePoint) {
    gfx::Handle over = gfx::axes(fig, {{"Position", {0.3, 0.3, 0.5, 0.5}}});
    EXPECT_EQ(axes_at(fig, 50, 150, 400, 300), ax);
    EXPECT_EQ(axes_at(fig, 150, 150, 400, 300), over);  // both hold it: the newer one is on top
    gfx::set(over, {{"Visible", "off"}});
    EXPECT_EQ(axes_at(fig, 150, 150, 400, 300), ax);
    EXPECT_EQ(axes_at(fig, 5, 5, 400, 300), 0);
    // the cache axes far outside the window is never hit
    gfx::Handle cache = gfx::axes(fig, {{"Position", {-10, -10, 0.1, 0.1}}});
    gfx::plot(cache, {0, 1}, {0, 1});
    EXPECT_EQ(axes_at(fig, -3800, 3000, 400, 300), 0);
}

TEST_F(AxesGeometry, AxesOutsideTheWindowPaintNothing) {
    gfx::Handle cache = gfx::axes(fig, {{"Position", {-10, -10, 0.1, 0.1}}, {"Color", "r"}});
    std::vector<double> x(200000), y(200000);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = double(i), y[i] = double(i % 7);
    gfx::plot(cache, x, y, "r");
    gfx::remove({ax});
    SurfacePtr s = render_to_image(fig, 400, 300);
    EXPECT_EQ(count_pixels(s.get(), 0, 0, 400, 300, [](Rgb8 c) { return c.r != c.g; }), 0);
}

}  // namespace
}  // namespace rt::render
