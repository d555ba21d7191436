// The modal wait, the event loop and the other waits that serve events.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include "tests/ui/ui_fixture.hpp"

namespace rt::ui::testing {
namespace {

using gfx::tree;

// editor() builds a window whose Next button runs the recorded operation "next". That operation
// sets UserData to 0 and hides the window, which is the change the waits below look for.
class Waiting : public UiTest {
  protected:
    // A hand-editor-like window: its Next button makes it invisible after UserData 0.
    Handle editor() {
        Handle fig = window(300, 200, {{"Name", "Cut"}});
        op("next", [fig] { tree().set(fig, {{"UserData", Value(0.0)}, {"Visible", "off"}}); });
        // The callback names the operation registered just above, so a click appends "next" to
        // `ran`.
        next = gfx::uicontrol(fig, {{"Units", "normalized"},
                                    {"Position", Value{0.6, 0, 0.4, 0.2}},
                                    {"String", "Next"},
                                    {"Callback", "next"}});
        serve();
        return fig;
    }
    Handle next = 0;
};

TEST_F(Waiting, ModalWaitEndsWhenAScriptedClickMakesTheWindowInvisible) {
    Handle fig = editor();
    // A zero timer queues the click, so it runs only once waitfor serves events.
    QTimer::singleShot(0, [this] { QTest::mouseClick(widget(next), Qt::LeftButton); });
    // a guard so that a fault ends the test instead of hanging it
    QTimer guard;
    guard.setSingleShot(true);
    // After 5 s the guard deletes the window, which also ends the wait. The exists check below
    // tells that ending apart from the click.
    QObject::connect(&guard, &QTimer::timeout, [fig] { gfx::close(fig); });
    guard.start(5000);
    waitfor(fig, "Visible", Value("off"));
    ASSERT_TRUE(tree().exists(fig)) << "the wait ended by the guard, not by the click";
    EXPECT_EQ(ran, (std::vector<std::string>{"next"}));
    EXPECT_EQ(tree().get(fig, "UserData").number(), 0);
    EXPECT_FALSE(realizer().window(fig)->isVisible());
}

TEST_F(Waiting, ModalWaitEndsWhenTheWindowIsClosed) {
    Handle fig = editor();
    // Closing the window deletes the figure, and that ends a wait on its Visible value.
    QTimer::singleShot(0, [fig] { realizer().window(fig)->close(); });
    waitfor(fig, "Visible", Value("off"));
    EXPECT_FALSE(tree().exists(fig));
    EXPECT_TRUE(ran.empty());
}

TEST_F(Waiting, ModalWaitReturnsAtOnceWhenTheValueIsThere) {
    Handle fig = editor();
    // The value already holds, so the waits below must return without serving.
    tree().set(fig, "UserData", Value(1.0));
    waitfor(fig, "UserData", Value(1.0));
    waitfor(fig, "visible", Value("on"));         // any letter case of the name
    // A handle with no window returns at once.
    waitfor(fig + 100, "Visible", Value("off"));  // no such window: nothing to wait for
    // A misspelled property name throws instead of waiting forever.
    EXPECT_THROW(waitfor(fig, "Visibel", Value("off")), rt::Error);
}

TEST_F(Waiting, WaitForDeletion) {
    Handle fig = editor();
    QTimer::singleShot(0, [fig] { gfx::close(fig); });
    // With only a handle, waitfor waits until the object is deleted.
    waitfor(fig);
    EXPECT_FALSE(tree().exists(fig));
}

TEST_F(Waiting, PauseServesEventsForItsTime) {
    bool served = false;
    QTimer::singleShot(0, [&] { served = true; });
    QElapsedTimer t;
    t.start();
    // pause serves events while it waits, so the zero timer fires; 45 ms is a lower bound a little
    // under the 50 ms asked for.
    pause(0.05);
    EXPECT_TRUE(served);
    EXPECT_GE(t.elapsed(), 45);
}

TEST_F(Waiting, DrawnowRunsQueuedCallbacks) {
    op("later");
    // A posted callback waits in the queue until something serves events.
    post_callback("later");
    EXPECT_TRUE(ran.empty());
    drawnow();
    EXPECT_EQ(ran, (std::vector<std::string>{"later"}));
}

TEST_F(Waiting, TheEventLoopServesUntilNoFigureIsLeftAndDialogsDoNotCount) {
    script::OperationTable program;
    std::vector<std::string> order;
    // The start operation opens two figures and an error dialog, then closes the figures at 10 and
    // 30 ms. The loop must end after the last figure, even though the dialog is still open.
    program.add({"start",
                 [&](const script::Args&, int) {
                     order.push_back("start");
                     Handle a = gfx::figure({{"Name", "A"}});
                     Handle b = gfx::figure({{"Name", "B"}});
                     QtDialogs().error("stays open", "Error Dialog");
                     // the user closes one window, later the other
                     QTimer::singleShot(10, [a] { realizer().window(a)->close(); });
                     QTimer::singleShot(30, [&order, b] {
                         order.push_back("closing last");
                         gfx::close(b);
                     });
                     return script::Outs{};
                 },
                 0, 0});
    char name[] = "program";
    char* argv[] = {name};
    // run takes the table and arguments as a program would get them and returns the exit code.
    int rc = run(program, 1, argv);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "closing last"}));
    EXPECT_TRUE(tree().figures().empty());
    // Closes the error dialog and any other top-level widget left open, so later tests start
    // without them.
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
}

TEST_F(Waiting, AnErrorInTheStartOperationIsPrintedAndTheLoopEndsWithoutWindows) {
    script::OperationTable program;
    program.add(
        {"start", [](const script::Args&, int) -> script::Outs { throw rt::Error("boom"); }, 0, 0});
    char name[] = "program";
    char* argv[] = {name};
    ::testing::internal::CaptureStderr();
    int rc = run(program, 1, argv);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 0);
    EXPECT_NE(err.find("boom"), std::string::npos);
}

}  // namespace
}  // namespace rt::ui::testing
