#pragma once
// The controls of one figure's client area: a widget for each uicontrol, stacked in the order
// they were made, placed where the tree says, and writing back what the user changes.
#include <QPointer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/render/render.hpp"
#include "runtime/ui/figure_host.hpp"

class QWidget;

namespace rt::ui {

class ControlLayer {
  public:
    // The widgets are children of `client_area`; `restacked` runs after the widgets were stacked
    // anew, for what must stay above every control.
    ControlLayer(gfx::Handle fig, QWidget* client_area, FigureHost& host,
                 std::function<void()> restacked);
    ControlLayer(const ControlLayer&) = delete;
    ControlLayer& operator=(const ControlLayer&) = delete;

    // The widget of a control, nullptr when there is none.
    QWidget* control(gfx::Handle h) const;

    // Tree events for the figure's controls.
    void created(gfx::Handle h);
    void changed(gfx::Handle h, const std::string& property);
    void deleted(gfx::Handle h);
    // Every control placed anew: the client area changed its size.
    void layout();
    // The figure is gone: every widget goes.
    void clear();

    // Paints the controls into a print of the figure, as they look on screen.
    render::ControlPainter painter() const;

  private:
    struct Control {
        std::string style;
        QPointer<QWidget> widget;
    };

    void build(gfx::Handle h);
    void apply(gfx::Handle h);
    void place(gfx::Handle h, QWidget* w);

    gfx::Handle fig_;
    QWidget* client_area_;
    FigureHost& host_;
    std::function<void()> restacked_;
    std::map<gfx::Handle, Control> controls_;
    std::vector<gfx::Handle> order_;  // creation order, oldest first
    int updating_ = 0;                // writing the user's change into the tree
};

}  // namespace rt::ui
