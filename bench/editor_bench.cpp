// The hand editors on a minute of recording: opening each window, and the eraser's stroke (one
// point while dragging, and the erase at the release with the image and trace redrawn).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "bench/started_program.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/render/render.hpp"
#include "runtime/ui/program.hpp"
#include "runtime/ui/realizer.hpp"
#include "vado/editor_frame.hpp"
#include "vado/eraser_window.hpp"
#include "vado/hand_editors.hpp"
#include "vado/main_window.hpp"

namespace {

constexpr double kFs = 44100;

// A minute of an engine tone sweeping from 4000 to 11000 1/min, stereo.
const vado::SharedChannels& minute_of_tone() {
    static const vado::SharedChannels y = vado::share([] {
        const std::size_t n = std::size_t(60 * kFs);
        vado::Channels c(2, std::vector<double>(n));
        double phase = 0;
        for (std::size_t k = 0; k < n; ++k) {
            phase += (4000 + 7000 * double(k) / double(n)) / 60 / kFs;
            c[0][k] = c[1][k] = 0.5 * std::sin(2 * std::numbers::pi * phase);
        }
        return c;
    }());
    return y;
}

// A minute of wheel pulses at a rising rate.
const vado::SharedChannels& minute_of_pulses() {
    static const vado::SharedChannels y = vado::share([] {
        const std::size_t n = std::size_t(60 * kFs);
        vado::Channels c(2, std::vector<double>(n, 0.0));
        double pos = 100;
        while (pos < double(n) - 10) {
            for (std::size_t j = 0; j < 5; ++j)
                c[0][std::size_t(pos) + j] = c[1][std::size_t(pos) + j] = 1;
            pos += kFs / (5 + 20 * pos / double(n));
        }
        return c;
    }());
    return y;
}

// Runs `inside` once the newest editor window waits, then cancels it.
void in_editor(const std::function<void(rt::gfx::Handle window)>& inside) {
    QTimer::singleShot(0, [inside] {
        const vado::TextTable st = vado::strings();
        const rt::gfx::Handle window = vado::editor_window(st);
        inside(window);
        rt::gfx::set(window, {{"UserData", 1.0}, {"Visible", "off"}});
    });
}

enum class Editor { Spectrum, Pulses, Eraser };

void open_editor(Editor which) {
    const vado::TextTable st = vado::strings();
    switch (which) {
        case Editor::Spectrum:
            vado::cut_file_spect(minute_of_tone(), kFs, {1, 2}, 3, st, 2000, 12000);
            break;
        case Editor::Pulses:
            vado::cut_file_digi(minute_of_pulses(), kFs, vado::PulseSource::wheel, 1.325, 1, st);
            break;
        case Editor::Eraser:
            vado::era_file_spect(minute_of_tone(), kFs, {1, 2}, 3, st, 2000, 12000);
            break;
    }
}

// From the call to the window drawn and waiting.
void BM_OpenEditor(benchmark::State& state) {
    bench::start_program();
    minute_of_tone();
    minute_of_pulses();
    const Editor which = Editor(state.range(0));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        double seconds = 0;
        in_editor([&](rt::gfx::Handle) {
            rt::ui::drawnow();
            seconds = double(clock.nsecsElapsed()) * 1e-9;
        });
        open_editor(which);
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_OpenEditor)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// Where a data point of the editor axes lies on the window.
QPoint at(rt::gfx::Handle window, double x, double y) {
    QWidget* c = rt::ui::realizer().client_area(window);
    const rt::gfx::Handle ax = vado::editor_axes(vado::strings(), window);
    const auto p = rt::render::data_to_pixel(ax, x, y, c->width(), c->height());
    return QPoint(int(std::lround(p[0])), int(std::lround(p[1])));
}

// A stroke of 50 points across the 1501 x 300 spectrum per iteration, timed with
// state.range(0) == 0: one point while dragging (the mean of the 49); 1: the release, the erase
// and the image and trace redrawn.
void BM_EraserStroke(benchmark::State& state) {
    bench::start_program();
    const bool release = state.range(0) == 1;
    in_editor([&](rt::gfx::Handle window) {
        QWidget* c = rt::ui::realizer().client_area(window);
        rt::ui::drawnow();
        double y = 3000;
        for (auto _ : state) {
            QElapsedTimer clock;
            const QPoint start = at(window, 5, y);
            QTest::mousePress(c, Qt::LeftButton, {}, start);
            rt::ui::drawnow();
            double dragging = 0;
            for (int i = 1; i < 50; ++i) {
                clock.start();
                QTest::mouseMove(c, start + QPoint(i * 10, (i % 5) * 3));
                rt::ui::drawnow();
                dragging += double(clock.nsecsElapsed()) * 1e-9 / 49;
            }
            clock.start();
            QTest::mouseRelease(c, Qt::LeftButton, {}, start + QPoint(500, 0));
            rt::ui::drawnow();
            const double erasing = double(clock.nsecsElapsed()) * 1e-9;
            state.SetIterationTime(release ? erasing : dragging);
            y = y > 10000 ? 3000 : y + 300;
        }
    });
    const vado::TextTable st = vado::strings();
    vado::era_file_spect(minute_of_tone(), kFs, {1, 2}, 3, st, 2000, 12000);
}
BENCHMARK(BM_EraserStroke)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
