#include "vado/compute/tone_converter.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>

#include "runtime/error.hpp"
#include "runtime/numeric/stats.hpp"
#include "runtime/signal/resample.hpp"
#include "runtime/signal/spectrum.hpp"
#include "runtime/signal/windows.hpp"

namespace vado {

namespace {

// 0.4 s at the working rate: long enough to tell neighbouring engine speeds apart.
constexpr std::size_t kWindow = 3528;
// Engine speeds from mr to Mr in 1500 equal steps.
constexpr std::size_t kGridPoints = 1501;

// The overlap of consecutive windows: 90 % of the window for recordings up to 20 s, divided by
// one more for every decade of duration beyond, so long recordings give fewer columns.
std::size_t overlap_for(std::size_t samples) {
    const double duration = double(samples) / kToneWorkingRate;
    const double divisor = std::max(1.0, std::ceil(std::log10(duration / 2)));
    return std::size_t(std::floor(3175.2 / divisor));
}

std::vector<double> at_working_rate(const std::vector<double>& x, double fs) {
    if (fs == kToneWorkingRate) return x;
    if (!(fs > 0) || fs != std::floor(fs) || fs > double(std::numeric_limits<int>::max()))
        throw rt::Error("The resampling factors must be positive integers.");
    return rt::signal::resample(x, long(kToneWorkingRate), long(fs));
}

void check_band(double mr, double Mr) {
    if (!(Mr > mr)) throw rt::Error("Maximal RPM must be larger than Minimal RPM.");
}

SpeedTrack given_track(double l, const std::vector<double>& f, const std::vector<double>& t) {
    SpeedTrack given{t, f};
    for (double& v : given.v) v /= l;
    return given;
}

}  // namespace

SpeedTrack wav2v(const Channels& y, double fs, double l, double L, double mr, double Mr,
                 const std::vector<double>& f, const std::vector<double>& t) {
    if (!f.empty()) return given_track(l, f, t);
    check_band(mr, Mr);
    return wav2v(ChannelMean(y), fs, l, L, mr, Mr);
}

SpeedTrack wav2v(const ChannelMean& samples, double fs, double l, double L, double mr, double Mr,
                 const std::vector<double>& f, const std::vector<double>& t) {
    if (!f.empty()) return given_track(l, f, t);
    check_band(mr, Mr);

    std::vector<double> x = at_working_rate(samples.values(), fs);
    const double mean = x.empty() ? 0.0 : rt::numeric::mean(x);
    for (double& v : x) v -= mean;

    const rt::signal::FrequencyGrid grid{mr / 60 * L, Mr / 60 * L, kGridPoints};
    const rt::signal::Spectrum s = rt::signal::short_time_spectrum(
        x, rt::signal::hanning(kWindow), overlap_for(x.size()), kToneWorkingRate, grid);

    SpeedTrack out;
    out.t.resize(s.times.size());
    out.v.resize(s.times.size());
    const double half_window = double(kWindow) / kToneWorkingRate / 2;
    for (std::size_t c = 0; c < s.times.size(); ++c) {
        out.t[c] = s.times[c] + half_window;
        // The strongest row; on equal magnitudes the lowest frequency wins.
        const std::complex<double>* col = s.values.column(c);
        std::size_t best = 0;
        double best_norm = std::norm(col[0]);
        for (std::size_t r = 1; r < s.values.rows; ++r) {
            const double n = std::norm(col[r]);
            if (n > best_norm) {
                best_norm = n;
                best = r;
            }
        }
        out.v[c] = s.frequencies[best] / l;
    }
    return out;
}

}  // namespace vado
