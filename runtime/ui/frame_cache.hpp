#pragma once
// The picture of a figure's axes content, kept between paints: drawn whole when anything in it
// changed, or only the new marker of a line with EraseMode "none" that grew by one point.
#include <QImage>
#include <QSize>
#include <array>
#include <map>
#include <set>
#include <string>

#include "runtime/graphics/object_tree.hpp"

namespace rt::ui {

class FrameCache {
  public:
    explicit FrameCache(gfx::Handle fig) : fig_(fig) {}

    // A property of `h` changed ("" for a new object); returns whether the picture changes.
    bool changed(gfx::Handle h, const std::string& property);
    // `h` is gone from the tree.
    void deleted(gfx::Handle h);
    // Everything is drawn anew at the next frame.
    void invalidate();
    // Whether the next frame draws anything.
    bool stale() const { return dirty_ || !appended_.empty(); }

    // The picture of `size` device pixels at `dpr`, brought up to date with the tree.
    const QImage& frame(QSize size, double dpr);

  private:
    void render_full(QSize size, double dpr);

    gfx::Handle fig_;
    QImage frame_;
    bool dirty_ = true;
    std::set<gfx::Handle> appended_;                   // lines with EraseMode "none" that grew
    std::map<gfx::Handle, std::size_t> drawn_points_;  // their point counts in the frame
    // the limits their axes had in the frame: a point that moves them needs a full drawing
    std::map<gfx::Handle, std::array<double, 4>> drawn_limits_;
};

}  // namespace rt::ui
