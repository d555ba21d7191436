// The pulse converter: edges, interval cleaning, speed limits, spike removal and its progress
// window.
#include "vado/compute/pulse_converter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/error.hpp"
#include "synthetic.hpp"

namespace {

using vado::Channels;
using vado::dig2v;
using vado_test::pulses;

constexpr double kFs = 44100;
constexpr auto Wheel = vado::PulseSource::wheel, Ignition = vado::PulseSource::ignition;
const vado::PulseTexts kTexts{"Pleas wait.", "Calculating Graph"};

// Pulse starts every `every` samples from `first` on.
std::vector<std::size_t> every(std::size_t first, std::size_t step, std::size_t count) {
    std::vector<std::size_t> s;
    for (std::size_t j = 0; j < count; ++j) s.push_back(first + j * step);
    return s;
}

bool has_time(const vado::SpeedTrack& track, double t) {
    return std::any_of(track.t.begin(), track.t.end(),
                       [&](double x) { return std::abs(x - t) < 1e-9; });
}

// Single-sample spikes every 0.1 s: the rising and falling step merge into one edge, and every
// interval is 1.325 m / 0.1 s at the time of its later edge.
TEST(PulseConverter, SpikesEveryTenthOfASecondGiveTheirSpeed) {
    const auto starts = every(1000, 4410, 30);
    const auto track = dig2v({pulses(140000, starts)}, kFs, Wheel, 1.325, 1, kTexts);
    ASSERT_EQ(track.v.size(), starts.size() - 1);
    for (std::size_t j = 0; j < track.v.size(); ++j) {
        EXPECT_NEAR(track.v[j], 13.25, 1e-9);
        EXPECT_NEAR(track.t[j], double(starts[j + 1]) / kFs, 1e-12);
    }
}

// A pulse several samples wide gives one edge at each flank; rising and falling over three
// samples, each flank still gives one edge, the last step of the flank. The short interval
// across the pulse is far above the road-speed limit and dropped.
TEST(PulseConverter, WidePulsesKeepTheIntervalsBetweenPulses) {
    const std::size_t width = 40, period = 4410;
    for (std::size_t ramp : {1u, 3u}) {
        SCOPED_TRACE(ramp);
        const auto starts = every(1000, period, 25);
        const auto track =
            dig2v({pulses(120000, starts, width, ramp)}, kFs, Wheel, 1.325, 1, kTexts);
        // From the last step of one falling flank to the last step of the next rising flank.
        const double rise = double(ramp) - 2, fall = double(ramp + width) - 2 + double(ramp) - 1;
        const double interval = double(period) + rise - fall;
        ASSERT_EQ(track.v.size(), starts.size() - 1);
        for (std::size_t j = 0; j < track.v.size(); ++j) {
            EXPECT_NEAR(track.v[j], 1.325 * kFs / interval, 1e-9);
            EXPECT_NEAR(track.t[j], (double(starts[j + 1]) + rise) / kFs, 1e-12);
        }
    }
}

// An extra trigger shortly after a regular pulse makes one short interval; the edge that
// begins it (the regular one) is dropped, the one upward speed after it goes too, and the
// slower interval across the dropped edge stays.
TEST(PulseConverter, DropsTheEdgeBeforeADoubleTrigger) {
    auto starts = every(1000, 4410, 31);
    const std::size_t regular = starts[15], extra = regular + 441;
    starts.push_back(extra);
    std::sort(starts.begin(), starts.end());
    const auto track = dig2v({pulses(140000, starts)}, kFs, Wheel, 1.325, 1, kTexts);

    EXPECT_FALSE(has_time(track, double(regular) / kFs));
    ASSERT_TRUE(has_time(track, double(extra) / kFs));
    const auto at = std::find_if(track.t.begin(), track.t.end(), [&](double t) {
        return std::abs(t - double(extra) / kFs) < 1e-9;
    });
    EXPECT_NEAR(track.v[std::size_t(at - track.t.begin())], 1.325 * kFs / (4410 + 441), 1e-9);
    for (double v : track.v) EXPECT_LE(v, 13.25 + 1e-9);
    EXPECT_GE(track.v.size(), 20u);
}

// Double triggers are intervals more than three standard deviations below the mean. A wheel
// whose markers are regularly uneven, every seventh interval 30 % shorter (2.5 standard
// deviations below the mean), keeps every edge: each regular interval gives its speed (away
// from the spike filter's start-up at either end), and no speed falls below it, as one over
// two intervals joined by a dropped edge would.
TEST(PulseConverter, RegularlyUnevenMarkersKeepEveryEdge) {
    std::vector<std::size_t> starts{1000};
    for (std::size_t j = 1; j <= 140; ++j) starts.push_back(starts.back() + (j % 7 ? 2000 : 1400));
    const auto track = dig2v({pulses(starts.back() + 1000, starts)}, kFs, Wheel, 1.325, 1, kTexts);
    const double regular = 1.325 * kFs / 2000;
    for (double v : track.v) EXPECT_GE(v, regular - 1e-9);
    for (std::size_t j = 7; j <= 133; ++j) {
        if (j % 7) {
            EXPECT_TRUE(has_time(track, double(starts[j]) / kFs)) << "edge " << j;
        }
    }
}

// A stereo pair is averaged before the edges are searched, and the edge threshold applies to
// the averaged steps: blips that would be edges on their own channel are below it in the mean.
TEST(PulseConverter, AveragesAStereoPairBeforeSearchingEdges) {
    const std::size_t n = 140000;
    const auto regular = every(1000, 4410, 30), between = every(3205, 4410, 29);
    auto blips = pulses(n, between, 1, 1, 0.6, 0);
    const auto right_only = pulses(n, regular, 1, 1, 1, 0);
    for (std::size_t k = 0; k < n; ++k) blips[k] += right_only[k];
    const Channels pair{pulses(n, regular), blips};

    for (double v : dig2v(pair, kFs, Wheel, 1.325, 1, kTexts).v) EXPECT_NEAR(v, 13.25, 1e-9);
    for (double v : dig2v({blips}, kFs, Wheel, 1.325, 1, kTexts).v) EXPECT_NEAR(v, 26.5, 0.01);
    // Two sensors half a period apart on the two channels: twice the pulses in the mean.
    const Channels shifted{pulses(n, regular), pulses(n, between)};
    for (double v : dig2v(shifted, kFs, Wheel, 1.325, 1, kTexts).v)
        EXPECT_NEAR(v, 1.325 * kFs / 2205, 0.01 * 1.325 * kFs / 2205);
    // Samples averaged beforehand (as a recording read averaged) give the very same track.
    const std::vector<double> mean = vado::channel_mean(shifted);
    const auto averaged = dig2v(vado::ChannelMean::view(mean), kFs, Wheel, 1.325, 1, kTexts);
    const auto separate = dig2v(shifted, kFs, Wheel, 1.325, 1, kTexts);
    EXPECT_EQ(averaged.t, separate.t);
    EXPECT_EQ(averaged.v, separate.v);
}

struct LimitCase {
    const char* name;
    vado::PulseSource source;
    double u, W;
    double fast_rpm;  // pulses per minute of the fast half of the train
    bool kept;
};

class SpeedLimit : public testing::TestWithParam<LimitCase> {};

// The ignition (u = W = 1, revolutions per second) is kept up to 30000 1/min; wheel sensors
// keep road speeds up to 300 km/h, also on a wheel of 1 m with one sensor (u = W = 1 as well).
// A train that starts slow and ends at the fast rate shows whether the fast speeds survive.
TEST_P(SpeedLimit, KeepsOrDropsTheFastEnd) {
    const auto& c = GetParam();
    const std::size_t slow = 1764, fast = std::size_t(std::lround(kFs * 60 / c.fast_rpm));
    auto starts = every(500, slow, 20);
    for (std::size_t j = 1; j <= 40; ++j) starts.push_back(starts[19] + j * fast);
    const auto track =
        dig2v({pulses(starts.back() + 1000, starts)}, kFs, c.source, c.u, c.W, kTexts);
    const double top = *std::max_element(track.v.begin(), track.v.end());
    const double fast_v = c.u / (double(fast) / kFs) / c.W,
                 slow_v = c.u / (double(slow) / kFs) / c.W;
    EXPECT_NEAR(top, c.kept ? fast_v : slow_v, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, SpeedLimit,
    testing::Values(LimitCase{"ignition_9000", Ignition, 1, 1, 9000, true},
                    LimitCase{"ignition_6000", Ignition, 1, 1, 6000, true},
                    LimitCase{"ignition_29400", Ignition, 1, 1, 29400, true},
                    LimitCase{"ignition_31500", Ignition, 1, 1, 31500, false},
                    LimitCase{"wheel_280_kmh", Wheel, 1.325, 1, 60 * 280 / 3.6 / 1.325, true},
                    LimitCase{"wheel_320_kmh", Wheel, 1.325, 1, 60 * 320 / 3.6 / 1.325, false},
                    LimitCase{"one_metre_two_pulses", Wheel, 1, 2, 60 * 2 * 90, false},
                    LimitCase{"one_metre_one_pulse_280_kmh", Wheel, 1, 1, 60 * 280 / 3.6, true},
                    LimitCase{"one_metre_one_pulse_400_kmh", Wheel, 1, 1, 60 * 400 / 3.6, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An ignition pickup at a steady 9000 1/min: 150 revolutions per second throughout.
TEST(PulseConverter, KeepsAnIgnitionAtNineThousand) {
    const auto starts = every(300, 294, 200);
    const auto track = dig2v({pulses(60000, starts)}, kFs, Ignition, 1, 1, kTexts);
    ASSERT_EQ(track.v.size(), starts.size() - 1);
    for (double v : track.v) EXPECT_NEAR(v * 60, 9000, 1e-6);
}

// An ignition recorded at 44.1 kHz while the engine runs up from 6000 to 11000 1/min: its
// pulses fall on whole samples, so at the top its intervals are 240 or 241 samples and its
// speeds jitter by 0.76 revolutions per second. The spike threshold of the ignition keeps
// them (the road-speed threshold of 0.1 would drop 30 % of them), while a pulse 3 samples
// early (2.3 rev/s too fast) is still removed.
TEST(PulseConverter, IgnitionKeepsTimingJitterAndDropsSpikes) {
    std::vector<std::size_t> starts;
    double at = 300;
    for (std::size_t j = 0; j < 300; ++j) {
        starts.push_back(std::size_t(std::lround(at)));
        const double rpm = 6000 + 5000 * double(j) / 299;
        at += kFs * 60 / rpm;
    }
    const auto jitter = dig2v({pulses(starts.back() + 1000, starts)}, kFs, Ignition, 1, 1, kTexts);
    EXPECT_GE(jitter.v.size(), starts.size() - 3);

    const std::size_t early = starts[250] - 3;
    starts[250] = early;
    const auto spiked = dig2v({pulses(starts.back() + 1000, starts)}, kFs, Ignition, 1, 1, kTexts);
    EXPECT_FALSE(has_time(spiked, double(early) / kFs));
    EXPECT_TRUE(has_time(spiked, double(starts[251]) / kFs));  // the slow interval after it
    EXPECT_GE(spiked.v.size(), starts.size() - 4);
}

// The spike threshold is the source's, not u's and W's: in a train speeding up from 44 to 54
// pulses per second, one pulse 8 samples early makes an upward spike of about 0.45 per second,
// which wheel sensors drop (0.1) also on a wheel of 1 m with one sensor, and which the ignition
// keeps (0.6).
TEST(PulseConverter, TheSpikeThresholdIsTheSources) {
    std::vector<std::size_t> starts{500};
    for (std::size_t j = 0; j < 60; ++j) starts.push_back(starts.back() + 1000 - 3 * j);
    starts[30] -= 8;
    const auto train = pulses(starts.back() + 1000, starts);
    const double early = double(starts[30]) / kFs, next = double(starts[31]) / kFs;
    const auto wheel = dig2v({train}, kFs, Wheel, 1, 1, kTexts);
    const auto ignition = dig2v({train}, kFs, Ignition, 1, 1, kTexts);
    EXPECT_FALSE(has_time(wheel, early));
    EXPECT_TRUE(has_time(ignition, early));
    EXPECT_TRUE(has_time(wheel, next));  // the slow interval after it stays in both
    EXPECT_TRUE(has_time(ignition, next));
}

// An upward spike in the speeds of an accelerating run is removed; the downward one beside it
// stays.
TEST(PulseConverter, RemovesUpwardSpikesOnly) {
    std::vector<std::size_t> starts{1000};
    for (std::size_t j = 0; j < 40; ++j) starts.push_back(starts.back() + 6000 - 75 * j);
    const std::size_t longer = starts[21] - starts[20] + 300;
    starts[20] -= 300;
    const auto track = dig2v({pulses(starts.back() + 1000, starts)}, kFs, Wheel, 1.325, 1, kTexts);
    EXPECT_FALSE(has_time(track, double(starts[20]) / kFs));
    const auto at = std::find_if(track.t.begin(), track.t.end(), [&](double t) {
        return std::abs(t - double(starts[21]) / kFs) < 1e-9;
    });
    ASSERT_NE(at, track.t.end());
    EXPECT_NEAR(track.v[std::size_t(at - track.t.begin())], 1.325 * kFs / double(longer), 1e-9);
}

// Records what the converter does with its progress window.
struct ProgressLog {
    std::string name, message;
    std::vector<double> fractions;
    int opened = 0, closed = 0;
};

class LoggedProgress : public vado::Progress {
  public:
    explicit LoggedProgress(ProgressLog& log) : log_(log) {}
    void update(double fraction) override { log_.fractions.push_back(fraction); }
    void close() override { ++log_.closed; }

  private:
    ProgressLog& log_;
};

vado::OpenProgress opener(ProgressLog& log) {
    return [&log](double fraction, const std::string& message, const std::string& name) {
        ++log.opened;
        log.fractions.push_back(fraction);
        log.message = message;
        log.name = name;
        return std::make_unique<LoggedProgress>(log);
    };
}

TEST(PulseConverter, ShowsItsProgressAndClosesTheWindow) {
    ProgressLog log;
    dig2v({pulses(140000, every(1000, 4410, 30))}, kFs, Wheel, 1.325, 1, kTexts, opener(log));
    EXPECT_EQ(log.opened, 1);
    EXPECT_EQ(log.closed, 1);
    EXPECT_EQ(log.name, "Calculating Graph");
    EXPECT_EQ(log.message, "Pleas wait.");
    EXPECT_EQ(log.fractions, (std::vector<double>{0, 0.45, 0.48, 0.73, 0.99}));
}

// Nine speeds are too few for the spike filter: the conversion fails with the filter's text
// and the progress window is closed all the same.
TEST(PulseConverter, FailsOnNineSpeedsAndClosesTheWindow) {
    for (std::size_t count : {0u, 2u, 10u}) {
        SCOPED_TRACE(count);
        ProgressLog log;
        try {
            dig2v({pulses(60000, every(1000, 4410, count), 1, 1, 1, 0)}, kFs, Wheel, 1.325, 1,
                  kTexts, opener(log));
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_STREQ(e.what(), "Data must have length more than 3 times filter order.");
        }
        EXPECT_EQ(log.closed, 1);
        EXPECT_EQ(log.fractions, (std::vector<double>{0, 0.45, 0.48, 0.73}));
    }
    // Ten speeds are enough.
    EXPECT_EQ(
        dig2v({pulses(60000, every(1000, 4410, 11), 1, 1, 1, 0)}, kFs, Wheel, 1.325, 1, kTexts)
            .v.size(),
        10u);
}

TEST(PulseConverter, ClosesTheWindowOnABadRecording) {
    ProgressLog log;
    const Channels uneven{std::vector<double>(100), std::vector<double>(99)};
    EXPECT_THROW(dig2v(uneven, kFs, Wheel, 1.325, 1, kTexts, opener(log)), rt::Error);
    EXPECT_EQ(log.opened, 1);
    EXPECT_EQ(log.closed, 1);
}

}  // namespace
