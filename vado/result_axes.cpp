#include "vado/result_axes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/error.hpp"
#include "runtime/graphics/axis_limits.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/ui/dialogs.hpp"
#include "vado/main_window.hpp"
#include "vado/text_table.hpp"

namespace vado {

namespace gfx = rt::gfx;

namespace {

bool is_visible_line(gfx::Handle h) {
    return gfx::tree().type_of(h) == gfx::Type::Line && gfx::get(h, "Visible").text() == "on";
}

// [lo, hi] rounded outwards to whole numbers; a range that comes out as one number is widened
// by 1 on each side, since axes cannot show an empty range.
gfx::Value whole_limits(double lo, double hi) {
    double a = std::floor(lo), b = std::ceil(hi);
    if (a == b) {
        a -= 1;
        b += 1;
    }
    return gfx::Value{a, b};
}

// The program's title, small and grey at the lower right inside the axes.
void draw_caption(gfx::Handle ad) {
    gfx::remove(gfx::findobj(ad, {{"Tag", kCaptionTag}}));
    gfx::text(ad, {{"Units", "normalized"},
                   {"Position", gfx::Value{0.99, 0.01, 0}},
                   {"String", std::string(kProgramTitle)},
                   {"HorizontalAlignment", "right"},
                   {"VerticalAlignment", "bottom"},
                   {"FontSize", 8},
                   {"Color", gfx::Value{0.55, 0.55, 0.55}},
                   {"Interpreter", "none"},
                   {"Tag", kCaptionTag}});
}

// The right-hand scale of the second curves, which are drawn at half their value: "-" and
// twice the tick for the ticks up to the first one at or above the curves' maximum, and the
// second quantity's name beside the axes at half that maximum.
void right_hand_scale(gfx::Handle ad, const std::vector<gfx::Handle>& visible,
                      const std::string& figname, const std::string& var_y) {
    const std::vector<double> ticks = gfx::ticks(gfx::tree(), ad, 'Y');
    const double right = gfx::limits(gfx::tree(), ad, 'X')[1];
    const gfx::Value font_size = gfx::get(ad, "FontSize");
    double M = 0;
    for (gfx::Handle h : visible)
        if (gfx::get(h, "Tag").text().starts_with("2"))
            for (double v : std::vector<double>(gfx::get(h, "YData").numbers()))
                if (v > M) M = v;
    const auto below =
        std::size_t(std::count_if(ticks.begin(), ticks.end(), [M](double t) { return t < M; }));
    const std::string tag = "YTicks2" + figname;
    gfx::remove(gfx::findobj({{"Tag", tag}}));
    for (std::size_t i = 0; i < std::min(below + 1, ticks.size()); ++i)
        gfx::text(ad, {{"Position", gfx::Value{right, ticks[i], 0}},
                       {"String", "-" + rt::num2str(2 * ticks[i])},
                       {"FontSize", font_size},
                       {"HorizontalAlignment", "left"},
                       {"FontWeight", "bold"},
                       {"Tag", tag}});
    // The names come padded as the popup keeps them; the blanks would only push the centred
    // labels off their middle.
    const auto slash = var_y.find('/');
    gfx::ylabel(ad, rt::trim_right(var_y.substr(0, slash)));
    // A fortieth of the right limit beyond the axes. The numbers have their size in points, so
    // on a narrow window or page they reach past that place; the drawing then moves the turned
    // label right, clear of them.
    gfx::text(ad, {{"Position", gfx::Value{1.025 * right, M / 2, 0}},
                   {"String", slash == std::string::npos ? std::string()
                                                         : rt::trim_right(var_y.substr(slash + 1))},
                   {"Rotation", 270},
                   {"FontSize", font_size},
                   {"HorizontalAlignment", "center"},
                   {"VerticalAlignment", "middle"},
                   {"FontWeight", "bold"},
                   {"Tag", tag}});
}

}  // namespace

VisibleCurves ax_lims(gfx::Handle ad, int ly, const std::string& figname,
                      const std::string& var_y) {
    std::vector<gfx::Handle> visible;
    for (gfx::Handle h : gfx::tree().object(ad).children)
        if (is_visible_line(h)) visible.push_back(h);

    // Lines without points (the dots of a very short run) and values that are no numbers
    // leave the limits alone.
    double min_x = 1000000, min_y = 1000000, max_x = 0, max_y = 0;
    const double room = visible.size() > 1 ? 1.05 : 1.0;
    bool any_x = false, any_y = false;
    for (gfx::Handle h : visible) {
        const gfx::Value xs = gfx::get(h, "XData"), ys = gfx::get(h, "YData");
        for (double v : xs.numbers())
            if (std::isfinite(v)) {
                min_x = std::min(min_x, v);
                max_x = std::max(max_x, v);
                any_x = true;
            }
        for (double v : ys.numbers())
            if (std::isfinite(v)) {
                min_y = std::min({min_y, v, 0.0});
                max_y = std::max(max_y, room * v);
                any_y = true;
            }
    }
    if (any_x && any_y) {
        gfx::set(ad, {{"XLim", whole_limits(min_x, max_x)},
                      {"YLim", whole_limits(min_y, max_y)},
                      {"XMinorTick", "off"},
                      {"YMinorTick", "on"},
                      {"YMinorGrid", "off"},
                      {"YGrid", "on"},
                      {"XGrid", "on"},
                      {"Box", "on"}});
        if (ly == 2)
            right_hand_scale(ad, visible, figname, var_y);
        else
            gfx::ylabel(ad, rt::trim_right(var_y));
    }
    draw_caption(ad);

    VisibleCurves out;
    for (gfx::Handle h : visible) {
        if (gfx::get(h, "Marker").text() != "none") continue;
        out.lines.push_back(h);
        out.x.push_back(gfx::get(h, "XData").numbers());
        out.y.push_back(gfx::get(h, "YData").numbers());
    }
    return out;
}

rt::script::Outs ax_lims_operation(const rt::script::Args& in, int) {
    const gfx::Handle ad = in[0].number();
    if (!gfx::tree().exists(ad) || gfx::tree().type_of(ad) != gfx::Type::Axes)
        throw rt::Fault("ax_lims: the first input must be axes.");
    const VisibleCurves c = ax_lims(ad, int(in[1].number()), in[2].text(), in[3].text());
    std::size_t longest = 0;
    for (const auto& v : c.x) longest = std::max(longest, v.size());
    auto padded = [&](const std::vector<std::vector<double>>& cols) {
        gfx::Matrix m(longest, cols.size(), std::numeric_limits<double>::quiet_NaN());
        for (std::size_t j = 0; j < cols.size(); ++j)
            for (std::size_t i = 0; i < cols[j].size() && i < longest; ++i) m(i, j) = cols[j][i];
        return gfx::Value(std::move(m));
    };
    return {padded(c.x), padded(c.y), gfx::Value(c.lines)};
}

void toggle_vis(const std::string& tag) {
    for (const std::string& t : {tag, "2" + tag}) {
        const auto found = gfx::findobj({{"Tag", t}});
        if (found.empty()) continue;
        const bool all_on = std::all_of(found.begin(), found.end(), [](gfx::Handle h) {
            return gfx::get(h, "Visible").text() == "on";
        });
        gfx::set(found, {{"Visible", all_on ? "off" : "on"}});
    }
}

void ch_color(const std::string& tag) {
    const auto button = gfx::findobj({{"Tag", "PushColor" + tag}});
    if (button.empty()) return;
    const auto start = gfx::color_from(gfx::get(button.front(), "BackgroundColor"));
    const auto chosen = rt::ui::uisetcolor(start.value_or(rt::ui::Rgb{0, 0, 1}));
    if (!chosen) return;
    const gfx::Value colour{(*chosen)[0], (*chosen)[1], (*chosen)[2]};
    gfx::set(button, {{"BackgroundColor", colour}});
    gfx::set(gfx::findobj({{"Tag", "Diag" + tag}}), {{"Color", colour}});
    gfx::set(gfx::findobj({{"Tag", "2Diag" + tag}}), {{"Color", colour}});
}

}  // namespace vado
