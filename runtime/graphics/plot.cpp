// Plotting helpers on the object tree: line styles, newplot, plot, imagesc, subplot
// and axis equal.
#include "runtime/graphics/plot.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/error.hpp"

namespace rt::gfx {

// Reads the text once from left to right, and each of colour, line style and marker may appear
// only once: "r-b" or "--:" throws because the second colour or style repeats one already taken.
// Spaces are skipped, and any other character throws.
LineSpec parse_linespec(std::string_view spec) {
    LineSpec s;
    std::string style, marker;
    auto bad = [&] { return Error("Invalid line style '" + std::string(spec) + "'."); };
    for (std::size_t i = 0; i < spec.size();) {
        char c = spec[i];
        if (c == '-' || c == ':') {
            if (!style.empty()) throw bad();
            // A '-' followed by '-' or '.' is taken as the two-character style. So "-.o" gives
            // style "-." and marker "o", while ".-" gives marker "." and style "-".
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
            s.color = color_from(Value(std::string(1, c)));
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
    // For example, "x" gives marker "x" and line style "none", and "" gives marker "none" and line
    // style "-".
    s.marker = marker.empty() ? "none" : marker;
    // a marker alone draws no connecting line
    s.line_style = !style.empty() ? style : marker.empty() ? "-" : "none";
    return s;
}

Handle newplot(Handle ax) {
    Tree& t = tree();
    // With no axes given, the figure's own NextPlot decides first: "replace" clears the whole
    // figure, and then gca finds or makes the axes.
    if (!ax) {
        Handle fig = gcf();
        if (t.get(fig, "NextPlot").text() == "replace") clf(fig);
        ax = gca();
    }
    std::string next = t.get(ax, "NextPlot").text();
    if (next == "add") return ax;
    // The content is collected before anything is removed, because remove changes the children
    // list that the loop would otherwise walk. Objects marked as labels (title, xlabel, ylabel)
    // stay.
    std::vector<Handle> content;
    for (Handle c : t.object(ax).children)
        if (!t.object(c).label) content.push_back(c);
    for (Handle c : content) t.remove(c);
    // Only "replace" also returns the modes, tick labels and directions to their defaults;
    // "replacechildren" stops after deleting the content.
    if (next == "replace") {
        t.set(ax, {{"XLimMode", "auto"},
                   {"YLimMode", "auto"},
                   {"XTickMode", "auto"},
                   {"YTickMode", "auto"},
                   {"XTickLabelMode", "auto"},
                   {"YTickLabelMode", "auto"},
                   {"XTickLabel", Value()},
                   {"YTickLabel", Value()},
                   {"XDir", "normal"},
                   {"YDir", "normal"},
                   {"DataAspectRatioMode", "auto"}});
    }
    return ax;
}

Handle plot(Handle ax, const std::vector<double>& x, const std::vector<double>& y,
            std::string_view spec, const Props& props) {
    // Lengths are checked before newplot, so a bad call leaves the axes as they were.
    if (!x.empty() && x.size() != y.size()) throw Error("Vectors must be the same lengths.");
    LineSpec ls = parse_linespec(spec);
    ax = newplot(ax);
    std::vector<double> xs = x;
    // With no x, y of 3 values is drawn against 1, 2, 3.
    if (xs.empty())
        for (std::size_t i = 0; i < y.size(); ++i) xs.push_back(double(i + 1));
    Props all{{"XData", Value(xs)},
              {"YData", Value(y)},
              {"LineStyle", ls.line_style},
              {"Marker", ls.marker}};
    // The caller's properties are appended after the line style's settings.
    if (ls.color) all.emplace_back("Color", Value{(*ls.color)[0], (*ls.color)[1], (*ls.color)[2]});
    all.insert(all.end(), props.begin(), props.end());
    return tree().create(Type::Line, ax, all);
}

Handle imagesc(Handle ax, const Value& cdata, const std::vector<double>& xdata,
               const std::vector<double>& ydata) {
    Tree& t = tree();
    std::size_t cols = 0, rows = 0;
    // The size comes from the picture's width and height or the matrix's columns and rows. Any
    // other value throws before the axes are touched.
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
    // Hold is read after newplot, so it is the state of the axes that are actually used.
    bool held = t.get(ax, "NextPlot").text() == "add";
    // one centre per column (row) stays as given; otherwise the first and last centres
    auto centres = [](const std::vector<double>& d, std::size_t n) {
        // For example, with 5 columns: no data gives {1, 5}; 5 values are kept; {2, 9} stays {2,
        // 9}; a single {3} gives {3, 7}.
        if (d.empty()) return std::vector<double>{1, double(std::max<std::size_t>(n, 1))};
        if (d.size() == n) return d;
        return std::vector<double>{d.front(), d.size() > 1 ? d.back() : d.front() + double(n) - 1};
    };
    std::vector<double> xd = centres(xdata, cols), yd = centres(ydata, rows);
    Handle h = t.create(Type::Image, ax,
                        {{"CData", cdata},
                         {"XData", Value(xd)},
                         {"YData", Value(yd)},
                         {"CDataMapping", cdata.is_picture() ? "direct" : "scaled"}});
    if (!held && cols > 0 && rows > 0) {
        // the picture upright and filling its axes
        auto edge = [](const std::vector<double>& d, std::size_t n) {
            double first = d.front(), last = d.back();
            // For example, centres {1, 5} over 5 columns give a half spacing of 4 / 4 / 2 = 0.5,
            // so XLim is {0.5, 5.5}. A single column gets half 0.5.
            double half = n > 1 ? std::fabs(last - first) / double(n - 1) / 2 : 0.5;
            return Value{std::min(first, last) - half, std::max(first, last) + half};
        };
        t.set(ax, {{"YDir", "reverse"}, {"XLim", edge(xd, cols)}, {"YLim", edge(yd, rows)}});
    }
    return h;
}

std::array<double, 4> subplot_position(int m, int n, int k) {
    // The grid fills the default axes area; neighbouring cells keep a gap of about 0.39 of a
    // cell for tick labels and titles.
    const double left = 0.13, bottom = 0.11, width = 0.775, height = 0.815, gap = 0.39;
    // Rows are counted from the top, so row 0 gets the highest y. For example, m=2, n=1, k=1: h =
    // 0.815 / 2.39 ≈ 0.341, y = 0.11 + 0.341 × 1.39 ≈ 0.584, w = 0.775.
    int row = (k - 1) / n, col = (k - 1) % n;
    double w = width / (n + (n - 1) * gap), h = height / (m + (m - 1) * gap);
    double x = left + col * w * (1 + gap);
    double y = bottom + (m - 1 - row) * h * (1 + gap);
    return {x, y, w, h};
}

Handle subplot(Handle fig, int m, int n, int k) {
    // The grid shape is checked before the cell, and k runs from 1 to m*n.
    if (m < 1 || n < 1) throw Error("Illegal plot number.");
    if (k < 1 || k > m * n) throw Error("Index exceeds number of subplots.");
    Tree& t = tree();
    if (!fig) fig = gcf();
    auto pos = subplot_position(m, n, k);
    // Only normalized axes whose four Position numbers all lie within 1e-6 of the cell are reused.
    // Any other axes are left alone.
    for (Handle c : t.object(fig).children) {
        if (t.type_of(c) != Type::Axes) continue;
        if (t.get(c, "Units").text() != "normalized") continue;
        std::vector<double> p = t.get(c, "Position").numbers();
        bool same = p.size() == 4;
        for (std::size_t i = 0; same && i < 4; ++i) same = std::fabs(p[i] - pos[i]) < 1e-6;
        if (same) {
            t.set(fig, "CurrentAxes", c);
            return c;
        }
    }
    return t.create(Type::Axes, fig,
                    {{"Units", "normalized"}, {"Position", Value{pos[0], pos[1], pos[2], pos[3]}}});
}

void axis_equal(Handle ax) {
    // The ratio and its manual mode are set in one call, so the ratio is kept rather than
    // recomputed.
    tree().set(ax, {{"DataAspectRatio", Value{1, 1, 1}}, {"DataAspectRatioMode", "manual"}});
}

}  // namespace rt::gfx
