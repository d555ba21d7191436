/*
 * Turns a tonal recording into a shaft-speed track. Unless a ready frequency trace is passed, it
 * checks the band, brings the samples to the working rate and takes a short-time spectrum over the
 * engine-speed grid. For each window it keeps the strongest frequency, divided by l. The Channels
 * overload only averages the channels and hands them on to the ChannelMean overload.
 */
#include "vado/compute/tone_converter.hpp"

#include "runtime/error.hpp"
#include "vado/compute/tone_spectrum.hpp"

namespace vado {

namespace {

// Engine speeds from mr to Mr in 1500 equal steps.
constexpr std::size_t kGridPoints = 1501;
// 90 % of the window.
constexpr double kMostOverlap = 3175.2;

void check_band(double mr, double Mr) {
    if (!(Mr > mr)) throw rt::Error("Maximal RPM must be larger than Minimal RPM.");
}

// Times and frequencies are kept pairwise as given, and each frequency is divided by l: 50 Hz with
// l = 2 gives 25 revolutions per second.
SpeedTrack given_track(double l, const std::vector<double>& f, const std::vector<double>& t) {
    SpeedTrack given{t, f};
    for (double& v : given.v) v /= l;
    return given;
}

}  // namespace

SpeedTrack wav2v(const Channels& y, double fs, double l, double L, double mr, double Mr,
                 const std::vector<double>& f, const std::vector<double>& t) {
    // A non-empty trace is returned before any check, so a bad band or sample rate raises nothing
    // on this path.
    if (!f.empty()) return given_track(l, f, t);
    check_band(mr, Mr);
    return wav2v(ChannelMean(y), fs, l, L, mr, Mr);
}

SpeedTrack wav2v(const ChannelMean& samples, double fs, double l, double L, double mr, double Mr,
                 const std::vector<double>& f, const std::vector<double>& t) {
    if (!f.empty()) return given_track(l, f, t);
    check_band(mr, Mr);

    const std::vector<double> x = tone_signal(samples, fs);
    const rt::signal::Spectrum s = tone_spectrum(x, engine_speed_grid(mr, Mr, L, kGridPoints),
                                                 overlap_by_duration(x.size(), kMostOverlap));
    SpeedTrack out;
    out.t = s.times;
    out.v.resize(s.times.size());
    for (std::size_t c = 0; c < s.times.size(); ++c)
        out.v[c] = s.frequencies[strongest_row(s.values.column(c), s.values.rows)] / l;
    return out;
}

}  // namespace vado
