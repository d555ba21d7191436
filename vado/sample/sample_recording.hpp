#pragma once
// The sample recording shipped as data/sample_run.wav, for trying the dyno program without a
// scooter: a run at full throttle from 3000 to 11000 1/min and a second with the throttle
// closed, of the vehicle at the main window's start values, recorded at 44.1 kHz in 16 bits
// with the alternator's ripple on the left channel and the engine's sound through a microphone
// on the right, both at three signals per revolution (the start value of `lima`), with their
// harmonics, a little mains hum and noise.
//
// Every sample is computed in integers from the simulated run (integer phases, an integer sine
// table, a fixed integer noise generator), so the file is the same byte for byte wherever it
// is generated.
#include <cstdint>
#include <vector>

#include "vado/sample/road_run.hpp"

namespace vado::sample {

inline constexpr int kSampleRate = 44100;           // Hz
inline constexpr double kSignalsPerRevolution = 3;  // `lima`
inline constexpr double kRunStartRpm = 3000;        // 1/min, throttle opened
inline constexpr double kRunEndRpm = 11000;         // 1/min, throttle closed
inline constexpr double kCoastSeconds = 1;          // recorded after the throttle closed

// The simulated run the recording is made from, one entry per sample.
Run sample_run();

// The two channels (left alternator, right microphone) of the recording of a run sampled at
// kSampleRate.
std::vector<std::vector<std::int16_t>> sample_channels(const Run& run);

// The bytes of data/sample_run.wav.
std::vector<unsigned char> sample_run_wav();

}  // namespace vado::sample
