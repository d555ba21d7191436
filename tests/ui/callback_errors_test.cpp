// An error that ends a callback reaches the user: on the console and in one modal error dialog.
// What the user is told depends on who caused it; a dialog that already told the user ends the
// callback without a second message.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "runtime/error.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace rt::ui::testing {
namespace {

class CallbackErrors : public UiTest {};

TEST_F(CallbackErrors, ReachTheConsoleAndTheErrorDialogInTheUsersTerms) {
    const struct {
        const char* name;
        std::function<void()> fail;
        const char* told;  // nullptr: nothing on the console, no dialog
    } cases[] = {
        {"user_error", [] { throw Error("x1 has to be larger than x2"); },
         "x1 has to be larger than x2"},
        {"fault", [] { throw Fault("extremum of an empty vector"); },
         "Internal error (a fault of the program, not of your input): extremum of an empty "
         "vector"},
        {"library", [] { throw std::out_of_range("vector::at"); },
         "Internal error (a fault of the program, not of your input): vector::at"},
        {"told_already",
         [] {
             errordlg("Wrong number format: Mass [kg]: 2OO");
             throw AlreadyReported();
         },
         nullptr},
        {"cancelled", [] { throw AlreadyReported(); }, nullptr},
    };
    for (const auto& c : cases) op(c.name, c.fail);
    const Handle fig = window(300, 200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scripted.clear();
        // pressed as a user presses it: the callback runs from the event queue
        const Handle b = gfx::uicontrol(
            fig, {{"Style", "pushbutton"}, {"String", c.name}, {"Callback", c.name}});
        serve();
        ::testing::internal::CaptureStderr();
        QTest::mouseClick(widget<QPushButton>(b), Qt::LeftButton);
        serve();
        const std::string console = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(ran.back(), c.name);
        const auto errors = scripted.requests(DialogKind::Error);
        if (!c.told) {
            EXPECT_EQ(console, "");
            // only the operation's own dialog, if it showed one
            for (const auto& e : errors) EXPECT_EQ(e.message.find("Internal"), std::string::npos);
            EXPECT_LE(errors.size(), 1u);
            continue;
        }
        EXPECT_EQ(console, std::string(c.told) + "\n");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].message, c.told);
        EXPECT_EQ(errors[0].title, "Error Dialog");
    }
}

TEST_F(CallbackErrors, AFailedStartOperationIsShownToo) {
    op("start", [] { throw Error("Cannot read the picture \"auslassmassen.bmp\"."); });
    struct NoLoop : script::EventLoop {
        int exec() override { return 0; }
    } loop;
    ::testing::internal::CaptureStderr();
    script::run_program(table, loop);
    ::testing::internal::GetCapturedStderr();
    script::set_program_table(&table);
    const auto errors = scripted.requests(DialogKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "Cannot read the picture \"auslassmassen.bmp\".");
}

// A callback that closes the program's last window and then fails: the program ends only
// after the user has closed the error dialog.
TEST(ProgramEnd, WaitsForTheErrorDialogOfTheLastCallback) {
    gfx::tree().reset();
    set_dialogs(nullptr);
    script::OperationTable table;
    table.add({"start",
               [](const script::Args&, int) {
                   gfx::figure({{"Units", "pixels"}, {"Position", Value{50, 50, 200, 100}}});
                   post_callback("fail");
                   return script::Outs{};
               },
               0, 0});
    table.add({"fail",
               [](const script::Args&, int) -> script::Outs {
                   gfx::close_all();
                   throw Error("x1 has to be larger than x2");
               },
               0, 0});
    QString read;
    QTimer user;  // reads the dialog a while after it came up, then closes it
    int ticks = 0;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || ++ticks < 5) return;
        read = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    user.start(10);
    QTimer::singleShot(5000, qApp, &QApplication::quit);  // a hung test ends all the same
    ::testing::internal::CaptureStderr();
    run(table, 0, nullptr);
    ::testing::internal::GetCapturedStderr();
    user.stop();
    script::set_program_table(nullptr);
    EXPECT_EQ(read, "x1 has to be larger than x2");
}

// A callback that closes every window and then opens the next one: the program goes on
// serving the new window until the user closes it.
TEST(ProgramEnd, GoesOnWhenACallbackReplacesTheLastWindow) {
    gfx::tree().reset();
    set_dialogs(nullptr);
    auto open = [] { gfx::figure({{"Units", "pixels"}, {"Position", Value{50, 50, 200, 100}}}); };
    script::OperationTable table;
    table.add({"start",
               [&](const script::Args&, int) {
                   open();
                   post_callback("replace");
                   return script::Outs{};
               },
               0, 0});
    table.add({"replace",
               [&](const script::Args&, int) {
                   gfx::close_all();
                   open();
                   return script::Outs{};
               },
               0, 0});
    bool open_later = false;
    QTimer user;  // looks a while after the start, then closes the window
    int ticks = 0;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (++ticks < 10) return;
        user.stop();
        open_later = !gfx::tree().figures().empty();
        gfx::close_all();
    });
    user.start(10);
    bool hung = false;  // a program that does not end ends all the same
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [&] {
        hung = true;
        QApplication::quit();
    });
    guard.start(5000);
    run(table, 0, nullptr);
    script::set_program_table(nullptr);
    EXPECT_TRUE(open_later) << "the program ended with the window it had just opened";
    EXPECT_FALSE(hung) << "the program went on after its last window was closed";
    EXPECT_TRUE(gfx::tree().figures().empty());
}

std::vector<QMessageBox*> open_boxes() {
    std::vector<QMessageBox*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) out.push_back(b);
    return out;
}

TEST(QtCallbackErrorDialog, IsModalAndOneAtATime) {
    QtDialogs d;
    // a timer that fails on every tick must not bury the user in dialogs
    d.callback_error("x1 has to be larger than x2");
    d.callback_error("x1 has to be larger than x2");
    d.callback_error("another one");
    auto boxes = open_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    QMessageBox* box = boxes.front();
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->windowTitle(), "Error Dialog");
    EXPECT_EQ(box->text(), "x1 has to be larger than x2");
    EXPECT_EQ(d.open_callback_error(), box);

    // once the user has closed it, the next error gets its own dialog
    box->button(QMessageBox::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(d.open_callback_error(), nullptr);
    d.callback_error("another one");
    boxes = open_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front()->text(), "another one");
    boxes.front()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace rt::ui::testing
