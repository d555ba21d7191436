// From a recording of a simulated run to the curves in the result window: a click on the
// calculate button gives back the engine's known power and torque for a tone pair, a
// wheel-sensor pair and the ignition alone.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "compute/synthetic.hpp"
#include "runtime/script/operations.hpp"
#include "runtime/signal/wav.hpp"
#include "runtime/ui/realizer.hpp"
#include "vado/main_window.hpp"
#include "vado/operation_table.hpp"
#include "vado/sample/sample_recording.hpp"
#include "vado/text_table.hpp"
#include "vado_fixture.hpp"

namespace {

namespace gfx = rt::gfx;
using rt::ui::DialogKind;
namespace sample = vado::sample;

constexpr int kFs = sample::kSampleRate;

// Pulses at every 1/per_turn of a shaft that turns `ratio` times per engine revolution.
std::vector<double> pulse_channel(const sample::Run& run, double ratio, double per_turn) {
    std::vector<std::size_t> starts;
    double next = 0;
    for (std::size_t k = 0; k < run.turns.size(); ++k)
        if (run.turns[k] * ratio >= next) {
            starts.push_back(k);
            next += 1 / per_turn;
        }
    return vado_test::pulses(run.turns.size(), starts);
}

class RunToResult : public vado_test::StartedProgram {
  protected:
    void SetUp() override {
        StartedProgram::SetUp();
        rt::script::set_program_table(&table_);
        set_value("cut_File", 0);
    }
    void TearDown() override {
        rt::script::set_program_table(nullptr);
        StartedProgram::TearDown();
    }

    void evaluate(const std::vector<std::vector<double>>& channels, int sig_ch1, int sig_ch2) {
        const std::string path = (folder_.dir() / "run.wav").string();
        rt::signal::write_wav(path, {kFs, channels});
        set_text("wav_file", path);
        set_value("popup_sig_ch1", sig_ch1);
        set_value("popup_sig_ch2", sig_ch2);
        const auto st = vado::strings();
        const auto button =
            gfx::findobj(vado::main_window(), {{"Style", "pushbutton"}, {"String", st.push_sdiag}});
        ASSERT_EQ(button.size(), 1u);
        QTest::mouseClick(qobject_cast<QPushButton*>(rt::ui::realizer().control(button[0])),
                          Qt::LeftButton);
        vado_test::serve_events();
        for (const auto& e : dialogs_.requests(DialogKind::Error)) ADD_FAILURE() << e.message;
    }

    // The power (PS) and torque (Nm) curves over engine speed in the one result window: its
    // first curve, and the second drawn at half its value.
    void expect_known_curves(double tol) {
        std::vector<double> rpm, ps, half_torque;
        for (gfx::Handle fig : gfx::tree().figures()) {
            if (fig == vado::main_window()) continue;
            for (gfx::Handle h : gfx::findobj(fig, {{"Type", "line"}, {"LineStyle", "-"}})) {
                const std::string tag = gfx::get(h, "Tag").text();
                if (tag.rfind("Diag", 0) == 0) {
                    rpm = gfx::get(h, "XData").numbers();
                    ps = gfx::get(h, "YData").numbers();
                } else if (tag.rfind("2Diag", 0) == 0) {
                    half_torque = gfx::get(h, "YData").numbers();
                }
            }
        }
        ASSERT_GT(rpm.size(), 50u);
        ASSERT_EQ(ps.size(), rpm.size());
        ASSERT_EQ(half_torque.size(), rpm.size());
        // Away from the smoothing filter's edges: the middle 70 % of the run.
        for (std::size_t i = rpm.size() * 15 / 100; i < rpm.size() * 85 / 100; ++i) {
            const double torque = sample::torque_curve(rpm[i]);
            const double power = torque * 2 * std::numbers::pi * rpm[i] / 60 / 1000 * 1.35962;
            EXPECT_NEAR(2 * half_torque[i], torque, tol * torque) << "at " << rpm[i] << " 1/min";
            EXPECT_NEAR(ps[i], power, tol * power) << "at " << rpm[i] << " 1/min";
        }
    }

    rt::script::OperationTable table_ = vado::operation_table();
};

// The shipped sample at the main window's start values: alternator left, microphone right.
TEST_F(RunToResult, ToneRecording) {
    const auto run = sample::sample_run();
    std::vector<std::vector<double>> channels;
    for (const auto& c : sample::sample_channels(run)) {
        channels.emplace_back();
        for (std::int16_t s : c) channels.back().push_back(s / 32768.0);
    }
    evaluate(channels, 1, 1);
    expect_known_curves(0.03);
}

// Four wheel-sensor pulses per wheel revolution on the left, the right channel off.
TEST_F(RunToResult, WheelSensorRecording) {
    const sample::Vehicle car;
    const auto run = sample::simulate(car, 3000, 11000, 1.0 / kFs);
    set_text("wheel_sens", "4");
    evaluate({pulse_channel(run, 1 / car.r, 4), std::vector<double>(run.turns.size())}, 2, 4);
    expect_known_curves(0.03);
}

// The ignition alone: one pulse per engine revolution on the left, the right channel off.
TEST_F(RunToResult, IgnitionRecording) {
    const sample::Vehicle car;
    const auto run = sample::simulate(car, 3000, 11000, 1.0 / kFs);
    evaluate({pulse_channel(run, 1, 1), std::vector<double>(run.turns.size())}, 4, 4);
    expect_known_curves(0.03);
}

}  // namespace
