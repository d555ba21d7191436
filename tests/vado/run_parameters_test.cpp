// Reading the run parameters from the main window: order, decimal comma, the number-format
// dialog and its first-field-wins rule.
#include <gtest/gtest.h>

#include "runtime/numeric/text_number.hpp"
#include "vado/channel_lists.hpp"
#include "vado/run_parameters.hpp"
#include "vado/text_table.hpp"
#include "vado_fixture.hpp"

namespace {

using rt::ui::DialogKind;

class RunParameters : public vado_test::StartedProgram {
  protected:
    // get_par must fail and show exactly one error dialog; returns its message.
    std::string failing_message() {
        EXPECT_THROW(vado::get_par(), rt::AlreadyReported);
        const auto errors = dialogs_.requests(DialogKind::Error);
        EXPECT_EQ(errors.size(), 1u);
        return errors.empty() ? std::string() : errors.front().message;
    }
};

TEST_F(RunParameters, ReadsTheDefaultsInOutputOrder) {
    const auto p = vado::get_par();
    const std::vector<double> numbers{p.m, p.cw, p.r, p.u, p.l,  p.fl, p.J,  p.ur,
                                      p.A, p.W,  p.T, p.P, p.mr, p.Mr, p.fro};
    EXPECT_EQ(numbers, (std::vector<double>{200, 0.5, 6.32, 1.325, 3, 1, 1.08, 0.9321, 0.75, 1, 20,
                                            1013, 500, 16000, 0.015}));
    const std::vector<double> values{p.komment, p.cutvmax, p.sig_ch1, p.sig_ch2,
                                     p.xaxis,   p.yaxis,   p.wav_kom, p.cbh};
    EXPECT_EQ(values, (std::vector<double>{0, 1, 1, 1, 1, 1, 0, 1}));
    EXPECT_EQ(p.tit, "QOR Vado V0.1.19");
    const auto all = p.values();
    ASSERT_EQ(all.size(), 24u);
    EXPECT_EQ(all[3].number(), 1.325);
    EXPECT_EQ(all[19].text(), "QOR Vado V0.1.19");
    EXPECT_TRUE(dialogs_.requests().empty());
}

TEST_F(RunParameters, AcceptsADecimalCommaAndAnyTitle) {
    set_text("fro_value", "0,015");
    set_text("wheel_perim", "1,325");
    set_text("title_txt", "");
    set_value("popup_yaxis", 7);
    const auto p = vado::get_par();
    EXPECT_EQ(p.fro, 0.015);
    EXPECT_EQ(p.u, 1.325);
    EXPECT_EQ(p.tit, "");
    EXPECT_EQ(p.yaxis, 7);
}

struct Unreadable {
    const char* tag;
    const char* text;
    std::string vado::TextTable::*label;
    const char* shown;  // the text as the message shows it
};

TEST_F(RunParameters, AnUnreadableFieldShowsOneMessageWithItsLabelAndStops) {
    using T = vado::TextTable;
    const Unreadable cases[] = {
        {"total_mass", "abc", &T::total_mass, "abc"},
        {"total_mass", "", &T::total_mass, ""},
        {"gear_ratio", "1,2,3", &T::gear_ratio, "1.2.3"},
        {"lima", "1 5", &T::lima, "1 5"},              // several numbers are refused too
        {"cylin_perim", "x", &T::cylin_perim, "x"},    // hidden drum field
        {"total_tork", "2*3", &T::total_tork, "2*3"},  // never evaluated
        {"frontal_area", "?", &T::frontalA, "?"},
        {"wheel_sens", "two", &T::wheel_sens, "two"},
        {"max_rpm", "1e", &T::max_rpm, "1e"},
        {"fro_value", "0,01,5", &T::fro_value, "0.01.5"},
    };
    const auto st = vado::strings();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " '" + c.text + "'");
        dialogs_.clear();
        const std::string before = prop(c.tag, "String").text();
        set_text(c.tag, c.text);
        EXPECT_EQ(failing_message(), st.error_num2s + st.*c.label + c.shown);
        set_text(c.tag, before);
    }
    // The drum fields were hidden all the while.
    EXPECT_EQ(prop("cylin_perim", "Visible").text(), "off");
}

TEST_F(RunParameters, OnlyTheFirstUnreadableFieldInReadingOrderIsReported) {
    const auto st = vado::strings();
    // total_tork is read before frontal_area although it comes later in the outputs.
    set_text("frontal_area", "a");
    set_text("total_tork", "b");
    set_text("fro_value", "c");
    EXPECT_EQ(failing_message(), st.error_num2s + st.total_tork + "b");
}

TEST_F(RunParameters, TheSensorMessageNamesTheWheelSensorsAlsoWithTheDrumChosen) {
    const auto st = vado::strings();
    set_value("popup_sig_ch1", 3);
    vado::adj_par();
    ASSERT_EQ(prop("wheel_sens_txt", "String").text(), st.roll_sens);
    set_text("wheel_sens", "");
    EXPECT_EQ(failing_message(), st.error_num2s + st.wheel_sens);
}

TEST(FieldNumber, ReadsOneLiteralNumberAfterTheCommaReplacement) {
    EXPECT_EQ(vado::field_number("1,325"), 1.325);
    EXPECT_EQ(vado::field_number(" 16000 "), 16000);
    EXPECT_EQ(vado::field_number("-2.5e3"), -2500);
    EXPECT_EQ(vado::field_number("1 5"), std::nullopt);
    EXPECT_EQ(vado::field_number("1,2,3"), std::nullopt);
    EXPECT_EQ(vado::field_number("pi"), std::nullopt);
    EXPECT_EQ(vado::field_number(""), std::nullopt);
}

}  // namespace
