// The source-pair conversion: for every pair the converter, channel and factors, the hand
// editors it opens and in which order, the alignment of an engine track onto a speed track,
// the shift of the times to 0 and the removal of samples without an engine speed.
#include "vado/compute/source_pairs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/error.hpp"
#include "synthetic.hpp"
#include "vado/compute/pulse_converter.hpp"
#include "vado/compute/tone_converter.hpp"

namespace {

using vado::Channels;
using vado::ConversionEnd;
using vado::ConversionParameters;

constexpr double kFs = 8820;
constexpr std::size_t kRows = 4 * 8820;  // 4 s
constexpr std::size_t kCutRows = 441;    // what the scripted cut windows drop at the start
const vado::PulseTexts kTexts{"Pleas wait.", "Calculating Graph"};

ConversionParameters parameters(int sig_ch1, int sig_ch2) {
    ConversionParameters p;
    p.r = 8;
    p.u = 1.325;
    p.l = 3;
    p.ur = 1.5;
    p.W = 4;
    p.mr = 3000;
    p.Mr = 9000;
    p.sig_ch1 = sig_ch1;
    p.sig_ch2 = sig_ch2;
    return p;
}
const double kLD = 4 / 1.5 * 1.325 / 8;  // W / ur * u / r

// Each source carries its own speed, so that reading the wrong channel shows:
// alternator: engine 100 rev/s, l = 3 signals per revolution -> 300 Hz;
// drum: 13.25 drum rev/s, W = 4 signals per revolution -> 53 Hz (engine 120 rev/s);
// wheel sensors: a pulse every 196 samples, W = 4 -> 11.25 wheel rev/s;
// ignition: a pulse every 84 samples -> 105 rev/s.
enum Src { A, Wh, D, I, O };
constexpr double v_A = 100 * 1.325 / 8, rpm_A = 6000;
constexpr double v_Wh = 11.25 * 1.325, rpm_Wh = 60 * v_Wh * 8 / 1.325;
constexpr double v_D = 13.25 * 1.5, rpm_D = 60 * v_D / 1.325 * 8;
constexpr double v_I = 105 * 1.325 / 8, rpm_I = 6300;
// The scripted eraser's trace: an engine speed of 110 rev/s on whichever tonal channel.
constexpr double v_trace = 110 * 1.325 / 8, rpm_trace = 6600;

std::vector<double> signal_of(Src s) {
    std::vector<std::size_t> starts;
    switch (s) {
        case A:
            return vado_test::tone(300, kFs, kRows, 0.5);
        case D:
            return vado_test::tone(53, kFs, kRows, 0.5);
        case Wh:
        case I:
            for (std::size_t k = 20; k < kRows; k += s == Wh ? 196 : 84) starts.push_back(k);
            return vado_test::pulses(kRows, starts);
        case O:
            break;
    }
    std::vector<double> hiss(kRows);
    vado_test::Noise noise(0.01, 3);
    for (double& x : hiss) x = noise();
    return hiss;
}

std::string numbers(const std::vector<int>& ch) {
    std::string s;
    for (int c : ch) s += (s.empty() ? "" : " ") + std::to_string(c);
    return "[" + s + "]";
}

std::string source_name(vado::PulseSource s) {
    return s == vado::PulseSource::wheel ? "wheel" : "ignition";
}

std::string num(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", x);
    return buf;
}

// Editors that record their calls. The cut windows drop the first kCutRows rows; the eraser
// keeps its rows and returns a trace of 110 engine revolutions per second (f = 110 L). The
// call numbered `refuse` (from 1) reports not ok; the calls numbered in `saves` report that
// the user saved the edited recording to the file named there.
struct ScriptedEditors {
    std::vector<std::string> calls;
    int refuse = 0;
    std::map<int, std::string> saves;
    double trace_nan_at = -1;  // a time whose trace value is NaN

    vado::Editors editors() {
        vado::Editors e;
        e.cut_file_spect = [this](const vado::SharedChannels& y, double fs,
                                  const vado::ChannelChoice& ch, double L, double mr, double Mr) {
            calls.push_back("cut_file_spect " + numbers(ch) + " L " + num(L) + " band " + num(mr) +
                            ".." + num(Mr) + " rows " + std::to_string(y->front().size()) + " fs " +
                            num(fs));
            return vado::CutResult{ok(), cut(*y), saved()};
        };
        e.era_file_spect = [this](const vado::SharedChannels& y, double fs,
                                  const vado::ChannelChoice& ch, double L, double mr, double Mr) {
            calls.push_back("era_file_spect " + numbers(ch) + " L " + num(L) + " band " + num(mr) +
                            ".." + num(Mr) + " rows " + std::to_string(y->front().size()) + " fs " +
                            num(fs));
            vado::EraseResult r{ok(), *y, {}, {}, saved()};
            for (std::size_t n = 0; n < y->front().size(); ++n) {
                r.t.push_back(double(n) / fs);
                r.f.push_back(110 * L);
                if (std::abs(r.t.back() - trace_nan_at) < 0.5 / fs)
                    r.f.back() = std::numeric_limits<double>::quiet_NaN();
            }
            return r;
        };
        e.cut_file_digi = [this](const vado::SharedChannels& y, double fs, vado::PulseSource source,
                                 double d, double n, const vado::ChannelChoice& ch) {
            calls.push_back("cut_file_digi " + numbers(ch) + " " + source_name(source) + " d " +
                            num(d) + " n " + num(n) + " rows " + std::to_string(y->front().size()) +
                            " fs " + num(fs));
            return vado::CutResult{ok(), cut(*y), saved()};
        };
        return e;
    }
    bool ok() const { return int(calls.size()) != refuse; }
    std::optional<std::string> saved() const {
        const auto it = saves.find(int(calls.size()));
        if (it == saves.end()) return std::nullopt;
        return it->second;
    }
    static Channels cut(const Channels& y) {
        Channels kept;
        for (const auto& c : y) kept.emplace_back(c.begin() + kCutRows, c.end());
        return kept;
    }
};

std::vector<std::string> spect(std::vector<int> ch, double L) {
    const std::string tail = " L " + num(L) + " band 3000..9000 rows ";
    return {"cut_file_spect " + numbers(ch) + tail + std::to_string(kRows) + " fs 8820",
            "era_file_spect " + numbers(ch) + tail + std::to_string(kRows - kCutRows) + " fs 8820"};
}
std::vector<std::string> digi(std::vector<int> ch, vado::PulseSource source, double d, double n) {
    return {"cut_file_digi " + numbers(ch) + " " + source_name(source) + " d " + num(d) + " n " +
            num(n) + " rows " + std::to_string(kRows) + " fs 8820"};
}
constexpr auto Wheel = vado::PulseSource::wheel, Ignition = vado::PulseSource::ignition;

struct Row {
    int sig_ch1, sig_ch2;
    Src left, right;
    std::vector<std::string> editors;  // the calls while the edit switch is set
    double v, rpm;                     // without editors
    double v_edited, rpm_edited;       // with the scripted editors (trace where the row uses it)
    bool align, shift;
};

const std::vector<int> L1{1}, R2{2}, Both{1, 2};

const Row kRowsTable[] = {
    {1, 1, A, A, spect(Both, 3), v_A, rpm_A, v_trace, rpm_trace, false, false},
    {1, 2, A, Wh, spect(L1, 3), v_Wh, rpm_A, v_Wh, rpm_trace, true, true},
    {1, 3, A, D, spect(L1, 3), v_D, rpm_A, v_D, rpm_trace, true, true},
    {1, 4, A, O, spect(L1, 3), v_A, rpm_A, v_trace, rpm_trace, false, false},
    {2, 1, Wh, A, spect(R2, 3), v_Wh, rpm_A, v_Wh, rpm_trace, true, true},
    {2, 2, Wh, Wh, digi(Both, Wheel, 1.325, 4), v_Wh, rpm_Wh, v_Wh, rpm_Wh, false, true},
    {2, 3, Wh, I, digi(L1, Wheel, 1.325, 4), v_Wh, rpm_I, v_Wh, rpm_I, true, true},
    {2, 4, Wh, O, digi(L1, Wheel, 1.325, 4), v_Wh, rpm_Wh, v_Wh, rpm_Wh, false, true},
    {3, 1, D, A, spect(R2, 3), v_D, rpm_A, v_D, rpm_trace, true, true},
    {3, 2, D, D, spect(Both, kLD), v_D, rpm_D, v_trace, rpm_trace, false, false},
    {3, 3, D, I, spect(L1, kLD), v_D, rpm_I, v_trace, rpm_I, true, true},
    {3, 4, D, O, spect(L1, kLD), v_D, rpm_D, v_trace, rpm_trace, false, false},
    {4, 1, I, Wh, digi(R2, Wheel, 1.325, 4), v_Wh, rpm_I, v_Wh, rpm_I, true, true},
    {4, 2, I, D, spect(R2, kLD), v_D, rpm_I, v_trace, rpm_I, true, true},
    {4, 3, I, I, digi(Both, Ignition, 1, 1), v_I, rpm_I, v_I, rpm_I, false, false},
    {4, 4, I, O, digi(L1, Ignition, 1, 1), v_I, rpm_I, v_I, rpm_I, false, false},
    {5, 1, O, A, spect(R2, 3), v_A, rpm_A, v_trace, rpm_trace, false, false},
    {5, 2, O, Wh, digi(R2, Wheel, 1.325, 4), v_Wh, rpm_Wh, v_Wh, rpm_Wh, false, true},
    {5, 3, O, D, spect(R2, kLD), v_D, rpm_D, v_trace, rpm_trace, false, false},
    {5, 4, O, I, digi(R2, Ignition, 1, 1), v_I, rpm_I, v_I, rpm_I, false, false},
};

Channels recording(const Row& row) {
    return {signal_of(row.left), signal_of(row.right)};
}

// The number of speeds the row's speed converter gives on its own: with the engine track
// held at both ends, alignment loses none of them.
std::size_t speed_count(const Row& row, const Channels& y) {
    // The road speed comes from the wheel sensors or the drum, else from the one source on.
    const auto road = [](Src x) { return x == Wh || x == D; };
    const bool left_speed = road(row.left) || (!road(row.right) && row.left != O);
    const Src s = left_speed ? row.left : row.right;
    const Channels one = {left_speed ? y[0] : y[1]};
    if (s == Wh) return vado::dig2v(one, kFs, vado::PulseSource::wheel, 1.325, 4, kTexts).t.size();
    if (s == I) return vado::dig2v(one, kFs, vado::PulseSource::ignition, 1, 1, kTexts).t.size();
    const double n = s == D ? 4 : 3, L = s == D ? kLD : 3;
    return vado::wav2v(one, kFs, n, L, 3000, 9000).t.size();
}

std::string name(const Row& row) {
    return "pair " + std::to_string(row.sig_ch1) + "," + std::to_string(row.sig_ch2);
}

void expect_all_near(const std::vector<double>& x, double expected, const std::string& what) {
    ASSERT_FALSE(x.empty()) << what;
    std::size_t off = 0;
    for (double value : x)
        if (!(std::abs(value - expected) <= 0.01 * expected)) ++off;
    EXPECT_EQ(off, 0u) << what << ": expected " << expected << ", first " << x.front();
}

TEST(SourcePairs, EveryPairConvertsItsChannelsWithItsFactors) {
    for (const Row& row : kRowsTable) {
        SCOPED_TRACE(name(row));
        const Channels y = recording(row);
        ScriptedEditors script;
        const auto out = vado::convert_source_pair(y, kFs, parameters(row.sig_ch1, row.sig_ch2),
                                                   false, script.editors(), kTexts);
        ASSERT_EQ(out.end, ConversionEnd::converted);
        EXPECT_TRUE(script.calls.empty());
        const auto& track = out.track;
        ASSERT_EQ(track.v.size(), track.t.size());
        ASSERT_EQ(track.rpm.size(), track.t.size());
        expect_all_near(track.v, row.v, "v");
        expect_all_near(track.rpm, row.rpm, "rpm");
        // Held at both ends: every speed of the speed converter stays.
        if (row.align) {
            EXPECT_EQ(track.t.size(), speed_count(row, y));
        }
        if (row.shift) {
            EXPECT_EQ(track.t.front(), 0);
        } else {
            EXPECT_GT(track.t.front(), 0.01);  // the converter's own first time
        }
    }
}

// The run is stored under the file an editor saved its result to: the last one that saved.
TEST(SourcePairs, TheFileTheLastSavingEditorWroteComesBackWithTheTrack) {
    for (const Row& row : kRowsTable) {
        if (row.editors.empty()) continue;
        SCOPED_TRACE(name(row));
        const Channels y = recording(row);
        const auto p = parameters(row.sig_ch1, row.sig_ch2);
        ScriptedEditors none;
        EXPECT_EQ(vado::convert_source_pair(y, kFs, p, true, none.editors(), kTexts).saved_as,
                  std::nullopt);
        ScriptedEditors first;
        first.saves = {{1, "cut.wav"}};
        EXPECT_EQ(vado::convert_source_pair(y, kFs, p, true, first.editors(), kTexts).saved_as,
                  "cut.wav");
        ScriptedEditors each;
        each.saves = {{1, "cut.wav"}, {2, "clean.wav"}};
        EXPECT_EQ(vado::convert_source_pair(y, kFs, p, true, each.editors(), kTexts).saved_as,
                  row.editors.size() == 2 ? "clean.wav" : "cut.wav");
    }
}

TEST(SourcePairs, EditorsOpenInTheOrderOfTheTableAndEndTheRunWhenNotOk) {
    for (const Row& row : kRowsTable) {
        SCOPED_TRACE(name(row));
        const Channels y = recording(row);
        const auto p = parameters(row.sig_ch1, row.sig_ch2);
        ScriptedEditors script;
        const auto out = vado::convert_source_pair(y, kFs, p, true, script.editors(), kTexts);
        EXPECT_EQ(script.calls, row.editors);
        ASSERT_EQ(out.end, ConversionEnd::converted);
        expect_all_near(out.track.v, row.v_edited, "v");
        expect_all_near(out.track.rpm, row.rpm_edited, "rpm");
        if (row.shift) {
            EXPECT_EQ(out.track.t.front(), 0);
        }

        // Each editor of the row in turn reports not ok: the run ends there.
        for (std::size_t refuse = 1; refuse <= row.editors.size(); ++refuse) {
            ScriptedEditors refusing;
            refusing.refuse = int(refuse);
            const auto ended =
                vado::convert_source_pair(y, kFs, p, true, refusing.editors(), kTexts);
            EXPECT_EQ(ended.end, ConversionEnd::editor_cancelled);
            EXPECT_TRUE(ended.track.t.empty());
            EXPECT_EQ(refusing.calls.size(), refuse);
        }
    }
}

TEST(SourcePairs, BothOffAndPairsOutsideTheTable) {
    ScriptedEditors script;
    const Channels y = {signal_of(O), signal_of(O)};
    const auto off =
        vado::convert_source_pair(y, kFs, parameters(5, 5), true, script.editors(), kTexts);
    EXPECT_EQ(off.end, ConversionEnd::both_off);
    EXPECT_TRUE(script.calls.empty());

    const std::vector<std::pair<int, int>> outside{{1, 5}, {4, 5}, {0, 1}, {6, 1}, {2, 0}};
    for (const auto& [left, right] : outside)
        EXPECT_THROW(vado::convert_source_pair(y, kFs, parameters(left, right), false,
                                               script.editors(), kTexts),
                     rt::Error)
            << left << "," << right;
}

// An editor the caller leaves out is a fault naming it when a ticked edit switch needs it;
// without the switch the same row converts.
TEST(SourcePairs, AMissingEditorIsNamed) {
    struct Case {
        std::pair<int, int> pair;
        Src left, right;
        const char* editor;
    };
    for (const auto& [pair, left, right, editor] :
         std::vector<Case>{{{1, 2}, A, Wh, "era_file_spect"}, {{2, 4}, Wh, O, "cut_file_digi"}}) {
        const Channels y = {signal_of(left), signal_of(right)};
        ScriptedEditors script;
        vado::Editors editors = script.editors();
        editors.era_file_spect = nullptr;
        editors.cut_file_digi = nullptr;
        const auto p = parameters(pair.first, pair.second);
        try {
            vado::convert_source_pair(y, kFs, p, true, editors, kTexts);
            ADD_FAILURE() << "no error for " << editor;
        } catch (const rt::Fault& e) {
            EXPECT_NE(std::string(e.what()).find(editor), std::string::npos) << e.what();
        }
        EXPECT_TRUE(script.calls.empty()) << "no editor opens before the missing one is named";
        EXPECT_EQ(vado::convert_source_pair(y, kFs, p, false, {}, kTexts).end,
                  ConversionEnd::converted);
    }
}

// A wheel of 1 m with one sensor is converted with u = 1 and W = 1, as the ignition is; its
// sensors keep the road-speed limit (300 km/h) and spike threshold all the same. The pulses:
// every 200 samples for 2 s (44.1 per second) with one of them 2 samples early (an upward
// spike of 0.45 per second), then every 80 samples (110.25 per second: 397 km/h on that wheel,
// 6615 1/min of an ignition).
TEST(SourcePairs, WheelSensorsOfOneMetreAndOnePulseAreNoIgnition) {
    std::vector<std::size_t> starts;
    for (std::size_t k = 20; k < 2 * 8820; k += 200) starts.push_back(k);
    starts[40] -= 2;
    for (std::size_t k = starts.back() + 80; k < 3 * 8820; k += 80) starts.push_back(k);
    const std::vector<double> train = vado_test::pulses(3 * 8820, starts);
    const Channels y{train, train};
    const double regular = 8820.0 / 200, spike = 8820.0 / 198, fast = 8820.0 / 80;
    struct Case {
        int sig_ch1, sig_ch2;
        bool ignition;
    };
    for (const Case c :
         {Case{2, 4, false}, Case{5, 2, false}, Case{4, 4, true}, Case{5, 4, true}}) {
        SCOPED_TRACE(std::to_string(c.sig_ch1) + "," + std::to_string(c.sig_ch2));
        ConversionParameters p = parameters(c.sig_ch1, c.sig_ch2);
        p.u = 1;
        p.W = 1;
        const auto out = vado::convert_source_pair(y, kFs, p, false, {}, kTexts);
        ASSERT_EQ(out.end, ConversionEnd::converted);
        // The pulse counts per second the pair read.
        std::vector<double> x;
        for (std::size_t i = 0; i < out.track.t.size(); ++i)
            x.push_back(c.ignition ? out.track.rpm[i] / 60 : out.track.v[i]);
        ASSERT_FALSE(x.empty());
        auto has = [&x](double value) {
            return std::any_of(x.begin(), x.end(),
                               [value](double a) { return std::abs(a - value) < 1e-9; });
        };
        EXPECT_TRUE(has(regular));
        EXPECT_EQ(has(spike), c.ignition);
        EXPECT_EQ(has(fast), c.ignition);
        if (!c.ignition) {
            EXPECT_LE(*std::max_element(x.begin(), x.end()), regular + 1e-9);
        }
    }
}

// A mono recording is used on both channels: left and right alternator give the same track
// as left alternator with the right channel off.
TEST(SourcePairs, MonoRecordingIsUsedOnBothChannels) {
    const Channels mono = {signal_of(A)};
    const auto both = vado::convert_source_pair(mono, kFs, parameters(1, 1), false, {}, kTexts);
    const auto left = vado::convert_source_pair(mono, kFs, parameters(1, 4), false, {}, kTexts);
    EXPECT_EQ(both.track.t, left.track.t);
    EXPECT_EQ(both.track.v, left.track.v);
    EXPECT_EQ(both.track.rpm, left.track.rpm);
    EXPECT_THROW(vado::convert_source_pair({}, kFs, parameters(1, 1), false, {}, kTexts),
                 rt::Error);
}

// The engine track of the eraser's trace (alternator, left) is brought onto the wheel
// sensors' times: held at its last value after its end, at its first before its start, linear
// in between; then the times start at 0.
TEST(SourcePairs, EngineTrackIsHeldAtItsEndsAndInterpolatedBetween) {
    const Channels y = {signal_of(A), signal_of(Wh)};
    vado::Editors editors;
    editors.cut_file_spect = [](const vado::SharedChannels& in, double, const vado::ChannelChoice&,
                                double, double, double) {
        return vado::CutResult{true, *in};
    };
    // Trace from 1 s to 2 s only, rising from 100 to 200 engine revolutions per second.
    editors.era_file_spect = [](const vado::SharedChannels& in, double, const vado::ChannelChoice&,
                                double L, double, double) {
        vado::EraseResult r{true, *in, {}, {}};
        for (int k = 0; k <= 100; ++k) {
            r.t.push_back(1 + k / 100.0);
            r.f.push_back((100 + k) * L);
        }
        return r;
    };
    const auto out =
        vado::convert_source_pair(y, kFs, parameters(1, 2), true, editors, kTexts).track;
    const auto speed = vado::dig2v({y[1]}, kFs, vado::PulseSource::wheel, 1.325, 4, kTexts);
    ASSERT_EQ(out.t.size(), speed.t.size());
    for (std::size_t i = 0; i < out.t.size(); ++i) {
        EXPECT_DOUBLE_EQ(out.t[i], speed.t[i] - speed.t.front());
        const double ts = speed.t[i];
        const double expected = ts <= 1 ? 6000 : ts >= 2 ? 12000 : 60 * (100 + 100 * (ts - 1));
        EXPECT_NEAR(out.rpm[i], expected, 1e-6) << "at " << ts << " s";
    }
}

// Samples whose engine speed is not a number are removed from all three vectors; a speed
// that alone is not a number stays.
TEST(SourcePairs, SamplesWithoutEngineSpeedAreRemoved) {
    // The time of a wheel-sensor speed in the cut recording (pulse 92's edge).
    const double kNanTime = double(20 + 92 * 196 - kCutRows) / kFs;
    struct Case {
        int sig_ch1, sig_ch2;
        Src left, right;
        bool dropped;  // is the sample at the trace's NaN dropped?
    };
    for (const Case c : {Case{1, 4, A, O, true}, Case{3, 3, D, I, false}}) {
        SCOPED_TRACE(std::to_string(c.sig_ch1) + "," + std::to_string(c.sig_ch2));
        const Channels y = {signal_of(c.left), signal_of(c.right)};
        ScriptedEditors script;
        script.trace_nan_at = kNanTime;
        const auto out = vado::convert_source_pair(y, kFs, parameters(c.sig_ch1, c.sig_ch2), true,
                                                   script.editors(), kTexts);
        std::size_t nan_v = 0;
        for (std::size_t i = 0; i < out.track.t.size(); ++i) {
            EXPECT_FALSE(std::isnan(out.track.rpm[i]));
            nan_v += std::isnan(out.track.v[i]);
        }
        EXPECT_EQ(nan_v, c.dropped ? 0u : 1u);
        if (c.dropped) {
            EXPECT_EQ(out.track.t.size(), kRows - kCutRows - 1);
        }
    }
    // An engine trace with a NaN makes the interpolation give no number around it.
    const Channels y = {signal_of(A), signal_of(Wh)};
    ScriptedEditors script;
    script.trace_nan_at = kNanTime;
    const auto out =
        vado::convert_source_pair(y, kFs, parameters(1, 2), true, script.editors(), kTexts);
    const auto speed =
        vado::dig2v({ScriptedEditors::cut(y)[1]}, kFs, vado::PulseSource::wheel, 1.325, 4, kTexts);
    EXPECT_EQ(out.track.t.size(), speed.t.size() - 1);
    for (double rpm : out.track.rpm) EXPECT_FALSE(std::isnan(rpm));
}

}  // namespace
