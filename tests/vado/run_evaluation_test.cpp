// The calculate button in the real main window: the busy state, the result cache, the
// recording checks and every way a run ends.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "runtime/script/operations.hpp"
#include "runtime/signal/wav.hpp"
#include "runtime/ui/realizer.hpp"
#include "vado/main_buttons.hpp"
#include "vado/main_window.hpp"
#include "vado/operation_table.hpp"
#include "vado/run_evaluation.hpp"
#include "vado/run_parameters.hpp"
#include "vado/text_table.hpp"
#include "vado_fixture.hpp"

namespace {

namespace gfx = rt::gfx;
using rt::ui::DialogKind;

// Error dialogs that also note whether the main window was busy when each one opened.
class WatchingDialogs : public rt::ui::ScriptedDialogs {
  public:
    void error(const std::string& message, const std::string& title) override {
        busy_at_error.push_back(gfx::get(vado::main_window(), "Pointer").text() == "watch");
        ScriptedDialogs::error(message, title);
    }
    std::vector<bool> busy_at_error;
};

// A microphone recording of an engine sweeping from 3000 to 9000 1/min in `seconds`, three
// signals per revolution, at 8820 Hz.
std::vector<double> sweep(double seconds) {
    constexpr double fs = 8820;
    std::vector<double> y(std::size_t(seconds * fs));
    double phase = 0;
    for (std::size_t k = 0; k < y.size(); ++k) {
        const double rev_per_s = (3000 + 6000 * double(k) / double(y.size())) / 60;
        phase += 2 * std::numbers::pi * 3 * rev_per_s / fs;
        y[k] = 0.5 * std::sin(phase);
    }
    return y;
}

void write_recording(const std::string& path, std::vector<std::vector<double>> channels) {
    rt::signal::WavData wav;
    wav.rate = 8820;
    wav.channels = std::move(channels);
    rt::signal::write_wav(path, wav);
}

class RunEvaluation : public vado_test::StartedProgram {
  protected:
    void SetUp() override {
        StartedProgram::SetUp();
        rt::ui::set_dialogs(&dialogs_);
        rt::script::set_program_table(&table_);
        recording_ = (folder_.dir() / "run.wav").string();
        write_recording(recording_, {sweep(3)});
        set_text("wav_file", recording_);
        set_value("cut_File", 0);
        set_text("min_rpm", "2000");
        set_text("max_rpm", "10000");
        set_value("popup_sig_ch1", 1);  // alternator, right off
        set_value("popup_sig_ch2", 4);
        // A control the user cannot use before the run stays so after it.
        gfx::set(vado::main_control("title_txt"), {{"Enable", "off"}});
    }
    void TearDown() override {
        rt::script::set_program_table(nullptr);
        StartedProgram::TearDown();
    }

    // The program started anew, the recording written again.
    void restart() {
        TearDown();
        dialogs_.clear();
        dialogs_.busy_at_error.clear();
        SetUp();
    }

    // Presses "Calculate Graphs >>" as the user does.
    void click_calculate() {
        const auto st = vado::strings();
        const auto found =
            gfx::findobj(vado::main_window(), {{"Style", "pushbutton"}, {"String", st.push_sdiag}});
        ASSERT_EQ(found.size(), 1u);
        auto* button = qobject_cast<QPushButton*>(rt::ui::realizer().control(found.front()));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        vado_test::serve_events();
    }

    std::vector<gfx::Handle> cache_lines() const {
        return gfx::tree().object(vado::main_control("Saved Data")).children;
    }
    std::string key() const { return vado::cache_key(recording_, vado::get_par()); }
    std::vector<std::string> errors() const {
        std::vector<std::string> texts;
        for (const auto& r : dialogs_.requests(DialogKind::Error)) texts.push_back(r.message);
        return texts;
    }

    // After every run: the busy state is ended, the "off" control is still off, and every error
    // dialog opened while the window was busy.
    void expect_usable() const {
        EXPECT_EQ(gfx::get(vado::main_window(), "Pointer").text(), "arrow");
        EXPECT_TRUE(gfx::findobj(vado::main_window(), {{"Enable", "inactive"}}).empty());
        EXPECT_EQ(prop("title_txt", "Enable").text(), "off");
        EXPECT_EQ(prop("wav_file", "Enable").text(), "on");
        for (bool busy : dialogs_.busy_at_error) EXPECT_TRUE(busy);
    }

    WatchingDialogs dialogs_;
    rt::script::OperationTable table_ = vado::operation_table();
    std::string recording_;
};

TEST_F(RunEvaluation, AConvertedRunIsCachedAndTakenFromTheCacheNextTime) {
    click_calculate();
    const auto lines = cache_lines();
    ASSERT_EQ(lines.size(), 2u);
    const std::string k = key();
    EXPECT_EQ(k, "Saved Data" + recording_ + "|6.32|1.325|3|0.9321|1|1|4");
    const auto v = gfx::findobj({{"Tag", k + "V"}});
    const auto rpm = gfx::findobj({{"Tag", k + "RPM"}});
    ASSERT_EQ(v.size(), 1u);
    ASSERT_EQ(rpm.size(), 1u);
    const auto t = gfx::get(v[0], "XData").numbers();
    EXPECT_EQ(gfx::get(rpm[0], "XData").numbers(), t);
    // Three seconds of windows every 0.04 s, at their centres; v in m/s, rpm in 1/min.
    ASSERT_EQ(t.size(), std::size_t((3 * 8820 - 3175) / 353));
    EXPECT_NEAR(t.front(), 0.2, 1e-9);
    const auto speeds = gfx::get(v[0], "YData").numbers();
    const auto engine = gfx::get(rpm[0], "YData").numbers();
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_NEAR(engine[i], 3000 + 2000 * t[i], 30) << t[i];
        EXPECT_NEAR(speeds[i], engine[i] / 60 * 1.325 / 6.32, 1e-9);
    }

    // The recording is not read again: a hit survives its file being replaced by one that is
    // no WAV at all, and opens no hand editor although the box is ticked; mr and Mr are not
    // part of the key.
    std::ofstream(recording_, std::ios::trunc) << "not a recording";
    set_value("cut_File", 1);
    set_text("min_rpm", "1000");
    set_text("max_rpm", "12000");
    dialogs_.clear();
    click_calculate();
    EXPECT_EQ(cache_lines(), lines);
    for (const auto& e : errors()) {
        EXPECT_EQ(e.find("WAV"), std::string::npos) << e;
        EXPECT_EQ(e.find("cut_file_spect"), std::string::npos) << e;
    }
    expect_usable();

    // After clear_cache the same run reads the recording again.
    vado::clear_cache();
    set_value("cut_File", 0);
    dialogs_.clear();
    click_calculate();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Cannot read the WAV file"), std::string::npos) << errors()[0];
    EXPECT_TRUE(cache_lines().empty());
    expect_usable();
}

// A run taken from the cache draws the very curves of the run that stored it; a comment of
// its own makes it a curve of its own in the same window.
TEST_F(RunEvaluation, ACacheHitDrawsTheCurvesOfTheMissThatStoredIt) {
    for (int yaxis : {1, 10}) {
        SCOPED_TRACE(yaxis);
        const std::string axes = " y" + std::to_string(yaxis);
        vado::clear_cache();
        set_value("popup_yaxis", yaxis);
        set_text("comment_spect_diag", "converted" + axes);
        click_calculate();
        ASSERT_EQ(cache_lines().size(), 2u);
        set_text("comment_spect_diag", "from the cache" + axes);
        click_calculate();
        ASSERT_EQ(cache_lines().size(), 2u);
        // The first curve of each run.
        auto curve = [&](const std::string& comment) {
            for (gfx::Handle h : gfx::findobj({{"Type", "line"}})) {
                const std::string tag = gfx::get(h, "Tag").text();
                if (tag.starts_with("Diag") && tag.find(comment + axes) != std::string::npos)
                    return h;
            }
            ADD_FAILURE() << "no curve " << comment;
            return gfx::Handle(0);
        };
        const gfx::Handle miss = curve("converted"), hit = curve("from the cache");
        ASSERT_TRUE(miss && hit);
        for (const char* data : {"XData", "YData"})
            EXPECT_EQ(gfx::get(hit, data).numbers(), gfx::get(miss, data).numbers()) << data;
        expect_usable();
    }
}

// r 1 with u 11 and r 11 with u 1 used to join to one key and share a track.
TEST_F(RunEvaluation, NumbersThatJoinAlikeKeepTheirOwnEntries) {
    set_text("gear_ratio", "1");
    set_text("wheel_perim", "11");
    vado::calc_diag();
    set_text("gear_ratio", "11");
    set_text("wheel_perim", "1");
    vado::calc_diag();
    ASSERT_EQ(cache_lines().size(), 4u);
    const auto fast = gfx::findobj({{"Tag", "Saved Data" + recording_ + "|1|11|3|0.9321|1|1|4V"}});
    const auto slow = gfx::findobj({{"Tag", "Saved Data" + recording_ + "|11|1|3|0.9321|1|1|4V"}});
    ASSERT_EQ(fast.size(), 1u);
    ASSERT_EQ(slow.size(), 1u);
    // v = x u / r: 121 times faster with r 1 and u 11.
    EXPECT_NEAR(gfx::get(fast[0], "YData").numbers()[0] / gfx::get(slow[0], "YData").numbers()[0],
                121, 1e-9);
    expect_usable();
}

// Every conversion value in its place: each parameter holds a number of its own.
TEST(CacheKey, JoinsTheRecordingAndTheSevenConversionValuesInTheirOrder) {
    // clang-format off
    vado::RunParameters p{.m = 1, .cw = 2, .r = 3, .u = 4, .l = 5, .fl = 6, .J = 7, .ur = 8,
                          .A = 9, .W = 10, .komment = 11, .cutvmax = 12, .sig_ch1 = 13,
                          .sig_ch2 = 14, .xaxis = 15, .yaxis = 16, .wav_kom = 17, .T = 18,
                          .P = 19, .tit = "20", .mr = 21, .Mr = 22, .cbh = 23, .fro = 24};
    // clang-format on
    EXPECT_EQ(vado::cache_key("/runs/a.wav", p), "Saved Data/runs/a.wav|3|4|5|8|10|13|14");
    p.u = 0.125;
    p.sig_ch2 = 2;
    EXPECT_EQ(vado::cache_key("b.wav", p), "Saved Datab.wav|3|0.125|5|8|10|13|2");
}

// A store onto a key that holds a line already replaces it, so a lookup never meets two.
TEST_F(RunEvaluation, AStoreReplacesWhatTheKeyHeld) {
    gfx::line(vado::main_control("Saved Data"),
              {{"XData", gfx::Value{0, 1}}, {"YData", gfx::Value{5, 5}}, {"Tag", key() + "V"}});
    vado::calc_diag();
    EXPECT_EQ(gfx::findobj({{"Tag", key() + "V"}}).size(), 1u);
    EXPECT_EQ(gfx::findobj({{"Tag", key() + "RPM"}}).size(), 1u);
    EXPECT_EQ(cache_lines().size(), 2u);
}

TEST_F(RunEvaluation, AnEmptyRecordingAsksForOneAndEvaluatesIt) {
    set_text("wav_file", "");
    dialogs_.answer_file("run.wav", folder_.dir().string() + "/");
    vado::calc_diag();
    EXPECT_EQ(dialogs_.requests(DialogKind::OpenFile).size(), 1u);
    EXPECT_EQ(prop("wav_file", "String").text(), recording_);
    EXPECT_EQ(gfx::findobj({{"Tag", key() + "V"}}).size(), 1u);
    expect_usable();

    // Cancelled: nothing happens and the window is usable again.
    vado::clear_cache();
    set_text("wav_file", "");
    dialogs_.clear();
    vado::calc_diag();
    EXPECT_EQ(dialogs_.requests(DialogKind::OpenFile).size(), 1u);
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(cache_lines().empty());
    expect_usable();
}

// The existence check comes first: a recording deleted after it was cached is not found.
TEST_F(RunEvaluation, AMissingRecordingIsReportedInTheEditionsWords) {
    vado::calc_diag();
    ASSERT_EQ(cache_lines().size(), 2u);
    std::filesystem::remove(recording_);
    dialogs_.clear();
    vado::calc_diag();
    const auto shown = dialogs_.requests(DialogKind::Error);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(
        shown[0].message,
        vado_test::by_edition("Datei nicht gefunden:", "file not found:", "Fichier introuvable:") +
            "\n" + recording_);
    EXPECT_EQ(shown[0].title,
              vado_test::by_edition("Datei Fehler", "file error", "Erreur de fichier"));
    expect_usable();
}

// Runs that end in the error dialog: its text is the error's, its title the platform's
// default; nothing is stored unless the conversion was done.
TEST_F(RunEvaluation, ErrorsEndTheRunInOneDialog) {
    const auto st = vado::strings();
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::vector<std::string> messages;  // the start of each dialog's text
        std::size_t stored_lines;
    };
    const std::string too_short = (folder_.dir() / "short.wav").string();
    write_recording(too_short, {sweep(0.6)});
    const Case cases[] = {
        {"unreadable field",
         [&] { set_text("total_mass", "12a"); },
         {st.error_num2s},  // get_par's dialog says it all: no second message
         0},
        {"no WAV",
         [&] { std::ofstream(recording_, std::ios::trunc) << "RIFF"; },
         {"Cannot read the WAV file \"" + recording_ + "\""},
         0},
        {"too short for the filter",
         [&] { set_text("wav_file", too_short); },
         {"Data must have length more than 3 times filter order."},
         2},
        {"both channels off",
         [&] {
             set_value("popup_sig_ch1", 5);
             set_value("popup_sig_ch2", 5);
         },
         {vado_test::by_edition("Linker Kanal: Aus - Rechter Kanal: Aus!",
                                "Left Channel: Off - Right Channel: Off!",
                                "Signal gauche: Off - Signal droit: Off!")},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        c.prepare();
        vado::calc_diag();
        const auto shown = dialogs_.requests(DialogKind::Error);
        ASSERT_EQ(shown.size(), c.messages.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].message.substr(0, c.messages[i].size()), c.messages[i]);
        EXPECT_EQ(shown.back().title, "Error Dialog");
        EXPECT_EQ(cache_lines().size(), c.stored_lines);
        expect_usable();
    }
}

}  // namespace
