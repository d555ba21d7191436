/*
 * Keeps one Qt widget for each control object of a figure in step with the object tree. Its owner
 * reports created, changed and deleted objects. build makes a widget whose hooks write user edits
 * back to the tree and post callbacks to the host, and apply and place copy properties and pixel
 * geometry onto it. order_ keeps creation order for stacking, while controls_ holds each handle's
 * widget and style.
 */
#include "runtime/ui/control_layer.hpp"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "runtime/graphics/placement.hpp"
#include "runtime/ui/controls.hpp"
#include "runtime/ui/printing.hpp"
#include "runtime/ui/properties.hpp"

namespace rt::ui {

using gfx::Handle;
using gfx::tree;

ControlLayer::ControlLayer(Handle fig, QWidget* client_area, FigureHost& host,
                           std::function<void()> restacked)
    : fig_(fig), client_area_(client_area), host_(host), restacked_(std::move(restacked)) {}

QWidget* ControlLayer::control(Handle h) const {
    auto it = controls_.find(h);
    return it == controls_.end() ? nullptr : it->second.widget.data();
}

void ControlLayer::created(Handle h) {
    order_.push_back(h);
    build(h);
}

void ControlLayer::build(Handle h) {
    auto& slot = controls_[h];
    // A rebuild replaces the widget; Qt deletes the old one later from its event loop rather than
    // at once.
    if (slot.widget) slot.widget->deleteLater();
    slot.style = text_of(h, "Style");
    ControlHooks hooks;
    hooks.user_changed = [this, h](const gfx::Props& props) {
        if (!tree().exists(h)) return;
        // updating_ stays raised while the tree takes the user's edit, so the changed() calls it
        // triggers return early instead of writing the same values back into the widget. A
        // rejected edit is printed and swallowed, so the counter always comes back down.
        ++updating_;
        try {
            tree().set(h, props);
        } catch (const std::exception& e) {
            std::cerr << e.what() << '\n';
        }
        --updating_;
    };
    hooks.run_callback = [h, &host = host_] {
        if (!tree().exists(h)) return;
        std::string cb = text_of(h, "Callback");
        if (!cb.empty()) host.post_callback(cb);
    };
    QWidget* w = make_control(h, slot.style, client_area_, std::move(hooks));
    slot.widget = w;
    apply(h);
    // later controls lie above earlier ones, also after a control was made anew
    for (Handle c : order_) {
        auto it = controls_.find(c);
        if (it != controls_.end() && it->second.widget) it->second.widget->raise();
    }
    if (restacked_) restacked_();
}

void ControlLayer::apply(Handle h) {
    auto it = controls_.find(h);
    if (it == controls_.end() || !it->second.widget) return;
    update_control(h, it->second.widget);
    place(h, it->second.widget);
}

void ControlLayer::changed(Handle h, const std::string& property) {
    if (updating_) return;  // the widget shows the user's change already
    auto it = controls_.find(h);
    if (it == controls_.end()) return;
    // A new style needs a different kind of widget, so only a real change of style rebuilds.
    if (property == "Style" && text_of(h, "Style") != it->second.style) {
        build(h);
        return;
    }
    if (property == "Position" || property == "Units") {
        if (it->second.widget) place(h, it->second.widget);
        return;
    }
    apply(h);
}

void ControlLayer::deleted(Handle h) {
    auto it = controls_.find(h);
    if (it != controls_.end()) {
        if (it->second.widget) {
            it->second.widget->hide();
            it->second.widget->deleteLater();
        }
        controls_.erase(it);
    }
    order_.erase(std::remove(order_.begin(), order_.end(), h), order_.end());
}

void ControlLayer::place(Handle h, QWidget* w) {
    auto px = gfx::pixel_position(tree(), h);
    double ch = gfx::pixel_position(tree(), fig_)[3];
    int x0 = int(std::lround(px[0])), x1 = int(std::lround(px[0] + px[2]));
    // Figure pixel positions count y upward from the bottom and Qt counts from the top: in a
    // figure 400 high, a control at y 10 with height 30 gets top 360 and bottom 390.
    int top = int(std::lround(ch - px[1] - px[3])), bottom = int(std::lround(ch - px[1]));
    w->setGeometry(x0, top, std::max(0, x1 - x0), std::max(0, bottom - top));
    // fonts in normalized units follow the control's height
    if (text_of(h, "FontUnits") == "normalized") update_control(h, w);
}

void ControlLayer::layout() {
    for (Handle c : order_) {
        auto it = controls_.find(c);
        // Controls whose object is gone from the tree are skipped.
        if (it != controls_.end() && it->second.widget && tree().exists(c))
            place(c, it->second.widget);
    }
}

void ControlLayer::clear() {
    for (auto& [h, c] : controls_)
        if (c.widget) c.widget->deleteLater();
    controls_.clear();
    order_.clear();
}

render::ControlPainter ControlLayer::painter() const {
    return control_painter(fig_, client_area_, [this](Handle h) { return control(h); });
}

}  // namespace rt::ui
