#pragma once
// Window functions.
#include <cstddef>
#include <vector>

namespace rt::signal {

// The classic Hann window without zero end points: w[m] = 0.5 (1 - cos(2 pi m / (n + 1))),
// m = 1..n.
std::vector<double> hanning(std::size_t n);

// Kaiser window: w[k] = I0(beta sqrt(1 - ((k - M) / M)^2)) / I0(beta), M = (n - 1) / 2.
std::vector<double> kaiser(std::size_t n, double beta);

}  // namespace rt::signal
