// The dyno's result window: drawing a long two-curve run into a window that already holds 20
// runs, fitting that window's axes followed by a full redraw of its content, which is what a
// click on a run's checkbox costs, and the redraw alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/started_program.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/graphics/placement.hpp"
#include "runtime/render/render.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/realizer.hpp"
#include "vado/main_window.hpp"
#include "vado/result_axes.hpp"
#include "vado/result_window.hpp"
#include "vado/text_table.hpp"

namespace {

namespace gfx = rt::gfx;

struct Run {
    std::vector<double> x;
    std::vector<std::vector<double>> y;
};

// n samples of a run from 3000 to 11000 1/min: power and torque curves.
Run two_curve_run(std::size_t n, double scale) {
    Run r;
    r.y.resize(2);
    for (std::size_t i = 0; i < n; ++i) {
        const double u = double(i) / double(n - 1);
        r.x.push_back(3000 + 8000 * u);
        r.y[0].push_back(scale * 20 * std::sin(3.0 * u) + 2);
        r.y[1].push_back(scale * 18 * std::cos(1.4 * u) + 4);
    }
    return r;
}

// A fresh two-curve result window holding `runs` runs of n samples; returns its window.
gfx::Handle window_with_runs(int runs, std::size_t n) {
    const vado::TextTable st = vado::strings();
    const std::string name = vado::result_window_name(
        st, gfx::get(vado::main_control("popup_xaxis"), "String").rows()[0],
        gfx::get(vado::main_control("popup_yaxis"), "String").rows()[0]);
    for (gfx::Handle h : gfx::findobj({{"Name", name}})) gfx::close(h);
    for (int i = 0; i < runs; ++i) {
        const Run r = two_curve_run(n, 1 + 0.01 * i);
        vado::plot_diag(r.x, r.y, {0, 0, 1}, "run " + std::to_string(i), 1, 1, 1);
    }
    return gfx::findobj({{"Name", name}}).front();
}

void BM_PlotDiag_IntoTwentyRuns(benchmark::State& state) {
    bench::start_program();
    const Run next = two_curve_run(5000, 1.3);
    for (auto _ : state) {
        state.PauseTiming();
        window_with_runs(20, 5000);
        state.ResumeTiming();
        vado::plot_diag(next.x, next.y, {1, 0, 0}, "new run", 1, 1, 1);
    }
}
BENCHMARK(BM_PlotDiag_IntoTwentyRuns)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_AxLimsAndRedraw_TwentyOneRuns(benchmark::State& state) {
    bench::start_program();
    const gfx::Handle fig = window_with_runs(21, 5000);
    const gfx::Handle ax = vado::result_axes(fig);
    const std::string name = gfx::get(fig, "Name").text();
    const std::string y_name = gfx::get(vado::main_control("popup_yaxis"), "String").rows()[0];
    const auto px = gfx::pixel_position(gfx::tree(), fig);
    for (auto _ : state) {
        vado::ax_lims(ax, 2, name, y_name);
        auto image = rt::render::render_to_image(fig, int(px[2]), int(px[3]));
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BM_AxLimsAndRedraw_TwentyOneRuns)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A repaint of the same window alone, as a resize or an uncovered window asks for: the
// right-hand label finds its place beside its numbers while it is drawn.
void BM_Redraw_TwentyOneRuns(benchmark::State& state) {
    bench::start_program();
    const gfx::Handle fig = window_with_runs(21, 5000);
    const auto px = gfx::pixel_position(gfx::tree(), fig);
    for (auto _ : state) {
        auto image = rt::render::render_to_image(fig, int(px[2]), int(px[3]));
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BM_Redraw_TwentyOneRuns)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
