// The main window on screen: its picture has the chosen size and every label fits its place.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <filesystem>

#include "runtime/graphics/placement.hpp"
#include "runtime/ui/output.hpp"
#include "runtime/ui/realizer.hpp"
#include "tests/support/test_support.hpp"
#include "vado/tire_calculator.hpp"
#include "vado/tire_lists.hpp"
#include "vado_fixture.hpp"

namespace {

namespace gfx = rt::gfx;

using MainWindowPicture = vado_test::StartedProgram;

TEST_F(MainWindowPicture, ShowsEveryLabelUnclippedAtTheDefaultSize) {
    const gfx::Handle fig = vado::main_window();
    const auto picture = rt::ui::getframe(fig);
    // 24 x 16 cm at 96 pixels per inch.
    EXPECT_NEAR(picture.width, 24 / 2.54 * 96, 2);
    EXPECT_NEAR(picture.height, 16 / 2.54 * 96, 2);
    // Kept in the test program's output folder for a look by eye.
    rt::ui::imwrite(
        picture,
        test_support::output_path("main_window_" + std::string(vado_test::kEdition) + ".png"),
        "png");

    for (gfx::Handle h : gfx::findobj(fig, {{"Type", "uicontrol"}})) {
        const std::string style = gfx::get(h, "Style").text();
        if (style != "text" && style != "checkbox" && style != "pushbutton") continue;
        if (gfx::get(h, "Visible").text() != "on") continue;
        QWidget* w = rt::ui::realizer().control(h);
        ASSERT_NE(w, nullptr);
        const QString text = QString::fromStdString(gfx::get(h, "String").text());
        const int needed =
            QFontMetrics(w->font()).horizontalAdvance(text) + (style == "checkbox"     ? 24
                                                               : style == "pushbutton" ? 8
                                                                                       : 0);
        EXPECT_LE(needed, w->width()) << gfx::get(h, "String").text();
        EXPECT_LE(QFontMetrics(w->font()).height(), w->height()) << gfx::get(h, "String").text();
    }
}

TEST_F(MainWindowPicture, TheCalculatorAndTheListsHaveTheirPlaceFromTheMainWindowOnTheScreen) {
    std::filesystem::copy_file(PROJECT_DATA_DIR "/tire_tab.txt", "tire_tab.txt");
    std::filesystem::copy_file(PROJECT_DATA_DIR "/gearing_tab.txt", "gearing_tab.txt");
    vado::wheel();
    vado::wheel_tab();
    vado::gearing_tab();
    vado_test::serve_events();
    for (const char* tag : {"Wheel Figure", "WheelList Figure", "GearList Figure"}) {
        const gfx::Handle fig = gfx::findobj({{"Tag", tag}}).front();
        const auto picture = rt::ui::getframe(fig);
        const auto p = gfx::pixel_position(gfx::tree(), fig);
        EXPECT_NEAR(picture.width, p[2], 2) << tag;
        EXPECT_NEAR(picture.height, p[3], 2) << tag;
        // Placed from the main window's default place, no part lies left of or below the
        // screen (the list windows reach out 15 % of the main window's width to its left).
        EXPECT_GE(p[0], 1) << tag;
        EXPECT_GE(p[1], 1) << tag;
        rt::ui::imwrite(picture,
                        test_support::output_path(std::string(tag) + "_" +
                                                  std::string(vado_test::kEdition) + ".png"),
                        "png");
    }
}

}  // namespace
