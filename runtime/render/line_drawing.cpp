// Lines with their styles and markers, and filled polygons. Long lines are reduced to the
// pixel grid before Cairo sees them, and every segment is clipped to a margin around the plot
// box, so that zoomed-in views never hand Cairo coordinates it cannot hold.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "runtime/render/internal.hpp"
#include "runtime/render/render.hpp"

namespace rt::render {

using Pt = std::array<double, 2>;

namespace {

// A pair of these marks a gap in a point list; device_points and decimate_path emit one for each
// break, and finite() rejects it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A point counts only when both coordinates are finite; one NaN or infinity makes the whole point
// a break.
bool finite(const Pt& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]);
}

// Collects the points of one pixel column and hands on the first, lowest, highest and last.
class ColumnReducer {
  public:
    // Points go into the caller's vector, which must outlive the reducer; nothing reaches it until
    // flush runs.
    explicit ColumnReducer(std::vector<Pt>& out) : out_(out) {}

    // Columns are compared by the floor of x, so 10.2 and 10.9 share column 10 while 11.0 starts a
    // new one and first flushes column 10. Only a strictly lower or higher y replaces an extreme,
    // so on ties the earliest point stays.
    void add(const Pt& p) {
        double col = std::floor(p[0]);
        if (count_ > 0 && col != col_) flush();
        if (count_ == 0) {
            col_ = col;
            first_ = lo_ = hi_ = last_ = p;
            lo_i_ = hi_i_ = 0;
        } else {
            if (p[1] < lo_[1]) lo_ = p, lo_i_ = count_;
            if (p[1] > hi_[1]) hi_ = p, hi_i_ = count_;
            last_ = p;
        }
        ++count_;
    }

    // Emits at most four points: the first, then the extremes ordered by arrival, then the last.
    // Example: y values 5, 1, 9, 3 in one column give low index 1 and high index 2, so all four
    // come out. With y values 1, 5, 9 the low is the first and the high is the last, so only 1 and
    // 9 are emitted.
    void flush() {
        if (count_ == 0) return;
        out_.push_back(first_);
        if (count_ > 1) {
            // the extremes in the order they came, skipping those that are the ends
            std::size_t a = std::min(lo_i_, hi_i_), b = std::max(lo_i_, hi_i_);
            const Pt& pa = a == lo_i_ ? lo_ : hi_;
            const Pt& pb = a == lo_i_ ? hi_ : lo_;
            if (a != 0 && a != count_ - 1) out_.push_back(pa);
            if (b != a && b != 0 && b != count_ - 1) out_.push_back(pb);
            out_.push_back(last_);
        }
        // Resetting the count makes the next add start a fresh run, even in the same column, which
        // keeps points on either side of a break apart.
        count_ = 0;
    }

  private:
    std::vector<Pt>& out_;
    // lo_i_ and hi_i_ are indices within the current run, counted from 0 at first_, so they can be
    // compared with the run's ends.
    std::size_t count_ = 0, lo_i_ = 0, hi_i_ = 0;
    double col_ = 0;
    Pt first_{}, lo_{}, hi_{}, last_{};
};

// Liang-Barsky: clips the segment a-b to the rectangle; false when nothing is left.
bool clip_segment(Pt& a, Pt& b, double x0, double y0, double x1, double y1) {
    // The segment is taken as a + t*(b - a). Each edge test narrows [t0, t1]. A segment parallel
    // to an edge (p == 0) is rejected only when a lies outside that edge.
    double t0 = 0, t1 = 1, dx = b[0] - a[0], dy = b[1] - a[1];
    auto edge = [&](double p, double q) {
        if (p == 0) return q >= 0;
        double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!edge(-dx, a[0] - x0) || !edge(dx, x1 - a[0]) || !edge(-dy, a[1] - y0) ||
        !edge(dy, y1 - a[1]))
        return false;
    // Both new ends are computed from the old a before either is written, because a is overwritten
    // in place. Example: a = (-10, 5), b = (10, 5) in the box 0..20: the left edge gives t0 = 0.5,
    // so a becomes (0, 5) and b is unchanged.
    Pt na{a[0] + t0 * dx, a[1] + t0 * dy}, nb{a[0] + t1 * dx, a[1] + t1 * dy};
    a = na;
    b = nb;
    return true;
}

// The line's points in device units, NaN pairs where the data have gaps.
std::vector<Pt> device_points(const detail::AxesFrame& f, const gfx::Object& line) {
    const auto& xs = detail::prop(line, "XData").numbers();
    const auto& ys = detail::prop(line, "YData").numbers();
    // Without XData, the count follows YData and the i-th point gets x = i + 1. With both, the
    // shorter array sets the count.
    std::size_t n = xs.empty() ? ys.size() : std::min(xs.size(), ys.size());
    std::vector<Pt> pts;
    pts.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        double x = xs.empty() ? double(i + 1) : xs[i];
        double y = ys[i];
        // A non-finite value becomes a NaN pair rather than being dropped, so the stroke breaks
        // there instead of joining across the gap.
        if (!std::isfinite(x) || !std::isfinite(y))
            pts.push_back({kNaN, kNaN});
        else
            pts.push_back({f.px(x), f.py(y)});
    }
    return pts;
}

// Strokes the polyline clipped to the rectangle, in pieces of a few dozen segments: a dense
// line (a signal of many periods per pixel column) makes one long path very slow to fill, as
// every scanline meets all of its edges, while short pieces each touch only their own columns.
// The dash pattern continues from piece to piece.
void stroke_polyline(cairo_t* cr, const std::vector<Pt>& pts, double x0, double y0, double x1,
                     double y1, const std::vector<double>& dashes) {
    // After this many drawn segments the path is stroked and restarted at the last end point.
    constexpr int kPiece = 64;
    bool have_prev = false, pen_at_prev = false;
    Pt prev{};
    int segments = 0;
    double travelled = 0;
    // Stroking clears the path, so the dash offset is set to the length drawn so far; the next
    // piece then continues the pattern where the last one stopped.
    auto flush = [&] {
        if (segments == 0) return;
        cairo_stroke(cr);
        segments = 0;
        if (!dashes.empty()) cairo_set_dash(cr, dashes.data(), int(dashes.size()), travelled);
    };
    cairo_new_path(cr);
    for (const Pt& p : pts) {
        // A break lifts the pen; the next finite point only starts a new run.
        if (!finite(p)) {
            have_prev = pen_at_prev = false;
            continue;
        }
        if (!have_prev) {
            prev = p;
            have_prev = true;
            pen_at_prev = false;
            continue;
        }
        Pt a = prev, b = p;
        if (clip_segment(a, b, x0, y0, x1, y1)) {
            // A new sub-path starts whenever the pen is not at this segment's clipped start, which
            // happens after a break, a rejected segment or a clip that cut the previous end short.
            // Otherwise the segment joins on and the round join applies.
            if (!pen_at_prev || a != prev) cairo_move_to(cr, a[0], a[1]);
            cairo_line_to(cr, b[0], b[1]);
            travelled += std::hypot(b[0] - a[0], b[1] - a[1]);
            // The pen is at the unclipped point only when clipping left b untouched.
            pen_at_prev = b == p;
            if (++segments >= kPiece) {
                flush();
                // The stroke emptied the path, so this restores the current point for the next
                // segment to join.
                cairo_move_to(cr, b[0], b[1]);
            }
        } else {
            pen_at_prev = false;
        }
        prev = p;
    }
    flush();
    // The path is left empty for the caller.
    cairo_new_path(cr);
}

// A closed polygon of `corners` points around (x, y), evenly spaced from `start` degrees
// (clockwise on the screen); every second point lies at `inner` times the radius r, so that 1
// gives a regular polygon and less a star.
void add_star_path(cairo_t* cr, double x, double y, double r, int corners, double start,
                   double inner) {
    // Angles are in degrees. Because y grows downwards, a larger angle turns clockwise on screen.
    // Callers here pass 3, 10 or 12 corners.
    const double step = 360.0 / corners;
    for (int k = 0; k < corners; ++k) {
        const double a = (start + step * k) * std::numbers::pi / 180.0;
        const double rr = k % 2 == 0 ? r : r * inner;
        const double px = x + rr * std::cos(a), py = y + rr * std::sin(a);
        if (k == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

// MarkerSize is in points with a default of 6. After conversion it is floored at 2 device units on
// raster targets and 0.5 otherwise, so small markers stay visible.
double marker_size(const gfx::Object& line, const detail::Units& u) {
    double ms = detail::number_prop(line, "MarkerSize", 6) * u.per_point;
    return std::max(ms, u.raster ? 2.0 : 0.5);
}

}  // namespace

// A break flushes the pending column before the NaN pair is added, so points on either side of a
// gap are never merged into one column.
std::vector<Pt> decimate_path(const std::vector<Pt>& points) {
    std::vector<Pt> out;
    out.reserve(std::min<std::size_t>(points.size(), 8192));
    ColumnReducer reducer(out);
    for (const Pt& p : points) {
        if (!finite(p)) {
            reducer.flush();
            out.push_back({kNaN, kNaN});
        } else {
            reducer.add(p);
        }
    }
    reducer.flush();
    return out;
}

namespace detail {

// r is half the size. The "." disc has radius size/6, so its diameter is a third of the size. A
// marker name not listed here adds nothing to the path.
void add_marker_path(cairo_t* cr, const std::string& m, double x, double y, double size) {
    double r = size / 2;
    if (m == ".") {
        // Starting a new sub-path stops cairo_arc from drawing a line in from the previous
        // marker's end point.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, size / 6, 0, 2 * std::numbers::pi);
    } else if (m == "o") {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
    } else if (m == "s" || m == "square") {
        double a = r * 0.85;
        cairo_rectangle(cr, x - a, y - a, 2 * a, 2 * a);
    } else if (m == "d" || m == "diamond") {
        cairo_move_to(cr, x, y - r);
        cairo_line_to(cr, x + r * 0.75, y);
        cairo_line_to(cr, x, y + r);
        cairo_line_to(cr, x - r * 0.75, y);
        cairo_close_path(cr);
    } else if (m == "x") {
        double a = r * 0.75;
        cairo_move_to(cr, x - a, y - a);
        cairo_line_to(cr, x + a, y + a);
        cairo_move_to(cr, x - a, y + a);
        cairo_line_to(cr, x + a, y - a);
    } else if (m == "+") {
        cairo_move_to(cr, x - r, y);
        cairo_line_to(cr, x + r, y);
        cairo_move_to(cr, x, y - r);
        cairo_line_to(cr, x, y + r);
    } else if (m == "*") {
        // The star is the plus and the cross laid over each other.
        add_marker_path(cr, "+", x, y, size);
        add_marker_path(cr, "x", x, y, size);
    } else if (m == "^" || m == "v" || m == "<" || m == ">") {
        // The start angle sets the apex: -90 puts it straight above the centre, since y grows
        // downwards, so "^" points up, "v" down, "<" left and ">" right.
        add_star_path(cr, x, y, r, 3, m == "^" ? -90 : m == "v" ? 90 : m == "<" ? 180 : 0, 1);
    } else if (m == "p" || m == "pentagram" || m == "h" || m == "hexagram") {
        const int points = (m == "p" || m == "pentagram") ? 5 : 6;
        // A pentagram has 10 corners and a hexagram 12, alternating between r and 0.45 r.
        add_star_path(cr, x, y, r, 2 * points, -90, 0.45);
    }
}

void finish_markers(cairo_t* cr, const gfx::Object& line, const AxesFrame& /*f*/, const Units& u) {
    std::string m = text_prop(line, "Marker");
    // An edge or face colour is taken directly when one is given, or from the line's Color when
    // set to "auto"; any other value leaves it empty. Color itself falls back to blue.
    Rgb color = color_prop(line, "Color").value_or(Rgb{0, 0, 1});
    const gfx::Value& edge_v = prop(line, "MarkerEdgeColor");
    const gfx::Value& face_v = prop(line, "MarkerFaceColor");
    std::optional<Rgb> edge = gfx::color_from(edge_v);
    if (!edge && edge_v.is_text() && edge_v.text() == "auto") edge = color;
    std::optional<Rgb> face = gfx::color_from(face_v);
    if (!face && face_v.is_text() && face_v.text() == "auto") face = color;
    // Open markers enclose no area, so they are only stroked. A "." whose edge colour is empty
    // draws nothing.
    bool open = m == "x" || m == "+" || m == "*";
    if (m == ".") {  // a dot is a filled disc in the edge colour
        face = edge;
        edge.reset();
    }
    // Whatever dash is left on the context, marker outlines are always drawn solid.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_width(cr, line_width(u, number_prop(line, "LineWidth", 0.5)));
    if (face && !open) {
        cairo_set_source_rgb(cr, (*face)[0], (*face)[1], (*face)[2]);
        // Preserve keeps the marker path for the edge stroke that follows; the path is dropped
        // only at the end.
        cairo_fill_preserve(cr);
    }
    if (edge) {
        cairo_set_source_rgb(cr, (*edge)[0], (*edge)[1], (*edge)[2]);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

// The line is stroked before the markers, so the markers sit on top of it.
void draw_line(cairo_t* cr, const AxesFrame& f, const gfx::Object& line, const Units& u) {
    std::vector<Pt> pts = device_points(f, line);
    if (pts.empty()) return;
    std::string style = text_prop(line, "LineStyle");
    std::string marker = text_prop(line, "Marker");
    double lw = line_width(u, number_prop(line, "LineWidth", 0.5));
    Rgb color = color_prop(line, "Color").value_or(Rgb{0, 0, 1});
    // The clip rectangle reaches past the plot box. Example: with lw = 1 the margin is 6 units, so
    // clipped ends and joins lie outside the box the caller clips to.
    double margin = 4 * lw + 2;
    double cx0 = f.x0 - margin, cy0 = f.y0 - margin;
    double cx1 = f.x0 + f.w + margin, cy1 = f.y0 + f.h + margin;

    if (style != "none" && pts.size() > 1) {
        std::vector<Pt> path = decimate_path(pts);
        cairo_set_source_rgb(cr, color[0], color[1], color[2]);
        cairo_set_line_width(cr, lw);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        set_line_style(cr, style, lw, u);
        // The pattern set_line_style just installed is read back, so stroke_polyline can reapply
        // it with a running offset after each piece.
        std::vector<double> dashes(std::size_t(cairo_get_dash_count(cr)));
        if (!dashes.empty()) cairo_get_dash(cr, dashes.data(), nullptr);
        stroke_polyline(cr, path, cx0, cy0, cx1, cy1, dashes);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    if (marker != "none" && !marker.empty()) {
        double size = marker_size(line, u);
        // Markers whose centre lies within one marker size of the box are kept, so markers cut by
        // the box edge still show their visible part.
        double mx0 = f.x0 - size, my0 = f.y0 - size;
        double mx1 = f.x0 + f.w + size, my1 = f.y0 + f.h + size;
        // Starting from NaN makes the first comparison fail, so the first visible marker is always
        // drawn. Later markers are compared only with the last one drawn.
        Pt last{kNaN, kNaN};
        cairo_new_path(cr);
        for (const Pt& p : pts) {
            if (!finite(p) || p[0] < mx0 || p[0] > mx1 || p[1] < my0 || p[1] > my1) continue;
            // markers on the same spot look like one; draw it once
            if (std::fabs(p[0] - last[0]) < 0.25 && std::fabs(p[1] - last[1]) < 0.25) continue;
            add_marker_path(cr, marker, p[0], p[1], size);
            last = p;
        }
        finish_markers(cr, line, f, u);
    }
}

void draw_patch(cairo_t* cr, const AxesFrame& f, const gfx::Object& patch, const Units& u) {
    const gfx::Matrix& xm = prop(patch, "XData").matrix();
    const gfx::Matrix& ym = prop(patch, "YData").matrix();
    if (xm.data.empty() || ym.data.empty()) return;
    // a matrix holds one polygon per column; a row is one polygon
    std::size_t rows = xm.rows == 1 ? xm.data.size() : xm.rows;
    std::size_t polys = xm.rows == 1 ? 1 : xm.cols;
    std::size_t n = std::min(xm.data.size(), ym.data.size());
    cairo_new_path(cr);
    for (std::size_t k = 0; k < polys; ++k) {
        bool started = false;
        for (std::size_t i = 0; i < rows; ++i) {
            std::size_t idx = k * rows + i;
            if (idx >= n) break;
            double x = xm.data[idx], y = ym.data[idx];
            // A non-finite corner is skipped, so its neighbours join directly.
            if (!std::isfinite(x) || !std::isfinite(y)) continue;
            // Far corners are clamped rather than clipped. This keeps the coordinates within a
            // range Cairo holds, at the cost of moving those corners.
            double px = std::clamp(f.px(x), -1e6, 1e6), py = std::clamp(f.py(y), -1e6, 1e6);
            if (!started)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
            started = true;
        }
        if (started) cairo_close_path(cr);
    }
    auto face = color_prop(patch, "FaceColor");
    // A FaceColor or EdgeColor that is text other than "none" gives no colour from color_prop and
    // falls back to black. LineStyle "none" hides the edge entirely.
    if (!face && text_prop(patch, "FaceColor") != "none") face = Rgb{0, 0, 0};
    auto edge = color_prop(patch, "EdgeColor");
    if (!edge && text_prop(patch, "EdgeColor") != "none") edge = Rgb{0, 0, 0};
    if (text_prop(patch, "LineStyle") == "none") edge.reset();
    // Alpha applies to the fill only; the edge is always opaque.
    double alpha = std::clamp(number_prop(patch, "FaceAlpha", 1), 0.0, 1.0);
    // With even-odd, a polygon lying inside another shows as a hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (face) {
        cairo_set_source_rgba(cr, (*face)[0], (*face)[1], (*face)[2], alpha);
        cairo_fill_preserve(cr);
    }
    if (edge) {
        double lw = line_width(u, number_prop(patch, "LineWidth", 0.5));
        cairo_set_source_rgb(cr, (*edge)[0], (*edge)[1], (*edge)[2]);
        cairo_set_line_width(cr, lw);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        set_line_style(cr, text_prop(patch, "LineStyle"), lw, u);
        cairo_stroke_preserve(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    cairo_new_path(cr);
    // The winding rule is restored, so later fills on the context are unaffected.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

}  // namespace detail

// Nothing is drawn for a missing handle, a non-line or an invisible line. The same holds for an
// axes with an empty plot box or a line whose newest point is a gap. The negated tests also reject
// a NaN width or height.
void draw_last_point(cairo_t* cr, gfx::Handle line, double fig_w, double fig_h, double scale) {
    const gfx::Tree& t = gfx::tree();
    if (!t.exists(line) || t.type_of(line) != gfx::Type::Line) return;
    const gfx::Object& o = t.object(line);
    if (detail::text_prop(o, "Visible") == "off") return;
    detail::AxesFrame f = detail::make_frame(o.parent, fig_w, fig_h);
    if (!(f.w > 0) || !(f.h > 0)) return;
    detail::Units u = detail::units_for(cr, scale);
    std::vector<Pt> pts = device_points(f, o);
    if (pts.empty() || !finite(pts.back())) return;
    cairo_save(cr);
    cairo_rectangle(cr, f.x0, f.y0, f.w, f.h);
    cairo_clip(cr);
    std::string style = detail::text_prop(o, "LineStyle");
    detail::Rgb color = detail::color_prop(o, "Color").value_or(detail::Rgb{0, 0, 1});
    // The joining segment needs the point before to be finite too; after a gap only the marker is
    // drawn.
    if (style != "none" && pts.size() > 1 && finite(pts[pts.size() - 2])) {
        double lw = detail::line_width(u, detail::number_prop(o, "LineWidth", 0.5));
        Pt a = pts[pts.size() - 2], b = pts.back();
        // The segment is clipped to 2*lw beyond the box; the clip set above trims the rest.
        if (clip_segment(a, b, f.x0 - 2 * lw, f.y0 - 2 * lw, f.x0 + f.w + 2 * lw,
                         f.y0 + f.h + 2 * lw)) {
            cairo_move_to(cr, a[0], a[1]);
            cairo_line_to(cr, b[0], b[1]);
            cairo_set_source_rgb(cr, color[0], color[1], color[2]);
            cairo_set_line_width(cr, lw);
            detail::set_line_style(cr, style, lw, u);
            cairo_stroke(cr);
        }
    }
    std::string marker = detail::text_prop(o, "Marker");
    if (marker != "none" && !marker.empty()) {
        const Pt& p = pts.back();
        // A marker centred beyond ±1e6 device units is skipped rather than clipped.
        if (std::fabs(p[0]) < 1e6 && std::fabs(p[1]) < 1e6) {
            cairo_new_path(cr);
            detail::add_marker_path(cr, marker, p[0], p[1], marker_size(o, u));
            detail::finish_markers(cr, o, f, u);
        }
    }
    // Restoring undoes the clip, source, width and dash set here.
    cairo_restore(cr);
}

}  // namespace rt::render
