#include "runtime/ui/interaction.hpp"

#include <QMouseEvent>
#include <QRubberBand>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <map>
#include <vector>

#include "runtime/graphics/axis_limits.hpp"
#include "runtime/render/render.hpp"
#include "runtime/ui/properties.hpp"

namespace rt::ui {

using gfx::Handle;
using gfx::tree;
using gfx::Value;

namespace {

// A press and release closer than this (pixels, each direction) is a click, not a drag.
constexpr double kClickSlop = 4.0;

}  // namespace

Zoom::Zoom(Handle fig, QWidget* client_area)
    : fig_(fig),
      client_area_(client_area),
      band_(new QRubberBand(QRubberBand::Rectangle, client_area)) {
    band_->hide();
}

void Zoom::set_mode(ZoomMode mode) {
    mode_ = mode;
    if (mode == ZoomMode::Off) {
        dragging_ = false;
        band_->hide();
    }
}

void Zoom::press(QMouseEvent* e, bool double_click) {
    QPointF pos = e->position();
    Handle ax =
        rt::render::axes_at(fig_, pos.x(), pos.y(), client_area_->width(), client_area_->height());
    if (double_click) {
        if (ax)
            restore(ax);
        else
            restore_all();
        dragging_ = false;
        band_->hide();
        return;
    }
    if (!ax) return;
    bool out = mode_ == ZoomMode::Out || e->button() == Qt::RightButton ||
               (e->modifiers() & Qt::ShiftModifier);
    if (out) {
        click(ax, pos, 2.0);
        return;
    }
    dragging_ = true;
    drag_axes_ = ax;
    drag_start_ = pos;
    band_->setGeometry(QRect(pos.toPoint(), QSize(0, 0)));
    band_->show();
}

void Zoom::move(QMouseEvent* e) {
    if (dragging_)
        band_->setGeometry(QRect(drag_start_.toPoint(), e->position().toPoint()).normalized());
}

void Zoom::release(QMouseEvent* e) {
    if (!dragging_) return;
    dragging_ = false;
    band_->hide();
    if (!tree().exists(drag_axes_)) return;
    QPointF pos = e->position();
    QPointF d = pos - drag_start_;
    if (std::abs(d.x()) < kClickSlop && std::abs(d.y()) < kClickSlop)
        click(drag_axes_, drag_start_, 0.5);
    else
        rect(drag_axes_, drag_start_, pos);
}

void Zoom::restore_all() {
    std::vector<Handle> axes;
    for (const auto& [ax, saved] : saved_limits_) axes.push_back(ax);
    for (Handle ax : axes) restore(ax);
}

void Zoom::forget(Handle h) {
    saved_limits_.erase(h);
    if (drag_axes_ == h) {
        dragging_ = false;
        band_->hide();
    }
}

void Zoom::raise_band() {
    band_->raise();
}

void Zoom::remember_limits(Handle ax) {
    if (saved_limits_.count(ax)) return;
    auto& t = tree();
    saved_limits_[ax] = {t.get(ax, "XLim"), t.get(ax, "YLim"), t.get(ax, "XLimMode"),
                         t.get(ax, "YLimMode")};
}

void Zoom::click(Handle ax, QPointF pos, double factor) {
    remember_limits(ax);
    auto p = rt::render::pixel_to_data(ax, pos.x(), pos.y(), client_area_->width(),
                                       client_area_->height());
    auto xl = gfx::limits(tree(), ax, 'X'), yl = gfx::limits(tree(), ax, 'Y');
    double hx = (xl[1] - xl[0]) * factor / 2, hy = (yl[1] - yl[0]) * factor / 2;
    if (!(hx > 0) || !(hy > 0) || !std::isfinite(p[0]) || !std::isfinite(p[1])) return;
    tree().set(ax, {{"XLim", Value{p[0] - hx, p[0] + hx}}, {"YLim", Value{p[1] - hy, p[1] + hy}}});
}

void Zoom::rect(Handle ax, QPointF a, QPointF b) {
    remember_limits(ax);
    double w = client_area_->width(), h = client_area_->height();
    auto pa = rt::render::pixel_to_data(ax, a.x(), a.y(), w, h);
    auto pb = rt::render::pixel_to_data(ax, b.x(), b.y(), w, h);
    gfx::Props props;
    // a drag along one direction only zooms that axis
    if (std::abs(b.x() - a.x()) >= kClickSlop && pa[0] != pb[0])
        props.emplace_back("XLim", Value{std::min(pa[0], pb[0]), std::max(pa[0], pb[0])});
    if (std::abs(b.y() - a.y()) >= kClickSlop && pa[1] != pb[1])
        props.emplace_back("YLim", Value{std::min(pa[1], pb[1]), std::max(pa[1], pb[1])});
    if (!props.empty()) tree().set(ax, props);
}

void Zoom::restore(Handle ax) {
    auto it = saved_limits_.find(ax);
    if (it == saved_limits_.end()) return;
    SavedLimits s = it->second;
    saved_limits_.erase(it);
    if (!tree().exists(ax)) return;
    tree().set(ax,
               {{"XLim", s.xlim}, {"YLim", s.ylim}, {"XLimMode", s.xmode}, {"YLimMode", s.ymode}});
}

// ---- ClientAreaMouse ------------------------------------------------------------------------

ClientAreaMouse::ClientAreaMouse(Handle fig, QWidget* client_area, FigureHost& host)
    : fig_(fig), client_area_(client_area), host_(host), zoom_(fig, client_area) {}

namespace {

// Where the mouse is in every axes of the figure, for a client area of the given size: what to
// store as CurrentPoint.
std::map<Handle, std::array<double, 2>> points_at(Handle fig, QPointF pos, QSizeF size) {
    std::map<Handle, std::array<double, 2>> out;
    for (Handle c : tree().object(fig).children) {
        if (tree().type_of(c) != gfx::Type::Axes) continue;
        try {
            out[c] = rt::render::pixel_to_data(c, pos.x(), pos.y(), size.width(), size.height());
        } catch (const std::exception& e) {
            std::cerr << e.what() << '\n';
        }
    }
    return out;
}

}  // namespace

void ClientAreaMouse::post_event(const char* handler, QPointF pos, bool always_point) {
    // The point is where the mouse was when the event arrived; the handler is read when the
    // event is served, in order: a handler run by an earlier event (a press that arms the
    // motion and release handlers) serves the events that arrived with it. The pixel and the
    // size of the client area are taken at arrival and turned into data units only when the
    // event is served and the point is wanted: finding automatic limits reads every line of
    // the axes, which a move that nobody handles must not pay for.
    const QSizeF size = client_area_->size();
    host_.post([fig = fig_, &host = host_, handler, always_point, pos, size] {
        if (!tree().exists(fig)) return;
        const std::string callback = text_of(fig, handler);
        if (callback.empty() && !always_point) return;
        for (const auto& [ax, p] : points_at(fig, pos, size)) {
            gfx::Matrix m(2, 3);
            m(0, 0) = m(1, 0) = p[0];
            m(0, 1) = m(1, 1) = p[1];
            m(0, 2) = 1;
            m(1, 2) = -1;
            tree().set(ax, "CurrentPoint", Value(m));
        }
        if (!callback.empty()) host.run_callback(callback);
    });
}

void ClientAreaMouse::press(QMouseEvent* e, bool double_click) {
    if (!tree().exists(fig_)) return;
    QPointF pos = e->position();
    if (zoom_.mode() != ZoomMode::Off) {
        zoom_.press(e, double_click);
        return;
    }
    // a press is the current point whether or not a handler is set
    post_event("WindowButtonDownFcn", pos, true);
}

void ClientAreaMouse::move(QMouseEvent* e) {
    if (!tree().exists(fig_)) return;
    QPointF pos = e->position();
    if (zoom_.mode() != ZoomMode::Off) {
        zoom_.move(e);
        return;
    }
    post_event("WindowButtonMotionFcn", pos, false);
}

void ClientAreaMouse::release(QMouseEvent* e) {
    if (!tree().exists(fig_)) return;
    QPointF pos = e->position();
    if (zoom_.mode() != ZoomMode::Off) {
        zoom_.release(e);
        return;
    }
    // the release point is the current point, also outside the window: a handler that ends a
    // stroke takes it as its last point
    post_event("WindowButtonUpFcn", pos, false);
}

}  // namespace rt::ui
