// Dialogs: the scripted ones that tests answer, and the Qt ones as a user meets them.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>

#include "runtime/error.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace rt::ui::testing {
namespace {

// Shared filter list of a WAV row and an all-files row; the tests below index into it, so row 0 is
// the WAV pattern and row 1 carries the label "All files".
const std::vector<FileFilter> kWav{{"*.wav", "WAV files"}, {"*.*", "All files"}};

// Four answers are queued for five answering calls; the error call takes none, which is why
// pending() is already zero after the question has used the fourth answer.
TEST(ScriptedDialogs, AnswersFromTheQueueAndRecordsEveryRequest) {
    ScriptedDialogs d;
    d.answer_file("run1.wav", "/data/");
    d.answer_cancel();
    d.answer_color({1, 0, 0});
    d.answer_button("Yes");

    FileChoice open = d.open_file(kWav, "WAV Files", "/data/");
    EXPECT_FALSE(open.cancelled);
    // path() is expected to be the folder followed by the name, so the folder keeps its trailing
    // slash: "/data/" + "run1.wav" gives "/data/run1.wav".
    EXPECT_EQ(open.path(), "/data/run1.wav");
    EXPECT_TRUE(d.save_file(kWav, "Save", "", {}).cancelled);
    // The queued color comes back, not the starting color passed in; that starting color is only
    // recorded, as requests()[2] shows below.
    EXPECT_EQ(d.color({0, 0, 1}), (Rgb{1, 0, 0}));
    EXPECT_EQ(d.question("Remove?\nReally?", "List", "Yes", "No", "No"), "Yes");
    d.error("file not found:\n/x.wav", "file error");
    EXPECT_EQ(d.pending(), 0u);

    // with the queue empty every dialog answers as if it was closed
    EXPECT_TRUE(d.open_file(kWav, "again", "").cancelled);
    EXPECT_FALSE(d.color({0, 0, 0}).has_value());
    // An empty queue gives an empty answer even though "Yes" is named as the default button, so a
    // default never stands in for an answer.
    EXPECT_EQ(d.question("q", "t", "Yes", "No", "Yes"), "");

    // Eight requests are open, save, color, question and error, plus the three calls made after
    // the queue ran dry; a call is recorded whether or not an answer was waiting.
    ASSERT_EQ(d.requests().size(), 8u);
    const DialogRequest& first = d.requests()[0];
    EXPECT_EQ(first.kind, DialogKind::OpenFile);
    EXPECT_EQ(first.title, "WAV Files");
    EXPECT_EQ(first.folder, "/data/");
    ASSERT_EQ(first.filters.size(), 2u);
    EXPECT_EQ(first.filters[0].pattern, "*.wav");
    EXPECT_EQ(first.filters[1].label, "All files");
    EXPECT_EQ(d.requests()[2].color, (Rgb{0, 0, 1}));
    const DialogRequest& q = d.requests()[3];
    EXPECT_EQ(q.message, "Remove?\nReally?");
    // Only the two button labels are recorded here, in the order given; the default is kept apart
    // in default_button.
    EXPECT_EQ(q.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(q.default_button, "No");
    // requests(kind) returns only the records of that kind, in the order they were made.
    auto errors = d.requests(DialogKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].title, "file error");
}

TEST(ScriptedDialogs, ASaveOverAnExistingFileRecordsWhatTheDialogAskedToReplace) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    // The only existing file is "old.cfg", so each replace check below finds something only when
    // it resolves to that path; the temporary stream closes at the end of the statement.
    std::ofstream(folder + "old.cfg") << "x";
    // The check maps the chosen path to the file the caller will write, with ".cfg" appended to
    // it.
    const ReplaceCheck with_cfg =
        ReplaceCheck::dialog_asks_about([](const FileChoice& c) { return c.path() + ".cfg"; });
    ScriptedDialogs d;
    // One answer for each of the four saves below, consumed in this order.
    for (const char* name : {"old", "new", "old.cfg", "old.cfg"}) d.answer_file(name, folder);
    d.save_file(kWav, "Save", folder, with_cfg);
    d.save_file(kWav, "Save", folder, with_cfg);
    d.save_file(kWav, "Save", folder, {});
    d.save_file(kWav, "Save", folder, ReplaceCheck::caller_asks_itself());
    const auto saves = d.requests(DialogKind::SaveFile);
    ASSERT_EQ(saves.size(), 4u);
    // "old" becomes old.cfg, which exists; "new" becomes new.cfg, which does not; the default
    // check tests "old.cfg" itself; asking the caller records nothing even though the file exists.
    EXPECT_EQ(saves[0].replaced, folder + "old.cfg");
    EXPECT_EQ(saves[1].replaced, "");
    EXPECT_EQ(saves[2].replaced, folder + "old.cfg");
    EXPECT_EQ(saves[3].replaced, "") << "the caller asks";
    EXPECT_TRUE(saves[3].caller_asks);
    EXPECT_FALSE(saves[2].caller_asks);
}

// The queued answer is a button while the call wants a file, so the mismatch throws instead of
// being skipped or treated as cancelled.
TEST(ScriptedDialogs, AnAnswerOfTheWrongKindIsAFaultOfTheTest) {
    ScriptedDialogs d;
    d.answer_button("Yes");
    EXPECT_THROW(d.open_file(kWav, "t", ""), rt::Error);
}

TEST(ScriptedDialogs, ProgressWindowsAreFollowed) {
    ScriptedDialogs d;
    // The handle is a double; it is the key into open_progress() and must be passed back to update
    // and close.
    double h = d.progress_open(0, "Please wait...", "Converting");
    d.progress_update(h, 0.45, "");
    ASSERT_EQ(d.open_progress().count(h), 1u);
    EXPECT_DOUBLE_EQ(d.open_progress().at(h).fraction, 0.45);
    // The update passed an empty message, and the message given when the window opened is still
    // the one reported.
    EXPECT_EQ(d.open_progress().at(h).message, "Please wait...");
    EXPECT_EQ(d.open_progress().at(h).name, "Converting");
    d.progress_close(h);
    EXPECT_TRUE(d.open_progress().empty());
    auto p = d.requests(DialogKind::Progress);
    // Three records are made, for open, update and close, and the last one is marked closed.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_TRUE(p.back().closed);
}

TEST(ScriptedDialogs, FreeFunctionsUseTheInstalledDialogsAndTheDefaultTitles) {
    ScriptedDialogs d;
    set_dialogs(&d);
    errordlg("bad number");
    warndlg("Combination not supported yet.");
    // Uninstalled before d goes out of scope, so the free functions cannot reach d after it is
    // destroyed.
    set_dialogs(nullptr);
    ASSERT_EQ(d.requests().size(), 2u);
    EXPECT_EQ(d.requests()[0].title, "Error Dialog");
    EXPECT_EQ(d.requests()[1].title, "Warning Dialog");
    EXPECT_EQ(d.requests()[1].kind, DialogKind::Warning);
}

// ---- the Qt dialogs, answered by a simulated user ----------------------------------------

// Runs `act` on the modal dialog once it is up.
void when_modal(std::function<void(QWidget*)> act) {
    // A zero-delay timer fires only once the blocking dialog call has started its event loop, so
    // when_modal must be called before that call.
    QTimer::singleShot(0, [act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            // The dialog may not be up yet on this pass, so the check is scheduled again until a
            // modal widget appears.
            when_modal(act);
            return;
        }
        act(w);
    });
}

// Matches the exact text, including a mnemonic marker such as "&Yes", and returns null when no
// button carries it.
QPushButton* button_named(QWidget* w, const QString& text) {
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

TEST(QtDialogsTest, QuestionReturnsThePressedButtonOrNothingWhenClosed) {
    QtDialogs d;
    QString title, default_text;
    bool modal = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<QString> shown;  // the visible buttons from left to right
    int text_left = -1, text_top = -1;
    when_modal([&](QWidget* w) {
        title = w->windowTitle();
        modal = w->windowModality() == Qt::ApplicationModal;
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        default_text = box->defaultButton() ? box->defaultButton()->text() : QString();
        std::vector<QPushButton*> buttons;
        for (auto* b : w->findChildren<QPushButton*>())
            if (b->isVisible()) buttons.push_back(b);
        // Sorting by x puts the buttons in the left-to-right order a user sees, whatever order
        // findChildren returns.
        std::sort(buttons.begin(), buttons.end(),
                  [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
        for (auto* b : buttons) shown.push_back(b->text());
        // The label is found by the message's first word, and its corner is mapped into the
        // dialog's coordinates so its distance from the edges can be checked.
        for (auto* l : w->findChildren<QLabel*>())
            if (l->text().startsWith("Eintrag")) {
                const QPoint at = l->mapTo(w, QPoint(0, 0));
                text_left = at.x(), text_top = at.y();
            }
        // Clicking closes the box, and the blocking question() call below then returns the clicked
        // text.
        QTest::mouseClick(button_named(w, "Nein"), Qt::LeftButton);
    });
    EXPECT_EQ(d.question("Eintrag entfernen?\nSicher?", "Liste", "Ja", "Nein", "Ja"), "Nein");
    EXPECT_EQ(title, "Liste");
    EXPECT_TRUE(modal);
    // the platform's question look: its icon, and the text clear of the dialog's edges
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_GE(text_left, 32);  // past the icon
    EXPECT_GE(text_top, 6);
    EXPECT_EQ(shown, (std::vector<QString>{"Ja", "Nein"}));
    EXPECT_EQ(default_text, "Ja");

    // closed by its window button or with Escape: no answer
    when_modal([](QWidget* w) { w->close(); });
    EXPECT_EQ(d.question("q", "t", "Yes", "No", "No"), "");
    when_modal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(d.question("q", "t", "Yes", "No", "No"), "");
}

TEST(QtDialogsTest, SaveDialogReturnsTheTypedNameUnchangedAndItsFolder) {
    QTemporaryDir dir;
    QtDialogs d;
    QStringList filters;
    when_modal([&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(fd, nullptr);
        filters = fd->nameFilters();
        // The last of the two rows is chosen, so the reported filter index is expected to be 1,
        // counted from zero.
        fd->selectNameFilter(filters.back());  // the row the user chose is reported
        fd->selectFile(dir.path() + "/result");
        QMetaObject::invokeMethod(fd, "accept");
    });
    FileChoice c = d.save_file({{"*.cfg", "Parameter files"}, {"*.*", "All files"}}, "Save",
                               dir.path().toStdString(), {});
    ASSERT_FALSE(c.cancelled);
    EXPECT_EQ(c.name, "result");
    // The folder comes back as an absolute path with a trailing slash, whatever form the starting
    // folder had.
    EXPECT_EQ(c.folder, QDir(dir.path()).absolutePath().toStdString() + "/");
    EXPECT_EQ(c.filter, 1u);
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters[0].startsWith("Parameter files"));
    // the row of all files lets a name without a dot through, as "*.*" always did
    auto lets_through = [](const QString& filter, const QString& name) {
        // Takes the text inside the last parentheses and tries each space-separated wildcard on
        // the name; "All files (*)" yields "*", which matches "run7".
        QString inside = filter.section('(', -1).section(')', 0, 0);
        for (const QString& p : inside.split(' ', Qt::SkipEmptyParts))
            if (QRegularExpression::fromWildcard(p).match(name).hasMatch()) return true;
        return false;
    };
    EXPECT_TRUE(lets_through(filters[1], "run7"));
    EXPECT_TRUE(lets_through(filters[1], "run7.wav"));
    // "Parameter files (*.cfg)" yields only "*.cfg", and "run7" does not match it.
    EXPECT_FALSE(lets_through(filters[0], "run7"));

    // Rejecting the dialog is how a cancel looks to open_file.
    when_modal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_TRUE(d.open_file({{"*.wav", "WAV"}}, "Open", dir.path().toStdString()).cancelled);
}

// Answers every modal window that comes up with `act` until `done` is set; the next answer is
// scheduled before `act` runs, since `act` may open a nested loop (a question inside accept).
void answer_modals(std::shared_ptr<bool> done, std::function<void(QWidget*)> act) {
    // The 1 ms delay keeps the polling from spinning; the shared flag outlives the caller's
    // locals, so the chain stops once it is set.
    QTimer::singleShot(1, [done, act] {
        if (*done) return;
        answer_modals(done, act);
        // The visibility check skips a modal widget that is still listed while it is being closed.
        if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) act(w);
    });
}

// Replacing a file is asked once: by the save dialog, about the file the caller will write,
// or only by the caller when it asks itself.
TEST(QtDialogsTest, SaveDialogAsksOnceBeforeAFileIsReplaced) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    for (const char* name : {"old.wav", "old.txt"}) std::ofstream(folder + name) << "x";
    // A default ReplaceCheck lets the dialog ask about the typed path itself.
    const ReplaceCheck dialog_asks, caller_asks = ReplaceCheck::caller_asks_itself();
    // A path without a dot gets ".txt": "old" is asked about as old.txt, which exists, and "new"
    // maps to new.txt, which does not, so no question comes up.
    const ReplaceCheck with_txt = ReplaceCheck::dialog_asks_about([](const FileChoice& c) {
        return c.path().find('.') == std::string::npos ? c.path() + ".txt" : c.path();
    });
    // Each case holds a reference to a ReplaceCheck above, and those checks live until the end of
    // the test.
    const struct Case {
        const char* what;
        const char* typed;
        const ReplaceCheck& replace;
        const char* answer;  // to the dialog's question; "Enter": the key, on its default button
        int questions;       // the dialog's questions
        QString about;       // the file it asks about
        bool chosen;
    } cases[] = {
        {"a new file", "new.wav", dialog_asks, "", 0, "", true},
        {"a file that exists", "old.wav", dialog_asks, "&Yes", 1, "old.wav", true},
        {"declined: the dialog again, then cancelled", "old.wav", dialog_asks, "&No", 1, "old.wav",
         false},
        {"Enter keeps the file: the default button is No", "old.wav", dialog_asks, "Enter", 1,
         "old.wav", false},
        {"the caller asks itself", "old.wav", caller_asks, "", 0, "", true},
        {"asked about the file written, extension added", "old", with_txt, "&Yes", 1, "old.txt",
         true},
        {"a name whose own file does not exist", "new", with_txt, "", 0, "", true},
    };
    QtDialogs d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int questions = 0, dialogs_shown = 0;
        QString about;
        // Each case gets its own flag, so a chain left over from an earlier case cannot answer for
        // this one.
        auto done = std::make_shared<bool>(false);
        answer_modals(done, [&](QWidget* w) {
            if (auto* fd = qobject_cast<QFileDialog*>(w)) {
                // A second file dialog appears only after a declined replace question, and
                // rejecting it gives the cancelled result that the declined cases expect.
                if (dialogs_shown++ > 0) {
                    fd->reject();
                    return;
                }
                fd->selectFile(QString::fromStdString(folder + c.typed));
                QMetaObject::invokeMethod(fd, "accept");
            } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
                ++questions;
                about = box->text();
                // Return presses the box's default button, and the Enter case expects that button
                // to be No, which keeps the file.
                if (std::strcmp(c.answer, "Enter") == 0) {
                    QTest::keyClick(box, Qt::Key_Return);
                    return;
                }
                QAbstractButton* answer = button_named(box, c.answer);
                // Cases with an empty answer expect no question; if one comes up anyway it is
                // answered Yes, and the question count then fails the case.
                if (!answer) answer = box->button(QMessageBox::Yes);
                answer->click();
            }
        });
        const FileChoice choice = d.save_file(kWav, "Save", folder, c.replace);
        *done = true;
        EXPECT_EQ(questions, c.questions);
        if (c.questions > 0) {
            EXPECT_TRUE(about.contains(c.about)) << about.toStdString();
        }
        EXPECT_EQ(!choice.cancelled, c.chosen);
        if (c.chosen) {
            // The name stays as typed, for example "old" without the ".txt" the check added.
            EXPECT_EQ(choice.name, c.typed);
        }
    }
}

// A label that shows its pattern already does not get it a second time.
TEST(QtDialogsTest, FilterRowsShowTheirPatternOnce) {
    // Rows cover a label that already shows its pattern, a ";" list, a label with a different
    // list, an empty label and "*.*".
    const std::vector<FileFilter> rows{
        {"*.cfg", "CFG Dateien (*.cfg)"},
        {"*.wav", "WAV files"},
        {"*.bmp;*.png", "Bilder (*.bmp;*.png)"},
        {"*.png", "Bilder (*.bmp,*,jpg,*.png)"},  // another list in the label: the row's pattern
        {"*.txt", ""},
        {"*.*", "Alle Dateien (*.*)"},  // every file, also those without a dot in the name
    };
    QStringList filters;
    when_modal([&](QWidget* w) {
        filters = qobject_cast<QFileDialog*>(w)->nameFilters();
        qobject_cast<QDialog*>(w)->reject();
    });
    QtDialogs().open_file(rows, "Open", "");
    // Expected: ";" turns into a space, a label showing a different list gets the row's pattern
    // appended, an empty label shows the pattern alone, and "*.*" turns into "*".
    EXPECT_EQ(filters,
              (QStringList{"CFG Dateien (*.cfg)", "WAV files (*.wav)", "Bilder (*.bmp *.png)",
                           "Bilder (*.bmp,*,jpg,*.png) (*.png)", "*.txt", "Alle Dateien (*)"}));
}

// The German and French editions: Qt's own dialogs speak the edition's language.
TEST(QtDialogsTest, SpeakTheLanguageOfTheEdition) {
    const struct {
        const char* language;
        QString open_button, cancel_button, look_in, color_cancel;
    } cases[] = {
        {"de", "&Öffnen", "Abbrechen", "Suchen in:", "Abbrechen"},
        {"fr", "&Ouvrir", "Annuler", "Voir dans :", "Annuler"},
        {"en", "&Open", "Cancel", "Look in:", "Cancel"},
    };
    QtDialogs d;
    const EnglishAfterwards english;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // True is expected only for German and French, and false for English.
        EXPECT_EQ(use_qt_and_platform_translations(c.language), std::string(c.language) != "en");
        QStringList buttons, labels;
        when_modal([&](QWidget* w) {
            for (auto* b : w->findChildren<QPushButton*>()) buttons << b->text();
            for (auto* l : w->findChildren<QLabel*>()) labels << l->text();
            qobject_cast<QDialog*>(w)->reject();
        });
        d.open_file(kWav, "WAV", "");
        EXPECT_TRUE(buttons.contains(c.open_button)) << buttons.join('|').toStdString();
        EXPECT_TRUE(buttons.contains(c.cancel_button)) << buttons.join('|').toStdString();
        EXPECT_TRUE(labels.contains(c.look_in)) << labels.join('|').toStdString();
        // Cleared so that only the color dialog's buttons are checked next.
        buttons.clear();
        when_modal([&](QWidget* w) {
            for (auto* b : w->findChildren<QPushButton*>()) buttons << b->text();
            qobject_cast<QDialog*>(w)->reject();
        });
        d.color({1, 0, 0});
        EXPECT_TRUE(buttons.contains(c.color_cancel)) << buttons.join('|').toStdString();
    }
}

TEST(QtDialogsTest, ErrorDialogsOpenWithoutWaitingAndProgressWindowsUpdate) {
    QtDialogs d;
    // error() returns while its box is still open, so the box can be found among the top-level
    // widgets afterwards.
    d.error("file not found:\nC:\\x.wav", "file error");
    QMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->windowTitle() == "file error") box = b;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "file not found:\nC:\\x.wav");
    box->close();

    double h = d.progress_open(0, "Please wait...", "Pulse converter");
    QWidget* bar_window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "Pulse converter" && w->isVisible()) bar_window = w;
    ASSERT_NE(bar_window, nullptr);
    d.progress_update(h, 0.45, "");
    // A fraction of 0.45 is expected to show as 450 on the bar.
    EXPECT_EQ(bar_window->findChild<QProgressBar*>()->value(), 450);
    EXPECT_EQ(bar_window->findChild<QLabel*>()->text(), "Please wait...");
    d.progress_close(h);
    EXPECT_FALSE(bar_window->isVisible());
    // The handle was closed on the line above.
    d.progress_update(h, 0.5, "");  // closed: nothing to update, no failure
}

// Every way a progress window can end: closed by the program, closed by the user, and still
// open when the dialogs object that opened it is gone. The window's deletion runs later from
// the event queue, so nothing of the dialogs object may be touched then; its memory is
// scribbled over to make any such touch fail at once.
TEST(QtDialogsTest, ProgressWindowsEndSafelyWhicheverGoesFirst) {
    auto windows_named = [](const QString& name) {
        QList<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == name) out << w;
        return out;
    };
    auto run_deferred_deletes = [] {
        // Runs pending deferred deletions now instead of waiting for the event loop, so the checks
        // can see that the windows are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    {
        // The user closes a window; the dialogs object stays and ignores its handle afterwards.
        QtDialogs d;
        double h = d.progress_open(0, "working", "Closed by the user");
        ASSERT_EQ(windows_named("Closed by the user").size(), 1);
        // A user close leaves the dialogs object holding a handle whose window no longer exists.
        windows_named("Closed by the user").front()->close();
        run_deferred_deletes();
        EXPECT_TRUE(windows_named("Closed by the user").isEmpty());
        d.progress_update(h, 0.5, "still working");
        d.progress_close(h);
    }

    // Constructed in local storage so that its bytes can be overwritten once the destructor has
    // run.
    alignas(QtDialogs) unsigned char storage[sizeof(QtDialogs)];
    auto* d = new (storage) QtDialogs;
    double by_program = d->progress_open(0, "working", "Closed by the program");
    d->progress_open(0, "working", "Closed by the user later");
    double left_open = d->progress_open(0, "working", "Left open");
    d->progress_close(by_program);
    windows_named("Closed by the user later").front()->close();
    d->progress_update(left_open, 0.3, "");
    // Destroyed while two of its windows are still waiting for deferred deletion and one is still
    // open.
    d->~QtDialogs();
    std::memset(storage, 0xA5, sizeof storage);

    // These deletions run after d is gone; any touch of d here would read the scribbled bytes.
    run_deferred_deletes();
    EXPECT_TRUE(windows_named("Closed by the program").isEmpty());
    EXPECT_TRUE(windows_named("Closed by the user later").isEmpty());
    // The window left open outlives the dialogs object and is still shown until the user closes
    // it.
    ASSERT_EQ(windows_named("Left open").size(), 1);
    windows_named("Left open").front()->close();
    run_deferred_deletes();
    EXPECT_TRUE(windows_named("Left open").isEmpty());
}

}  // namespace
}  // namespace rt::ui::testing
