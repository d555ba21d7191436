#pragma once
// Frequency modulation of a cosine carrier.
#include <vector>

namespace rt::signal {

// y[n] = cos(2 pi fc n / fs + kf * (x[0] + ... + x[n])), n = 0..len(x) - 1. A carrier at or
// above half the sample rate throws rt::Error.
std::vector<double> modulate_fm(const std::vector<double>& x, double fc, double fs, double kf);

}  // namespace rt::signal
