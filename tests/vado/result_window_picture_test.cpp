// Result windows on screen: a one-curve and a two-curve window with three runs each, kept as
// pictures beside the test program for a look by eye; every legend text fits its place.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>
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
            // As on a common desktop screen; the offscreen platform's own is 800 x 800.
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

        for (gfx::Handle h : gfx::findobj(fig, {{"Style", "text"}})) {
            QWidget* w = rt::ui::realizer().control(h);
            ASSERT_NE(w, nullptr);
            const QString text = QString::fromStdString(gfx::get(h, "String").text());
            EXPECT_LE(QFontMetrics(w->font()).horizontalAdvance(text), w->width())
                << gfx::get(h, "String").text();
            EXPECT_LE(QFontMetrics(w->font()).height(), w->height() + 1)
                << gfx::get(h, "String").text();
        }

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

}  // namespace
