/*
 * Builds the main window from a fixed table of controls and gives the rest of the program its
 * look-ups: the window by its tag, a control by its tag, and the current recording, which lives
 * only as the text of the wav_file field. Look-ups that need the window throw rt::Error when it is
 * gone, while the recording accessors and end_busy_state quietly do nothing. The busy state swaps
 * the Enable value of every control that currently holds one value for the other, so
 * set_busy_state and end_busy_state work as a pair around a run.
 */
#include "vado/main_window.hpp"

#include "runtime/error.hpp"
#include "runtime/files/file_helpers.hpp"
#include "vado/text_table.hpp"
#include "vado/window_lookup.hpp"

namespace vado {

namespace gfx = rt::gfx;

namespace {

// The field that holds the current recording.
constexpr std::string_view kRecordingTag = "wav_file";

}  // namespace

// The table is built once on the first call and shared after that. Each row gives style, tag, the
// kind of text, the text or text-table field name, position, initial value, alignment, callback
// and the run-colour flag; an empty tag or callback means none is set. Callbacks are operation
// names from the operation table, such as "get_wav_filename;" or "calc_diag". Frames come before
// the controls that sit on them, since creation order decides which lies on top.
const std::vector<ControlSpec>& main_controls() {
    using T = ControlSpec::Text;
    // clang-format off
    static const std::vector<ControlSpec> controls{
        {"frame", "", T::None, "", {0.03, 0.58, 0.43, 0.38}, std::nullopt, "", ""},  // 1
        {"text", "", T::Field, "wav_files", {0.035, 0.91, 0.33, 0.03}, std::nullopt, "left", ""},  // 2
        {"edit", kRecordingTag, T::None, "", {0.035, 0.85, 0.365, 0.05}, std::nullopt, "right", ""},  // 3
        {"pushbutton", "", T::Field, "get_file", {0.41, 0.85, 0.04, 0.05}, std::nullopt, "", "get_wav_filename;"},  // 4
        {"checkbox", "cut_File", T::Field, "cut_File", {0.035, 0.8, 0.415, 0.05}, 1, "", ""},  // 5
        {"checkbox", "add_wav_to_comment", T::Field, "add_wav", {0.035, 0.75, 0.415, 0.05}, 0, "", ""},  // 6
        {"frame", "", T::None, "", {0.03, 0.04, 0.94, 0.53}, std::nullopt, "", ""},  // 7
        {"frame", "", T::None, "", {0.03, 0.51, 0.94, 0.07}, std::nullopt, "", ""},  // 8
        {"text", "", T::Field, "frame_ch1", {0.04, 0.53, 0.15, 0.03}, std::nullopt, "right", ""},  // 9
        {"popupmenu", "popup_sig_ch1", T::Field, "popup_sig", {0.2, 0.52, 0.28, 0.05}, std::nullopt, "left", "adj_par"},  // 10
        {"text", "", T::Field, "frame_ch2", {0.5, 0.53, 0.15, 0.03}, std::nullopt, "right", ""},  // 11
        {"popupmenu", "popup_sig_ch2", T::Field, "popup_sig", {0.66, 0.52, 0.3, 0.05}, std::nullopt, "left", "adj_par"},  // 12
        {"text", "total_mass_txt", T::Field, "total_mass", {0.04, 0.46, 0.29, 0.03}, std::nullopt, "right", ""},  // 13
        {"edit", "total_mass", T::Literal, "200.0", {0.35, 0.45, 0.105, 0.05}, std::nullopt, "center", ""},  // 14
        {"text", "cw_value_txt", T::Field, "cw_value", {0.04, 0.41, 0.29, 0.03}, std::nullopt, "right", ""},  // 15
        {"edit", "cw_value", T::Literal, "0.5", {0.35, 0.4, 0.105, 0.05}, std::nullopt, "center", ""},  // 16
        {"text", "frontal_area_txt", T::Field, "frontalA", {0.04, 0.36, 0.29, 0.03}, std::nullopt, "right", ""},  // 17
        {"edit", "frontal_area", T::Literal, "0.75", {0.35, 0.35, 0.105, 0.05}, std::nullopt, "center", ""},  // 18
        {"text", "fro_value_txt", T::Field, "fro_value", {0.04, 0.31, 0.29, 0.03}, std::nullopt, "right", ""},  // 19
        {"edit", "fro_value", T::Literal, "0.015", {0.35, 0.3, 0.105, 0.05}, std::nullopt, "center", ""},  // 20
        {"pushbutton", "", T::Field, "gear_ratio", {0.04, 0.25, 0.29, 0.05}, std::nullopt, "right", "gearing_tab"},  // 21
        {"edit", "gear_ratio", T::Literal, "6.32", {0.35, 0.25, 0.105, 0.05}, std::nullopt, "center", ""},  // 22
        {"pushbutton", "", T::Field, "wheel_perim", {0.04, 0.2, 0.29, 0.05}, std::nullopt, "right", "wheel"},  // 23
        {"edit", "wheel_perim", T::Literal, "1.325", {0.35, 0.2, 0.105, 0.05}, std::nullopt, "center", ""},  // 24
        {"text", "", T::Field, "filt_length", {0.04, 0.16, 0.29, 0.03}, std::nullopt, "right", ""},  // 25
        {"edit", "filt_length", T::Literal, "1", {0.35, 0.15, 0.105, 0.05}, std::nullopt, "center", ""},  // 26
        {"text", "lima_txt", T::Field, "lima", {0.04, 0.11, 0.29, 0.03}, std::nullopt, "right", ""},  // 27
        {"edit", "lima", T::Literal, "3", {0.35, 0.1, 0.105, 0.05}, std::nullopt, "center", ""},  // 28
        {"text", "wheel_sens_txt", T::Field, "wheel_sens", {0.04, 0.06, 0.29, 0.03}, std::nullopt, "right", ""},  // 29
        {"edit", "wheel_sens", T::Literal, "1", {0.35, 0.05, 0.105, 0.05}, std::nullopt, "center", ""},  // 30
        {"text", "air_temp_txt", T::Field, "air_temp", {0.54, 0.46, 0.29, 0.03}, std::nullopt, "right", ""},  // 31
        {"edit", "air_temp", T::Literal, "20", {0.85, 0.45, 0.105, 0.05}, std::nullopt, "center", ""},  // 32
        {"text", "air_pres_txt", T::Field, "air_pres", {0.54, 0.41, 0.29, 0.03}, std::nullopt, "right", ""},  // 33
        {"edit", "air_pres", T::Literal, "1013", {0.85, 0.4, 0.105, 0.05}, std::nullopt, "center", ""},  // 34
        {"text", "total_tork_txt", T::Field, "total_tork", {0.54, 0.36, 0.29, 0.03}, std::nullopt, "right", ""},  // 35
        {"edit", "total_tork", T::Literal, "1.08", {0.85, 0.35, 0.105, 0.05}, std::nullopt, "center", ""},  // 36
        {"text", "cylin_perim_txt", T::Field, "cylin_perim", {0.54, 0.31, 0.29, 0.03}, std::nullopt, "right", ""},  // 37
        {"edit", "cylin_perim", T::Literal, "0.9321", {0.85, 0.3, 0.105, 0.05}, std::nullopt, "center", ""},  // 38
        {"text", "min_rpm_txt", T::Field, "min_rpm", {0.54, 0.26, 0.29, 0.03}, std::nullopt, "right", ""},  // 39
        {"edit", "min_rpm", T::Literal, "500", {0.85, 0.25, 0.105, 0.05}, std::nullopt, "center", ""},  // 40
        {"text", "max_rpm_txt", T::Field, "max_rpm", {0.54, 0.21, 0.29, 0.03}, std::nullopt, "right", ""},  // 41
        {"edit", "max_rpm", T::Literal, "16000", {0.85, 0.2, 0.105, 0.05}, std::nullopt, "center", ""},  // 42
        {"checkbox", "add_par_to_comment", T::Field, "add_par", {0.54, 0.1, 0.415, 0.05}, 0, "", ""},  // 43
        {"pushbutton", "", T::Field, "load", {0.54, 0.05, 0.2025, 0.05}, std::nullopt, "", "load_par"},  // 44
        {"pushbutton", "", T::Field, "save", {0.7525, 0.05, 0.2025, 0.05}, std::nullopt, "", "save_par"},  // 45
        {"frame", "", T::None, "", {0.5, 0.58, 0.47, 0.38}, std::nullopt, "", ""},  // 46
        {"pushbutton", "", T::Field, "push_sdiag", {0.505, 0.9, 0.375, 0.05}, std::nullopt, "", "calc_diag"},  // 47
        {"pushbutton", "set_sdiag_color", T::Field, "set_color", {0.89, 0.9, 0.07, 0.05}, std::nullopt, "", "set_sdiag_color", true},  // 48
        {"checkbox", "cut_Vmax", T::Field, "cut_Vmax", {0.505, 0.85, 0.455, 0.05}, 1, "", ""},  // 49
        {"pushbutton", "clear_cach", T::Field, "clear_cache", {0.505, 0.8, 0.455, 0.05}, std::nullopt, "", "clear_cache"},  // 50
        {"edit", "comment_spect_diag", T::Field, "comment", {0.505, 0.75, 0.455, 0.05}, std::nullopt, "left", ""},  // 51
        {"edit", "title_txt", T::WindowName, "", {0.505, 0.7, 0.455, 0.05}, std::nullopt, "left", ""},  // 52
        {"frame", "", T::None, "", {0.505, 0.59, 0.1865, 0.1}, std::nullopt, "", ""},  // 53
        {"text", "", T::Field, "frame_xaxis", {0.51, 0.65, 0.1765, 0.03}, std::nullopt, "left", ""},  // 54
        {"popupmenu", "popup_xaxis", T::Field, "popup_xaxis", {0.51, 0.6, 0.1765, 0.05}, std::nullopt, "left", ""},  // 55
        {"frame", "", T::None, "", {0.7, 0.59, 0.2665, 0.1}, std::nullopt, "", ""},  // 56
        {"text", "", T::Field, "frame_yaxis", {0.705, 0.65, 0.2565, 0.03}, std::nullopt, "left", ""},  // 57
        {"popupmenu", "popup_yaxis", T::Field, "popup_yaxis", {0.705, 0.6, 0.2565, 0.05}, std::nullopt, "left", ""},  // 58
    };
    // clang-format on
    return controls;
}

// Collects one property list per row and creates the control with a single uicontrol call, adding
// optional properties only when the row sets them.
void uicontrols_main(gfx::Handle fig) {
    // The text table is fetched once for the whole loop.
    const TextTable st = strings();
    for (const ControlSpec& c : main_controls()) {
        gfx::Props props{{"Style", std::string(c.style)}};
        if (!c.tag.empty()) props.emplace_back("Tag", std::string(c.tag));
        switch (c.text) {
            case ControlSpec::Text::None:
                break;
            case ControlSpec::Text::Literal:
                props.emplace_back("String", std::string(c.string));
                break;
            case ControlSpec::Text::Field:
                // Field rows show the text-table entry named by string.
                props.emplace_back("String", text_field(st, c.string));
                break;
            case ControlSpec::Text::WindowName:
                // This reads the Name of the window found by kMainWindowTag, not of fig, and
                // main_window throws when no such window exists.
                props.emplace_back("String", gfx::get(main_window(), "Name"));
                break;
        }
        props.emplace_back("Position",
                           gfx::Value{c.position[0], c.position[1], c.position[2], c.position[3]});
        // Only checkboxes carry a value in the table: 1 for cut_File and cut_Vmax, 0 for the two
        // comment boxes.
        if (c.value) props.emplace_back("Value", *c.value);
        // An empty alignment leaves the platform's default in place.
        if (!c.alignment.empty())
            props.emplace_back("HorizontalAlignment", std::string(c.alignment));
        if (!c.callback.empty()) props.emplace_back("Callback", std::string(c.callback));
        if (c.run_colour) {
            // This is the same blue that set_sdiag_color falls back to when the background cannot
            // be read.
            props.emplace_back("BackgroundColor", gfx::Value{0, 0, 1});
            props.emplace_back("ForegroundColor", gfx::Value{1, 1, 1});
        }
        gfx::uicontrol(fig, props);
    }
}

gfx::Handle main_window() {
    // The window is looked up by tag on every call.
    if (const auto fig = find_window(kMainWindowTag)) return *fig;
    throw rt::Error(edition_messages().main_window_closed);
}

std::string current_recording() {
    // Unlike main_control, this returns empty instead of throwing when the window is closed.
    if (!find_window(kMainWindowTag)) return {};
    return gfx::get(main_control(kRecordingTag), "String").text();
}

void set_current_recording(const std::string& path) {
    if (find_window(kMainWindowTag)) gfx::set(main_control(kRecordingTag), {{"String", path}});
}

std::string recording_folder(const std::string& recording) {
    // Only a folder part that names an existing folder is returned; otherwise the dialogs open in
    // the working folder.
    const std::string folder = rt::files::folder_part(recording);
    return !folder.empty() && rt::files::is_folder(folder) ? folder : std::string();
}

std::string recording_folder() {
    return recording_folder(current_recording());
}

namespace {

void set_busy(gfx::Handle fig, const char* pointer, const char* from, const char* to) {
    // The pointer changes first. Then every object under fig whose Enable equals from is switched
    // to to. Controls with any other Enable value, such as "off", are left alone, so ending a run
    // never turns on a control that was off.
    gfx::set(fig, {{"Pointer", pointer}});
    gfx::set(gfx::findobj(fig, {{"Enable", from}}), {{"Enable", to}});
}

}  // namespace

void set_busy_state() {
    // Throws when the main window is closed, whereas end_busy_state then does nothing.
    set_busy(main_window(), "watch", "on", "inactive");
}

void end_busy_state() {
    if (const auto fig = find_window(kMainWindowTag)) set_busy(*fig, "arrow", "inactive", "on");
}

gfx::Handle main_control(std::string_view tag) {
    // When several objects share the tag, the first one that findobj returns is used.
    const auto found = gfx::findobj(main_window(), {{"Tag", std::string(tag)}});
    if (found.empty())
        throw rt::Error(filled(edition_messages().window_lacks, {kProgramTitle, tag}));
    return found.front();
}

}  // namespace vado
