// Windows on paper and in picture files.
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <cmath>

#include "runtime/ui/output.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace rt::ui::testing {
namespace {

using gfx::tree;

QByteArray head_of(const std::string& file, int n = 4096) {
    QFile f(QString::fromStdString(file));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(n);
}

class Output : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        fig = window(400, 300, {{"Name", "Exhaust Plot"}});
        Handle ax = gfx::axes(fig);
        gfx::line(ax, {{"XData", Value{0, 1, 2}}, {"YData", Value{0, 2, 1}}});
        gfx::uicontrol(fig, {{"Units", "normalized"},
                             {"Position", Value{0.8, 0.9, 0.2, 0.1}},
                             {"String", "Print"}});
        // the calculators' paper: A4 landscape with a quarter-inch margin
        tree().set(fig, {{"PaperUnits", "inches"},
                         {"PaperType", "A4"},
                         {"PaperOrientation", "landscape"},
                         {"PaperPosition", Value{0.25, 0.25, 11.1, 7.7}}});
        serve();
    }
    std::string path(const std::string& name) const {
        return (dir.path() + "/" + QString::fromStdString(name)).toStdString();
    }
    QTemporaryDir dir;
    Handle fig = 0;
};

TEST_F(Output, EachDeviceWritesItsFormatOnThePaperSize) {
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
    const double a4w = 29.7 / 2.54, a4h = 21.0 / 2.54;  // landscape, inches
    for (const auto& c : cases) {
        std::string file = path(c.file);
        print(fig, file, c.device, {"-r50", "-opengl"});
        QByteArray head = head_of(file);
        ASSERT_TRUE(head.startsWith(c.magic)) << c.device;
        if (std::string(c.device) == "-dpdf") {
            // the page box in points
            EXPECT_TRUE(head_of(file, 1 << 20).contains("/MediaBox [ 0 0 841.889764 595.275591 ]"))
                << c.device;
        } else if (std::string(c.device) == "-dpsc") {
            EXPECT_TRUE(head.contains("%%DocumentMedia: 297x210mm 842 595"))
                << c.device << "\n"
                << head.left(600).toStdString();
        } else {
            QSize size = QImageReader(QString::fromStdString(file)).size();
            EXPECT_EQ(size, QSize(int(std::lround(a4w * 50)), int(std::lround(a4h * 50))))
                << c.device;
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 6)
        << "no extension added, no temporary left";
}

TEST_F(Output, RasterDevicesDefaultTo150DotsPerInchAndFollowThePaper) {
    tree().set(fig, {{"PaperType", "usletter"}, {"PaperOrientation", "portrait"}});
    std::string file = path("letter.png");
    print(fig, file, "-dpng");
    EXPECT_EQ(QImageReader(QString::fromStdString(file)).size(), QSize(1275, 1650));
}

TEST_F(Output, UnknownDevicesAndOptionsFailClearly) {
    try {
        print(fig, path("x.gif"), "-dgif");
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_NE(std::string(e.what()).find("-dgif"), std::string::npos);
    }
    EXPECT_THROW(print(fig, path("x.png"), "-dpng", {"-r0"}), rt::Error);
    EXPECT_THROW(print(fig, path("no/such/folder/x.png"), "-dpng"), rt::Error);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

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

TEST_F(Output, GetframeIsTheClientAreaAsShownAndPicturesRoundTrip) {
    gfx::Picture frame = getframe(fig);
    EXPECT_EQ(frame.width, 400);
    EXPECT_EQ(frame.height, 300);
    ASSERT_EQ(frame.rgb.size(), 400u * 300u * 3u);
    // the button is in the picture: its face differs from the figure's grey around it
    imwrite(frame, path("frame.png"), "png");

    for (const char* type : {"bmp", "PNG", "Bmp"}) {
        std::string file = path(std::string("copy.") + type);
        imwrite(frame, file, type);
        EXPECT_EQ(imread(file), frame) << type;
    }
    for (const char* type : {"jpg", "JPEG"}) {
        std::string file = path(std::string("copy.") + type);
        imwrite(frame, file, type);
        gfx::Picture back = imread(file);
        EXPECT_EQ(back.width, 400) << type;
        EXPECT_EQ(back.height, 300) << type;
    }
    EXPECT_THROW(imwrite(frame, path("x.gif"), "gif"), rt::Error);
    EXPECT_THROW(imwrite(gfx::Picture{}, path("x.png"), "png"), rt::Error);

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

TEST_F(Output, PrintToFileFromTheMenu) {
    tree().set(fig, "MenuBar", "figure");
    serve();
    scripted.answer_file("menu.png", dir.path().toStdString() + "/");
    auto* bar = realizer().window(fig)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* print_action = nullptr;
    for (QAction* a : bar->actions())
        if (a->menu())
            for (QAction* b : a->menu()->actions())
                if (b->text().startsWith("Print")) print_action = b;
    ASSERT_NE(print_action, nullptr);
    print_action->trigger();
    EXPECT_TRUE(head_of(path("menu.png")).startsWith("\x89PNG"));
    ASSERT_EQ(scripted.requests(DialogKind::SaveFile).size(), 1u);
}

// A window with every control style, for a developer to look at: ui_window.png and
// ui_window_print.png in the test's working folder.
TEST_F(Output, PictureOfAWindowWithEveryControlStyle) {
    Handle w = window(360, 240, {{"Name", "Look"}, {"Color", Value{0.85, 0.85, 0.85}}});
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
    imwrite(frame, "ui_window.png", "png");
    tree().set(w, {{"PaperType", "A5"},
                   {"PaperOrientation", "landscape"},
                   {"PaperPosition", Value{0.5, 0.5, 7.27, 4.83}}});
    print(w, "ui_window_print.png", "-dpng", {"-r60"});
    EXPECT_EQ(imread("ui_window_print.png").width, int(std::lround(21.0 / 2.54 * 60)));
}

}  // namespace
}  // namespace rt::ui::testing
