// The tire calculator: its window, the circumference formula and what it writes.
#include <gtest/gtest.h>

#include <cmath>

#include "vado/text_table.hpp"
#include "vado/tire_calculator.hpp"
#include "vado_fixture.hpp"

namespace {

namespace gfx = rt::gfx;

// Each helper looks the window up again by its tag, so after a close and reopen it finds the new
// window; `.front()` expects at least one match to exist.
class TireCalculator : public vado_test::StartedProgram {
  protected:
    gfx::Handle calculator() const { return gfx::findobj({{"Tag", "Wheel Figure"}}).front(); }
    gfx::Handle edit(const char* tag) const {
        return gfx::findobj(calculator(), {{"Tag", tag}}).front();
    }
    // Sets the edit's String property directly, with no key events, so nothing happens until a
    // test calls `calc_wheel` itself.
    void type(const char* tag, const char* text) { gfx::set(edit(tag), {{"String", text}}); }
};

TEST_F(TireCalculator, OpensAboveTheMainWindowWithTheDefaultMarking) {
    vado::wheel();
    const auto st = vado::strings();
    const gfx::Handle fig = calculator();
    EXPECT_EQ(gfx::get(fig, "Name").text(), st.Wwheelcalc);
    EXPECT_EQ(gfx::get(fig, "MenuBar").text(), "none");
    EXPECT_EQ(gfx::get(fig, "NumberTitle").text(), "off");
    const auto p = gfx::get(vado::main_window(), "Position").numbers();
    const auto q = gfx::get(fig, "Position").numbers();
    // Placed from the main window's [x y w h]: main window [100 200 1000 500] gives [50 600 850
    // 50], a strip above it that sticks out to its left.
    const std::vector<double> expected{p[0] - 0.05 * p[2], p[1] + 0.8 * p[3], 0.85 * p[2],
                                       0.1 * p[3]};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(q[i], expected[i], 1e-9);
    EXPECT_EQ(gfx::get(edit("TireWidth"), "String").text(), "130");
    EXPECT_EQ(gfx::get(edit("TireAR"), "TooltipString").text(), st.Waspectrat + " [%]");
    EXPECT_EQ(gfx::get(edit("TireWS"), "TooltipString").text(), st.Wwheelsize + " [inch]");
    EXPECT_EQ(gfx::tree().object(fig).children.size(), 12u);
    const auto buttons = gfx::findobj(fig, {{"Style", "pushbutton"}});
    ASSERT_EQ(buttons.size(), 2u);
    // Newest first: the list button, then Accept.
    EXPECT_EQ(gfx::get(buttons[0], "Callback").text(), "wheel_tab");
    EXPECT_EQ(gfx::get(buttons[1], "Callback").text(), "calc_wheel");
    EXPECT_EQ(gfx::get(buttons[1], "String").text(), st.accept);
}

// The defaults 130/70 on a 10-inch rim give (10·2.54 + 2·130·70/1000)·π/100 = 43.6·π/100 ≈
// 1.369734 m, written with four significant digits.
TEST_F(TireCalculator, WritesTheCircumferenceInTheDefaultNumberText) {
    vado::wheel();
    vado::calc_wheel();
    EXPECT_EQ(prop("wheel_perim", "String").text(), "1.3697");
    type("TireWS", "2,75");  // a decimal comma reads as a point
    type("TireWidth", "90");
    type("TireAR", "90");
    vado::calc_wheel();
    // Rim diameter in cm, plus two sidewalls of width·ratio/100 mm each, so that 2·90·90/1000 is
    // 16.2 cm, times π, and /100 for metres: (6.985 + 16.2)·π/100 ≈ 0.7284.
    EXPECT_EQ(prop("wheel_perim", "String").text(),
              rt::num2str((2.75 * 2.54 + 2 * 90 * 90 / 1000.0) * M_PI / 100));
    // An empty edit gives an empty result, not a number.
    type("TireAR", "");
    vado::calc_wheel();
    EXPECT_EQ(prop("wheel_perim", "String").text(), "");
    EXPECT_NEAR(vado::tire_circumference(130, 70, 10), 1.369734, 1e-6);
}

TEST_F(TireCalculator, AnOpenCalculatorIsMadeCurrentNotReset) {
    vado::wheel();
    const gfx::Handle first = calculator();
    type("TireWidth", "100");
    // The main window is made current first, so that only `wheel()` can bring the calculator back
    // to the front.
    gfx::figure(vado::main_window());
    vado::wheel();
    EXPECT_EQ(gfx::findobj({{"Tag", "Wheel Figure"}}).size(), 1u);
    EXPECT_EQ(gfx::tree().current_figure(), first);
    // The typed width survives, which shows that the window was not rebuilt.
    EXPECT_EQ(gfx::get(edit("TireWidth"), "String").text(), "100");
    // Closed and opened again: a new window with the defaults.
    gfx::close(first);
    vado::wheel();
    EXPECT_NE(calculator(), first);
    EXPECT_EQ(gfx::get(edit("TireWidth"), "String").text(), "130");
}

}  // namespace
