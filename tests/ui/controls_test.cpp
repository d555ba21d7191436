// Windows and controls as the user meets them: placed by the tree, driven by mouse and keys.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <cmath>

#include "runtime/graphics/placement.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace rt::ui::testing {
namespace {

using gfx::tree;

// Every control in this file is placed in normalized units. The pair goes ahead of the caller's
// properties, and the expected rectangles below then read each Position as fractions of the client
// area, measured from its bottom left corner.
Handle control(Handle fig, gfx::Props p) {
    p.insert(p.begin(), {"Units", "normalized"});
    return gfx::uicontrol(fig, p);
}

// Each test gets the UiTest fixture's window, op, serve, widget and scripted helpers. The calls
// named in op are recorded in ran when they run.
class Controls : public UiTest {};

TEST_F(Controls, EachStyleSitsAtItsNormalizedPlaceAndFollowsResizing) {
    // The Name becomes the window title, which the first checks read back.
    Handle fig = window(400, 300, {{"Name", "Controls"}});
    struct Case {
        const char* style;
        Value pos;
        const char* qt_class;
    };
    // One case per style, each with the Qt class its widget must inherit. The positions are
    // fractions of the client area.
    const std::vector<Case> cases{
        {"frame", Value{0, 0, 1, 0.5}, "QFrame"},
        {"text", Value{0.05, 0.8, 0.4, 0.1}, "QLabel"},
        {"edit", Value{0.5, 0.8, 0.4, 0.1}, "QLineEdit"},
        {"pushbutton", Value{0.1, 0.1, 0.3, 0.2}, "QPushButton"},
        {"checkbox", Value{0.5, 0.1, 0.3, 0.1}, "QCheckBox"},
        {"popupmenu", Value{0.05, 0.6, 0.4, 0.1}, "QComboBox"},
        {"listbox", Value{0.5, 0.55, 0.4, 0.2}, "QListWidget"},
    };
    // The handles are kept in the same order as cases, so hs[i] belongs to cases[i].
    std::vector<Handle> hs;
    for (const auto& c : cases)
        hs.push_back(control(fig, {{"Style", c.style}, {"Position", c.pos}, {"String", "x"}}));
    serve();
    ASSERT_EQ(client_area(fig)->size(), QSize(400, 300));
    EXPECT_EQ(realizer().window(fig)->windowTitle(), "Controls");

    // Turns a normalized Position into Qt's top-down pixels by rounding each edge on its own, then
    // taking width and height as differences. For "text" {0.05, 0.8, 0.4, 0.1} in 400 x 300: left
    // 20, top lround(300 - 270) = 30, width 180 - 20 = 160, height 60 - 30 = 30.
    auto expect_at = [&](int w, int h) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            QWidget* cw = widget(hs[i]);
            ASSERT_NE(cw, nullptr) << cases[i].style;
            EXPECT_TRUE(cw->inherits(cases[i].qt_class)) << cases[i].style;
            auto p = cases[i].pos.numbers();
            QRect want(int(std::lround(p[0] * w)), int(std::lround(h - (p[1] + p[3]) * h)),
                       int(std::lround((p[0] + p[2]) * w)) - int(std::lround(p[0] * w)),
                       int(std::lround(h - p[1] * h)) - int(std::lround(h - (p[1] + p[3]) * h)));
            // edges may round either way by a pixel
            QRect got = cw->geometry();
            // Both rectangles come from QRect, so right() and bottom() follow the same inclusive
            // convention on each side of the comparison.
            EXPECT_LE(std::abs(got.left() - want.left()), 1) << cases[i].style << " in " << w;
            EXPECT_LE(std::abs(got.top() - want.top()), 1) << cases[i].style << " in " << h;
            EXPECT_LE(std::abs(got.right() - want.right()), 1) << cases[i].style << " in " << w;
            EXPECT_LE(std::abs(got.bottom() - want.bottom()), 1) << cases[i].style << " in " << h;
            EXPECT_TRUE(cw->isVisible()) << cases[i].style;
        }
    };
    expect_at(400, 300);

    // the user makes the window larger: the tree learns the new size, the controls follow
    realizer().window(fig)->resize(600, 450);
    serve();
    EXPECT_EQ(client_area(fig)->size(), QSize(600, 450));
    auto pos = gfx::pixel_position(tree(), fig);
    EXPECT_DOUBLE_EQ(pos[2], 600);
    EXPECT_DOUBLE_EQ(pos[3], 450);
    expect_at(600, 450);

    // and the tree can size the window
    tree().set(fig, "Position", Value{50, 50, 200, 100});
    serve();
    EXPECT_EQ(client_area(fig)->size(), QSize(200, 100));
    expect_at(200, 100);
}

TEST_F(Controls, AHugeWindowIsKeptWithinTwiceTheScreen) {
    Handle fig = window(400, 300, {{"Name", "Huge"}});
    // The window is asked for 200000 x 150000 pixels, far beyond any screen.
    gfx::set(fig, {{"Units", "pixels"}, {"Position", {0, 0, 200000, 150000}}});
    serve();
    auto screen = gfx::get(gfx::kRoot, "ScreenSize").numbers();
    QWidget* c = realizer().client_area(fig);
    ASSERT_NE(c, nullptr);
    // The limit is twice the screen's size, but never less than 2048. On a 1920 x 1080 screen it
    // is 3840 x 2160; on an 800 x 600 screen it is 2048 in both directions.
    EXPECT_LE(c->width(), std::max(2 * screen[2], 2048.0));
    EXPECT_LE(c->height(), std::max(2 * screen[3], 2048.0));
}

// A window the program places lies on the screen's available area: moved inside where it
// would stand partly off it, with its size kept.
TEST_F(Controls, AWindowPlacedPartlyOffTheScreenIsMovedOntoIt) {
    // The available geometry leaves out what the desktop reserves, such as panels. The frame must
    // fit inside it.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    gfx::close(window(10, 10));  // the root learns the screen's size
    // The tree's y grows upward from the screen's bottom, so screen_h is needed to say where a
    // given y lands in Qt's top-down coordinates.
    const double screen_h = gfx::get(gfx::kRoot, "ScreenSize").numbers()[3];
    // positions in the tree's pixels: from the screen's bottom left corner
    const int w = 300, h = 200;
    struct Case {
        const char* where;
        double x, y;
        const char* menu;
        // Holds either a coordinate or one of the two codes described here, separately for x and
        // for y.
        QPoint top_left;  // where the window's frame goes (-1: as asked; -2: to the far edge)
    };
    // "above it" puts the bottom at screen_h - 100 with a height of 200, so the top would be 100
    // pixels over the screen. With a menu bar the frame's top must then sit at area.top().
    const Case cases[] = {
        {"left of the screen", -136, 300, "none", {area.left(), -1}},
        {"right of it", area.right() - 100.0, 300, "none", {-2, -1}},
        {"below it", 200, -45, "none", {-1, -2}},
        {"above it, with its menu bar", 200, screen_h - 100, "figure", {-1, area.top()}},
        {"off a corner", -50, -50, "none", {area.left(), -2}},
        {"on it", 150, 150, "none", {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Handle fig = window(w, h, {{"MenuBar", c.menu}});
        gfx::set(fig, {{"Position", Value{c.x, c.y, double(w), double(h)}}});
        serve();
        QWidget* win = realizer().window(fig);
        const QRect g = win->frameGeometry();
        EXPECT_TRUE(area.contains(g))
            << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
        EXPECT_EQ(client_area(fig)->size(), QSize(w, h)) << "the size is kept";
        // A code of -1 leaves that axis unchecked here. A window that stayed where it was asked
        // for is checked through its client area further down.
        if (c.top_left.x() >= 0) {
            EXPECT_EQ(g.left(), c.top_left.x());
        } else if (c.top_left.x() == -2) {
            EXPECT_EQ(g.right(), area.right());
        }
        if (c.top_left.y() >= 0) {
            EXPECT_EQ(g.top(), c.top_left.y());
        } else if (c.top_left.y() == -2) {
            EXPECT_EQ(g.bottom(), area.bottom());
        }
        // the tree keeps the place the program set
        const auto px = gfx::pixel_position(tree(), fig);
        // The window is moved on screen only. The tree still reports the position the program set,
        // so reading it back gives the same numbers.
        EXPECT_NEAR(px[0], c.x, 1e-9);
        EXPECT_NEAR(px[1], c.y, 1e-9);
        // Applies only to the "on it" case. With x = 150, y = 150, h = 200 on a 1080-pixel-high
        // screen, the client area's top left must be at (150, 730).
        if (c.top_left == QPoint(-1, -1)) {
            const QPoint client_area_at = client_area(fig)->mapToGlobal(QPoint(0, 0));
            EXPECT_EQ(client_area_at, QPoint(int(c.x), int(screen_h - c.y - h)));
        }
        gfx::close(fig);
        serve();
    }
}

// Larger than the screen: the size is kept, the top left corner (the title, the menu) is
// on the screen.
TEST_F(Controls, AWindowLargerThanTheScreenStartsAtItsTopLeftCorner) {
    // The window is larger than the available area in both directions and starts off its bottom
    // left.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Handle fig = window(400, 300);
    gfx::set(fig, {{"Position",
                    Value{-300, -200, double(area.width() + 200), double(area.height() + 100)}}});
    serve();
    // The size cannot be kept inside the area, so it is the top left corner that is pinned. This
    // keeps the title bar and menu reachable.
    EXPECT_EQ(realizer().window(fig)->frameGeometry().topLeft(), area.topLeft());
    EXPECT_EQ(client_area(fig)->size(), QSize(area.width() + 200, area.height() + 100));
}

// The window's own menu and toolbar speak the edition's language, as Qt's dialogs do; a
// window already open follows when the language is set.
TEST_F(Controls, TheWindowsOwnTextsSpeakTheLanguageOfTheEdition) {
    // This window is opened before any language is chosen. It shows that a window already open
    // relabels itself when the language changes.
    Handle fig = window(400, 300, {{"MenuBar", "figure"}});
    struct Case {
        const char* language;
        QStringList menu, file, tools;
        QString print_title, all_files;
    };
    const Case cases[] = {
        {"de",
         {"&Datei"},
         {"In Datei drucken\u2026", "Schließen"},
         {"Vergrößern", "Verkleinern", "Wiederherstellen"},
         "In Datei drucken",
         "Alle Dateien"},
        {"fr",
         {"&Fichier"},
         {"Imprimer dans un fichier\u2026", "Fermer"},
         {"Zoom avant", "Zoom arrière", "Restaurer"},
         "Imprimer dans un fichier",
         "Tous les fichiers"},
        {"en",
         {"&File"},
         {"Print to file\u2026", "Close"},
         {"Zoom In", "Zoom Out", "Restore"},
         "Print to file",
         "All Files"},
    };
    // Separators carry no text and are skipped, so the lists compare only the visible entries.
    auto texts = [](const QList<QAction*>& actions) {
        QStringList out;
        for (QAction* a : actions)
            if (!a->isSeparator()) out << a->text();
        return out;
    };
    const EnglishAfterwards english;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Switches Qt's and the platform's translations for the edition's language.
        use_qt_and_platform_translations(c.language);
        // Checks two windows per language: the one opened before the switch, and a new one opened
        // after it.
        for (Handle f : {fig, window(200, 100, {{"MenuBar", "figure"}})}) {
            QWidget* w = realizer().window(f);
            auto* bar = w->findChild<QMenuBar*>();
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(texts(bar->actions()), c.menu);
            ASSERT_FALSE(bar->actions().isEmpty());
            // The first menu of the bar is File, and its entries must match c.file in order.
            EXPECT_EQ(texts(bar->actions().front()->menu()->actions()), c.file);
            auto* tools = w->findChild<QToolBar*>();
            ASSERT_NE(tools, nullptr);
            EXPECT_EQ(texts(tools->actions()), c.tools);
        }
        // the print dialog: its title and the row of all files
        realizer()
            .window(fig)
            ->findChild<QMenuBar*>()
            ->actions()
            .front()
            ->menu()
            ->actions()
            .front()
            ->trigger();
        // The first File entry is "print to file". Triggering it asks the scripted dialogs for a
        // save-file dialog, and the request's title and last filter label are then checked.
        const auto asked = scripted.requests(DialogKind::SaveFile);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(QString::fromStdString(asked.back().title), c.print_title);
        EXPECT_EQ(QString::fromStdString(asked.back().filters.back().label), c.all_files);
    }
}

// Both controls are normalized within a 200 x 200 window. (100, 100) lies inside the button and
// (10, 10) only inside the frame.
TEST_F(Controls, LaterControlsLieAboveEarlierOnes) {
    Handle fig = window(200, 200);
    Handle under = control(fig, {{"Style", "frame"}, {"Position", Value{0, 0, 1, 1}}});
    Handle over =
        control(fig, {{"Style", "pushbutton"}, {"Position", Value{0.25, 0.25, 0.5, 0.5}}});
    serve();
    EXPECT_EQ(client_area(fig)->childAt(100, 100), widget(over));
    EXPECT_EQ(client_area(fig)->childAt(10, 10), widget(under));
    // made anew in another style, it keeps its place in the stack
    tree().set(under, "Style", "text");
    serve();
    EXPECT_EQ(client_area(fig)->childAt(100, 100), widget(over));
}

TEST_F(Controls, TitleFollowsNameAndNumberTitle) {
    Handle fig = window(100, 100, {{"Name", "Head Plot"}});
    EXPECT_EQ(realizer().window(fig)->windowTitle(), "Head Plot");
    // NumberTitle "on" puts the handle's number in front of the Name.
    tree().set(fig, "NumberTitle", "on");
    EXPECT_EQ(realizer().window(fig)->windowTitle(),
              QString("Figure %1: Head Plot").arg(qlonglong(fig)));
}

TEST_F(Controls, ClicksAndTypingRunCallbacksAndChangeTheTree) {
    // op registers each name as a callback. The test can then see, through ran, which ones ran and
    // in what order.
    op("pushed");
    op("ticked");
    op("chosen");
    op("picked");
    Handle fig = window(400, 300);
    Handle button = control(fig, {{"Style", "pushbutton"},
                                  {"String", "Go"},
                                  {"Position", Value{0, 0, 0.3, 0.1}},
                                  {"Callback", "pushed"}});
    Handle box = control(fig, {{"Style", "checkbox"},
                               {"String", "cut"},
                               {"Position", Value{0, 0.2, 0.3, 0.1}},
                               {"Callback", "ticked"}});
    Handle edit = control(fig, {{"Style", "edit"}, {"Position", Value{0, 0.4, 0.3, 0.1}}});
    Handle popup = control(
        fig,
        {{"Style", "popupmenu"},
         {"String", Value(std::vector<std::string>{"Alternator ", "Wheel      ", "Off        "})},
         {"Position", Value{0.5, 0.4, 0.3, 0.1}},
         {"Callback", "chosen"}});
    Handle list = control(
        fig, {{"Style", "listbox"},
              {"String", Value(std::vector<std::string>{"3.00/10 ", "3.50/10 ", "90/90-10"})},
              {"Position", Value{0.5, 0.6, 0.4, 0.3}},
              {"Callback", "picked"}});
    serve();

    QTest::mouseClick(widget(button), Qt::LeftButton);
    serve();
    EXPECT_EQ(ran, (std::vector<std::string>{"pushed"}));

    // x = 8 hits the check indicator at the left. A click further right might land outside the
    // box's clickable part.
    QPoint tick(8, widget(box)->height() / 2);  // on the box itself
    QTest::mouseClick(widget(box), Qt::LeftButton, {}, tick);
    serve();
    EXPECT_EQ(tree().get(box, "Value").number(), 1);
    QTest::mouseClick(widget(box), Qt::LeftButton, {}, tick);
    serve();
    EXPECT_EQ(tree().get(box, "Value").number(), 0);
    EXPECT_EQ(ran, (std::vector<std::string>{"pushed", "ticked", "ticked"}));

    // every change of the typed text is in the tree at once
    widget(edit)->setFocus();
    // The comma is kept exactly as typed. The tree gets the raw text, and the String is checked
    // after each key without a serve().
    QTest::keyClicks(widget(edit), "12,5");
    EXPECT_EQ(tree().get(edit, "String").text(), "12,5");
    QTest::keyClick(widget(edit), Qt::Key_Backspace);
    EXPECT_EQ(tree().get(edit, "String").text(), "12,");

    // rows are shown without their padding blanks; choosing one sets Value and runs the callback
    auto* combo = widget<QComboBox>(popup);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(1), "Wheel");
    EXPECT_EQ(combo->currentIndex(), 0);
    combo->setFocus();
    // Down moves the combo from index 0 to 1. Value counts rows from 1, so the tree must then read
    // 2.
    QTest::keyClick(combo, Qt::Key_Down);
    serve();
    EXPECT_EQ(tree().get(popup, "Value").number(), 2);
    EXPECT_EQ(ran.back(), "chosen");

    auto* lw = widget<QListWidget>(list);
    // The list widget must use a fixed-pitch font, which keeps padded rows such as "3.00/10 "
    // lined up. Either the requested font or the resolved one may report it.
    EXPECT_TRUE(lw->font().fixedPitch() || QFontInfo(lw->font()).fixedPitch());
    QRect row3 = lw->visualItemRect(lw->item(2));
    // The click lands in the middle of the third row, which gives Value 3.
    QTest::mouseClick(lw->viewport(), Qt::LeftButton, {}, row3.center());
    serve();
    EXPECT_EQ(tree().get(list, "Value").number(), 3);
    EXPECT_EQ(ran.back(), "picked");

    // the tree drives the widgets too
    tree().set(popup, "Value", 3.0);
    tree().set(box, "Value", 1.0);
    tree().set(edit, "String", "abc");
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_TRUE(widget<QCheckBox>(box)->isChecked());
    EXPECT_EQ(widget<QLineEdit>(edit)->text(), "abc");
}

TEST_F(Controls, AnEmptyListRunsNoCallback) {
    op("picked");
    Handle fig = window(200, 200);
    // An empty String gives the list no rows.
    Handle list = control(fig, {{"Style", "listbox"},
                                {"String", ""},
                                {"Position", Value{0, 0, 1, 1}},
                                {"Callback", "picked"}});
    serve();
    auto* lw = widget<QListWidget>(list);
    // Both a click on the empty viewport and a Down key must leave ran empty.
    QTest::mouseClick(lw->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    lw->setFocus();
    QTest::keyClick(lw, Qt::Key_Down);
    serve();
    EXPECT_TRUE(ran.empty());
}

TEST_F(Controls, AListValueNamingNoRowSelectsNone) {
    Handle fig = window(200, 200);
    Handle popup =
        control(fig, {{"Style", "popupmenu"}, {"String", std::vector<std::string>{"a", "b"}}});
    Handle list =
        control(fig, {{"Style", "listbox"}, {"String", std::vector<std::string>{"a", "b"}}});
    // Only 2.0 names a row of the two, so it selects index 1. NaN, 1e300, minus infinity, 0 and 3
    // all give -1, meaning no selection in both widgets.
    for (double v : std::vector<double>{2.0, NAN, 1e300, -INFINITY, 0.0, 3.0}) {
        SCOPED_TRACE(v);
        gfx::set(popup, {{"Value", v}});
        gfx::set(list, {{"Value", v}});
        serve();
        const int want = v == 2.0 ? 1 : -1;
        EXPECT_EQ(widget<QComboBox>(popup)->currentIndex(), want);
        EXPECT_EQ(widget<QListWidget>(list)->currentRow(), want);
    }
}

TEST_F(Controls, InactiveControlsLookEnabledButIgnoreInput) {
    op("pushed");
    op("down");
    // The window's WindowButtonDownFcn is also recorded. An inactive control must not pass the
    // press on to the window, so "down" must not appear in ran either.
    Handle fig = window(300, 200, {{"WindowButtonDownFcn", "down"}});
    Handle button = control(fig, {{"Style", "pushbutton"},
                                  {"Enable", "inactive"},
                                  {"Position", Value{0, 0, 0.5, 0.3}},
                                  {"Callback", "pushed"}});
    Handle edit = control(fig, {{"Style", "edit"},
                                {"Enable", "inactive"},
                                {"String", "7"},
                                {"Position", Value{0, 0.5, 0.5, 0.3}}});
    Handle off = control(fig, {{"Style", "pushbutton"},
                               {"Enable", "off"},
                               {"Position", Value{0.5, 0, 0.5, 0.3}},
                               {"Callback", "pushed"}});
    serve();
    // An "inactive" control keeps its Qt widget enabled, so it looks active. "off" disables the
    // widget.
    EXPECT_TRUE(widget(button)->isEnabled());
    EXPECT_FALSE(widget(off)->isEnabled());

    QTest::mouseClick(widget(button), Qt::LeftButton);
    QTest::mouseClick(widget(off), Qt::LeftButton);
    widget(edit)->setFocus();
    // The typed keys must be swallowed, so the edit's String stays "7".
    QTest::keyClicks(widget(edit), "99");
    serve();
    EXPECT_TRUE(ran.empty()) << "no callback, and the press does not reach the window either";
    EXPECT_EQ(tree().get(edit, "String").text(), "7");

    // the busy state ends: the same control acts again
    tree().set(button, "Enable", "on");
    QTest::mouseClick(widget(button), Qt::LeftButton);
    serve();
    EXPECT_EQ(ran, (std::vector<std::string>{"pushed"}));
}

TEST_F(Controls, ColoursFontsVisibilityAndTooltip) {
    Handle fig = window(300, 200);
    // Blue is given as an RGB triple of fractions and white as the letter "w". They must map to
    // (0, 0, 255) and (255, 255, 255).
    Handle button = control(fig, {{"Style", "pushbutton"},
                                  {"Position", Value{0, 0, 0.5, 0.3}},
                                  {"BackgroundColor", Value{0, 0, 1}},
                                  {"ForegroundColor", "w"},
                                  {"FontUnits", "pixels"},
                                  {"FontSize", 15.0},
                                  {"TooltipString", "Run colour"}});
    Handle label = control(fig, {{"Style", "text"},
                                 {"Position", Value{0, 0.5, 0.5, 0.3}},
                                 {"FontName", "FixedWidth"},
                                 {"String", "rpm"}});
    serve();
    QWidget* b = widget(button);
    EXPECT_EQ(b->palette().color(QPalette::Button), QColor(0, 0, 255));
    EXPECT_EQ(b->palette().color(QPalette::ButtonText), QColor(255, 255, 255));
    // With FontUnits "pixels", FontSize 15 is a pixel size, not a point size.
    EXPECT_EQ(b->font().pixelSize(), 15);
    EXPECT_EQ(b->toolTip(), "Run colour");
    // "FixedWidth" must resolve to a fixed-pitch family.
    EXPECT_TRUE(QFontInfo(widget(label)->font()).fixedPitch());

    tree().set(button, "Visible", "off");
    EXPECT_FALSE(b->isVisible());
    tree().set(button, "Visible", "on");
    EXPECT_TRUE(b->isVisible());
}

// Controls show the families the install script brings, whatever else the machine has (a
// "Helvetica" left to the font configuration becomes Nimbus Sans where the URW fonts are).
TEST_F(Controls, FontsAreTheInstalledFamiliesWhateverTheNameAsked) {
    Handle fig = window(300, 200);
    const struct {
        const char* style;
        const char* font_name;
        const char* family;
    } cases[] = {
        {"text", "", "DejaVu Sans Condensed"},
        {"pushbutton", "Helvetica", "DejaVu Sans Condensed"},
        {"edit", "Arial", "DejaVu Sans Condensed"},
        {"popupmenu", "", "DejaVu Sans Condensed"},
        {"text", "FixedWidth", "DejaVu Sans Mono"},
        {"edit", "Courier", "DejaVu Sans Mono"},
        {"listbox", "", "DejaVu Sans Mono"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.style) + " " + c.font_name);
        // Each case adds one more control to the same window. Only the new one's resolved family
        // is checked.
        Handle h = control(fig, {{"Style", c.style}, {"FontName", c.font_name}, {"String", "x"}});
        serve();
        // The resolved family is read through QFontInfo, so this checks what the font system
        // actually gave, not the name that was asked for.
        EXPECT_EQ(QFontInfo(widget(h)->font()).family(), c.family);
    }
}

// The dyno's field labels are right-aligned push buttons ("gear ratio", "tire circumference")
// beside their edits; labels and edits align too.
TEST_F(Controls, TextSitsWhereHorizontalAlignmentPutsIt) {
    Handle fig = window(400, 300);
    struct Case {
        const char* style;
        const char* align;
        // The limits are fractions of the grabbed widget's width, not of the window's.
        double lo, hi;  // where the middle of the ink may lie, as a fraction of the width
    };
    const Case cases[] = {
        {"pushbutton", "left", 0, 0.35},  {"pushbutton", "center", 0.4, 0.6},
        {"pushbutton", "right", 0.65, 1}, {"text", "left", 0, 0.35},
        {"text", "center", 0.4, 0.6},     {"text", "right", 0.65, 1},
        {"edit", "left", 0, 0.35},        {"edit", "center", 0.4, 0.6},
        {"edit", "right", 0.65, 1},
    };
    for (const Case& c : cases) {
        Handle h = control(fig, {{"Style", c.style},
                                 {"Position", Value{0.05, 0.45, 0.9, 0.1}},
                                 {"String", "gear ratio"},
                                 {"HorizontalAlignment", c.align},
                                 {"BackgroundColor", "w"},
                                 {"ForegroundColor", "k"}});
        serve();
        // The white background and black text make the ink easy to find in the grabbed image.
        QImage img = widget(h)->grab().toImage();
        // dark ink inside the border
        int left = img.width(), right = -1;
        // Skips a 4-pixel margin on each side, leaving out borders and frames. Any pixel with a
        // gray level under 100 counts as ink.
        for (int y = 4; y < img.height() - 4; ++y)
            for (int x = 4; x < img.width() - 4; ++x)
                if (qGray(img.pixel(x, y)) < 100)
                    left = std::min(left, x), right = std::max(right, x);
        ASSERT_GE(right, left) << c.style << " " << c.align << ": no text drawn";
        // For example, ink from x = 300 to 360 in a 400-pixel widget gives a middle of 0.825,
        // which passes only the "right" limits.
        double middle = (left + right) / 2.0 / img.width();
        EXPECT_GE(middle, c.lo) << c.style << " " << c.align;
        EXPECT_LE(middle, c.hi) << c.style << " " << c.align;
        // Every case uses the same rectangle, so each control is removed before the next one is
        // made in its place.
        gfx::remove({h});
        serve();
    }
}

TEST_F(Controls, MenuBarAndToolbarFollowTheFigure) {
    // This figure is made directly rather than through window(), and it gets the default menu bar
    // that the first checks expect to be visible.
    Handle fig = gfx::figure({{"Units", "pixels"}, {"Position", Value{100, 100, 300, 200}}});
    serve();
    QWidget* w = realizer().window(fig);
    auto* bar = w->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(client_area(fig)->size(), QSize(300, 200)) << "Position is the client area";
    tree().set(fig, "MenuBar", "none");
    serve();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(client_area(fig)->size(), QSize(300, 200));
    // With the bar hidden, the whole window is the client area, because Position measures only the
    // client area.
    EXPECT_EQ(w->size(), QSize(300, 200));
}

TEST_F(Controls, PointerShapes) {
    Handle fig = window(100, 100);
    QWidget* w = realizer().window(fig);
    tree().set(fig, "Pointer", "watch");
    EXPECT_EQ(w->cursor().shape(), Qt::WaitCursor);
    // NaN cells are transparent. The checks below show that 1 draws black and 2 draws white.
    gfx::Matrix m(16, 16, std::nan(""));
    // Row 3, column 5 of the matrix becomes pixel x = 5, y = 3 of the cursor image.
    m(3, 5) = 1;
    m(3, 6) = 2;
    tree().set(fig, {{"PointerShapeCData", Value(m)},
                     {"PointerShapeHotSpot", Value{4, 6}},
                     {"Pointer", "custom"}});
    EXPECT_EQ(w->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(w->cursor().hotSpot(), QPoint(5, 3));
    QImage img = w->cursor().pixmap().toImage();
    EXPECT_EQ(img.pixelColor(5, 3), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(6, 3), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0);
    tree().set(fig, "Pointer", "arrow");
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Controls, ClosingTheWindowDeletesTheFigureAndTheOtherWayRound) {
    Handle a = window(100, 100);
    Handle b = window(100, 100);
    QPointer<QWidget> wa = realizer().window(a), wb = realizer().window(b);
    // Closing from the Qt side has to be served before the figure disappears from the tree.
    wa->close();
    serve();
    EXPECT_FALSE(tree().exists(a));
    gfx::close(b);
    // gfx::close(b) leaves the window to a deferred delete. Only after those posted events run do
    // the QPointers become null; wa shows the same for a window the user closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wa.isNull());
    EXPECT_TRUE(wb.isNull());
}

}  // namespace
}  // namespace rt::ui::testing
