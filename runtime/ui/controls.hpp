#pragma once
// Control widgets: one per uicontrol, made for its Style and kept in step with its properties.
#include <functional>
#include <string>

#include "runtime/graphics/object_tree.hpp"

class QWidget;

namespace rt::ui {

struct ControlHooks {
    // The user changed the control (typed text, chosen row, ticked box): write it to the tree.
    std::function<void(const gfx::Props&)> user_changed;
    // The user acted on the control: run its callback.
    std::function<void()> run_callback;
};

QWidget* make_control(gfx::Handle h, const std::string& style, QWidget* parent, ControlHooks hooks);

// Brings the widget in step with every property of the control but its position.
void update_control(gfx::Handle h, QWidget* w);

}  // namespace rt::ui
