#pragma once
// The source-pair conversion: from a recording to the run track, by the signal sources the
// user chose for the two channels. For each pair it decides which hand editors open on which
// channel, which converter reads which channel with which arguments, how an engine-speed
// track from one channel is brought onto the time base of a speed track from the other, and
// which unit factors apply.
#include <optional>
#include <string>

#include "vado/compute/channels.hpp"
#include "vado/compute/editors.hpp"
#include "vado/compute/progress.hpp"
#include "vado/compute/pulse_converter.hpp"
#include "vado/compute/track.hpp"

namespace vado {

// The run parameters the conversion reads (names as in the main window's parameters).
struct ConversionParameters {
    double r = 0;   // gear ratio, engine revolutions per wheel revolution
    double u = 0;   // tire circumference, m
    double l = 0;   // signals per engine revolution of the alternator or microphone channel
    double ur = 0;  // drum circumference, m
    double W = 0;   // pulses per wheel revolution, or drum signals per drum revolution
    double mr = 0;  // engine-speed band, 1/min
    double Mr = 0;
    int sig_ch1 =
        0;  // left source code: 1 alternator/microphone, 2 wheel, 3 drum, 4 ignition, 5 off
    int sig_ch2 = 0;  // row of the right-channel list installed for the left source
};

// The drum band factor: drum sensor signals per engine revolution, W / ur * u / r.
double drum_band_factor(const ConversionParameters& p);

// How a conversion ended.
enum class ConversionEnd {
    converted,         // the track is the run track
    editor_cancelled,  // a hand editor reported not ok: nothing is to be stored or drawn
    both_off,          // both channels are off: the caller shows its message
};

struct Conversion {
    ConversionEnd end = ConversionEnd::converted;
    RunTrack track;  // samples without an engine speed removed; empty unless converted
    // The file a hand editor last saved its edited recording to, when one did.
    std::optional<std::string> saved_as = std::nullopt;
};

// Converts the recording y (one or two channels; one is used on both) sampled at fs Hz by the
// source pair (p.sig_ch1, p.sig_ch2). The hand editors of the pair open, in the pair's order,
// only when edit is set, each on the recording as the one before left it.
//
// texts and open_progress go to the pulse converter. Throws rt::Error for a pair outside the
// table, a recording without channels or with more than two, and whatever a converter or an
// editor throws; rt::Fault when the pair needs an editor that editors leaves empty.
Conversion convert_source_pair(Channels y, double fs, const ConversionParameters& p, bool edit,
                               const Editors& editors, const PulseTexts& texts,
                               const OpenProgress& open_progress = {});

}  // namespace vado
