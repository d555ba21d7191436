// Reading the run parameters from the main window: order, decimal comma, the number-format
// dialog and its first-field-wins rule.
#include <gtest/gtest.h>

#include "runtime/numeric/text_number.hpp"
#include "vado/channel_lists.hpp"
#include "vado/run_parameters.hpp"
#include "vado/text_table.hpp"
#include "vado_fixture.hpp"

namespace {

namespace gfx = rt::gfx;
using rt::ui::DialogKind;

// Builds on the started-program fixture, so each test reads the main window's controls as they
// stand after start-up plus whatever the test itself set.
class RunParameters : public vado_test::StartedProgram {
  protected:
    // get_par must fail and show exactly one error dialog; returns its message.
    std::string failing_message() {
        // The exception does not say which field failed, so the wording is taken from the error
        // dialog that the dialog recorder captured.
        EXPECT_THROW(vado::get_par(), rt::AlreadyReported);
        const auto errors = dialogs_.requests(DialogKind::Error);
        EXPECT_EQ(errors.size(), 1u);
        // Returns an empty string when no dialog was recorded, so the caller's comparison fails
        // with a readable difference instead of reading an empty list; with several dialogs only
        // the first one is compared.
        return errors.empty() ? std::string() : errors.front().message;
    }
};

TEST_F(RunParameters, ReadsTheDefaultsInOutputOrder) {
    const auto p = vado::get_par();
    // The fifteen number fields in output order, which is indices 0 to 9 and then 17, 18, 20, 21
    // and 23; the checkbox and popup members and the title are checked separately.
    const std::vector<double> numbers{p.m, p.cw, p.r, p.u, p.l,  p.fl, p.J,  p.ur,
                                      p.A, p.W,  p.T, p.P, p.mr, p.Mr, p.fro};
    EXPECT_EQ(numbers, (std::vector<double>{200, 0.5, 6.32, 1.325, 3, 1, 1.08, 0.9321, 0.75, 1, 20,
                                            1013, 500, 16000, 0.015}));
    // The checkbox and popup members, at output indices 10 to 16 and 22.
    const std::vector<double> values{p.komment, p.cutvmax, p.sig_ch1, p.sig_ch2,
                                     p.xaxis,   p.yaxis,   p.wav_kom, p.cbh};
    EXPECT_EQ(values, (std::vector<double>{0, 1, 1, 1, 1, 1, 0, 1}));
    EXPECT_EQ(p.tit, "QOR Vado V0.1.19");
    // values() mixes numbers and text. Entry 3 holds wheel_perim's 1.325 and entry 19 holds the
    // title.
    const auto all = p.values();
    ASSERT_EQ(all.size(), 24u);
    EXPECT_EQ(all[3].number(), 1.325);
    EXPECT_EQ(all[19].text(), "QOR Vado V0.1.19");
    // Reading the start values must raise no dialog of any kind.
    EXPECT_TRUE(dialogs_.requests().empty());
}

// One run parameter: its control, its member and its place among the outputs, with a setting
// that no other control holds at the same time.
struct Output {
    const char* tag;
    // Read with p.*member after get_par, so one table row checks both the struct member and the
    // output slot.
    double vado::RunParameters::*member;
    // Position in values(). Index 19 is the title, which is tested after the loop, so the table
    // jumps from 18 to 20.
    std::size_t index;
    const char* typed;  // a number field's text; empty for a Value
    // Differs from the start value and from every other row, so a value landing in the wrong place
    // cannot match by chance.
    double value;
};

TEST_F(RunParameters, EveryControlGoesToItsOwnMemberAndOutput) {
    using P = vado::RunParameters;
    // Each number field is typed as 100 plus its output index plus one, e.g. 118 for air_temp at
    // index 17. Each popup gets a choice that differs from its start value.
    const Output outputs[] = {
        {"total_mass", &P::m, 0, "101", 101},
        {"cw_value", &P::cw, 1, "102", 102},
        {"gear_ratio", &P::r, 2, "103", 103},
        {"wheel_perim", &P::u, 3, "104", 104},
        {"lima", &P::l, 4, "105", 105},
        {"filt_length", &P::fl, 5, "106", 106},
        {"total_tork", &P::J, 6, "107", 107},
        {"cylin_perim", &P::ur, 7, "108", 108},
        {"frontal_area", &P::A, 8, "109", 109},
        {"wheel_sens", &P::W, 9, "110", 110},
        {"add_par_to_comment", &P::komment, 10, "", 1},
        {"cut_Vmax", &P::cutvmax, 11, "", 1},
        {"popup_sig_ch1", &P::sig_ch1, 12, "", 3},
        {"popup_sig_ch2", &P::sig_ch2, 13, "", 2},
        {"popup_xaxis", &P::xaxis, 14, "", 4},
        {"popup_yaxis", &P::yaxis, 15, "", 9},
        {"add_wav_to_comment", &P::wav_kom, 16, "", 1},
        {"air_temp", &P::T, 17, "118", 118},
        {"air_pres", &P::P, 18, "119", 119},
        {"min_rpm", &P::mr, 20, "121", 121},
        {"max_rpm", &P::Mr, 21, "122", 122},
        {"cut_File", &P::cbh, 22, "", 1},
        {"fro_value", &P::fro, 23, "124", 124},
    };
    // Every checkbox off, so that the one ticked at a time is told apart from the others.
    for (const char* box : {"add_par_to_comment", "cut_Vmax", "add_wav_to_comment", "cut_File"})
        set_value(box, 0);
    // Taken after the checkboxes are cleared, so a ticked box stands out as 1 against a base of 0.
    const auto base = vado::get_par().values();
    ASSERT_EQ(base.size(), 24u);

    for (const Output& o : outputs) {
        SCOPED_TRACE(o.tag);
        // Saved so that the case can be undone afterwards, which keeps exactly one control changed
        // for each get_par.
        const gfx::Value before = prop(o.tag, *o.typed ? "String" : "Value");
        if (*o.typed)
            set_text(o.tag, o.typed);
        else
            set_value(o.tag, o.value);
        const auto p = vado::get_par();
        EXPECT_EQ(p.*o.member, o.value);
        const auto values = p.values();
        ASSERT_EQ(values.size(), base.size());
        // Every other output must equal base, which catches a control that also writes to a second
        // output.
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(values[i], i == o.index ? gfx::Value(o.value) : base[i]) << "output " << i;
        // Restores the control directly, without going through the typed-text path.
        gfx::set(vado::main_control(o.tag), {{*o.typed ? "String" : "Value", before}});
    }

    // The title is text, so it cannot use the numeric table. It is checked last, at output 19.
    set_text("title_txt", "Lauf 20");
    const auto p = vado::get_par();
    EXPECT_EQ(p.tit, "Lauf 20");
    const auto values = p.values();
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i], i == 19 ? gfx::Value("Lauf 20") : base[i]) << "output " << i;
}

TEST_F(RunParameters, AcceptsADecimalCommaAndAnyTitle) {
    // Decimal commas are read as points: "0,015" gives 0.015. An empty title is accepted as it
    // stands, and a popup choice of 7 passes through unchanged.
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
    // Pointer into the text table for the field's label, which the error message puts between the
    // fixed prefix and the typed text.
    std::string vado::TextTable::*label;
    const char* shown;  // the text as the message shows it
};

TEST_F(RunParameters, AnUnreadableFieldShowsOneMessageWithItsLabelAndStops) {
    using T = vado::TextTable;
    // The shown text is the typed one with each comma turned into a point, e.g. "1,2,3" appears as
    // "1.2.3". Empty text is refused as well.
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
        {"cw_value", "0,5,", &T::cw_value, "0.5."},
        {"wheel_perim", "", &T::wheel_perim, ""},
        {"filt_length", "1s", &T::filt_length, "1s"},
        {"air_temp", "warm", &T::air_temp, "warm"},
        {"air_pres", "hPa", &T::air_pres, "hPa"},
        {"min_rpm", "--", &T::min_rpm, "--"},
    };
    const auto st = vado::strings();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " '" + c.text + "'");
        // Cleared for each case, so failing_message's exactly-one check counts only this case's
        // dialog.
        dialogs_.clear();
        // Restored after the check, so that each later case fails only on its own field.
        const std::string before = prop(c.tag, "String").text();
        set_text(c.tag, c.text);
        // The expected message is the error prefix, then the label, then the text as shown, joined
        // with nothing in between.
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
    // Three bad fields at once give only one dialog, because reading stops at the first field that
    // fails. frontal_area and fro_value go unreported.
    set_text("total_tork", "b");
    set_text("fro_value", "c");
    EXPECT_EQ(failing_message(), st.error_num2s + st.total_tork + "b");
}

TEST_F(RunParameters, TheSensorMessageNamesTheWheelSensorsAlsoWithTheDrumChosen) {
    const auto st = vado::strings();
    set_value("popup_sig_ch1", 3);
    // With the drum chosen, adj_par relabels the wheel-sensor field with the drum-sensor text, as
    // the ASSERT below confirms.
    vado::adj_par();
    ASSERT_EQ(prop("wheel_sens_txt", "String").text(), st.roll_sens);
    set_text("wheel_sens", "");
    // The message still uses the wheel_sens label from the table, not the drum label now on
    // screen. The empty field adds nothing after it.
    EXPECT_EQ(failing_message(), st.error_num2s + st.wheel_sens);
}

// Each run parameter holds a number of its own, so that every member shows where it went.
TEST(RunParameterTable, HandsTheConversionAndTheEvaluationTheirValues) {
    // clang-format off
    const vado::RunParameters p{.m = 1, .cw = 2, .r = 3, .u = 4, .l = 5, .fl = 6, .J = 7, .ur = 8,
                                .A = 9, .W = 10, .komment = 11, .cutvmax = 12, .sig_ch1 = 13,
                                .sig_ch2 = 14, .xaxis = 15, .yaxis = 16, .wav_kom = 17, .T = 18,
                                .P = 19, .tit = "20", .mr = 21, .Mr = 22, .cbh = 23, .fro = 24};
    // clang-format on
    const auto c = vado::conversion_parameters(p);
    // Each member was set to its output index plus one, so r arriving as 3 shows that it came from
    // output 2.
    EXPECT_EQ((std::vector<double>{c.r, c.u, c.l, c.ur, c.W, c.mr, c.Mr}),
              (std::vector<double>{3, 4, 5, 8, 10, 21, 22}));
    EXPECT_EQ(c.sig_ch1, 13);
    EXPECT_EQ(c.sig_ch2, 14);

    const auto t = vado::track_parameters(p);
    EXPECT_EQ((std::vector<double>{t.m, t.cw, t.A, t.fro, t.J, t.ur, t.u, t.fl, t.T, t.P}),
              (std::vector<double>{1, 2, 9, 24, 7, 8, 4, 6, 18, 19}));
    // The value 12 counts as true. Only 0, as set below, gives false.
    EXPECT_TRUE(t.cutvmax);
    // The popup choices arrive as ints with their numbers unchanged.
    EXPECT_EQ((std::vector<int>{t.xaxis, t.yaxis, t.sig_ch1, t.sig_ch2}),
              (std::vector<int>{15, 16, 13, 14}));

    vado::RunParameters off = p;
    off.cutvmax = 0;
    EXPECT_FALSE(vado::track_parameters(off).cutvmax);
}

TEST(FieldNumber, ReadsOneLiteralNumberAfterTheCommaReplacement) {
    EXPECT_EQ(vado::field_number("1,325"), 1.325);
    // Spaces around the number are allowed.
    EXPECT_EQ(vado::field_number(" 16000 "), 16000);
    // An exponent is read as part of a single literal.
    EXPECT_EQ(vado::field_number("-2.5e3"), -2500);
    // Two numbers separated by a space are refused rather than read as the first one.
    EXPECT_EQ(vado::field_number("1 5"), std::nullopt);
    // Several commas become several points, which is not a number.
    EXPECT_EQ(vado::field_number("1,2,3"), std::nullopt);
    // Names are not evaluated.
    EXPECT_EQ(vado::field_number("pi"), std::nullopt);
    // Empty text gives no number rather than zero.
    EXPECT_EQ(vado::field_number(""), std::nullopt);
}

}  // namespace
