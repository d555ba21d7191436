#pragma once
// Shared by the result-window tests: runs made in the test as the run evaluation makes them,
// and look-ups of a result window's objects.
#include <cmath>
#include <string>
#include <vector>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/script/operations.hpp"
#include "vado/operation_table.hpp"
#include "vado/result_window.hpp"
#include "vado/text_table.hpp"
#include "vado_fixture.hpp"

namespace vado_test {

struct TestRun {
    std::vector<double> x;
    std::vector<std::vector<double>> y;
};

// n samples from x0 to x1 with one curve per peak: a parabola that reaches its peak exactly
// at sample round(0.6 (n - 1)) and stays above 0.
inline TestRun ramp_run(std::size_t n, double x0, double x1, const std::vector<double>& peaks) {
    TestRun r;
    const double m = std::round(0.6 * double(n - 1));
    for (std::size_t i = 0; i < n; ++i)
        r.x.push_back(n == 1 ? x0 : x0 + (x1 - x0) * double(i) / double(n - 1));
    for (double p : peaks) {
        r.y.emplace_back();
        for (std::size_t i = 0; i < n; ++i) {
            const double u = (double(i) - m) / double(n);
            r.y.back().push_back(p * (1 - u * u));
        }
    }
    return r;
}

class ResultFixture : public StartedProgram {
  protected:
    // The popup rows as the main window keeps them (padded).
    std::string row_x(int choice) const {
        return prop("popup_xaxis", "String").rows().at(std::size_t(choice - 1));
    }
    std::string row_y(int choice) const {
        return prop("popup_yaxis", "String").rows().at(std::size_t(choice - 1));
    }
    std::string unit_x(int choice) const { return vado::axis_unit(row_x(choice), 1); }
    std::string unit_y(int choice, int which) const {
        return vado::axis_unit(row_y(choice), which);
    }
    // The result window of a pair of axis choices; 0 when there is none.
    rt::gfx::Handle window(int x, int y) const {
        const auto found =
            rt::gfx::findobj({{"Name", vado::result_window_name(st_, row_x(x), row_y(y))}});
        return found.empty() ? 0 : found.front();
    }
    // The legend frames, newest first.
    static std::vector<rt::gfx::Handle> frames(rt::gfx::Handle fig) {
        return rt::gfx::findobj(fig, {{"Style", "frame"}});
    }
    // The lines of axes, newest first.
    static std::vector<rt::gfx::Handle> lines(rt::gfx::Handle ax) {
        return rt::gfx::findobj(ax, {{"Type", "line"}});
    }
    // The Strings of the window's text labels, oldest first.
    static std::vector<std::string> texts(rt::gfx::Handle fig) {
        std::vector<std::string> out;
        const auto found = rt::gfx::findobj(fig, {{"Style", "text"}});
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            out.push_back(rt::gfx::get(*it, "String").text());
        return out;
    }

    const vado::TextTable st_ = vado::strings();
    const rt::script::OperationTable table_ = vado::operation_table();
};

}  // namespace vado_test
