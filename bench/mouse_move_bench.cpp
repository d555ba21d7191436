// A mouse move over the dyno's main window, with no run in the result cache and with five runs
// evaluated through the hand editors (whose per-sample tracks the cache keeps). The main window
// has no motion handler, so a move should cost the same however many runs are cached.
#include <benchmark/benchmark.h>

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "bench/started_program.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/signal/wav.hpp"
#include "runtime/ui/program.hpp"
#include "runtime/ui/realizer.hpp"
#include "vado/main_buttons.hpp"
#include "vado/main_window.hpp"
#include "vado/run_evaluation.hpp"
#include "vado/text_table.hpp"

namespace {

namespace gfx = rt::gfx;

constexpr int kRate = 44100;

// A run recorded from the alternator (three signals per revolution), the engine going from
// 3000 to 11000 1/min in 20 s; `pitch` shifts it a little so that no two runs are the same.
void write_run(const std::string& path, double pitch) {
    const std::size_t n = std::size_t(20 * kRate);
    std::vector<double> y(n);
    double phase = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double rpm = pitch * (3000 + 8000 * double(k) / double(n));
        phase += 3 * rpm / 60 / kRate;
        y[k] = 0.5 * std::sin(2 * std::numbers::pi * phase);
    }
    rt::signal::write_wav(path, rt::signal::WavData{kRate, {y}});
}

// Presses the continue button of every editor window the run opens, as a user who takes the
// recording as it is, until it is stopped.
class ContinuingUser {
  public:
    ContinuingUser() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(10);
    }

  private:
    void look() {
        const vado::TextTable st = vado::strings();
        for (gfx::Handle window : gfx::findobj({{"Name", st.cut_File}})) {
            if (pressed_.count(window)) continue;
            for (gfx::Handle h : gfx::findobj(window, {{"Type", "uicontrol"}})) {
                const std::string text = gfx::get(h, "String").text();
                if (text != st.cut_next && text != st.cut_done) continue;
                pressed_.insert(window);
                QTest::mouseClick(rt::ui::realizer().control(h), Qt::LeftButton);
                return;
            }
        }
    }

    QTimer timer_;
    std::set<gfx::Handle> pressed_;
};

// The result cache holding `runs` runs evaluated through the hand editors.
void cache_edited_runs(int runs) {
    const gfx::Handle cache = vado::main_control(vado::kCacheAxesTag);
    if (gfx::tree().object(cache).children.size() == std::size_t(2 * runs)) return;
    vado::clear_cache();
    if (runs == 0) return;
    const auto folder = std::filesystem::temp_directory_path() / "suite_bench_moves";
    std::filesystem::create_directories(folder);
    // the alternator on the left channel, the right one off, the editors on
    gfx::set(vado::main_control("min_rpm"), {{"String", "2000"}});
    gfx::set(vado::main_control("max_rpm"), {{"String", "12000"}});
    gfx::set(vado::main_control("popup_sig_ch1"), {{"Value", 1.0}});
    gfx::set(vado::main_control("popup_sig_ch2"), {{"Value", 4.0}});
    gfx::set(vado::main_control("cut_File"), {{"Value", 1.0}});
    ContinuingUser user;
    for (int i = 0; i < runs; ++i) {
        const std::string path = (folder / ("run" + std::to_string(i) + ".wav")).string();
        write_run(path, 1 + 0.01 * i);
        gfx::set(vado::main_control("wav_file"), {{"String", path}});
        vado::calc_diag();
    }
    rt::ui::drawnow();
    std::filesystem::remove_all(folder);  // the cache holds what the moves are measured with
}

// A point of the main window on none of its controls: where a move reaches the window itself.
QPoint free_point(QWidget* client_area) {
    for (int y = client_area->height() - 2; y > 0; y -= 4)
        for (int x = 2; x < client_area->width(); x += 4)
            if (!client_area->childAt(x, y) && !client_area->childAt(x + 3, y)) return QPoint(x, y);
    return QPoint(1, 1);
}

void BM_MouseMoveOverMainWindow(benchmark::State& state) {
    bench::start_program();
    cache_edited_runs(int(state.range(0)));
    QWidget* client_area = rt::ui::realizer().client_area(vado::main_window());
    const QPoint at = free_point(client_area);
    int step = 0;
    for (auto _ : state) {
        QTest::mouseMove(client_area, at + QPoint(step, 0));
        rt::ui::drawnow();
        step = 3 - step;
    }
    std::size_t samples = 0;
    for (gfx::Handle line : gfx::tree().object(vado::main_control(vado::kCacheAxesTag)).children)
        samples += gfx::get(line, "XData").numbers().size();
    state.counters["cached_samples"] = double(samples);
}
BENCHMARK(BM_MouseMoveOverMainWindow)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
