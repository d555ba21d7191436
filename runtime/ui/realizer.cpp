/*
 * Mirrors the object tree in Qt windows. The Realizer observes the tree and keeps two maps: figure
 * to window, held by QPointer so that a window destroyed elsewhere reads as null, and object to
 * owning figure. The second map lets a deletion find its window after the object has left the
 * tree. created, changed and deleted route each tree event to the figure's window, handling
 * controls apart from other content, and the windows call back through post, post_callback,
 * run_callback and closing. One realizer is made on first use and is never destroyed.
 */
#include "runtime/ui/realizer.hpp"

#include <QApplication>
#include <QPointer>
#include <algorithm>

#include "runtime/script/operations.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/event_loop.hpp"
#include "runtime/ui/figure_window.hpp"
#include "runtime/ui/screen.hpp"

namespace rt::ui {

using gfx::Handle;
using gfx::tree;
using gfx::Type;

struct Realizer::Impl {
    std::map<Handle, QPointer<FigureWindow>> windows;
    std::map<Handle, Handle> owner;  // every object below a figure -> its figure

    FigureWindow* window_of(Handle fig) const {
        auto it = windows.find(fig);
        return it == windows.end() ? nullptr : it->second.data();
    }
    // Uses the cached owner first; otherwise it climbs through the parents and gives 0 when it
    // reaches the root or a missing object before finding a figure.
    Handle figure_of(Handle h) const {
        auto it = owner.find(h);
        if (it != owner.end()) return it->second;
        auto& t = tree();
        while (t.exists(h) && t.type_of(h) != Type::Figure && h != gfx::kRoot)
            h = t.object(h).parent;
        return t.exists(h) && t.type_of(h) == Type::Figure ? h : 0;
    }
};

Realizer::Realizer() : impl_(std::make_unique<Impl>()) {
    // The screen's size is written into the tree before any window is made.
    sync_screen();
    // with windows on screen, an error that ends a callback reaches the user in a dialog too
    script::set_error_display(
        [](const std::string& message) { dialogs().callback_error(message); });
    // From here on, every change to the tree reaches created, deleted, changed and raised.
    tree().add_observer(this);
    auto figs = tree().figures();
    std::reverse(figs.begin(), figs.end());  // oldest first
    for (Handle f : figs) {
        created(f);
        // what the figure holds already, oldest first so that controls stack in order
        std::vector<Handle> queue{f};
        // Each object is created only after its parent, so its figure and that figure's window
        // already exist.
        while (!queue.empty()) {
            Handle h = queue.back();
            queue.pop_back();
            auto kids = tree().object(h).children;
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                created(*it);
                queue.push_back(*it);
            }
        }
    }
}

Realizer::~Realizer() {
    tree().remove_observer(this);
    // Windows already destroyed are skipped; the others are deleted later by the event loop.
    for (auto& [f, w] : impl_->windows)
        if (w) w->deleteLater();
}

QWidget* Realizer::window(Handle fig) const {
    return impl_->window_of(fig);
}

QWidget* Realizer::client_area(Handle fig) const {
    FigureWindow* w = impl_->window_of(fig);
    return w ? w->client_area() : nullptr;
}

QWidget* Realizer::control(Handle h) const {
    FigureWindow* w = impl_->window_of(impl_->figure_of(h));
    return w ? w->control(h) : nullptr;
}

FigureWindow* Realizer::figure_window(Handle fig) const {
    return impl_->window_of(fig);
}

void Realizer::flush() {
    for (auto& [f, w] : impl_->windows)
        if (w) w->flush();
}

void Realizer::created(Handle h) {
    auto& t = tree();
    if (!t.exists(h)) return;
    Type type = t.type_of(h);
    if (type == Type::Root) return;
    if (type == Type::Figure) {
        // A figure that already has a window keeps it, so a repeated report makes no second
        // window.
        if (!impl_->window_of(h)) impl_->windows[h] = new FigureWindow(h, *this);
        return;
    }
    Handle fig = impl_->figure_of(h);
    // The owner is recorded even when the figure has no window (0 when none was found), so a later
    // deletion can still be matched.
    impl_->owner[h] = fig;
    FigureWindow* w = impl_->window_of(fig);
    if (!w) return;
    if (type == Type::UIControl)
        w->control_created(h);
    else
        w->content_changed(h, "");
}

// Works from the maps alone and never asks the tree about h.
void Realizer::deleted(Handle h, Type type) {
    if (type == Type::Figure) {
        FigureWindow* w = impl_->window_of(h);
        // The map entry is removed before figure_gone, so nothing that call sets off can find this
        // window again.
        impl_->windows.erase(h);
        if (w) w->figure_gone();
        return;
    }
    auto it = impl_->owner.find(h);
    // Objects that were never recorded are ignored.
    if (it == impl_->owner.end()) return;
    Handle fig = it->second;
    impl_->owner.erase(it);
    FigureWindow* w = impl_->window_of(fig);
    if (!w) return;
    if (type == Type::UIControl)
        w->control_deleted(h);
    else
        w->content_deleted(h);
}

void Realizer::changed(Handle h, const std::string& property) {
    auto& t = tree();
    // Changes to the root, such as those sync_screen writes, reach no window.
    if (h == gfx::kRoot || !t.exists(h)) return;
    Type type = t.type_of(h);
    if (type == Type::Figure) {
        if (FigureWindow* w = impl_->window_of(h)) w->figure_changed(property);
        return;
    }
    FigureWindow* w = impl_->window_of(impl_->figure_of(h));
    if (!w) return;
    if (type == Type::UIControl)
        w->control_changed(h, property);
    else
        w->content_changed(h, property);
}

void Realizer::raised(Handle h) {
    FigureWindow* w = impl_->window_of(h);
    // Only a window that is shown is raised and activated; a hidden one stays hidden.
    if (!w || !w->isVisible()) return;
    w->raise();
    w->activateWindow();
}

void Realizer::post(std::function<void()> work) {
    // The work is queued on the application, so it runs on a later turn of the event loop and
    // never inside the caller.
    QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
}

void Realizer::post_callback(std::string callback) {
    rt::ui::post_callback(std::move(callback));
}

void Realizer::run_callback(const std::string& callback) {
    detail::run_callback_now(callback);
}

void Realizer::closing(Handle fig) {
    // the tree decides: the figure is deleted, and the window goes with it
    if (tree().exists(fig)) gfx::close(fig);
}

// The first call needs an existing QApplication; run makes that call after creating one.
Realizer& realizer() {
    static Realizer* r = new Realizer();  // lives as long as the program's tree
    return *r;
}

}  // namespace rt::ui
