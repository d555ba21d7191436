/*
 * Keeps one figure's picture between paints. changed() and deleted() sort tree events into either
 * a full redraw (dirty_) or a set of EraseMode "none" lines whose data changed (appended_), and
 * frame() settles them when the window asks for pixels. A full drawing records each such line's
 * point count and its axes' limits. On the next frame, a line that grew by exactly one point under
 * unchanged limits gets only its last point drawn on top, and any other change redraws everything.
 * Both kinds of drawing go through draw_on, which points Cairo at the QImage's own buffer.
 */
#include "runtime/ui/frame_cache.hpp"

#include <algorithm>
#include <functional>
#include <iostream>
#include <vector>

#include "runtime/graphics/axis_limits.hpp"
#include "runtime/render/render.hpp"
#include "runtime/ui/properties.hpp"

namespace rt::ui {

using gfx::Handle;
using gfx::tree;

namespace {

std::size_t point_count(Handle line) {
    auto& t = tree();
    // A line with 5 XData and 4 YData values counts 4 points, so a line whose XData is set before
    // its YData does not count as grown until both are set.
    return std::min(t.get(line, "XData").numbers().size(), t.get(line, "YData").numbers().size());
}

std::array<double, 4> limits_of(Handle ax) {
    auto x = gfx::limits(tree(), ax, 'X'), y = gfx::limits(tree(), ax, 'Y');
    return {x[0], x[1], y[0], y[1]};
}

// Draws into the frame's own pixels through Cairo; a drawing that fails is reported on stderr
// and leaves what it drew so far.
void draw_on(QImage& frame, const std::function<void(cairo_t*)>& draw) {
    // Cairo draws straight into the QImage's buffer, and bytesPerLine is passed as the stride
    // because Qt may pad rows; Cairo's ARGB32 is premultiplied, like the frame's format.
    rt::render::SurfacePtr s(cairo_image_surface_create_for_data(frame.bits(), CAIRO_FORMAT_ARGB32,
                                                                 frame.width(), frame.height(),
                                                                 int(frame.bytesPerLine())));
    {
        const rt::render::ContextPtr cr(cairo_create(s.get()));
        try {
            draw(cr.get());
        } catch (const std::exception& e) {
            std::cerr << e.what() << '\n';
        }
    }
    // Flushes Cairo's pending drawing into the frame's pixels before the surface is released.
    cairo_surface_finish(s.get());
}

}  // namespace

bool FrameCache::changed(Handle h, const std::string& property) {
    static const std::set<std::string> unseen{"CurrentPoint", "UserData", "Tag", "ButtonDownFcn",
                                              "HandleVisibility"};
    // Properties such as a CurrentPoint written on every mouse event return false without
    // invalidating, so they cost no redraw.
    if (unseen.count(property)) return false;
    // The cheap path applies only while the frame is clean; an empty property (a new object)
    // always takes the full path.
    if (!property.empty() && tree().exists(h) && tree().type_of(h) == gfx::Type::Line &&
        (property == "XData" || property == "YData") && text_of(h, "EraseMode") == "none" &&
        !dirty_) {
        // Being a set, a line whose XData and YData both change is checked only once.
        appended_.insert(h);
        return true;
    }
    invalidate();
    return true;
}

void FrameCache::deleted(Handle h) {
    drawn_points_.erase(h);
    appended_.erase(h);
    invalidate();
}

void FrameCache::invalidate() {
    dirty_ = true;
    // A full redraw covers every pending growth, so the set is emptied.
    appended_.clear();
}

void FrameCache::render_full(QSize size, double dpr) {
    frame_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    frame_.setDevicePixelRatio(dpr);
    draw_on(frame_, [&](cairo_t* cr) {
        rt::render::draw_figure(cr, fig_, size.width(), size.height(), dpr);
    });

    drawn_points_.clear();
    drawn_limits_.clear();
    // Only Line children of the figure's Axes children are recorded, and limits are recorded only
    // for axes holding such a line.
    for (Handle ax : tree().object(fig_).children) {
        if (tree().type_of(ax) != gfx::Type::Axes) continue;
        for (Handle c : tree().object(ax).children) {
            if (tree().type_of(c) != gfx::Type::Line || text_of(c, "EraseMode") != "none") continue;
            drawn_points_[c] = point_count(c);
            if (!drawn_limits_.count(ax)) drawn_limits_[ax] = limits_of(ax);
        }
    }
    appended_.clear();
    dirty_ = false;
}

const QImage& FrameCache::frame(QSize size, double dpr) {
    // A resized window always forces a full drawing.
    if (frame_.size() != size) dirty_ = true;
    if (dirty_) {
        render_full(size, dpr);
        return frame_;
    }
    if (appended_.empty()) return frame_;
    // A marker line that grew by one point gets only its new marker drawn; anything else
    // draws the whole frame again.
    std::vector<std::pair<Handle, std::size_t>> grown;
    bool full = false;
    for (Handle h : appended_) {
        if (!tree().exists(h)) continue;
        std::size_t n = point_count(h);
        auto it = drawn_points_.find(h);
        // Drawn 10 points, now 10 (one coordinate not set yet) draws nothing, 11 draws one marker,
        // and 9 or 12 redraws everything.
        if (it == drawn_points_.end() || (n != it->second && n != it->second + 1)) {
            full = true;
            break;
        }
        // automatic limits that grew with the new point: everything moves
        Handle ax = tree().object(h).parent;
        auto lim = drawn_limits_.find(ax);
        if (lim == drawn_limits_.end() || lim->second != limits_of(ax)) {
            full = true;
            break;
        }
        if (n == it->second + 1) grown.emplace_back(h, n);
    }
    // Cleared before drawing, so the next call starts from the counts updated below.
    appended_.clear();
    if (full) {
        render_full(size, dpr);
        return frame_;
    }
    if (grown.empty()) return frame_;
    for (auto [h, n] : grown) {
        draw_on(frame_, [&, h = h](cairo_t* cr) {
            rt::render::draw_last_point(cr, h, frame_.width(), frame_.height(), dpr);
        });
        // The next growth is measured from this count.
        drawn_points_[h] = n;
    }
    return frame_;
}

}  // namespace rt::ui
