#pragma once
// The mouse in a figure's client area: the interactive zoom of its axes, and otherwise the
// figure's button functions.
//
// The zoom: while it is on, a dragged rectangle zooms in to it, a click zooms in by 2 about the
// point, a shift-click or right click zooms out by 2, and a double click restores the limits
// the axes had before the first zoom. It writes XLim and YLim into the tree and never runs the
// window's button functions.
#include <QPointF>
#include <map>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/ui/figure_host.hpp"

class QMouseEvent;
class QRubberBand;
class QWidget;

namespace rt::ui {

enum class ZoomMode { Off, In, Out };

// The zoom of one window's client area: its mode, the limits to restore and the rubber band
// of a drag. The window hands it the mouse while the mode is not Off.
class Zoom {
  public:
    Zoom(gfx::Handle fig, QWidget* client_area);

    ZoomMode mode() const { return mode_; }
    void set_mode(ZoomMode mode);

    void press(QMouseEvent* e, bool double_click);
    void move(QMouseEvent* e);
    void release(QMouseEvent* e);
    // Every zoomed axes back to the limits it had before its first zoom.
    void restore_all();
    // An object left the window: no limits to restore for it, no drag in it.
    void forget(gfx::Handle h);
    // The rubber band stays above the controls.
    void raise_band();

  private:
    void click(gfx::Handle ax, QPointF pos, double factor);
    void rect(gfx::Handle ax, QPointF a, QPointF b);
    void restore(gfx::Handle ax);
    void remember_limits(gfx::Handle ax);

    struct SavedLimits {
        gfx::Value xlim, ylim, xmode, ymode;
    };

    gfx::Handle fig_;
    QWidget* client_area_;
    ZoomMode mode_ = ZoomMode::Off;
    std::map<gfx::Handle, SavedLimits> saved_limits_;
    bool dragging_ = false;
    gfx::Handle drag_axes_ = 0;
    QPointF drag_start_;
    QRubberBand* band_ = nullptr;
};

// The mouse of one client area: handed to the zoom while it is on; otherwise every press, and
// every move and release whose handler is set when it is served, stores the current point of
// each axes and runs the figure's WindowButtonDownFcn, WindowButtonMotionFcn or
// WindowButtonUpFcn from the event queue.
class ClientAreaMouse {
  public:
    ClientAreaMouse(gfx::Handle fig, QWidget* client_area, FigureHost& host);

    Zoom& zoom() { return zoom_; }
    const Zoom& zoom() const { return zoom_; }

    void press(QMouseEvent* e, bool double_click);
    void move(QMouseEvent* e);
    void release(QMouseEvent* e);

  private:
    // Runs the window's handler property (read when the event is served) with the point of
    // `pos`; `always_point`: the point is stored even when no handler is set.
    void post_event(const char* handler, QPointF pos, bool always_point);

    gfx::Handle fig_;
    QWidget* client_area_;
    FigureHost& host_;
    Zoom zoom_;
};

}  // namespace rt::ui
