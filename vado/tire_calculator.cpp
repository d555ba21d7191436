/*
 * Shows a one-row window above the main window where a tire marking such as 130 / 70 R 10 is typed
 * into three edits. It turns that marking into the rolling circumference and writes it to the main
 * window's wheel_perim. wheel() creates the window only once, keyed by its Tag, and its two
 * buttons call calc_wheel and wheel_tab by name. calc_wheel finds the edits again through that
 * Tag, so it throws rt::Error when the calculator has been closed.
 */
#include "vado/tire_calculator.hpp"

#include <array>
#include <numbers>
#include <string>

#include "runtime/error.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/numeric/text_number.hpp"
#include "vado/main_window.hpp"
#include "vado/run_parameters.hpp"
#include "vado/text_table.hpp"
#include "vado/window_lookup.hpp"

namespace vado {

namespace gfx = rt::gfx;

namespace {

constexpr std::string_view kCalculatorTag = "Wheel Figure";

gfx::Handle calculator_control(std::string_view tag) {
    return window_control(kCalculatorTag, tag);
}

}  // namespace

double tire_circumference(double width, double aspect_ratio, double rim) {
    return ((rim * 2.54) + ((2 * width) * aspect_ratio) / 1000) * std::numbers::pi / 100;
}

void wheel() {
    const TextTable st = strings();
    if (const auto open = find_window(kCalculatorTag)) {
        gfx::tree().set_current_figure(*open);
        return;
    }
    // A main window at Position [100 100 800 600] puts the calculator at [60 580 680 60].
    const auto p = gfx::get(main_window(), "Position").numbers();
    const gfx::Handle fig = gfx::figure({{"Tag", std::string(kCalculatorTag)},
                                         {"Name", st.Wwheelcalc},
                                         {"NumberTitle", "off"},
                                         {"MenuBar", "none"}});
    gfx::set(fig, {{"Position",
                    gfx::Value{p[0] - 0.05 * p[2], p[1] + 0.8 * p[3], 0.85 * p[2], 0.1 * p[3]}}});
    struct Control {
        const char* style;
        const char* tag;
        std::string string;
        std::array<double, 4> position;
        std::string tooltip;
    };
    // Labels sit on the upper half, with the edits and the / and R separators below; calc_wheel
    // reads the three edits back by these Tags.
    const Control controls[] = {
        {"text", "TireWidthTxT", st.Wtirewidth, {0.05, 0.55, 0.17, 0.4}, ""},
        {"edit", "TireWidth", "130", {0.05, 0.1, 0.17, 0.4}, st.Wtirewidth + " [mm]"},
        {"text", "Tire/TxT", "/", {0.2225, 0.55, 0.025, 0.4}, ""},
        {"text", "Tire/", "/", {0.2225, 0.1, 0.025, 0.4}, ""},
        {"text", "TireARTxT", st.Waspectrat, {0.25, 0.55, 0.17, 0.4}, ""},
        {"edit", "TireAR", "70", {0.25, 0.1, 0.17, 0.4}, st.Waspectrat + " [%]"},
        {"text", "TireRTxT", "R", {0.44, 0.55, 0.05, 0.4}, ""},
        {"text", "TireR", "R", {0.44, 0.1, 0.05, 0.4}, ""},
        {"text", "TireWSTxT", st.Wwheelsize, {0.49, 0.55, 0.17, 0.4}, ""},
        {"edit", "TireWS", "10", {0.49, 0.1, 0.17, 0.4}, st.Wwheelsize + " [inch]"},
    };
    for (const Control& c : controls) {
        gfx::Props props{
            {"Style", c.style},
            {"Tag", c.tag},
            {"String", c.string},
            {"Position", gfx::Value{c.position[0], c.position[1], c.position[2], c.position[3]}},
            {"HorizontalAlignment", "center"}};
        if (!c.tooltip.empty()) props.emplace_back("TooltipString", c.tooltip);
        gfx::uicontrol(fig, props);
    }
    gfx::uicontrol(fig, {{"Style", "pushbutton"},
                         {"String", st.accept},
                         {"Position", gfx::Value{0.7, 0.1, 0.25, 0.4}},
                         {"Callback", "calc_wheel"}});
    gfx::uicontrol(fig, {{"Style", "pushbutton"},
                         {"String", st.Wwheellist},
                         {"Position", gfx::Value{0.7, 0.55, 0.25, 0.4}},
                         {"Callback", "wheel_tab"}});
}

void calc_wheel() {
    std::optional<double> marking[3];
    const char* tags[] = {"TireWidth", "TireAR", "TireWS"};
    for (int i = 0; i < 3; ++i)
        marking[i] = field_number(gfx::get(calculator_control(tags[i]), "String").text());
    std::string text;
    // An edit that does not read as a number blanks wheel_perim rather than leaving its old value
    // there.
    if (marking[0] && marking[1] && marking[2])
        text = rt::num2str(tire_circumference(*marking[0], *marking[1], *marking[2]));
    gfx::set(main_control("wheel_perim"), {{"String", text}});
}

}  // namespace vado
