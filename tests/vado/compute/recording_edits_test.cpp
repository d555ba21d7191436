// What the hand editors do to a recording, without windows: kept rows, the peak trace and its
// erasing, the frequency track and the tone that replaces an edited channel.
#include "vado/compute/recording_edits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "runtime/error.hpp"

namespace {

using vado::Channels;
using vado::RowRange;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(KeptRows, FollowTheEndRuleAndClampToTheRecording) {
    // 10 rows at 4 Hz: times 0, 0.25, ..., 2.25
    struct Case {
        const char* what;
        double a, b;
        bool with_ends;
        std::size_t first, last;
    } cases[] = {
        {"ends on rows, included", 0.5, 1.5, true, 2, 7},
        {"ends on rows, excluded", 0.5, 1.5, false, 3, 6},
        {"ends between rows", 0.6, 1.4, true, 3, 6},
        {"ends between rows, excluded alike", 0.6, 1.4, false, 3, 6},
        {"zoomed out beyond both ends", -3, 7, true, 0, 10},
        {"zoomed out beyond both ends, excluded", -3, 7, false, 0, 10},
        {"start at row 0, excluded", 0, 7, false, 1, 10},
        {"end at the last row, excluded", -1, 2.25, false, 0, 9},
        {"end at the last row, included", -1, 2.25, true, 0, 10},
        {"no row inside", 0.3, 0.4, true, 2, 2},
        {"after the recording", 5, 6, true, 10, 10},
        {"infinite ends", -std::numeric_limits<double>::infinity(),
         std::numeric_limits<double>::infinity(), false, 0, 10},
    };
    for (const auto& c : cases) {
        const RowRange r = vado::rows_in_interval(10, 4, c.a, c.b, c.with_ends);
        EXPECT_EQ(r.first, c.first) << c.what;
        EXPECT_EQ(r.last, c.last) << c.what;
    }
    // a time that is not exactly representable is compared as n / fs
    const double fs = 44100, a = 12345 / fs, b = 54321 / fs;
    EXPECT_EQ(vado::rows_in_interval(100000, fs, a, b, true).first, 12345u);
    EXPECT_EQ(vado::rows_in_interval(100000, fs, a, b, true).last, 54322u);
    EXPECT_EQ(vado::rows_in_interval(100000, fs, a, b, false).first, 12346u);
    EXPECT_EQ(vado::rows_in_interval(100000, fs, a, b, false).last, 54321u);
}

TEST(PeakTrace, TakesTheStrongestRowAndTheFirstOnTies) {
    rt::signal::Matrix<double> m(3, 3);
    // column 0: row 1 strongest; column 1: rows 0 and 2 tie; column 2: all zero
    m(1, 0) = 5;
    m(0, 1) = m(2, 1) = 4;
    EXPECT_EQ(vado::peak_trace(m, {100, 200, 300}), (std::vector<double>{200, 100, 100}));
}

TEST(Erase, ClearsTheBoxAroundEachPointOnly) {
    // 20 columns at x = 0..19, 20 rows at y = 0..19, one pixel = 1 data unit
    rt::signal::Matrix<double> m(20, 20);
    std::fill(m.data.begin(), m.data.end(), 1.0);
    std::vector<double> xs(20), ys(20);
    for (std::size_t i = 0; i < 20; ++i) xs[i] = ys[i] = double(i);
    vado::erase_around(m, xs, ys, {{kNaN, kNaN}, {10, 10}}, 1, 1);
    for (std::size_t c = 0; c < 20; ++c)
        for (std::size_t r = 0; r < 20; ++r) {
            // strictly inside: columns 5..15, rows 5..14 (six below, five above)
            const bool inside = c >= 5 && c <= 15 && r >= 5 && r <= 14;
            EXPECT_EQ(m(r, c), inside ? 0.0 : 1.0) << "row " << r << " column " << c;
        }
    // a point far outside the image erases nothing
    std::fill(m.data.begin(), m.data.end(), 1.0);
    vado::erase_around(m, xs, ys, {{100, 100}, {-50, 10}}, 1, 1);
    EXPECT_EQ(std::count(m.data.begin(), m.data.end(), 0.0), 0);
}

TEST(TraceFrequency, IsLinearBetweenCentresAndFlatOutside) {
    // centres 1 s and 2 s at 600 and 1200 1/min, L = 2: 20 Hz and 40 Hz; 31 rows at 10 Hz
    const auto f = vado::trace_frequency({1, 2}, {600, 1200}, 31, 10, 2);
    ASSERT_EQ(f.size(), 31u);
    EXPECT_DOUBLE_EQ(f[0], 20);
    EXPECT_DOUBLE_EQ(f[10], 20);
    EXPECT_NEAR(f[15], 30, 1e-9);
    EXPECT_DOUBLE_EQ(f[20], 40);
    EXPECT_DOUBLE_EQ(f[30], 40);
    // one centre: flat everywhere
    EXPECT_EQ(vado::trace_frequency({0.2}, {600}, 3, 10, 2), (std::vector<double>{20, 20, 20}));
}

TEST(TraceTone, HasAmplitudeOneAndFollowsTheFrequency) {
    const double fs = 8000;
    std::vector<double> f(16000);
    for (std::size_t n = 0; n < f.size(); ++n) f[n] = 300 + 200 * double(n) / double(f.size());
    const auto s = vado::trace_tone(f, fs);
    ASSERT_EQ(s.size(), f.size());
    double top = 0;
    for (double v : s) top = std::max(top, std::abs(v));
    EXPECT_NEAR(top, 1, 1e-3);
    // the phase advances by 2 pi f / fs from one sample to the next
    const double mean = 400 - 200.0 / 2 / double(f.size());
    for (std::size_t n : {100u, 8000u, 15000u}) {
        double phase = 2 * std::numbers::pi * mean * double(n) / fs;
        double sum = 0;
        for (std::size_t k = 0; k <= n; ++k) sum += f[k] - mean;
        phase += 2 * std::numbers::pi / fs * sum;
        EXPECT_NEAR(s[n], std::cos(phase), 1e-6) << n;
    }
    EXPECT_THROW(vado::trace_tone(std::vector<double>(10, 4000), fs), rt::Error);
}

TEST(ToneFromTrace, ReplacesTheChosenChannelsOfTheKeptRows) {
    const double fs = 100;
    Channels stereo{std::vector<double>(300, 0.25), std::vector<double>(300, -0.5)};
    Channels mono{std::vector<double>(300, 0.25)};
    struct Case {
        const char* what;
        const Channels& y;
        std::vector<int> ch;
        std::size_t channels;
        bool first_is_tone, second_is_tone;
    } cases[] = {
        {"left of a stereo pair", stereo, {1}, 2, true, false},
        {"both of a stereo pair", stereo, {1, 2}, 2, true, true},
        {"right of a mono recording adds a channel", mono, {2}, 2, false, true},
        {"both of a mono recording", mono, {1, 2}, 2, true, true},
        {"left of a mono recording", mono, {1}, 1, true, false},
    };
    for (const auto& c : cases) {
        // trace at 600 1/min, L = 1: 10 Hz; interval (0.5, 2.5): rows 51 .. 249
        const auto r = vado::tone_from_trace(c.y, fs, c.ch, 1, {1, 2}, {600, 600}, 0.5, 2.5);
        ASSERT_EQ(r.y.size(), c.channels) << c.what;
        for (const auto& col : r.y) ASSERT_EQ(col.size(), 199u) << c.what;
        const double tone_first = std::cos(2 * std::numbers::pi * 10 * 51 / fs);
        EXPECT_NEAR(r.y[0][0], c.first_is_tone ? tone_first : 0.25, 1e-9) << c.what;
        if (c.channels > 1) {
            EXPECT_NEAR(r.y[1][0], c.second_is_tone ? tone_first : c.y.back()[51], 1e-9) << c.what;
        }
        // f and t for the kept rows, t from 0 at the first of them
        ASSERT_EQ(r.f.size(), 199u);
        ASSERT_EQ(r.t.size(), 199u);
        EXPECT_DOUBLE_EQ(r.t[0], 0);
        EXPECT_DOUBLE_EQ(r.t[198], 1.98);
        EXPECT_DOUBLE_EQ(r.f[0], 10);
    }
}

}  // namespace
