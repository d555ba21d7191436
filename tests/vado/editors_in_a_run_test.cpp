// The hand editors inside a run of the calculate button: cancelling ends the run with nothing
// stored, and a whistle rubbed out of the spectrum gives the power of the run without it.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor_support.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/signal/interp.hpp"
#include "runtime/signal/wav.hpp"
#include "tests/vado/compute/synthetic.hpp"
#include "vado/compute/track.hpp"
#include "vado/main_buttons.hpp"
#include "vado/main_window.hpp"
#include "vado/run_evaluation.hpp"
#include "vado/run_parameters.hpp"

namespace {

namespace gfx = rt::gfx;
using vado_test::EditorTest;

constexpr double kRate = 8820;
constexpr double kWhistleRpm = 7000;

// A full-throttle run of the default scooter from 3000 to 11000 1/min recorded from the
// alternator (three signals per revolution); with the whistle, a tone four times as loud at
// the frequency of 7000 1/min sounds for three seconds around the moment the engine passes it.
// Returns the time of that moment.
double write_run(const std::string& path, bool whistle) {
    const vado_test::Vehicle scooter;
    const vado_test::Run run = vado_test::simulate(scooter, 3000, 11000, 1 / kRate);
    std::vector<double> y(run.v.size());
    double crossing = 0;
    for (std::size_t k = 0; k < y.size(); ++k) {
        y[k] = 0.2 * std::sin(2 * std::numbers::pi * 3 * run.turns[k]);
        if (crossing == 0 && run.rpm[k] >= kWhistleRpm) crossing = double(k) / kRate;
    }
    if (whistle)
        for (std::size_t k = 0; k < y.size(); ++k) {
            const double t = double(k) / kRate;
            if (std::abs(t - crossing) < 1.5)
                y[k] += 0.8 * std::sin(2 * std::numbers::pi * kWhistleRpm / 60 * 3 * t);
        }
    rt::signal::write_wav(path, rt::signal::WavData{int(kRate), {y}});
    return crossing;
}

class EditorsInARun : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // the simulation's scooter is the main window's; alternator left, right off, editors on
        set_text("min_rpm", "2000");
        set_text("max_rpm", "12000");
        set_value("popup_sig_ch1", 1);
        set_value("popup_sig_ch2", 4);
        set_value("cut_File", 1);
    }

    // The power over engine speed of the run cached for the recording, at 4500 .. 10000 1/min.
    std::vector<double> power(const std::string& recording) const {
        const std::string key = vado::cache_key(recording, vado::get_par());
        const auto v = gfx::findobj({{"Tag", key + "V"}});
        const auto rpm = gfx::findobj({{"Tag", key + "RPM"}});
        if (v.empty() || rpm.empty()) return {};
        vado::RunTrack track{gfx::get(v.front(), "XData").numbers(),
                             gfx::get(v.front(), "YData").numbers(),
                             gfx::get(rpm.front(), "YData").numbers()};
        const vado::RunCurves curves =
            vado::run_curves(track, vado_test::track_parameters(vado_test::Vehicle{}, 1, 1, 4));
        std::vector<double> grid;
        for (double r = 4500; r <= 10000; r += 100) grid.push_back(r);
        return rt::signal::interp1_linear(curves.rpm, curves.power, grid);
    }

    // Continues the cut window, strokes along the whistle in the eraser window when asked
    // (whose times start at the cut, 0.2 s into the recording), and presses Done.
    void run(const std::string& recording, double crossing, bool erase) {
        set_text("wav_file", recording);
        std::vector<std::function<void()>> steps{[&] { press(st.cut_next); }};
        // as a user would, leaving out where the engine's tone crosses the whistle
        const double at_crossing = crossing - 0.2;
        const std::array<double, 2> spans[] = {{at_crossing - 1.6, at_crossing - 0.4},
                                               {at_crossing + 0.4, at_crossing + 1.6}};
        if (erase)
            for (const auto& span : spans)
                for (double rpm : {kWhistleRpm - 60, kWhistleRpm + 60})
                    steps.push_back([=, this, t0 = span[0], t1 = span[1]] {
                        std::vector<QPoint> points;
                        for (double t = t0; t <= t1; t += 0.02) points.push_back(at(t, rpm));
                        stroke(points);
                    });
        steps.push_back([&] { press(st.cut_done); });
        user(steps);
        vado::calc_diag();
        ASSERT_FALSE(timed_out);
    }
};

TEST_F(EditorsInARun, ARubbedOutWhistleGivesThePowerOfTheRunWithoutIt) {
    const std::string clean = (folder_.dir() / "clean.wav").string();
    const std::string whistled = (folder_.dir() / "whistled.wav").string();
    const std::string untouched = (folder_.dir() / "untouched.wav").string();
    const double crossing = write_run(clean, false);
    write_run(whistled, true);
    write_run(untouched, true);

    run(clean, crossing, false);
    run(whistled, crossing, true);
    run(untouched, crossing, false);
    EXPECT_TRUE(gfx::findobj({{"Name", st.cut_File}}).empty());
    EXPECT_TRUE(idle());

    const auto reference = power(clean), erased = power(whistled), left = power(untouched);
    ASSERT_FALSE(reference.empty());
    ASSERT_EQ(erased.size(), reference.size());
    ASSERT_EQ(left.size(), reference.size());
    // The peak power within 3 %, and so the power on average; only where the engine's tone
    // crosses the whistle, which no stroke can take apart, a few percent more.
    const double peak = *std::max_element(reference.begin(), reference.end());
    EXPECT_NEAR(*std::max_element(erased.begin(), erased.end()), peak, 0.03 * peak);
    double worst_erased = 0, mean_erased = 0, worst_left = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        worst_erased = std::max(worst_erased, std::abs(erased[i] - reference[i]));
        mean_erased += std::abs(erased[i] - reference[i]) / double(reference.size());
        worst_left = std::max(worst_left, std::abs(left[i] - reference[i]));
    }
    EXPECT_LT(mean_erased, 0.03 * peak);
    EXPECT_LT(worst_erased, 0.05 * peak);
    EXPECT_GT(worst_left, 0.5 * peak) << "the whistle left in spoils the power";
}

// A run whose recording was saved under a new name in an editor, the cut window or the
// eraser window, is cached under that name, which is the current recording afterwards; the
// recording that was opened has no entry.
TEST_F(EditorsInARun, ARunSavedInAnEditorIsCachedUnderTheSavedName) {
    const std::string opened = (folder_.dir() / "run.wav").string();
    write_run(opened, false);
    for (const auto& c : vado_test::kSavingEditors) {
        SCOPED_TRACE(c.what);
        vado::clear_cache();
        const std::string saved = (folder_.dir() / (c.eraser ? "erased.wav" : "cut.wav")).string();
        set_text("wav_file", opened);
        auto save = [&] {
            type_target(saved);
            press(st.save);
        };
        std::vector<std::function<void()>> steps{[&] { press(st.cut_next); },
                                                 [&] { press(st.cut_done); }};
        steps.insert(steps.begin() + (c.eraser ? 1 : 0), save);
        user(steps);
        vado::calc_diag();
        ASSERT_FALSE(timed_out);
        EXPECT_EQ(gfx::get(vado::main_control("wav_file"), "String").text(), saved);
        const vado::RunParameters p = vado::get_par();
        EXPECT_EQ(gfx::findobj({{"Tag", vado::cache_key(saved, p) + "V"}}).size(), 1u);
        EXPECT_EQ(gfx::findobj({{"Tag", vado::cache_key(saved, p) + "RPM"}}).size(), 1u);
        EXPECT_TRUE(gfx::findobj({{"Tag", vado::cache_key(opened, p) + "V"}}).empty());
        EXPECT_EQ(gfx::tree().object(vado::main_control("Saved Data")).children.size(), 2u);
    }
}

TEST_F(EditorsInARun, CancellingAnEditorEndsTheRunWithNothingStored) {
    const std::string recording = (folder_.dir() / "run.wav").string();
    write_run(recording, false);
    set_text("wav_file", recording);
    for (int which = 0; which < 2; ++which) {
        std::vector<std::function<void()>> steps;
        if (which == 1) steps.push_back([&] { press(st.cut_next); });
        steps.push_back([&] { press(st.cancel); });
        user(steps);
        vado::calc_diag();
        ASSERT_FALSE(timed_out);
        EXPECT_TRUE(gfx::tree().object(vado::main_control("Saved Data")).children.empty()) << which;
        EXPECT_TRUE(dialogs_.requests(rt::ui::DialogKind::Error).empty()) << which;
        EXPECT_TRUE(idle()) << which;
        EXPECT_TRUE(gfx::findobj({{"Name", st.cut_File}}).empty()) << which;
    }
}

}  // namespace
