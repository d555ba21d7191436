// Long lines, images, texts and the one-marker update, each checked in a picture.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "runtime/graphics/plot.hpp"
#include "runtime/graphics/schema.hpp"
#include "runtime/render/render.hpp"
#include "tests/render/render_support.hpp"

namespace rt::render {
namespace {

using namespace rt::render::testing;
using gfx::Value;
using Pt = std::array<double, 2>;

// Every picture in this file has this size, and the pixel positions below are computed for it.
constexpr int kW = 500, kH = 400;

// decimate_path must thin a dense path to a few points per pixel column. It has to keep both
// spikes, the NaN break and both end points.
TEST(Decimation, KeepsEveryColumnsExtremesAndTheBreaks) {
    // 500 000 points over 400 columns with one spike up and one down
    std::vector<Pt> pts;
    const int n = 500000;
    // The x values span 0 to 400, so each of the 400 columns holds 1250 points.
    for (int i = 0; i < n; ++i) pts.push_back({i * 400.0 / n, 100 + 10 * std::sin(i * 0.001)});
    pts[123456][1] = 500;
    pts[400000][1] = -300;
    // A NaN pair breaks the path in two.
    pts[250000] = {NAN, NAN};
    auto out = decimate_path(pts);
    // The bound allows four points for each of 401 columns plus a little slack, far below the 500
    // 000 points given.
    EXPECT_LT(out.size(), 4u * 401 + 10);
    double hi = -1e9, lo = 1e9;
    int breaks = 0;
    for (const Pt& p : out) {
        // Break points are counted and kept out of the extremes.
        if (std::isnan(p[0])) {
            ++breaks;
            continue;
        }
        hi = std::max(hi, p[1]);
        lo = std::min(lo, p[1]);
    }
    EXPECT_EQ(hi, 500);
    EXPECT_EQ(lo, -300);
    // The single break in the input must come out as exactly one break.
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(out.front(), pts.front());
    EXPECT_EQ(out.back(), pts.back());
    // sparse points pass unchanged
    std::vector<Pt> sparse{{0.5, 1}, {3.5, 2}, {7.5, 0}};
    // Points that each fall in their own column need no thinning and come back unchanged.
    EXPECT_EQ(decimate_path(sparse), sparse);
}

// Each test starts from a fresh tree with a kW by kH figure and default axes in it.
class ContentDrawing : public FreshTree {
  protected:
    gfx::Handle fig = 0, ax = 0;
    void SetUp() override {
        FreshTree::SetUp();
        fig = gfx::figure({{"Position", {0, 0, kW, kH}}});
        ax = gfx::axes(fig);
    }
    // The drawing is made at the figure's own size, so data_to_pixel and plot_box hold for it.
    SurfacePtr draw() { return render_to_image(fig, kW, kH); }
};

TEST_F(ContentDrawing, ALineOfHalfAMillionPointsShowsItsSpikesQuickly) {
    const std::size_t n = 500000;
    std::vector<double> x(n), y(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = double(i), y[i] = std::sin(double(i) * 0.01);
    // A spike one sample wide must still appear after thinning.
    y[321000] = 3;
    gfx::plot(ax, x, y, "r");
    gfx::set(ax, {{"YLim", {-4, 4}}});
    auto start = std::chrono::steady_clock::now();
    SurfacePtr s = draw();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    save_png(s.get(), "render_long_line.png");
    // This bounds the time taken by draw() alone, thinning included.
    EXPECT_LT(seconds, 2.0);  // generous: a stalled drawing takes far longer
    // tick labels of six digits would run together at every tick: they thin out evenly
    auto box = plot_box(ax, kW, kH);
    // The band starts two pixels below the plot box and is 16 pixels high, where the x tick labels
    // are drawn. blank counts blank columns in a row, and run is the width of the current inked
    // stretch.
    int band_top = int(box[1] + box[3]) + 2, longest = 0, run = 0, blank = 3;
    for (int x = 0; x < kW; ++x) {
        bool ink = count_pixels(s.get(), x, band_top, x + 1, band_top + 16,
                                [](Rgb8 c) { return c.r < 100; }) > 0;
        blank = ink ? 0 : blank + 1;
        // A gap of one or two blank columns, such as between glyphs, keeps the stretch going;
        // three or more end it. longest is therefore the widest label, or the widest set of labels
        // that run together.
        run = ink ? (blank == 0 && run >= 0 ? run + 1 : 1) : (blank >= 3 ? 0 : run);
        longest = std::max(longest, run);
    }
    // Above 20 pixels, at least one label is drawn.
    EXPECT_GT(longest, 20);  // a label is there
    // Below 70 pixels, no two labels have merged.
    EXPECT_LT(longest, 70);  // but no two run into each other
    auto spike = data_to_pixel(ax, 321000, 3, kW, kH);
    // A 5 by 5 box around the spike's pixel must hold some red.
    EXPECT_GT(count_pixels(s.get(), int(spike[0]) - 2, int(spike[1]) - 2, int(spike[0]) + 3,
                           int(spike[1]) + 3, [](Rgb8 c) { return c.r > 150 && c.g < 120; }),
              0);
}

TEST_F(ContentDrawing, ReversedYDirectionFlipsTheImage) {
    gfx::Matrix m(10, 10);
    for (std::size_t r = 0; r < 10; ++r)
        for (std::size_t c = 0; c < 10; ++c) m(r, c) = double(r);  // row 1 lowest
    gfx::hold(ax, true);
    gfx::imagesc(ax, Value(m));
    gfx::Matrix jet = gfx::jet();
    // jet rows 0 and 63 are the colours for the lowest and highest values.
    std::array<double, 3> low{jet(0, 0), jet(0, 1), jet(0, 2)},
        high{jet(63, 0), jet(63, 1), jet(63, 2)};
    auto b = plot_box(ax, kW, kH);
    auto top_colour = [&](cairo_surface_t* s) {
        // The sample is taken 4 pixels below the top of the plot box, in the middle of its width.
        return pixel(s, int(b[0] + b[2] / 2), int(b[1]) + 4);
    };
    SurfacePtr normal = draw();
    // With YDir normal the last row, value 9, is drawn at the top.
    EXPECT_TRUE(near(top_colour(normal.get()), high));  // YDir normal: row 1 at the bottom
    gfx::set(ax, {{"YDir", "reverse"}});
    SurfacePtr reversed = draw();
    // Reversed, row 0, value 0, moves to the top.
    EXPECT_TRUE(near(top_colour(reversed.get()), low));
}

TEST_F(ContentDrawing, NewImageDataAndColourMapsShowAtTheNextDrawing) {
    gfx::hold(ax, true);
    // The matrix is all zeros except one corner, so the centre shows the lowest colour.
    gfx::Matrix m(20, 30, 0.0);
    m(0, 0) = 1;
    gfx::Handle im = gfx::imagesc(ax, Value(m));
    auto b = plot_box(ax, kW, kH);
    int cx = int(b[0] + b[2] / 2), cy = int(b[1] + b[3] / 2);
    gfx::Matrix jet = gfx::jet();
    EXPECT_TRUE(near(pixel(draw().get(), cx, cy), {jet(0, 0), jet(0, 1), jet(0, 2)}));
    // the eraser's way: change the magnitudes and store them back
    m.data.assign(m.data.size(), 1.0);
    m(0, 0) = 0;
    // Setting CData again, rather than only changing m, is what makes the new values reach the
    // drawing.
    gfx::set(im, {{"CData", Value(m)}});
    // Now the centre holds the highest value and shows jet's last colour.
    EXPECT_TRUE(near(pixel(draw().get(), cx, cy), {jet(63, 0), jet(63, 1), jet(63, 2)}));
    gfx::Matrix grey(2, 3, 0.5);
    gfx::set(fig, {{"Colormap", Value(grey)}});
    // All rows of this map are the same grey, so any value shows as 0.5 grey.
    EXPECT_TRUE(near(pixel(draw().get(), cx, cy), {0.5, 0.5, 0.5}));
}

TEST_F(ContentDrawing, PicturesShowTheirOwnColours) {
    auto pic = std::make_shared<gfx::Picture>();
    pic->width = 2;
    pic->height = 2;
    // top row red, green; bottom row blue, white
    pic->rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    gfx::imagesc(ax, Value(std::shared_ptr<const gfx::Picture>(pic)));
    gfx::set(ax,
             {{"XTick", Value(std::vector<double>{})}, {"YTick", Value(std::vector<double>{})}});
    SurfacePtr s = draw();
    auto b = plot_box(ax, kW, kH);
    // fx and fy are fractions of the plot box measured from its top-left, so 0.25 and 0.75 fall in
    // the middle of each quadrant.
    auto at = [&](double fx, double fy) {
        return pixel(s.get(), int(b[0] + fx * b[2]), int(b[1] + fy * b[3]));
    };
    // A tolerance of 2 allows a little blending from edge smoothing.
    EXPECT_TRUE(near(at(0.25, 0.25), {1, 0, 0}, 2));
    EXPECT_TRUE(near(at(0.75, 0.25), {0, 1, 0}, 2));
    EXPECT_TRUE(near(at(0.25, 0.75), {0, 0, 1}, 2));
    EXPECT_TRUE(near(at(0.75, 0.75), {1, 1, 1}, 2));
}

// The bounding box of the dark pixels of a picture.
std::array<int, 4> ink_box(cairo_surface_t* s) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // The box starts inverted, so a picture with no dark pixel comes back with right below left
    // and bottom above top.
    std::array<int, 4> b{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb8 c = pixel(s, x, y);
            // A pixel counts as ink when all three channels are below 128; the box is {left, top,
            // right, bottom}, all inclusive.
            if (c.r < 128 && c.g < 128 && c.b < 128) {
                b[0] = std::min(b[0], x), b[1] = std::min(b[1], y);
                b[2] = std::max(b[2], x), b[3] = std::max(b[3], y);
            }
        }
    return b;
}

// text_ink draws a single text and removes it again, so calls within one test do not see each
// other's ink.
class TextDrawing : public ContentDrawing {
  protected:
    // Only the text: no frame, no ticks.
    std::array<int, 4> text_ink(const gfx::Props& props) {
        // Hiding the axes leaves no frame or ticks to darken the picture, and limits of 0 to 1 put
        // the anchor (0.5, 0.5) in the middle.
        gfx::set(ax, {{"Visible", "off"}, {"XLim", {0, 1}}, {"YLim", {0, 1}}});
        // A white figure leaves the text as the only dark ink.
        gfx::set(fig, {{"Color", "w"}});
        gfx::Handle t = gfx::text(ax, {{"Position", {0.5, 0.5, 0}}});
        gfx::set(t, props);
        SurfacePtr s = draw();
        gfx::remove({t});
        return ink_box(s.get());
    }
};

TEST_F(TextDrawing, AlignmentRotationAndSizeMoveTheInk) {
    auto anchor = data_to_pixel(ax, 0.5, 0.5, kW, kH);
    auto left = text_ink({{"String", "Volume = 14 ccm"}});
    // Left alignment is checked by the ink starting within 3 pixels of the anchor.
    EXPECT_NEAR(left[0], anchor[0], 3);  // starts at the anchor
    auto right = text_ink({{"String", "Volume = 14 ccm"}, {"HorizontalAlignment", "right"}});
    EXPECT_NEAR(right[2], anchor[0], 3);  // ends at it
    auto top = text_ink({{"String", "Volume"}, {"VerticalAlignment", "top"}});
    // Top and bottom alignment keep the ink below or above the anchor row, with one pixel of
    // slack.
    EXPECT_GE(top[1], anchor[1] - 1);
    auto bottom = text_ink({{"String", "Volume"}, {"VerticalAlignment", "bottom"}});
    EXPECT_LE(bottom[3], anchor[1] + 1);
    auto turned = text_ink({{"String", "Volume = 14 ccm"}, {"Rotation", 90.0}});
    // Turned 90 degrees, the text's ink is more than three times as tall as it is wide.
    EXPECT_GT(turned[3] - turned[1], 3 * (turned[2] - turned[0]));  // tall and narrow
    auto big = text_ink({{"String", "Volume = 14 ccm"}, {"FontSize", 20.0}});
    // At FontSize 20 the ink is about twice as wide as at the default size, within 0.15.
    EXPECT_NEAR(double(big[2] - big[0]) / (left[2] - left[0]), 2.0, 0.15);
    auto bold = text_ink({{"String", "Volume = 14 ccm"}, {"FontWeight", "bold"}});
    EXPECT_GT(bold[2] - bold[0], left[2] - left[0]);
}

// VerticalAlignment places the text's box: "bottom" below the descenders and subscripts,
// "top" above accents and superscripts, so that a dimension line drawn through the anchor
// never strikes the text; "baseline" and "cap" put those lines of the letters on the anchor.
TEST_F(TextDrawing, VerticalAlignmentPlacesTheTextsBox) {
    // Pixel rows grow downward. ax_ is the anchor's column; the trailing underscore keeps it apart
    // from the axes handle ax.
    const double ay = data_to_pixel(ax, 0.5, 0.5, kW, kH)[1];
    const double ax_ = data_to_pixel(ax, 0.5, 0.5, kW, kH)[0];
    // upright: the ink's top and bottom rows against the anchor's row
    const struct {
        const char* text;
        const char* valign;
        // A bound of ±99 means the case does not check that side.
        double min_above, max_above;  // anchor minus the ink's bottom row
        double min_below, max_below;  // the ink's top row minus the anchor
    } cases[] = {
        {"d = 63.00", "bottom", 3, 8, -99, 99},
        {"d_{squish} = 9.23", "bottom", 2, 5, -99, 99},
        {"gyp", "bottom", 2, 5, -99, 99},
        {"d = 63.00", "top", -99, 99, 2, 8},
        {"\\alpha^{2} = 16.50°", "top", -99, 99, 2, 6},
        {"Volume", "baseline", -1, 1, -99, 99},
        {"x_{all} = 16.37", "baseline", -4, -1, -99, 99},  // the subscript hangs below
        {"Volume", "cap", -99, 99, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.valign);
        const auto ink = text_ink({{"String", c.text}, {"VerticalAlignment", c.valign}});
        // For example "d = 63.00" aligned to the bottom must end its ink 3 to 8 rows above the
        // anchor's row.
        EXPECT_GE(ay - ink[3], c.min_above);
        EXPECT_LE(ay - ink[3], c.max_above);
        EXPECT_GE(ink[1] - ay, c.min_below);
        EXPECT_LE(ink[1] - ay, c.max_below);
    }
    // "middle": the box's middle, so a text with a subscript sits a little higher
    const auto mid = text_ink({{"String", "Volume"}, {"VerticalAlignment", "middle"}});
    // The ink straddles the anchor's row.
    EXPECT_LT(mid[1], ay);
    EXPECT_GT(mid[3], ay);
    // turned a quarter anticlockwise the box's bottom faces right: a radius label standing on
    // its radius line keeps clear of it
    const auto turned = text_ink(
        {{"String", "r_{1} = 125.80"}, {"VerticalAlignment", "bottom"}, {"Rotation", 90.0}});
    // Here the box's bottom faces right, so the ink must end 2 to 6 columns left of the anchor.
    EXPECT_GE(ax_ - turned[2], 2);
    EXPECT_LE(ax_ - turned[2], 6);
    const auto under = text_ink(
        {{"String", "center : [0;121.79]"}, {"VerticalAlignment", "top"}, {"Rotation", 90.0}});
    // With the box's top facing left, the ink must start 2 to 8 columns right of the anchor.
    EXPECT_GE(under[0] - ax_, 2);
    EXPECT_LE(under[0] - ax_, 8);
}

TEST_F(TextDrawing, TexScriptsAndGreekLettersAreSetNotShownAsTyped) {
    auto tex = text_ink({{"String", "d_{bowl}^{2} \\alpha"}});
    auto plain = text_ink({{"String", "d_{bowl}^{2} \\alpha"}, {"Interpreter", "none"}});
    // Set as TeX, the braces and markers vanish and \alpha becomes one glyph, so the ink is under
    // two thirds of the width of the same string printed as typed.
    EXPECT_LT(tex[2] - tex[0], (plain[2] - plain[0]) * 2 / 3);
    auto sub = text_ink({{"String", "x_{mean}"}});
    auto flat = text_ink({{"String", "xmean"}});
    // The subscript's bottom lies lower than that of the flat text.
    EXPECT_GT(sub[3], flat[3]);                     // the subscript hangs below the line
    EXPECT_LT(sub[2] - sub[0], flat[2] - flat[0]);  // and is set smaller
    auto sup = text_ink({{"String", "m^2"}});
    auto typed = text_ink({{"String", "m²"}});
    auto m = text_ink({{"String", "m"}});
    // Both the ^2 and the typed ² reach more than 2 pixels above the top of a plain "m".
    EXPECT_LT(sup[1], m[1] - 2);  // the superscript stands above the letter
    EXPECT_LT(typed[1], m[1] - 2);
}

// text_markup turns the TeX subset into sub and sup tags with escaped < and &. Escaped _, { and }
// become plain characters, and an unknown command such as \foo stays as typed. A dangling "_" is
// kept, an unclosed brace is dropped, and the interpreter "none" leaves the text as it is.
// font_family maps the named fonts to DejaVu families.
TEST(TextMarkup, TexSubsetBecomesMarkup) {
    struct Case {
        const char* text;
        const char* interpreter;
        const char* markup;
    };
    const Case cases[] = {
        {"d_{bowl} = 44", "tex", "d<sub>bowl</sub> = 44"},
        {"x^2 + y_1", "tex", "x<sup>2</sup> + y<sub>1</sub>"},
        {"\\alpha\\Omega \\beta", "tex", "αΩ β"},
        {"a_{b^{c}}", "tex", "a<sub>b<sup>c</sup></sub>"},
        {"5 < 6 & 7", "tex", "5 &lt; 6 &amp; 7"},
        {"\\_ \\{x\\} \\foo", "tex", "_ {x} \\foo"},
        {"T [°C] m²", "tex", "T [°C] m²"},
        {"d_{bowl}", "none", "d_{bowl}"},
        {"x_", "tex", "x_"},
        {"unbalanced {", "tex", "unbalanced "},
    };
    for (const auto& c : cases) EXPECT_EQ(text_markup(c.text, c.interpreter), c.markup) << c.text;
    EXPECT_EQ(font_family("FixedWidth"), "DejaVu Sans Mono");
    EXPECT_EQ(font_family("Helvetica"), "DejaVu Sans Condensed");
}

TEST_F(ContentDrawing, TheLastPointAloneIsDrawnForAnAppendedMarker) {
    gfx::hold(ax, true);
    gfx::set(ax, {{"XLim", {0, 10}}, {"YLim", {0, 10}}});
    // The leading NaN pair is a seed point that draws nothing. The two real points are both
    // 16-point navy squares, so only the last one may show.
    gfx::Handle stroke = gfx::plot(ax, {NAN, 2, 8}, {NAN, 2, 8}, "",
                                   {{"LineStyle", "none"},
                                    {"Marker", "s"},
                                    {"MarkerSize", 16.0},
                                    {"MarkerFaceColor", {0, 0, 0.5}},
                                    {"MarkerEdgeColor", {0, 0, 0.5}},
                                    {"EraseMode", "none"}});
    // A fresh surface holds only what draw_last_point paints.
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH));
    cairo_t* cr = cairo_create(s.get());
    draw_last_point(cr, stroke, kW, kH);
    cairo_destroy(cr);
    auto navy = [](Rgb8 c) { return c.b > 100 && c.b < 160 && c.r < 20 && c.g < 20; };
    auto last = data_to_pixel(ax, 8, 8, kW, kH), first = data_to_pixel(ax, 2, 2, kW, kH);
    // More than 100 navy pixels lie in the 16 by 16 box around the last point.
    EXPECT_GT(count_pixels(s.get(), int(last[0]) - 8, int(last[1]) - 8, int(last[0]) + 8,
                           int(last[1]) + 8, navy),
              100);
    // Nothing navy lies near the earlier point at (2, 2).
    EXPECT_EQ(count_pixels(s.get(), int(first[0]) - 12, int(first[1]) - 12, int(first[0]) + 12,
                           int(first[1]) + 12, navy),
              0);
    // a seed point alone (NaN) draws nothing at all
    gfx::set(stroke, {{"XData", Value(std::vector<double>{NAN})},
                      {"YData", Value(std::vector<double>{NAN})}});
    SurfacePtr empty(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH));
    cr = cairo_create(empty.get());
    draw_last_point(cr, stroke, kW, kH);
    cairo_destroy(cr);
    EXPECT_EQ(count_pixels(empty.get(), 0, 0, kW, kH, navy), 0);
}

TEST_F(ContentDrawing, LineStylesDashAndMarkersAlone) {
    gfx::hold(ax, true);
    gfx::set(ax, {{"XLim", {0, 10}}, {"YLim", {0, 5}}, {"Visible", "off"}});
    gfx::set(fig, {{"Color", "w"}});
    const char* styles[] = {"-", "--", ":", "-."};
    // Four black horizontal lines at y = 1 to 4, one for each style.
    for (int k = 0; k < 4; ++k)
        gfx::plot(ax, {0, 10}, {1.0 + k, 1.0 + k}, std::string("k") + styles[k]);
    SurfacePtr s = draw();
    save_png(s.get(), "render_line_styles.png");
    auto b = plot_box(ax, kW, kH);
    std::vector<double> coverage;
    for (int k = 0; k < 4; ++k) {
        // This is the pixel row of line k.
        int y = int(std::lround(data_to_pixel(ax, 0, 1.0 + k, kW, kH)[1]));
        // Dark pixels are counted in a band three rows high across the plot box's width.
        int dark = count_pixels(s.get(), int(b[0]), y - 1, int(b[0] + b[2]), y + 2,
                                [](Rgb8 c) { return c.r < 140; });
        coverage.push_back(double(dark));
    }
    // solid covers the most, dotted the least, dashed and dash-dot lie between
    EXPECT_GT(coverage[0], coverage[1]);
    EXPECT_GT(coverage[1], coverage[2]);
    // Dash-dot only has to cover more than dotted; the order of dashed and dash-dot is not
    // checked.
    EXPECT_GT(coverage[3], coverage[2]);
    // Even the dotted line leaves some ink.
    EXPECT_GT(coverage[2], 0);
}

}  // namespace
}  // namespace rt::render
