// The head calculator as a user drives it: real windows on the offscreen platform, typing
// into fields, clicking CALCULATE, answering dialogs through the scripted provider, and then
// reading the plot's texts, the print file and the fields.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "calc/head/operation_table.hpp"
#include "calc/head/operations.hpp"
#include "runtime/error.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/output.hpp"
#include "runtime/ui/program.hpp"
#include "runtime/ui/realizer.hpp"
#include "tests/support/test_support.hpp"

namespace fs = std::filesystem;
using rt::gfx::Handle;
using rt::gfx::Value;

namespace {

class HeadWindow : public test_support::ScratchFolderTest {
  protected:
    void SetUp() override {
        old_cwd_ = fs::current_path();
        ScratchFolderTest::SetUp();
        for (const char* p : {"kugelQS_kugelKO.bmp", "dachQS_kugelKO.bmp", "dachQS_dachKO.bmp"})
            if (fs::exists(fs::path(PROJECT_DATA_DIR) / p))
                fs::copy_file(fs::path(PROJECT_DATA_DIR) / p, dir_ / p);
        fs::current_path(dir_);
        rt::gfx::close_all();
        rt::gfx::tree().reset();
        rt::ui::set_dialogs(&dialogs_);
        rt::script::set_program_table(&table_);
        rt::ui::realizer();
        rt::script::run_callback("head", table_);
        rt::ui::drawnow();
    }
    void TearDown() override {
        rt::gfx::close_all();
        rt::ui::drawnow();
        rt::ui::set_dialogs(nullptr);
        fs::current_path(old_cwd_);
        ScratchFolderTest::TearDown();
    }

    Handle tagged(const std::string& tag) {
        const auto h = rt::gfx::findobj({{"Tag", tag}});
        if (h.empty()) throw std::runtime_error("no object tagged " + tag);
        return h.front();
    }
    std::string field(const std::string& tag) { return rt::gfx::get(tagged(tag), "String").text(); }

    // Types into a field as a user does: select all, type the new text.
    void type(const std::string& tag, const std::string& text) {
        auto* e = qobject_cast<QLineEdit*>(rt::ui::realizer().control(tagged(tag)));
        ASSERT_NE(e, nullptr) << tag;
        e->selectAll();
        if (text.empty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, QString::fromStdString(text));
        ASSERT_EQ(field(tag), text) << tag;
    }
    void choose(const std::string& popup, int row) {
        auto* c = qobject_cast<QComboBox*>(rt::ui::realizer().control(tagged(popup)));
        ASSERT_NE(c, nullptr);
        c->setCurrentIndex(row - 1);
        emit c->activated(row - 1);
        rt::ui::drawnow();
    }
    QPushButton* button(const std::string& text) {
        for (Handle h : rt::gfx::findobj({{"Style", "pushbutton"}}))
            if (rt::gfx::get(h, "String").text() == text)
                return qobject_cast<QPushButton*>(rt::ui::realizer().control(h));
        return nullptr;
    }
    void calculate() {
        QPushButton* b = button("CALCULATE");
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        rt::ui::drawnow();
    }
    std::string callback() {
        for (Handle h : rt::gfx::findobj({{"Style", "pushbutton"}}))
            if (rt::gfx::get(h, "String").text() == "CALCULATE")
                return rt::gfx::get(h, "Callback").text();
        return {};
    }
    Handle plot_window() {
        const auto h = rt::gfx::findobj({{"Tag", "PlotFig"}});
        return h.empty() ? 0 : h.front();
    }
    // The texts of the plot window, oldest first.
    std::vector<std::string> plot_texts() {
        std::vector<std::string> out;
        const Handle fig = plot_window();
        if (!fig) return out;
        const auto found = rt::gfx::findobj(fig, {{"Type", "text"}});
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            out.push_back(rt::gfx::get(*it, "String").text());
        return out;
    }
    bool plot_has(const std::string& t) {
        const auto all = plot_texts();
        return std::find(all.begin(), all.end(), t) != all.end();
    }
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const auto& r : dialogs_.requests(rt::ui::DialogKind::Error)) out.push_back(r.message);
        return out;
    }
    // The LINE entities of a DXF text.
    static std::size_t dxf_lines(const std::string& text) {
        std::size_t n = 0;
        for (std::size_t p = text.find("\nLINE\n"); p != std::string::npos;
             p = text.find("\nLINE\n", p + 1))
            ++n;
        return n;
    }

    rt::script::OperationTable table_ = head::operation_table();
    rt::ui::ScriptedDialogs dialogs_;
    fs::path old_cwd_;
};

TEST_F(HeadWindow, StartsWithSphericalCrownAndConicalBand) {
    const auto figs = rt::gfx::findobj({{"Name", "Head Calculation"}});
    ASSERT_EQ(figs.size(), 1u);
    EXPECT_EQ(rt::gfx::get(figs[0], "Tag").text(), "Main Figure");
    EXPECT_EQ(rt::gfx::get(figs[0], "NumberTitle").text(), "off");
    EXPECT_EQ(rt::gfx::get(tagged("popup_piston"), "Value").number(), 1);
    EXPECT_EQ(rt::gfx::get(tagged("popup_head"), "Value").number(), 2);
    EXPECT_EQ(callback(), "calc_dk;");
    const std::pair<const char*, const char*> defaults[] = {
        {"Diameter", "63"},         {"PistonRadius", "125.8"},
        {"PistonAngle", "14.5"},    {"DomeHeight", "4"},
        {"SquishClearance", "1.5"}, {"HeadDiameter", "63"},
        {"SquishAngle", "0"},       {"SquishArea", "50"},
        {"HeadVolume", "14"},       {"PrintFile", "head_print.bmp"}};
    for (const auto& [tag, value] : defaults) EXPECT_EQ(field(tag), value) << tag;
    // The sketch of the shape pair beside the fields.
    EXPECT_EQ(rt::gfx::findobj(figs[0], {{"Type", "image"}}).size(), 1u);
    EXPECT_EQ(rt::gfx::get(rt::gfx::tree().object(figs[0]).children.front(), "Position").numbers(),
              (std::vector<double>{0.47, 0.1, 0.52, 0.85}));
}

TEST_F(HeadWindow, ShapePopupsRebuildTheWindowOrWarn) {
    choose("popup_head", 1);  // spherical / spherical
    EXPECT_EQ(callback(), "calc_kk;");
    EXPECT_EQ(field("SquishRadius"), "");
    EXPECT_EQ(field("SquishClearance"), "1.2");
    type("HeadVolume", "20");
    choose("popup_piston", 2);  // conical piston under a spherical band: not supported
    ASSERT_EQ(dialogs_.requests(rt::ui::DialogKind::Warning).size(), 1u);
    EXPECT_EQ(dialogs_.requests(rt::ui::DialogKind::Warning)[0].message,
              "Combination not supported yet.");
    EXPECT_EQ(callback(), "calc_kk;");
    EXPECT_EQ(field("HeadVolume"), "20");
    EXPECT_EQ(rt::gfx::get(tagged("popup_piston"), "Value").number(), 2);
    choose("popup_head", 2);  // conical / conical
    EXPECT_EQ(callback(), "calc_dd;");
    EXPECT_EQ(field("LowerDiameter"), "57.5");
    EXPECT_EQ(field("HeadVolume"), "10");
    choose("popup_piston", 1);  // back to the start pair, at its defaults
    EXPECT_EQ(callback(), "calc_dk;");
    EXPECT_EQ(field("HeadVolume"), "14");
    EXPECT_EQ(rt::gfx::findobj({{"Name", "Head Calculation"}}).size(), 1u);
}

TEST_F(HeadWindow, SphericalPairDefaultsDrawAndWriteTheOutline) {
    choose("popup_head", 1);
    type("PrintFile", "kk.dxf");
    calculate();
    EXPECT_TRUE(errors().empty());
    ASSERT_NE(plot_window(), 0);
    EXPECT_EQ(rt::gfx::get(plot_window(), "Name").text(), "Head Plot");
    for (const char* t : {"     r1 = 125.80", " center : [0;-121.79]", " center : [0;-105.70]",
                          "     r3 = 25.72", " center : [0;-9.35]", "     x_{all} = 16.37",
                          "     d_{bowl} = 44.54", "     d_{squish} = 9.23",
                          "     x_{squish} = 1.21", "     hd = 4.01", "Volume = 14.00ccm"})
        EXPECT_TRUE(plot_has(t)) << t;
    // 291 piston points and the head contour: wall foot, bands, 1201 bowl points, wall foot.
    const std::string dxf = test_support::read_file("kk.dxf");
    const auto outline = rt::gfx::findobj(plot_window(), {{"Type", "line"}, {"LineWidth", 0.1}});
    ASSERT_EQ(outline.size(), 1u);
    const std::vector<double> x = rt::gfx::get(outline[0], "XData").numbers();
    EXPECT_TRUE(std::isnan(x[291]));
    EXPECT_EQ(dxf_lines(dxf), x.size() - 3);
    EXPECT_EQ(dxf.rfind("ENDSEC\n 0\nEOF\n"), dxf.size() - 14);
    EXPECT_EQ(dxf.find("-0.0000"), std::string::npos);
    // The window keeps the printed paper settings.
    EXPECT_EQ(rt::gfx::get(plot_window(), "PaperOrientation").text(), "landscape");
}

TEST_F(HeadWindow, ConicalPairWritesItsCrownValueBack) {
    choose("popup_head", 2);
    choose("popup_piston", 2);
    type("PrintFile", "dd.dxf");
    calculate();
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(field("DomeHeight"), "1.97");
    // Crown trapezoid (4 points), break, head contour with 909 bowl points and both wall feet
    // twice: 922 points, 919 LINEs, two of them of length 0 at the wall feet.
    const std::string dxf = test_support::read_file("dd.dxf");
    EXPECT_EQ(dxf_lines(dxf), 919u);
    EXPECT_NE(dxf.find("10\n -29.1500\n 20\n 0.0000\n 30\n 0.0000\n11\n -29.1500\n 21\n 0.0000\n"),
              std::string::npos);
    EXPECT_NE(dxf.find("10\n 29.1500\n 20\n 0.0000\n 30\n 0.0000\n11\n 29.1500\n 21\n 0.0000\n"),
              std::string::npos);
    type("PrintFile", "");
    EXPECT_TRUE(plot_has(" center : [0;-18.73]"));
    EXPECT_TRUE(plot_has("     x_{all} = 11.35"));
    // The angle emptied: the dome height decides and the angle is written back; the next
    // press lets that angle decide again.
    type("PistonAngle", "");
    type("DomeHeight", "4");
    calculate();
    EXPECT_EQ(field("PistonAngle"), "12.04");
    type("DomeHeight", "7");
    calculate();
    EXPECT_EQ(field("DomeHeight"), "4.00");
    // A refusal keeps the written-back field.
    type("HeadVolume", "25");
    type("DomeHeight", "3");
    calculate();
    EXPECT_EQ(field("DomeHeight"), "4.00");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Could not found the right volume. Try less squish area.");
    EXPECT_EQ(rt::gfx::get(plot_window(), "PaperType").text(), "a4letter");
    // A crown that gives no real angle is refused before anything is written back.
    dialogs_.clear();
    type("UpperDiameter", "57.5");
    type("PistonAngle", "");
    type("DomeHeight", "0");
    calculate();
    EXPECT_EQ(errors(), std::vector<std::string>{"The piston data give no real crown."});
    EXPECT_EQ(field("PistonAngle"), "");
    EXPECT_EQ(field("DomeHeight"), "0");
}

TEST_F(HeadWindow, AlternativeInputsOfTheSphericalCrown) {
    type("PrintFile", "");
    type("PistonRadius", "");
    calculate();
    EXPECT_TRUE(plot_has("     r1 = 125.81"));
    type("PistonAngle", "");
    calculate();
    EXPECT_TRUE(plot_has("     r1 = 126.03"));
    EXPECT_TRUE(plot_has("\\alpha_{piston} = 14.47°"));
    EXPECT_EQ(field("PistonAngle"), "");  // nothing written back here
    type("DomeHeight", "");
    calculate();
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "'Piston Angle' or 'Piston Radius' or 'Dome Height' is needed."});
    // The refused press left the last drawing.
    EXPECT_TRUE(plot_has("     r1 = 126.03"));

    choose("popup_head", 1);
    type("PrintFile", "");
    type("SquishRadius", "110.9");
    type("SquishAngle", "7");
    calculate();
    EXPECT_TRUE(plot_has("\\alpha_{squish} = 16.50°"));
}

TEST_F(HeadWindow, RefusalsAndFieldErrorsDrawNothing) {
    struct Case {
        const char* tag;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"HeadVolume", "30", "Could not found the right volume. Try less squish area."},
        {"HeadVolume", "2", "Could not found the right volume. Try less squish area."},
        {"SquishArea", "100", "'Squish Area' must be a number below 100."},
        {"Diameter", "abc", "'Diameter' must be a number."},
        {"HeadVolume", "", "'Head Volume' must be a number."},
        {"SquishClearance", "-1", "'Squish Clearance' must not be negative."},
        {"PistonRadius", "20", "'Diameter' must not be larger than twice the 'Piston Radius'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        choose("popup_piston", 1);  // fresh defaults
        type(c.tag, c.text);
        dialogs_.clear();
        calculate();
        EXPECT_EQ(errors(), std::vector<std::string>{c.message});
        EXPECT_EQ(plot_window(), 0);
        EXPECT_FALSE(fs::exists("head_print.bmp"));
    }
}

TEST_F(HeadWindow, PrintFileSuffixes) {
    fs::create_directories("data.old");
    fs::create_directories("work");
    struct Case {
        const char* name;
        const char* magic;  // first bytes of the written file
    };
    const Case cases[] = {
        {"head_print.bmp", "BM"},  {"plot.JPG", "%!PS"},
        {"data.old/plot", "%!PS"}, {"work/plot", "BM"},
        {"plot.png", "\x89PNG"},   {"plot.pdf", "%PDF"},
        {"plot.", "%!PS"},         {"plot.dxf", "999\ncreated by head\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type("PrintFile", c.name);
        calculate();
        ASSERT_TRUE(fs::exists(c.name));
        EXPECT_EQ(test_support::read_file(c.name).substr(0, std::strlen(c.magic)), c.magic);
    }
    // A print file that cannot be written: the plot is drawn, and the callback ends with the
    // error, which the user reads in the error dialog (not only on the console).
    type("PrintFile", "no such folder/plot.png");
    type("HeadVolume", "15");
    dialogs_.clear();
    ::testing::internal::CaptureStderr();
    calculate();
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(plot_has("Volume = 15.00ccm"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("no such folder/plot.png"), std::string::npos) << errors()[0];
    EXPECT_EQ(console, errors()[0] + "\n");
}

TEST_F(HeadWindow, PrintFileChooser) {
    fs::create_directories("out");
    type("PrintFile", (dir_ / "out" / "a.png").string());
    dialogs_.answer_file("chamber.dxf", (dir_ / "out").string() + "/");
    QTest::mouseClick(button("..."), Qt::LeftButton);
    rt::ui::drawnow();
    const auto saves = dialogs_.requests(rt::ui::DialogKind::SaveFile);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].title, "Print File Name");
    ASSERT_EQ(saves[0].filters.size(), 8u);
    EXPECT_EQ(saves[0].filters[6].pattern, "*.dxf");
    EXPECT_EQ(saves[0].filters[6].label, "DXF Files");
    EXPECT_EQ(fs::path(saves[0].folder), fs::path((dir_ / "out").string() + "/"));
    EXPECT_EQ(field("PrintFile"), (dir_ / "out").string() + "/chamber.dxf");
    EXPECT_EQ(fs::current_path(), dir_);
    // Cancelled: the field stays.
    dialogs_.answer_cancel();
    QTest::mouseClick(button("..."), Qt::LeftButton);
    rt::ui::drawnow();
    EXPECT_EQ(field("PrintFile"), (dir_ / "out").string() + "/chamber.dxf");
}

TEST_F(HeadWindow, OnePlotWindowReusedAndOperationCounts) {
    type("PrintFile", "");
    calculate();
    // The start window's chamber as the plot shows it.
    for (const char* t :
         {" center : [0;-121.79]", " center : [0;-10.78]", " h_{all} = 15.86", "d_{bowl} = 44.54",
          "d_{squish} = 9.23", "  h_{squish} = 1.45", " X_{squish} = 1.50", " hb = 12.01"})
        EXPECT_TRUE(plot_has(t)) << t;
    type("HeadVolume", "25");
    calculate();
    // Accepted (the bowl is 21.0448 mm deep); the depth dimension ends at the last sampled
    // bowl point, a little short of the rim.
    EXPECT_TRUE(plot_has("Volume = 25.00ccm"));
    EXPECT_TRUE(plot_has(" hb = 21.01"));
    const Handle first = plot_window();
    calculate();
    EXPECT_EQ(plot_window(), first);
    EXPECT_EQ(rt::gfx::findobj({{"Tag", "PlotFig"}}).size(), 1u);
    rt::gfx::close(first);
    calculate();
    EXPECT_NE(plot_window(), 0);
    EXPECT_NE(plot_window(), first);

    // Every entry refuses more inputs or outputs than it declares.
    EXPECT_THROW(table_.call("calc_dk", {1.0}, 0), rt::Error);
    EXPECT_THROW(table_.call("head", {}, 1), rt::Error);
    EXPECT_THROW(table_.call("vol_min", {1.0, 2.0, 3.0, 4.0}, 1), rt::Error);
    EXPECT_EQ(table_.operations().front().name, "head");
    EXPECT_EQ(table_.operations().size(), 15u);
    EXPECT_DOUBLE_EQ(table_.call("vol_min", {1.0, 2.0, 0.0}, 1)[0].number(),
                     M_PI * 4 / 8 + M_PI / 6);
}

// Each chamber leaves its own window settings on the shared plot window, or none; the print
// step puts its landscape page on it.
TEST_F(HeadWindow, PlotWindowSettingsOfEachChamber) {
    const auto paper = [&] {
        const Handle f = plot_window();
        return rt::gfx::get(f, "PaperType").text() + " " + rt::gfx::get(f, "PaperUnits").text() +
               " " + rt::gfx::get(f, "Units").text();
    };
    type("PrintFile", "");
    calculate();  // spherical crown, conical band: a new window with the root defaults
    EXPECT_EQ(paper(), "A3 centimeters centimeters");
    choose("popup_head", 1);
    type("PrintFile", "");
    calculate();
    EXPECT_EQ(paper(), "A4 centimeters centimeters");
    choose("popup_head", 2);
    type("PrintFile", "");
    calculate();  // sets none: the settings of the last calculation stay
    EXPECT_EQ(paper(), "A4 centimeters centimeters");
    choose("popup_piston", 2);
    type("PrintFile", "");
    calculate();
    EXPECT_EQ(paper(), "a4letter inches centimeters");
    EXPECT_EQ(rt::gfx::get(plot_window(), "PaperOrientation").text(), "landscape");
    EXPECT_EQ(rt::gfx::get(plot_window(), "PaperPosition").numbers(),
              (std::vector<double>{0.25, 0.25, 11.1, 7.7}));
    type("PrintFile", "dd.png");
    calculate();
    EXPECT_EQ(paper(), "A4 inches centimeters");
    EXPECT_EQ(rt::gfx::get(plot_window(), "Renderer").text(), "painters");
}

TEST_F(HeadWindow, MissingPictureLeavesAWorkingWindow) {
    fs::remove("kugelQS_kugelKO.bmp");
    choose("popup_head", 1);
    EXPECT_EQ(callback(), "calc_kk;");
    const auto figs = rt::gfx::findobj({{"Name", "Head Calculation"}});
    EXPECT_TRUE(rt::gfx::findobj(figs[0], {{"Type", "image"}}).empty());
    type("PrintFile", "");
    calculate();
    EXPECT_TRUE(plot_has("     r3 = 25.72"));
}

// Every label, popup and button of each input window shows its whole text.
TEST_F(HeadWindow, EveryLabelFitsItsPlace) {
    for (int pair = 0; pair < 3; ++pair) {
        if (pair == 1) choose("popup_head", 1);  // spherical / spherical
        if (pair == 2) {
            choose("popup_head", 2);
            choose("popup_piston", 2);  // conical / conical
        }
        const Handle fig = rt::gfx::findobj({{"Name", "Head Calculation"}}).front();
        for (Handle h : rt::gfx::findobj(fig, {{"Type", "uicontrol"}})) {
            const std::string style = rt::gfx::get(h, "Style").text();
            if (style != "text" && style != "pushbutton" && style != "popupmenu") continue;
            QWidget* w = rt::ui::realizer().control(h);
            ASSERT_NE(w, nullptr);
            const Value s = rt::gfx::get(h, "String");
            const QString text =
                QString::fromStdString(style == "popupmenu" ? s.rows().front() : s.text());
            const int extra = style == "popupmenu" ? 24 : style == "pushbutton" ? 8 : 0;
            const QFontMetrics fm(w->font());
            EXPECT_LE(fm.horizontalAdvance(text) + extra, w->width()) << text.toStdString();
            EXPECT_LE(fm.height(), w->height()) << text.toStdString();
        }
    }
}

// Share of pixels darker than mid grey in a rectangle of the picture (fractions of its size).
double dark_share(const rt::gfx::Picture& p, double x0, double y0, double x1, double y1) {
    std::size_t dark = 0, all = 0;
    for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
        for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x) {
            const std::size_t i = (std::size_t(y) * p.width + x) * 3;
            dark += (p.rgb[i] + p.rgb[i + 1] + p.rgb[i + 2]) < 3 * 128;
            ++all;
        }
    return all ? double(dark) / double(all) : 0;
}

// Pictures of both windows: the sketch beside the fields, the drawn section in the plot.
// Both are also written to the test program's output folder as PNG files for a look.
TEST_F(HeadWindow, PicturesOfBothWindows) {
    // The start pair, then spherical / spherical, then conical / conical.
    for (const char* pair : {"dk", "kk", "dd"}) {
        SCOPED_TRACE(pair);
        if (std::string(pair) == "kk") choose("popup_head", 1);
        if (std::string(pair) == "dd") {
            choose("popup_head", 2);
            choose("popup_piston", 2);
        }
        type("PrintFile", "");
        calculate();
        const Handle input = rt::gfx::findobj({{"Name", "Head Calculation"}}).front();
        const rt::gfx::Picture in = rt::ui::getframe(input);
        const rt::gfx::Picture plot = rt::ui::getframe(plot_window());
        ASSERT_GT(in.width, 100);
        ASSERT_GT(plot.width, 100);
        // The sketch on the right holds dark outline and lettering, but is mostly light.
        const double sketch = dark_share(in, 0.5, 0.15, 0.98, 0.85);
        EXPECT_GT(sketch, 0.002);
        EXPECT_LT(sketch, 0.3);
        // The plot's middle holds the outline.
        EXPECT_GT(dark_share(plot, 0.15, 0.15, 0.85, 0.85), 0.001);
        rt::ui::imwrite(in, test_support::output_path(std::string("head_input_") + pair + ".png"),
                        "png");
        rt::ui::imwrite(plot, test_support::output_path(std::string("head_plot_") + pair + ".png"),
                        "png");
    }
}

}  // namespace
