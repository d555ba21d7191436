/*
 * Checks the third-order Butterworth design, the zero-phase filtfilt and the direct-form filter
 * against plain-text reference numbers, and checks the exact messages for refused input. The
 * reference helpers load each file as rows of doubles. max_abs_diff gives the worst absolute
 * difference, or infinity on a length mismatch. The filtfilt cases reuse butter3 for their
 * coefficients, so a fault in the design shows up in both tests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "reference.hpp"
#include "runtime/error.hpp"
#include "runtime/signal/filters.hpp"
#include "tests/support/test_support.hpp"

namespace {

using namespace rt::signal;
using reference::max_abs_diff;
using test_support::message_of;

TEST(Butterworth, ClosedFormMatchesReference) {
    // Each row holds the cutoff followed by the four b and then the four a coefficients.
    for (const auto& row : reference::rows("butter3.txt")) {
        SCOPED_TRACE(row[0]);
        const FilterCoefficients f = butter3(row[0]);
        EXPECT_LE(max_abs_diff(f.b, {row[1], row[2], row[3], row[4]}), 1e-14);
        EXPECT_LE(max_abs_diff(f.a, {row[5], row[6], row[7], row[8]}), 1e-14);
    }
}

TEST(Butterworth, RefusesCutoffOutsideOpenInterval) {
    // Both ends of the open interval are refused, as are values outside it and NaN, which fails
    // every comparison.
    for (double wn : {0.0, 1.0, -0.5, 1.5, double(NAN)}) {
        SCOPED_TRACE(wn);
        EXPECT_EQ(message_of([&] { butter3(wn); }),
                  "The cutoff frequencies must be within the interval of (0,1).");
    }
}

TEST(Filtfilt, MatchesReference) {
    struct Case {
        double wn;
        const char* name;
    };
    // The cases vary the length (10 is just past the minimum of 9) and the cutoff.
    for (const Case& c :
         {Case{0.25, "filtfilt_w025_n10.txt"}, Case{0.25, "filtfilt_w025_n25.txt"},
          Case{0.25, "filtfilt_w025_n200.txt"}, Case{0.02, "filtfilt_w002_n200.txt"}}) {
        SCOPED_TRACE(c.name);
        const auto rows = reference::rows(c.name);
        const std::vector<double> x = reference::column(rows, 0);
        const FilterCoefficients f = butter3(c.wn);
        EXPECT_LE(max_abs_diff(filtfilt(f, x), reference::column(rows, 1)), 1e-11);
        // Only some files carry a third column; for those the input is reversed, filtered and
        // reversed back.
        if (rows[0].size() > 2) {
            // The smoothing of the dyno runs also filters the reversed track.
            std::vector<double> r(x.rbegin(), x.rend());
            r = filtfilt(f, r);
            std::reverse(r.begin(), r.end());
            EXPECT_LE(max_abs_diff(r, reference::column(rows, 2)), 1e-11);
        }
    }
}

// For order 3 the data must be longer than 9: 9 samples and an empty vector fail, while 10 samples
// pass.
TEST(Filtfilt, NeedsMoreThanThreeTimesTheOrder) {
    const FilterCoefficients f = butter3(0.25);
    EXPECT_EQ(message_of([&] { filtfilt(f, std::vector<double>(9, 1.0)); }),
              "Data must have length more than 3 times filter order.");
    EXPECT_EQ(message_of([&] { filtfilt(f, {}); }),
              "Data must have length more than 3 times filter order.");
    EXPECT_EQ(filtfilt(f, std::vector<double>(10, 1.0)).size(), 10u);
}

TEST(Filtfilt, KeepsAConstant) {
    // The state starts at its steady state, so a constant passes without a transient.
    const FilterCoefficients f = butter3(0.1);
    const std::vector<double> c(30, 2.5);
    // Any startup transient would pull the ends away from 2.5 by far more than 1e-12.
    EXPECT_LE(max_abs_diff(filtfilt(f, c), c), 1e-12);
}

// In the second call b = {2, 2} and a = {2} normalise to b = {1, 1}, a = {1}; with start state 10
// this gives y0 = 1 + 10 = 11, y1 = 2 + 1 = 3 and y2 = 3 + 2 = 5.
TEST(Filter, DirectFormWithInitialState) {
    // y[n] = x[n] + 0.5 y[n-1]: impulse response 1, 0.5, 0.25, ...
    EXPECT_EQ(filter({1}, {1, -0.5}, {1, 0, 0, 0}), (std::vector<double>{1, 0.5, 0.25, 0.125}));
    // Coefficients are normalised by a[0]; a moving sum of two with a start state.
    EXPECT_EQ(filter({2, 2}, {2}, {1, 2, 3}, {10}), (std::vector<double>{11, 3, 5}));
}

}  // namespace
