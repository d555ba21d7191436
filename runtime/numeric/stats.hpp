#pragma once
// Small statistics on vectors, with the conventions the programs rely on: the standard
// deviation normalised by n - 1, extremes that skip NaN and report the first index on ties,
// rounding of halves away from zero.
#include <cmath>
#include <cstddef>
#include <vector>

namespace rt::numeric {

// Arithmetic mean; NaN for an empty vector.
double mean(const std::vector<double>& v);

// Standard deviation normalised by n - 1; 0 for a single value, NaN for an empty vector.
double standard_deviation(const std::vector<double>& v);

struct Extremum {
    double value;
    std::size_t index;  // 0-based; the first of equal values
};

// Largest / smallest value and its index. NaN values are skipped; when every value is NaN the
// result is NaN at index 0. An empty vector throws rt::Fault.
Extremum max_with_index(const std::vector<double>& v);
Extremum min_with_index(const std::vector<double>& v);

// Rounds halves away from zero (2.5 -> 3, -2.5 -> -3).
inline double round_half_away(double x) {
    return std::round(x);
}

// Running sum: out[k] = v[0] + ... + v[k].
std::vector<double> cumsum(const std::vector<double>& v);

// Differences of neighbours: out[k] = v[k + 1] - v[k] (one value fewer; empty for fewer than
// two values).
std::vector<double> diff(const std::vector<double>& v);

}  // namespace rt::numeric
