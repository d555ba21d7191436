/*
 * Builds and serves the hand editors' window. editor_frame draws the axes and bottom bar and
 * stores the recording in the window's application data through KeptInput, so later callbacks find
 * it by window with editor_input. Saves record their target with note_saved, and saved_name reads
 * it back. editor_continued blocks until the window hides or closes and reads UserData to tell
 * Cancel from continue. The spectrum helpers compute magnitudes and move them between a signal
 * matrix and image CData.
 */
#include "vado/editor_frame.hpp"

#include <algorithm>
#include <complex>
#include <memory>
#include <optional>
#include <utility>

#include "runtime/error.hpp"
#include "runtime/graphics/plot.hpp"
#include "runtime/script/operations.hpp"
#include "runtime/ui/event_loop.hpp"
#include "vado/compute/recording_edits.hpp"
#include "vado/compute/tone_spectrum.hpp"
#include "vado/main_window.hpp"
#include "vado/window_lookup.hpp"

namespace vado {

namespace gfx = rt::gfx;

EditorFrame editor_frame(const TextTable& st, const FrameKind& kind, const SharedChannels& y,
                         double fs, const std::string& file_callback,
                         const std::function<std::string(const std::string&)>& save_callback) {
    EditorFrame f;
    // Named st.cut_File, the name editor_window later finds the window by.
    f.window = gfx::figure({{"Name", st.cut_File}, {"NumberTitle", "off"}});
    // the current recording names the file that Save reads
    const std::string path = current_recording();
    const std::string number = rt::script::number_text(f.window);
    // Prefix of a callback that hides the window and sets its UserData; Cancel appends 1 and the
    // continue button 0, which editor_continued reads after the wait.
    const std::string hide = "set(" + number + ",'Visible','off','UserData', ";

    gfx::clf(f.window);
    f.axes = gfx::axes(f.window, {{"Tag", st.cut_File + "Axes"},
                                  {"Position", gfx::Value{kind.axes_left, 0.22, 0.775, 0.705}},
                                  {"Box", "on"},
                                  {"YDir", "normal"}});
    gfx::hold(f.axes, true);

    auto control = [&](gfx::Props props) {
        // Inserted in front so the Position values that follow are read as fractions of the
        // window.
        props.insert(props.begin(), {"Units", "normalized"});
        return gfx::uicontrol(f.window, props);
    };
    control({{"Style", "frame"}, {"Position", gfx::Value{0.03, 0.04, 0.94, 0.07}}});
    control({{"Style", "text"},
             {"String", st.wav_files},
             {"Position", gfx::Value{0.035, 0.06, 0.15, 0.03}},
             {"HorizontalAlignment", "right"}});
    control({{"Style", "edit"},
             {"String", path},
             {"Position", gfx::Value{0.2, 0.05, 0.365, 0.05}},
             {"HorizontalAlignment", "right"},
             {"Tag", kTargetTag}});
    control({{"Style", "pushbutton"},
             {"String", st.get_file},
             {"Position", gfx::Value{0.57, 0.05, 0.04, 0.05}},
             {"Callback", file_callback}});
    control({{"Style", "pushbutton"},
             {"String", st.save},
             {"Position", gfx::Value{0.62, 0.05, 0.1, 0.05}},
             {"Callback", save_callback(rt::script::quote(path))}});
    control({{"Style", "pushbutton"},
             {"String", st.cancel},
             {"Position", gfx::Value{0.73, 0.05, 0.13, 0.05}},
             {"Callback", hide + "1);"}});
    control({{"Style", "pushbutton"},
             {"String", st.*kind.continue_text},
             {"Position", gfx::Value{0.86, 0.05, 0.1, 0.05}},
             {"Callback", hide + "0);"}});
    // The shared pointer in the frame keeps the input in the window; when the last copy of the
    // frame is gone, ~KeptInput removes it again.
    f.input = std::make_shared<const KeptInput>(f.window, EditorInput{y, fs, path});
    if (!kind.toolbar) gfx::set(f.window, {{"Toolbar", "none"}});
    return f;
}

gfx::Handle editor_window(const TextTable& st) {
    // Throws when no window carries the editor's name, e.g. after the user closed it.
    if (const auto window = find_window_by("Name", st.cut_File)) return *window;
    throw rt::Error(filled(edition_messages().window_closed, {st.cut_File}));
}

gfx::Handle editor_axes(const TextTable& st, gfx::Handle window) {
    const std::string tag = st.cut_File + "Axes";
    const auto found = gfx::findobj(window, {{"Tag", tag}});
    if (found.empty()) throw rt::Error(filled(edition_messages().window_lacks, {st.cut_File, tag}));
    return found.front();
}

namespace {
// What an editor window keeps for its saves, by name in the window: its input, and the name it
// was last saved under.
constexpr const char* kInputData = "EditorInput";
constexpr const char* kSavedAsData = "SavedAs";
}  // namespace

KeptInput::KeptInput(gfx::Handle window, EditorInput input) : window_(window) {
    // editor_input later returns a copy of this stored EditorInput.
    gfx::setappdata(
        window, kInputData,
        gfx::Value::program_data(std::make_shared<const EditorInput>(std::move(input))));
}

// Once removed, editor_input on this window throws recording_gone.
KeptInput::~KeptInput() {
    // the user or the report may have closed the window already
    if (gfx::tree().exists(window_)) gfx::rmappdata(window_, kInputData);
}

EditorInput editor_input(gfx::Handle window) {
    const auto in = gfx::getappdata(window, kInputData).program_data<EditorInput>();
    // Null when the input was removed or never stored.
    if (!in) throw rt::Error(edition_messages().recording_gone);
    return *in;
}

void note_saved(gfx::Handle window, const std::string& path) {
    // The current recording is set before the window check, so the saved file becomes current even
    // when the window is gone.
    set_current_recording(path);
    // the window may have been closed while the replace question waited
    if (gfx::tree().exists(window)) gfx::setappdata(window, kSavedAsData, path);
}

std::optional<std::string> saved_name(gfx::Handle window) {
    if (!gfx::tree().exists(window)) return std::nullopt;
    const gfx::Value saved = gfx::getappdata(window, kSavedAsData);
    // Empty app data means no save happened while the editor waited.
    if (saved.is_empty()) return std::nullopt;
    return saved.text();
}

ChannelChoice channel_choice(const gfx::Value& v) {
    ChannelChoice ch;
    // Each entry becomes 1 or 2, anything else 0, which the check below rejects: [1 2] gives
    // {1,2}, while [1 3] and [] throw.
    for (double c : v.numbers()) ch.push_back(c == 1 ? 1 : c == 2 ? 2 : 0);
    if (ch.empty() || ch.size() > 2 || std::count(ch.begin(), ch.end(), 0))
        throw rt::Error(edition_messages().channel_choice);
    return ch;
}

std::array<double, 2> kept_interval(gfx::Handle axes) {
    const auto lim = gfx::get(axes, "XLim").numbers();
    if (lim.size() != 2) throw rt::Fault("Axes limits are always two numbers.");
    return {lim[0], lim[1]};
}

bool editor_continued(gfx::Handle window) {
    // Serves events until Visible becomes "off" or the window is gone.
    rt::ui::waitfor(window, "Visible", gfx::Value("off"));
    if (!gfx::tree().exists(window)) {
        end_busy_state();
        return false;
    }
    const gfx::Value cancelled = gfx::get(window, "UserData");
    // Cancelled only when UserData holds at least one number and all are nonzero: Cancel's 1
    // cancels, continue's 0 does not, and an empty UserData counts as continue.
    bool yes = !cancelled.is_empty() && cancelled.is_numbers();
    for (double v : cancelled.numbers()) yes = yes && v != 0;
    if (yes) {
        // On cancel the window is closed here; on continue it stays open for the caller, who
        // closes it with CloseWhenDone.
        gfx::close(window);
        end_busy_state();
        return false;
    }
    return true;
}

CloseWhenDone::~CloseWhenDone() {
    // The close box or a cancel may already have closed the window.
    if (gfx::tree().exists(window_)) gfx::close(window_);
}

EditorSpectrum editor_spectrum(const Channels& y, double fs, const std::vector<int>& ch, double L,
                               double mr, double Mr, std::size_t grid_points,
                               const std::function<std::size_t(std::size_t samples)>& overlap) {
    const std::vector<double> x = tone_signal(channels_numbered(y, ch), fs);
    const rt::signal::Spectrum s =
        tone_spectrum(x, engine_speed_grid(mr, Mr, L, grid_points), overlap(x.size()));
    EditorSpectrum out;
    out.magnitudes = rt::signal::Matrix<double>(s.values.rows, s.values.cols);
    // Magnitudes of the complex values, element by element, in the same layout.
    for (std::size_t i = 0; i < s.values.data.size(); ++i)
        out.magnitudes.data[i] = std::abs(s.values.data[i]);
    out.centres = s.times;
    out.speeds.resize(s.frequencies.size());
    // Frequencies in Hz become engine speeds by ×60/L: with L = 2, 50 Hz gives 1500 1/min.
    for (std::size_t r = 0; r < out.speeds.size(); ++r) out.speeds[r] = s.frequencies[r] * 60 / L;
    return out;
}

gfx::Value image_data(rt::signal::Matrix<double> magnitudes) {
    gfx::Matrix cdata(magnitudes.rows, magnitudes.cols);
    cdata.data = std::move(magnitudes.data);
    return gfx::Value(std::move(cdata));
}

rt::signal::Matrix<double> magnitudes_of(const gfx::Value& cdata) {
    rt::signal::Matrix<double> m;
    m.rows = cdata.matrix().rows;
    m.cols = cdata.matrix().cols;
    // rows, cols and data are copied as they are, so magnitudes_of(image_data(m)) gives back m.
    m.data = cdata.matrix().data;
    return m;
}

gfx::Handle show_spectrum(const EditorFrame& f, rt::signal::Matrix<double> magnitudes,
                          const std::vector<double>& centres, const std::vector<double>& speeds,
                          const std::string& title) {
    const gfx::Handle image =
        gfx::imagesc(f.axes, image_data(std::move(magnitudes)), centres, speeds);
    gfx::set(image, {{"EraseMode", "none"}, {"Tag", kSpectrumImageTag}});
    gfx::title(f.axes, title);
    // Limits come from the first and last centre and speed, so neither vector may be empty; YDir
    // normal puts low speeds at the bottom.
    gfx::set(f.axes, {{"YDir", "normal"},
                      {"XLim", gfx::Value{centres.front(), centres.back()}},
                      {"YLim", gfx::Value{speeds.front(), speeds.back()}},
                      {"Position", gfx::Value{0.17, 0.22, 0.775, 0.705}},
                      {"Box", "on"}});
    gfx::xlabel(f.axes, "[s]");
    gfx::ylabel(f.axes, "[RPM]");
    return image;
}

}  // namespace vado
