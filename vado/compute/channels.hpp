#pragma once
// What the converters take and give: a recording as one vector of samples per channel (as the
// WAV reader returns them), and a speed over time.
#include <vector>

namespace vado {

// One vector per channel, all of the same length.
using Channels = std::vector<std::vector<double>>;

// A speed over time: t in seconds, v in the converter's unit per second; equal lengths.
struct SpeedTrack {
    std::vector<double> t;
    std::vector<double> v;
};

// The channels averaged sample by sample (a single channel comes back as it is). Throws
// rt::Error when there is no channel or the channels differ in length.
std::vector<double> channel_mean(const Channels& y);

}  // namespace vado
