// CALCULATE: the port map developed on the bore wall, the chord outline with its corner
// construction, the result block, a window sized so that the port map shows at 1:1, and the
// print file.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "calc/fields.hpp"
#include "calc/portime/operations.hpp"
#include "calc/print_file.hpp"
#include "runtime/error.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/graphics/plot.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/ui/program.hpp"

namespace portime {

namespace {

namespace gfx = rt::gfx;
using gfx::Handle;
using gfx::Value;

using calc::field_text;
using calc::format_value;

// Reads one input field by its Tag; `label` only words the refusal, so the user sees the field's
// caption, as in "'Target RPM' must be a number." for the tag RPM.
double field_number(const char* tag, const char* label) {
    const std::optional<double> v = calc::field_number(tag);
    if (!v) throw rt::Error(std::string("'") + label + "' must be a number.");
    return *v;
}

double deg(double rad) {
    return rad * 180.0 / std::numbers::pi;
}

// Returns x followed by itself reversed, the reversed half negated when asked: {1, 2} with negate
// gives {1, 2, -2, -1}, which closes a half outline into a symmetric one.
std::vector<double> mirrored(const std::vector<double>& x, bool negate) {
    std::vector<double> out(x);
    for (auto it = x.rbegin(); it != x.rend(); ++it) out.push_back(negate ? -*it : *it);
    return out;
}

void black_line(Handle ax, std::vector<double> x, std::vector<double> y) {
    rt::gfx::plot(ax, x, y, "k", {{"LineWidth", 0.1}});
}

// Draws the port filled black from its right half: x is mirrored to the left and y repeated in
// reverse, so the polygon runs down one side and back up the other.
void port_patch(Handle ax, const std::vector<double>& x, const std::vector<double>& y) {
    gfx::patch(ax, {{"XData", Value(mirrored(x, true))},
                    {"YData", Value(mirrored(y, false))},
                    {"FaceColor", {0, 0, 0}},
                    {"LineStyle", "none"}});
}

// Reuses the window tagged PlotFig when there is one, so each calculation replaces the last plot
// instead of opening another; clf empties it either way.
Handle plot_window() {
    const auto found = gfx::findobj({{"Tag", "PlotFig"}});
    Handle fig;
    if (found.empty()) {
        fig = gfx::figure({{"Name", "Exhaust Plot"}, {"NumberTitle", "off"}, {"Tag", "PlotFig"}});
        // PaperUnits goes first so that the paper position below is read in inches.
        gfx::set(fig, {{"PaperUnits", "inches"}});
        gfx::set(fig, {{"PaperType", "a4letter"},
                       {"PaperOrientation", "landscape"},
                       {"PaperPosition", {0.25, 0.25, 11.1, 7.7}}});
    } else {
        fig = found.front();
        gfx::tree().set_current_figure(fig);
    }
    gfx::clf(fig);
    return fig;
}

}  // namespace

// Reads in a fixed order and stops at the first field that is not a number; each tag must match
// the Tag of an edit control in the input window, spelling included.
PortInput read_port_input() {
    PortInput in;
    in.stroke = field_number("Stroke", "Stroke");
    in.rod = field_number("Rod", "Rod");
    in.rpm = field_number("RPM", "Target RPM");
    in.bore = field_number("Bore", "Bore");
    in.exhaust_opening = field_number("ExhaustOpening", "Exhaust Opening");
    in.transfer_opening = field_number("TransferOpening", "Transfer Opening");
    in.exhaust_closing = field_number("ExhaustCloseing", "Exhaust Closeing");
    in.width_top = field_number("Width@Top", "Width at Top");
    in.width_transfer = field_number("Width@Transfer", "Width at Transfer");
    in.radius_up = field_number("RadiusUp", "Upper Radius (r1)");
    in.radius_down = field_number("RadiusDown", "Lower Radius (r2)");
    in.rounding = field_number("UpperRounding", "Rounding (r3)");
    return in;
}

// Timings are the open angle 360 - 2·st in degrees, so an st1 of 100° gives 160°; heights are the
// stroke minus the outline heights, which gives back the entered values.
std::vector<std::string> result_texts(const PortInput& in, const TimeArea& r) {
    const PortOutline& p = r.port;
    const std::string rpm = format_value(in.rpm, "%15.0frpm");
    return {
        "Timing Exhaust    : " + format_value(360 - 2 * deg(r.st1)) + "° /" +
            format_value(in.stroke - p.y1) + "mm",
        "Timing Transfer   : " + format_value(360 - 2 * deg(r.st2)) + "° /" +
            format_value(in.stroke - p.y2) + "mm",
        "Total Area        : " + format_value(r.total_area()) + "mm²",
        "Mean Exhaust-TA   : " + format_value(r.TAA) + " @ " + rpm,
        "Mean Blowdown-TA  : " + format_value(r.TAV) + " @ " + rpm,
        "Maximal Width     : " + format_value(2 * r.xm) + "mm / " +
            rt::num2str(2 * r.xm / in.bore * 100) + "%",
        "Closeing Exhaust  : " + format_value(in.stroke - p.y3) + "mm",
        "Width at Top      : " + format_value(2 * p.x1) + "mm",
        "Width at Transfer : " + format_value(2 * p.x2) + "mm",
        "Upper Radius      : " + format_value(in.radius_up) + "mm",
        "Lower Radius      : " + format_value(in.radius_down) + "mm",
        "Rounding          : " + format_value(in.rounding) + "mm",
    };
}

Handle draw_exhaust_plot(const PortInput& in, const TimeArea& r) {
    const Handle fig = plot_window();
    const PortOutline& p = r.port;
    const double str = in.stroke;
    const double w = in.bore * std::numbers::pi / 2;  // half the bore's circumference

    // Port map, developed on the cylinder wall.
    const Handle map = rt::gfx::subplot(fig, 2, 1, 1);
    gfx::hold(map, true);
    // Frame of the developed wall: half the circumference on each side of the centre, so a 63 mm
    // bore spans ±98.96 mm, from 0 up to the stroke.
    black_line(map, {-w, w, w, -w, -w}, {0, 0, str, str, 0});
    black_line(map, {w, -w}, {p.y2, p.y2});
    black_line(map, {0, 0}, {0, str});
    // The map uses xxx, the widths turned into arc lengths along the wall; the chord view below
    // uses the straight widths X.
    port_patch(map, r.xxx, r.Y);
    gfx::set(map, {{"Box", "on"},
                   {"XGrid", "on"},
                   {"YGrid", "on"},
                   {"Units", "normalized"},
                   {"FontSize", 10},
                   {"XLim", {-w, w}},
                   {"YLim", {0, str}}});
    rt::gfx::axis_equal(map);
    gfx::text(map, {{"Position", {0, p.y2, 0}},
                    {"String", "Port-Map"},
                    {"HorizontalAlignment", "center"},
                    {"FontSize", 10},
                    {"Color", "w"}});
    // The axes must be laid out before their limits and position are read back, since axis_equal
    // may change them.
    rt::ui::drawnow();
    const auto xlim = gfx::get(map, "XLim").numbers();
    const auto ylim = gfx::get(map, "YLim").numbers();
    const auto pos = gfx::get(map, "Position").numbers();

    // Chord outline with the corner construction in white.
    const Handle chord = rt::gfx::subplot(fig, 4, 1, 3);
    gfx::hold(chord, true);
    black_line(chord, {w, -w}, {p.y2, p.y2});
    black_line(chord, {w, -w}, {0, 0});
    port_patch(chord, r.X, r.Y);
    // For each side, white lines run from the point where a corner arc meets the straight flank to
    // the arc's centre and on to its top (r1) or bottom (r2).
    for (double s : {1.0, -1.0}) {
        rt::gfx::plot(chord, {s * p.xr1, s * p.c1x, s * p.c1x},
                      {p.yr1, p.c1y, p.c1y + in.radius_up}, "w", {{"LineWidth", 0.1}});
        rt::gfx::plot(chord, {s * p.xr2, s * p.c2x, s * p.c2x},
                      {p.yr2, p.c2y, p.c2y - in.radius_down}, "w", {{"LineWidth", 0.1}});
    }
    // The chord axes take the map's x-limits, so both views share one horizontal scale.
    gfx::set(
        chord,
        {{"Box", "on"}, {"XGrid", "on"}, {"YGrid", "on"}, {"FontSize", 10}, {"XLim", Value(xlim)}});
    gfx::text(chord, {{"Position", {0, p.y2, 0}},
                      {"String", "Chord"},
                      {"HorizontalAlignment", "center"},
                      {"FontSize", 10},
                      {"Color", "w"}});
    rt::gfx::axis_equal(chord);

    // The result block in the fixed-width font, so that the labels line up.
    const Handle block = rt::gfx::subplot(fig, 4, 1, 4);
    gfx::hold(block, true);
    const auto texts = result_texts(in, r);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Two columns of six: i = 0..5 go at x = 1 with y from 6 down to 1, i = 6..11 at x = 6
        // with y again from 6 down to 1.
        const double x = i < 6 ? 1 : 6, y = 6 - double(i % 6);
        gfx::text(block, {{"Position", {x, y, 0}},
                          {"String", texts[i]},
                          {"FontName", "FixedWidth"},
                          {"FontSize", 10}});
    }
    // These limits hold the text positions above, y 1 to 6 inside 0 to 7.
    gfx::set(block, {{"XLim", {0, 10}},
                     {"YLim", {0, 7}},
                     {"XTick", Value(std::vector<double>{})},
                     {"YTick", Value(std::vector<double>{})},
                     {"Color", "none"},
                     {"Box", "on"}});

    // 1:1: the window is as many centimetres wide and high as the port map's axes need to show
    // their limits in millimetres at a tenth.
    gfx::set(fig, {{"Units", "centimeters"}, {"PaperType", "A4"}});
    gfx::set(fig, {{"PaperUnits", "centimeters"}});
    // The map's span in mm divided by its normalized width is the window width in mm, then in cm:
    // a 197.9 mm span at 0.775 of the window gives 25.5 cm.
    const double width = (xlim[1] - xlim[0]) / pos[2] / 10;
    const double height = (ylim[1] - ylim[0]) / pos[3] / 10;
    // The paper position matches, so the print keeps the 1:1 scale.
    gfx::set(fig, {{"Position", {1, 1, width, height}}, {"PaperPosition", {1, 1, width, height}}});
    return map;
}

void calc_auslass() {
    // Every refusal ends the press with its sentence, which the user reads in the error dialog
    // that ends a callback: nothing is drawn and no print file written.
    const PortInput in = read_port_input();
    const std::string pf = field_text("PrintFile");
    // Called only for its throw; compute_time_area builds the outline again.
    port_outline(in);  // the width check: "x1 has to be larger than x2"
    if (auto problem = check_geometry(in)) throw rt::Error(*problem);
    const TimeArea r = compute_time_area(in);
    if (auto problem = check_results(r)) throw rt::Error(*problem);
    draw_exhaust_plot(in, r);
    // Finishes drawing before printing, so the file holds the completed plot.
    rt::ui::drawnow();
    // An empty print field means the plot is only shown.
    if (!pf.empty()) print_fig(pf);
}

void get_pdf_file() {
    calc::get_pdf_file(calc::print_file_filters(false));
}

void print_fig(const std::string& pf) {
    // No DXF writer is passed, and the window is brought up to date before it is written.
    calc::print_fig(pf, {.write_dxf = {}, .drawnow = true});
}

}  // namespace portime
