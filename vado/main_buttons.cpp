/*
 * Handles three main-window buttons. Choosing a recording stores its path in the main window's
 * field. The run colour is kept as the colour button's background. The clear button empties the
 * result cache.
 */
#include "vado/main_buttons.hpp"

#include "runtime/graphics/object_tree.hpp"
#include "runtime/ui/dialogs.hpp"
#include "vado/main_window.hpp"
#include "vado/text_table.hpp"

namespace vado {

namespace gfx = rt::gfx;

std::optional<std::string> choose_recording() {
    const TextTable st = strings();
    const auto choice = rt::ui::uigetfile({{"*.wav", st.wav_file}, {"*.*", st.all_file}},
                                          st.wav_files, recording_folder());
    if (choice.cancelled) return std::nullopt;
    set_current_recording(choice.path());
    return choice.path();
}

void get_wav_filename() {
    choose_recording();
}

void set_sdiag_color() {
    const gfx::Handle button = main_control("set_sdiag_color");
    const auto now = gfx::color_from(gfx::get(button, "BackgroundColor"));
    // Blue is offered when the current background is no colour, and a cancelled picker leaves the
    // button unchanged.
    const auto chosen = rt::ui::uisetcolor(now.value_or(rt::ui::Rgb{0, 0, 1}));
    if (chosen)
        gfx::set(button,
                 {{"BackgroundColor", gfx::Value{(*chosen)[0], (*chosen)[1], (*chosen)[2]}}});
}

void clear_cache() {
    const gfx::Handle cache = main_control(kCacheAxesTag);
    gfx::remove(gfx::tree().object(cache).children);
    const gfx::Handle fig = main_window();
    // The window's UserData counter goes up by one with each clearing.
    gfx::set(fig, {{"UserData", gfx::get(fig, "UserData").number() + 1}});
}

}  // namespace vado
