// The shipped sample recording: it is what its generator writes, and the converters and the
// track evaluation at the main window's start values give the generator's torque curve back.
#include "vado/sample/sample_recording.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/signal/wav.hpp"
#include "synthetic.hpp"
#include "vado/compute/tone_converter.hpp"
#include "vado/compute/track.hpp"

namespace {

const std::string kShipped = std::string(PROJECT_DATA_DIR) + "/sample_run.wav";

std::vector<unsigned char> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Regenerating gives the committed file byte for byte: the generator computes every sample in
// integers, so no compiler, optimisation or C library can move a sample by one step.
TEST(SampleRecording, ShippedFileIsWhatTheGeneratorWrites) {
    const auto shipped = file_bytes(kShipped);
    const auto generated = vado::sample::sample_run_wav();
    ASSERT_EQ(shipped.size(), generated.size()) << kShipped;
    const auto diff = std::mismatch(shipped.begin(), shipped.end(), generated.begin());
    EXPECT_TRUE(diff.first == shipped.end())
        << "first differing byte at " << (diff.first - shipped.begin())
        << "; renew it with build/vado/sample/make_sample_run data/sample_run.wav";
}

// About 15 s of 44.1 kHz stereo, loud but never clipped, on both channels.
TEST(SampleRecording, IsAFifteenSecondStereoRecordingBelowFullScale) {
    const auto wav = rt::signal::read_wav(kShipped);
    EXPECT_EQ(wav.rate, 44100);
    ASSERT_EQ(wav.channels.size(), 2u);
    const double seconds = double(wav.frames()) / wav.rate;
    EXPECT_GT(seconds, 13);
    EXPECT_LT(seconds, 17);
    for (const auto& ch : wav.channels) {
        const auto [lo, hi] = std::minmax_element(ch.begin(), ch.end());
        EXPECT_GT(*hi, 0.4);
        EXPECT_LT(*hi, 0.99);
        EXPECT_LT(*lo, -0.4);
        EXPECT_GT(*lo, -0.99);
    }
}

// Both channels alternator or microphone (the start choice): wav2v on the channels' mean with
// lima signals per revolution in the start band, cut at the speed maximum and smoothed with the
// start filter length, gives the torque curve away from the filter's edges.
TEST(SampleRecording, AtTheStartValuesGivesTheTorqueCurve) {
    const auto wav = rt::signal::read_wav(kShipped);
    const vado::sample::Vehicle car;  // the main window's start values
    const double l = vado::sample::kSignalsPerRevolution;
    const auto x = vado::wav2v(wav.channels, wav.rate, l, l, 500, 16000);
    auto p = vado_test::track_parameters(car, 1, 1, 1);
    p.cutvmax = true;
    const auto curves = vado::run_curves(vado_test::engine_track(x, car), p);
    // The cut ends the track where the throttle closed, not in the coast after it.
    EXPECT_NEAR(curves.t.back(), vado::sample::sample_run().throttle_closed, 0.3);
    vado_test::expect_torque_curve(curves, p.fl, 0.03);
}

}  // namespace
