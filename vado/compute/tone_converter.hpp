#pragma once
// wav2v: the speed of a shaft from a tonal channel (alternator ripple, engine sound, inertia
// drum sensor) by following the strongest frequency inside the band where the tone must lie.
#include <vector>

#include "vado/compute/channels.hpp"

namespace vado {

// Tracks the tone of y (channels averaged) sampled at fs Hz in the engine-speed band mr .. Mr
// (1/min), whose frequencies are engine speed / 60 * L, and returns the window centres in s
// and the strongest grid frequency of each window divided by l (revolutions per second of the
// shaft with l signals per revolution).
//
// When f is not empty it is a frequency track in Hz at the times t (the eraser's trace): the
// result is then t and f / l, and y, fs, L, mr and Mr are not used.
//
// Throws rt::Error for a band with Mr not above mr, a sample rate that is not a positive whole
// number, or a recording without channels or with channels of different lengths.
SpeedTrack wav2v(const Channels& y, double fs, double l, double L, double mr, double Mr,
                 const std::vector<double>& f = {}, const std::vector<double>& t = {});
// The same on samples already averaged (or on the one channel a caller picked).
SpeedTrack wav2v(const ChannelMean& x, double fs, double l, double L, double mr, double Mr,
                 const std::vector<double>& f = {}, const std::vector<double>& t = {});

}  // namespace vado
