/*
 * Loads the reference numbers used by the signal tests, picks single columns from them, builds a
 * common test input and measures the worst difference between two vectors. rows reads a file under
 * TEST_DATA_DIR/signal. Both column overloads go through rows, and the tests compare their results
 * with max_abs_diff.
 */
#pragma once
// Reading the plain-text reference numbers under tests/data/signal: '#' lines are comments,
// every other line is one row of numbers (NaN allowed).
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace reference {

using Rows = std::vector<std::vector<double>>;

inline std::string path(const std::string& name) {
    return std::string(TEST_DATA_DIR) + "/signal/" + name;
}

inline Rows rows(const std::string& name) {
    std::ifstream in(path(name));
    // A missing file throws, so a test fails loudly instead of comparing against nothing.
    if (!in) throw std::runtime_error("missing reference file " + name);
    Rows out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<double> row;
        std::string w;
        while (words >> w) row.push_back(w == "NaN" ? NAN : std::strtod(w.c_str(), nullptr));
        // A line holding only whitespace yields an empty row, and that row is dropped.
        if (!row.empty()) out.push_back(std::move(row));
    }
    return out;
}

inline std::vector<double> column(const Rows& r, std::size_t c) {
    std::vector<double> out;
    // at() throws if a row has fewer than c + 1 entries.
    for (const auto& row : r) out.push_back(row.at(c));
    return out;
}

inline std::vector<double> column(const std::string& name, std::size_t c = 0) {
    return column(rows(name), c);
}

// x(k) = sin(0.3k) + 0.25 cos(1.7k + 0.2), k = 0..n-1: the input of most reference cases.
inline std::vector<double> mix(std::size_t n) {
    std::vector<double> x(n);
    for (std::size_t k = 0; k < n; ++k)
        x[k] = std::sin(0.3 * double(k)) + 0.25 * std::cos(1.7 * double(k) + 0.2);
    return x;
}

inline double max_abs_diff(const std::vector<double>& a, const std::vector<double>& b) {
    // Returning infinity on a size mismatch makes every EXPECT_LE bound fail.
    if (a.size() != b.size()) return INFINITY;
    double m = 0;
    for (std::size_t k = 0; k < a.size(); ++k) m = std::max(m, std::fabs(a[k] - b[k]));
    return m;
}

}  // namespace reference
