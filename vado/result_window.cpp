/*
 * Draws runs of curves into result windows, one window per pair of axis choices from the main
 * window's popups. plot_diag finds or creates the window by its name, then either re-shows a run
 * already drawn under the same data tag or adds its line, a half-value second line with dots, and
 * a legend block of controls on the left. Every object of a run is tagged with the window name
 * plus the run's data tag, which the legend's callbacks pass to toggle_vis, ch_color and ax_lims.
 */
#include "vado/result_window.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/error.hpp"
#include "runtime/numeric/stats.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/zoom.hpp"
#include "vado/main_window.hpp"
#include "vado/result_axes.hpp"
#include "vado/text_table.hpp"
#include "vado/window_lookup.hpp"

namespace vado {

namespace gfx = rt::gfx;
using rt::num2str;
using rt::script::number_text;
using rt::script::quote;

namespace {

// The window's place in pixels and the legend font, from the root's screen rectangle.
struct ScreenLayout {
    gfx::Value position;
    double font_size = 0;
};

// With a screen of 0 0 1920 1080 the window sits at 96 54 with size 1728 by 972 pixels, and
// legends use a 15.12 pixel font.
ScreenLayout screen_layout() {
    const std::vector<double> s = gfx::get(gfx::kRoot, "ScreenSize").numbers();
    const double w = s.at(2) - s.at(0), h = s.at(3) - s.at(1);
    return {gfx::Value{0.05 * w, 0.05 * h, 0.9 * w, 0.9 * h}, 0.014 * h};
}

gfx::Value rgb_value(const Rgb& c) {
    return gfx::Value{c[0], c[1], c[2]};
}

double round2(double v) {
    return std::round(100 * v) / 100;
}

// The largest value of y (NaN skipped) and the x at its first occurrence; NaN for no values.
std::array<double, 2> peak(const std::vector<double>& x, const std::vector<double>& y) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (y.empty()) return {nan, nan};
    const auto m = rt::numeric::max_with_index(y);
    return {m.value, std::isnan(m.value) || m.index >= x.size() ? nan : x[m.index]};
}

std::string peak_text(const std::vector<double>& x, const std::vector<double>& y,
                      const std::string& y_unit, const std::string& x_unit) {
    // The text reads value, y unit, a slash, position, x unit; a peak of 123.456 at 45.678 shows
    // as 123.46 and 45.68.
    const auto p = peak(x, y);
    return num2str(round2(p[0])) + " " + y_unit + " / " + num2str(round2(p[1])) + " " + x_unit;
}

// The window of a pair of axis choices, with its axes, hold on and the three buttons.
gfx::Handle create_result_window(const TextTable& st, const std::string& figname,
                                 const ScreenLayout& screen, int x_choice, int y_choice, double k) {
    const gfx::Handle fig = gfx::figure({{"Name", figname},
                                         {"NumberTitle", "off"},
                                         {"Units", "pixels"},
                                         {"Position", screen.position}});
    // The tag "DiagAxes" plus the window name is how result_axes and the checkbox callbacks find
    // these axes again; hold keeps each new run's lines beside the earlier ones.
    const gfx::Handle ax =
        gfx::axes(fig, {{"Tag", "DiagAxes" + figname},
                        {"Position", gfx::Value{kResultAxesLeft, 0.12, 0.58, 0.78}}});
    gfx::hold(ax, true);
    const std::string number = number_text(fig);
    struct Button {
        const std::string& label;
        double left;
        std::string callback;
    };
    // Each callback is script text carrying the figure number; meanvis gets the figure, both axis
    // choices and k in one row. The labels refer into st, which outlives this loop.
    const Button buttons[] = {
        {st.meanvis, 0.35,
         "meanvis([" +
             number_text(std::vector<double>{fig, double(x_choice), double(y_choice), k}) + "])"},
        {st.exportascii, 0.65, "export_ascii(" + number + ")"},
        {st.printfig, 0.8, "print_fig(" + number + ")"},
    };
    for (const Button& b : buttons)
        gfx::uicontrol(fig, {{"Style", "pushbutton"},
                             {"Units", "normalized"},
                             {"String", b.label},
                             {"Position", gfx::Value{b.left, 0.025, 0.13, 0.03}},
                             {"Callback", b.callback}});
    return fig;
}

// x and y point at the caller's data and are read only while add_legend_block runs.
struct LegendBlock {
    std::string figname, data_tag, comment, y_name;
    std::string x_unit, y_unit1, y_unit2;
    const std::vector<double>* x;
    const std::vector<std::vector<double>>* y;
    Rgb colour;
    double k;
    double font_size;
};

// The legend block of a run below the blocks the window holds, then the squeeze that keeps
// every block inside the window from the tenth on.
void add_legend_block(gfx::Handle fig, const LegendBlock& blk) {
    const std::string frame_tag = blk.figname + "CommentFrame";
    const auto frames = gfx::findobj(fig, {{"Tag", frame_tag}});
    const std::size_t n = frames.size();
    // n counts the blocks already present. d is an existing frame's height over 0.09, so 1 until a
    // squeeze has shrunk the frames, and it scales every offset and height of the new block to
    // match theirs.
    const double d = n == 0 ? 1 : gfx::get(frames.front(), "Position").numbers().at(3) / 0.09;
    // Blocks step down by 0.1 from 0.87: the first at 0.87, the third at 0.67, the tenth and later
    // at -0.03, below the window until the squeeze further down pulls them in.
    const double b = 0.87 - 0.1 * double(std::min<std::size_t>(n, 9));
    auto pos = [&](double left, double bottom, double width, double height) {
        return gfx::Value{left, b + bottom * d, width, height * d};
    };
    const gfx::Value fs = blk.font_size;
    auto control = [&](gfx::Props props) {
        props.insert(props.begin(), {"Units", "normalized"});
        gfx::uicontrol(fig, props);
    };
    auto label = [&](const gfx::Value& where, const std::string& text) {
        control({{"Style", "text"},
                 {"Position", where},
                 {"String", text},
                 {"FontUnits", "pixels"},
                 {"FontSize", fs}});
    };
    const std::size_t curves = blk.y->size();
    const std::string run = blk.figname + blk.data_tag;

    control({{"Style", "frame"},
             {"Position", gfx::Value{0.001, b, 0.31, 0.09 * d}},
             {"Tag", frame_tag},
             {"FontUnits", "pixels"},
             {"FontSize", fs}});
    // The checkbox hides or shows both lines of the run and refits the axes, passing the run's
    // curve count as ly so a two-curve window redraws its right-hand scale.
    control({{"Style", "checkbox"},
             {"Position", pos(0.004, 0.05, 0.03, 0.03)},
             {"Value", 1},
             {"Tag", "Checkbox" + run},
             {"Callback", "toggle_vis('Diag" + quote(run) + "');ax_lims(findobj('Tag','DiagAxes" +
                              quote(blk.figname) + "')," + number_text(double(curves)) + ",'" +
                              quote(blk.figname) + "','" + quote(blk.y_name) + "');"}});
    control({{"Style", "edit"},
             {"Position", pos(0.04, 0.055, 0.26, 0.03)},
             {"String", blk.comment},
             {"BackgroundColor", gfx::Value{1, 1, 1}},
             {"ForegroundColor", gfx::Value{0, 0, 0}},
             {"FontUnits", "pixels"},
             {"FontSize", fs}});
    control({{"Style", "pushbutton"},
             {"Position", pos(0.004, 0.01, 0.03, 0.03)},
             {"BackgroundColor", rgb_value(blk.colour)},
             {"Tag", "PushColor" + run},
             {"Callback", "ch_color('" + quote(run) + "');"}});
    label(pos(0.035, 0.03, 0.155, 0.02), peak_text(*blk.x, (*blk.y)[0], blk.y_unit1, blk.x_unit));
    if (curves == 2)
        label(pos(0.035, 0.005, 0.155, 0.02),
              peak_text(*blk.x, (*blk.y)[1], blk.y_unit2, blk.x_unit));
    label(pos(0.19, 0.03, 0.118, 0.02), "k: " + num2str(blk.k));
    // The peak of x against itself is the largest x value of the run.
    label(pos(0.19, 0.005, 0.118, 0.02),
          "Max: " + num2str(round2(peak(*blk.x, *blk.x)[0])) + " " + blk.x_unit);

    // From the tenth block on, positions scale by (c-1)/c about the top at 0.87: for the tenth,
    // fac is 0.9, so the block at -0.03 moves to 0.06 with height 0.081 and the one at 0.77 moves
    // up to 0.78, keeping all inside the window.
    const double c = double(n + 1);
    if (c <= 9) return;
    const double fac = (c - 1) / c;
    // Legend controls are the figure's controls whose left edge lies left of the axes; all of them
    // get one font size, that of the last one in the child list scaled by fac.
    std::vector<gfx::Handle> legend;
    for (gfx::Handle h : gfx::tree().object(fig).children)
        if (gfx::tree().type_of(h) == gfx::Type::UIControl &&
            gfx::get(h, "Position").numbers().at(0) < kResultAxesLeft)
            legend.push_back(h);
    const double squeezed = gfx::get(legend.back(), "FontSize").number() * fac;
    for (gfx::Handle h : legend) {
        const auto p = gfx::get(h, "Position").numbers();
        gfx::set(h, {{"FontSize", squeezed},
                     {"Position", gfx::Value{p[0], 0.87 - (0.87 - p[1]) * fac, p[2], p[3] * fac}}});
    }
}

// Drops each blank that is followed by another, so runs of blanks shrink to one: "a   b" becomes
// "a b".
std::string squeeze_blanks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == ' ' && i + 1 < s.size() && s[i + 1] == ' ')) out += s[i];
    return out;
}

}  // namespace

std::string result_window_name(const TextTable& st, std::string_view x_name,
                               std::string_view y_name) {
    // The same pair of popup rows always gives the same name, which is how plot_diag finds an
    // existing window again.
    return squeeze_blanks(st.fig_diag + ": " + std::string(x_name) + " - " + std::string(y_name));
}

std::string axis_unit(std::string_view name, int which) {
    std::size_t open = std::string_view::npos, close = std::string_view::npos;
    // The nth "[" and the nth "]" are searched independently, each search starting after its
    // previous find. For "Power [kW] / Torque [Nm]", which 1 gives "kW" and which 2 gives "Nm";
    // fewer pairs than which, or a "]" before its "[", give an empty text.
    for (int i = 0; i < which; ++i) {
        open = name.find('[', open == std::string_view::npos ? 0 : open + 1);
        close = name.find(']', close == std::string_view::npos ? 0 : close + 1);
        if (open == std::string_view::npos || close == std::string_view::npos) return {};
    }
    if (close < open) return {};
    return std::string(name.substr(open + 1, close - open - 1));
}

std::string parameter_summary(const std::string& comment, const RunParameters& p, double k) {
    // The text serves both as a run's comment when komment is nonzero and as part of the data tag,
    // so runs with any differing parameter get different tags.
    return comment + " [ M: " + num2str(p.m) + "kg " + " FA: " + num2str(p.A) + "m² " +
           " Cw: " + num2str(p.cw) + "  R: " + num2str(p.r) + "  U: " + num2str(p.u) + "m " +
           " L#: " + num2str(p.l) + " FL: " + num2str(p.fl) + "s " + " S#: " + num2str(p.W) +
           "  k: " + num2str(k) + " ]";
}

std::optional<gfx::Handle> main_window_for_results() {
    // Without the main window an error dialog is shown, and the callers return without drawing or
    // writing.
    if (auto fig = find_window(kMainWindowTag)) return fig;
    rt::ui::errordlg(edition_messages().main_window_closed);
    return std::nullopt;
}

gfx::Handle result_axes(gfx::Handle fig) {
    const std::string name = gfx::get(fig, "Name").text();
    for (gfx::Handle h : gfx::findobj(fig, {{"Tag", "DiagAxes" + name}}))
        if (gfx::tree().type_of(h) == gfx::Type::Axes) return h;
    throw rt::Error("The window \"" + name + "\" is no result window.");
}

void plot_diag(const std::vector<double>& x, const std::vector<std::vector<double>>& y,
               const Rgb& colour, const std::string& comment_in, int x_choice, int y_choice,
               double k, const std::optional<std::string>& data_tag_in) {
    // The inputs are checked before any window is found or created, so a faulty call changes
    // nothing on screen.
    if (y.empty() || y.size() > 2)
        throw rt::Fault("plot_diag: a run has one or two curves, not " + num2str(double(y.size())) +
                        ".");
    for (const auto& curve : y)
        if (curve.size() != x.size())
            throw rt::Fault("plot_diag: every curve needs as many values as the abscissa.");
    if (!main_window_for_results()) return;
    const TextTable st = strings();
    const ScreenLayout screen = screen_layout();

    // Axis choices are 1-based rows of the main window's popups; their texts name the window and
    // supply the units.
    auto row = [](std::string_view tag, int choice) {
        const auto rows = gfx::get(main_control(tag), "String").rows();
        if (choice < 1 || std::size_t(choice) > rows.size())
            throw rt::Fault("plot_diag: there is no axis choice " + num2str(double(choice)) + ".");
        return rows[std::size_t(choice - 1)];
    };
    const std::string x_name = row("popup_xaxis", x_choice);
    const std::string y_name = row("popup_yaxis", y_choice);
    const std::string figname = result_window_name(st, x_name, y_name);

    gfx::Handle fig = 0;
    if (auto found = find_window_by("Name", figname)) {
        fig = *found;
        gfx::tree().set_current_figure(fig);
    } else {
        fig = create_result_window(st, figname, screen, x_choice, y_choice, k);
    }
    const gfx::Handle ax = result_axes(fig);

    const RunParameters p = get_par();
    // A comment equal to the text table's comment text counts as empty.
    std::string comment = comment_in == st.comment ? std::string() : comment_in;
    const std::string summary = parameter_summary(comment, p, k);
    std::string data_tag;
    if (data_tag_in) {
        data_tag = *data_tag_in;
    } else {
        const std::string recording = current_recording();
        if (p.komment != 0) comment = summary;
        // wav_kom 1 appends the recording's name after its last slash; "data/run3.wav" adds
        // "run3.wav".
        if (p.wav_kom == 1) {
            const auto slash = recording.find_last_of('/');
            comment += " " + (slash == std::string::npos ? recording : recording.substr(slash + 1));
        }
        data_tag = recording + summary + num2str(gfx::get(main_window(), "UserData").number());
    }

    const std::string run = figname + data_tag;
    const auto present = gfx::findobj(fig, {{"Tag", "Diag" + run}});
    // A run already drawn is made visible again and its checkbox ticked; no second line or legend
    // block is added.
    if (!present.empty()) {
        gfx::set(present, {{"Visible", "on"}});
        gfx::set(gfx::findobj(fig, {{"Tag", "Checkbox" + run}}), {{"Value", 1}});
        gfx::set(gfx::findobj(fig, {{"Tag", "2Diag" + run}}), {{"Visible", "on"}});
    } else {
        gfx::set(fig, {{"CurrentAxes", ax}});
        const gfx::Value xs(x);
        gfx::line(ax, {{"XData", xs},
                       {"YData", gfx::Value(y[0])},
                       {"Color", rgb_value(colour)},
                       {"LineStyle", "-"},
                       {"LineWidth", 1},
                       {"Tag", "Diag" + run}});
        add_legend_block(fig, {.figname = figname,
                               .data_tag = data_tag,
                               .comment = comment,
                               .y_name = y_name,
                               .x_unit = axis_unit(x_name, 1),
                               .y_unit1 = axis_unit(y_name, 1),
                               .y_unit2 = axis_unit(y_name, 2),
                               .x = &x,
                               .y = &y,
                               .colour = colour,
                               .k = k,
                               .font_size = screen.font_size});
        // The second curve is drawn at half its values, matching the right-hand scale that ax_lims
        // labels with doubled ticks.
        if (y.size() == 2) {
            gfx::set(fig, {{"CurrentAxes", ax}});
            std::vector<double> half(y[1].size());
            std::transform(y[1].begin(), y[1].end(), half.begin(), [](double v) { return v / 2; });
            gfx::line(ax, {{"XData", xs},
                           {"YData", gfx::Value(half)},
                           {"Color", rgb_value(colour)},
                           {"LineStyle", "-"},
                           {"LineWidth", 1},
                           {"Tag", "2Diag" + run}});
            // Every 36th of the run carries a dot; a run too short for that keeps an empty
            // dot line, so that each run of the window has its three lines.
            const auto s = std::size_t(std::round(double(x.size()) / 36));
            // For 360 points the step is 10 and the dots fall on indices 0, 10, ..., 350; for 17
            // points the step rounds to 0 and the dot line stays empty.
            std::vector<double> dot_x, dot_y;
            for (std::size_t i = 0; s > 0 && i < x.size(); i += s) {
                dot_x.push_back(x[i]);
                dot_y.push_back(half[i]);
            }
            gfx::line(ax, {{"XData", gfx::Value(dot_x)},
                           {"YData", gfx::Value(dot_y)},
                           {"Color", rgb_value(colour)},
                           {"LineStyle", "none"},
                           {"Marker", "."},
                           {"MarkerSize", 12},
                           {"Tag", "2Diag" + run}});
        }
    }

    // The axes are refitted after every plot, with ly the run's curve count, before the labels and
    // title are set and zoom is switched on.
    ax_lims(ax, int(y.size()), figname, y_name);
    gfx::xlabel(ax, rt::trim_right(x_name));
    gfx::title(ax, p.tit, {{"FontSize", 12}, {"FontWeight", "bold"}});
    rt::ui::zoom(fig, true);
}

rt::script::Outs plot_diag_operation(const rt::script::Args& in, int) {
    const std::vector<double>& x = in[0].numbers();
    const gfx::Matrix& m = in[1].matrix();
    std::vector<std::vector<double>> y;
    // Columns are curves when y has as many rows as x has values, except for a single row as long
    // as x, which is one curve; with x of 100 values, a 100 by 2 and a 2 by 100 matrix both give
    // two curves.
    const bool by_columns = m.rows == x.size() && !(m.rows == 1 && m.cols == x.size());
    if (by_columns) {
        // The matrix data are taken column by column, so column c is the slice starting at c times
        // rows.
        for (std::size_t c = 0; c < m.cols; ++c)
            y.emplace_back(m.data.begin() + std::ptrdiff_t(c * m.rows),
                           m.data.begin() + std::ptrdiff_t((c + 1) * m.rows));
    } else if (m.cols == x.size()) {
        for (std::size_t r = 0; r < m.rows; ++r) {
            y.emplace_back(m.cols);
            for (std::size_t c = 0; c < m.cols; ++c) y.back()[c] = m(r, c);
        }
    } else {
        throw rt::Fault("plot_diag: y must have as many rows as x has values.");
    }
    const auto& c = in[2].numbers();
    if (c.size() != 3) throw rt::Fault("plot_diag: the colour must be an RGB row.");
    std::optional<std::string> tag;
    // An eighth input gives the data tag; otherwise plot_diag builds one from the recording.
    if (in.size() > 7) tag = in[7].text();
    plot_diag(x, y, {c[0], c[1], c[2]}, in[3].text(), int(in[4].number()), int(in[5].number()),
              in[6].number(), tag);
    return {};
}

}  // namespace vado
