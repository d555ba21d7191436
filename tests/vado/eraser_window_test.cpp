// The eraser window: its spectrum and peak trace, strokes of the mouse that rub cells out,
// and the tone it hands back on Done.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <limits>

#include "editor_support.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/ui/output.hpp"
#include "runtime/ui/zoom.hpp"
#include "vado/eraser_window.hpp"
#include "vado/main_window.hpp"

namespace {

namespace gfx = rt::gfx;
using vado::Channels;
using vado_test::EditorTest;

constexpr double kRate = 8820;
constexpr double kMr = 1000, kMR = 10000;

// Three seconds of the engine's tone at 100 Hz (6000 1/min with L = 1) on the left, with a
// whistle twice as loud at 150 Hz (9000 1/min) from 1 s to 2 s; on the right the same or the
// row number, so that the rows kept name themselves.
Channels whistled_tone(bool numbered = false) {
    const std::size_t n = std::size_t(3 * kRate);
    auto engine = vado_test::sweep(100, 100, kRate, n, 0.2);
    const auto whistle = vado_test::sweep(150, 150, kRate, n, 0.4);
    for (std::size_t k = std::size_t(kRate); k < std::size_t(2 * kRate); ++k)
        engine[k] += whistle[k];
    if (!numbered) return {engine, engine};
    std::vector<double> rows(n);
    for (std::size_t k = 0; k < n; ++k) rows[k] = double(k);
    return {engine, rows};
}

// The first and last row strictly inside (a, b) at the working rate.
std::array<double, 2> inside(double a, double b) {
    double first = std::ceil(a * kRate), last = std::floor(b * kRate);
    while (first / kRate <= a) ++first;
    while (last / kRate >= b) --last;
    return {first, last};
}

class Eraser : public EditorTest {
  protected:
    gfx::Handle trace() const {
        return gfx::findobj(editor_axes(), {{"Tag", "SpectrumP"}}).front();
    }
    gfx::Handle image() const {
        return gfx::findobj(editor_axes(), {{"Tag", "SpectrumI"}}).front();
    }
    std::vector<double> speeds() const { return gfx::get(trace(), "YData").numbers(); }
    // Points every 4 pixels along a straight line in data units.
    std::vector<QPoint> line_of_points(double x0, double y0, double x1, double y1) const {
        const QPoint a = at(x0, y0), b = at(x1, y1);
        const int steps = std::max(1, int(std::hypot(b.x() - a.x(), b.y() - a.y()) / 4));
        std::vector<QPoint> pts;
        for (int i = 0; i <= steps; ++i) pts.push_back(a + (b - a) * double(i) / double(steps));
        return pts;
    }
};

TEST_F(Eraser, TheWindowShowsTheFineSpectrumWithItsPeakTraceAndArmsTheEraser) {
    const std::string path = (folder_.dir() / "run.wav").string();
    set_text("wav_file", path);
    user({[&] {
              const gfx::Handle window = editor(), ax = editor_axes();
              EXPECT_EQ(gfx::get(window, "Toolbar").text(), "none");
              EXPECT_FALSE(rt::ui::zoom_is_on(window));
              EXPECT_EQ(gfx::get(window, "Pointer").text(), "custom");
              EXPECT_EQ(gfx::get(window, "PointerShapeHotSpot"), (gfx::Value{8, 8}));
              const gfx::Matrix p = gfx::get(window, "PointerShapeCData").matrix();
              int white = 0;
              for (double v : p.data) white += v == 2;
              EXPECT_EQ(white, 4 * 15 + 2 * 12) << "frame and X";
              EXPECT_TRUE(std::isnan(p(1, 2)) && p(2, 2) == 2 && p(13, 2) == 2 && p(0, 7) == 2);
              const std::string number = rt::num2str(window);
              EXPECT_EQ(gfx::get(window, "WindowButtonDownFcn").text(),
                        "erase,set(" + number + ",'WindowButtonMotionFcn', 'erase')");
              EXPECT_EQ(gfx::get(window, "WindowButtonUpFcn").text(),
                        "set(" + number + ",'WindowButtonMotionFcn', '')");
              EXPECT_EQ(gfx::get(editor_control(st.get_file), "Callback").text(),
                        "put_wav_filename([1  2],2);");
              EXPECT_EQ(gfx::get(editor_control(st.save), "Callback").text(),
                        "save_wav_era('" + path + "',[1  2],2)");
              // 1501 engine speeds, a column every 0.2 s, one x per column and one y per row
              const gfx::Matrix m = gfx::get(image(), "CData").matrix();
              EXPECT_EQ(m.rows, 1501u);
              EXPECT_EQ(m.cols, 14u);
              EXPECT_EQ(gfx::get(image(), "XData").numbers().size(), 14u);
              EXPECT_EQ(gfx::get(image(), "YData").numbers().size(), 1501u);
              EXPECT_NEAR(gfx::get(ax, "XLim").numbers()[0], 0.2, 1e-12);
              EXPECT_NEAR(gfx::get(ax, "XLim").numbers()[1], 2.8, 1e-12);
              EXPECT_EQ(gfx::get(gfx::get(ax, "Title").number(), "String").text(), st.titera);
              const auto s = speeds();
              ASSERT_EQ(s.size(), 14u);
              // with L = 2 the engine's tone is 3000 1/min and the whistle 4500 1/min
              EXPECT_NEAR(s[1], 3000, 10);
              EXPECT_NEAR(s[7], 4500, 10);
              EXPECT_EQ(gfx::get(trace(), "Color"), (gfx::Value{0, 0, 0}));
          },
          [&] { press(st.cut_done); }});
    const auto r =
        vado::era_file_spect(vado::share(whistled_tone()), kRate, {1, 2}, 2, st, kMr, kMR);
    ASSERT_FALSE(timed_out);
    EXPECT_TRUE(r.ok);
}

TEST_F(Eraser, StrokesRubOutTheWhistleAndDoneHandsBackTheCleanTone) {
    std::vector<double> before, after_column, after_whistle;
    double a = 0, b = 0;
    std::size_t erased_outside = 0;
    user({[&] {
              before = speeds();
              // a stroke below the axes, in the bottom bar's area, erases nothing
              const QPoint low = at(1.5, kMr);
              stroke({low + QPoint(0, 40), low + QPoint(60, 40)});
              const gfx::Matrix m = gfx::get(image(), "CData").matrix();
              erased_outside = std::size_t(std::count(m.data.begin(), m.data.end(), 0.0));
          },
          [&] {
              // a stroke down a whole column drops the trace there to mr
              stroke(line_of_points(0.4, kMR, 0.4, kMr));
              after_column = speeds();
              const auto sx =
                  gfx::get(gfx::findobj(editor_axes(), {{"Tag", "TempPlot"}}).front(), "XData")
                      .numbers();
              EXPECT_EQ(sx.size(), 1u) << "the stroke is reset to its seed";
              EXPECT_TRUE(std::isnan(sx[0]));
              EXPECT_EQ(gfx::get(editor(), "Pointer").text(), "custom");
          },
          [&] {
              // four passes along the whistle
              for (double rpm : {8700.0, 8950.0, 9200.0, 9450.0})
                  stroke(line_of_points(0.9, rpm, 2.1, rpm));
              after_whistle = speeds();
              rt::ui::imwrite(rt::ui::getframe(editor()), picture_path("eraser_window"), "png");
          },
          [&] {
              // a stroke shown as it is drawn, for the picture
              QWidget* c = rt::ui::realizer().client_area(editor());
              const auto pts = line_of_points(2.3, 4000, 2.6, 8000);
              QTest::mousePress(c, Qt::LeftButton, {}, pts.front());
              vado_test::serve_events();
              for (const QPoint& p : pts) {
                  QTest::mouseMove(c, p);
                  vado_test::serve_events();
              }
              const auto sx =
                  gfx::get(gfx::findobj(editor_axes(), {{"Tag", "TempPlot"}}).front(), "XData")
                      .numbers();
              EXPECT_EQ(sx.size(), pts.size() + 2);
              rt::ui::imwrite(rt::ui::getframe(editor()), picture_path("eraser_window_stroke"),
                              "png");
              QTest::mouseRelease(c, Qt::LeftButton, {}, pts.back());
          },
          [&] {
              const auto lim = gfx::get(editor_axes(), "XLim").numbers();
              a = lim[0];
              b = lim[1];
              press(st.cut_done);
          }});
    const Channels y = whistled_tone(true);
    const auto r = vado::era_file_spect(vado::share(y), kRate, {1}, 1, st, kMr, kMR);
    ASSERT_FALSE(timed_out);
    ASSERT_TRUE(r.ok);

    EXPECT_EQ(erased_outside, 0u);
    ASSERT_EQ(before.size(), 14u);
    for (std::size_t c = 5; c <= 8; ++c) EXPECT_NEAR(before[c], 9000, 10) << c;
    EXPECT_NEAR(after_column[1], kMr, 1e-9);
    for (std::size_t c = 0; c < 14; ++c)
        if (c != 1) {
            EXPECT_EQ(after_column[c], before[c]) << c;
        }
    for (std::size_t c = 2; c < 14; ++c) EXPECT_NEAR(after_whistle[c], 6000, 10) << c;

    // Done: the rows strictly between the first and the last centre, the analysed channel a
    // tone of amplitude 1 at the trace's frequency, f and t for those rows from 0
    const auto [first, last] = inside(a, b);
    EXPECT_EQ(first, 1765);
    ASSERT_EQ(r.y.size(), 2u);
    ASSERT_EQ(r.y[0].size(), std::size_t(last - first + 1));
    EXPECT_EQ(r.y[1].front(), first) << "the other channel keeps its samples";
    EXPECT_EQ(r.y[1].back(), last);
    ASSERT_EQ(r.f.size(), r.y[0].size());
    ASSERT_EQ(r.t.size(), r.y[0].size());
    EXPECT_EQ(r.t[0], 0);
    EXPECT_NEAR(r.t.back(), double(last - first) / kRate, 1e-12);
    double top = 0;
    for (double v : r.y[0]) top = std::max(top, std::abs(v));
    EXPECT_NEAR(top, 1, 1e-3);
    EXPECT_NEAR(r.f[std::size_t(1.5 * kRate - first)], 100, 0.2);
}

// A quick click (a tap on a touchpad, a busy machine): the press and its release arrive
// before either is served, and the click still erases its box and ends the stroke.
TEST_F(Eraser, AQuickClickErasesItsBox) {
    std::size_t erased = 0, stroke_points = 0;
    std::string motion = "unread";
    user({[&] {
              QWidget* c = rt::ui::realizer().client_area(editor());
              const QPoint p = at(1.4, 9000);  // on a column of the spectrum
              for (const auto& [type, held] :
                   {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                    std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}}) {
                  QMouseEvent e(type, p, c->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
                  QCoreApplication::sendEvent(c, &e);
              }
              vado_test::serve_events();
              const gfx::Matrix m = gfx::get(image(), "CData").matrix();
              erased = std::size_t(std::count(m.data.begin(), m.data.end(), 0.0));
              stroke_points =
                  gfx::get(gfx::findobj(editor_axes(), {{"Tag", "TempPlot"}}).front(), "XData")
                      .numbers()
                      .size();
              motion = gfx::get(editor(), "WindowButtonMotionFcn").text();
          },
          [&] { press(st.cut_done); }});
    const auto r = vado::era_file_spect(vado::share(whistled_tone()), kRate, {1}, 1, st, kMr, kMR);
    ASSERT_FALSE(timed_out);
    EXPECT_TRUE(r.ok);
    EXPECT_GT(erased, 0u) << "the box around the click is rubbed out";
    EXPECT_EQ(stroke_points, 1u) << "the stroke is back at its seed";
    EXPECT_EQ(motion, "") << "the motion handler is disarmed";
}

TEST_F(Eraser, DoneWithoutAStrokeFollowsTheUneditedTrace) {
    std::array<double, 2> rows{};
    user({[&] {
        const auto lim = gfx::get(editor_axes(), "XLim").numbers();
        rows = inside(lim[0], lim[1]);
        press(st.cut_done);
    }});
    Channels y = whistled_tone(true);
    y[0] = vado_test::sweep(100, 100, kRate, y[1].size());
    std::swap(y[0], y[1]);
    const auto r = vado::era_file_spect(vado::share(y), kRate, {2}, 1, st, kMr, kMR);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.y[0].front(), rows[0]);
    EXPECT_EQ(r.y[0].back(), rows[1]);
    EXPECT_EQ(rows[0], 1765) << "at least the first 0.2 s are dropped";
    for (double f : r.f) EXPECT_NEAR(f, 100, 0.1);
    EXPECT_TRUE(gfx::findobj({{"Name", st.cut_File}}).empty());
}

TEST_F(Eraser, ACarrierTooHighEndsTheResultAndClosesTheWindow) {
    // an 8 Hz recording: the trace's mean frequency is far above half the rate
    const Channels y{std::vector<double>(80, 0.1), std::vector<double>(80, 0.1)};
    user({[&] { press(st.cut_done); }});
    try {
        vado::era_file_spect(vado::share(y), 8, {1}, 1, st, kMr, kMR);
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(),
                     "The carrier frequency must be less than half the sampling frequency.");
    }
    EXPECT_TRUE(gfx::findobj({{"Name", st.cut_File}}).empty());
}

}  // namespace
