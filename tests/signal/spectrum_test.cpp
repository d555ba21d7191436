/*
 * Tests the short-time spectrum, which is evaluated on an arbitrary frequency grid, in four ways:
 * against reference files, against the transform's definition summed directly, and against itself
 * recomputed one column at a time. It also checks the refusals and the chirp-z transform on its
 * own. Helpers build the tone input for the 8820 Hz cases and the dyno's frequency band. The
 * Spectrum result carries a values matrix of rows (frequencies) by columns (time windows),
 * together with the matching times and frequencies vectors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "reference.hpp"
#include "runtime/error.hpp"
#include "runtime/numeric/stats.hpp"
#include "runtime/signal/spectrum.hpp"
#include "runtime/signal/windows.hpp"

namespace {

using namespace rt::signal;
using cd = std::complex<double>;

// The definition, summed directly: the reference the chirp-z path must agree with.
cd direct_value(const std::vector<double>& x, std::size_t start, const std::vector<double>& w,
                double f, double fs) {
    // Sums x[start+m]·w[m]·e^(−2πi·f·m/fs) over the window; samples past the end of x count as
    // zero.
    cd sum = 0;
    for (std::size_t m = 0; m < w.size(); ++m) {
        const double v = start + m < x.size() ? x[start + m] : 0.0;
        sum += v * w[m] * std::polar(1.0, -2 * std::numbers::pi * f * double(m) / fs);
    }
    return sum;
}

// Tone input of the 8820 Hz reference cases.
std::vector<double> tones(double f, std::size_t n = 8820) {
    std::vector<double> x(n);
    for (std::size_t k = 0; k < n; ++k) {
        // Dividing k by 8820 gives time in seconds at that rate, so f is in Hz; a fixed 250 Hz
        // component of amplitude 0.3 is added.
        const double t = 2 * std::numbers::pi * double(k) / 8820;
        x[k] = std::cos(f * t) + 0.3 * std::cos(250 * t + 0.5);
    }
    return x;
}

// The dyno's band 500..16000 1/min with two signals per revolution.
FrequencyGrid band_grid(std::size_t count) {
    // 500/60 × 2 ≈ 16.67 Hz up to 16000/60 × 2 ≈ 533.3 Hz, spread over count points.
    return {500.0 / 60 * 2, 16000.0 / 60 * 2, count};
}

TEST(Spectrum, TinyCaseMatchesReference) {
    const std::vector<double> x = reference::column("stft_tiny_input.txt");
    // Window 16 with overlap 8 gives a hop of 8. The grid runs from 5 to 20 in 31 points, a step
    // of 15/30 = 0.5, so frequencies[1] is 5.5.
    const Spectrum s = short_time_spectrum(x, hanning(16), 8, 100, {5, 20, 31});
    const auto want = reference::rows("stft_tiny_grid.txt");
    ASSERT_EQ(s.values.rows, 31u);
    ASSERT_EQ(s.values.cols, 7u);
    for (std::size_t r = 0; r < 31; ++r)
        for (std::size_t c = 0; c < 7; ++c) {
            // The reference stores each column as a real and an imaginary pair, so column c sits
            // at entries 2c and 2c + 1.
            EXPECT_NEAR(s.values(r, c).real(), want[r][2 * c], 1e-12) << r << "," << c;
            EXPECT_NEAR(s.values(r, c).imag(), want[r][2 * c + 1], 1e-12) << r << "," << c;
        }
    EXPECT_LE(reference::max_abs_diff(s.times, reference::column("stft_tiny_times.txt")), 1e-15);
    EXPECT_DOUBLE_EQ(s.frequencies[1], 5.5);
    EXPECT_DOUBLE_EQ(s.frequencies.back(), 20);
}

TEST(Spectrum, ShortInputIsPaddedToOneWindow) {
    // Ten samples are fewer than the 16-sample window, yet still yield exactly one column at time
    // 0.
    const Spectrum s = short_time_spectrum(reference::mix(10), hanning(16), 8, 100, {5, 20, 31});
    const auto want = reference::rows("stft_short_grid.txt");
    ASSERT_EQ(s.values.cols, 1u);
    ASSERT_EQ(s.times, std::vector<double>{0});
    for (std::size_t r = 0; r < 31; ++r) {
        EXPECT_NEAR(s.values(r, 0).real(), want[r][0], 1e-12) << r;
        EXPECT_NEAR(s.values(r, 0).imag(), want[r][1], 1e-12) << r;
    }
}

struct ToneCase {
    const char* name;
    double tone;
    std::size_t count, noverlap;
    const char* first_column;  // magnitudes of column 1, or nullptr
};

TEST(Spectrum, DynoBandArgMaxAndMagnitudes) {
    // Each row of a case file holds the column's time, the 1-based index of the largest magnitude,
    // the frequency there and that magnitude.
    const ToneCase cases[] = {
        {"stft_8820_tone100_grid1501_ov3175.txt", 100, 1501, 3175,
         "stft_8820_tone100_grid1501_ov3175_col1_abs.txt"},
        {"stft_8820_tone100_grid1501_ov1764.txt", 100, 1501, 1764, nullptr},
        {"stft_8820_tone100_grid301_ov317.txt", 100, 301, 317,
         "stft_8820_tone100_grid301_ov317_col1_abs.txt"},
        {"stft_8820_tone450_grid1501_ov3175.txt", 450, 1501, 3175, nullptr},
    };
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Spectrum s =
            short_time_spectrum(tones(c.tone), hanning(3528), c.noverlap, 8820, band_grid(c.count));
        const auto want = reference::rows(c.name);
        ASSERT_EQ(s.values.cols, want.size());
        for (std::size_t col = 0; col < want.size(); ++col) {
            std::vector<double> mag(s.values.rows);
            for (std::size_t r = 0; r < mag.size(); ++r) mag[r] = std::abs(s.values(r, col));
            const auto peak = rt::numeric::max_with_index(mag);
            EXPECT_NEAR(s.times[col], want[col][0], 1e-12);
            // The reference index is 1-based while max_with_index is 0-based.
            EXPECT_EQ(peak.index + 1, std::size_t(want[col][1])) << "column " << col;
            EXPECT_NEAR(s.frequencies[peak.index], want[col][2], 1e-10);
            // The magnitude tolerance is relative to the expected peak.
            EXPECT_NEAR(peak.value, want[col][3], 1e-10 * want[col][3]);
        }
        if (c.first_column) {
            const std::vector<double> want_abs = reference::column(c.first_column, 0);
            ASSERT_EQ(want_abs.size(), s.values.rows);
            double worst = 0;
            for (std::size_t r = 0; r < want_abs.size(); ++r)
                worst = std::max(worst, std::fabs(std::abs(s.values(r, 0)) - want_abs[r]));
            // The first-column magnitudes share one bound, scaled by that column's peak.
            EXPECT_LE(worst, 1e-10 * want[0][3]);
        }
    }
}

TEST(Spectrum, AgreesWithDirectSumOnAnIrregularCase) {
    // A long window against a short grid, a descending grid and a ragged last window.
    std::vector<double> x = reference::mix(1000);
    const std::vector<double> w = hanning(300);
    // The grid descends from 40 to 3.5 in 17 points, below and above nothing in particular.
    const FrequencyGrid grid{40, 3.5, 17};
    const Spectrum s = short_time_spectrum(x, w, 123, 250, grid);
    // The hop is 300 − 123 = 177, so (1000 − 123)/177 = 4 columns, starting at 0, 177, 354 and
    // 531, which matches the c*177 offsets below.
    ASSERT_EQ(s.values.cols, (1000 - 123) / (300 - 123));
    for (std::size_t c = 0; c < s.values.cols; ++c)
        for (std::size_t r = 0; r < grid.count; ++r)
            EXPECT_LT(std::abs(s.values(r, c) - direct_value(x, c * 177, w, grid.at(r), 250)),
                      1e-11);
}

TEST(Spectrum, ALongSpectrumSharedOutAmongThreadsHasEachColumnAsComputedAlone) {
    // Enough columns for several threads; each column again from its own window alone.
    const std::vector<double> x = reference::mix(20000);
    const std::vector<double> w = hanning(200);
    const FrequencyGrid grid{10, 1000, 64};
    const Spectrum s = short_time_spectrum(x, w, 100, 8820, grid);
    // Hop 100 gives (20000 − 100)/100 = 199 columns.
    ASSERT_EQ(s.values.cols, (20000 - 100) / 100);
    // Every seventh column must match bit for bit, so splitting the work must not change any
    // rounding.
    for (std::size_t c = 0; c < s.values.cols; c += 7) {
        // The 200 samples of column c alone form exactly one window.
        const std::vector<double> window_only(x.begin() + long(c * 100),
                                              x.begin() + long(c * 100 + 200));
        const Spectrum one = short_time_spectrum(window_only, w, 100, 8820, grid);
        ASSERT_EQ(one.values.cols, 1u);
        for (std::size_t r = 0; r < grid.count; ++r)
            ASSERT_EQ(s.values(r, c), one.values(r, 0)) << "column " << c << ", row " << r;
    }
}

TEST(Spectrum, RefusesOverlapOfAWholeWindow) {
    // An overlap equal to the window length, and an empty window, both throw.
    EXPECT_THROW(short_time_spectrum({1, 2, 3}, hanning(4), 4, 100, {1, 2, 3}), rt::Error);
    EXPECT_THROW(short_time_spectrum({1, 2, 3}, {}, 0, 100, {1, 2, 3}), rt::Error);
}

TEST(ChirpZ, MatchesReference) {
    const std::vector<double> x = reference::mix(16);
    const std::vector<cd> xc(x.begin(), x.end());
    // The two unit-magnitude arguments lie at angles −2π·0.03 and 2π·0.05; ten outputs are asked
    // for.
    const auto got = czt(xc, 10, std::polar(1.0, -2 * std::numbers::pi * 0.03),
                         std::polar(1.0, 2 * std::numbers::pi * 0.05));
    const auto want = reference::rows("czt_small.txt");
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_LT(std::abs(got[k] - cd(want[k][0], want[k][1])), 1e-13) << k;
}

}  // namespace
