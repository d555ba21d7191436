// Line styles and the plotting helpers' effect on the tree.
#include <gtest/gtest.h>

#include "runtime/error.hpp"
#include "runtime/graphics/axis_limits.hpp"
#include "runtime/graphics/plot.hpp"

namespace rt::gfx {
namespace {

// A colour of nullopt means the spec names no colour.
struct SpecCase {
    const char* spec;
    std::optional<std::array<double, 3>> color;
    const char* style;
    const char* marker;
};

// A spec holds at most one colour letter, one style and one marker, in any order. A marker without
// a style gives style "none" ("." and "s"); otherwise the style defaults to "-", even for "".
TEST(LineSpecs, ColourStyleAndMarkerInAnyOrder) {
    using C = std::array<double, 3>;
    const SpecCase cases[] = {
        {"k", C{0, 0, 0}, "-", "none"},   {"b--", C{0, 0, 1}, "--", "none"},
        {"x-", std::nullopt, "-", "x"},   {"-", std::nullopt, "-", "none"},
        {"w", C{1, 1, 1}, "-", "none"},   {".", std::nullopt, "none", "."},
        {"r:", C{1, 0, 0}, ":", "none"},  {"-.g", C{0, 1, 0}, "-.", "none"},
        {"s", std::nullopt, "none", "s"}, {"mo--", C{1, 0, 1}, "--", "o"},
        {"", std::nullopt, "-", "none"},
    };
    for (const auto& c : cases) {
        LineSpec s = parse_linespec(c.spec);
        EXPECT_EQ(s.color, c.color) << c.spec;
        EXPECT_EQ(s.line_style, c.style) << c.spec;
        EXPECT_EQ(s.marker, c.marker) << c.spec;
    }
    // These are refused: an unknown letter, a repeated colour, two styles, two markers and a
    // repeated style.
    for (const char* bad : {"q", "kk", "--:", "xo", "b-x-"})
        EXPECT_THROW(parse_linespec(bad), rt::Error) << bad;
}

class Plotting : public ::testing::Test {
  protected:
    void SetUp() override { tree().reset(); }
    // Resetting after each test as well leaves no figures behind for other suites.
    void TearDown() override { tree().reset(); }
};

TEST_F(Plotting, PlotMakesALineInTheDefaultBlueUnlessTold) {
    Handle fig = figure();
    Handle h = plot(0, {1, 2, 3}, {4, 5, 6});
    EXPECT_EQ(get(h, "Parent").number(), gca());
    // The line is blue when the spec names no colour.
    EXPECT_EQ(get(h, "Color"), (Value{0, 0, 1}));
    EXPECT_EQ(get(h, "YData"), (Value{4, 5, 6}));
    // Empty x gives the indices 1..n, and the pairs apply after the spec, so "r" overrides "k".
    Handle k = plot(0, {}, {7, 8}, "k", {{"LineWidth", 0.1}, {"Color", "r"}});
    EXPECT_EQ(get(k, "XData"), (Value{1, 2}));
    EXPECT_EQ(get(k, "Color"), (Value{1, 0, 0}));  // properties after the line style
    EXPECT_DOUBLE_EQ(get(k, "LineWidth").number(), 0.1);
    // x and y of different lengths are refused.
    EXPECT_THROW(plot(0, {1, 2}, {1, 2, 3}), rt::Error);
    (void)fig;
}

// With hold off, a new plot deletes the old lines but keeps the title, and it resets manual
// limits, ticks and YDir to automatic and normal.
TEST_F(Plotting, HoldOffReplacesTheContentAndResetsAutomaticModes) {
    Handle ax = axes(figure());
    Handle first = plot(ax, {0, 1}, {0, 1});
    set(ax, {{"XLim", {0, 5}}, {"YTick", {0, 0.5}}, {"YDir", "reverse"}});
    Handle t = title(ax, "kept");
    Handle second = plot(ax, {0, 80}, {0, 3});
    EXPECT_FALSE(tree().exists(first));
    EXPECT_TRUE(tree().exists(second));
    EXPECT_TRUE(tree().exists(t));
    EXPECT_EQ(get(ax, "XLimMode").text(), "auto");
    EXPECT_EQ(get(ax, "XLim"), (Value{0, 80}));
    EXPECT_EQ(get(ax, "XTick"), (Value{0, 10, 20, 30, 40, 50, 60, 70, 80}));
    EXPECT_EQ(get(ax, "YTickMode").text(), "auto");
    EXPECT_EQ(get(ax, "YDir").text(), "normal");

    // With hold on, the old lines stay and the manual XLim [0 5] is kept.
    hold(ax, true);
    set(ax, {{"XLim", {0, 5}}});
    Handle third = plot(ax, {0, 1}, {0, 1});
    EXPECT_TRUE(tree().exists(second));
    EXPECT_TRUE(tree().exists(third));
    EXPECT_EQ(get(ax, "XLim"), (Value{0, 5}));
}

// A matrix image uses scaled colour, with XData [1 cols] and YData [1 rows]. YDir is reversed so
// row 1 is on top, and the limits reach half a cell past the centres, giving [0.5 4.5] for 4
// columns.
TEST_F(Plotting, ImagescShowsPicturesUprightAndTightWithHoldOff) {
    Handle ax = axes(figure());
    Matrix m(3, 4, 1.0);
    Handle im = imagesc(ax, Value(m));
    EXPECT_EQ(get(im, "CDataMapping").text(), "scaled");
    EXPECT_EQ(get(im, "XData"), (Value{1, 4}));
    EXPECT_EQ(get(im, "YData"), (Value{1, 3}));
    EXPECT_EQ(get(ax, "YDir").text(), "reverse");
    EXPECT_EQ(get(ax, "XLim"), (Value{0.5, 4.5}));
    EXPECT_EQ(get(ax, "YLim"), (Value{0.5, 3.5}));

    auto pic = std::make_shared<Picture>();
    pic->width = 2;
    pic->height = 2;
    // 2×2 pixels × 3 channels make 12 bytes; the RGB picture maps colour directly and replaces the
    // earlier image.
    pic->rgb.assign(12, 128);
    Handle p = imagesc(ax, Value(std::shared_ptr<const Picture>(pic)));
    EXPECT_FALSE(tree().exists(im));
    EXPECT_EQ(get(p, "CDataMapping").text(), "direct");

    // with hold on the axes keep their direction, and the data placement is the caller's
    Handle held = axes(figure());
    hold(held, true);
    // With hold on, YDir stays normal and the given x and y are used as they are.
    Handle spec = imagesc(held, Value(Matrix(301, 50)), {0.1, 5.0}, {600, 12000});
    EXPECT_EQ(get(held, "YDir").text(), "normal");
    EXPECT_EQ(get(spec, "XData"), (Value{0.1, 5.0}));
    EXPECT_EQ(get(held, "XLimMode").text(), "auto");
    EXPECT_THROW(imagesc(held, Value("text")), rt::Error);
}

// Given one centre per column and row, the limits extend half a spacing past the end centres.
// Times spaced 0.5 give [0.25 2.25], and frequencies spaced 200 give [0 600].
TEST_F(Plotting, ImagescKeepsOneCentrePerColumnAndRowWhenGiven) {
    // a spectrogram keeps its frame times and frequencies, to be read back from the image
    Handle ax = axes(figure());
    const std::vector<double> times{0.5, 1.0, 1.5, 2.0}, freqs{100, 300, 500};
    Handle im = imagesc(ax, Value(Matrix(3, 4, 1.0)), times, freqs);
    EXPECT_EQ(get(im, "XData"), Value(times));
    EXPECT_EQ(get(im, "YData"), Value(freqs));
    EXPECT_EQ(get(ax, "XLim"), (Value{0.25, 2.25}));
    EXPECT_EQ(get(ax, "YLim"), (Value{0, 600}));
    // limits() from axis_limits agrees with the XLim property.
    EXPECT_EQ(gfx::limits(tree(), ax, 'X'), (std::array<double, 2>{0.25, 2.25}));

    // a single column keeps its one centre
    Handle one = imagesc(ax, Value(Matrix(3, 1, 1.0)), {7}, {});
    EXPECT_EQ(get(one, "XData"), (Value{7}));
    EXPECT_EQ(get(one, "YData"), (Value{1, 3}));
    EXPECT_EQ(get(ax, "XLim"), (Value{6.5, 7.5}));
}

// subplot_position(rows, cols, index) gives a normalized [left bottom width height], counted from
// the top left. The grid spans 0.11 to 0.925 vertically and 0.13 to 0.905 horizontally.
TEST_F(Plotting, SubplotCellsFollowTheGridFromTheTopLeft) {
    Handle fig = figure({{"Position", {0, 0, 400, 300}}});
    axes(fig);
    auto a = subplot_position(2, 1, 1), b = subplot_position(2, 1, 2);
    EXPECT_GT(a[1], b[1] + b[3]);  // cell 1 above cell 2, with a gap
    EXPECT_NEAR(a[1] + a[3], 0.11 + 0.815, 1e-12);
    EXPECT_NEAR(b[1], 0.11, 1e-12);
    auto q3 = subplot_position(4, 1, 3), q4 = subplot_position(4, 1, 4);
    EXPECT_GT(q3[1], q4[1]);
    EXPECT_LT(q3[1] + q3[3], a[1]);  // the third quarter lies in the lower half
    auto l = subplot_position(1, 3, 1), r = subplot_position(1, 3, 3);
    EXPECT_NEAR(l[0], 0.13, 1e-12);
    EXPECT_NEAR(r[0] + r[2], 0.13 + 0.775, 1e-12);

    Handle s1 = subplot(fig, 2, 1, 1);
    EXPECT_EQ(get(fig, "CurrentAxes").number(), s1);
    Handle s2 = subplot(fig, 2, 1, 2);
    EXPECT_NE(s1, s2);
    // Asking again for an existing cell reuses its axes and makes them current.
    EXPECT_EQ(subplot(fig, 2, 1, 1), s1);  // the axes in that cell are reused and made current
    EXPECT_EQ(get(fig, "CurrentAxes").number(), s1);
    // An index outside 1..rows×cols is refused.
    EXPECT_THROW(subplot(fig, 2, 1, 3), rt::Error);
    EXPECT_THROW(subplot(fig, 2, 1, 0), rt::Error);
}

}  // namespace
}  // namespace rt::gfx
