#include "vado/compute/pulse_converter.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "runtime/numeric/stats.hpp"
#include "runtime/signal/filters.hpp"

namespace vado {

namespace {

// A step counts as an edge above this share of the largest step.
constexpr double kEdgeThreshold = 0.3679;
// Speeds more than this above the low-passed sequence are spikes: 0.1 m/s of road speed, and
// for the ignition the same share of its speed limit, 0.1 * 500 / 83.33 = 0.6 revolutions
// per second. A one-sample timing jitter at 44.1 kHz moves an ignition speed at 11000 1/min by
// about 0.76 rev/s, so the road-speed figure would drop a quarter of all ignition speeds and
// bias the smoothed power by the gaps it leaves.
constexpr double kSpikeThreshold = 0.1;
constexpr double kIgnitionSpikeThreshold = 0.6;
constexpr double kSpikeCutoff = 0.25;

// Indices k (0-based) of the steps y[k] -> y[k + 1] that count as edges.
std::vector<std::size_t> find_edges(const std::vector<double>& y) {
    std::vector<std::size_t> edges;
    if (y.size() < 2) return edges;
    double largest = 0;
    for (std::size_t k = 0; k + 1 < y.size(); ++k)
        largest = std::max(largest, std::abs(y[k + 1] - y[k]));
    for (std::size_t k = 0; k + 1 < y.size(); ++k)
        if (std::abs(y[k + 1] - y[k]) / largest > kEdgeThreshold) edges.push_back(k);
    return edges;
}

// Of every run of edges on neighbouring samples only the last stays.
std::vector<std::size_t> last_of_runs(const std::vector<std::size_t>& edges) {
    std::vector<std::size_t> kept;
    kept.reserve(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i)
        if (i + 1 == edges.size() || edges[i + 1] - edges[i] != 1) kept.push_back(edges[i]);
    return kept;
}

// Drops the edges that begin an interval far shorter than the others (double triggers).
std::vector<std::size_t> without_short_intervals(const std::vector<std::size_t>& edges) {
    std::vector<double> intervals;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i)
        intervals.push_back(double(edges[i + 1] - edges[i]));
    if (intervals.empty()) return edges;
    const double bound =
        rt::numeric::mean(intervals) - 3 * rt::numeric::standard_deviation(intervals);
    std::vector<std::size_t> kept;
    kept.reserve(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i)
        if (i == intervals.size() || !(intervals[i] < bound)) kept.push_back(edges[i]);
    return kept;
}

// The edges of the averaged samples, reported at 0.45 once the samples are ready.
std::vector<std::size_t> edges_of(const ChannelMean& samples, Progress* progress) {
    if (progress) progress->update(0.45);
    return without_short_intervals(last_of_runs(find_edges(samples.values())));
}

SpeedTrack convert(const std::vector<std::size_t>& edges, double fs, PulseSource source, double u,
                   double W, Progress* progress) {
    auto report = [&](double fraction) {
        if (progress) progress->update(fraction);
    };
    report(0.48);

    SpeedTrack track;
    const bool ignition = source == PulseSource::ignition;
    const double limit = ignition ? kEngineSpeedLimit : kRoadSpeedLimit;
    for (std::size_t i = 1; i < edges.size(); ++i) {
        const double earlier = double(edges[i - 1]) / fs;
        const double later = double(edges[i]) / fs;
        const double speed = u / (later - earlier) / W;
        if (speed > limit) continue;
        track.t.push_back(later);
        track.v.push_back(speed);
    }
    report(0.73);

    const std::vector<double> smooth =
        rt::signal::filtfilt(rt::signal::butter3(kSpikeCutoff), track.v);
    const double spike_threshold = ignition ? kIgnitionSpikeThreshold : kSpikeThreshold;
    SpeedTrack kept;
    for (std::size_t i = 0; i < track.v.size(); ++i) {
        if (smooth[i] - track.v[i] < -spike_threshold) continue;
        kept.t.push_back(track.t[i]);
        kept.v.push_back(track.v[i]);
    }
    report(0.99);
    return kept;
}

// Runs work(progress) inside the progress window; the window is closed also when an error
// passes through.
template <class Work>
SpeedTrack with_progress(const PulseTexts& st, const OpenProgress& open_progress, Work work) {
    std::unique_ptr<Progress> progress;
    if (open_progress) progress = open_progress(0.0, st.wait, st.wb_sdiag);
    SpeedTrack track;
    try {
        track = work(progress.get());
    } catch (...) {
        if (progress) {
            try {
                progress->close();
            } catch (...) {
                // The conversion's own error is the one to report.
            }
        }
        throw;
    }
    if (progress) progress->close();
    return track;
}

}  // namespace

SpeedTrack dig2v(const Channels& y, double fs, PulseSource source, double u, double W,
                 const PulseTexts& st, const OpenProgress& open_progress) {
    return with_progress(st, open_progress, [&](Progress* progress) {
        std::vector<std::size_t> edges;
        {
            const ChannelMean samples(y);
            edges = edges_of(samples, progress);
        }  // an averaged copy of the recording is released here
        return convert(edges, fs, source, u, W, progress);
    });
}

SpeedTrack dig2v(const ChannelMean& samples, double fs, PulseSource source, double u, double W,
                 const PulseTexts& st, const OpenProgress& open_progress) {
    return with_progress(st, open_progress, [&](Progress* progress) {
        return convert(edges_of(samples, progress), fs, source, u, W, progress);
    });
}

}  // namespace vado
