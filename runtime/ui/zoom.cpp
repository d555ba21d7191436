/*
 * Turns a figure window's zoom on or off and reports its state, reaching the window through the
 * realizer.
 */
#include "runtime/ui/zoom.hpp"

#include "runtime/error.hpp"
#include "runtime/ui/figure_window.hpp"
#include "runtime/ui/realizer.hpp"

namespace rt::ui {

namespace {

FigureWindow& window_of(gfx::Handle fig) {
    FigureWindow* w = realizer().figure_window(fig);
    // A handle that has no window throws instead of giving null.
    if (!w) throw Error("Invalid figure handle.");
    return *w;
}

}  // namespace

void zoom(gfx::Handle fig, bool on) {
    window_of(fig).set_zoom(on ? ZoomMode::In : ZoomMode::Off);
}

bool zoom_is_on(gfx::Handle fig) {
    // Any mode other than Off counts as on.
    return window_of(fig).zoom_mode() != ZoomMode::Off;
}

}  // namespace rt::ui
