// Plotting helpers on the object tree: line styles, newplot, plot, imagesc, subplot
// and axis equal.
#include "runtime/render/plot.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/error.hpp"

namespace rt::render {

// Scans character by character, taking one style ("-", "--", "-.", ":"), one colour letter and one
// marker letter in any order, with spaces ignored. A second item of the same kind, or any other
// character, throws. Example: "r--o" gives r, "--" and "o". ".-" gives the marker "." with style
// "-", while "-." is read as a style.
LineSpec parse_linespec(std::string_view spec) {
    LineSpec s;
    std::string style, marker;
    auto bad = [&] { return Error("Invalid line style '" + std::string(spec) + "'."); };
    for (std::size_t i = 0; i < spec.size();) {
        char c = spec[i];
        if (c == '-' || c == ':') {
            if (!style.empty()) throw bad();
            if (c == '-' && i + 1 < spec.size() && (spec[i + 1] == '-' || spec[i + 1] == '.')) {
                style = std::string(spec.substr(i, 2));
                i += 2;
            } else {
                style = std::string(1, c);
                ++i;
            }
            continue;
        }
        if (std::string_view("rgbcmykw").find(c) != std::string_view::npos) {
            if (s.color) throw bad();
            s.color = gfx::color_from(gfx::Value(std::string(1, c)));
            ++i;
            continue;
        }
        if (std::string_view(".ox+*sdv^<>ph").find(c) != std::string_view::npos) {
            if (!marker.empty()) throw bad();
            marker = std::string(1, c);
            ++i;
            continue;
        }
        if (c == ' ') {
            ++i;
            continue;
        }
        throw bad();
    }
    s.marker = marker.empty() ? "none" : marker;
    // a marker alone draws no connecting line
    s.line_style = !style.empty() ? style : marker.empty() ? "-" : "none";
    return s;
}

// With no axes given, a figure whose NextPlot is "replace" is cleared before the current axes is
// fetched. The axes' own NextPlot then decides: "add" keeps everything. Any other value removes
// every child that is not a label, and "replace" also returns limits, ticks, directions and aspect
// to automatic.
gfx::Handle newplot(gfx::Handle ax) {
    gfx::Tree& t = gfx::tree();
    if (!ax) {
        gfx::Handle fig = gfx::gcf();
        if (t.get(fig, "NextPlot").text() == "replace") gfx::clf(fig);
        ax = gfx::gca();
    }
    std::string next = t.get(ax, "NextPlot").text();
    if (next == "add") return ax;
    std::vector<gfx::Handle> content;
    for (gfx::Handle c : t.object(ax).children)
        if (!t.object(c).label) content.push_back(c);
    for (gfx::Handle c : content) t.remove(c);
    if (next == "replace") {
        t.set(ax, {{"XLimMode", "auto"},
                   {"YLimMode", "auto"},
                   {"XTickMode", "auto"},
                   {"YTickMode", "auto"},
                   {"XTickLabelMode", "auto"},
                   {"YTickLabelMode", "auto"},
                   {"XTickLabel", gfx::Value()},
                   {"YTickLabel", gfx::Value()},
                   {"XDir", "normal"},
                   {"YDir", "normal"},
                   {"DataAspectRatioMode", "auto"}});
    }
    return ax;
}

gfx::Handle plot(gfx::Handle ax, const std::vector<double>& x, const std::vector<double>& y,
                 std::string_view spec, const gfx::Props& props) {
    // An empty x is allowed and stands for 1..n, the same default that device_points uses.
    if (!x.empty() && x.size() != y.size()) throw Error("Vectors must be the same lengths.");
    LineSpec ls = parse_linespec(spec);
    ax = newplot(ax);
    std::vector<double> xs = x;
    if (xs.empty())
        for (std::size_t i = 0; i < y.size(); ++i) xs.push_back(double(i + 1));
    gfx::Props all{{"XData", gfx::Value(xs)},
                   {"YData", gfx::Value(y)},
                   {"LineStyle", ls.line_style},
                   {"Marker", ls.marker}};
    if (ls.color)
        all.emplace_back("Color", gfx::Value{(*ls.color)[0], (*ls.color)[1], (*ls.color)[2]});
    all.insert(all.end(), props.begin(), props.end());
    return gfx::tree().create(gfx::Type::Line, ax, all);
}

gfx::Handle imagesc(gfx::Handle ax, const gfx::Value& cdata, const std::vector<double>& xdata,
                    const std::vector<double>& ydata) {
    gfx::Tree& t = gfx::tree();
    std::size_t cols = 0, rows = 0;
    if (cdata.is_picture()) {
        cols = std::size_t(cdata.picture()->width);
        rows = std::size_t(cdata.picture()->height);
    } else if (cdata.is_numbers()) {
        cols = cdata.matrix().cols;
        rows = cdata.matrix().rows;
    } else {
        throw Error("The image data must be numbers or a picture.");
    }
    ax = newplot(ax);
    bool held = t.get(ax, "NextPlot").text() == "add";
    // No coordinates give 1..n. A single value v gives v..v+n-1. Otherwise the first and last
    // values are used. Example: 5 columns with no xdata give [1, 5].
    auto ends = [](const std::vector<double>& d, std::size_t n) {
        if (d.empty()) return std::vector<double>{1, double(std::max<std::size_t>(n, 1))};
        return std::vector<double>{d.front(), d.size() > 1 ? d.back() : d.front() + double(n) - 1};
    };
    std::vector<double> xd = ends(xdata, cols), yd = ends(ydata, rows);
    gfx::Handle h = t.create(gfx::Type::Image, ax,
                             {{"CData", cdata},
                              {"XData", gfx::Value(xd)},
                              {"YData", gfx::Value(yd)},
                              {"CDataMapping", cdata.is_picture() ? "direct" : "scaled"}});
    // Only when the axes is not held: Y is reversed so that row 1 is on top, and the limits reach
    // half a cell past the outer centres. Example: xd [1, 5] with 5 columns gives half = 4/4/2 =
    // 0.5 and XLim [0.5, 5.5].
    if (!held && cols > 0 && rows > 0) {
        // the picture upright and filling its axes
        auto edge = [](const std::vector<double>& d, std::size_t n) {
            double half = n > 1 ? std::fabs(d[1] - d[0]) / double(n - 1) / 2 : 0.5;
            return gfx::Value{std::min(d[0], d[1]) - half, std::max(d[0], d[1]) + half};
        };
        t.set(ax, {{"YDir", "reverse"}, {"XLim", edge(xd, cols)}, {"YLim", edge(yd, rows)}});
    }
    return h;
}

std::array<double, 4> subplot_position(int m, int n, int k) {
    // The grid fills the default axes area; neighbouring cells keep a gap of about 0.39 of a
    // cell for tick labels and titles.
    const double left = 0.13, bottom = 0.11, width = 0.775, height = 0.815, gap = 0.39;
    // k counts row by row from the top left. The cell width solves n*w + (n-1)*gap*w = width.
    // Example: m = 2, n = 1, k = 1 gives h = 0.815/2.39 ≈ 0.341 and y = 0.11 + 0.341*1.39 ≈ 0.584.
    int row = (k - 1) / n, col = (k - 1) % n;
    double w = width / (n + (n - 1) * gap), h = height / (m + (m - 1) * gap);
    double x = left + col * w * (1 + gap);
    double y = bottom + (m - 1 - row) * h * (1 + gap);
    return {x, y, w, h};
}

gfx::Handle subplot(gfx::Handle fig, int m, int n, int k) {
    if (m < 1 || n < 1) throw Error("Illegal plot number.");
    // k must lie in 1..m*n.
    if (k < 1 || k > m * n) throw Error("Index exceeds number of subplots.");
    gfx::Tree& t = gfx::tree();
    if (!fig) fig = gfx::gcf();
    auto pos = subplot_position(m, n, k);
    // An existing normalized axes whose Position matches the cell within 1e-6 becomes current and
    // is returned. Only when none matches is a new axes created at that Position.
    for (gfx::Handle c : t.object(fig).children) {
        if (t.type_of(c) != gfx::Type::Axes) continue;
        if (t.get(c, "Units").text() != "normalized") continue;
        std::vector<double> p = t.get(c, "Position").numbers();
        bool same = p.size() == 4;
        for (std::size_t i = 0; same && i < 4; ++i) same = std::fabs(p[i] - pos[i]) < 1e-6;
        if (same) {
            t.set(fig, "CurrentAxes", c);
            return c;
        }
    }
    return t.create(
        gfx::Type::Axes, fig,
        {{"Units", "normalized"}, {"Position", gfx::Value{pos[0], pos[1], pos[2], pos[3]}}});
}

// Mode "manual" is what plot_box checks for the equal-units adjustment. A later newplot with
// "replace" sets the mode back to "auto".
void axis_equal(gfx::Handle ax) {
    gfx::tree().set(ax,
                    {{"DataAspectRatio", gfx::Value{1, 1, 1}}, {"DataAspectRatioMode", "manual"}});
}

}  // namespace rt::render
