// The mouse on the axes: interactive zoom and the window's button functions.
#include <QMouseEvent>
#include <cmath>

#include "runtime/graphics/axis_limits.hpp"
#include "runtime/graphics/plot.hpp"
#include "runtime/render/render.hpp"
#include "runtime/ui/zoom.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace rt::ui::testing {
namespace {

using gfx::tree;

class Mouse : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        fig = window(400, 300);
        ax = gfx::axes(fig);
        gfx::line(ax, {{"XData", Value{0, 10}}, {"YData", Value{0, 1}}});
        tree().set(ax, {{"XLim", Value{0, 10}},
                        {"YLim", Value{0, 1}},
                        {"XLimMode", "auto"},
                        {"YLimMode", "auto"}});
        serve();
    }
    QPoint at(double x, double y) const {
        auto p = rt::render::data_to_pixel(ax, x, y, 400, 300);
        return QPoint(int(std::lround(p[0])), int(std::lround(p[1])));
    }
    std::array<double, 2> lim(char axis) const { return gfx::limits(tree(), ax, axis); }
    Handle fig = 0, ax = 0;
};

TEST_F(Mouse, ZoomDragClickShiftClickAndDoubleClick) {
    op("down");
    tree().set(fig, "WindowButtonDownFcn", "down");
    zoom(fig, true);
    EXPECT_TRUE(zoom_is_on(fig));
    QWidget* c = client_area(fig);

    // a dragged rectangle becomes the new limits
    QTest::mousePress(c, Qt::LeftButton, {}, at(2, 0.2));
    QTest::mouseMove(c, at(4, 0.5));
    QTest::mouseMove(c, at(6, 0.8));
    QTest::mouseRelease(c, Qt::LeftButton, {}, at(6, 0.8));
    serve();
    EXPECT_NEAR(lim('X')[0], 2, 0.05);
    EXPECT_NEAR(lim('X')[1], 6, 0.05);
    EXPECT_NEAR(lim('Y')[0], 0.2, 0.01);
    EXPECT_NEAR(lim('Y')[1], 0.8, 0.01);
    EXPECT_EQ(tree().get(ax, "XLimMode").text(), "manual");

    struct Step {
        const char* what;
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        double width;  // of the x range afterwards
    };
    const Step steps[] = {{"click zooms in by 2", Qt::LeftButton, {}, 2},
                          {"shift-click zooms out by 2", Qt::LeftButton, Qt::ShiftModifier, 4},
                          {"right click zooms out by 2", Qt::RightButton, {}, 8},
                          {"and beyond the data", Qt::RightButton, {}, 16}};
    for (const auto& s : steps) {
        QTest::mouseClick(c, s.button, s.mods, at(4, 0.5));
        serve();
        EXPECT_NEAR(lim('X')[1] - lim('X')[0], s.width, 0.05) << s.what;
        EXPECT_NEAR((lim('X')[0] + lim('X')[1]) / 2, 4, 0.05) << s.what << ": about the point";
    }

    // a double click restores what the axes showed before the first zoom
    QTest::mouseDClick(c, Qt::LeftButton, {}, at(4, 0.5));
    serve();
    EXPECT_NEAR(lim('X')[0], 0, 1e-9);
    EXPECT_NEAR(lim('X')[1], 10, 1e-9);
    EXPECT_EQ(tree().get(ax, "XLimMode").text(), "auto");
    EXPECT_TRUE(ran.empty()) << "zoom never runs the button functions";

    zoom(fig, false);
    QTest::mouseClick(c, Qt::LeftButton, {}, at(4, 0.5));
    serve();
    EXPECT_NEAR(lim('X')[1], 10, 1e-9);
    EXPECT_EQ(ran, (std::vector<std::string>{"down"}));
}

// With equal units the window widens the automatic axis; a zoom starts from the limits as
// drawn, so the box keeps its size and the zoomed view keeps equal units.
TEST_F(Mouse, ZoomOnEqualUnitsKeepsTheBox) {
    tree().set(ax, {{"XLim", Value{0, 10}}, {"YLimMode", "auto"}});
    rt::gfx::axis_equal(ax);
    serve();
    auto before = rt::render::plot_box(ax, 400, 300);
    auto width = [&](char a) { return lim(a)[1] - lim(a)[0]; };
    double ratio = width('Y') / width('X');
    EXPECT_NEAR(ratio, before[3] / before[2], 1e-9) << "the tree reads the limits as drawn";

    zoom(fig, true);
    QTest::mouseClick(client_area(fig), Qt::LeftButton, {}, at(5, 0.5));
    serve();
    EXPECT_NEAR(width('X'), 5, 0.05);
    EXPECT_NEAR(width('Y') / width('X'), ratio, 1e-6);
    auto after = rt::render::plot_box(ax, 400, 300);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(after[i], before[i], 1e-6) << i;
}

TEST_F(Mouse, PressDragReleaseRunsTheHandlersInOrderWithCurrentPoints) {
    std::vector<std::array<double, 2>> points;
    auto current = [&] {
        auto m = tree().get(ax, "CurrentPoint").matrix();
        points.push_back({m(0, 0), m(0, 1)});
    };
    // as the eraser does: the press arms the motion function, the release disarms it and takes
    // the release point as the stroke's last
    op("erase", current);
    op("arm", [&] { tree().set(fig, "WindowButtonMotionFcn", "erase"); });
    op("erase_stop", [&] {
        current();
        tree().set(fig, "WindowButtonMotionFcn", "");
    });
    tree().set(fig, {{"WindowButtonDownFcn", "erase, arm"}, {"WindowButtonUpFcn", "erase_stop"}});
    QWidget* c = client_area(fig);

    QTest::mouseMove(c, at(1, 0.1));  // no motion function yet: nothing runs
    serve();
    EXPECT_TRUE(ran.empty());

    QTest::mousePress(c, Qt::LeftButton, {}, at(2, 0.25));
    serve();
    QTest::mouseMove(c, at(3, 0.5));
    serve();
    QTest::mouseMove(c, at(5, 0.75));
    serve();
    QTest::mouseRelease(c, Qt::LeftButton, {}, at(7, 0.9));
    serve();
    QTest::mouseMove(c, at(6, 0.5));
    serve();
    // a release outside the axes reports where it happened, in the axes' data units
    QTest::mousePress(c, Qt::LeftButton, {}, at(2, 0.25));
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(2, 2));
    serve();

    EXPECT_EQ(ran, (std::vector<std::string>{"erase", "arm", "erase", "erase", "erase_stop",
                                             "erase", "arm", "erase_stop"}));
    ASSERT_EQ(points.size(), 6u);
    const std::array<double, 2> want[] = {{2, 0.25}, {3, 0.5}, {5, 0.75}, {7, 0.9}, {2, 0.25}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(points[i][0], want[i][0], 0.05) << i;
        EXPECT_NEAR(points[i][1], want[i][1], 0.01) << i;
    }
    const auto outside = rt::render::pixel_to_data(ax, 2, 2, 400, 300);
    EXPECT_NEAR(points[5][0], outside[0], 1e-9);
    EXPECT_NEAR(points[5][1], outside[1], 1e-9);
    EXPECT_LT(points[5][0], 0);
    EXPECT_GT(points[5][1], 1);
}

// Events that arrive together (a tap on a touchpad, a busy machine) are handled in their
// order, each with the handler that the ones before it left: a press whose handler arms the
// motion and release handlers is followed by those handlers, also when nothing was served
// in between.
TEST_F(Mouse, HandlersSetByAnEarlierEventServeTheEventsQueuedAfterIt) {
    std::vector<std::array<double, 2>> points;
    auto current = [&] {
        auto m = tree().get(ax, "CurrentPoint").matrix();
        points.push_back({m(0, 0), m(0, 1)});
    };
    op("arm", [&] {
        current();
        tree().set(fig, {{"WindowButtonMotionFcn", "drag"}, {"WindowButtonUpFcn", "stop"}});
    });
    op("drag", current);
    op("stop", [&] {
        current();
        tree().set(fig, {{"WindowButtonMotionFcn", ""}, {"WindowButtonUpFcn", ""}});
    });
    tree().set(fig, "WindowButtonDownFcn", "arm");
    QWidget* c = client_area(fig);

    // delivered straight to the window, nothing served in between
    auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButtons held) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, p, c->mapToGlobal(p), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(c, &e);
    };
    send(QEvent::MouseMove, at(1, 0.1), Qt::NoButton);  // before the press: no motion handler
    send(QEvent::MouseButtonPress, at(2, 0.25), Qt::LeftButton);
    send(QEvent::MouseMove, at(3, 0.5), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at(4, 0.75), Qt::NoButton);
    send(QEvent::MouseMove, at(5, 0.8), Qt::NoButton);  // after the release: disarmed again
    send(QEvent::MouseButtonRelease, at(6, 0.9), Qt::NoButton);
    EXPECT_TRUE(ran.empty()) << "handlers run from the event queue";
    serve();

    EXPECT_EQ(ran, (std::vector<std::string>{"arm", "drag", "stop"}));
    ASSERT_EQ(points.size(), 3u);
    const std::array<double, 2> want[] = {{2, 0.25}, {3, 0.5}, {4, 0.75}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(points[i][0], want[i][0], 0.05) << i;
        EXPECT_NEAR(points[i][1], want[i][1], 0.01) << i;
    }
}

// The handler runs later than the event arrived; it still reads the point the mouse was at
// then, also when the window has changed its size in between.
TEST_F(Mouse, TheHandlerReadsWhereTheMouseWasWhenTheEventArrived) {
    std::array<double, 2> point{};
    op("down", [&] {
        auto m = tree().get(ax, "CurrentPoint").matrix();
        point = {m(0, 0), m(0, 1)};
    });
    tree().set(fig, "WindowButtonDownFcn", "down");
    QWidget* c = client_area(fig);
    QTest::mousePress(c, Qt::LeftButton, {}, at(4, 0.5));
    c->resize(200, 150);
    serve();
    QTest::mouseRelease(c, Qt::LeftButton, {}, at(4, 0.5));
    serve();
    ASSERT_EQ(ran, (std::vector<std::string>{"down"}));
    EXPECT_NEAR(point[0], 4, 0.05);
    EXPECT_NEAR(point[1], 0.5, 0.01);
}

TEST_F(Mouse, APressOnAControlIsNotAPressOnTheWindow) {
    op("down");
    op("pushed");
    tree().set(fig, "WindowButtonDownFcn", "down");
    Handle b = gfx::uicontrol(fig, {{"Position", Value{10, 10, 80, 30}}, {"Callback", "pushed"}});
    Handle label = gfx::uicontrol(fig, {{"Style", "text"}, {"Position", Value{100, 10, 80, 30}}});
    serve();
    QTest::mouseClick(widget(b), Qt::LeftButton);
    QTest::mouseClick(widget(label), Qt::LeftButton);
    serve();
    EXPECT_EQ(ran, (std::vector<std::string>{"pushed"}));
}

}  // namespace
}  // namespace rt::ui::testing
