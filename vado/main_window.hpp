#pragma once
// The main window of the dyno program: the table of its 58 controls, the look-ups by which every
// operation finds the window, its controls and the result cache, the current recording, and
// the busy state of a run.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/graphics/object_tree.hpp"

namespace vado {

inline constexpr std::string_view kMainWindowTag = "Main Figure";
inline constexpr std::string_view kCacheAxesTag = "Saved Data";
// Where the main window opens, in centimetres [left bottom width height]: large enough that
// every label of the three editions is readable at 96 dpi; the controls follow a resize. Far
// enough from the screen's left edge that the list windows, which reach out 15 % of its width
// to its left, open wholly on the screen.
inline constexpr std::array<double, 4> kMainWindowPosition{4.0, 2.0, 24.0, 16.0};

// One control of the main window.
struct ControlSpec {
    enum class Text { None, Literal, Field, WindowName };
    std::string_view style;
    std::string_view tag;
    Text text = Text::None;
    std::string_view string;  // the text, or the text-table field when text is Field
    std::array<double, 4> position;
    std::optional<double> value;
    std::string_view alignment;  // empty: the platform's default
    std::string_view callback;
    bool run_colour = false;  // blue background with white text
};

// The controls in the order they are created (a later one lies above an earlier one).
const std::vector<ControlSpec>& main_controls();

// Fills `fig` with the main window's controls.
void uicontrols_main(rt::gfx::Handle fig);

// The window tagged "Main Figure"; throws rt::Error when it has been closed.
rt::gfx::Handle main_window();
// A control (or the cache axes) of the main window by Tag; throws rt::Error when it is missing.
rt::gfx::Handle main_control(std::string_view tag);

// The current recording: the path that the main window's field `wav_file` holds. Empty when
// there is none, as when the main window has been closed.
std::string current_recording();
// Makes path the current recording; does nothing when the main window has been closed.
void set_current_recording(const std::string& path);
// The folder the recording, picture and export dialogs open in: the current recording's
// folder when it exists, else empty (the working folder).
std::string recording_folder();
// The same for another recording's path.
std::string recording_folder(const std::string& recording);

// Marks the main window busy while a run is evaluated: the "watch" pointer, and every active
// control "inactive".
void set_busy_state();
// Ends it: the "arrow" pointer, and every "inactive" control "on" again; a control that was
// "off" stays off. Does nothing when the main window is closed.
void end_busy_state();

}  // namespace vado
