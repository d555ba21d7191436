// The extract window and its timer job, as the user sees them.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include "stub/dialogs.hpp"
#include "stub/extract_window.hpp"
#include "stub/package_writer.hpp"
#include "stub_test_support.hpp"
#include "tests/support/test_support.hpp"

namespace {

using namespace stub;
using namespace stub_test;

// This size is passed to the window as the stub size, so the extractor looks for the package right
// behind the fake stub.
constexpr std::size_t kFakeStubSize = 2000;

class ExtractWindowTest : public testing::Test {
  protected:
    ExtractWindowTest() {
        fs::create_directory(dir / "tmp");
        write_fake_stub(dir / "stub", kFakeStubSize);
        // This is set in the test process itself, because here the setup program is started from
        // this process and inherits its environment.
        setenv("SETUP_LOG", (dir / "setup.log").c_str(), 1);
    }

    std::string pack(const std::string& setup_name, const std::string& script) {
        write_file(dir / "readme.txt", "read me\n");
        write_file(dir / "setup.sh", script);
        // This writes a single-volume package (volume size 0, not in Disk1) with the parameter
        // text "%s", so the setup program gets only the extraction folder as its argument.
        write_package({dir / "stub",
                       dir / "setup",
                       setup_name,
                       "%s",
                       0,
                       false,
                       {dir / "readme.txt", dir / "setup.sh"}});
        return dir / "setup";
    }

    std::unique_ptr<ExtractWindow> window(const std::string& program) {
        // The options are the program to read, the offset of its package, and the temporary folder
        // under which the extraction folder is made. Every dialog goes to the scripted dialogs.
        return NewExtractWindow({program, kFakeStubSize, dir / "tmp"}, dialogs);
    }

    // Runs the job and returns the exit code the program would end with.
    static int run_job(ExtractWindow& w) {
        // The value -100 shows that on_done was never called.
        int code = -100;
        w.on_done = [&](int c) { code = c; };
        // The test calls the timer's slot directly, so the whole job runs before this returns.
        w.OnStartTimer();
        return code;
    }

    ScratchFolder dir;
    ScriptedDialogs dialogs;
};

TEST_F(ExtractWindowTest, OpensSmallFixedAndCentredWithAnEmptyLabel) {
    const auto w = window(dir / "setup");
    EXPECT_EQ(w->windowTitle(), "Extracting ...");
    EXPECT_EQ(w->size(), QSize(217, 57));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    const auto flags = w->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->isVisible());
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // A difference of up to 6 pixels allows for rounding and for the window frame.
    EXPECT_LE((w->frameGeometry().center() - centre).manhattanLength(), 6);

    EXPECT_EQ(w->Label()->pos(), QPoint(8, 8));
    EXPECT_TRUE(w->Label()->text().isEmpty());
    EXPECT_EQ(w->ProgressBar()->geometry(), QRect(8, 32, 201, 17));
    // This one-shot, one-second timer is what starts the job in normal use.
    EXPECT_TRUE(w->Timer().isActive());
    EXPECT_TRUE(w->Timer().isSingleShot());
    EXPECT_EQ(w->Timer().interval(), 1000);
}

TEST_F(ExtractWindowTest, TimerStartsTheJobWhichEndsWithExitCodeZero) {
    // The setup program fails; the program still ends with 0.
    const auto w = window(pack("setup.sh", "#!/bin/sh\necho \"$@\" > \"$SETUP_LOG\"\nexit 3\n"));
    QEventLoop loop;
    int code = -100;
    w->on_done = [&](int c) {
        code = c;
        loop.quit();
    };
    QElapsedTimer clock;
    clock.start();
    // The guard ends the loop after 10 seconds in case on_done is never called.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // a guard, never reached when working
    loop.exec();

    EXPECT_EQ(code, 0);
    // At least about 900 ms shows that the job waited for the one-second timer and did not start
    // at once.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_FALSE(w->Timer().isActive());
    EXPECT_EQ(w->windowTitle(), "Executing ...");
    EXPECT_EQ(w->Label()->text(), "Executing ...");
    // With "%s" as the parameter text, the only argument is the extraction folder with its
    // trailing slash.
    EXPECT_EQ(read_file(dir / "setup.log"), (dir / "tmp/Tarvenix_Temp/") + "\n");
    EXPECT_FALSE(fs::exists(dir / "tmp/Tarvenix_Temp"));
    // A successful run shows no dialog.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ExtractWindowTest, WindowServesEventsWhileTheSetupProgramRuns) {
    const auto w = window(pack("setup.sh", "#!/bin/sh\nsleep 0.3\n"));
    // The test stops the timer and calls OnStartTimer itself, so the timing is under its control.
    w->Timer().stop();
    // Copying serves no events, so this timer can only fire while the setup program runs. The
    // user closes the window then: the job still waits and cleans up before the program ends.
    bool fired_while_running = false;
    // A zero-delay timer fires on the first pass of an event loop. Since copying serves no events,
    // that pass comes while the job waits for the script's sleep.
    QTimer::singleShot(0, [&] {
        fired_while_running = fs::exists(dir / "tmp/Tarvenix_Temp/setup.sh");
        w->close();
    });
    std::vector<int> codes;
    w->on_done = [&](int c) { codes.push_back(c); };
    w->OnStartTimer();
    EXPECT_TRUE(fired_while_running);
    EXPECT_FALSE(w->isVisible());
    // on_done is called exactly once, with 0, even though the window was closed during the run.
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_FALSE(fs::exists(dir / "tmp/Tarvenix_Temp"));
}

TEST_F(ExtractWindowTest, ErrorsAreShownAndEndTheProgramWithOne) {
    // The setup name matches no packed file, so starting it fails.
    const auto w = window(pack("missing-setup-program", ""));
    w->Timer().stop();
    EXPECT_EQ(run_job(*w), 1);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, "error");
    EXPECT_EQ(dialogs.shown()[0].text, "Could not execute Setup.");
    // No clean-up after an error: the extracted files stay.
    EXPECT_TRUE(fs::exists(dir / "tmp/Tarvenix_Temp/readme.txt"));
}

TEST_F(ExtractWindowTest, CancelledVolumePromptEndsTheProgramWithZero) {
    write_file(dir / "readme.txt", "read me\n");
    // With package_in_disk1 set, the program is the bare stub with StubSize 0, so the window is
    // built with stub size 0. Removing Disk1.dat then makes the extractor ask for it.
    write_package({dir / "stub", dir / "setup", "true", "", 0, true, {dir / "readme.txt"}});
    fs::remove(dir / "Disk1.dat");
    const auto w = NewExtractWindow({dir / "setup", 0, dir / "tmp"}, dialogs);
    w->Timer().stop();
    // false answers the prompt as cancelled.
    dialogs.answer(false);
    EXPECT_EQ(run_job(*w), 0);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "Please insert Disk 1.");
}

TEST_F(ExtractWindowTest, ClosingBeforeTheJobEndsTheProgram) {
    // The timer is left running, and the window is closed before it fires.
    const auto w = window(dir / "setup");
    int code = -100;
    w->on_done = [&](int c) { code = c; };
    w->close();
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(w->Timer().isActive());
}

TEST_F(ExtractWindowTest, PictureShowsTheFileNameAndItsProgress) {
    const auto w = window(dir / "setup");
    w->Timer().stop();
    w->start_file("qor_vado_en.exe", 1000);
    // A position of 400 out of 1000 is 40 %, which the picture check below expects.
    w->set_position(400);
    EXPECT_EQ(w->Label()->text(), "qor_vado_en.exe");
    EXPECT_EQ(w->ProgressBar()->maximum(), 1000);
    EXPECT_EQ(w->ProgressBar()->value(), 400);

    const QImage picture = w->grab().toImage();
    picture.save(QString::fromStdString(test_support::output_path("extract_window.png")));
    ASSERT_EQ(picture.size(), QSize(217, 57));
    // The bar is filled in the highlight colour for about 40 % of its width.
    const QColor fill = w->palette().color(QPalette::Highlight);
    int filled = 0;
    for (int x = 8; x < 8 + 201; ++x) {
        // Row 40 is 8 pixels down into the bar, which runs from y 32 to y 48.
        const QColor c = picture.pixelColor(x, 32 + 8);
        if (std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) +
                std::abs(c.blue() - fill.blue()) <
            60)
            ++filled;
    }
    // 40 % of the bar's 201-pixel width is about 80 pixels; 12 pixels of tolerance allow for the
    // style's border and rounding.
    EXPECT_NEAR(filled, 80, 12);
    // Some dark text in the label's area.
    int dark = 0;
    // The label's area is scanned from (8, 8) to x 150 and y 28.
    for (int y = 8; y < 28; ++y)
        for (int x = 8; x < 150; ++x)
            if (picture.pixelColor(x, y).lightness() < 100) ++dark;
    EXPECT_GT(dark, 20);
}

TEST_F(ExtractWindowTest, EmptyFileShowsAnEmptyBar) {
    const auto w = window(dir / "setup");
    w->Timer().stop();
    w->start_file("empty.cfg", 0);
    EXPECT_EQ(w->ProgressBar()->value(), 0);
    // With a maximum of 0 as well, QProgressBar would show a busy indicator instead of an empty
    // bar.
    EXPECT_GT(w->ProgressBar()->maximum(), 0);  // never Qt's busy bar
}

}  // namespace
