// The shipped sample recording in the real program, as the README tells a newcomer to use it:
// copied into the working folder, chosen with "...", evaluated with "Calculate Graphs >>" at
// the main window's start values, it draws the torque curve it was made from.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/script/operations.hpp"
#include "runtime/ui/output.hpp"
#include "runtime/ui/realizer.hpp"
#include "tests/support/test_support.hpp"
#include "tests/vado/compute/synthetic.hpp"
#include "vado/editor_frame.hpp"
#include "vado/main_window.hpp"
#include "vado/operation_table.hpp"
#include "vado/run_evaluation.hpp"
#include "vado/run_parameters.hpp"
#include "vado/sample/sample_recording.hpp"
#include "vado/text_table.hpp"
#include "vado_fixture.hpp"

namespace {

namespace gfx = rt::gfx;

class SampleRun : public vado_test::StartedProgram {
  protected:
    void SetUp() override {
        StartedProgram::SetUp();
        rt::script::set_program_table(&table_);
        std::filesystem::copy_file(std::string(PROJECT_DATA_DIR) + "/sample_run.wav",
                                   folder_.dir() / "sample_run.wav");
    }
    void TearDown() override {
        rt::script::set_program_table(nullptr);
        StartedProgram::TearDown();
    }

    void click_main_button(const std::string& text) {
        const auto found =
            gfx::findobj(vado::main_window(), {{"Style", "pushbutton"}, {"String", text}});
        ASSERT_EQ(found.size(), 1u) << text;
        QTest::mouseClick(rt::ui::realizer().control(found.front()), Qt::LeftButton);
        vado_test::serve_events();
    }

    // "..." answered with the sample recording, then "Calculate Graphs >>".
    void choose_and_calculate() {
        dialogs_.answer_file("sample_run.wav", folder_.dir().string() + "/");
        click_main_button(st.get_file);
        click_main_button(st.push_sdiag);
    }

    // The evaluated run as the result window shows it: engine speed and torque (drawn at half
    // its value against the right-hand scale), with the times of the cached run track.
    vado::RunCurves drawn_run() const {
        vado::RunCurves c;
        for (gfx::Handle h : gfx::findobj({{"Type", "line"}, {"Marker", "none"}})) {
            if (gfx::get(h, "Tag").text().rfind("2Diag", 0) != 0) continue;
            c.rpm = gfx::get(h, "XData").numbers();
            const gfx::Value y = gfx::get(h, "YData");
            for (double half : y.numbers()) c.M.push_back(2 * half);
        }
        const std::string key = vado::cache_key(prop("wav_file", "String").text(), vado::get_par());
        const auto cached = gfx::findobj({{"Tag", key + "V"}});
        if (cached.size() == 1) c.t = gfx::get(cached.front(), "XData").numbers();
        // the curves end at the speed maximum; the track goes on into the coast
        if (c.t.size() >= c.M.size()) c.t.resize(c.M.size());
        return c;
    }

    void expect_the_torque_curve(const std::string& picture) const {
        const auto c = drawn_run();
        ASSERT_FALSE(c.M.empty()) << "no torque curve drawn";
        ASSERT_EQ(c.t.size(), c.M.size());
        vado_test::expect_torque_curve(c, vado::get_par().fl, 0.03);
        EXPECT_TRUE(dialogs_.requests(rt::ui::DialogKind::Error).empty());
        // The window a newcomer sees, kept for a look by eye.
        for (gfx::Handle fig : gfx::findobj({{"Type", "figure"}}))
            if (gfx::get(fig, "Name").text().rfind(st.fig_diag, 0) == 0)
                rt::ui::imwrite(rt::ui::getframe(fig),
                                test_support::output_path(
                                    picture + "_" + std::string(vado_test::kEdition) + ".png"),
                                "png");
    }

    const vado::TextTable st = vado::strings();
    rt::script::OperationTable table_ = vado::operation_table();
};

// The generator's vehicle and signal are the main window's start values, and the start choice
// of channels is the one the recording was made for.
TEST_F(SampleRun, IsMadeForTheMainWindowsStartValues) {
    const auto p = vado::get_par();
    const vado::sample::Vehicle car;
    EXPECT_EQ(p.m, car.m);
    EXPECT_EQ(p.cw, car.cw);
    EXPECT_EQ(p.A, car.A);
    EXPECT_EQ(p.fro, car.fro);
    EXPECT_EQ(p.r, car.r);
    EXPECT_EQ(p.u, car.u);
    EXPECT_EQ(p.l, vado::sample::kSignalsPerRevolution);
    EXPECT_EQ(p.sig_ch1, 1);  // alternator or microphone on both channels
    EXPECT_EQ(p.sig_ch2, 1);
    EXPECT_EQ(p.cbh, 1);  // edit by hand
    EXPECT_EQ(p.cutvmax, 1);
    EXPECT_EQ(p.xaxis, 1);  // torque and power over engine speed
    EXPECT_EQ(p.yaxis, 1);
}

TEST_F(SampleRun, WithoutTheEditorsDrawsTheTorqueCurve) {
    set_value("cut_File", 0);
    choose_and_calculate();
    EXPECT_TRUE(gfx::findobj({{"Name", st.cut_File}}).empty());
    expect_the_torque_curve("sample_run");
}

// With the editors on, as the main window starts: the cut window and then the eraser window
// open, and continuing both without a change gives the same curve.
TEST_F(SampleRun, ThroughTheEditorsContinuedUnchangedDrawsTheTorqueCurve) {
    std::vector<std::string> titles;
    // the editor with this title waits: a click on its bottom-bar button
    auto step = [&](const std::string& title, const std::string& button) {
        auto editor_title = [this] {
            const auto open = gfx::findobj({{"Name", st.cut_File}});
            if (open.empty()) return std::string();
            const gfx::Handle ax = vado::editor_axes(st, open.front());
            return gfx::get(gfx::get(ax, "Title").number(), "String").text();
        };
        return vado_test::ScriptedUser::Step{
            [=] { return editor_title() == title; },
            [&, editor_title, button] {
                titles.push_back(editor_title());
                const gfx::Handle fig = vado::editor_window(st);
                for (gfx::Handle h : gfx::findobj(fig, {{"Type", "uicontrol"}}))
                    if (gfx::get(h, "String").text() == button)
                        QTest::mouseClick(rt::ui::realizer().control(h), Qt::LeftButton);
            }};
    };
    // a fault in the steps must not leave the run waiting
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [this] {
        for (gfx::Handle h : gfx::findobj({{"Name", st.cut_File}})) gfx::close(h);
    });
    guard.start(60000);
    vado_test::ScriptedUser user;
    user.start({step(st.titcut, st.cut_next), step(st.titera, st.cut_done)});
    choose_and_calculate();
    guard.stop();
    EXPECT_EQ(titles, (std::vector<std::string>{st.titcut, st.titera}));
    expect_the_torque_curve("sample_run_edited");
}

}  // namespace
