#pragma once
// Resampling by a rational factor p/q with a Kaiser-windowed (beta 5) ideal low-pass of
// 2 * 10 * max(p, q) + 1 taps, aligned so that output sample j lies at input time j * q / p.
#include <vector>

namespace rt::signal {

// The anti-aliasing filter for the reduced factor p/q (already multiplied by p).
std::vector<double> resample_filter(long p, long q);

// x resampled by p/q: ceil(len(x) * p / q) samples. p and q must be positive (else rt::Error);
// they are reduced by their greatest common divisor first, and p = q returns x unchanged.
std::vector<double> resample(const std::vector<double>& x, long p, long q);

}  // namespace rt::signal
