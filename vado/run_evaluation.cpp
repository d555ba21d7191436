#include "vado/run_evaluation.hpp"

#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/signal/wav.hpp"
#include "runtime/ui/dialogs.hpp"
#include "vado/compute/source_pairs.hpp"
#include "vado/converters.hpp"
#include "vado/hand_editors.hpp"
#include "vado/main_buttons.hpp"
#include "vado/main_window.hpp"
#include "vado/result_window.hpp"
#include "vado/text_table.hpp"

namespace vado {

namespace gfx = rt::gfx;

namespace {

int code(double value) {
    return int(std::lround(value));
}

// The message when both channels are off: "Left Channel: Off - Right Channel: Off!".
std::string both_channels_off(const TextTable& st) {
    std::string off = st.popup_sig.at(4);
    std::erase(off, ' ');
    return st.frame_ch1 + " " + off + " - " + st.frame_ch2 + " " + off + "!";
}

// The cached track of a key: the pair of lines tagged key + "V" and key + "RPM".
std::optional<RunTrack> cached_track(const std::string& key) {
    const auto v = gfx::findobj({{"Tag", key + "V"}});
    const auto rpm = gfx::findobj({{"Tag", key + "RPM"}});
    if (v.empty() || rpm.empty()) return std::nullopt;
    RunTrack track;
    track.t = gfx::get(v.front(), "XData").numbers();
    track.v = gfx::get(v.front(), "YData").numbers();
    track.rpm = gfx::get(rpm.front(), "YData").numbers();
    return track;
}

// Stores the track under key in the result cache, in place of a pair already stored there,
// so that a lookup never meets two.
void store_track(const std::string& key, const RunTrack& track) {
    gfx::remove(gfx::findobj({{"Tag", key + "V"}}));
    gfx::remove(gfx::findobj({{"Tag", key + "RPM"}}));
    const gfx::Handle fig = main_window();
    const gfx::Handle cache = main_control(kCacheAxesTag);
    gfx::set(fig, {{"CurrentAxes", cache}});
    gfx::line(cache, {{"XData", track.t}, {"YData", track.v}, {"Tag", key + "V"}});
    gfx::line(cache, {{"XData", track.t}, {"YData", track.rpm}, {"Tag", key + "RPM"}});
}

// The run track from the recording: read, converted by the source pair (with the hand
// editors when the user asked for them) and stored in the cache under the recording, or under
// the file a hand editor saved its result to. Nothing when the run ends here.
std::optional<RunTrack> convert_recording(const std::string& recording, const RunParameters& p,
                                          const TextTable& st) {
    rt::signal::WavData wav = rt::signal::read_wav(recording);
    const bool edit = gfx::get(main_control("cut_File"), "Value").number() != 0;
    const Editors editors = editor_windows(st);
    const Conversion conversion =
        convert_source_pair(std::move(wav.channels), wav.rate, conversion_parameters(p), edit,
                            editors, PulseTexts{st.wait, st.wb_sdiag}, progress_window());
    switch (conversion.end) {
        case ConversionEnd::editor_cancelled:
            return std::nullopt;
        case ConversionEnd::both_off:
            rt::ui::errordlg(both_channels_off(st));
            return std::nullopt;
        case ConversionEnd::converted:
            break;
    }
    store_track(cache_key(conversion.saved_as.value_or(recording), p), conversion.track);
    return conversion.track;
}

// Hands the curves to the result window of the chosen axes, in the run colour and with the
// comment of the main window.
void draw_result(const AxisValues& curves, const RunParameters& p) {
    const auto colour =
        gfx::color_from(gfx::get(main_control("set_sdiag_color"), "BackgroundColor"));
    plot_diag(curves.x, curves.y, colour.value_or(Rgb{0, 0, 1}),
              gfx::get(main_control("comment_spect_diag"), "String").text(), code(p.xaxis),
              code(p.yaxis), curves.k);
}

void evaluate_run() {
    const TextTable st = strings();
    const std::string recording = current_recording();
    if (recording.empty()) {
        if (choose_recording()) calc_diag();  // a whole run of the chosen recording
        return;
    }
    if (!rt::files::is_file(recording)) {
        rt::ui::errordlg(st.file_not_f + "\n" + recording, st.file_error);
        return;
    }
    const RunParameters p = get_par();
    std::optional<RunTrack> track = cached_track(cache_key(recording, p));
    if (!track) track = convert_recording(recording, p, st);
    if (!track) return;
    draw_result(evaluate_track(*track, track_parameters(p)), p);
}

}  // namespace

std::string cache_key(const std::string& recording, const RunParameters& p) {
    std::string key = std::string(kCacheAxesTag) + recording;
    for (const RunParameter& row : run_parameter_table())
        if (row.in_cache_key) key += "|" + rt::num2str(parameter_value(p, row).number());
    return key;
}

void calc_diag() {
    set_busy_state();
    try {
        evaluate_run();
    } catch (const std::exception& e) {
        // get_par's own dialog has told the user already: no second one
        if (const auto message = rt::user_message(e)) rt::ui::errordlg(*message);
    }
    end_busy_state();
}

}  // namespace vado
