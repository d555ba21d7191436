#pragma once
// The hand editors as the source-pair conversion calls them: one function per editor, taking
// and giving plain values, so that the conversion runs the same with the real modal windows,
// with none at all, or with a scripted editor in a test.
//
// The run evaluation fills an Editors with the editor windows of the program; each function
// binds the run's copy of the text table itself (the conversion never reads texts), opens its
// window, waits in the modal window protocol and reports. A conversion that needs an editor
// the caller left empty fails with a fault naming it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vado/compute/channels.hpp"
#include "vado/compute/pulse_converter.hpp"

namespace vado {

// The channels an editor shows and edits, as channel numbers counted from 1, in order:
// {1}, {2} or {1, 2}. The recording handed to an editor always has two channels (a mono
// recording arrives doubled).
using ChannelChoice = std::vector<int>;

// What a cut window reports.
struct CutResult {
    // True when the user continued (Next or Done); false after Cancel or the close box. A
    // false report has already closed the window and ended the main window's busy state.
    bool ok = false;
    // When ok: the rows of the input recording that lie in the kept interval, every channel,
    // in their order, at the input's rate. Unused when not ok.
    Channels y;
    // The file the user last saved the edited recording to from the window while it waited,
    // which is the current recording since; nothing when the user saved none.
    std::optional<std::string> saved_as = std::nullopt;
};

// What the eraser window reports.
struct EraseResult {
    // As CutResult::ok.
    bool ok = false;
    // When ok: the kept rows of the input, every channel, with each channel of the editor's
    // choice replaced by the tone that follows the edited trace.
    Channels y;
    // When ok: the edited trace as a frequency in Hz for every row of y, and the times of those
    // rows in s counted from y's first row (t[n] = n / fs). Counting from the returned rows,
    // not from the editor's input, keeps the trace on the same time base as a converter run
    // on y's other channel. f and t have the length of y's channels.
    std::vector<double> f;
    std::vector<double> t;
    // As CutResult::saved_as.
    std::optional<std::string> saved_as = std::nullopt;
};

// cut_file_spect(Y, FS, ch, L, st, mr, Mr) -> Y, ok: the cut window of tonal channels. Shows
// the short-time spectrum of the channels ch (their mean for {1, 2}) of y, sampled at fs Hz,
// over the engine-speed band mr .. Mr (1/min) with the band factor L (signals per engine
// revolution), and keeps the rows from the first to the last shown time, both included.
using CutSpectral = std::function<CutResult(
    const SharedChannels& y, double fs, const ChannelChoice& ch, double L, double mr, double Mr)>;

// era_file_spect(Y, FS, ch, L, st, mr, Mr) -> Y, ok, f, t: the eraser window, opened on what
// the cut window kept, with the same channels, band factor and band.
using EraseSpectral = std::function<EraseResult(
    const SharedChannels& y, double fs, const ChannelChoice& ch, double L, double mr, double Mr)>;

// cut_file_digi(Y, FS, u, W, st, ch) -> Y, ok: the cut window of pulse channels. Shows the
// speed that dig2v computes from the channels ch of y, which carry the pulses of source, with
// distance u and pulse count W ((u, W) of the run for wheel sensors, (1, 1) for the ignition),
// and keeps the rows strictly between the first and the last shown time.
using CutPulses = std::function<CutResult(const SharedChannels& y, double fs, PulseSource source,
                                          double u, double W, const ChannelChoice& ch)>;

struct Editors {
    CutSpectral cut_file_spect;
    EraseSpectral era_file_spect;
    CutPulses cut_file_digi;
};

}  // namespace vado
