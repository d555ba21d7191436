// The tone converter: following the strongest tone inside the engine-speed band.
#include "vado/compute/tone_converter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/error.hpp"
#include "synthetic.hpp"

namespace {

using vado::Channels;
using vado::wav2v;
using vado_test::Noise;
using vado_test::tone;

constexpr double kHop = 353.0 / 8820;  // window spacing for recordings up to 20 s

struct SteadyCase {
    const char* name;
    double fs;
    int channels;
};

class SteadyTone : public testing::TestWithParam<SteadyCase> {};

// A 100 Hz tone with two signals per revolution is 50 revolutions per second in every window,
// whether it comes at the working rate or as a 44.1 kHz stereo pair to be averaged and resampled.
TEST_P(SteadyTone, GivesFiftyRevolutionsPerSecondAtEveryWindowCentre) {
    const auto& c = GetParam();
    const std::size_t n = std::size_t(3 * c.fs);
    Channels y;
    for (int ch = 0; ch < c.channels; ++ch) y.push_back(tone(100, c.fs, n, 0.5));
    const auto track = wav2v(y, c.fs, 2, 2, 500, 16000);

    ASSERT_EQ(track.t.size(), (3 * 8820 - 3175) / 353);
    ASSERT_EQ(track.v.size(), track.t.size());
    for (std::size_t j = 0; j < track.t.size(); ++j) {
        EXPECT_NEAR(track.t[j], 0.2 + double(j) * kHop, 1e-12) << j;
        EXPECT_NEAR(track.v[j], 50, 0.2) << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, SteadyTone,
                         testing::Values(SteadyCase{"working_rate_mono", 8820, 1},
                                         SteadyCase{"cd_rate_stereo", 44100, 2},
                                         SteadyCase{"rate_48000_mono", 48000, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Averaging happens before the spectrum: two channels with different tones give the stronger.
TEST(ToneConverter, AveragesTheChannelsBeforeTheSpectrum) {
    const std::size_t n = 2 * 8820;
    Channels y{tone(100, 8820, n, 0.8), tone(150, 8820, n, 0.3)};
    for (double v : wav2v(y, 8820, 1, 1, 3000, 12000).v) EXPECT_NEAR(v, 100, 0.2);
    std::swap(y[0], y[1]);
    for (double v : wav2v(y, 8820, 1, 1, 3000, 12000).v) EXPECT_NEAR(v, 100, 0.2);
    // Samples averaged beforehand (as a recording read averaged) give the very same track.
    const std::vector<double> mean = vado::channel_mean(y);
    const auto averaged = wav2v(vado::ChannelMean::view(mean), 8820, 1, 1, 3000, 12000);
    const auto separate = wav2v(y, 8820, 1, 1, 3000, 12000);
    EXPECT_EQ(averaged.t, separate.t);
    EXPECT_EQ(averaged.v, separate.v);
}

struct OverlapCase {
    std::size_t samples;
    std::size_t windows;
    double hop;  // s
};

class Overlap : public testing::TestWithParam<OverlapCase> {};

// Long recordings overlap their windows less: up to 20 s every 0.04 s, above every 0.22 s.
TEST_P(Overlap, FollowsTheDuration) {
    const auto& c = GetParam();
    const auto track = wav2v({tone(120, 8820, c.samples)}, 8820, 2, 2, 500, 16000);
    ASSERT_EQ(track.t.size(), c.windows);
    EXPECT_DOUBLE_EQ(track.t.front(), 0.2);
    EXPECT_NEAR(track.t[1] - track.t[0], c.hop, 1e-12);
    EXPECT_NEAR(track.v.back(), 60, 0.2);
}

INSTANTIATE_TEST_SUITE_P(
    Durations, Overlap,
    testing::Values(OverlapCase{176400, (176400 - 3175) / 353, 353.0 / 8820},    // 20 s
                    OverlapCase{176488, (176488 - 1587) / 1941, 1941.0 / 8820},  // 20.01 s
                    OverlapCase{17640, (17640 - 3175) / 353, 353.0 / 8820}));    // 2 s

// A recording shorter than one window is padded to it and gives one value at its centre.
TEST(ToneConverter, PadsAShortRecordingToOneWindow) {
    const auto track = wav2v({tone(100, 44100, 13230), tone(100, 44100, 13230)}, 44100, 2, 2, 500,
                             16000);  // 0.3 s
    ASSERT_EQ(track.t.size(), 1u);
    EXPECT_DOUBLE_EQ(track.t[0], 0.2);
    EXPECT_NEAR(track.v[0], 50, 0.2);
}

struct BandCase {
    const char* name;
    double tone_hz;
    double l, L, mr, Mr;
    double expected_v;  // NaN: only the band is known
};

class Band : public testing::TestWithParam<BandCase> {};

// Only frequencies of the band are candidates, and the found one is divided by l: a drum
// channel with L drum signals per engine revolution returns drum revolutions per second.
TEST_P(Band, ResultLiesInTheBandDividedByL) {
    const auto& c = GetParam();
    const auto track = wav2v({tone(c.tone_hz, 8820, 8820)}, 8820, c.l, c.L, c.mr, c.Mr);
    ASSERT_FALSE(track.v.empty());
    const double low = c.mr / 60 * c.L / c.l, high = c.Mr / 60 * c.L / c.l;
    for (double v : track.v) {
        EXPECT_GE(v, low - 1e-9);
        EXPECT_LE(v, high + 1e-9);
        if (!std::isnan(c.expected_v)) {
            EXPECT_NEAR(v, c.expected_v, 0.01 * c.expected_v);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tones, Band,
                         testing::Values(BandCase{"below_band", 60, 2, 2, 3000, 12000, NAN},
                                         BandCase{"above_band", 900, 2, 2, 3000, 12000, NAN},
                                         BandCase{"inside_band", 250, 2, 2, 3000, 12000, 125},
                                         BandCase{"drum_band_factor", 300, 1, 2.5, 3000, 12000,
                                                  300},
                                         BandCase{"alternator_three", 300, 3, 3, 3000, 12000, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToneConverter, RefusesABandWithoutWidth) {
    const Channels y{tone(100, 8820, 8820)};
    for (auto [mr, Mr] : {std::pair{5000.0, 5000.0}, {6000.0, 5000.0}, {NAN, 5000.0}}) {
        try {
            wav2v(y, 8820, 2, 2, mr, Mr);
            ADD_FAILURE() << mr << " " << Mr;
        } catch (const rt::Error& e) {
            EXPECT_STREQ(e.what(), "Maximal RPM must be larger than Minimal RPM.");
        }
    }
}

TEST(ToneConverter, RefusesRecordingsItCannotRead) {
    EXPECT_THROW(wav2v({tone(100, 44100, 4410)}, 44100.5, 2, 2, 500, 16000), rt::Error);
    EXPECT_THROW(wav2v({}, 8820, 2, 2, 500, 16000), rt::Error);
    EXPECT_THROW(wav2v({tone(100, 8820, 100), tone(100, 8820, 99)}, 8820, 2, 2, 500, 16000),
                 rt::Error);
}

// The eraser's trace is only divided; the recording is not looked at.
TEST(ToneConverter, DividesAGivenTrack) {
    const auto track = wav2v({}, 0, 2, 7, 9000, 100, {100, 200}, {0, 1});
    EXPECT_EQ(track.v, (std::vector<double>{50, 100}));
    EXPECT_EQ(track.t, (std::vector<double>{0, 1}));
}

// A run recorded through a microphone: the engine's tone (three signals per revolution)
// sweeps with the run, under noise, mains hum and a whine above the band, at 44.1 kHz stereo.
// Every window's speed is the engine speed at its centre within a grid step or two.
TEST(ToneConverter, FollowsASweepingRunThroughNoiseAndAToneOutsideTheBand) {
    const double fs = 44100, l = 3;
    const vado_test::Vehicle car;
    const auto run = vado_test::simulate(car, 4000, 11000, 1 / fs);
    const std::size_t lead = std::size_t(0.5 * fs);  // steady before the run starts
    const std::size_t n = lead + run.v.size();
    Noise left_noise(0.3, 1), right_noise(0.3, 2);
    Channels y(2, std::vector<double>(n));
    for (std::size_t k = 0; k < n; ++k) {
        const double t = double(k) / fs;
        const double turns =
            k < lead ? (double(k) - double(lead)) / fs * 4000 / 60 : run.turns[k - lead];
        const double engine = 0.4 * std::sin(2 * std::numbers::pi * l * turns);
        const double hum = 0.8 * std::sin(2 * std::numbers::pi * 50 * t);
        const double whine = 0.6 * std::sin(2 * std::numbers::pi * 2500 * t);
        y[0][k] = engine + hum + left_noise();
        y[1][k] = engine + whine + right_noise();
    }
    const auto track = wav2v(y, fs, l, l, 3000, 12000);
    ASSERT_GT(track.t.size(), 50u);
    for (std::size_t j = 0; j < track.t.size(); ++j) {
        const double t = track.t[j] - double(lead) / fs;
        const double rpm = t <= 0                ? 4000
                           : t >= run.duration() ? run.rpm.back()
                                                 : run.at(run.rpm, t);
        EXPECT_NEAR(track.v[j] * 60, rpm, 15) << "at " << track.t[j] << " s";
    }
}

}  // namespace
