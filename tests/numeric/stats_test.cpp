/*
 * Checks the statistics helpers: the mean and the standard deviation, the extremes with their
 * first index, rounding of halves away from zero, the cumulative sum and the differences. Each is
 * also checked on empty, single-element or NaN inputs where the test gives them.
 */
#include "runtime/numeric/stats.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/error.hpp"

namespace {

using namespace rt::numeric;

TEST(Stats, MeanAndStandardDeviation) {
    const std::vector<double> v{2, 4, 4, 4, 5, 5, 7, 9};
    EXPECT_EQ(mean(v), 5);
    // This is the n-1 form: the squared deviations from 5 add to 32, and sqrt(32/7) = 2.13809. The
    // population form would give 2.
    EXPECT_NEAR(standard_deviation(v), 2.1380899352993952, 1e-15);
    // A single value gives 0 and not a NaN from dividing by n-1.
    EXPECT_EQ(standard_deviation({5}), 0);
    // The mean of nothing is NaN and does not throw.
    EXPECT_TRUE(std::isnan(mean({})));
}

TEST(Stats, ExtremesTakeFirstIndexAndSkipNaN) {
    EXPECT_EQ(max_with_index({1, 3, 3, 2}).value, 3);
    EXPECT_EQ(max_with_index({1, 3, 3, 2}).index, 1u);
    // NaN entries are skipped and a tie keeps its first index: the 2 at index 1 wins over the one
    // at index 3.
    const Extremum m = max_with_index({NAN, 2, NAN, 2});
    EXPECT_EQ(m.value, 2);
    EXPECT_EQ(m.index, 1u);
    const Extremum lo = min_with_index({4, NAN, -1, 7, -1});
    EXPECT_EQ(lo.value, -1);
    EXPECT_EQ(lo.index, 2u);
    // An input that is all NaN yields NaN, while an empty input throws rt::Fault.
    EXPECT_TRUE(std::isnan(max_with_index({NAN, NAN}).value));
    EXPECT_THROW(max_with_index({}), rt::Fault);
}

TEST(Stats, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(round_half_away(2.5), 3);
    // -2.5 goes to -3, away from zero, not up to -2.
    EXPECT_EQ(round_half_away(-2.5), -3);
    // The largest double below one half must not round up (floor(x + 0.5) would).
    EXPECT_EQ(round_half_away(0.49999999999999994), 0);
}

TEST(Stats, CumsumAndDiff) {
    // diff returns one element fewer than its input, so a single value gives an empty result.
    EXPECT_EQ(cumsum({1, 2, 3, -1}), (std::vector<double>{1, 3, 6, 5}));
    EXPECT_EQ(diff({1, 2, 4, 3}), (std::vector<double>{1, 2, -1}));
    EXPECT_TRUE(diff({1}).empty());
    EXPECT_TRUE(cumsum({}).empty());
}

}  // namespace
