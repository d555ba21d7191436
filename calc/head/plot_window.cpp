/*
 * Draws a computed chamber in the plot window. The window tagged PlotFig is reused, or created
 * when there is none, and then cleared. The outline is drawn as a thin black line, followed by
 * each extra line and text the chamber carries. The two draw overloads, chosen through std::visit,
 * turn those elements into graphics properties. The axes then get a box, a grid, the chamber's x
 * limits and equal scaling, and the figure gets the paper settings that PlotSettings selects.
 */
#include "calc/head/plot_window.hpp"

#include <variant>

#include "runtime/graphics/object_tree.hpp"

namespace head {

namespace {

using rt::gfx::Handle;
using rt::gfx::Props;
using rt::gfx::Value;

void draw(Handle ax, const PlotLine& l) {
    Props p{{"XData", Value(l.x)}, {"YData", Value(l.y)}};
    // Only two styles are recognised: "b--" draws a dashed blue line and "x-" a solid line with x
    // markers. Any other string draws a solid line in the default colour.
    if (l.style == "b--") {
        p.emplace_back("Color", "b");
        p.emplace_back("LineStyle", "--");
    } else if (l.style == "x-") {
        p.emplace_back("LineStyle", "-");
        p.emplace_back("Marker", "x");
    } else {
        p.emplace_back("LineStyle", "-");
    }
    rt::gfx::line(ax, p);
}

void draw(Handle ax, const PlotText& t) {
    Props p{{"Position", Value({t.x, t.y, 0.0})},
            {"String", t.text},
            {"VerticalAlignment", t.valign},
            {"HorizontalAlignment", t.halign}};
    // Optional properties are added only when set, so a rotation of 0, an empty colour or bold
    // false keep the runtime's defaults.
    if (t.rotation != 0) p.emplace_back("Rotation", t.rotation);
    if (!t.color.empty()) p.emplace_back("Color", t.color);
    if (t.bold) p.emplace_back("FontWeight", "bold");
    rt::gfx::text(ax, p);
}

}  // namespace

void draw_chamber(const Chamber& c, PlotSettings settings) {
    const auto found = rt::gfx::findobj({{"Tag", "PlotFig"}});
    Handle fig;
    if (found.empty()) {
        fig = rt::gfx::figure({{"Name", "Head Plot"}, {"NumberTitle", "off"}, {"Tag", "PlotFig"}});
    } else {
        fig = found.front();
        rt::gfx::tree().set_current_figure(fig);
    }
    // Clearing removes the previous chamber, so each call shows only this one. Hold keeps the
    // outline while the drawing elements are added.
    rt::gfx::clf(fig);
    const Handle ax = rt::gfx::gca();
    rt::gfx::hold(ax, true);

    rt::gfx::line(ax, {{"XData", Value(c.outline.x)},
                       {"YData", Value(c.outline.y)},
                       {"Color", "k"},
                       {"LineStyle", "-"},
                       {"LineWidth", 0.1}});
    for (const PlotElement& e : c.drawing) std::visit([&](const auto& x) { draw(ax, x); }, e);

    rt::gfx::set(ax, {{"Box", "on"},
                      {"XGrid", "on"},
                      {"YGrid", "on"},
                      {"FontSize", 10.0},
                      {"XLim", Value({c.xlim[0], c.xlim[1]})}});
    // Axis "equal": a millimetre as long across as up.
    rt::gfx::set(ax,
                 {{"DataAspectRatio", Value({1.0, 1.0, 1.0})}, {"DataAspectRatioMode", "manual"}});

    // Kk sets centimetre units and A4 paper. Dd sets inches first, so its 11.1 by 7.7 paper
    // position on landscape a4letter is taken in inches. None leaves the figure as it is.
    switch (settings) {
        case PlotSettings::Kk:
            rt::gfx::set(fig, {{"Units", "centimeters"}, {"PaperType", "A4"}});
            break;
        case PlotSettings::Dd:
            rt::gfx::set(fig, {{"PaperUnits", "inches"}});
            rt::gfx::set(fig, {{"PaperType", "a4letter"},
                               {"PaperOrientation", "landscape"},
                               {"PaperPosition", Value({0.25, 0.25, 11.1, 7.7})}});
            break;
        case PlotSettings::None:
            break;
    }
}

}  // namespace head
