/*
 * Copies the primary screen's size and its logical dots per inch into the root's ScreenSize and
 * ScreenPixelsPerInch.
 */
#include "runtime/ui/screen.hpp"

#include <QGuiApplication>
#include <QScreen>

#include "runtime/graphics/object_tree.hpp"

namespace rt::ui {

void sync_screen() {
    QScreen* s = QGuiApplication::primaryScreen();
    // With no screen, the tree keeps its values.
    if (!s) return;
    QRect g = s->geometry();
    gfx::Value size{1, 1, double(g.width()), double(g.height())};
    gfx::Value ppi(s->logicalDotsPerInch());
    auto& t = gfx::tree();
    // Each value is written only when it differs, so an equal value causes no change event.
    if (!(t.get(gfx::kRoot, "ScreenSize") == size)) t.set(gfx::kRoot, "ScreenSize", size);
    if (!(t.get(gfx::kRoot, "ScreenPixelsPerInch") == ppi))
        t.set(gfx::kRoot, "ScreenPixelsPerInch", ppi);
}

}  // namespace rt::ui
