#pragma once
// The steps every spectral view of a tonal channel shares: the signal brought to the working
// rate, the overlap rule, the short-time spectrum over an engine-speed band with window
// centres as times, and the search for the strongest row of a column. The tone converter and
// the hand editors use them with their own grid size and overlap.
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include "runtime/signal/spectrum.hpp"
#include "vado/compute/channels.hpp"

namespace vado {

// Every spectrum is computed at this rate.
inline constexpr double kToneWorkingRate = 8820;
// 0.4 s at the working rate: long enough to tell neighbouring engine speeds apart.
inline constexpr std::size_t kToneWindow = 3528;

// The overlap of consecutive windows for a signal of `samples` at the working rate: `most`
// for recordings up to 20 s, divided by one more for every decade of duration beyond, so long
// recordings give fewer columns.
std::size_t overlap_by_duration(std::size_t samples, double most);

// The channels averaged, brought to the working rate and freed of their mean. Throws rt::Error
// for a rate that is not a positive whole number, no channels or channels of different lengths.
std::vector<double> tone_signal(const Channels& y, double fs);
// The same for samples already averaged or picked (not copied before resampling).
std::vector<double> tone_signal(const ChannelMean& samples, double fs);

// The grid of `count` frequencies from engine speed mr to Mr (1/min) of a tone with L signals
// per engine revolution.
rt::signal::FrequencyGrid engine_speed_grid(double mr, double Mr, double L, std::size_t count);

// The Hann-windowed short-time spectrum of a tone_signal over the grid; its times are the
// window centres.
rt::signal::Spectrum tone_spectrum(const std::vector<double>& x,
                                   const rt::signal::FrequencyGrid& grid, std::size_t overlap);

// The row of the largest magnitude in a column; on equal magnitudes the first (lowest
// frequency) wins.
inline double magnitude_key(double v) {
    return v;
}
inline double magnitude_key(const std::complex<double>& v) {
    return std::norm(v);
}
template <class T>
std::size_t strongest_row(const T* column, std::size_t rows) {
    std::size_t best = 0;
    double best_key = magnitude_key(column[0]);
    for (std::size_t r = 1; r < rows; ++r) {
        const double k = magnitude_key(column[r]);
        if (k > best_key) {
            best_key = k;
            best = r;
        }
    }
    return best;
}

}  // namespace vado
