#pragma once
// dig2v: a speed from a pulse channel (wheel sensors, ignition pickup) by the intervals
// between its pulse edges.
#include <string>

#include "vado/compute/channels.hpp"
#include "vado/compute/progress.hpp"

namespace vado {

// The texts of the progress window, from the text table.
struct PulseTexts {
    std::string wait;      // message
    std::string wb_sdiag;  // window name
};

// Highest plausible road speed in m/s (300 km/h).
inline constexpr double kRoadSpeedLimit = 83.33333333333333;
// Highest plausible engine speed in revolutions per second (30000 1/min), used for the
// ignition channel.
inline constexpr double kEngineSpeedLimit = 500;

// What a pulse channel carries. It decides which speeds are plausible: u and W cannot, since
// a wheel of 1 m with one sensor is converted with the same u = 1 and W = 1 as the ignition.
enum class PulseSource {
    wheel,     // wheel sensors: v is a road speed in m/s
    ignition,  // one pulse per engine revolution: v is engine revolutions per second
};

// Finds the pulse edges of y (channels averaged) sampled at fs Hz and returns, for every
// interval between two edges, the time of its later edge in s and u / interval / W. Speeds
// above the source's limit (kRoadSpeedLimit for wheel sensors, kEngineSpeedLimit for the
// ignition) and upward spikes (more than 0.1 above the low-passed speeds; 0.6 for the
// ignition) are dropped.
//
// While it works it shows a progress window opened by open_progress (may be empty), which it
// closes at the end and also when an error passes through. Throws rt::Error when nine or fewer
// speeds are left for the spike filter, or the recording has no channels or channels of
// different lengths.
SpeedTrack dig2v(const Channels& y, double fs, PulseSource source, double u, double W,
                 const PulseTexts& st, const OpenProgress& open_progress = {});
// The same on samples already averaged (or on the one channel a caller picked).
SpeedTrack dig2v(const ChannelMean& samples, double fs, PulseSource source, double u, double W,
                 const PulseTexts& st, const OpenProgress& open_progress = {});

}  // namespace vado
