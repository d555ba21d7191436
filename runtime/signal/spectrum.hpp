#pragma once
// Short-time spectrum at a grid of chosen frequencies, and the chirp-z transform it runs on.
#include <complex>
#include <cstddef>
#include <vector>

#include "runtime/signal/matrix.hpp"

namespace rt::signal {

// count frequencies evenly spaced from first to last (both included).
struct FrequencyGrid {
    double first = 0;
    double last = 0;
    std::size_t count = 0;

    double step() const { return count > 1 ? (last - first) / double(count - 1) : 0.0; }
    double at(std::size_t r) const { return first + double(r) * step(); }
};

struct Spectrum {
    ComplexMatrix values;             // one row per grid frequency, one column per window
    std::vector<double> frequencies;  // the grid frequencies in Hz
    std::vector<double> times;        // start time of each window in s
};

// Windowed spectrum of x: window c covers x[c hop .. c hop + len(window) - 1] with
// hop = len(window) - noverlap, and row r holds sum_m x[c hop + m] w[m] e^(-2 pi i F_r m / fs)
// at the grid frequency F_r. x shorter than the window is padded with zeros to its length;
// there are floor((len(x) - noverlap) / hop) windows. Computed as a chirp-z transform on FFTs
// (two per window). noverlap must be smaller than the window (else rt::Error).
Spectrum short_time_spectrum(const std::vector<double>& x, const std::vector<double>& window,
                             std::size_t noverlap, double fs, const FrequencyGrid& grid);

// Chirp-z transform: X[k] = sum_n x[n] a^(-n) w^(n k), k = 0..m-1.
std::vector<std::complex<double>> czt(const std::vector<std::complex<double>>& x, std::size_t m,
                                      std::complex<double> w, std::complex<double> a);

}  // namespace rt::signal
