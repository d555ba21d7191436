#include "vado/compute/source_pairs.hpp"

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "runtime/error.hpp"
#include "runtime/signal/interp.hpp"
#include "vado/compute/tone_converter.hpp"

namespace vado {

namespace {

// The signal source of a channel. Alternator (or microphone) and drum carry tones, wheel
// sensors and ignition carry pulses.
enum class Source { alternator, wheel, drum, ignition, off };

// A choice of channels: the left one, the right one, or both together.
enum class Ch { left, right, both };

// The hand editors a pair opens while the edit switch is set: the cut and eraser windows of
// tonal channels, or the cut window of pulse channels.
enum class Editor { none, spectral, pulse };

// One row of the table of source pairs. A tone conversion marked with trace receives the
// eraser's trace (empty when no eraser ran); the speed track's times are those of its
// converter; a pair with an engine track converts it from its own channel and brings it onto
// the speed track's times.
struct Pair {
    int sig_ch1, sig_ch2;
    Source left, right;
    Editor editor;
    Ch edited;
    Ch speed;
    bool speed_trace;
    std::optional<Ch> engine;
    bool engine_trace;
    bool shift;  // times from 0
};

constexpr Source A = Source::alternator, Wh = Source::wheel, D = Source::drum, I = Source::ignition,
                 O = Source::off;
constexpr Ch L1 = Ch::left, R2 = Ch::right, Both = Ch::both;
constexpr Editor Spect = Editor::spectral, Digi = Editor::pulse, None = Editor::none;
constexpr std::optional<Ch> no_engine;

// clang-format off
constexpr Pair kPairs[] = {
    // codes  sources  editors      speed         engine            shift
    {1, 1, A,  A,  Spect, Both, Both, true,  no_engine, false, false},
    {1, 2, A,  Wh, Spect, L1,   R2,   false, L1,        true,  true},
    {1, 3, A,  D,  Spect, L1,   R2,   false, L1,        true,  true},
    {1, 4, A,  O,  Spect, L1,   L1,   true,  no_engine, false, false},
    {2, 1, Wh, A,  Spect, R2,   L1,   false, R2,        true,  true},
    {2, 2, Wh, Wh, Digi,  Both, Both, false, no_engine, false, true},
    {2, 3, Wh, I,  Digi,  L1,   L1,   false, R2,        false, true},
    {2, 4, Wh, O,  Digi,  L1,   L1,   false, no_engine, false, true},
    {3, 1, D,  A,  Spect, R2,   L1,   false, R2,        true,  true},
    {3, 2, D,  D,  Spect, Both, Both, true,  no_engine, false, false},
    {3, 3, D,  I,  Spect, L1,   L1,   true,  R2,        false, true},
    {3, 4, D,  O,  Spect, L1,   L1,   true,  no_engine, false, false},
    {4, 1, I,  Wh, Digi,  R2,   R2,   false, L1,        false, true},
    {4, 2, I,  D,  Spect, R2,   R2,   true,  L1,        false, true},
    {4, 3, I,  I,  Digi,  Both, Both, false, no_engine, false, false},
    {4, 4, I,  O,  Digi,  L1,   L1,   false, no_engine, false, false},
    {5, 1, O,  A,  Spect, R2,   R2,   true,  no_engine, false, false},
    {5, 2, O,  Wh, Digi,  R2,   R2,   false, no_engine, false, true},
    {5, 3, O,  D,  Spect, R2,   R2,   true,  no_engine, false, false},
    {5, 4, O,  I,  Digi,  R2,   R2,   false, no_engine, false, false},
    {5, 5, O,  O,  None,  Both, Both, false, no_engine, false, false},
};
// clang-format on

const Pair& find_pair(int sig_ch1, int sig_ch2) {
    for (const Pair& pair : kPairs)
        if (pair.sig_ch1 == sig_ch1 && pair.sig_ch2 == sig_ch2) return pair;
    throw rt::Error("The channel choice (left " + std::to_string(sig_ch1) + ", right " +
                    std::to_string(sig_ch2) + ") is no source pair that can be evaluated.");
}

Source source_of(const Pair& pair, Ch ch) {
    return ch == Ch::right ? pair.right : pair.left;  // both channels carry the same source
}

ChannelChoice numbers_of(Ch ch) {
    switch (ch) {
        case Ch::left:
            return {1};
        case Ch::right:
            return {2};
        case Ch::both:
            break;
    }
    return {1, 2};
}

// The samples a converter reads from ch: one channel where it lies, or both averaged.
ChannelMean pick(const Channels& y, Ch ch) {
    switch (ch) {
        case Ch::left:
            return ChannelMean::view(y[0]);
        case Ch::right:
            return ChannelMean::view(y[1]);
        case Ch::both:
            break;
    }
    return ChannelMean(y);
}

// A recording as the pairs read it: two channels of equal length, a mono one doubled; shared
// with the editors without a copy.
SharedChannels two_channels(Channels y, const char* from) {
    if (y.size() == 1) y.push_back(y.front());
    if (y.size() != 2)
        throw rt::Error(std::string(from) + " has " + std::to_string(y.size()) +
                        " channels; one or two are needed.");
    if (y[0].size() != y[1].size())
        throw rt::Error(std::string(from) + " has channels of different lengths.");
    return share(std::move(y));
}

// The caller left out an editor that the pair opens.
[[noreturn]] void missing_editor(const char* name) {
    throw rt::Fault(std::string("convert_source_pair: the pair opens the hand editor ") + name +
                    ", which the caller did not give.");
}

// The eraser's trace: frequencies in Hz at times in s; empty until an eraser ran.
struct Trace {
    std::vector<double> f, t;
};

struct Run {
    SharedChannels y;
    double fs;
    const ConversionParameters& p;
    const PulseTexts& texts;
    const OpenProgress& open_progress;
    Trace trace;
    std::optional<std::string> saved_as = std::nullopt;  // the last editor's saved file

    // What a pulse channel carries, with its distance and pulse count: (u, W) for wheel
    // sensors, (1, 1) for the ignition, whose speed is then engine revolutions per second.
    struct PulseArguments {
        PulseSource source;
        double d, n;
    };
    PulseArguments pulse_arguments(Source s) const {
        if (s == Source::wheel) return {PulseSource::wheel, p.u, p.W};
        return {PulseSource::ignition, 1.0, 1.0};
    }

    // Signals per engine revolution of a tonal channel: l, or on the drum its band factor.
    double band_factor(Source s) const { return s == Source::drum ? drum_band_factor(p) : p.l; }

    // The converter of the channel's source on the channels ch: revolutions per second of
    // the engine (alternator, ignition) or of the drum, or road speed in m/s (wheel sensors).
    SpeedTrack convert(Source s, Ch ch, bool with_trace) const {
        if (s == Source::wheel || s == Source::ignition) {
            const PulseArguments a = pulse_arguments(s);
            return dig2v(pick(*y, ch), fs, a.source, a.d, a.n, texts, open_progress);
        }
        const double n = s == Source::drum ? p.W : p.l;
        if (with_trace && !trace.f.empty())
            return wav2v({}, fs, n, band_factor(s), p.mr, p.Mr, trace.f, trace.t);
        return wav2v(pick(*y, ch), fs, n, band_factor(s), p.mr, p.Mr);
    }

    void note_saved(const std::optional<std::string>& saved) {
        if (saved) saved_as = saved;
    }

    // Opens the pair's editors in their order; false when one reported not ok.
    bool edit(const Pair& pair, const Editors& editors) {
        const Source s = source_of(pair, pair.edited);
        const ChannelChoice ch = numbers_of(pair.edited);
        if (pair.editor == Editor::pulse) {
            if (!editors.cut_file_digi) missing_editor("cut_file_digi");
            const PulseArguments a = pulse_arguments(s);
            CutResult cut = editors.cut_file_digi(y, fs, a.source, a.d, a.n, ch);
            if (!cut.ok) return false;
            note_saved(cut.saved_as);
            y = two_channels(std::move(cut.y), "The cut recording");
        } else if (pair.editor == Editor::spectral) {
            if (!editors.cut_file_spect) missing_editor("cut_file_spect");
            if (!editors.era_file_spect) missing_editor("era_file_spect");
            const double L = band_factor(s);
            CutResult cut = editors.cut_file_spect(y, fs, ch, L, p.mr, p.Mr);
            if (!cut.ok) return false;
            note_saved(cut.saved_as);
            y = two_channels(std::move(cut.y), "The cut recording");
            EraseResult erased = editors.era_file_spect(y, fs, ch, L, p.mr, p.Mr);
            if (!erased.ok) return false;
            note_saved(erased.saved_as);
            y = two_channels(std::move(erased.y), "The cleaned recording");
            if (erased.f.size() != erased.t.size())
                throw rt::Fault("era_file_spect: the trace and its times differ in length");
            trace = {std::move(erased.f), std::move(erased.t)};
        }
        return true;
    }
};

// The speed track's road speed (m/s) from what its converter returned, and, for a pair without
// an engine track, the engine speed (1/min) that follows from it.
void speed_and_engine(Source s, const ConversionParameters& p, const std::vector<double>& x,
                      RunTrack& track) {
    track.v.resize(x.size());
    track.rpm.resize(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        switch (s) {
            case Source::alternator:
            case Source::ignition:  // x: engine revolutions per second
                track.v[i] = x[i] * p.u / p.r;
                track.rpm[i] = 60 * x[i];
                break;
            case Source::wheel:  // x: road speed
                track.v[i] = x[i];
                track.rpm[i] = 60 * x[i] * p.r / p.u;
                break;
            case Source::drum:  // x: drum revolutions per second
                track.v[i] = p.ur * x[i];
                track.rpm[i] = 60 * track.v[i] / p.u * p.r;
                break;
            case Source::off:
                break;
        }
    }
}

// The engine track (times te, engine revolutions per second e) at the times t: held at its
// ends where it is shorter than t, linear in between, in 1/min.
std::vector<double> aligned(SpeedTrack engine, const std::vector<double>& t) {
    std::vector<double>& te = engine.t;
    std::vector<double>& e = engine.v;
    if (te.empty() || t.empty())
        return std::vector<double>(t.size(), std::numeric_limits<double>::quiet_NaN());
    if (te.back() < t.back()) {
        te.push_back(t.back());
        e.push_back(e.back());
    }
    if (te.front() > t.front()) {
        te.insert(te.begin(), t.front());
        e.insert(e.begin(), e.front());
    }
    for (double& value : e) value *= 60;
    return rt::signal::interp1_linear(te, e, t);
}

RunTrack without_unknown_engine_speed(RunTrack track) {
    RunTrack kept;
    for (std::size_t i = 0; i < track.t.size(); ++i) {
        if (std::isnan(track.rpm[i])) continue;
        kept.t.push_back(track.t[i]);
        kept.v.push_back(track.v[i]);
        kept.rpm.push_back(track.rpm[i]);
    }
    return kept;
}

}  // namespace

double drum_band_factor(const ConversionParameters& p) {
    return p.W / p.ur * p.u / p.r;
}

Conversion convert_source_pair(Channels y, double fs, const ConversionParameters& p, bool edit,
                               const Editors& editors, const PulseTexts& texts,
                               const OpenProgress& open_progress) {
    const Pair& pair = find_pair(p.sig_ch1, p.sig_ch2);
    if (pair.left == Source::off && pair.right == Source::off) return {ConversionEnd::both_off, {}};

    Run run{two_channels(std::move(y), "The recording"), fs, p, texts, open_progress, {}};
    if (edit && !run.edit(pair, editors)) return {ConversionEnd::editor_cancelled, {}};

    const Source speed_source = source_of(pair, pair.speed);
    const SpeedTrack speed = run.convert(speed_source, pair.speed, pair.speed_trace);
    RunTrack track;
    track.t = speed.t;
    speed_and_engine(speed_source, p, speed.v, track);
    if (pair.engine) {
        const Source engine_source = source_of(pair, *pair.engine);
        track.rpm = aligned(run.convert(engine_source, *pair.engine, pair.engine_trace), track.t);
    }
    if (pair.shift && !track.t.empty()) {
        const double start = track.t.front();
        for (double& time : track.t) time -= start;
    }
    return {ConversionEnd::converted, without_unknown_engine_speed(std::move(track)),
            std::move(run.saved_as)};
}

}  // namespace vado
