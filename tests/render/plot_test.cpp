// Line styles and the plotting helpers' effect on the tree.
#include <gtest/gtest.h>

#include "runtime/error.hpp"
#include "runtime/render/plot.hpp"
#include "tests/render/render_support.hpp"

namespace rt::render {
namespace {

using namespace rt::render::testing;
using gfx::Value;

// One expected parse: color is empty when the spec names none, and style and marker hold the
// parser's strings, with none for an absent part.
struct SpecCase {
    const char* spec;
    std::optional<std::array<double, 3>> color;
    const char* style;
    const char* marker;
};

// The cases show that with neither style nor marker the style is a solid line ("" and "k" give
// "-"), while a marker alone gives style none; colour letters map to pure RGB corners, e.g. m to
// {1, 0, 1}.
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
    // Rejected are an unknown letter, two colours, two styles, two markers, and a style repeated
    // around a marker.
    for (const char* bad : {"q", "kk", "--:", "xo", "b-x-"})
        EXPECT_THROW(parse_linespec(bad), rt::Error) << bad;
}

class Plotting : public FreshTree {};

// Parent 0 means the current axes of the current figure.
TEST_F(Plotting, PlotMakesALineInTheDefaultBlueUnlessTold) {
    gfx::Handle fig = gfx::figure();
    gfx::Handle h = plot(0, {1, 2, 3}, {4, 5, 6});
    EXPECT_EQ(gfx::get(h, "Parent").number(), gfx::gca());
    EXPECT_EQ(gfx::get(h, "Color"), (Value{0, 0, 1}));
    EXPECT_EQ(gfx::get(h, "YData"), (Value{4, 5, 6}));
    // Empty x data becomes the indices 1..n of y, and the name–value pairs apply after the spec,
    // so Color r overrides k.
    gfx::Handle k = plot(0, {}, {7, 8}, "k", {{"LineWidth", 0.1}, {"Color", "r"}});
    EXPECT_EQ(gfx::get(k, "XData"), (Value{1, 2}));
    EXPECT_EQ(gfx::get(k, "Color"), (Value{1, 0, 0}));  // properties after the line style
    EXPECT_DOUBLE_EQ(gfx::get(k, "LineWidth").number(), 0.1);
    // Lengths of x and y that differ throw.
    EXPECT_THROW(plot(0, {1, 2}, {1, 2, 3}), rt::Error);
    (void)fig;
}

// Without hold a new plot deletes the axes' earlier lines but keeps the title, and puts limits,
// ticks and YDir back to automatic: XLim follows the new data 0..80, with ticks every 10.
TEST_F(Plotting, HoldOffReplacesTheContentAndResetsAutomaticModes) {
    gfx::Handle ax = gfx::axes(gfx::figure());
    gfx::Handle first = plot(ax, {0, 1}, {0, 1});
    gfx::set(ax, {{"XLim", {0, 5}}, {"YTick", {0, 0.5}}, {"YDir", "reverse"}});
    gfx::Handle t = gfx::title(ax, "kept");
    gfx::Handle second = plot(ax, {0, 80}, {0, 3});
    EXPECT_FALSE(gfx::tree().exists(first));
    EXPECT_TRUE(gfx::tree().exists(second));
    EXPECT_TRUE(gfx::tree().exists(t));
    EXPECT_EQ(gfx::get(ax, "XLimMode").text(), "auto");
    EXPECT_EQ(gfx::get(ax, "XLim"), (Value{0, 80}));
    EXPECT_EQ(gfx::get(ax, "XTick"), (Value{0, 10, 20, 30, 40, 50, 60, 70, 80}));
    EXPECT_EQ(gfx::get(ax, "YTickMode").text(), "auto");
    EXPECT_EQ(gfx::get(ax, "YDir").text(), "normal");

    // With hold on, earlier lines stay and a limit set by hand is left as it was.
    gfx::hold(ax, true);
    gfx::set(ax, {{"XLim", {0, 5}}});
    gfx::Handle third = plot(ax, {0, 1}, {0, 1});
    EXPECT_TRUE(gfx::tree().exists(second));
    EXPECT_TRUE(gfx::tree().exists(third));
    EXPECT_EQ(gfx::get(ax, "XLim"), (Value{0, 5}));
}

// For an m-by-n matrix XData is 1..n and YData 1..m, and the limits reach half a cell past the
// centres: 3 × 4 gives XLim 0.5..4.5 and YLim 0.5..3.5.
TEST_F(Plotting, ImagescShowsPicturesUprightAndTightWithHoldOff) {
    gfx::Handle ax = gfx::axes(gfx::figure());
    gfx::Matrix m(3, 4, 1.0);
    gfx::Handle im = imagesc(ax, Value(m));
    EXPECT_EQ(gfx::get(im, "CDataMapping").text(), "scaled");
    EXPECT_EQ(gfx::get(im, "XData"), (Value{1, 4}));
    EXPECT_EQ(gfx::get(im, "YData"), (Value{1, 3}));
    EXPECT_EQ(gfx::get(ax, "YDir").text(), "reverse");
    EXPECT_EQ(gfx::get(ax, "XLim"), (Value{0.5, 4.5}));
    EXPECT_EQ(gfx::get(ax, "YLim"), (Value{0.5, 3.5}));

    auto pic = std::make_shared<gfx::Picture>();
    pic->width = 2;
    pic->height = 2;
    // Twelve bytes are 2 × 2 pixels of three channels.
    pic->rgb.assign(12, 128);
    // A picture is shown with direct colour mapping, and without hold it replaces the earlier
    // image.
    gfx::Handle p = imagesc(ax, Value(std::shared_ptr<const gfx::Picture>(pic)));
    EXPECT_FALSE(gfx::tree().exists(im));
    EXPECT_EQ(gfx::get(p, "CDataMapping").text(), "direct");

    // with hold on the axes keep their direction, and the data placement is the caller's
    gfx::Handle held = gfx::axes(gfx::figure());
    gfx::hold(held, true);
    // With hold on, the given x and y ranges are kept as passed; the all-zero content does not
    // matter to these checks.
    gfx::Handle spec = imagesc(held, Value(gfx::Matrix(301, 50)), {0.1, 5.0}, {600, 12000});
    EXPECT_EQ(gfx::get(held, "YDir").text(), "normal");
    EXPECT_EQ(gfx::get(spec, "XData"), (Value{0.1, 5.0}));
    EXPECT_EQ(gfx::get(held, "XLimMode").text(), "auto");
    // Text is not accepted as image data.
    EXPECT_THROW(imagesc(held, Value("text")), rt::Error);
}

}  // namespace
}  // namespace rt::render
