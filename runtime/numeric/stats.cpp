/*
 * Computes small statistics and element-wise helpers on vectors of doubles; both extreme searches
 * share one template that takes the comparison as a lambda.
 */
#include "runtime/numeric/stats.hpp"

#include <limits>

#include "runtime/error.hpp"

namespace rt::numeric {

double mean(const std::vector<double>& v) {
    if (v.empty()) return std::numeric_limits<double>::quiet_NaN();
    double sum = 0;
    for (double x : v) sum += x;
    return sum / static_cast<double>(v.size());
}

double standard_deviation(const std::vector<double>& v) {
    if (v.empty()) return std::numeric_limits<double>::quiet_NaN();
    if (v.size() == 1) return 0;
    // It takes two passes, the mean first and then squared deviations from it: [1, 3] gives mean
    // 2, sum 2 and sqrt(2 / 1) = 1.414.
    const double m = mean(v);
    double sum = 0;
    for (double x : v) sum += (x - m) * (x - m);
    return std::sqrt(sum / static_cast<double>(v.size() - 1));
}

namespace {

template <class Better>
Extremum extremum(const std::vector<double>& v, Better better) {
    if (v.empty()) throw rt::Fault("extremum of an empty vector");
    Extremum best{std::numeric_limits<double>::quiet_NaN(), 0};
    for (std::size_t k = 0; k < v.size(); ++k) {
        if (std::isnan(v[k])) continue;
        // The strict comparison keeps the earlier index on ties, and best stays NaN at index 0
        // until the first non-NaN element.
        if (std::isnan(best.value) || better(v[k], best.value)) best = {v[k], k};
    }
    return best;
}

}  // namespace

Extremum max_with_index(const std::vector<double>& v) {
    return extremum(v, [](double x, double best) { return x > best; });
}

Extremum min_with_index(const std::vector<double>& v) {
    return extremum(v, [](double x, double best) { return x < best; });
}

std::vector<double> cumsum(const std::vector<double>& v) {
    std::vector<double> out(v.size());
    double sum = 0;
    // The assignment updates sum and stores it, so out[k] already includes v[k].
    for (std::size_t k = 0; k < v.size(); ++k) out[k] = sum += v[k];
    return out;
}

std::vector<double> diff(const std::vector<double>& v) {
    if (v.size() < 2) return {};
    std::vector<double> out(v.size() - 1);
    for (std::size_t k = 0; k + 1 < v.size(); ++k) out[k] = v[k + 1] - v[k];
    return out;
}

}  // namespace rt::numeric
