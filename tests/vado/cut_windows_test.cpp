// The two cut windows: their frame, the modal wait with its three ways out, and the rows of
// the kept interval.
#include <gtest/gtest.h>

#include "editor_support.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/script/operations.hpp"
#include "runtime/ui/output.hpp"
#include "runtime/ui/zoom.hpp"
#include "tests/vado/compute/synthetic.hpp"
#include "vado/compute/pulse_converter.hpp"
#include "vado/editor_frame.hpp"
#include "vado/hand_editors.hpp"
#include "vado/main_window.hpp"

namespace {

namespace gfx = rt::gfx;
using vado::Channels;
using vado_test::EditorTest;

constexpr double kRate = 8820;

// Three seconds: a 100 Hz tone on the left, the row number on the right, so that the rows a
// window keeps name themselves.
Channels numbered_tone(double fs = kRate) {
    const std::size_t n = std::size_t(3 * fs);
    Channels y{vado_test::sweep(100, 100, fs, n), std::vector<double>(n)};
    for (std::size_t k = 0; k < n; ++k) y[1][k] = double(k);
    return y;
}

// Wheel pulses every 441 samples (20 per second) on the left, the row number on the right.
Channels numbered_pulses() {
    const std::size_t n = std::size_t(3 * kRate);
    std::vector<std::size_t> starts;
    for (std::size_t s = 100; s < n; s += 441) starts.push_back(s);
    Channels y{vado_test::pulses(n, starts, 4, 2), std::vector<double>(n)};
    for (std::size_t k = 0; k < n; ++k) y[1][k] = double(k);
    return y;
}

using CutWindows = EditorTest;

TEST_F(CutWindows, TheSpectrumWindowIsBuiltAsTheFrameAndContinuesWithBothEnds) {
    // The apostrophe in the file name checks that the Save button's callback quotes the path
    // before it is embedded in the script string.
    const std::string path = (folder_.dir() / "Bob's run.wav").string();
    set_text("wav_file", path);
    const Channels y = numbered_tone();
    const vado::SharedChannels shared = vado::share(y);
    gfx::Handle window = 0;
    // The first action inspects the window while cut_file_spect waits for it. The second presses
    // Continue, which ends the modal wait.
    user({[&] {
              window = editor();
              // The window holds the very SharedChannels handed in. Comparing the handles shows
              // that the window shares the recording rather than holding its own copy.
              EXPECT_EQ(vado::editor_input(window).y, shared) << "kept in the window, not copied";
              const gfx::Handle ax = editor_axes();
              EXPECT_EQ(gfx::get(window, "Name").text(), st.cut_File);
              EXPECT_EQ(gfx::get(window, "NumberTitle").text(), "off");
              EXPECT_EQ(gfx::get(window, "Toolbar").text(), "none");
              EXPECT_EQ(gfx::get(ax, "Tag").text(), st.cut_File + "Axes");
              EXPECT_EQ(gfx::get(ax, "Position"), (gfx::Value{0.17, 0.22, 0.775, 0.705}));
              EXPECT_EQ(gfx::get(ax, "Box").text(), "on");
              EXPECT_EQ(gfx::get(ax, "YDir").text(), "normal");
              EXPECT_TRUE(gfx::is_held(ax));
              EXPECT_TRUE(rt::ui::zoom_is_on(window));

              // the bottom bar in its order, oldest first
              auto controls = gfx::findobj(window, {{"Type", "uicontrol"}});
              std::reverse(controls.begin(), controls.end());
              ASSERT_EQ(controls.size(), 7u);
              // The Cancel and Continue callbacks address the window by its number. They hide the
              // window and leave 1 or 0 in its UserData, which cut_file_spect reads as the way
              // out.
              const std::string number = rt::num2str(window);
              const std::string hide = "set(" + number + ",'Visible','off','UserData', ";
              struct Row {
                  const char* style;
                  std::string string;
                  gfx::Value position;
                  std::string callback;
              } rows[] = {
                  {"frame", "", {0.03, 0.04, 0.94, 0.07}, ""},
                  {"text", st.wav_files, {0.035, 0.06, 0.15, 0.03}, ""},
                  {"edit", path, {0.2, 0.05, 0.365, 0.05}, ""},
                  {"pushbutton", st.get_file, {0.57, 0.05, 0.04, 0.05}, "put_wav_filename;"},
                  {"pushbutton",
                   st.save,
                   {0.62, 0.05, 0.1, 0.05},
                   "save_wav_cut('" + rt::script::quote(path) + "')"},
                  {"pushbutton", st.cancel, {0.73, 0.05, 0.13, 0.05}, hide + "1);"},
                  {"pushbutton", st.cut_next, {0.86, 0.05, 0.1, 0.05}, hide + "0);"},
              };
              // The frame at index 0 has no label, so String is checked only from the text field
              // on.
              for (std::size_t i = 0; i < 7; ++i) {
                  EXPECT_EQ(gfx::get(controls[i], "Style").text(), rows[i].style) << i;
                  if (i > 0) {
                      EXPECT_EQ(gfx::get(controls[i], "String").text(), rows[i].string);
                  }
                  EXPECT_EQ(gfx::get(controls[i], "Position"), rows[i].position) << i;
                  EXPECT_EQ(gfx::get(controls[i], "Callback").text(), rows[i].callback) << i;
              }
              EXPECT_EQ(gfx::get(controls[2], "Tag").text(), "wav_cut_file");
              EXPECT_EQ(gfx::get(controls[1], "HorizontalAlignment").text(), "right");
              EXPECT_EQ(gfx::get(controls[2], "HorizontalAlignment").text(), "right");

              // 301 engine speeds from mr to Mr, a column every 3211 samples
              const gfx::Handle image = gfx::findobj(ax, {{"Tag", "SpectrumI"}}).front();
              // 301 rows cover 1000 to 10000 1/min in steps of 30 1/min. With 26460 samples,
              // (26460 - 317) / 3211 = 8 columns by integer division.
              EXPECT_EQ(gfx::get(image, "CData").matrix().rows, 301u);
              EXPECT_EQ(gfx::get(image, "CData").matrix().cols, (26460u - 317) / 3211);
              EXPECT_EQ(gfx::get(image, "EraseMode").text(), "none");
              const auto xlim = gfx::get(ax, "XLim").numbers();
              // The first window centre is at 1764 samples, 1764 / 8820 = 0.2 s. The eighth centre
              // lies seven steps of 3211 samples later.
              EXPECT_DOUBLE_EQ(xlim[0], 0.2);
              EXPECT_DOUBLE_EQ(xlim[1], 0.2 + 7 * 3211 / kRate);
              EXPECT_NEAR(gfx::get(ax, "YLim").numbers()[0], 1000, 1e-9);
              EXPECT_NEAR(gfx::get(ax, "YLim").numbers()[1], 10000, 1e-9);
              EXPECT_EQ(gfx::get(gfx::get(ax, "Title").number(), "String").text(), st.titcut);
              EXPECT_EQ(gfx::get(gfx::get(ax, "XLabel").number(), "String").text(), "[s]");
              EXPECT_EQ(gfx::get(gfx::get(ax, "YLabel").number(), "String").text(), "[RPM]");
              // The rendered window is written as a picture next to the other test output, so its
              // layout can be looked at.
              rt::ui::imwrite(rt::ui::getframe(window), picture_path("cut_spectrum_window"), "png");
          },
          [&] { press(st.cut_next); }});
    // The run is marked busy beforehand, so the check after the report can tell that Continue
    // leaves it busy.
    make_busy();
    // The arguments are the recording, its rate, the channels to show, 1, the strings, and the
    // lowest and highest engine speed on the y axis.
    const auto r = vado::cut_file_spect(shared, kRate, {1}, 1, st, 1000, 10000);
    ASSERT_FALSE(timed_out);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(gfx::tree().exists(window)) << "the window is closed after the report";
    // The window has been closed and released its reference, so only the test's own handle to the
    // recording is left.
    EXPECT_EQ(shared.use_count(), 1) << "nothing holds the recording after the report";
    EXPECT_TRUE(busy()) << "continuing leaves the run's busy state";
    // rows from the first to the last window centre, both included
    ASSERT_EQ(r.y.size(), 2u);
    // The right column holds row numbers. The kept rows therefore run from 1764 to 1764 + 7 * 3211
    // = 24241, the first and last window centres.
    EXPECT_EQ(r.y[1].front(), 1764);
    EXPECT_EQ(r.y[1].back(), 1764 + 7 * 3211);
    EXPECT_EQ(r.y[0].size(), r.y[1].size());
    // The left column is cut at the same rows, so its first value is the tone's sample at row
    // 1764.
    EXPECT_EQ(r.y[0].front(), y[0][1764]);
}

TEST_F(CutWindows, CancelAndTheCloseBoxReportNotOkAndEndTheBusyState) {
    const Channels y = numbered_tone();
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"Cancel", [&] { press(st.cancel); }},
        {"close box", [&] { rt::ui::realizer().window(editor())->close(); }},
    };
    for (const auto& c : cases) {
        // Each case starts busy, because both ways out are expected to return the run to idle.
        make_busy();
        user({c.act});
        const auto r = vado::cut_file_spect(vado::share(y), kRate, {1}, 1, st, 1000, 10000);
        ASSERT_FALSE(timed_out) << c.what;
        EXPECT_FALSE(r.ok) << c.what;
        // No window named after the spectrum cut remains, so both ways out close it rather than
        // leaving it hidden.
        EXPECT_TRUE(gfx::findobj({{"Name", st.cut_File}}).empty()) << c.what;
        EXPECT_TRUE(idle()) << c.what;
    }
}

TEST_F(CutWindows, KeepTheRowsOfTheZoomedInterval) {
    const Channels y = numbered_tone();
    struct Case {
        const char* what;
        bool spectrum;
        double a, b;
        double first, last;  // rows kept
    } cases[] = {
        {"spectrum, ends on rows", true, 1.0, 2.0, 8820, 17640},
        {"pulses, ends on rows", false, 1.0, 2.0, 8821, 17639},
        {"spectrum, beyond the start", true, -1, 2.0, 0, 17640},
        {"pulses, beyond the end", false, 1.0, 9, 8821, 26459},
        {"spectrum, beyond both ends", true, -1, 9, 0, 26459},
    };
    // At 8820 samples per second, 1.0 s and 2.0 s fall exactly on rows 8820 and 17640. The
    // spectrum window keeps both end rows and the pulse window keeps only the rows strictly
    // between them. Limits outside the recording are clipped to row 0 or row 26459, the last of
    // 26460.
    for (const auto& c : cases) {
        make_busy();
        user({[&] {
                  gfx::set(editor_axes(), {{"XLim", gfx::Value{c.a, c.b}}});
              },
              [&] { press(c.spectrum ? st.cut_next : st.cut_done); }});
        // The pulse case uses its own recording with wheel pulses but the same row numbering on
        // the right, so the same row numbers apply.
        const auto r = c.spectrum
                           ? vado::cut_file_spect(vado::share(y), kRate, {1}, 1, st, 1000, 10000)
                           : vado::cut_file_digi(vado::share(numbered_pulses()), kRate,
                                                 vado::PulseSource::wheel, 1.325, 1, st, {1});
        ASSERT_FALSE(timed_out) << c.what;
        ASSERT_TRUE(r.ok) << c.what;
        EXPECT_EQ(r.y[1].front(), c.first) << c.what;
        EXPECT_EQ(r.y[1].back(), c.last) << c.what;
    }
}

TEST_F(CutWindows, TheZoomIsTheUsersDragAndTheKeptIntervalFollowsIt) {
    const Channels y = numbered_tone();
    double a = 0, b = 0;
    user({[&] {
              QWidget* c = rt::ui::realizer().client_area(editor());
              // The drag runs from 1.0 s to 2.0 s in axis units. The zoom must turn this into XLim
              // before Continue is pressed.
              QTest::mousePress(c, Qt::LeftButton, {}, at(1.0, 3000));
              QTest::mouseMove(c, at(1.5, 5000));
              QTest::mouseRelease(c, Qt::LeftButton, {}, at(2.0, 7000));
          },
          [&] {
              const auto lim = gfx::get(editor_axes(), "XLim").numbers();
              a = lim[0];
              b = lim[1];
              press(st.cut_next);
          }});
    const auto r = vado::cut_file_spect(vado::share(y), kRate, {1}, 1, st, 1000, 10000);
    ASSERT_TRUE(r.ok);
    // The drag is given in pixels, so the limits it produces are only checked to within 0.02 s.
    EXPECT_NEAR(a, 1.0, 0.02);
    EXPECT_NEAR(b, 2.0, 0.02);
    // The kept rows are the whole rows inside the zoomed interval, from ceil(a * rate) to floor(b
    // * rate).
    EXPECT_EQ(r.y[1].front(), std::ceil(a * kRate));
    EXPECT_EQ(r.y[1].back(), std::floor(b * kRate));
}

TEST_F(CutWindows, BothChannelsShowTheirMeanAndAMonoRecordingStaysTwoColumns) {
    // left 100 Hz, right 150 Hz: the mean shows both tones; each alone shows one
    const std::size_t n = std::size_t(3 * 44100.0);
    const Channels stereo{vado_test::sweep(100, 100, 44100, n),
                          vado_test::sweep(150, 150, 44100, n)};
    auto strongest_rows = [&](const vado::ChannelChoice& ch) {
        std::vector<double> peak;
        user({[&] {
                  const gfx::Matrix m =
                      gfx::get(gfx::findobj(editor_axes(), {{"Tag", "SpectrumI"}}).front(), "CData")
                          .matrix();
                  // the two loudest engine speeds of the middle column
                  const std::size_t c = m.cols / 2;
                  // The 100 Hz and 150 Hz tones are looked up at 6000 and 9000 1/min. At 30 1/min
                  // per row, (6000 - 1000) / 30 = 166.7 truncates to row 166, and 9000 likewise to
                  // row 266.
                  for (double rpm : {6000.0, 9000.0})
                      peak.push_back(m(std::size_t((rpm - 1000) / 30), c));
              },
              [&] { press(st.cut_next); }});
        const auto r = vado::cut_file_spect(vado::share(stereo), 44100, ch, 1, st, 1000, 10000);
        EXPECT_TRUE(r.ok);
        // Only the display follows the channel choice. The returned cut always holds both columns.
        EXPECT_EQ(r.y.size(), 2u) << "every column comes back";
        return peak;
    };
    const auto both = strongest_rows({1, 2});
    const auto left = strongest_rows({1});
    const auto right = strongest_rows({2});
    EXPECT_GT(left[0], 10 * left[1]);
    EXPECT_GT(right[1], 10 * right[0]);
    // The mean of the two channels carries each tone at half amplitude, so each peak is expected
    // at half the single channel's value, within 2 per cent.
    EXPECT_NEAR(both[0], left[0] / 2, left[0] * 0.02);
    EXPECT_NEAR(both[1], right[1] / 2, right[1] * 0.02);

    // a mono recording arrives doubled and goes back as two columns
    const Channels mono{stereo[0], stereo[0]};
    user({[&] { press(st.cut_next); }});
    const auto r = vado::cut_file_spect(vado::share(mono), 44100, {2}, 1, st, 1000, 10000);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.y.size(), 2u);
    EXPECT_EQ(r.y[0], r.y[1]);
}

TEST_F(CutWindows, ThePulseWindowShowsTheSpeedTraceInKilometresPerHour) {
    const std::string path = (folder_.dir() / "run.wav").string();
    set_text("wav_file", path);
    user({[&] {
              const gfx::Handle window = editor(), ax = editor_axes();
              // Unlike the spectrum window, the pulse window keeps a toolbar.
              EXPECT_NE(gfx::get(window, "Toolbar").text(), "none");
              EXPECT_EQ(gfx::get(ax, "Position"), (gfx::Value{0.13, 0.22, 0.775, 0.705}));
              EXPECT_EQ(gfx::get(ax, "XGrid").text(), "on");
              EXPECT_EQ(gfx::get(ax, "YGrid").text(), "on");
              EXPECT_TRUE(rt::ui::zoom_is_on(window));
              EXPECT_EQ(gfx::get(editor_control(st.save), "Callback").text(),
                        "save_wav_cut('" + path + "');");
              EXPECT_EQ(gfx::get(editor_control(st.cut_done), "String").text(), st.cut_done);
              const auto lines = gfx::findobj(ax, {{"Type", "line"}});
              ASSERT_EQ(lines.size(), 1u);
              EXPECT_EQ(gfx::get(lines[0], "Color"), (gfx::Value{0, 0, 0}));
              // 20 pulses per second of 1.325 m: 95.4 km/h, as the pulse converter finds it
              const auto v = gfx::get(lines[0], "YData").numbers();
              // 20 pulses a second on a 1.325 m wheel give 26.5 m/s, which is 95.4 km/h.
              for (double s : v) EXPECT_NEAR(s, 95.4, 1.5);
              const auto t = gfx::get(lines[0], "XData").numbers();
              EXPECT_EQ(gfx::get(ax, "XLim"), (gfx::Value{t.front(), t.back()}));
              const auto ylim = gfx::get(ax, "YLim").numbers();
              EXPECT_EQ(ylim[0], -5);
              // The y axis starts at -5 km/h and reaches 30 per cent above the fastest point of
              // the trace.
              EXPECT_NEAR(ylim[1], 1.3 * *std::max_element(v.begin(), v.end()), 1e-9);
              EXPECT_EQ(gfx::get(gfx::get(ax, "YLabel").number(), "String").text(), "[km/h]");
              rt::ui::imwrite(rt::ui::getframe(window), picture_path("cut_pulse_window"), "png");
          },
          [&] { press(st.cut_done); }});
    const auto r = vado::cut_file_digi(vado::share(numbered_pulses()), kRate,
                                       vado::PulseSource::wheel, 1.325, 1, st, {1});
    ASSERT_TRUE(r.ok);
}

// Inside a run the pulse window is told its source: a wheel of 1 m with one sensor is not the
// ignition, although it is converted with the same u = 1 and W = 1, so that the window's trace
// stays below the road-speed limit where the ignition's would go on.
TEST_F(CutWindows, ThePulseWindowOfARunKnowsItsSource) {
    // pulses every 441 samples (20 per second) becoming every 80 (110 per second)
    const std::size_t n = std::size_t(4 * kRate);
    std::vector<std::size_t> starts;
    // The spacing shrinks linearly from 441 to 441 - 361 = 80 samples over the first two seconds
    // and stays at 80 afterwards. That is 8820 / 80 = 110 pulses a second.
    for (double s = 100; s < double(n); s += 441 - 361 * std::min(1.0, s / (2 * kRate)))
        starts.push_back(std::size_t(s));
    const Channels y{vado_test::pulses(n, starts, 4, 2), vado_test::pulses(n, starts, 4, 2)};
    std::vector<double> v;
    user({[&] {
              const auto lines = gfx::findobj(editor_axes(), {{"Type", "line"}});
              ASSERT_EQ(lines.size(), 1u);
              v = gfx::get(lines[0], "YData").numbers();
          },
          [&] { press(st.cut_done); }});
    // The run's editor entry is told that the pulses come from a wheel, so u = 1 and W = 1 are not
    // read as the ignition.
    const auto r = vado::editor_windows(st).cut_file_digi(vado::share(y), kRate,
                                                          vado::PulseSource::wheel, 1, 1, {1});
    ASSERT_TRUE(r.ok);
    ASSERT_FALSE(v.empty());
    // At u = 1, 110 pulses a second would be 110 m/s, about 396 km/h. The wheel trace must stay at
    // or below the road-speed limit, given in m/s and scaled by 3.6 to km/h.
    EXPECT_LE(*std::max_element(v.begin(), v.end()), vado::kRoadSpeedLimit * 3.6);
    // The trace still climbs past 200 km/h, so the limit is reached rather than the whole trace
    // being dropped.
    EXPECT_GT(*std::max_element(v.begin(), v.end()), 200) << "the trace reaches the limit";
}

TEST_F(CutWindows, AWindowLeftByAnEarlierRunDoesNotConfuseTheReport) {
    // a window of the same name, as a run that failed while its editor was shown leaves it
    const gfx::Handle old = gfx::figure({{"Name", st.cut_File}, {"UserData", gfx::Value{1, 0}}});
    user({[&] { press(st.cut_next); }});
    const auto r =
        vado::cut_file_spect(vado::share(numbered_tone()), kRate, {1}, 1, st, 1000, 10000);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(gfx::tree().exists(old));
}

TEST_F(CutWindows, TheOperationTableEntriesTakeAndGiveValues) {
    user({[&] { press(st.cut_next); }});
    const Channels y = numbered_tone();
    // Matrix data is stored column by column: the tone fills the first 26460 entries and the row
    // numbers follow.
    gfx::Matrix m(y[0].size(), 2);
    std::copy(y[0].begin(), y[0].end(), m.data.begin());
    std::copy(y[1].begin(), y[1].end(), m.data.begin() + std::ptrdiff_t(y[0].size()));
    const auto out = rt::script::program_table().call(
        "cut_file_spect", {gfx::Value(m), kRate, 1, 1, gfx::Value(), 1000, 10000}, 2);
    ASSERT_EQ(out.size(), 2u);
    // The second output is the flag for a successful cut, and the first is the cut itself with
    // both columns.
    EXPECT_EQ(out[1].number(), 1);
    EXPECT_EQ(out[0].matrix().cols, 2u);
    // The first kept row of the numbered column is 1764, the first window centre, as in the direct
    // call.
    EXPECT_EQ(out[0].matrix()(0, 1), 1764);
    // Seven empty values are not a valid call, and the operation table refuses them with an error.
    EXPECT_THROW(rt::script::program_table().call("cut_file_digi", std::vector<gfx::Value>(7), 2),
                 rt::Error);
}

}  // namespace
