#pragma once
// Third-order Butterworth low-pass design, linear filtering and zero-phase forward-backward
// filtering with reflected ends.
#include <vector>

namespace rt::signal {

struct FilterCoefficients {
    std::vector<double> b;  // numerator
    std::vector<double> a;  // denominator, a[0] = 1
};

// Third-order Butterworth low-pass with normalised cut-off Wn (1 = half the sample rate).
// Wn outside the open interval (0, 1), or NaN, throws rt::Error.
FilterCoefficients butter3(double wn);

// Filters x with b/a (transposed direct form II, coefficients normalised by a[0]), starting
// from the state zi (max(len b, len a) - 1 values; empty means zero).
std::vector<double> filter(const std::vector<double>& b, const std::vector<double>& a,
                           const std::vector<double>& x, const std::vector<double>& zi = {});

// Zero-phase filtering: forward and backward through b/a, with the ends extended by point
// reflection over 3 * order samples and the filter state started at its steady state. x must
// have more than 3 * order samples, else rt::Error.
std::vector<double> filtfilt(const std::vector<double>& b, const std::vector<double>& a,
                             const std::vector<double>& x);

inline std::vector<double> filtfilt(const FilterCoefficients& f, const std::vector<double>& x) {
    return filtfilt(f.b, f.a, x);
}

}  // namespace rt::signal
