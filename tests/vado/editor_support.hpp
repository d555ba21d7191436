#pragma once
// Shared by the hand editor tests: the program started, recordings with known content, and a
// scripted user who acts in the editor window while the run waits in it.
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "runtime/render/render.hpp"
#include "runtime/script/operations.hpp"
#include "runtime/ui/realizer.hpp"
#include "tests/support/test_support.hpp"
#include "vado/compute/channels.hpp"
#include "vado/editor_frame.hpp"
#include "vado/operation_table.hpp"
#include "vado/text_table.hpp"
#include "vado_fixture.hpp"

namespace vado_test {

// A tone whose frequency goes from f0 to f1 Hz over n samples at fs, of the given amplitude.
inline std::vector<double> sweep(double f0, double f1, double fs, std::size_t n,
                                 double amplitude = 0.5) {
    std::vector<double> y(n);
    double phase = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double f = f0 + (f1 - f0) * double(k) / double(n);
        y[k] = amplitude * std::sin(phase);
        phase += 2 * std::numbers::pi * f / fs;
    }
    return y;
}

// The two kinds of hand editor a user can save from: a cut window or the eraser window.
struct SavingEditor {
    const char* what;
    bool eraser;
};
inline constexpr SavingEditor kSavingEditors[] = {{"cut window", false}, {"eraser window", true}};

class EditorTest : public StartedProgram {
  protected:
    void SetUp() override {
        StartedProgram::SetUp();
        st = vado::strings();
        rt::script::set_program_table(&table_);
        // a fault in the scripted steps must not hang the run in its wait
        guard_.setSingleShot(true);
        QObject::connect(&guard_, &QTimer::timeout, [this] {
            timed_out = true;
            for (rt::gfx::Handle h : rt::gfx::findobj({{"Name", st.cut_File}})) rt::gfx::close(h);
        });
        guard_.start(60000);
    }

    void TearDown() override {
        StartedProgram::TearDown();
        rt::script::set_program_table(nullptr);
    }

    // The steps the user takes once the editor waits, one after another, each after the
    // events of the previous one have been served and while an editor window is open.
    void user(std::vector<std::function<void()>> steps) {
        std::vector<ScriptedUser::Step> script;
        for (auto& act : steps)
            script.push_back({[this] {
                                  return !rt::gfx::findobj({{"Name", st.cut_File}}).empty();
                              },
                              std::move(act)});
        user_.start(std::move(script));
    }

    rt::gfx::Handle editor() const { return vado::editor_window(st); }
    rt::gfx::Handle editor_axes() const { return vado::editor_axes(st, editor()); }
    rt::gfx::Handle editor_control(const std::string& text) const {
        for (rt::gfx::Handle h : rt::gfx::findobj(editor(), {{"Type", "uicontrol"}}))
            if (rt::gfx::get(h, "String").text() == text) return h;
        ADD_FAILURE() << "no control " << text;
        return 0;
    }
    // A click on the bottom bar's button with this text.
    void press(const std::string& text) const {
        QTest::mouseClick(rt::ui::realizer().control(editor_control(text)), Qt::LeftButton);
    }
    void type_target(const std::string& text) const {
        rt::gfx::set(rt::gfx::findobj(editor(), {{"Tag", "wav_cut_file"}}).front(),
                     {{"String", text}});
    }
    // Where a data point of the editor axes lies on the window's client area.
    QPoint at(double x, double y) const {
        QWidget* c = rt::ui::realizer().client_area(editor());
        const auto p = rt::render::data_to_pixel(editor_axes(), x, y, c->width(), c->height());
        return QPoint(int(std::lround(p[0])), int(std::lround(p[1])));
    }
    // A press, a drag through the points and a release at the last one.
    void stroke(const std::vector<QPoint>& points) const {
        QWidget* c = rt::ui::realizer().client_area(editor());
        QTest::mousePress(c, Qt::LeftButton, {}, points.front());
        serve_events();
        for (std::size_t i = 1; i < points.size(); ++i) {
            QTest::mouseMove(c, points[i]);
            serve_events();
        }
        QTest::mouseRelease(c, Qt::LeftButton, {}, points.back());
        serve_events();
    }
    // The main window busy, as the run sets it before it opens an editor.
    void make_busy() {
        const rt::gfx::Handle main = vado::main_window();
        rt::gfx::set(main, {{"Pointer", "watch"}});
        for (rt::gfx::Handle h : rt::gfx::findobj(main, {{"Enable", "on"}}))
            if (h != main) rt::gfx::set(h, {{"Enable", "inactive"}});
    }
    bool busy() const {
        const rt::gfx::Handle main = vado::main_window();
        return rt::gfx::get(main, "Pointer").text() == "watch" &&
               !rt::gfx::findobj(main, {{"Enable", "inactive"}}).empty();
    }
    bool idle() const {
        const rt::gfx::Handle main = vado::main_window();
        return rt::gfx::get(main, "Pointer").text() == "arrow" &&
               rt::gfx::findobj(main, {{"Enable", "inactive"}}).empty();
    }
    // Pictures are kept in the test program's output folder for a look by eye.
    static std::string picture_path(const std::string& name) {
        return test_support::output_path(name + "_" + std::string(kEdition) + ".png");
    }

    vado::TextTable st;
    bool timed_out = false;

  private:
    rt::script::OperationTable table_ = vado::operation_table();
    QTimer guard_;
    ScriptedUser user_;
};

}  // namespace vado_test
