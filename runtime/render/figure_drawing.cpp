// A figure's content: background, then each axes with its background, grids, content, frame,
// ticks, tick labels, axis labels and title.
#include <algorithm>
#include <cmath>

#include "runtime/graphics/axis_arithmetic.hpp"
#include "runtime/graphics/axis_limits.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/render/internal.hpp"
#include "runtime/render/render.hpp"

namespace rt::render {

namespace {

using namespace detail;

// Tick positions in data units for one axis: major ticks within the limits, minor ticks between
// them, and one label for each major tick, so after axis_ticks labels has as many entries as
// major.
struct AxisTicks {
    std::vector<double> major, minor;
    std::vector<std::string> labels;
};

// Splits at every '|' and keeps empty pieces: "a||b" gives {"a", "", "b"}, and a trailing bar
// gives an empty last piece.
std::vector<std::string> split_bars(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t bar = s.find('|', start);
        out.push_back(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

// The property names are built from the axis letter, e.g. 'X' gives "XTickMode". tol is a
// billionth of the span, so a tick that rounding puts just outside lo..hi still counts.
AxisTicks axis_ticks(const gfx::Object& ax, char axis, double lo, double hi) {
    AxisTicks t;
    double tol = (hi - lo) * 1e-9;
    std::string name(1, axis);
    // limits widened for equal units on a page differ from the window's
    auto own = gfx::limits(gfx::tree(), ax.handle, axis);
    // When the tick mode isn't manual and lo..hi differ from the limits stored for the axes by
    // more than tol, the stored ticks would not fit, so fresh ones come from nice_ticks over
    // lo..hi. Either way, non-finite ticks and ticks outside the range are dropped.
    bool widened = text_prop(ax, (name + "TickMode").c_str()) != "manual" &&
                   (std::fabs(own[0] - lo) > tol || std::fabs(own[1] - hi) > tol);
    for (double v : widened ? gfx::nice_ticks(lo, hi) : gfx::ticks(gfx::tree(), ax.handle, axis))
        if (std::isfinite(v) && v >= lo - tol && v <= hi + tol) t.major.push_back(v);

    const gfx::Value& given = prop(ax, (name + "TickLabel").c_str());
    // Labels count as manual when the mode says so or when any TickLabel value is set. Numbers are
    // formatted, rows are trimmed and a single string is cut at its bars; any other kind leaves
    // rows empty.
    bool manual = text_prop(ax, (name + "TickLabelMode").c_str()) == "manual" || !given.is_empty();
    std::vector<std::string> rows;
    if (manual) {
        if (given.is_numbers()) {
            for (double v : given.numbers()) rows.push_back(rt::num2str(v));
        } else if (given.kind() == gfx::Value::Kind::Rows) {
            for (const auto& r : given.rows()) rows.push_back(rt::trim(r));
        } else if (given.is_text() && !given.text().empty()) {
            rows = split_bars(given.text());
        }
    }
    // Manual labels are reused in turn when there are fewer of them than ticks: rows {"a","b"}
    // with four ticks give a, b, a, b. With no rows at all, every tick gets an empty label.
    for (std::size_t i = 0; i < t.major.size(); ++i) {
        if (manual)
            t.labels.push_back(rows.empty() ? std::string() : rows[i % rows.size()]);
        else
            t.labels.push_back(rt::num2str(t.major[i]));
    }

    // Minor ticks are built when either minor ticks or the minor grid is on. They need at least
    // two major ticks, because the first spacing sets the step.
    if (text_prop(ax, (name + "MinorTick").c_str()) == "on" ||
        text_prop(ax, (name + "MinorGrid").c_str()) == "on") {
        if (t.major.size() >= 2) {
            double step = t.major[1] - t.major[0];
            double mag = std::pow(10.0, std::floor(std::log10(step)));
            double mant = step / mag;
            // The step's mantissa picks the subdivision. A step of 0.2 has mag 0.1 and mantissa 2,
            // so it splits into 4 parts of 0.05. Steps of 1 or 5 split into 5 parts.
            int parts = std::fabs(mant - 2) < 1e-6 ? 4 : 5;
            double ms = step / parts;
            // k0 is the first multiple of ms at or past lo, counted from the first major tick, so
            // it may be negative and cover the stretch before that tick. The 1e-9 keeps an exact
            // hit from rounding up a whole step.
            double k0 = std::ceil((lo - t.major[0]) / ms - 1e-9);
            // The loop stops at 1000 minor ticks. Every parts-th k lands on a major tick and is
            // skipped; taking fmod of |k| keeps negative k right: with 5 parts, k = -5 gives r = 0
            // and is skipped, while k = -3 gives 3 and is kept.
            for (double k = k0; t.minor.size() < 1000; k += 1) {
                double v = t.major[0] + k * ms;
                if (v > hi + tol) break;
                double r = std::fmod(std::fabs(k), parts);
                if (r > 1e-9 && std::fabs(r - parts) > 1e-9) t.minor.push_back(v);
            }
        }
    }
    return t;
}

// Every how many ticks a label fits: labels that would run into each other are thinned
// evenly, the ticks themselves stay.
std::size_t label_step(const std::vector<double>& pos, const std::vector<double>& size,
                       double min_gap) {
    // Tries k = 1, 2, ... and returns the first k for which each k-th label, starting at the
    // first, stands clear of the next one: the centres must be at least half the two sizes plus
    // min_gap apart. Labels 40 wide, 30 apart, with gap 0 fail for k = 1 (30 < 40) and pass for k
    // = 2 (60 >= 40).
    for (std::size_t k = 1; k < pos.size(); ++k) {
        bool fits = true;
        for (std::size_t i = 0; fits && i + k < pos.size(); i += k)
            fits = std::fabs(pos[i + k] - pos[i]) >= (size[i] + size[i + k]) / 2 + min_gap;
        if (fits) return k;
    }
    // When no step fits, the step equals the label count, so only the first label is drawn; with
    // no positions the step is 1.
    return std::max<std::size_t>(pos.size(), 1);
}

// Size is FontSize points (10 when unset) converted by u.per_point, "demi" counts as bold, and the
// colour comes from the named axis colour, black when unset.
TextStyle axes_font(const gfx::Object& ax, const Units& u, const char* color_name) {
    TextStyle s;
    s.family = font_family(text_prop(ax, "FontName"));
    s.size = number_prop(ax, "FontSize", 10) * u.per_point;
    std::string weight = text_prop(ax, "FontWeight");
    s.bold = weight == "bold" || weight == "demi";
    s.color = color_prop(ax, color_name).value_or(Rgb{0, 0, 0});
    return s;
}

// The labels of one axis's major ticks, at `pos` along the axis and `cross` across it, thinned
// evenly where they would run into each other (`min_gap` apart at least). Returns how far they
// reach away from the axis, `out` included: the tallest label of an x axis, the widest of a y
// axis; 0 without ticks.
double draw_tick_labels(cairo_t* cr, const AxisTicks& t, const std::vector<double>& pos,
                        const TextStyle& style, bool x_axis, double cross, const char* halign,
                        const char* valign, double min_gap, double out) {
    // A first pass through draw_markup at the origin, with its last flag false, collects each
    // label's extent along the axis: width for x, height for y. label_step needs these before any
    // label is placed.
    std::vector<double> size;
    for (const std::string& label : t.labels) {
        const TextBox b =
            draw_markup(cr, text_markup(label, "none"), style, 0, 0, halign, valign, 0, false);
        size.push_back(x_axis ? b.width : b.height);
    }
    double reach = 0;
    const std::size_t step = label_step(pos, size, min_gap);
    // pos needs one entry per label; only every step-th label is drawn, starting with the first.
    for (std::size_t i = 0; i < t.labels.size(); i += step) {
        const TextBox b =
            draw_markup(cr, text_markup(t.labels[i], "none"), style, x_axis ? pos[i] : cross,
                        x_axis ? cross : pos[i], halign, valign, 0);
        // The reach is measured across the axis and includes out, so with outward ticks it also
        // covers the tick length.
        reach = std::max(reach, (x_axis ? b.height : b.width) + out);
    }
    return reach;
}

// Drawn at the middle of a device pixel, so one-pixel lines stay sharp on the screen.
double snap(double v, const Units& u, double lw) {
    // Only raster targets with whole-number line widths are snapped. An odd width centres the line
    // on a pixel (10.3 becomes 10.5); an even width puts it on a pixel edge (10.3 becomes 10).
    if (!u.raster || std::fabs(lw - std::round(lw)) > 1e-9) return v;
    return int(std::lround(lw)) % 2 ? std::floor(v) + 0.5 : std::round(v);
}

// Finds the text object whose handle the axes keep under `which`. It returns null when the
// property isn't a number, the handle no longer exists, the object is hidden or its string is
// empty, so the caller draws nothing for it.
const gfx::Object* label_object(const gfx::Object& ax, const char* which) {
    const gfx::Value& v = prop(ax, which);
    if (v.is_empty() || !v.is_numbers()) return nullptr;
    const gfx::Tree& t = gfx::tree();
    if (!t.exists(v.number())) return nullptr;
    const gfx::Object& o = t.object(v.number());
    if (text_prop(o, "Visible") == "off" || prop(o, "String").text().empty()) return nullptr;
    return &o;
}

// The label is centred horizontally at x and uses its own interpreter, style and rotation.
void draw_label(cairo_t* cr, const gfx::Object& text, const Units& u, double x, double y,
                const std::string& valign, double rotation) {
    draw_markup(cr, text_markup(prop(text, "String").text(), text_prop(text, "Interpreter")),
                text_style(text, u), x, y, "center", valign, rotation);
}

// Drawing order is background, grids, children, frame and ticks, tick labels, axis labels, then
// title, so each part lies over the earlier ones.
void draw_axes(cairo_t* cr, gfx::Handle handle, double width, double height, const Units& u) {
    const gfx::Tree& tr = gfx::tree();
    const gfx::Object& ax = tr.object(handle);
    // Axes outside the picture (the programs keep data in such axes) cost nothing.
    auto outer = position_box(handle, width, height);
    // The negated comparisons also reject NaN sizes. An axes box lying wholly outside the picture
    // returns before anything is drawn, including its title.
    if (!(outer[2] > 0) || !(outer[3] > 0) || outer[0] >= width || outer[1] >= height ||
        outer[0] + outer[2] <= 0 || outer[1] + outer[3] <= 0)
        return;
    AxesFrame f = make_frame(handle, width, height);
    if (!(f.w > 0) || !(f.h > 0)) return;
    // A hidden axes still draws its children and its title; only the background, grids, frame,
    // ticks, tick labels and axis labels depend on this flag.
    bool visible = text_prop(ax, "Visible") != "off";
    double lw = line_width(u, number_prop(ax, "LineWidth", 0.5));
    // The frame edges are snapped once, so the axis lines, grid lines and ticks share the same
    // pixel columns and rows.
    double left = snap(f.x0, u, lw), top = snap(f.y0, u, lw);
    double right = snap(f.x0 + f.w, u, lw), bottom = snap(f.y0 + f.h, u, lw);

    if (visible) {
        if (auto bg = color_prop(ax, "Color")) {
            cairo_set_source_rgb(cr, (*bg)[0], (*bg)[1], (*bg)[2]);
            // The background fills the unsnapped box, the same rectangle that later clips the
            // children.
            cairo_rectangle(cr, f.x0, f.y0, f.w, f.h);
            cairo_fill(cr);
        }
    }
    AxisTicks xt = axis_ticks(ax, 'X', f.xlo, f.xhi);
    AxisTicks yt = axis_ticks(ax, 'Y', f.ylo, f.yhi);
    Rgb xcolor = color_prop(ax, "XColor").value_or(Rgb{0, 0, 0});
    Rgb ycolor = color_prop(ax, "YColor").value_or(Rgb{0, 0, 0});

    // All positions go into one dotted path. Clearing the dash afterwards keeps later strokes
    // solid.
    auto grid = [&](const std::vector<double>& at, bool vertical, const Rgb& c) {
        cairo_new_path(cr);
        for (double v : at) {
            if (vertical) {
                double x = snap(f.px(v), u, lw);
                cairo_move_to(cr, x, top);
                cairo_line_to(cr, x, bottom);
            } else {
                double y = snap(f.py(v), u, lw);
                cairo_move_to(cr, left, y);
                cairo_line_to(cr, right, y);
            }
        }
        cairo_set_source_rgb(cr, c[0], c[1], c[2]);
        cairo_set_line_width(cr, lw);
        set_line_style(cr, ":", lw, u);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    };
    if (visible) {
        if (text_prop(ax, "XGrid") == "on") grid(xt.major, true, xcolor);
        if (text_prop(ax, "YGrid") == "on") grid(yt.major, false, ycolor);
        if (text_prop(ax, "XMinorGrid") == "on") grid(xt.minor, true, xcolor);
        if (text_prop(ax, "YMinorGrid") == "on") grid(yt.minor, false, ycolor);
    }

    // Content, oldest first so that newer objects lie on top.
    for (auto it = ax.children.rbegin(); it != ax.children.rend(); ++it) {
        const gfx::Object& c = tr.object(*it);
        if (c.label || text_prop(c, "Visible") == "off") continue;
        // Every child except text is clipped to the plot box; text is clipped only when its
        // Clipping is on, so it can show outside the box. The save and restore keep one child's
        // clip and state from reaching the next.
        bool clip = c.type != gfx::Type::Text || text_prop(c, "Clipping") == "on";
        cairo_save(cr);
        if (clip) {
            cairo_rectangle(cr, f.x0, f.y0, f.w, f.h);
            cairo_clip(cr);
        }
        // Children of any other type are skipped here.
        switch (c.type) {
            case gfx::Type::Line:
                draw_line(cr, f, c, u);
                break;
            case gfx::Type::Patch:
                draw_patch(cr, f, c, u);
                break;
            case gfx::Type::Image:
                draw_image(cr, f, c, u);
                break;
            case gfx::Type::Text:
                draw_text_object(cr, f, c, u);
                break;
            default:
                break;
        }
        cairo_restore(cr);
    }

    // xlabels_h and ylabels_w stay 0 for a hidden axes, which keeps the title right above the box.
    double gap = 3 * u.scale;
    double xlabels_h = 0, ylabels_w = 0;
    bool x_top = text_prop(ax, "XAxisLocation") == "top";
    bool y_right = text_prop(ax, "YAxisLocation") == "right";
    if (visible) {
        bool box = text_prop(ax, "Box") == "on";
        cairo_set_line_width(cr, lw);
        cairo_set_dash(cr, nullptr, 0, 0);
        // Square caps stretch each end by half the line width, so the frame's lines close at the
        // corners. Butt caps are set back once the ticks are stroked.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        // Tick length is 1% of the box's longer side: a 400 by 300 box gives ticks 4 long. Minor
        // ticks are half that.
        double tick = 0.01 * std::max(f.w, f.h);
        double dir = text_prop(ax, "TickDir") == "out" ? -1 : 1;  // 1: into the box
        double xaxis_y = x_top ? top : bottom, yaxis_x = y_right ? right : left;

        cairo_set_source_rgb(cr, xcolor[0], xcolor[1], xcolor[2]);
        cairo_new_path(cr);
        cairo_move_to(cr, left, xaxis_y);
        cairo_line_to(cr, right, xaxis_y);
        if (box) {
            cairo_move_to(cr, left, x_top ? bottom : top);
            cairo_line_to(cr, right, x_top ? bottom : top);
        }
        auto xticks = [&](const std::vector<double>& at, double len) {
            for (double v : at) {
                double x = snap(f.px(v), u, lw);
                cairo_move_to(cr, x, xaxis_y);
                // Device y grows downward, so on a bottom axis a tick pointing into the box goes
                // up (-1 * dir * len). TickDir "out" flips dir and sends it down. The ticks on the
                // opposite side of the box mirror this.
                cairo_line_to(cr, x, xaxis_y + (x_top ? 1 : -1) * dir * len);
                if (box) {
                    double other = x_top ? bottom : top;
                    cairo_move_to(cr, x, other);
                    cairo_line_to(cr, x, other + (x_top ? -1 : 1) * dir * len);
                }
            }
        };
        if (text_prop(ax, "XMinorTick") == "on") xticks(xt.minor, tick / 2);
        xticks(xt.major, tick);
        // The x frame lines and x ticks are stroked as one path in XColor; the y frame and ticks
        // follow in YColor.
        cairo_stroke(cr);

        cairo_set_source_rgb(cr, ycolor[0], ycolor[1], ycolor[2]);
        cairo_move_to(cr, yaxis_x, top);
        cairo_line_to(cr, yaxis_x, bottom);
        if (box) {
            cairo_move_to(cr, y_right ? left : right, top);
            cairo_line_to(cr, y_right ? left : right, bottom);
        }
        auto yticks = [&](const std::vector<double>& at, double len) {
            for (double v : at) {
                double y = snap(f.py(v), u, lw);
                cairo_move_to(cr, yaxis_x, y);
                cairo_line_to(cr, yaxis_x + (y_right ? -1 : 1) * dir * len, y);
                if (box) {
                    double other = y_right ? left : right;
                    cairo_move_to(cr, other, y);
                    cairo_line_to(cr, other + (y_right ? 1 : -1) * dir * len, y);
                }
            }
        };
        if (text_prop(ax, "YMinorTick") == "on") yticks(yt.minor, tick / 2);
        yticks(yt.major, tick);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);

        double out = dir < 0 ? tick : 0;  // ticks pointing outwards push the labels away
        std::vector<double> xpos, ypos;
        for (double v : xt.major) xpos.push_back(f.px(v));
        for (double v : yt.major) ypos.push_back(f.py(v));
        // X labels are centred on their ticks and kept 2 * gap apart, so crowded labels get
        // thinned. Y labels only need to not overlap. The returned reaches place the axis labels
        // below.
        xlabels_h = draw_tick_labels(cr, xt, xpos, axes_font(ax, u, "XColor"), true,
                                     x_top ? top - gap - out : bottom + gap + out, "center",
                                     x_top ? "bottom" : "top", 2 * gap, out);
        ylabels_w = draw_tick_labels(cr, yt, ypos, axes_font(ax, u, "YColor"), false,
                                     y_right ? right + gap + out : left - gap - out,
                                     y_right ? "left" : "right", "middle", 0, out);

        double cx = f.x0 + f.w / 2, cy = f.y0 + f.h / 2;
        if (const gfx::Object* xl = label_object(ax, "XLabel")) {
            // The x label sits past the tick labels with one gap on each side: at bottom 300, gap
            // 3 and labels 12 high, it sits at y 318.
            double y = x_top ? top - gap - xlabels_h - gap : bottom + gap + xlabels_h + gap;
            draw_label(cr, *xl, u, cx, y, x_top ? "bottom" : "top",
                       number_prop(*xl, "Rotation", 0));
        }
        if (const gfx::Object* yl = label_object(ax, "YLabel")) {
            double x = y_right ? right + gap + ylabels_w + gap : left - gap - ylabels_w - gap;
            double rot = number_prop(*yl, "Rotation", 90);
            // the caption's foot faces the axes, whichever way it is turned
            bool up_left = std::sin(rot * 3.14159265358979 / 180) > 0;
            draw_label(cr, *yl, u, x, cy, y_right == up_left ? "top" : "bottom", rot);
        }
    }
    if (const gfx::Object* tl = label_object(ax, "Title")) {
        // The title sits above the box. It is raised past the x tick labels and gaps only when the
        // x axis is at the top and the axes is visible.
        double y = top - gap - (visible && x_top ? xlabels_h + gap : 0);
        draw_label(cr, *tl, u, f.x0 + f.w / 2, y, "bottom", number_prop(*tl, "Rotation", 0));
    }
}

}  // namespace

void draw_figure(cairo_t* cr, gfx::Handle fig, double width, double height, double scale) {
    // Same as the full overload with default DrawOptions.
    draw_figure(cr, fig, width, height, scale, DrawOptions{});
}

void draw_figure(cairo_t* cr, gfx::Handle fig, double width, double height, double scale,
                 const DrawOptions& options) {
    const gfx::Tree& t = gfx::tree();
    // Missing handles and handles that aren't figures draw nothing.
    if (!t.exists(fig) || t.type_of(fig) != gfx::Type::Figure) return;
    Units u = units_for(cr, scale);
    cairo_save(cr);
    // White when the options ask for it; otherwise the figure's Color, or grey 0.8 when that is
    // unset.
    Rgb bg{1, 1, 1};
    if (!options.white_background)
        bg = color_prop(t.object(fig), "Color").value_or(Rgb{0.8, 0.8, 0.8});
    cairo_set_source_rgb(cr, bg[0], bg[1], bg[2]);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    const auto& kids = t.object(fig).children;
    // Children are walked oldest first, so newer axes cover older ones. Only axes are drawn, each
    // inside its own save and restore.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const gfx::Object& o = t.object(*it);
        if (o.type != gfx::Type::Axes) continue;
        cairo_save(cr);
        draw_axes(cr, *it, width, height, u);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    // Controls are painted after the figure's state is restored, given the picture size and
    // u.scale, and only when the options hold a painter.
    if (options.paint_controls) {
        cairo_save(cr);
        options.paint_controls(cr, width, height, u.scale);
        cairo_restore(cr);
    }
}

}  // namespace rt::render
