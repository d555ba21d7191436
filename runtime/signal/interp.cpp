/*
 * Interpolates linearly. The abscissae are checked, sorted together with their values when needed
 * and tested for repeats; then each query is bracketed by binary search and read off the line
 * between its two neighbours.
 */
#include "runtime/signal/interp.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "runtime/error.hpp"

namespace rt::signal {

std::vector<double> interp1_linear(const std::vector<double>& x_in, const std::vector<double>& y_in,
                                   const std::vector<double>& xi) {
    if (x_in.size() != y_in.size()) throw rt::Fault("interp1_linear: x and y differ in length");
    if (std::any_of(x_in.begin(), x_in.end(), [](double v) { return std::isnan(v); }))
        throw rt::Fault("interp1_linear: NaN abscissa");
    std::vector<double> x = x_in, y = y_in;
    // Sorting an index permutation keeps each y with its x.
    if (!std::is_sorted(x.begin(), x.end())) {
        std::vector<std::size_t> order(x.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t l, std::size_t r) { return x_in[l] < x_in[r]; });
        for (std::size_t k = 0; k < order.size(); ++k) {
            x[k] = x_in[order[k]];
            y[k] = y_in[order[k]];
        }
    }
    if (std::adjacent_find(x.begin(), x.end()) != x.end())
        throw rt::Error("The data abscissae should be distinct.");

    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> out(xi.size(), nan);
    if (x.empty()) return out;
    for (std::size_t i = 0; i < xi.size(); ++i) {
        const double u = xi[i];
        // The negated test also skips NaN queries, which leaves them NaN.
        if (!(u >= x.front() && u <= x.back())) continue;
        // Interval [x[k], x[k + 1]] holding u; the last interval takes the end point.
        std::size_t k =
            static_cast<std::size_t>(std::upper_bound(x.begin(), x.end(), u) - x.begin());
        // upper_bound finds the first x above u; reaching the end means u equals x.back(), whose
        // value is taken directly.
        if (k == x.size()) {
            out[i] = y.back();
            continue;
        }
        k -= 1;
        // Example: x = {0, 2}, y = {10, 20} and u = 0.5 give k = 0, s = 0.25 and an output of
        // 12.5.
        const double s = (u - x[k]) / (x[k + 1] - x[k]);
        out[i] = y[k] + s * (y[k + 1] - y[k]);
    }
    return out;
}

}  // namespace rt::signal
