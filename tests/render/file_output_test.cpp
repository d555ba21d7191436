// PDF and PostScript pages follow the figure's paper settings; raster prints have the size of
// the paper position at the resolution asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "runtime/error.hpp"
#include "runtime/graphics/plot.hpp"
#include "runtime/render/render.hpp"
#include "tests/render/render_support.hpp"
#include "tests/support/test_support.hpp"

namespace rt::render {
namespace {

using namespace rt::render::testing;
using gfx::Value;

// The `count` numbers after the first `key` ("/MediaBox [", "%%BoundingBox:") and `skip` words
// after it; empty when there are fewer.
std::vector<double> numbers_after(const std::string& text, const std::string& key, int count,
                                  int skip = 0) {
    // Only the first occurrence of key counts, and numbers are read from at most the 256
    // characters after it, so a value further on is treated as missing.
    const auto at = text.find(key);
    if (at == std::string::npos) return {};
    std::istringstream in(text.substr(at + key.size(), 256));
    std::string word;
    // Skipped words are any whitespace-separated tokens, such as the medium name that
    // %%DocumentMedia: puts before width and height.
    for (int i = 0; i < skip; ++i) in >> word;
    std::vector<double> out(std::size_t(count), 0.0);
    // A token that is not a number ends the read with an empty result rather than a partial one,
    // so callers can assert on the size alone.
    for (double& v : out)
        if (!(in >> v)) return {};
    return out;
}

// Each test starts from a reset tree holding one figure with a three-point black line and a title
// containing a TeX symbol, which gives the writers text and lines to put on the page.
class FileOutput : public FreshTree {
  protected:
    gfx::Handle fig = 0;
    void SetUp() override {
        FreshTree::SetUp();
        fig = gfx::figure();
        // Parent 0 puts the line in the current axes, which gca then returns for the title.
        gfx::plot(0, {0, 1, 2}, {0, 2, 1}, "k");
        gfx::title(gfx::gca(), "Head Plot \\alpha");
    }
};

struct PageCase {
    const char* paper_type;
    const char* orientation;
    // Expected sheet size in points at 72 per inch, already in its final orientation; compared
    // with a tolerance of one point.
    double width_pt, height_pt;  // sheet in points as written
};

class PageSizes : public FileOutput, public ::testing::WithParamInterface<PageCase> {};

// Each paper case writes the same figure as PDF and as PostScript and checks the sheet size each
// format reports.
TEST_P(PageSizes, PdfAndPostScriptPagesHaveThePaperSize) {
    const PageCase& c = GetParam();
    gfx::set(fig, {{"PaperUnits", "inches"},
                   {"PaperType", c.paper_type},
                   {"PaperOrientation", c.orientation},
                   {"PaperPosition", {0.25, 0.25, 5, 4}}});
    const std::string page = test_support::output_path("page.pdf");
    write_vector(fig, page, "pdf");
    std::string pdf = test_support::read_file(page);
    // rfind at position 0 only tests whether the file begins with the signature.
    ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
    // MediaBox is read as four numbers, and the test takes the third and fourth, the upper corner,
    // as the sheet's width and height.
    auto media = numbers_after(pdf, "/MediaBox [", 4);
    ASSERT_EQ(media.size(), 4u);
    EXPECT_NEAR(media[2], c.width_pt, 1);
    EXPECT_NEAR(media[3], c.height_pt, 1);

    const std::string ps_page = test_support::output_path("page.ps");
    write_vector(fig, ps_page, "ps");
    std::string ps = test_support::read_file(ps_page);
    ASSERT_EQ(ps.rfind("%!PS", 0), 0u);
    // One word is skipped: the medium name that comes before width and height.
    auto sheet = numbers_after(ps, "%%DocumentMedia:", 2, 1);
    // On failure the start of the PostScript text is printed to show what was written instead.
    ASSERT_EQ(sheet.size(), 2u) << ps.substr(0, 600);
    EXPECT_NEAR(sheet[0], c.width_pt, 1);
    EXPECT_NEAR(sheet[1], c.height_pt, 1);
    // the drawing covers the paper position, 0.25 in from the sheet's lower left corner
    auto bb = numbers_after(ps, "%%BoundingBox:", 4);
    ASSERT_EQ(bb.size(), 4u);
    // 0.25 in is 18 pt, and the 5 × 4 in position reaches 18 + 360 and 18 + 288, the same on every
    // sheet size and orientation.
    EXPECT_NEAR(bb[0], 18, 1);
    EXPECT_NEAR(bb[1], 18, 1);
    EXPECT_NEAR(bb[2], 18 + 360, 1);
    EXPECT_NEAR(bb[3], 18 + 288, 1);
    EXPECT_NE(ps.find("%%LanguageLevel: 2"), std::string::npos);
    // Only landscape cases must carry the Landscape orientation comment; portrait ones must not
    // have it.
    bool landscape = std::string(c.orientation) == "landscape";
    EXPECT_EQ(ps.find("%%PageOrientation: Landscape") != std::string::npos, landscape);
}

// Landscape rows list the longer side first, since the sheet is expected with its sides already
// swapped.
INSTANTIATE_TEST_SUITE_P(Papers, PageSizes,
                         ::testing::Values(PageCase{"A4", "portrait", 595.3, 841.9},
                                           PageCase{"A4", "landscape", 841.9, 595.3},
                                           PageCase{"A3", "portrait", 841.9, 1190.6},
                                           PageCase{"usletter", "portrait", 612, 792},
                                           PageCase{"a4letter", "landscape", 792, 595.3}));

TEST_F(FileOutput, PaperPositionPlacesTheFigureOnThePage) {
    // a black line across the whole of a full-page axes shows where the content went
    gfx::set(
        fig,
        {{"PaperUnits", "inches"}, {"PaperType", "usletter"}, {"PaperPosition", {1, 2, 4, 3}}});
    // page_layout reports in points: usletter 8.5 × 11 in is 612 × 792, and PaperPosition {1, 2,
    // 4, 3} in becomes {72, 144, 288, 216}.
    PageLayout page = page_layout(fig);
    EXPECT_DOUBLE_EQ(page.paper_width, 612);
    EXPECT_DOUBLE_EQ(page.paper_height, 792);
    EXPECT_DOUBLE_EQ(page.position[0], 72);
    EXPECT_DOUBLE_EQ(page.position[1], 144);
    EXPECT_DOUBLE_EQ(page.position[2], 288);
    EXPECT_DOUBLE_EQ(page.position[3], 216);

    // At 100 dots per inch the raster covers only the 4 × 3 in paper position, giving 400 × 300
    // pixels rather than the whole sheet.
    SurfacePtr s = render_print_image(fig, 100);
    EXPECT_EQ(cairo_image_surface_get_width(s.get()), 400);
    EXPECT_EQ(cairo_image_surface_get_height(s.get()), 300);
    // paper output has a white background instead of the window's grey
    EXPECT_TRUE(near(pixel(s.get(), 2, 2), {1, 1, 1}, 2));
}

// The hook receives the cairo context, the drawing's width and height and a scale that must be
// 0.75 here (72/96), and is expected to be called exactly once for this one-page PDF.
TEST_F(FileOutput, ControlsArePaintedThroughTheHook) {
    int calls = 0;
    DrawOptions o;
    o.paint_controls = [&](cairo_t* cr, double w, double h, double scale) {
        ++calls;
        EXPECT_DOUBLE_EQ(scale, 0.75);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_rectangle(cr, 0, 0, w / 10, h / 10);
        cairo_fill(cr);
    };
    write_vector(fig, test_support::output_path("controls.pdf"), "pdf", o);
    EXPECT_EQ(calls, 1);
}

TEST_F(FileOutput, UnknownFormatsAndUnwritableFilesFailClearly) {
    EXPECT_THROW(write_vector(fig, "x.svg", "svg"), rt::Error);
    try {
        write_vector(fig, "no/such/folder/x.pdf", "pdf");
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        // The error message must contain the path exactly as the caller passed it.
        EXPECT_NE(std::string(e.what()).find("no/such/folder/x.pdf"), std::string::npos);
    }
    // a write that cannot replace its target leaves the target and no stray file behind
    const std::string occupied = test_support::output_path("occupied.pdf");
    // A directory at the target path cannot be replaced by a file, so the write has to fail and
    // the directory must survive.
    std::filesystem::create_directory(occupied);
    EXPECT_THROW(write_vector(fig, occupied, "pdf"), rt::Error);
    EXPECT_TRUE(std::filesystem::is_directory(occupied));
    // Every entry in the whole output folder is checked for .tmp, so leftovers from any earlier
    // write in the run also fail here.
    for (const auto& entry : std::filesystem::directory_iterator(TEST_OUTPUT_DIR))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    // The empty directory is removed so no entry of that name stays in the output folder.
    std::filesystem::remove(occupied);
}

}  // namespace
}  // namespace rt::render
