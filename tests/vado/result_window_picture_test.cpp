// Result windows on screen: a one-curve and a two-curve window with three runs each, kept as
// pictures beside the test program for a look by eye; every legend text fits its place, and on
// the common screens no two texts meet.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "result_fixture.hpp"
#include "runtime/render/render.hpp"
#include "runtime/ui/output.hpp"
#include "runtime/ui/realizer.hpp"
#include "tests/support/test_support.hpp"
#include "vado/result_window.hpp"

namespace {

namespace gfx = rt::gfx;
using vado_test::ramp_run;

using ResultWindowPicture = vado_test::ResultFixture;

// Every text control of the window shows its whole text in the font it is drawn with.
void expect_texts_fit(gfx::Handle fig) {
    for (gfx::Handle h : gfx::findobj(fig, {{"Style", "text"}})) {
        QWidget* w = rt::ui::realizer().control(h);
        ASSERT_NE(w, nullptr);
        const std::string text = gfx::get(h, "String").text();
        const QFontMetrics metrics(w->font());
        EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(text)), w->width()) << text;
        EXPECT_LE(metrics.height(), w->height() + 1) << text;
    }
}

TEST_F(ResultWindowPicture, ThreeRunsShowReadableLegendsAndTheRightHandScale) {
    struct Case {
        const char* file;
        int y;
        std::vector<double> peaks;
    };
    const Case cases[] = {{"result_window_one_curve", 3, {21.5}},
                          {"result_window_two_curves", 1, {21.5, 27}}};
    const vado::Rgb colours[] = {{0, 0, 1}, {1, 0, 0}, {0, 0.6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        set_value("add_par_to_comment", 1);
        set_value("add_wav_to_comment", 1);
        for (int i = 0; i < 3; ++i) {
            set_text("wav_file", "/recordings/run" + std::to_string(i + 1) + ".wav");
            std::vector<double> peaks = c.peaks;
            for (double& p : peaks) p *= 1 + 0.1 * i;
            const auto run = ramp_run(400, 3000 + 300 * i, 11000 - 200 * i, peaks);
            // As on a common desktop screen, whatever screen the tests run on.
            gfx::set(gfx::kRoot, {{"ScreenSize", gfx::Value{1, 1, 1920, 1080}}});
            vado::plot_diag(run.x, run.y, colours[i], "Test " + std::to_string(i + 1), 1, c.y,
                            1 + 0.01 * i);
        }
        const gfx::Handle fig = window(1, c.y);
        vado_test::serve_events();
        const auto picture = rt::ui::getframe(fig);
        rt::ui::imwrite(picture,
                        test_support::output_path(std::string(c.file) + "_" +
                                                  std::string(vado_test::kEdition) + ".png"),
                        "png");

        expect_texts_fit(fig);

        // The right-hand scale stands right of the axes' box, inside the window.
        const gfx::Handle ax = vado::result_axes(fig);
        const auto box = rt::render::plot_box(ax, picture.width, picture.height);
        for (gfx::Handle h : gfx::findobj({{"Tag", "YTicks2" + gfx::get(fig, "Name").text()}})) {
            const auto p = gfx::get(h, "Position").numbers();
            const auto px =
                rt::render::data_to_pixel(ax, p[0], p[1], picture.width, picture.height);
            EXPECT_GE(px[0], box[0] + box[2] - 0.5);
            EXPECT_LT(px[0], picture.width - 20);
        }
    }
}

// Left, top, width, height in the window's pixels.
using Box = std::array<double, 4>;

bool overlap(const Box& a, const Box& b) {
    return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
}

// On the screens users have, with the numbers a real run gives (five-digit engine speeds, two
// decimals): the legend's peak, k and Max texts fit their places whole, and the right-hand
// scale's numbers and its rotated label keep clear of each other inside the window.
TEST_F(ResultWindowPicture, TextsFitAndKeepClearOnCommonScreens) {
    const std::array<int, 2> screens[] = {{1024, 768}, {1366, 768}, {1600, 1200}, {1920, 1080}};
    const vado::Rgb colours[] = {{0, 0, 1}, {1, 0, 0}, {0, 0.6, 0}};
    for (const auto& [sw, sh] : screens) {
        for (int y_choice : {1, 5}) {
            SCOPED_TRACE(std::to_string(sw) + " x " + std::to_string(sh) + ", y choice " +
                         std::to_string(y_choice));
            const std::vector<double> peaks =
                y_choice == 1 ? std::vector<double>{25.67, 19.1} : std::vector<double>{19.1};
            for (int i = 0; i < 3; ++i) {
                set_text("wav_file", "/recordings/run" + std::to_string(i + 1) + ".wav");
                std::vector<double> p = peaks;
                for (double& v : p) v *= 1 + 0.1 * i;
                const auto run = ramp_run(400, 3432.92 - 100 * i, 11015.77 - 120 * i, p);
                // the window takes the screen's size when it is made, the legend font at
                // every run
                gfx::set(gfx::kRoot, {{"ScreenSize", gfx::Value{1, 1, double(sw), double(sh)}}});
                vado::plot_diag(run.x, run.y, colours[i], "Test " + std::to_string(i + 1), 1,
                                y_choice, 1 + 0.01 * i);
            }
            const gfx::Handle fig = window(1, y_choice);
            vado_test::serve_events();
            if (y_choice == 1)
                rt::ui::imwrite(
                    rt::ui::getframe(fig),
                    test_support::output_path("result_window_" + std::to_string(sw) + "x" +
                                              std::to_string(sh) + "_" +
                                              std::string(vado_test::kEdition) + ".png"),
                    "png");

            expect_texts_fit(fig);

            const QWidget* client_area = rt::ui::realizer().client_area(fig);
            ASSERT_NE(client_area, nullptr);
            std::vector<std::pair<std::string, Box>> scale;
            for (gfx::Handle h : gfx::findobj({{"Tag", "YTicks2" + gfx::get(fig, "Name").text()}}))
                scale.emplace_back(
                    gfx::get(h, "String").text(),
                    rt::render::text_extent(h, client_area->width(), client_area->height()));
            EXPECT_EQ(scale.empty(), y_choice != 1);
            for (std::size_t i = 0; i < scale.size(); ++i) {
                const Box& a = scale[i].second;
                EXPECT_GT(a[2], 0) << scale[i].first;
                EXPECT_LE(a[0] + a[2], client_area->width()) << scale[i].first;
                for (std::size_t j = i + 1; j < scale.size(); ++j)
                    EXPECT_FALSE(overlap(a, scale[j].second))
                        << scale[i].first << " meets " << scale[j].first;
            }
            gfx::close(fig);
            vado_test::serve_events();
        }
    }
}

// The columns right of the plot box, within its rows, where a picture shows ink of one
// colour: the first and the last column, and the rows it spans; all -1 for none.
struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1;
};
template <class IsInk>
Ink ink_right_of(const gfx::Picture& p, const std::array<double, 4>& box, IsInk is_ink,
                 int from_row = 0, int to_row = 1 << 30) {
    Ink ink;
    const int x0 = int(std::ceil(box[0] + box[2])) + 1;
    const int y0 = std::max(int(box[1]), from_row);
    const int y1 = std::min(int(box[1] + box[3]), std::min(to_row, p.height - 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x < p.width; ++x) {
            const std::uint8_t* c = &p.rgb[(std::size_t(y) * std::size_t(p.width) + x) * 3];
            if (!is_ink(c[0], c[1], c[2])) continue;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            ink.right = std::max(ink.right, x);
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
        }
    return ink;
}

// However narrow the window or the page, the right-hand label keeps clear of the numbers of
// its scale: no red of the numbers reaches the column where the blue of the label begins.
TEST_F(ResultWindowPicture, TheRightHandLabelKeepsClearOfItsNumbersNarrowedAndOnPaper) {
    const vado::Rgb colours[] = {{0, 0.6, 0}, {0, 0, 0}, {0.5, 0.5, 0.5}};
    for (int i = 0; i < 3; ++i) {
        std::vector<double> peaks{25.67, 19.1};
        for (double& v : peaks) v *= 1 + 0.1 * i;
        const auto run = ramp_run(400, 3432.92 - 100 * i, 11015.77 - 120 * i, peaks);
        gfx::set(gfx::kRoot, {{"ScreenSize", gfx::Value{1, 1, 1366, 768}}});
        vado::plot_diag(run.x, run.y, colours[i], "Test " + std::to_string(i + 1), 1, 1,
                        1 + 0.01 * i);
    }
    const gfx::Handle fig = window(1, 1);
    const gfx::Handle ax = vado::result_axes(fig);
    for (gfx::Handle h : gfx::findobj({{"Tag", "YTicks2" + gfx::get(fig, "Name").text()}}))
        gfx::set(h, {{"Color", gfx::get(h, "Rotation").number() == 0 ? gfx::Value{1, 0, 0}
                                                                     : gfx::Value{0, 0, 1}}});
    auto expect_clear = [&](const gfx::Picture& p, const std::string& name) {
        SCOPED_TRACE(name);
        rt::ui::imwrite(
            p, test_support::output_path(name + "_" + std::string(vado_test::kEdition) + ".png"),
            "png");
        const auto box = rt::render::plot_box(ax, p.width, p.height);
        const Ink label =
            ink_right_of(p, box, [](int r, int g, int b) { return b > 160 && r < 110 && g < 110; });
        ASSERT_GE(label.left, 0) << "the label is drawn";
        const Ink numbers = ink_right_of(
            p, box, [](int r, int g, int b) { return r > 160 && g < 110 && b < 110; }, label.top,
            label.bottom);
        ASSERT_GE(numbers.right, 0) << "numbers stand beside the label";
        EXPECT_LT(numbers.right, label.left) << "the label meets its numbers";
        EXPECT_LT(label.right, p.width) << "the label stays on the picture";
    };

    const auto at = gfx::get(fig, "Position").numbers();
    for (double part : {1.0, 0.8, 0.6, 0.5}) {
        gfx::set(fig, {{"Position", gfx::Value{at[0], at[1], part * at[2], at[3]}}});
        vado_test::serve_events();
        expect_clear(rt::ui::getframe(fig),
                     "result_window_narrowed_" + std::to_string(int(100 * part)));
    }
    gfx::set(fig, {{"Position", gfx::Value{at[0], at[1], at[2], at[3]}}});
    vado_test::serve_events();
    struct Paper {
        const char* type;
        const char* orientation;
        gfx::Value position;  // normalized
    };
    const Paper papers[] = {{"usletter", "portrait", gfx::Value{0.05, 0.3, 0.9, 0.4}},
                            {"A5", "portrait", gfx::Value{0.05, 0.05, 0.9, 0.5}},
                            {"A4", "landscape", gfx::Value{0.05, 0.05, 0.9, 0.9}}};
    for (const Paper& paper : papers) {
        gfx::set(fig, {{"PaperType", paper.type},
                       {"PaperOrientation", paper.orientation},
                       {"PaperUnits", "normalized"},
                       {"PaperPosition", paper.position}});
        const auto page = rt::render::render_print_image(fig, 150);
        expect_clear(rt::render::to_picture(page.get()),
                     std::string("result_window_printed_") + paper.type + "_" + paper.orientation);
    }
}

}  // namespace
