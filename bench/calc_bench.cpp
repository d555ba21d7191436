// The calculate button on a minute of stereo recording at 44.1 kHz (an engine tone on both
// channels, the hand editors off): from the click to the drawn result window, once with the
// recording read and converted (cache miss) and once with the track taken from the cache.
#include <benchmark/benchmark.h>

#include <QPushButton>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "bench/started_program.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/signal/wav.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/program.hpp"
#include "runtime/ui/realizer.hpp"
#include "vado/main_buttons.hpp"
#include "vado/main_window.hpp"
#include "vado/text_table.hpp"

namespace {

namespace gfx = rt::gfx;

// A minute of a run from 4000 to 11000 1/min, three signals per revolution, on both channels.
std::string minute_recording() {
    static const std::string path = [] {
        constexpr int fs = 44100;
        const std::size_t n = std::size_t(60 * fs);
        rt::signal::WavData wav{fs, {std::vector<double>(n), std::vector<double>(n)}};
        double phase = 0;
        for (std::size_t k = 0; k < n; ++k) {
            phase += 3 * (4000 + 7000 * double(k) / double(n)) / 60 / fs;
            wav.channels[0][k] = wav.channels[1][k] = 0.5 * std::sin(2 * std::numbers::pi * phase);
        }
        const std::string p =
            (std::filesystem::temp_directory_path() / "calc_bench_minute.wav").string();
        rt::signal::write_wav(p, wav);
        return p;
    }();
    return path;
}

QPushButton* calculate_button() {
    const auto st = vado::strings();
    const auto found =
        gfx::findobj(vado::main_window(), {{"Style", "pushbutton"}, {"String", st.push_sdiag}});
    return qobject_cast<QPushButton*>(rt::ui::realizer().control(found.at(0)));
}

void close_result_windows() {
    for (gfx::Handle fig : gfx::tree().figures())
        if (fig != vado::main_window()) gfx::close(fig);
    rt::ui::drawnow();
}

void BM_CalculateButton(benchmark::State& state) {
    const bool hit = state.range(0) != 0;
    bench::start_program();
    gfx::set(vado::main_control("wav_file"), {{"String", minute_recording()}});
    gfx::set(vado::main_control("cut_File"), {{"Value", 0}});
    QPushButton* button = calculate_button();
    vado::clear_cache();
    if (hit) {
        QTest::mouseClick(button, Qt::LeftButton);
        rt::ui::drawnow();
    }
    for (auto _ : state) {
        state.PauseTiming();
        close_result_windows();
        if (!hit) vado::clear_cache();
        state.ResumeTiming();
        QTest::mouseClick(button, Qt::LeftButton);
        rt::ui::drawnow();  // the result window drawn
    }
    const bool drawn = gfx::tree().figures().size() > 1;
    close_result_windows();
    const auto errors = bench::start_program().requests(rt::ui::DialogKind::Error);
    if (!errors.empty())
        state.SkipWithError(errors.back().message.c_str());
    else if (!drawn)
        state.SkipWithError("no result window was drawn");
}
BENCHMARK(BM_CalculateButton)
    ->ArgName("cache_hit")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
