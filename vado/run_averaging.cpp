/*
 * Averages the ticked runs of one result window into a mean run. meanvis reads every visible line
 * of the window's axes and resamples each run's curves onto the range that all of them cover. It
 * averages them point by point, together with the runs' colours and the characters of their tags.
 * plot_diag then draws the mean under a tag built from those characters, the peaks and the mean's
 * name, so the same set of runs always yields the same tag.
 */
#include "vado/run_averaging.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/error.hpp"
#include "runtime/numeric/ranges.hpp"
#include "runtime/numeric/stats.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/signal/interp.hpp"
#include "runtime/ui/dialogs.hpp"
#include "vado/result_window.hpp"
#include "vado/text_table.hpp"

namespace vado {

namespace gfx = rt::gfx;

namespace {

// One line's points, with its Tag as code points so that tags can be averaged character by
// character.
struct LineData {
    std::vector<double> x, y;
    std::u32string tag;
    Rgb colour{};
};

LineData read_line(gfx::Handle h) {
    LineData d{gfx::get(h, "XData").numbers(),
               gfx::get(h, "YData").numbers(),
               rt::to_code_points(gfx::get(h, "Tag").text()),
               {}};
    // A Color that color_from cannot turn into RGB leaves the colour at zero.
    if (const auto c = gfx::color_from(gfx::get(h, "Color"))) d.colour = *c;
    return d;
}

// The abscissa every visible line covers: from the latest first value to the earliest last
// value, in the smallest mean step of the lines. Lines without points take no part.
std::vector<double> common_abscissa(const std::vector<LineData>& lines) {
    // Example: a line over 0..10 with 11 points (step 1) and one over 2..12 with 21 points (step
    // 0.5) give x1 = 2, x2 = 10 and step 0.5, which yields 17 points.
    double x1 = -std::numeric_limits<double>::infinity();
    double x2 = std::numeric_limits<double>::infinity();
    double step = std::numeric_limits<double>::infinity();
    for (const LineData& l : lines) {
        if (l.x.empty()) continue;
        x1 = std::max(x1, l.x.front());
        x2 = std::min(x2, l.x.back());
        if (l.x.size() > 1)
            step = std::min(step, (l.x.back() - l.x.front()) / double(l.x.size() - 1));
    }
    // Disjoint lines, or no line with two distinct end values, leave the abscissa empty, and
    // meanvis reports that as no common range.
    if (!(x1 <= x2) || !(step > 0) || !std::isfinite(step)) return {};
    return rt::numeric::range(x1, step, x2);
}

}  // namespace

void meanvis(const std::array<double, 4>& in) {
    if (!main_window_for_results()) return;
    const gfx::Handle fig = in[0];
    if (!gfx::tree().exists(fig) || gfx::tree().type_of(fig) != gfx::Type::Figure)
        throw rt::Error("meanvis: there is no window " + rt::num2str(fig) + ".");
    const gfx::Handle ax = result_axes(fig);

    std::vector<gfx::Handle> visible;
    for (gfx::Handle h : gfx::tree().object(ax).children)
        if (gfx::tree().type_of(h) == gfx::Type::Line && gfx::get(h, "Visible").text() == "on")
            visible.push_back(h);
    std::size_t ticked = 0;
    for (gfx::Handle h : gfx::findobj(fig, {{"Style", "checkbox"}}))
        if (gfx::get(h, "Value").number() == 1) ++ticked;
    // A two-curve run shows three lines (dots, second curve, first curve), so six visible lines
    // for two ticked runs mark a two-curve window. Any other count is read as one curve per run.
    const bool two_curves = visible.size() == 3 * ticked;
    const TextTable st = strings();
    if (ticked < 2) return;

    std::vector<LineData> lines;
    for (gfx::Handle h : visible) lines.push_back(read_line(h));
    const std::vector<double> x = common_abscissa(lines);
    if (x.empty()) {
        rt::ui::errordlg(edition_messages().no_common_range);
        return;
    }
    // The mean tag is only as long as the shortest tag among the visible lines.
    std::size_t lt = std::numeric_limits<std::size_t>::max();
    for (const LineData& l : lines) lt = std::min(lt, l.tag.size());

    // Runs in the order of the visible lines, newest first: a two-curve run lists its dots,
    // its second curve and then its first curve.
    const std::size_t per_run = two_curves ? 3 : 1;
    if (ticked * per_run > lines.size())
        throw rt::Fault("meanvis: the ticked runs do not match the visible curves.");
    std::vector<std::vector<double>> sums(two_curves ? 2 : 1, std::vector<double>(x.size(), 0));
    std::vector<double> code_sums(lt, 0);
    Rgb colour{0, 0, 0};
    for (std::size_t i = 0; i < ticked; ++i) {
        const LineData& first = lines[per_run * i + per_run - 1];
        const auto y1 = rt::signal::interp1_linear(first.x, first.y, x);
        for (std::size_t j = 0; j < x.size(); ++j) sums[0][j] += y1[j];
        if (two_curves) {
            const LineData& second = lines[per_run * i + 1];
            // The second curve is doubled because plot_diag halves a second curve when it draws
            // it, so the sum holds full values.
            const auto y2 = rt::signal::interp1_linear(first.x, second.y, x);
            for (std::size_t j = 0; j < x.size(); ++j) sums[1][j] += 2 * y2[j];
        }
        // The summed code points, divided by the run count and rounded, give the mean tag's
        // characters.
        for (std::size_t j = 0; j < lt; ++j) code_sums[j] += double(first.tag[j]);
        for (int c = 0; c < 3; ++c) colour[std::size_t(c)] += first.colour[std::size_t(c)];
    }
    const double n = double(ticked);
    std::vector<double> peaks;
    for (auto& curve : sums) {
        for (double& v : curve) v /= n;
        peaks.push_back(rt::numeric::max_with_index(curve).value);
    }
    std::u32string codes;
    for (double s : code_sums) codes.push_back(char32_t(std::lround(s / n)));
    std::string tag = rt::from_code_points(codes) + rt::num2str(peaks) + st.meanvis;
    std::erase(tag, '\'');
    for (double& c : colour) c /= n;

    plot_diag(x, sums, colour, st.meanvis, int(in[1]), int(in[2]), in[3], tag);
}

// The one argument is the row [window number, x choice, y choice, k]; nothing is returned.
rt::script::Outs meanvis_operation(const rt::script::Args& in, int) {
    const auto& v = in[0].numbers();
    if (v.size() != 4)
        throw rt::Fault("meanvis needs the row [window number, x choice, y choice, k].");
    meanvis({v[0], v[1], v[2], v[3]});
    return {};
}

}  // namespace vado
