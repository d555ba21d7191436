/*
 * Checks FM modulation of a frequency track and linear interpolation against reference files, plus
 * the messages for a carrier at or above half the rate and for repeated abscissae. Reference
 * columns come from reference.hpp. The interpolation comparison treats NaN in the reference as a
 * value the result must match.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "reference.hpp"
#include "runtime/error.hpp"
#include "runtime/numeric/stats.hpp"
#include "runtime/signal/interp.hpp"
#include "runtime/signal/modulate.hpp"

namespace {

using namespace rt::signal;
using reference::max_abs_diff;

TEST(ModulateFm, FollowsTheFrequencyTrack) {
    const auto rows = reference::rows("modulate_fm.txt");
    const std::vector<double> f = reference::column(rows, 0);
    const double fs = 1000;
    // The track's mean serves as the carrier, so x is the deviation of each sample around it.
    const double carrier = rt::numeric::mean(f);
    std::vector<double> x = f;
    for (double& v : x) v -= carrier;
    // The fourth argument passed here is 2π/fs, with fs = 1000.
    const std::vector<double> y = modulate_fm(x, carrier, fs, 2 * std::numbers::pi / fs);
    EXPECT_LE(max_abs_diff(y, reference::column(rows, 1)), 1e-12);
}

TEST(ModulateFm, RefusesCarrierAtHalfTheRate) {
    // At fs = 1000, exactly 500 (half the rate) is refused as well as 700; 499.9 just below it is
    // accepted.
    for (double fc : {500.0, 700.0}) {
        try {
            modulate_fm({0, 0}, fc, 1000, 1);
            FAIL() << "carrier " << fc << " accepted";
        } catch (const rt::Error& e) {
            EXPECT_STREQ(e.what(),
                         "The carrier frequency must be less than half the sampling frequency.");
        }
    }
    EXPECT_EQ(modulate_fm({0, 0}, 499.9, 1000, 1).size(), 2u);
}

TEST(Interp1, MatchesReference) {
    struct Case {
        const char* name;
        std::vector<double> x, y;
    };
    // The cases cover uneven spacing, even spacing and decreasing abscissae.
    const Case cases[] = {
        {"interp1_uneven.txt", {0, 1, 2.5, 4}, {0, 10, 5, -1}},
        {"interp1_even.txt", {0, 0.5, 1, 1.5, 2, 2.5, 3}, {0, 0.25, 1, 2.25, 4, 6.25, 9}},
        {"interp1_decreasing.txt", {3, 2, 1, 0}, {9, 4, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = reference::rows(c.name);
        const std::vector<double> got = interp1_linear(c.x, c.y, reference::column(rows, 0));
        const std::vector<double> want = reference::column(rows, 1);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            // NaN never compares near anything, so where the reference holds NaN the result is
            // checked with isnan instead.
            if (std::isnan(want[k]))
                EXPECT_TRUE(std::isnan(got[k])) << k;
            else
                EXPECT_NEAR(got[k], want[k], 1e-14) << k;
        }
    }
}

TEST(Interp1, RefusesRepeatedAbscissae) {
    try {
        // The abscissa 2 appears twice.
        interp1_linear({1, 2, 2}, {1, 2, 3}, {1.5});
        FAIL() << "repeated abscissae accepted";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "The data abscissae should be distinct.");
    }
}

}  // namespace
