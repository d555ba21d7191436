// Result windows: the window of a pair of axis choices, its curves and legend blocks, the
// run identity, the axis limits and right-hand scale, and the legend's visibility and colour
// buttons reached through their callback strings.
#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>
#include <cmath>
#include <filesystem>

#include "result_fixture.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/script/operations.hpp"
#include "runtime/ui/language.hpp"
#include "runtime/ui/output.hpp"
#include "runtime/ui/zoom.hpp"
#include "vado/main_buttons.hpp"
#include "vado/operation_table.hpp"
#include "vado/result_axes.hpp"
#include "vado/result_window.hpp"
#include "vado/run_parameters.hpp"
#include "vado/text_table.hpp"
#include "vado_fixture.hpp"

namespace {

namespace gfx = rt::gfx;
using rt::ui::DialogKind;
using vado_test::by_edition;
using vado_test::ramp_run;
using vado_test::TestRun;

using ResultWindow = vado_test::ResultFixture;

TEST_F(ResultWindow, TheNameFollowsTheAxisChoicesInEveryEdition) {
    struct Case {
        int x, y;
        std::string name;
    };
    // Exact names for each edition, trailing spaces included, for a two-curve pair and a one-curve
    // pair.
    const Case cases[] = {
        {1, 1,
         by_edition("Diagramme: RPM [1/min] - Leistung[PS]/Drehm[Nm] ",
                    "Graphs: RPM [1/min] - Power [PS]/Torque [Nm]",
                    "Courbes: tr/min [1/min] - Puissance [CV]/Couple [Nm]")},
        {2, 11,
         by_edition("Diagramme: Zeit [s] - Getriebe Übersetzung [1/1]",
                    "Graphs: Time [s] - Gear Ration [1/1] ",
                    "Courbes: Temps [s] - Rapport de boite [1/1] ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // y choice 1 gets a two-curve run and y choice 11 a one-curve run.
        const TestRun run = ramp_run(
            40, 1000, 9000, c.y <= 2 ? std::vector<double>{30, 40} : std::vector<double>{30});
        vado::plot_diag(run.x, run.y, {0, 0, 1}, "", c.x, c.y, 1);
        // The search covers all windows; exactly one has this name.
        const auto found = gfx::findobj({{"Name", c.name}});
        ASSERT_EQ(found.size(), 1u);
        // result_window_name builds the same name from the text table and the two axis rows.
        EXPECT_EQ(gfx::get(found[0], "Name").text(),
                  vado::result_window_name(st_, row_x(c.x), row_y(c.y)));
    }
}

TEST_F(ResultWindow, AFirstRunOpensTheWindowOfItsPairAndLaterRunsJoinIt) {
    const TestRun run = ramp_run(40, 1000, 9000, {30});
    const std::size_t before = gfx::tree().figures().size();
    // This draws the first run of the pair x 1, y 3 with k 1.0123.
    vado::plot_diag(run.x, run.y, {0, 0, 1}, "", 1, 3, 1.0123);
    const gfx::Handle fig = window(1, 3);
    EXPECT_EQ(gfx::tree().figures().size(), before + 1);

    const std::vector<double> s = gfx::get(gfx::kRoot, "ScreenSize").numbers();
    const double w = s[2] - s[0], h = s[3] - s[1];
    EXPECT_EQ(gfx::get(fig, "NumberTitle").text(), "off");
    EXPECT_EQ(gfx::get(fig, "Units").text(), "pixels");
    // The window takes 5 % margins and 90 % of the screen's span. With ScreenSize {1, 1, 1920,
    // 1080}, w = 1919 and h = 1079, so the window sits at 95.95, 53.95 and measures 1727.1 by
    // 971.1 pixels.
    EXPECT_EQ(gfx::get(fig, "Position"), (gfx::Value{0.05 * w, 0.05 * h, 0.9 * w, 0.9 * h}));
    EXPECT_EQ(gfx::get(fig, "Tag").text(), "");

    const gfx::Handle ax = vado::result_axes(fig);
    // The axes begin at 0.35 of the width, leaving the left part to the legend blocks, which are
    // 0.31 wide.
    EXPECT_EQ(gfx::get(ax, "Position"), (gfx::Value{0.35, 0.12, 0.58, 0.78}));
    // Held axes keep earlier runs' lines when later runs are added.
    EXPECT_TRUE(gfx::is_held(ax));
    // Both sides are trimmed on the right, since axis row names may end in spaces.
    EXPECT_EQ(rt::trim_right(gfx::get(gfx::get(ax, "XLabel").number(), "String").text()),
              rt::trim_right(row_x(1)));
    // The Title property holds the title object's handle as a number.
    const gfx::Handle title = gfx::get(ax, "Title").number();
    EXPECT_EQ(gfx::get(title, "String").text(), std::string(vado::kProgramTitle));
    EXPECT_EQ(gfx::get(title, "FontSize").number(), 12);
    EXPECT_EQ(gfx::get(title, "FontWeight").text(), "bold");
    EXPECT_TRUE(rt::ui::zoom_is_on(fig));

    // Callbacks name the window by its handle's number.
    const std::string number = rt::num2str(fig);
    struct Button {
        std::string label;
        double left;
        std::string callback;
    };
    const Button buttons[] = {
        {st_.meanvis, 0.35, "meanvis([" + number + "  1  3  1.0123])"},
        {st_.exportascii, 0.65, "export_ascii(" + number + ")"},
        {st_.printfig, 0.8, "print_fig(" + number + ")"},
    };
    for (const Button& b : buttons) {
        const auto found = gfx::findobj(fig, {{"Style", "pushbutton"}, {"String", b.label}});
        ASSERT_EQ(found.size(), 1u) << b.label;
        // The three buttons share one row 0.025 from the bottom, 0.13 wide, with left edges at
        // 0.35, 0.65 and 0.8.
        EXPECT_EQ(gfx::get(found[0], "Position"), (gfx::Value{b.left, 0.025, 0.13, 0.03}));
        EXPECT_EQ(gfx::get(found[0], "Callback").text(), b.callback);
    }

    // The same pair again: the same window; another pair: another window.
    set_text("title_txt", "Second title");
    vado::plot_diag(run.x, ramp_run(40, 1000, 9000, {20}).y, {1, 0, 0}, "other", 1, 3, 1);
    EXPECT_EQ(gfx::tree().figures().size(), before + 1);
    // A second run of the same pair renews the existing title instead of opening a window.
    EXPECT_EQ(gfx::get(title, "String").text(), "Second title");
    // Two runs make two legend blocks.
    EXPECT_EQ(frames(fig).size(), 2u);
    // x choice 2 with the same y choice opens a new window with a block of its own.
    vado::plot_diag(run.x, run.y, {1, 0, 0}, "", 2, 3, 1);
    EXPECT_EQ(gfx::tree().figures().size(), before + 2);
    EXPECT_EQ(frames(window(2, 3)).size(), 1u);
}

TEST_F(ResultWindow, TheSummaryListsTheParametersExactly) {
    // With no comment, the summary begins with the space before the bracket.
    EXPECT_EQ(vado::parameter_summary("", vado::get_par(), 1),
              " [ M: 200kg  FA: 0.75m²  Cw: 0.5  R: 6.32  U: 1.325m  L#: 3 FL: 1s  S#: 1  k: 1 ]");
    // A decimal comma in the mass field is read as a point: 87,5 becomes 87.5.
    set_text("total_mass", "87,5");
    // The comment leads, and k is shown with all its digits.
    EXPECT_EQ(vado::parameter_summary("run", vado::get_par(), 0.98765),
              "run [ M: 87.5kg  FA: 0.75m²  Cw: 0.5  R: 6.32  U: 1.325m  L#: 3 FL: 1s  S#: 1  k: "
              "0.98765 ]");
}

TEST_F(ResultWindow, TheLegendCommentAndTheRunIdentityFollowTheSwitches) {
    const std::string summary = vado::parameter_summary("", vado::get_par(), 1);
    struct Case {
        std::string comment;
        double add_par, add_wav;
        std::string recording;
        // Set only for a mean curve; it then stands as that curve's identity.
        std::optional<std::string> tag;  // a mean curve's
        std::string shown, data_tag;
    };
    // The placeholder comment counts as none, so the first case shows nothing. A run's identity is
    // its full recording path, its comment, the summary and k, and it keeps the summary even with
    // the parameter switch off. The shown text adds the summary and, with the recording switch on,
    // the file name without its folder.
    const Case cases[] = {
        {st_.comment, 0, 0, "/runs/a.wav", {}, "", "/runs/a.wav" + summary + "1"},
        {st_.comment, 1, 0, "/runs/c.wav", {}, summary, "/runs/c.wav" + summary + "1"},
        {"", 0, 1, "/runs/b.wav", {}, " b.wav", "/runs/b.wav" + summary + "1"},
        {"hot",
         1,
         1,
         "/x/run 1.wav",
         {},
         "hot" + summary + " run 1.wav",
         "/x/run 1.wavhot" + summary + "1"},
        {"bare", 0, 1, "bare.wav", {}, "bare bare.wav", "bare.wavbare" + summary + "1"},
        {st_.meanvis, 1, 1, "/runs/a.wav", "mean of two", st_.meanvis, "mean of two"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        set_value("add_par_to_comment", c.add_par);
        set_value("add_wav_to_comment", c.add_wav);
        set_text("wav_file", c.recording);
        // The end value differs in each case, so each run brings other data.
        const TestRun run = ramp_run(40, 1000, 9000 + ++n, {30});
        vado::plot_diag(run.x, run.y, {0, 0, 1}, c.comment, 1, 3, 1, c.tag);
        const gfx::Handle fig = window(1, 3);
        const auto edits = gfx::findobj(fig, {{"Style", "edit"}});
        ASSERT_FALSE(edits.empty());
        // The first edit control shows the newest block's text.
        EXPECT_EQ(gfx::get(edits.front(), "String").text(), c.shown);
        const std::string figname = gfx::get(fig, "Name").text();
        const std::string& data_tag = c.data_tag;
        // Line, checkbox and colour button carry the same identity after their own prefixes, so
        // one identity reaches all three.
        EXPECT_EQ(gfx::findobj(fig, {{"Tag", "Diag" + figname + data_tag}}).size(), 1u);
        EXPECT_EQ(gfx::findobj(fig, {{"Tag", "Checkbox" + figname + data_tag}}).size(), 1u);
        EXPECT_EQ(gfx::findobj(fig, {{"Tag", "PushColor" + figname + data_tag}}).size(), 1u);
    }
}

TEST_F(ResultWindow, AnEqualRunIsShownAgainUntilTheCacheGenerationChanges) {
    set_text("wav_file", "/runs/a.wav");
    const TestRun first = ramp_run(40, 1000, 9000, {30});
    vado::plot_diag(first.x, first.y, {0, 0, 1}, "", 1, 3, 1);
    const gfx::Handle fig = window(1, 3);
    const gfx::Handle ax = vado::result_axes(fig);
    const gfx::Handle checkbox = gfx::findobj(fig, {{"Style", "checkbox"}}).front();
    // After its prefix, the checkbox's tag is the window name plus the identity, the same text the
    // line has after "Diag".
    const std::string tag = gfx::get(checkbox, "Tag").text().substr(std::string("Checkbox").size());
    // This hides the run as its callback would, and unticks the box to match.
    vado::toggle_vis("Diag" + tag);
    gfx::set(checkbox, {{"Value", 0}});

    // Other data and colour, same identity: the old curve comes back, nothing is added.
    const TestRun again = ramp_run(20, 2000, 5000, {50});
    // Same recording, comment, parameters and k give the same identity, although data and colour
    // differ.
    vado::plot_diag(again.x, again.y, {1, 0, 0}, "", 1, 3, 1);
    // No new line and no new block.
    EXPECT_EQ(lines(ax).size(), 1u);
    EXPECT_EQ(frames(fig).size(), 1u);
    const gfx::Handle line = lines(ax).front();
    // The hidden curve is shown again with its first data and colour, and its box is ticked again.
    EXPECT_EQ(gfx::get(line, "Visible").text(), "on");
    EXPECT_EQ(gfx::get(line, "YData").numbers(), first.y[0]);
    EXPECT_EQ(gfx::get(line, "Color"), (gfx::Value{0, 0, 1}));
    EXPECT_EQ(gfx::get(checkbox, "Value").number(), 1);

    // A cleared cache makes the same run a new curve with its own block.
    vado::clear_cache();
    vado::plot_diag(again.x, again.y, {1, 0, 0}, "", 1, 3, 1);
    EXPECT_EQ(lines(ax).size(), 2u);
    EXPECT_EQ(frames(fig).size(), 2u);
}

TEST_F(ResultWindow, LegendBlocksStandApartAndSqueezeFromTheTenthOn) {
    const std::vector<double> s = gfx::get(gfx::kRoot, "ScreenSize").numbers();
    // The full legend font size is 0.014 of the screen height.
    const double fs = 0.014 * (s[3] - s[1]);
    for (int i = 1; i <= 11; ++i) {
        set_text("comment_spect_diag", "run " + std::to_string(i));
        const TestRun run = ramp_run(40, 1000, 9000, {30.0 + i});
        vado::plot_diag(run.x, run.y, {0, 0, 1}, "run " + std::to_string(i), 1, 3, 1);
        const gfx::Handle fig = window(1, 3);
        const auto fr = frames(fig);  // newest first
        ASSERT_EQ(fr.size(), std::size_t(i));
        const double c = i;
        // Up to nine blocks stand 0.1 apart and are 0.09 high. From ten on, the span of nine
        // blocks is shared: ten blocks give a gap of 0.09, a height of 0.081 and 0.9 of the font
        // size.
        const double gap = i <= 9 ? 0.1 : 0.9 / c, height = i <= 9 ? 0.09 : 0.81 / c;
        const double font = i <= 9 ? fs : fs * 9 / c;
        for (int j = 0; j < i; ++j) {
            SCOPED_TRACE(std::to_string(i) + " blocks, block " + std::to_string(j + 1));
            // frames lists the newest first, so this index takes the j-th oldest block, which
            // stands j gaps below the top at 0.87.
            const auto p = gfx::get(fr[std::size_t(i - 1 - j)], "Position").numbers();
            EXPECT_NEAR(p[0], 0.001, 1e-12);
            EXPECT_NEAR(p[1], 0.87 - gap * j, 1e-12);
            EXPECT_NEAR(p[2], 0.31, 1e-12);
            EXPECT_NEAR(p[3], height, 1e-12);
            EXPECT_NEAR(gfx::get(fr[std::size_t(i - 1 - j)], "FontSize").number(), font, 1e-9);
        }
        // The newest block's controls lie inside its frame, scaled with it.
        const auto f = gfx::get(fr.front(), "Position").numbers();
        // The newest frame's height against a full block of 0.09; with ten blocks this ratio is
        // 0.9.
        const double d = f[3] / 0.09;
        const gfx::Handle checkbox = gfx::findobj(fig, {{"Style", "checkbox"}}).front();
        const auto cb = gfx::get(checkbox, "Position").numbers();
        // Inside the frame, the checkbox's offset of 0.05 and height of 0.03 are scaled by the
        // same ratio.
        EXPECT_NEAR(cb[1], f[1] + 0.05 * d, 1e-12);
        EXPECT_NEAR(cb[3], 0.03 * d, 1e-12);
    }
}

TEST_F(ResultWindow, PeakKAndMaxTextsShowTheRun) {
    // A one-curve run peaking at 31.234 PS at 6000.004 1/min; a two-curve run with both peaks.
    TestRun one = ramp_run(41, 1000, 9000, {31.234});
    // The peak sample is moved to 6000.004 with the value 31.2341.
    one.x[25] = 6000.004;
    one.y[0][25] = 31.2341;
    vado::plot_diag(one.x, one.y, {0, 0, 1}, "", 1, 3, 0.9876);
    // Peak value and position are rounded to two decimals (31.23 at 6000), k is shown as given,
    // and Max is the largest x.
    EXPECT_EQ(texts(window(1, 3)),
              (std::vector<std::string>{"31.23 " + unit_y(3, 1) + " / 6000 " + unit_x(1),
                                        "k: 0.9876", "Max: 9000 " + unit_x(1)}));

    const TestRun two = ramp_run(41, 1000, 9000.126, {40, 52.5});
    vado::plot_diag(two.x, two.y, {0, 0, 1}, "", 1, 1, 1);
    const std::string at = " / " + rt::num2str(std::round(100 * two.x[24]) / 100) + " ";
    // Both peak texts name the x of sample 24, rounded to two decimals. The largest x, 9000.126,
    // rounds to 9000.13.
    EXPECT_EQ(texts(window(1, 1)),
              (std::vector<std::string>{"40 " + unit_y(1, 1) + at + unit_x(1),
                                        "52.5 " + unit_y(1, 2) + at + unit_x(1), "k: 1",
                                        "Max: 9000.13 " + unit_x(1)}));
}

TEST_F(ResultWindow, ATwoCurveRunDrawsItsSecondCurveAtHalfValueWithDots) {
    struct Case {
        std::size_t n, step;
    };
    // Dot steps by sample count: no dots at 17, every sample at 18, every 2nd at 54, every 3rd at
    // 90 and every 139th at 5000.
    const Case cases[] = {{17, 0}, {18, 1}, {54, 2}, {90, 3}, {5000, 139}};
    double shift = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // Each case's run starts one higher and has its count as comment, so it is a run of its
        // own.
        const TestRun run = ramp_run(c.n, 1000 + ++shift, 9000, {40, 60});
        vado::plot_diag(run.x, run.y, {0, 0.5, 0}, std::to_string(c.n), 1, 1, 1);
        const gfx::Handle ax = vado::result_axes(window(1, 1));
        const auto l = lines(ax);  // newest first: dots, curve 2, curve 1
        const gfx::Handle dots = l[0], second = l[1], first = l[2];
        EXPECT_EQ(gfx::get(first, "YData").numbers(), run.y[0]);
        EXPECT_EQ(gfx::get(first, "LineWidth").number(), 1);
        std::vector<double> half;
        for (double v : run.y[1]) half.push_back(v / 2);
        EXPECT_EQ(gfx::get(second, "YData").numbers(), half);
        EXPECT_EQ(gfx::get(second, "LineStyle").text(), "-");
        EXPECT_EQ(gfx::get(second, "Marker").text(), "none");
        // Dots are drawn 12 points big, with no line between them.
        EXPECT_EQ(gfx::get(dots, "Marker").text(), ".");
        EXPECT_EQ(gfx::get(dots, "MarkerSize").number(), 12);
        EXPECT_EQ(gfx::get(dots, "LineStyle").text(), "none");
        // The dots share the second curve's tag, so the two are shown and hidden together.
        EXPECT_EQ(gfx::get(dots, "Tag"), gfx::get(second, "Tag"));
        // The second curve's tag is the first curve's tag with one more character in front.
        EXPECT_EQ(gfx::get(first, "Tag").text(), gfx::get(second, "Tag").text().substr(1));
        std::vector<double> dx, dy;
        // With step 0 there are no dots. Otherwise the dots are samples 0, step, 2·step and so on
        // below n, at half value.
        for (std::size_t i = 0; c.step > 0 && i < c.n; i += c.step) {
            dx.push_back(run.x[i]);
            dy.push_back(half[i]);
        }
        EXPECT_EQ(gfx::get(dots, "XData").numbers(), dx);
        EXPECT_EQ(gfx::get(dots, "YData").numbers(), dy);
        for (gfx::Handle h : {dots, second, first})
            EXPECT_EQ(gfx::get(h, "Color"), (gfx::Value{0, 0.5, 0}));
    }
}

TEST_F(ResultWindow, LimitsFollowTheVisibleLines) {
    struct Line {
        std::vector<double> x, y;
        bool visible = true;
    };
    struct Case {
        std::string what;
        std::vector<Line> lines;
        std::array<double, 2> xlim, ylim;
    };
    // x goes out to whole numbers: 1502.7 to 1502 and 9876.1 to 9877. y starts at 0 unless the
    // data go below it (-3.5 to -4), and its top is rounded up, 47.3 to 48. With two lines the top
    // first gets 5 %: 47.3 × 1.05 = 49.665, so 50. A hidden line counts for neither, a flat range
    // widens by 1 on each side, NaN is skipped, and an empty line still counts for the room: 2 ×
    // 1.05 = 2.1, so 3.
    const Case cases[] = {
        {"one line", {{{1502.7, 5000, 9876.1}, {3.2, 47.3, 20}}}, {1502, 9877}, {0, 48}},
        {"two lines: 5 % room",
         {{{1502.7, 9876.1}, {3.2, 47.3}}, {{2000, 3000}, {10, 20}}},
         {1502, 9877},
         {0, 50}},
        {"a hidden line takes no part",
         {{{1502.7, 9876.1}, {3.2, 47.3}}, {{2000, 30000}, {10, 200}, false}},
         {1502, 9877},
         {0, 48}},
        {"below zero", {{{1, 2, 3}, {-3.5, 4, 2}}}, {1, 3}, {-4, 4}},
        {"one whole x and y all 0", {{{3, 3}, {0, 0}}}, {2, 4}, {-1, 1}},
        {"an empty line and NaN", {{{}, {}}, {{0.5, NAN, 7.5}, {1, NAN, 2}}}, {0, 8}, {0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A bare window with bare axes, so only the case's lines take part.
        const gfx::Handle fig = gfx::figure();
        const gfx::Handle ax = gfx::axes(fig);
        for (const Line& l : c.lines)
            gfx::line(ax, {{"XData", gfx::Value(l.x)},
                           {"YData", gfx::Value(l.y)},
                           {"Visible", l.visible ? "on" : "off"}});
        vado::ax_lims(ax, 1, "W", "Power [PS]");
        EXPECT_EQ(gfx::get(ax, "XLim"), (gfx::Value{c.xlim[0], c.xlim[1]}));
        EXPECT_EQ(gfx::get(ax, "YLim"), (gfx::Value{c.ylim[0], c.ylim[1]}));
        for (const auto& [name, value] :
             std::vector<std::pair<std::string, std::string>>{{"XMinorTick", "off"},
                                                              {"YMinorTick", "on"},
                                                              {"YMinorGrid", "off"},
                                                              {"YGrid", "on"},
                                                              {"XGrid", "on"},
                                                              {"Box", "on"}})
            EXPECT_EQ(gfx::get(ax, name).text(), value) << name;
        // The y label is the one passed in.
        EXPECT_EQ(gfx::get(gfx::get(ax, "YLabel").number(), "String").text(), "Power [PS]");
        gfx::close(fig);
    }
}

// Called by name, ax_lims gives the x data, the y data and the lines, in that order: one
// column per visible line without markers, newest first, padded with NaN to the longest.
TEST_F(ResultWindow, AxLimsByNameGivesXxYyAndTheLines) {
    const gfx::Handle fig = gfx::figure();
    const gfx::Handle ax = gfx::axes(fig);
    const gfx::Handle older =
        gfx::line(ax, {{"XData", gfx::Value{1, 2, 3}}, {"YData", gfx::Value{4, 5, 6}}});
    // A line with markers is left out, as dots are.
    gfx::line(ax, {{"XData", gfx::Value{7}}, {"YData", gfx::Value{8}}, {"Marker", "."}});
    const gfx::Handle newer =
        gfx::line(ax, {{"XData", gfx::Value{10, 20}}, {"YData", gfx::Value{30, 40}}});
    // Three outputs are asked for through the table.
    const auto out = table_.call("ax_lims", {gfx::Value(ax), 1, "W", "Power [PS]"}, 3);
    ASSERT_EQ(out.size(), 3u);
    const auto column_text = [](const gfx::Value& v) { return rt::num2str(v.numbers()); };
    // Three rows for the longest line and one column for each kept line.
    ASSERT_EQ(out[0].matrix().rows, 3u);
    ASSERT_EQ(out[0].matrix().cols, 2u);
    // Column-major order: the newer line's 10, 20 padded with NaN, then the older line's 1, 2, 3.
    EXPECT_EQ(column_text(out[0]), rt::num2str(std::vector<double>{10, 20, NAN, 1, 2, 3}));
    EXPECT_EQ(column_text(out[1]), rt::num2str(std::vector<double>{30, 40, NAN, 4, 5, 6}));
    // Handles come back as numbers, newest first.
    EXPECT_EQ(out[2].numbers(), (std::vector<double>{double(newer), double(older)}));
    gfx::close(fig);
}

TEST_F(ResultWindow, HidingEveryRunKeepsTheLimitsAndRedrawsTheCaption) {
    const gfx::Handle fig = gfx::figure();
    const gfx::Handle ax = gfx::axes(fig);
    const gfx::Handle l = gfx::line(ax, {{"XData", gfx::Value{1, 9}}, {"YData", gfx::Value{1, 9}}});
    // The first call draws the caption with the program title.
    vado::ax_lims(ax, 1, "W", "Power [PS]");
    const auto caption = gfx::findobj(ax, {{"Tag", vado::kCaptionTag}});
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_EQ(gfx::get(caption[0], "String").text(), std::string(vado::kProgramTitle));
    gfx::set(l, {{"Visible", "off"}});
    // With every line hidden, no lines are returned. Limits and y label stay as they were, 0 to 9
    // and "Power [PS]", although another label is passed.
    const auto out = vado::ax_lims(ax, 1, "W", "Other [kW]");
    EXPECT_TRUE(out.lines.empty());
    EXPECT_EQ(gfx::get(ax, "YLim"), (gfx::Value{0, 9}));
    EXPECT_EQ(gfx::get(gfx::get(ax, "YLabel").number(), "String").text(), "Power [PS]");
    const auto again = gfx::findobj(ax, {{"Tag", vado::kCaptionTag}});
    ASSERT_EQ(again.size(), 1u);
    // The caption is drawn afresh as a new object.
    EXPECT_NE(again[0], caption[0]);
}

TEST_F(ResultWindow, TheRightHandScaleShowsTheSecondCurveAtItsTrueValue) {
    // Curve 1 up to 76 (limits 0..80 with the 5 % room), curve 2 up to 60, drawn to 30.
    const TestRun run = ramp_run(100, 1000, 9000, {76, 60});
    vado::plot_diag(run.x, run.y, {0, 0, 1}, "", 1, 1, 1);
    const gfx::Handle fig = window(1, 1);
    const gfx::Handle ax = vado::result_axes(fig);
    const std::string figname = gfx::get(fig, "Name").text();
    // 76 × 1.05 = 79.8, rounded up to 80.
    EXPECT_EQ(gfx::get(ax, "YLim"), (gfx::Value{0, 80}));
    EXPECT_EQ(gfx::get(ax, "YTick"), (gfx::Value{0, 10, 20, 30, 40, 50, 60, 70, 80}));

    auto scale = [&](const std::string& name) {
        std::vector<std::string> strings;
        for (gfx::Handle h : gfx::findobj({{"Tag", "YTicks2" + name}}))
            strings.push_back(gfx::get(h, "String").text());
        return strings;
    };
    // Five objects: the label first, then four numbers.
    const auto found = gfx::findobj({{"Tag", "YTicks2" + figname}});  // newest first
    ASSERT_EQ(found.size(), 5u);
    const std::string y_name = row_y(1);
    const auto slash = y_name.find('/');
    // The right-hand label is the part of the y row after '/'; the left label is the part before
    // it.
    EXPECT_EQ(gfx::get(found[0], "String").text(), rt::trim_right(y_name.substr(slash + 1)));
    // a fortieth of the right limit beyond the axes (the drawing keeps it clear of the numbers)
    const auto label_at = gfx::get(found[0], "Position").numbers();
    ASSERT_EQ(label_at.size(), 3u);
    // 1.025 × 9000 = 9225, a fortieth of the right x limit beyond it. The label stands halfway up
    // the scale, at 15.
    EXPECT_DOUBLE_EQ(label_at[0], 1.025 * 9000);
    EXPECT_EQ(label_at[1], 15);
    EXPECT_EQ(gfx::get(found[0], "Rotation").number(), 270);
    EXPECT_EQ(gfx::get(found[0], "HorizontalAlignment").text(), "center");
    EXPECT_EQ(gfx::get(found[0], "FontWeight").text(), "bold");
    EXPECT_EQ(gfx::get(gfx::get(ax, "YLabel").number(), "String").text(), y_name.substr(0, slash));
    // The numbers stand at y 30, 20, 10 and 0 on the left scale and read twice that: 60, 40, 20
    // and 0, each with a minus sign, "-0" included.
    const std::string ticks[] = {"-60", "-40", "-20", "-0"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(gfx::get(found[i + 1], "String").text(), ticks[i]);
        // They stand left-aligned at the right x limit, 9000, so they begin at the edge of the
        // plot.
        EXPECT_EQ(gfx::get(found[i + 1], "Position"), (gfx::Value{9000, 30.0 - 10 * double(i), 0}));
        EXPECT_EQ(gfx::get(found[i + 1], "HorizontalAlignment").text(), "left");
        EXPECT_EQ(gfx::get(found[i + 1], "FontSize"), gfx::get(ax, "FontSize"));
    }

    // Another two-curve window keeps its scale when this one is redrawn.
    vado::plot_diag(run.x, run.y, {0, 0, 1}, "", 2, 1, 1);
    const std::string other = gfx::get(window(2, 1), "Name").text();
    // Scales are found across all windows by "YTicks2" plus the window name.
    const auto other_scale = scale(other);
    ASSERT_EQ(other_scale.size(), 5u);
    // Redrawing this window's limits must touch only its own scale.
    vado::ax_lims(ax, 2, figname, y_name);
    EXPECT_EQ(scale(other), other_scale);
    // Its old scale is replaced, not doubled: there are still five objects.
    EXPECT_EQ(scale(figname).size(), 5u);
}

TEST_F(ResultWindow, TheCheckboxHidesAndShowsItsRunAlsoWithApostrophes) {
    // The program table is set for this case and cleared at its end.
    rt::script::set_program_table(&table_);
    // Apostrophes appear in the recording path and, below, in a comment.
    set_text("wav_file", "/tmp/o'brien/run's.wav");
    const TestRun low = ramp_run(40, 1000, 9000, {40, 20});
    vado::plot_diag(low.x, low.y, {0, 0, 1}, "plain", 1, 1, 1);
    const TestRun high = ramp_run(40, 1000, 9000, {100, 20});
    vado::plot_diag(high.x, high.y, {0, 0, 1}, "Bob's 'fast' run", 1, 1, 1);
    const gfx::Handle fig = window(1, 1);
    const gfx::Handle ax = vado::result_axes(fig);
    // The higher run peaks at 100: 100 × 1.05 = 105.
    EXPECT_EQ(gfx::get(ax, "YLim"), (gfx::Value{0, 105}));

    // This is the newest run's box, the high run's.
    const gfx::Handle checkbox = gfx::findobj(fig, {{"Style", "checkbox"}}).front();
    const std::string callback = gfx::get(checkbox, "Callback").text();
    gfx::set(checkbox, {{"Value", 0}});
    rt::script::evaluate(callback, table_);
    int hidden = 0;
    for (gfx::Handle h : lines(ax)) hidden += gfx::get(h, "Visible").text() == "off";
    // Its dots, second curve and first curve are hidden.
    EXPECT_EQ(hidden, 3);
    // Only the low run shows: 40 × 1.05 = 42.
    EXPECT_EQ(gfx::get(ax, "YLim"), (gfx::Value{0, 42}));

    gfx::set(checkbox, {{"Value", 1}});
    rt::script::evaluate(callback, table_);
    for (gfx::Handle h : lines(ax)) EXPECT_EQ(gfx::get(h, "Visible").text(), "on");
    EXPECT_EQ(gfx::get(ax, "YLim"), (gfx::Value{0, 105}));

    // The colour button: a closed dialog changes nothing, red recolours the run.
    const gfx::Handle button = gfx::findobj(fig, {{"Style", "pushbutton"}, {"String", ""}}).front();
    const std::string recolour = gfx::get(button, "Callback").text();
    // No answer is queued, so the dialog, opened with the run's blue, closes without a choice and
    // nothing changes.
    rt::script::evaluate(recolour, table_);
    ASSERT_EQ(dialogs_.requests(DialogKind::Color).size(), 1u);
    EXPECT_EQ(dialogs_.requests(DialogKind::Color)[0].color, (rt::ui::Rgb{0, 0, 1}));
    for (gfx::Handle h : lines(ax)) EXPECT_EQ(gfx::get(h, "Color"), (gfx::Value{0, 0, 1}));
    dialogs_.answer_color({1, 0, 0});
    rt::script::evaluate(recolour, table_);
    // The chosen red reaches the button and all three lines of the run.
    EXPECT_EQ(gfx::get(button, "BackgroundColor"), (gfx::Value{1, 0, 0}));
    int red = 0;
    for (gfx::Handle h : lines(ax)) red += gfx::get(h, "Color") == gfx::Value{1, 0, 0};
    EXPECT_EQ(red, 3);
    // The control set_sdiag_color keeps its blue; the choice stays with this run.
    EXPECT_EQ(prop("set_sdiag_color", "BackgroundColor"), (gfx::Value{0, 0, 1}));
    rt::script::set_program_table(nullptr);
}

TEST_F(ResultWindow, ToggleSwitchesTheSecondCurvesOnTheirOwn) {
    const gfx::Handle fig = gfx::figure();
    const gfx::Handle ax = gfx::axes(fig);
    // "DiagX" is a first curve; "2DiagX" marks second-curve lines of the same run, one of them
    // hidden.
    const gfx::Handle a = gfx::line(ax, {{"Tag", "DiagX"}});
    const gfx::Handle b = gfx::line(ax, {{"Tag", "2DiagX"}});
    const gfx::Handle c = gfx::line(ax, {{"Tag", "2DiagX"}, {"Visible", "off"}});
    // Each group is switched on its own: a group whose lines are all visible is hidden, and any
    // other is shown. So the first call hides a and shows b and c, and the second call reverses
    // that.
    vado::toggle_vis("DiagX");
    EXPECT_EQ(gfx::get(a, "Visible").text(), "off");  // all were on
    EXPECT_EQ(gfx::get(b, "Visible").text(), "on");   // not all were on
    EXPECT_EQ(gfx::get(c, "Visible").text(), "on");
    vado::toggle_vis("DiagX");
    EXPECT_EQ(gfx::get(a, "Visible").text(), "on");
    EXPECT_EQ(gfx::get(b, "Visible").text(), "off");
    EXPECT_EQ(gfx::get(c, "Visible").text(), "off");
    vado::toggle_vis("DiagNothing");  // nothing found: nothing happens
}

TEST_F(ResultWindow, WithTheMainWindowClosedNothingIsDrawnAndTheUserIsTold) {
    gfx::close(vado::main_window());
    const std::size_t before = gfx::tree().figures().size();
    const TestRun run = ramp_run(40, 1000, 9000, {30});
    // plot_diag draws nothing.
    vado::plot_diag(run.x, run.y, {0, 0, 1}, "", 1, 3, 1);
    EXPECT_EQ(gfx::tree().figures().size(), before);
    ASSERT_EQ(dialogs_.requests(DialogKind::Error).size(), 1u);
    // The single error names the main window in the edition's language.
    EXPECT_NE(dialogs_.requests(DialogKind::Error)[0].message.find(
                  by_edition("Hauptfenster", "main window", "fenêtre principale")),
              std::string::npos);
}

TEST_F(ResultWindow, ThroughTheTableItTakesSevenOrEightInputsAndGivesNothing) {
    const TestRun run = ramp_run(20, 1000, 9000, {30, 50});
    // 20 rows and two columns, one column per curve.
    gfx::Matrix y(20, 2);
    for (std::size_t i = 0; i < 20; ++i) {
        y(i, 0) = run.y[0][i];
        y(i, 1) = run.y[1][i];
    }
    // Seven inputs: x, y, colour, comment, x choice, y choice and k.
    const rt::script::Args seven{gfx::Value(run.x), gfx::Value(y), gfx::Value{0, 0, 1},
                                 gfx::Value(""),    gfx::Value(1), gfx::Value(1),
                                 gfx::Value(1)};
    table_.call("plot_diag", seven);
    // Two curves give three lines: dots, second curve and first curve.
    EXPECT_EQ(lines(vado::result_axes(window(1, 1))).size(), 3u);
    auto eight = seven;
    // The eighth input is a mean tag, a new identity, so three more lines are drawn.
    eight.push_back(gfx::Value("a mean"));
    table_.call("plot_diag", eight);
    EXPECT_EQ(lines(vado::result_axes(window(1, 1))).size(), 6u);
    auto nine = eight;
    nine.push_back(gfx::Value(1));
    // Nine inputs are refused, and so is asking for an output.
    EXPECT_THROW(table_.call("plot_diag", nine), rt::Error);
    EXPECT_THROW(table_.call("plot_diag", seven, 1), rt::Error);

    // A row is one curve.
    table_.call("plot_diag", {gfx::Value(run.x), gfx::Value(run.y[0]), gfx::Value{0, 0, 1},
                              gfx::Value(""), gfx::Value(1), gfx::Value(3), gfx::Value(1)});
    EXPECT_EQ(lines(vado::result_axes(window(1, 3))).size(), 1u);
}

// The result window's own menu and toolbar speak the edition's language, which the program
// hands to the platform at its start.
TEST_F(ResultWindow, ItsMenuAndToolbarSpeakTheEditionsLanguage) {
    // Switches the platform translations to the edition's language for this case and back to
    // English when it ends, even after a failing assertion.
    struct Language {
        Language() { rt::ui::use_qt_and_platform_translations(vado::edition_language()); }
        ~Language() { rt::ui::use_qt_and_platform_translations("en"); }
    } language;
    EXPECT_EQ(vado::edition_language(), vado_test::kEdition);
    const auto run = ramp_run(40, 1000, 9000, {30});
    vado::plot_diag(run.x, run.y, {0, 0, 1}, "", 1, 3, 1);
    // Events are served so that the window's widgets exist before they are searched.
    vado_test::serve_events();
    QWidget* w = rt::ui::realizer().window(window(1, 3));
    ASSERT_NE(w, nullptr);
    auto* bar = w->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->actions().isEmpty());
    // The first menu is the File menu, in the edition's language.
    EXPECT_EQ(bar->actions().front()->text().toStdString(),
              by_edition("&Datei", "&File", "&Fichier"));
    QStringList file;
    // The File menu's actions: print, then close.
    for (QAction* a : bar->actions().front()->menu()->actions()) file << a->text();
    EXPECT_EQ(file.join('|').toStdString(),
              by_edition("In Datei drucken\u2026|Schließen", "Print to file\u2026|Close",
                         "Imprimer dans un fichier\u2026|Fermer"));
    QStringList tools;
    // The toolbar's three zoom actions.
    for (QAction* a : w->findChild<QToolBar*>()->actions()) tools << a->text();
    EXPECT_EQ(tools.join('|').toStdString(),
              by_edition("Vergrößern|Verkleinern|Wiederherstellen", "Zoom In|Zoom Out|Restore",
                         "Zoom avant|Zoom arrière|Restaurer"));
}

}  // namespace
