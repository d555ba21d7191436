// The main window as the program starts with it: its 58 controls and the result cache.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "runtime/graphics/placement.hpp"
#include "vado/main_window.hpp"
#include "vado/text_table.hpp"
#include "vado/window_lookup.hpp"
#include "vado_fixture.hpp"

namespace {

namespace gfx = rt::gfx;
using vado_test::StartedProgram;

// This struct is one row of the expected state of a main-window control. The rows run in the order
// the controls are checked. number is the control's place from 1 to 58, and check_controls singles
// out some controls by it (12, 35 to 38 and 48). position is normalized as left, bottom, width,
// height.
struct ExpectedControl {
    int number;
    const char* style;
    const char* tag;
    const char* string;  // "st.<field>" for a field of the text table
    std::array<double, 4> position;
    // The value is 1 for the checkboxes that start checked and for popups showing their first
    // item. It is 0 everywhere else.
    double value;
    const char* alignment;
    const char* callback;
};

// clang-format off
const ExpectedControl kControls[] = {
    {1, "frame", "", "", {0.03, 0.58, 0.43, 0.38}, 0, "center", ""},
    {2, "text", "", "st.wav_files", {0.035, 0.91, 0.33, 0.03}, 0, "left", ""},
    {3, "edit", "wav_file", "", {0.035, 0.85, 0.365, 0.05}, 0, "right", ""},
    {4, "pushbutton", "", "st.get_file", {0.41, 0.85, 0.04, 0.05}, 0, "center", "get_wav_filename;"},
    {5, "checkbox", "cut_File", "st.cut_File", {0.035, 0.8, 0.415, 0.05}, 1, "center", ""},
    {6, "checkbox", "add_wav_to_comment", "st.add_wav", {0.035, 0.75, 0.415, 0.05}, 0, "center", ""},
    {7, "frame", "", "", {0.03, 0.04, 0.94, 0.53}, 0, "center", ""},
    {8, "frame", "", "", {0.03, 0.51, 0.94, 0.07}, 0, "center", ""},
    {9, "text", "", "st.frame_ch1", {0.04, 0.53, 0.15, 0.03}, 0, "right", ""},
    {10, "popupmenu", "popup_sig_ch1", "st.popup_sig", {0.2, 0.52, 0.28, 0.05}, 1, "left", "adj_par"},
    {11, "text", "", "st.frame_ch2", {0.5, 0.53, 0.15, 0.03}, 0, "right", ""},
    {12, "popupmenu", "popup_sig_ch2", "st.popup_sig", {0.66, 0.52, 0.3, 0.05}, 1, "left", "adj_par"},
    {13, "text", "total_mass_txt", "st.total_mass", {0.04, 0.46, 0.29, 0.03}, 0, "right", ""},
    {14, "edit", "total_mass", "200.0", {0.35, 0.45, 0.105, 0.05}, 0, "center", ""},
    {15, "text", "cw_value_txt", "st.cw_value", {0.04, 0.41, 0.29, 0.03}, 0, "right", ""},
    {16, "edit", "cw_value", "0.5", {0.35, 0.4, 0.105, 0.05}, 0, "center", ""},
    {17, "text", "frontal_area_txt", "st.frontalA", {0.04, 0.36, 0.29, 0.03}, 0, "right", ""},
    {18, "edit", "frontal_area", "0.75", {0.35, 0.35, 0.105, 0.05}, 0, "center", ""},
    {19, "text", "fro_value_txt", "st.fro_value", {0.04, 0.31, 0.29, 0.03}, 0, "right", ""},
    {20, "edit", "fro_value", "0.015", {0.35, 0.3, 0.105, 0.05}, 0, "center", ""},
    {21, "pushbutton", "", "st.gear_ratio", {0.04, 0.25, 0.29, 0.05}, 0, "right", "gearing_tab"},
    {22, "edit", "gear_ratio", "6.32", {0.35, 0.25, 0.105, 0.05}, 0, "center", ""},
    {23, "pushbutton", "", "st.wheel_perim", {0.04, 0.2, 0.29, 0.05}, 0, "right", "wheel"},
    {24, "edit", "wheel_perim", "1.325", {0.35, 0.2, 0.105, 0.05}, 0, "center", ""},
    {25, "text", "", "st.filt_length", {0.04, 0.16, 0.29, 0.03}, 0, "right", ""},
    {26, "edit", "filt_length", "1", {0.35, 0.15, 0.105, 0.05}, 0, "center", ""},
    {27, "text", "lima_txt", "st.lima", {0.04, 0.11, 0.29, 0.03}, 0, "right", ""},
    {28, "edit", "lima", "3", {0.35, 0.1, 0.105, 0.05}, 0, "center", ""},
    {29, "text", "wheel_sens_txt", "st.wheel_sens", {0.04, 0.06, 0.29, 0.03}, 0, "right", ""},
    {30, "edit", "wheel_sens", "1", {0.35, 0.05, 0.105, 0.05}, 0, "center", ""},
    {31, "text", "air_temp_txt", "st.air_temp", {0.54, 0.46, 0.29, 0.03}, 0, "right", ""},
    {32, "edit", "air_temp", "20", {0.85, 0.45, 0.105, 0.05}, 0, "center", ""},
    {33, "text", "air_pres_txt", "st.air_pres", {0.54, 0.41, 0.29, 0.03}, 0, "right", ""},
    {34, "edit", "air_pres", "1013", {0.85, 0.4, 0.105, 0.05}, 0, "center", ""},
    {35, "text", "total_tork_txt", "st.total_tork", {0.54, 0.36, 0.29, 0.03}, 0, "right", ""},
    {36, "edit", "total_tork", "1.08", {0.85, 0.35, 0.105, 0.05}, 0, "center", ""},
    {37, "text", "cylin_perim_txt", "st.cylin_perim", {0.54, 0.31, 0.29, 0.03}, 0, "right", ""},
    {38, "edit", "cylin_perim", "0.9321", {0.85, 0.3, 0.105, 0.05}, 0, "center", ""},
    {39, "text", "min_rpm_txt", "st.min_rpm", {0.54, 0.26, 0.29, 0.03}, 0, "right", ""},
    {40, "edit", "min_rpm", "500", {0.85, 0.25, 0.105, 0.05}, 0, "center", ""},
    {41, "text", "max_rpm_txt", "st.max_rpm", {0.54, 0.21, 0.29, 0.03}, 0, "right", ""},
    {42, "edit", "max_rpm", "16000", {0.85, 0.2, 0.105, 0.05}, 0, "center", ""},
    {43, "checkbox", "add_par_to_comment", "st.add_par", {0.54, 0.1, 0.415, 0.05}, 0, "center", ""},
    {44, "pushbutton", "", "st.load", {0.54, 0.05, 0.2025, 0.05}, 0, "center", "load_par"},
    {45, "pushbutton", "", "st.save", {0.7525, 0.05, 0.2025, 0.05}, 0, "center", "save_par"},
    {46, "frame", "", "", {0.5, 0.58, 0.47, 0.38}, 0, "center", ""},
    {47, "pushbutton", "", "st.push_sdiag", {0.505, 0.9, 0.375, 0.05}, 0, "center", "calc_diag"},
    {48, "pushbutton", "set_sdiag_color", "st.set_color", {0.89, 0.9, 0.07, 0.05}, 0, "center", "set_sdiag_color"},
    {49, "checkbox", "cut_Vmax", "st.cut_Vmax", {0.505, 0.85, 0.455, 0.05}, 1, "center", ""},
    {50, "pushbutton", "clear_cach", "st.clear_cache", {0.505, 0.8, 0.455, 0.05}, 0, "center", "clear_cache"},
    {51, "edit", "comment_spect_diag", "st.comment", {0.505, 0.75, 0.455, 0.05}, 0, "left", ""},
    {52, "edit", "title_txt", "QOR Vado V0.1.19", {0.505, 0.7, 0.455, 0.05}, 0, "left", ""},
    {53, "frame", "", "", {0.505, 0.59, 0.1865, 0.1}, 0, "center", ""},
    {54, "text", "", "st.frame_xaxis", {0.51, 0.65, 0.1765, 0.03}, 0, "left", ""},
    {55, "popupmenu", "popup_xaxis", "st.popup_xaxis", {0.51, 0.6, 0.1765, 0.05}, 1, "left", ""},
    {56, "frame", "", "", {0.7, 0.59, 0.2665, 0.1}, 0, "center", ""},
    {57, "text", "", "st.frame_yaxis", {0.705, 0.65, 0.2565, 0.03}, 0, "left", ""},
    {58, "popupmenu", "popup_yaxis", "st.popup_yaxis", {0.705, 0.6, 0.2565, 0.05}, 1, "left", ""},
};
// clang-format on

gfx::Value expected_string(const ExpectedControl& c) {
    const std::string s = c.string;
    // rfind with position 0 is a prefix test. For example, "st.wav_files" becomes the text table's
    // field "wav_files", while "200.0" or the title is taken literally.
    if (s.rfind("st.", 0) == 0) return vado::text_field(vado::strings(), s.substr(3));
    return gfx::Value(s);
}

// Checks every control of `fig` against the table. After the start, adj_par has installed the
// first right-channel list and hidden the drum fields.
void check_controls(gfx::Handle fig, bool after_start) {
    std::vector<gfx::Handle> controls;
    // The children are walked from the back, so the first control collected matches table row 1.
    // The figure's children list holds them in the opposite order.
    const auto& children = gfx::tree().object(fig).children;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (gfx::tree().type_of(*it) == gfx::Type::UIControl) controls.push_back(*it);
    // The count is asserted before indexing, so a missing or extra control cannot run past the end
    // of kControls.
    ASSERT_EQ(controls.size(), std::size(kControls));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto& c = kControls[i];
        const gfx::Handle h = controls[i];
        SCOPED_TRACE("control " + std::to_string(c.number));
        EXPECT_EQ(gfx::get(h, "Style").text(), c.style);
        EXPECT_EQ(gfx::get(h, "Tag").text(), c.tag);
        // After the start, adj_par has replaced control 12's list (popup_sig_ch2) with popup_sig1.
        // Before the start, it still holds popup_sig like channel 1.
        const gfx::Value string = after_start && c.number == 12
                                      ? gfx::Value(vado::strings().popup_sig1)
                                      : expected_string(c);
        // Strings are compared as rows because the popups hold several rows.
        EXPECT_EQ(gfx::get(h, "String").rows(), string.rows());
        EXPECT_EQ(gfx::get(h, "Units").text(), "normalized");
        const auto pos = gfx::get(h, "Position").numbers();
        ASSERT_EQ(pos.size(), 4u);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so positions computed as sums
        // like 0.7525 still match.
        for (std::size_t k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(pos[k], c.position[k]);
        EXPECT_EQ(gfx::get(h, "Value").number(), c.value);
        EXPECT_EQ(gfx::get(h, "HorizontalAlignment").text(), c.alignment);
        EXPECT_EQ(gfx::get(h, "Callback").text(), c.callback);
        EXPECT_EQ(gfx::get(h, "Enable").text(), "on");
        // Controls 35 to 38 are the total_tork and cylin_perim labels and fields. The start hides
        // them, and the bare build leaves them visible.
        const bool hidden = after_start && c.number >= 35 && c.number <= 38;
        EXPECT_EQ(gfx::get(h, "Visible").text(), hidden ? "off" : "on");
        // Only the run-colour button (48) starts blue with white text. Every other control is grey
        // 0.8 with black text.
        const bool run_colour = c.number == 48;
        const gfx::Value background = run_colour ? gfx::Value{0, 0, 1} : gfx::Value{0.8, 0.8, 0.8};
        const gfx::Value foreground = run_colour ? gfx::Value{1, 1, 1} : gfx::Value{0, 0, 0};
        EXPECT_EQ(gfx::get(h, "BackgroundColor"), background);
        EXPECT_EQ(gfx::get(h, "ForegroundColor"), foreground);
    }
}

using MainWindow = StartedProgram;

TEST_F(MainWindow, HasItsFiftyEightControlsInOrderWithEveryListedProperty) {
    // These are the controls as the program left them after starting, with the start-time
    // adjustments applied.
    check_controls(vado::main_window(), true);
}

TEST_F(MainWindow, ControlsAreBuiltFromTheTextTableInAnyWindow) {
    // Built on their own, before the channel lists are adjusted; the title field takes the
    // main window's Name.
    const gfx::Handle fig = gfx::figure();
    vado::uicontrols_main(fig);
    check_controls(fig, false);
}

TEST_F(MainWindow, IsTheProgramsWindowWithTheCacheOutOfSight) {
    const gfx::Handle fig = vado::main_window();
    // The started program has opened exactly one figure.
    EXPECT_EQ(gfx::tree().figures().size(), 1u);
    EXPECT_EQ(gfx::get(fig, "Name").text(), "QOR Vado V0.1.19");
    EXPECT_EQ(gfx::get(fig, "NumberTitle").text(), "off");
    EXPECT_EQ(gfx::get(fig, "MenuBar").text(), "none");
    // UserData is the cache generation, which starts at 1 and is raised by each clearing of the
    // cache.
    EXPECT_EQ(gfx::get(fig, "UserData").number(), 1);
    EXPECT_EQ(gfx::get(fig, "Units").text(), "centimeters");
    EXPECT_EQ(gfx::get(fig, "PaperType").text(), "A4");
    EXPECT_EQ(gfx::get(fig, "PaperUnits").text(), "centimeters");

    const gfx::Handle cache = vado::main_control("Saved Data");
    EXPECT_EQ(gfx::tree().type_of(cache), gfx::Type::Axes);
    // The cache axes is left as the current axes, and it is held, so new lines are added to it
    // without clearing the old ones.
    EXPECT_EQ(gfx::get(fig, "CurrentAxes").number(), cache);
    EXPECT_TRUE(gfx::is_held(cache));
    EXPECT_TRUE(gfx::tree().object(cache).children.empty());
    const auto px = gfx::pixel_position(gfx::tree(), cache);
    // The axes' right edge and top edge both lie below 0 pixels, so the whole axes sits left of
    // and below the visible area.
    EXPECT_LT(px[0] + px[2], 0.0);
    EXPECT_LT(px[1] + px[3], 0.0);

    EXPECT_EQ(prop("title_txt", "String").text(), "QOR Vado V0.1.19");
    EXPECT_EQ(prop("comment_spect_diag", "String").text(), vado::strings().comment);
    // Normalized as the root default means control positions are fractions of the window, as the
    // table lists them.
    EXPECT_EQ(gfx::get(gfx::kRoot, "DefaultUIcontrolUnits").text(), "normalized");
}

TEST_F(MainWindow, StartsWithTheFirstRightChannelListAndTheDrumFieldsHidden) {
    const auto st = vado::strings();
    // The right channel starts on the first list with its first item selected, and the drum field
    // is hidden.
    EXPECT_EQ(prop("popup_sig_ch2", "String").rows(), st.popup_sig1);
    EXPECT_EQ(prop("popup_sig_ch2", "Value").number(), 1);
    EXPECT_EQ(prop("wheel_sens_txt", "String").text(), st.wheel_sens);
    EXPECT_EQ(prop("cylin_perim", "Visible").text(), "off");
}

// What the main window's module and the window look-ups tell the user comes in the edition's
// language.
TEST_F(MainWindow, ItsMessagesComeInTheEditionsLanguage) {
    using vado_test::by_edition;
    // Each case pairs an action that must throw with its message. by_edition picks the German,
    // English or French text for the edition under test.
    const struct {
        const char* what;
        std::function<void()> act;
        std::string message;
    } cases[] = {
        {"a control the window lacks", [] { vado::main_control("nothing"); },
         by_edition("Im Fenster \"QOR Vado V0.1.19\" fehlt das Element \"nothing\".",
                    "The window \"QOR Vado V0.1.19\" has no element \"nothing\".",
                    "La fenêtre \"QOR Vado V0.1.19\" n'a pas d'élément \"nothing\".")},
        {"a window that is not open", [] { vado::window_control("Wheel Figure", "tire_width"); },
         by_edition("Das Fenster \"Wheel Figure\" ist nicht geöffnet.",
                    "The window \"Wheel Figure\" is not open.",
                    "La fenêtre \"Wheel Figure\" n'est pas ouverte.")},
        {"the main window closed",
         [] {
             // The main window is closed first, so set_busy_state finds the window it needs
             // missing.
             gfx::close(vado::main_window());
             vado::set_busy_state();
         },
         by_edition("Das Hauptfenster \"QOR Vado V0.1.19\" wird dafür gebraucht, ist aber "
                    "geschlossen. Starten Sie das Programm neu.",
                    "The main window \"QOR Vado V0.1.19\" is needed for this, but it has been "
                    "closed. Start the program again.",
                    "La fenêtre principale \"QOR Vado V0.1.19\" est nécessaire pour cela, mais "
                    "elle a été fermée. Relancez le programme.")},
    };
    for (const auto& c : cases) {
        try {
            c.act();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const rt::Error& e) {
            // The message must match the edition's text exactly, including the quoted window and
            // element names.
            EXPECT_EQ(e.what(), c.message) << c.what;
        }
    }
}

}  // namespace
