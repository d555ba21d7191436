// `portime` driven as a user drives it: the real input window offscreen, typed fields, a click
// on CALCULATE, then the plot window's texts and the print file.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "calc/portime/operation_table.hpp"
#include "calc/portime/operations.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/graphics/placement.hpp"
#include "runtime/render/render.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/output.hpp"
#include "runtime/ui/program.hpp"
#include "runtime/ui/realizer.hpp"
#include "tests/support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
namespace gfx = rt::gfx;
using gfx::Handle;

// Reads at most n bytes from the start of the file. The resize to gcount() trims whatever was not
// read, so a short or missing file gives a shorter or empty string instead of trailing NULs, and a
// magic-byte comparison then fails cleanly. For example, a 3-byte file read with n = 4 yields
// those 3 bytes.
std::string head_of(const fs::path& file, std::size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), std::streamsize(n));
    s.resize(std::size_t(in.gcount()));
    return s;
}

// Each test runs in a fresh scratch folder with its own copy of the port sketch, the scripted
// dialog provider and portime's operation table. The input window is opened by calling "portime".
// TearDown undoes these steps in reverse order.
class PortimeWindow : public test_support::ScratchFolderTest {
  protected:
    void SetUp() override {
        // The previous working folder is saved before the base fixture runs, so TearDown can
        // restore it before the scratch folder is removed.
        old_ = fs::current_path();
        ScratchFolderTest::SetUp();
        // The window loads the sketch by its bare name from the working folder, so the copy must
        // be in place before the folder change and before "portime" runs. The test without the
        // picture shows that a missing copy raises an error naming the file.
        fs::copy_file(fs::path(PROJECT_DATA_DIR) / "auslassmassen.bmp", dir_ / "auslassmassen.bmp");
        fs::current_path(dir_);
        rt::ui::set_dialogs(&dialogs_);
        // The table is installed and the realizer created before "portime" is called. drawnow then
        // processes what that call queued, so the tests find live widgets.
        rt::script::set_program_table(&portime::operation_table());
        rt::ui::realizer();
        portime::operation_table().call("portime");
        rt::ui::drawnow();
    }
    void TearDown() override {
        // Windows are closed and drawn away while the dialog provider is still attached. After
        // that the provider and table are detached and the old working folder comes back.
        gfx::close_all();
        rt::ui::drawnow();
        rt::ui::set_dialogs(nullptr);
        rt::script::set_program_table(nullptr);
        fs::current_path(old_);
        ScratchFolderTest::TearDown();
    }

    // Returns 0 when no object carries the tag. Tests use this to assert that a window is absent,
    // such as PlotFig after a refused calculation.
    static Handle find(const char* tag) {
        const auto h = gfx::findobj({{"Tag", tag}});
        return h.empty() ? 0 : h.front();
    }
    static QWidget* widget(Handle h) { return rt::ui::realizer().control(h); }

    // Replaces a field's text as a user does: select everything, type.
    void type(const char* tag, const std::string& text) {
        // Focus, select-all and Delete empty the field even when the new text is empty, and the
        // typed keys then fill it. The final ASSERT checks that the graphics object's String
        // followed the widget. Because it sits in a void helper, a failure only leaves the helper,
        // not the test.
        auto* edit = qobject_cast<QLineEdit*>(widget(find(tag)));
        ASSERT_NE(edit, nullptr) << tag;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromStdString(text));
        ASSERT_EQ(gfx::get(find(tag), "String").text(), text);
    }
    // Clicks only the first pushbutton whose String matches and returns at once. drawnow lets the
    // callback's windows appear before the caller looks. FAIL is reached only when no such button
    // exists.
    static void click(const char* label) {
        for (Handle h : gfx::findobj({{"Style", "pushbutton"}, {"String", label}})) {
            auto* b = qobject_cast<QPushButton*>(widget(h));
            ASSERT_NE(b, nullptr);
            QTest::mouseClick(b, Qt::LeftButton);
            rt::ui::drawnow();
            return;
        }
        FAIL() << "no button " << label;
    }
    // The result block as drawn: texts of the plot window's lowest axes.
    static std::vector<std::string> result_block() {
        // Only texts in FixedWidth font count as the result block. They are sorted alphabetically
        // so that lookups do not depend on drawing order. The block is empty when there is no plot
        // window.
        std::vector<std::string> out;
        const Handle fig = find("PlotFig");
        if (!fig) return out;
        for (Handle t : gfx::findobj(fig, {{"Type", "text"}, {"FontName", "FixedWidth"}}))
            out.push_back(gfx::get(t, "String").text());
        std::sort(out.begin(), out.end());
        return out;
    }
    static bool has_text(const std::string& s) {
        const auto b = result_block();
        return std::find(b.begin(), b.end(), s) != b.end();
    }

    fs::path old_;
    rt::ui::ScriptedDialogs dialogs_;
};

TEST_F(PortimeWindow, StartsWithTheDefaultsAndThePicture) {
    const auto figs = gfx::findobj({{"Tag", "Main Figure"}});
    ASSERT_EQ(figs.size(), 1u);
    EXPECT_EQ(gfx::get(figs[0], "Name").text(), "Exhaust Time Area");
    EXPECT_EQ(gfx::get(figs[0], "NumberTitle").text(), "off");
    const std::pair<const char*, const char*> defaults[] = {{"Bore", "63"},
                                                            {"Stroke", "60"},
                                                            {"Rod", "110"},
                                                            {"RPM", "7500"},
                                                            {"ExhaustOpening", "33"},
                                                            {"ExhaustCloseing", "60"},
                                                            {"TransferOpening", "48"},
                                                            {"Width@Top", "45"},
                                                            {"Width@Transfer", "43"},
                                                            {"RadiusUp", "8"},
                                                            {"RadiusDown", "15"},
                                                            {"UpperRounding", "0"},
                                                            {"PrintFile", "portime.ps"}};
    // Every field must exist, show its default and use normalized units, so it scales with the
    // window.
    for (auto [tag, value] : defaults) {
        ASSERT_NE(find(tag), 0) << tag;
        EXPECT_EQ(gfx::get(find(tag), "String").text(), value) << tag;
        EXPECT_EQ(gfx::get(find(tag), "Units").text(), "normalized") << tag;
    }
    const auto images = gfx::findobj(figs[0], {{"Type", "image"}});
    ASSERT_EQ(images.size(), 1u);
    // The image's Parent is stored as a number and turned back into a handle to reach its axes.
    const Handle ax = gfx::get(images[0], "Parent").number();
    EXPECT_EQ(gfx::get(ax, "Position").numbers(), (std::vector<double>{0.47, 0.1, 0.52, 0.85}));
    EXPECT_TRUE(gfx::get(ax, "XTick").is_empty());
    // At the window's first size the sketch shows pixel for pixel, so its small labels stay
    // sharp.
    const QWidget* client_area = rt::ui::realizer().client_area(figs[0]);
    ASSERT_NE(client_area, nullptr);
    // plot_box gives the axes' drawn box in pixels. Its width and height ([2], [3]) must match the
    // bitmap's size within one pixel.
    const auto box = rt::render::plot_box(ax, client_area->width(), client_area->height());
    const gfx::Picture sketch = rt::ui::imread("auslassmassen.bmp");
    EXPECT_NEAR(box[2], sketch.width, 1);
    EXPECT_NEAR(box[3], sketch.height, 1);
    // The picture fills the right of the window (kept beside the test program for a look).
    const gfx::Picture shot = rt::ui::getframe(figs[0]);
    rt::ui::imwrite(shot, test_support::output_path("input_window.png"), "png");
    // Samples the pixel at half the height and three quarters of the width, with three bytes per
    // pixel. In an 800×600 shot that is byte (300·800 + 600)·3. The check rejects an equal-channel
    // grey between 190 and 220.
    const auto* px =
        &shot.rgb[std::size_t(((shot.height / 2) * shot.width + shot.width * 3 / 4) * 3)];
    EXPECT_FALSE(px[0] == px[1] && px[1] == px[2] && px[0] > 190 &&
                 px[0] < 220);  // not the window's grey
}

TEST_F(PortimeWindow, WithoutItsPictureTheWindowStillCalculates) {
    fs::remove(dir_ / "auslassmassen.bmp");
    // Without the sketch the "portime" call throws an error naming the file. The window it built
    // is still left standing and can calculate the defaults.
    try {
        portime::operation_table().call("portime");
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_NE(std::string(e.what()).find("auslassmassen.bmp"), std::string::npos) << e.what();
    }
    rt::ui::drawnow();
    EXPECT_EQ(gfx::findobj({{"Tag", "Main Figure"}}).size(), 1u);
    click("CALCULATE");
    EXPECT_TRUE(has_text("Total Area        : 1051.84mm²"));
}

TEST_F(PortimeWindow, OperationTableNamesTheOperationsWithTheirCounts) {
    const struct {
        const char* name;
        int in, out;
    } expected[] = {{"portime", 0, 0},   {"calc_auslass", 0, 0}, {"get_pdf_file", 0, 0},
                    {"print_fig", 1, 0}, {"imagesc", -1, 1},     {"imread", -1, 3},
                    {"clf", -1, 1},      {"subplot", 4, 1},      {"isdir", 1, 1}};
    // Names, input counts and output counts must appear in exactly this order. The call below
    // gives one argument to an operation declared with 0 inputs and must throw.
    const auto& ops = portime::operation_table().operations();
    ASSERT_EQ(ops.size(), std::size(expected));
    for (std::size_t i = 0; i < ops.size(); ++i) {
        EXPECT_EQ(ops[i].name, expected[i].name);
        EXPECT_EQ(ops[i].inputs, expected[i].in) << ops[i].name;
        EXPECT_EQ(ops[i].outputs, expected[i].out) << ops[i].name;
    }
    EXPECT_THROW(portime::operation_table().call("calc_auslass", {1.0}), rt::Error);
}

TEST_F(PortimeWindow, DefaultsCalculateDrawAtOneToOneAndPrintPostScript) {
    click("CALCULATE");
    const Handle fig = find("PlotFig");
    ASSERT_NE(fig, 0);
    EXPECT_EQ(gfx::get(fig, "Name").text(), "Exhaust Plot");
    for (const char* s :
         {"Timing Exhaust    : 184.45° /33.00mm", "Timing Transfer   : 120.57° /48.00mm",
          "Total Area        : 1051.84mm²", "Mean Exhaust-TA   : 15.73 @ 7500rpm",
          "Mean Blowdown-TA  : 12.16 @ 7500rpm", "Closeing Exhaust  : 60.00mm",
          "Width at Top      : 45.00mm", "Width at Transfer : 43.00mm",
          "Upper Radius      : 8.00mm", "Lower Radius      : 15.00mm",
          "Rounding          : 0.00mm"})
        EXPECT_TRUE(has_text(s)) << s;
    const auto block = result_block();
    ASSERT_EQ(block.size(), 12u);
    EXPECT_TRUE(has_text("Maximal Width     : 43.90mm / 69.6791%"));

    // The port map's axes are as many centimetres wide as the developed bore in mm / 10.
    const auto maps = gfx::findobj(fig, {{"Type", "axes"}});
    // Picks the port map as the axes whose x range starts below zero and whose y range is the 60
    // mm stroke. If several match, the last one wins.
    Handle map = 0;
    for (Handle ax : maps)
        if (gfx::get(ax, "XLim").numbers().at(0) < 0 &&
            gfx::get(ax, "YLim").numbers() == std::vector<double>{0, 60})
            map = ax;
    ASSERT_NE(map, 0);
    EXPECT_EQ(gfx::get(fig, "Units").text(), "centimeters");
    const auto pos = gfx::get(fig, "Position").numbers();
    const auto ax_pos = gfx::get(map, "Position").numbers();
    // The developed bore is 63π ≈ 197.92 mm, so 19.79 cm. The figure's width in centimetres times
    // the map's normalized width must equal it, and the 60 mm stroke must give 6 cm of height.
    const double developed_cm = 63 * std::numbers::pi / 10;
    EXPECT_NEAR(pos[2] * ax_pos[2], developed_cm, 1e-9);
    EXPECT_NEAR(pos[3] * ax_pos[3], 6.0, 1e-9);
    EXPECT_EQ(pos[0], 1);
    EXPECT_EQ(pos[1], 1);
    // And on the screen: the drawn plot box measures the same.
    const QWidget* client_area = rt::ui::realizer().client_area(fig);
    ASSERT_NE(client_area, nullptr);
    const auto box = rt::render::plot_box(map, client_area->width(), client_area->height());
    // Converts the drawn box from pixels to centimetres with the screen's pixels per inch. The
    // tolerance is two pixels expressed in centimetres.
    const double ppi = gfx::screen_ppi(gfx::tree());
    EXPECT_NEAR(box[2] / ppi * 2.54, developed_cm, 2.54 / ppi * 2);
    EXPECT_NEAR(box[3] / ppi * 2.54, 6.0, 2.54 / ppi * 2);

    // The print file, landscape A4 page.
    const std::string ps = head_of(dir_ / "portime.ps", 2000);
    EXPECT_EQ(ps.substr(0, 4), "%!PS");
    EXPECT_NE(ps.find("842 595"), std::string::npos);  // an A4 sheet on its side, in points
    EXPECT_EQ(gfx::get(fig, "PaperOrientation").text(), "landscape");
    EXPECT_EQ(gfx::get(fig, "PaperUnits").text(), "inches");
    EXPECT_EQ(gfx::get(fig, "PaperPosition").numbers(),
              (std::vector<double>{0.25, 0.25, 11.1, 7.7}));

    // A second calculation reuses the one plot window.
    click("CALCULATE");
    EXPECT_EQ(gfx::findobj({{"Tag", "PlotFig"}}).size(), 1u);
    EXPECT_EQ(result_block().size(), 12u);
}

// The picture on the screen: the black port in the map's middle, a white page around the
// plots; kept as exhaust_plot.png beside the test program for a look.
TEST_F(PortimeWindow, PlotWindowShowsThePortMap) {
    type("PrintFile", "");
    click("CALCULATE");
    const Handle fig = find("PlotFig");
    ASSERT_NE(fig, 0);
    const gfx::Picture pic = rt::ui::getframe(fig);
    rt::ui::imwrite(pic, test_support::output_path("exhaust_plot.png"), "png");
    ASSERT_GT(pic.width, 500);
    // Counts pixels whose three channels are all below 60 and returns their share of the
    // rectangle. `all` is advanced in the inner loop header.
    auto dark = [&](int x0, int y0, int x1, int y1) {
        int n = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) {
                const auto* px = &pic.rgb[std::size_t((y * pic.width + x) * 3)];
                n += px[0] < 60 && px[1] < 60 && px[2] < 60;
            }
        return double(n) / all;
    };
    const int w = pic.width, h = pic.height;
    // The port (about 44 of 198 mm wide, 27 of 60 mm high) fills the middle of the map...
    EXPECT_GT(dark(w / 2 - w / 20, h / 3, w / 2 + w / 20, h / 3 + h / 20), 0.9);
    // ...but not its left quarter, where the wall is bare.
    EXPECT_LT(dark(w / 5, h / 4, w / 5 + w / 20, h / 4 + h / 20), 0.1);
}

// These figures match the time-area unit cases for rounding 5 and equal widths. The field values
// are typed in before each press.
TEST_F(PortimeWindow, ChangedPortsGiveTheirResults) {
    const struct {
        const char* top;
        const char* transfer;
        const char* rounding;
        const char* area;
        const char* exhaust;
        const char* blowdown;
    } cases[] = {
        {"45", "43", "5", "1037.16", "15.42", "11.62"},
        {"43", "43", "0", "1036.97", "15.49", "11.91"},
    };
    // Emptying the print file first means no press writes anything, which the check after the loop
    // relies on.
    type("PrintFile", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        type("Width@Top", c.top);
        type("Width@Transfer", c.transfer);
        type("UpperRounding", c.rounding);
        click("CALCULATE");
        EXPECT_TRUE(has_text(std::string("Total Area        : ") + c.area + "mm²"));
        EXPECT_TRUE(has_text(std::string("Mean Exhaust-TA   : ") + c.exhaust + " @ 7500rpm"));
        EXPECT_TRUE(has_text(std::string("Mean Blowdown-TA  : ") + c.blowdown + " @ 7500rpm"));
    }
    // An empty print-file field writes nothing.
    EXPECT_FALSE(fs::exists(dir_ / "portime.ps"));
}

TEST_F(PortimeWindow, TopNarrowerThanTransferEndsTheCallbackAndDrawsNothing) {
    // A top narrower than the transfer width is refused. The message must reach both stderr and an
    // error dialog, and neither a plot window nor a print file may appear.
    type("Width@Top", "43");
    type("Width@Transfer", "45");
    ::testing::internal::CaptureStderr();
    click("CALCULATE");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "x1 has to be larger than x2\n");
    // the console alone would leave a desktop user without an answer
    const auto errors = dialogs_.requests(rt::ui::DialogKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "x1 has to be larger than x2");
    EXPECT_EQ(errors[0].title, "Error Dialog");
    EXPECT_EQ(find("PlotFig"), 0);
    EXPECT_FALSE(fs::exists(dir_ / "portime.ps"));

    // An existing plot keeps what it showed.
    type("Width@Top", "45");
    type("Width@Transfer", "43");
    // A valid press draws the default result before the same refusal is repeated, to show that a
    // refused press leaves the drawn block untouched.
    click("CALCULATE");
    type("Width@Top", "43");
    type("Width@Transfer", "45");
    ::testing::internal::CaptureStderr();
    click("CALCULATE");
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(has_text("Total Area        : 1051.84mm²"));
}

TEST_F(PortimeWindow, UnusableFieldsAreNamedInAnErrorDialog) {
    const struct {
        const char* tag;
        const char* text;
        const char* message;
    } cases[] = {
        {"Bore", "", "'Bore' must be a number."},
        {"RPM", "75OO", "'Target RPM' must be a number."},
        {"Rod", "25", "'Rod' must be longer than half the stroke."},
        {"ExhaustCloseing", "65", "'Exhaust Closeing' must lie within the stroke (0 to 60 mm)."},
        {"RadiusUp", "30", "The radii are too large for the port."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // The field's text before the case is kept and typed back at the end, so each case starts
        // from the defaults. Dialogs are cleared first so that only this case's error is counted.
        const std::string before = gfx::get(find(c.tag), "String").text();
        dialogs_.clear();
        type(c.tag, c.text);
        click("CALCULATE");
        const auto errors = dialogs_.requests(rt::ui::DialogKind::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].message, c.message);
        EXPECT_EQ(find("PlotFig"), 0);
        EXPECT_FALSE(fs::exists(dir_ / "portime.ps"));
        type(c.tag, before);
    }
}

// A port 22 mm high with corner radii of 8 and 15 mm: the corners overlap, and the port is
// still drawn and computed.
TEST_F(PortimeWindow, ShortPortWithOverlappingCornersCalculates) {
    // An opening at 33 mm and a closing at 55 mm give a port 22 mm high. Its 8 and 15 mm corners
    // overlap, yet all 12 result lines must be free of NaN.
    type("ExhaustCloseing", "55");
    click("CALCULATE");
    EXPECT_TRUE(dialogs_.requests(rt::ui::DialogKind::Error).empty());
    ASSERT_NE(find("PlotFig"), 0);
    EXPECT_TRUE(has_text("Closeing Exhaust  : 55.00mm"));
    const auto block = result_block();
    ASSERT_EQ(block.size(), 12u);
    for (const auto& s : block) EXPECT_EQ(s.find("NaN"), std::string::npos) << s;
    EXPECT_TRUE(fs::exists(dir_ / "portime.ps"));
}

// A suffix the writer does not know, including ".dxf", ".JPG" and the dot in "sub.dir", gives
// PostScript. Only a name with no dot at all gives a bitmap.
TEST_F(PortimeWindow, PrintFileFollowsItsSuffix) {
    // A ".dxf" name is PostScript in this calculator; upper-case suffixes match nothing.
    const struct {
        const char* name;
        std::string magic;
    } cases[] = {
        {"port.dxf", "%!PS"}, {"port.JPG", "%!PS"},     {"port.pdf", "%PDF"},
        {"port", "BM"},       {"port.png", "\x89PNG"},  {"port.jpg", "\xFF\xD8"},
        {"port.tif", "II*"},  {"sub.dir/port", "%!PS"},
    };
    // The folder must exist so that the "sub.dir/port" case can be written at all.
    fs::create_directories(dir_ / "sub.dir");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        type("PrintFile", c.name);
        click("CALCULATE");
        // head_of returns fewer bytes for a missing file, so a file that was never written fails
        // the comparison.
        EXPECT_EQ(head_of(dir_ / c.name, c.magic.size()), c.magic);
    }
}

TEST_F(PortimeWindow, UnwritablePrintFileEndsTheCallbackAfterDrawing) {
    // A folder that does not exist cannot be written to. The plot is still drawn, stderr gets a
    // message, and the writer does not create the folder.
    type("PrintFile", (dir_ / "missing" / "port.ps").string());
    ::testing::internal::CaptureStderr();
    click("CALCULATE");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(err.empty());
    EXPECT_TRUE(has_text("Total Area        : 1051.84mm²"));
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(PortimeWindow, ChooserOpensInTheFieldsFolderAndFillsTheField) {
    fs::create_directories(dir_ / "out");
    type("PrintFile", (dir_ / "out" / "a.png").string());
    // The chooser opens in the folder of the field's path, with a trailing slash. The field then
    // takes the folder and name from the answer, "/elsewhere/map.pdf", rather than the start
    // folder. Answering must not change the working folder.
    dialogs_.answer_file("map.pdf", "/elsewhere/");
    click("...");
    auto saves = dialogs_.requests(rt::ui::DialogKind::SaveFile);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].title, "Print File Name");
    EXPECT_EQ(saves[0].folder, (dir_ / "out").string() + "/");
    // Seven filters, starting with PNG and ending with "All Files". None offers DXF, since this
    // calculator writes no DXF.
    ASSERT_EQ(saves[0].filters.size(), 7u);
    EXPECT_EQ(saves[0].filters.front().pattern, "*.png");
    EXPECT_EQ(saves[0].filters.back().label, "All Files");
    for (const auto& f : saves[0].filters) EXPECT_NE(f.pattern, "*.dxf");
    EXPECT_EQ(gfx::get(find("PrintFile"), "String").text(), "/elsewhere/map.pdf");
    EXPECT_EQ(fs::current_path(), dir_);

    // A bare name or a missing folder: the working folder; cancelling changes nothing.
    dialogs_.clear();
    // For a folder that does not exist the chooser gets an empty start folder. The cancelled
    // answer leaves the field's text as typed.
    type("PrintFile", "/no/such/folder/x.ps");
    dialogs_.answer_cancel();
    click("...");
    saves = dialogs_.requests(rt::ui::DialogKind::SaveFile);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].folder, "");
    EXPECT_EQ(gfx::get(find("PrintFile"), "String").text(), "/no/such/folder/x.ps");
}

}  // namespace
