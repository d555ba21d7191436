/*
 * Tests how a print target is chosen from a file name and what printing a figure does.
 * print_suffix takes the text from the last "." anywhere in the path, or ".bmp" when there is
 * none. print_device maps that suffix, case-sensitively, to a device flag and falls back to
 * "-dpsc". ".dxf" maps to an empty flag only when the DXF outline is in use. print_file_filters
 * lists the save dialog's rows, with the DXF row only in that case. print_fig hands a ".dxf" name
 * to a write_dxf hook instead of printing.
 */
#include "calc/print_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/graphics/object_tree.hpp"

namespace {

// Each row gives the expected suffix and the device with and without the DXF outline; only ".dxf"
// differs between the two columns.
TEST(PrintFile, SuffixChoosesTheDeviceExactly) {
    const struct {
        const char* name;
        const char* suffix;
        const char* head;     // with the DXF outline
        const char* portime;  // without it
    } cases[] = {
        {"head_print.bmp", ".bmp", "-dbmp", "-dbmp"},
        {"portime.ps", ".ps", "-dpsc", "-dpsc"},
        {"a.jpg", ".jpg", "-djpeg", "-djpeg"},
        {"a.jpeg", ".jpeg", "-djpeg", "-djpeg"},
        {"a.png", ".png", "-dpng", "-dpng"},
        {"a.tif", ".tif", "-dtiff", "-dtiff"},
        {"a.tiff", ".tiff", "-dtiff", "-dtiff"},
        {"a.pdf", ".pdf", "-dpdf", "-dpdf"},
        {"a.dxf", ".dxf", "", "-dpsc"},
        // exact, case-sensitive comparison
        {"plot.JPG", ".JPG", "-dpsc", "-dpsc"},
        {"plot.DXF", ".DXF", "-dpsc", "-dpsc"},
        // no "." anywhere: a BMP picture under the name as typed
        {"/work/plot", ".bmp", "-dbmp", "-dbmp"},
        // a "." in a folder name counts
        {"/data.old/plot", ".old/plot", "-dpsc", "-dpsc"},
        {"plot.", ".", "-dpsc", "-dpsc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(calc::print_suffix(c.name), c.suffix);
        EXPECT_EQ(calc::print_device(c.name, true), c.head);
        EXPECT_EQ(calc::print_device(c.name, false), c.portime);
    }
}

TEST(PrintFile, FilterRowsInOrderWithDxfOnlyForTheHead) {
    const auto portime = calc::print_file_filters(false);
    const auto head = calc::print_file_filters(true);
    const char* expected[][2] = {{"*.png", "PNG Image"}, {"*.jpg", "JPEG Image"},
                                 {"*.bmp", "BMP Image"}, {"*.tiff", "TIFF Image"},
                                 {"*.ps", "PS Files"},   {"*.pdf", "PDF Files"},
                                 {"*.dxf", "DXF Files"}, {"*.*", "All Files"}};
    ASSERT_EQ(head.size(), 8u);
    ASSERT_EQ(portime.size(), 7u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(head[i].pattern, expected[i][0]);
        EXPECT_EQ(head[i].label, expected[i][1]);
        // Head rows 0 to 5 match the same portime rows, and head's "*.*" row 7 is portime row 6.
        // Head's DXF row 6 has no portime counterpart, so it gets 99 and is skipped.
        const std::size_t j = i < 6 ? i : i == 7 ? 6 : 99;
        if (j == 99) continue;
        EXPECT_EQ(portime[j].pattern, expected[i][0]);
        EXPECT_EQ(portime[j].label, expected[i][1]);
    }
}

// The head's way: a ".dxf" name goes to its outline writer and nothing is printed, while the
// window still gets the page and the renderer.
TEST(PrintFile, DxfHookWritesInPlaceOfPrinting) {
    namespace gfx = rt::gfx;
    const auto file =
        (std::filesystem::temp_directory_path() / "print_file_test_outline.dxf").string();
    // Removing the file first means the exists check below proves nothing was printed to it.
    std::filesystem::remove(file);
    // The figure starts with a zbuffer renderer and centimeter units, so the checks below show
    // print_fig replaced both even though it was given no handle.
    const gfx::Handle fig = gfx::figure({{"Renderer", "zbuffer"}, {"PaperUnits", "centimeters"}});
    std::vector<std::string> written;
    calc::print_fig(
        file, {.write_dxf = [&](const std::string& f) { written.push_back(f); }, .drawnow = false});
    EXPECT_EQ(written, std::vector<std::string>{file});
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(gfx::get(fig, "PaperUnits").text(), "inches");
    EXPECT_EQ(gfx::get(fig, "PaperType").text(), "A4");
    EXPECT_EQ(gfx::get(fig, "PaperOrientation").text(), "landscape");
    EXPECT_EQ(gfx::get(fig, "PaperPosition").numbers(),
              (std::vector<double>{0.25, 0.25, 11.1, 7.7}));
    EXPECT_EQ(gfx::get(fig, "Renderer").text(), "painters");
    gfx::close(fig);
}

}  // namespace
