/*
 * Prepares tonal channels for spectral tracking. The samples are resampled to kToneWorkingRate
 * unless they are already at it, and their mean is removed. A frequency grid spans the
 * engine-speed band, and the Hann short-time spectrum over it gets its times moved to the window
 * centres. overlap_by_duration sets how much consecutive windows overlap.
 */
#include "vado/compute/tone_spectrum.hpp"

#include <algorithm>
#include <limits>

#include "runtime/error.hpp"
#include "runtime/numeric/stats.hpp"
#include "runtime/signal/resample.hpp"
#include "runtime/signal/windows.hpp"

namespace vado {

std::size_t overlap_by_duration(std::size_t samples, double most) {
    const double duration = double(samples) / kToneWorkingRate;
    // For 20 s, log10(10) = 1 and the divisor is 1, giving 3175 from 3175.2; 200 s gives a divisor
    // of 2 and 1587. Below 20 s, and for zero samples, where log10 gives minus infinity, max keeps
    // the divisor at 1.
    const double divisor = std::max(1.0, std::ceil(std::log10(duration / 2)));
    return std::size_t(std::floor(most / divisor));
}

std::vector<double> tone_signal(const Channels& y, double fs) {
    return tone_signal(ChannelMean(y), fs);
}

std::vector<double> tone_signal(const ChannelMean& samples, double fs) {
    std::vector<double> x;
    // An equal rate copies the values without resampling, so the integer check below is skipped.
    if (fs == kToneWorkingRate) {
        x = samples.values();
    } else {
        if (!(fs > 0) || fs != std::floor(fs) || fs > double(std::numeric_limits<int>::max()))
            throw rt::Error("The resampling factors must be positive integers.");
        x = rt::signal::resample(samples.values(), long(kToneWorkingRate), long(fs));
    }
    // An empty signal gets a mean of 0 instead of a mean over no values.
    const double mean = x.empty() ? 0.0 : rt::numeric::mean(x);
    for (double& v : x) v -= mean;
    return x;
}

rt::signal::FrequencyGrid engine_speed_grid(double mr, double Mr, double L, std::size_t count) {
    // mr = 1000, Mr = 7000 and L = 2 give a grid from 33.3 Hz to 233.3 Hz.
    return {mr / 60 * L, Mr / 60 * L, count};
}

rt::signal::Spectrum tone_spectrum(const std::vector<double>& x,
                                   const rt::signal::FrequencyGrid& grid, std::size_t overlap) {
    rt::signal::Spectrum s = rt::signal::short_time_spectrum(x, rt::signal::hanning(kToneWindow),
                                                             overlap, kToneWorkingRate, grid);
    // 3528 / 8820 / 2 = 0.2 s, so each time points at the middle of its window instead of its
    // start.
    const double half_window = double(kToneWindow) / kToneWorkingRate / 2;
    for (double& t : s.times) t += half_window;
    return s;
}

}  // namespace vado
