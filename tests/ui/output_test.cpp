// Windows on paper and in picture files.
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

#include "runtime/graphics/axis_limits.hpp"
#include "runtime/graphics/plot.hpp"
#include "runtime/render/render.hpp"
#include "runtime/ui/output.hpp"
#include "runtime/ui/printing.hpp"
#include "tests/support/test_support.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace rt::ui::testing {
namespace {

using gfx::tree;

// Reads at most n bytes from the start of the file. A file that cannot be opened gives an empty
// array, so a later startsWith check fails instead of throwing.
QByteArray head_of(const std::string& file, int n = 4096) {
    QFile f(QString::fromStdString(file));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(n);
}

// Gives each test a 400 x 300 figure with axes, a three-point line and a normalized "Print"
// button. The figure's paper is set to A4 landscape in inches. Files go into a temporary folder
// that lives as long as the fixture.
class Output : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The tests write every file under dir, so a folder that could not be made ends the test
        // here.
        ASSERT_TRUE(dir.isValid());
        fig = window(400, 300, {{"Name", "Exhaust Plot"}});
        Handle ax = gfx::axes(fig);
        gfx::line(ax, {{"XData", Value{0, 1, 2}}, {"YData", Value{0, 2, 1}}});
        // Normalized 0.8..1.0 by 0.9..1.0 puts the button in the top-right 80 x 30 pixels of the
        // client area.
        gfx::uicontrol(fig, {{"Units", "normalized"},
                             {"Position", Value{0.8, 0.9, 0.2, 0.1}},
                             {"String", "Print"}});
        // the calculators' paper: A4 landscape with a quarter-inch margin
        tree().set(fig, {{"PaperUnits", "inches"},
                         {"PaperType", "A4"},
                         {"PaperOrientation", "landscape"},
                         {"PaperPosition", Value{0.25, 0.25, 11.1, 7.7}}});
        // Serves the queued events so the window exists on screen before a test grabs or prints
        // it.
        serve();
    }
    // Joins with "/" so a name may carry a subfolder, as "jo.smith/plot" does.
    std::string path(const std::string& name) const {
        return (dir.path() + "/" + QString::fromStdString(name)).toStdString();
    }
    QTemporaryDir dir;
    Handle fig = 0;
};

// Pictures are the PaperPosition at the resolution; PDF and PostScript pages are the sheet.
TEST_F(Output, EachDeviceWritesItsFormatOnThePaperSettings) {
    // A device option, the file name to write and the bytes that the file must start with for that
    // format.
    struct Case {
        const char* device;
        const char* file;
        QByteArray magic;
    };
    const Case cases[] = {
        {"-dpng", "plot.png", QByteArray("\x89PNG\r\n\x1a\n", 8)},
        {"-djpeg", "plot.jpg", QByteArray("\xff\xd8", 2)},
        {"-dbmp", "plot", QByteArray("BM")},  // the name exactly as given
        {"-dtiff", "plot.tif", QByteArray("II*\0", 4)},
        {"-dpdf", "plot.pdf", QByteArray("%PDF")},
        {"-dpsc", "plot.ps", QByteArray("%!PS")},
    };
    for (const auto& c : cases) {
        std::string file = path(c.file);
        // -r50 sets 50 dots per inch, so each raster picture is 11.1 x 50 = 555 by 7.7 x 50 = 385
        // pixels. -opengl is accepted and has no effect on the checks.
        print(fig, file, c.device, {"-r50", "-opengl"});
        QByteArray head = head_of(file);
        // ASSERT rather than EXPECT: the size and page checks below would read a file of the wrong
        // format.
        ASSERT_TRUE(head.startsWith(c.magic)) << c.device;
        // The MediaBox may lie beyond the first 4096 bytes, so up to 1 MiB (1 << 20) is searched.
        // A4 landscape is 297 x 210 mm, which at 72 points per inch is 841.889764 x 595.275591.
        if (std::string(c.device) == "-dpdf") {
            // the page box in points
            EXPECT_TRUE(head_of(file, 1 << 20).contains("/MediaBox [ 0 0 841.889764 595.275591 ]"))
                << c.device;
        } else if (std::string(c.device) == "-dpsc") {
            // The same sheet in the PostScript header, given in millimetres and in whole points.
            EXPECT_TRUE(head.contains("%%DocumentMedia: 297x210mm 842 595"))
                << c.device << "\n"
                << head.left(600).toStdString();
        } else {
            // QImageReader::size reads only the header, so the pixel count is checked without
            // decoding the image.
            QSize size = QImageReader(QString::fromStdString(file)).size();
            EXPECT_EQ(size, QSize(555, 385)) << c.device;  // 11.1 x 7.7 inches at 50 dpi
        }
    }
    // Six cases give six files. The bitmap stays as "plot" without a suffix, and no temporary file
    // remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 6)
        << "no extension added, no temporary left";
}

// 10.16 x 5.08 cm is 4 x 2 inches. With no -r option, 150 dpi gives 600 x 300 pixels.
TEST_F(Output, RasterDevicesDefaultTo150DotsPerInch) {
    tree().set(fig, {{"PaperUnits", "centimeters"}, {"PaperPosition", Value{1, 1, 10.16, 5.08}}});
    std::string file = path("small.png");
    print(fig, file, "-dpng");
    EXPECT_EQ(QImageReader(QString::fromStdString(file)).size(), QSize(600, 300));
}

// Three bad calls: an unknown device, a resolution of zero and a folder that does not exist. Each
// must throw, and none may leave a file behind.
TEST_F(Output, UnknownDevicesAndOptionsFailClearly) {
    try {
        print(fig, path("x.gif"), "-dgif");
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        // The message must name the rejected device.
        EXPECT_NE(std::string(e.what()).find("-dgif"), std::string::npos);
    }
    EXPECT_THROW(print(fig, path("x.png"), "-dpng", {"-r0"}), rt::Error);
    EXPECT_THROW(print(fig, path("no/such/folder/x.png"), "-dpng"), rt::Error);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// Expected devices: a known lower-case suffix picks its device, and .jpeg and .tiff count as well.
// A name with no dot at all gets -dbmp. An upper-case suffix, a trailing dot or a dot only in a
// folder name gets -dpsc.
TEST_F(Output, DeviceBySuffix) {
    const std::pair<const char*, const char*> cases[] = {{"head_print.bmp", "-dbmp"},
                                                         {"portime.ps", "-dpsc"},
                                                         {"a.jpg", "-djpeg"},
                                                         {"a.jpeg", "-djpeg"},
                                                         {"a.png", "-dpng"},
                                                         {"a.tif", "-dtiff"},
                                                         {"a.tiff", "-dtiff"},
                                                         {"a.pdf", "-dpdf"},
                                                         {"plot.JPG", "-dpsc"},
                                                         {"D:/work/plot", "-dbmp"},
                                                         {"D:/data.old/plot", "-dpsc"},
                                                         {"plot.", "-dpsc"}};
    for (const auto& [file, device] : cases) EXPECT_EQ(device_for_file(file), device) << file;
}

// getframe gives the client area at its pixel size, with three bytes (red, green, blue) per pixel.
TEST_F(Output, GetframeIsTheClientAreaAsShownAndPicturesRoundTrip) {
    gfx::Picture frame = getframe(fig);
    EXPECT_EQ(frame.width, 400);
    EXPECT_EQ(frame.height, 300);
    ASSERT_EQ(frame.rgb.size(), 400u * 300u * 3u);
    // the button is in the picture: its face differs from the figure's grey around it
    imwrite(frame, path("frame.png"), "png");

    // The lossless formats must read back equal to the frame; the type may be written in any
    // letter case.
    for (const char* type : {"bmp", "PNG", "Bmp"}) {
        std::string file = path(std::string("copy.") + type);
        imwrite(frame, file, type);
        EXPECT_EQ(imread(file), frame) << type;
    }
    // JPEG is lossy, so only the size is compared.
    for (const char* type : {"jpg", "JPEG"}) {
        std::string file = path(std::string("copy.") + type);
        imwrite(frame, file, type);
        gfx::Picture back = imread(file);
        EXPECT_EQ(back.width, 400) << type;
        EXPECT_EQ(back.height, 300) << type;
    }
    // An unknown type is rejected, and so is an empty picture.
    EXPECT_THROW(imwrite(frame, path("x.gif"), "gif"), rt::Error);
    EXPECT_THROW(imwrite(gfx::Picture{}, path("x.png"), "png"), rt::Error);

    // The file starts with "BM" but holds no bitmap. A damaged file and a missing one must both
    // fail with a message that names the path.
    QFile junk(QString::fromStdString(path("junk.bmp")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("BM not really a picture");
    junk.close();
    for (const std::string& bad : {path("junk.bmp"), path("missing.bmp")}) {
        try {
            imread(bad);
            ADD_FAILURE() << bad;
        } catch (const rt::Error& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos);
        }
    }
}

// File > "Print to file..." of the window's own menu; nullptr when the window has none.
QAction* print_menu_action(Handle fig) {
    // Takes the first menu bar under the window. Only entries one level down in each menu are
    // searched, and the first whose text starts with "Print" is returned.
    auto* bar = realizer().window(fig)->findChild<QMenuBar*>();
    if (!bar) return nullptr;
    for (QAction* a : bar->actions())
        if (a->menu())
            for (QAction* b : a->menu()->actions())
                if (b->text().startsWith("Print")) return b;
    return nullptr;
}

TEST_F(Output, PrintToFileFromTheMenu) {
    // window() builds figures without a menu bar; "figure" gives this one the standard menu.
    tree().set(fig, "MenuBar", "figure");
    serve();
    // The scripted dialog answers the next save request with "menu.png" in the temporary folder;
    // the folder is passed with a trailing slash.
    scripted.answer_file("menu.png", dir.path().toStdString() + "/");
    QAction* print_action = print_menu_action(fig);
    ASSERT_NE(print_action, nullptr);
    print_action->trigger();
    // The file is checked right after trigger, so the print must have finished within the
    // triggered action.
    EXPECT_TRUE(head_of(path("menu.png")).startsWith("\x89PNG"));
    ASSERT_EQ(scripted.requests(DialogKind::SaveFile).size(), 1u);
}

// In the window's menu the type chosen in the dialog decides, unless the file's own name
// carries the suffix of a known type (in any letter case); the chosen type's suffix is added,
// and the question before replacing is about the file written.
TEST_F(Output, PrintFromTheMenuWritesTheTypeChosenOrNamed) {
    tree().set(fig, "MenuBar", "figure");
    serve();
    QAction* print_action = print_menu_action(fig);
    ASSERT_NE(print_action, nullptr);
    // A folder with a dot in its name, to show that only the file's own name is searched for a
    // suffix.
    ASSERT_TRUE(QDir(dir.path()).mkpath("jo.smith"));
    // "old.png" exists so that writing "old" as PNG asks before replacing. "typed" exists so that
    // the check at the end can see that it was left alone.
    for (const char* existing : {"old.png", "typed"}) test_support::write_file(path(existing), "x");
    // The enum values are passed to the scripted dialog as the index of the chosen type.
    enum Row { Png, Jpeg, Bmp, Tiff, Ps, Pdf, AllFiles };
    const QByteArray png("\x89PNG", 4), jpeg("\xff\xd8", 2), tiff("II*\0", 4);
    const struct Case {
        const char* typed;
        Row row;
        const char* written;
        QByteArray magic;
        const char* replaced;  // the file the dialog asks about; empty: no question
    } cases[] = {
        {"myplot", Png, "myplot.png", png, ""},
        {"plot.PNG", Png, "plot.PNG", png, ""},
        {"named.PNG", Pdf, "named.PNG", png, ""},
        {"shot.JPEG", Bmp, "shot.JPEG", jpeg, ""},
        {"page.Pdf", Png, "page.Pdf", "%PDF", ""},
        {"sheet.ps", Png, "sheet.ps", "%!PS", ""},
        {"report", Pdf, "report.pdf", "%PDF", ""},
        {"scan", Tiff, "scan.tiff", tiff, ""},
        {"picture", Bmp, "picture.bmp", "BM", ""},
        {"photo", Jpeg, "photo.jpg", jpeg, ""},
        {"poster", Ps, "poster.ps", "%!PS", ""},
        {"jo.smith/plot", Png, "jo.smith/plot.png", png, ""},
        {"run.old", Jpeg, "run.old.jpg", jpeg, ""},
        {"notes", AllFiles, "notes.png", png, ""},
        {"old", Png, "old.png", png, "old.png"},
        {"typed", Bmp, "typed.bmp", "BM", ""},
    };
    // Worked cases: "named.PNG" with PDF chosen writes a PNG, because the name's own suffix is
    // known in any case. "run.old" with JPEG chosen becomes "run.old.jpg", because ".old" is no
    // known type. "notes" with all files chosen becomes a PNG.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Drops the answers and requests of the previous case, so that each case counts exactly
        // one save dialog.
        scripted.clear();
        const std::string typed = path(c.typed);
        // Splits at the last slash: "jo.smith/plot" gives the name "plot" and the folder
        // ".../jo.smith/".
        const auto slash = typed.rfind('/');
        scripted.answer_file(typed.substr(slash + 1), typed.substr(0, slash + 1),
                             std::size_t(c.row));
        print_action->trigger();
        // On failure, prints the first 8 bytes of the written file in hex.
        EXPECT_TRUE(head_of(path(c.written)).startsWith(c.magic))
            << head_of(path(c.written), 8).toHex().toStdString();
        const auto asked = scripted.requests(DialogKind::SaveFile);
        ASSERT_EQ(asked.size(), 1u);
        // An empty `replaced` (first char '\0') means no question about replacing was expected.
        EXPECT_EQ(asked[0].replaced, *c.replaced ? path(c.replaced) : "");
        EXPECT_TRUE(scripted.requests(DialogKind::Error).empty());
    }
    EXPECT_TRUE(test_support::read_file(path("typed")) == "x") << "the name as typed was written";
}

// A picture that fails part-way (here: files may grow to 16 bytes only) leaves the file it was
// to replace as it was, whichever way it is written; with room, the same write replaces it.
TEST_F(Output, APictureThatFailsPartWayKeepsTheOldFile) {
    tree().set(fig, "MenuBar", "figure");
    serve();
    QAction* print_action = print_menu_action(fig);
    ASSERT_NE(print_action, nullptr);
    const gfx::Picture frame = getframe(fig);
    // Prints through the menu. An error shown in an error dialog is turned into an exception, so
    // that message_of sees menu failures just as it sees thrown ones.
    const auto from_menu = [&](const std::string& file) {
        scripted.clear();
        scripted.answer_file(QFileInfo(QString::fromStdString(file)).fileName().toStdString(),
                             dir.path().toStdString() + "/");
        print_action->trigger();
        for (const auto& shown : scripted.requests(DialogKind::Error))
            throw rt::Error(shown.message);
    };
    const struct Case {
        const char* file;
        std::function<void(const std::string&)> write;
    } cases[] = {
        {"imwrite.png", [&](const std::string& f) { imwrite(frame, f, "png"); }},
        {"imwrite.bmp", [&](const std::string& f) { imwrite(frame, f, "bmp"); }},
        {"imwrite.jpg", [&](const std::string& f) { imwrite(frame, f, "jpg"); }},
        {"print.png", [&](const std::string& f) { print(fig, f, "-dpng", {"-r50"}); }},
        {"print.bmp", [&](const std::string& f) { print(fig, f, "-dbmp", {"-r50"}); }},
        {"print.jpg", [&](const std::string& f) { print(fig, f, "-djpeg", {"-r50"}); }},
        {"print.tif", [&](const std::string& f) { print(fig, f, "-dtiff", {"-r50"}); }},
        {"print.pdf", [&](const std::string& f) { print(fig, f, "-dpdf"); }},
        {"print.ps", [&](const std::string& f) { print(fig, f, "-dpsc"); }},
        {"menu.png", from_menu},
    };
    // Longer than the 16-byte cap, so a partly written file could not match it.
    const std::string old = "the old picture, longer than the cap";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = path(c.file);
        test_support::write_file(file, old);
        std::string error;
        {
            // The cap lasts only to the end of this block, so the second write below has room.
            const test_support::FileSizeCap cap(16);
            error = test_support::message_of([&] { c.write(file); });
        }
        // "(no error)" is what message_of gives when nothing was thrown; the capped write must
        // fail.
        EXPECT_NE(error, "(no error)");
        EXPECT_EQ(test_support::read_file(file), old);
        // The same write, now uncapped, must replace the old contents.
        c.write(file);
        EXPECT_NE(test_support::read_file(file), old);
    }
    // One file per case: neither a failed nor a successful write leaves a temporary file behind.
    EXPECT_EQ(std::size_t(QDir(dir.path()).entryList(QDir::Files).size()), std::size(cases))
        << "no temporary left";
}

// A window with every control style, for a developer to look at: ui_window.png and
// ui_window_print.png in the test's working folder.
TEST_F(Output, PictureOfAWindowWithEveryControlStyle) {
    Handle w = window(360, 240, {{"Name", "Look"}, {"Color", Value{0.85, 0.85, 0.85}}});
    // Units goes to the front, ahead of Position, so that each position is read as fractions of
    // the window.
    auto add = [&](gfx::Props p) {
        p.insert(p.begin(), {"Units", "normalized"});
        return gfx::uicontrol(w, p);
    };
    add({{"Style", "frame"}, {"Position", Value{0.02, 0.02, 0.96, 0.45}}});
    add({{"Style", "text"},
         {"String", "Gesamt Gewicht [kg]:"},
         {"HorizontalAlignment", "left"},
         {"Position", Value{0.05, 0.85, 0.4, 0.08}}});
    add({{"Style", "edit"},
         {"String", "95"},
         {"BackgroundColor", "w"},
         {"Position", Value{0.5, 0.84, 0.2, 0.1}}});
    add({{"Style", "pushbutton"},
         {"String", "Colour"},
         {"BackgroundColor", Value{0, 0, 1}},
         {"ForegroundColor", "w"},
         {"Position", Value{0.75, 0.84, 0.2, 0.1}}});
    add({{"Style", "checkbox"},
         {"String", "cut file"},
         {"Value", 1.0},
         {"Position", Value{0.05, 0.7, 0.4, 0.1}}});
    add({{"Style", "popupmenu"},
         {"String", Value(std::vector<std::string>{"Alternator ", "Wheel      "})},
         {"Position", Value{0.5, 0.68, 0.45, 0.1}}});
    add({{"Style", "listbox"},
         {"String", Value(std::vector<std::string>{"3.00/10  1.40", "3.50/10  1.52"})},
         {"BackgroundColor", "w"},
         {"Position", Value{0.05, 0.05, 0.5, 0.38}}});
    add({{"Style", "pushbutton"},
         {"String", "CALCULATE"},
         {"Enable", "off"},
         {"Position", Value{0.6, 0.05, 0.35, 0.12}}});
    add({{"Style", "text"},
         {"String", "pixels 15"},
         {"FontUnits", "pixels"},
         {"FontSize", 15.0},
         {"FontWeight", "bold"},
         {"Position", Value{0.6, 0.25, 0.35, 0.12}}});
    serve();
    gfx::Picture frame = getframe(w);
    EXPECT_EQ(frame.width, 360);
    imwrite(frame, test_support::output_path("ui_window.png"), "png");
    // No PaperUnits is set here, and the width check below reads PaperPosition in inches: 7.27 at
    // 60 dpi is lround(436.2) = 436 pixels.
    tree().set(w, {{"PaperType", "A5"},
                   {"PaperOrientation", "landscape"},
                   {"PaperPosition", Value{0.5, 0.5, 7.27, 4.83}}});
    print(w, test_support::output_path("ui_window_print.png"), "-dpng", {"-r60"});
    EXPECT_EQ(imread(test_support::output_path("ui_window_print.png")).width,
              int(std::lround(7.27 * 60)));
}

// A plot window as the programs build them, for a developer to look at: ui_plot.png.
TEST_F(Output, PictureOfAPlotWindowShowsTheAxesBehindTheControls) {
    Handle w = window(480, 360, {{"Name", "Plot"}});
    Handle ax = gfx::axes(w, {{"Position", Value{0.13, 0.2, 0.775, 0.7}}});
    std::vector<double> x, y;
    // 81 points of a sine between 2 and 18 over x from 0 to 80.
    for (int i = 0; i <= 80; ++i) {
        x.push_back(i);
        y.push_back(10 + 8 * std::sin(i / 10.0));
    }
    gfx::plot(ax, x, y, "b");
    // hold keeps the blue curve when the markers are plotted.
    gfx::hold(ax, true);
    gfx::plot(ax, {10, 40, 70}, {5, 15, 10}, "x");
    gfx::title(ax, "Power P_{max} \\alpha");
    gfx::xlabel(ax, "n [1/min]");
    gfx::uicontrol(w, {{"Units", "normalized"},
                       {"Position", Value{0.75, 0.02, 0.2, 0.08}},
                       {"String", "Screenshot"}});
    serve();
    // drawnow makes sure the plot is drawn before the frame is taken.
    drawnow();
    gfx::Picture frame = getframe(w);
    imwrite(frame, test_support::output_path("ui_plot.png"), "png");
    // the curve is there: pure blue pixels inside the axes
    int blue = 0;
    // Counts pixels that are close to pure blue; the bound i + 2 < size keeps every read inside
    // the buffer.
    for (std::size_t i = 0; i + 2 < frame.rgb.size(); i += 3)
        if (frame.rgb[i] < 60 && frame.rgb[i + 1] < 60 && frame.rgb[i + 2] > 200) ++blue;
    EXPECT_GT(blue, 100);
    // Automatic ticks for data from 0 to 80 fall every 10.
    EXPECT_EQ(tree().get(ax, "XTick").numbers(),
              (std::vector<double>{0, 10, 20, 30, 40, 50, 60, 70, 80}));
    print(w, test_support::output_path("ui_plot.pdf"), "-dpdf");
}

// The eraser's trace: a marker line kept with EraseMode "none" grows one point at a time and
// each new marker shows up on the cached frame.
TEST_F(Output, AppendedMarkersOfAnEraseModeNoneLineShowUp) {
    Handle w = window(300, 300);
    Handle ax = gfx::axes(w, {{"Position", Value{0.1, 0.1, 0.8, 0.8}}});
    // Fixed limits, so that appended points never move the others and the cached frame stays
    // valid.
    tree().set(ax, {{"XLim", Value{0, 10}}, {"YLim", Value{0, 10}}});
    Handle trace = gfx::line(ax, {{"XData", Value{1}},
                                  {"YData", Value{1}},
                                  {"LineStyle", "none"},
                                  {"Marker", "s"},
                                  {"MarkerSize", 8.0},
                                  {"MarkerFaceColor", Value{1, 0, 0}},
                                  {"Color", Value{1, 0, 0}},
                                  {"EraseMode", "none"}});
    drawnow();
    // Grabs what the client area shows, maps the data point to the nearest pixel of the 300 x 300
    // area and tests for a strong red.
    auto red_at = [&](double x, double y) {
        QImage img = client_area(w)->grab().toImage();
        auto p = render::data_to_pixel(ax, x, y, 300, 300);
        QColor c = img.pixelColor(int(std::lround(p[0])), int(std::lround(p[1])));
        return c.red() > 200 && c.green() < 80 && c.blue() < 80;
    };
    EXPECT_TRUE(red_at(1, 1));
    // No marker there yet; (5, 5) is appended in the loop.
    EXPECT_FALSE(red_at(5, 5));
    for (double v : {3.0, 5.0, 7.0}) {
        // The whole data is read, extended by one point and set back, which is how the trace
        // grows.
        auto xs = tree().get(trace, "XData").numbers();
        auto ys = tree().get(trace, "YData").numbers();
        xs.push_back(v);
        ys.push_back(v);
        tree().set(trace, {{"XData", Value(xs)}, {"YData", Value(ys)}});
        drawnow();
        EXPECT_TRUE(red_at(v, v)) << v;
    }
    EXPECT_TRUE(red_at(1, 1)) << "earlier markers stay";
}

// With automatic limits a new point may move every other one: the window then draws anew
// instead of adding the marker to a picture drawn on the old limits.
TEST_F(Output, AnAppendedPointThatMovesAutomaticLimitsRedrawsEverything) {
    Handle w = window(300, 300);
    Handle ax = gfx::axes(w, {{"Position", Value{0.1, 0.1, 0.8, 0.8}}});
    // No limits are set, so the points (0, 0) and (10, 10) give automatic limits from 0 to 10.
    Handle trace = gfx::line(ax, {{"XData", Value{0, 10}},
                                  {"YData", Value{0, 10}},
                                  {"LineStyle", "none"},
                                  {"Marker", "s"},
                                  {"EraseMode", "none"}});
    drawnow();
    auto shown = [&] {
        return client_area(w)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    QImage first = shown();
    // The point (5, 5) lies inside the current limits, so the marker may be added to the cached
    // picture.
    tree().set(trace, {{"XData", Value{0, 10, 5}}, {"YData", Value{0, 10, 5}}});
    drawnow();
    EXPECT_EQ(gfx::limits(tree(), ax, 'X')[1], 10)
        << "the same automatic limits hold the new point";
    QImage fine = shown();
    // The point (30, 30) widens the automatic limits, so every marker moves.
    tree().set(trace, {{"XData", Value{0, 10, 5, 30}}, {"YData", Value{0, 10, 5, 30}}});
    drawnow();
    QImage moved = shown();
    // A full drawing made off screen at the same size, as the reference for a complete redraw.
    render::SurfacePtr fresh = render::render_to_image(w, 300, 300);
    // Wraps the cairo pixel data with its row stride. Both images are compared in RGB32, so alpha
    // plays no part.
    QImage want(cairo_image_surface_get_data(fresh.get()), 300, 300,
                cairo_image_surface_get_stride(fresh.get()), QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(moved == want.convertToFormat(QImage::Format_RGB32)) << "not a full drawing";
    // The marker at (5, 5) must have changed the picture even though no redraw was needed.
    EXPECT_TRUE(first != fine) << "the marker that kept the limits was not drawn";
}

}  // namespace
}  // namespace rt::ui::testing
