/*
 * Opens the two cut windows and bundles them with the eraser into the Editors record that a
 * conversion calls. Each cut function builds an editor frame, draws one view of the recording,
 * turns zoom on so the user can narrow the axes, and then hands the frame to cut_report. One view
 * is a spectrum over time and the other a speed trace derived from pulses. cut_report cuts, from
 * every channel, the rows that the visible interval covers. The operation entries unpack script
 * arguments into these calls and return the cut samples with a 1 or 0 flag.
 */
#include "vado/hand_editors.hpp"

#include "runtime/error.hpp"
#include "runtime/graphics/plot.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/ui/zoom.hpp"
#include "vado/compute/pulse_converter.hpp"
#include "vado/compute/recording_edits.hpp"
#include "vado/compute/tone_spectrum.hpp"
#include "vado/converters.hpp"
#include "vado/editor_frame.hpp"
#include "vado/eraser_window.hpp"

namespace vado {

namespace gfx = rt::gfx;
using rt::script::Args;
using rt::script::Outs;

namespace {

// Engine speeds from mr to Mr in 300 equal steps: coarse enough to open at once.
constexpr std::size_t kCutGridPoints = 301;
// A tenth of the tone converter's overlap.
constexpr double kCutMostOverlap = 317.52;

// The cut windows' file button asks for a name and saves the cut.
constexpr const char* kCutFileButton = "put_wav_filename;";

const FrameKind kSpectFrame{0.17, false, &TextTable::cut_next};
const FrameKind kDigiFrame{0.13, true, &TextTable::cut_done};

// The report of a cut window after the wait.
CutResult cut_report(const EditorFrame& f, const Channels& y, double fs, bool with_ends) {
    CutResult r;
    // When the user did not continue, the result goes back default-constructed and no rows are
    // cut.
    if (!editor_continued(f.window)) return r;
    CloseWhenDone closer(f.window);
    const auto [a, b] = kept_interval(f.axes);
    // The sample count comes from the first channel, or 0 when there are no channels, so front()
    // is never called on an empty set. with_ends decides whether samples on the interval's two
    // limits are kept.
    r.y = cut_rows(y, rows_in_interval(y.empty() ? 0 : y.front().size(), fs, a, b, with_ends));
    r.saved_as = saved_name(f.window);
    r.ok = true;
    return r;
}

}  // namespace

CutResult cut_file_spect(const SharedChannels& y, double fs, const ChannelChoice& ch, double L,
                         const TextTable& st, double mr, double Mr) {
    const EditorFrame f =
        editor_frame(st, kSpectFrame, y, fs, kCutFileButton,
                     [](const std::string& path) { return "save_wav_cut('" + path + "')"; });
    // Magnitudes are computed on kCutGridPoints speeds from mr to Mr. The overlap is the one
    // overlap_by_duration derives from each sample count and kCutMostOverlap.
    EditorSpectrum s = editor_spectrum(
        *y, fs, ch, L, mr, Mr, kCutGridPoints,
        [](std::size_t samples) { return overlap_by_duration(samples, kCutMostOverlap); });
    show_spectrum(f, std::move(s.magnitudes), s.centres, s.speeds, st.titcut);
    rt::ui::zoom(f.window, true);
    return cut_report(f, *y, fs, true);
}

CutResult cut_file_digi(const SharedChannels& y, double fs, PulseSource source, double u, double W,
                        const TextTable& st, const ChannelChoice& ch) {
    // The speed trace is computed from the chosen channels only, but cut_report cuts all channels
    // of y.
    const Channels shown = channels_numbered(*y, ch);
    const EditorFrame f =
        editor_frame(st, kDigiFrame, y, fs, kCutFileButton,
                     [](const std::string& path) { return "save_wav_cut('" + path + "');"; });
    SpeedTrack track =
        dig2v(shown, fs, source, u, W, PulseTexts{st.wait, st.wb_sdiag}, progress_window());
    // Throwing here also keeps max_element below from running on an empty trace.
    if (track.t.empty()) throw rt::Error(edition_messages().no_speed);
    // Speeds are scaled by 3.6 to match the [km/h] axis label.
    for (double& v : track.v) v *= 3.6;
    gfx::plot(f.axes, track.t, track.v, "k");
    const double top = *std::max_element(track.v.begin(), track.v.end());
    // The y range leaves 30 % headroom above the fastest point; for example, a top of 120 gives a
    // limit of 156. It starts at -5, so a trace at zero stays visible.
    gfx::set(f.axes, {{"YDir", "normal"},
                      {"XLim", gfx::Value{track.t.front(), track.t.back()}},
                      {"YLim", gfx::Value{-5, 1.3 * top}},
                      {"Position", gfx::Value{0.13, 0.22, 0.775, 0.705}},
                      {"Box", "on"},
                      {"XGrid", "on"},
                      {"YGrid", "on"}});
    gfx::xlabel(f.axes, "[s]");
    gfx::ylabel(f.axes, "[km/h]");
    rt::ui::zoom(f.window, true);
    return cut_report(f, *y, fs, false);
}

Editors editor_windows(const TextTable& st) {
    Editors e;
    // Each lambda captures st by value, so the editors keep their own copy of the text table after
    // the caller's copy is gone.
    e.cut_file_spect = [st](const SharedChannels& y, double fs, const ChannelChoice& ch, double L,
                            double mr,
                            double Mr) { return cut_file_spect(y, fs, ch, L, st, mr, Mr); };
    e.era_file_spect = [st](const SharedChannels& y, double fs, const ChannelChoice& ch, double L,
                            double mr,
                            double Mr) { return era_file_spect(y, fs, ch, L, st, mr, Mr); };
    e.cut_file_digi = [st](const SharedChannels& y, double fs, PulseSource source, double u,
                           double W, const ChannelChoice& ch) {
        return cut_file_digi(y, fs, source, u, W, st, ch);
    };
    return e;
}

// ---- operation-table entries ----------------------------------------------------------------

Outs cut_file_spect_operation(const Args& in, int) {
    const CutResult r =
        cut_file_spect(share(channels_of(in[0])), in[1].number(), channel_choice(in[2]),
                       in[3].number(), strings(), in[5].number(), in[6].number());
    return {sample_matrix(r.y), gfx::Value(r.ok ? 1.0 : 0.0)};
}

Outs cut_file_digi_operation(const Args& in, int) {
    // Without a sixth input the channel pair defaults to {1, 2}, as in cut_file_digi's
    // declaration.
    const ChannelChoice ch = in.size() > 5 ? channel_choice(in[5]) : ChannelChoice{1, 2};
    const double u = in[2].number(), W = in[3].number();
    const CutResult r = cut_file_digi(share(channels_of(in[0])), in[1].number(),
                                      pulse_source_of(u, W), u, W, strings(), ch);
    return {sample_matrix(r.y), gfx::Value(r.ok ? 1.0 : 0.0)};
}

}  // namespace vado
