// The tire and gearing lists: sorting a table, the list window, Accept, Remove and Add.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "runtime/numeric/text_number.hpp"
#include "runtime/ui/realizer.hpp"
#include "tests/support/test_support.hpp"
#include "vado/text_table.hpp"
#include "vado/tire_calculator.hpp"
#include "vado/tire_lists.hpp"
#include "vado_fixture.hpp"

namespace {

namespace gfx = rt::gfx;
using rt::ui::DialogKind;

TEST(ListRows, AlignColumnsInCharactersAndSortStablyByLowerCaseName) {
    const auto rows = vado::list_rows({{"Vespa", "x", "", "1.000"},
                                       {"abc", "Größe", "10", "1.300"},
                                       {"vespa", "y", "", "2.000"},
                                       {"", "z", "", ""},
                                       {"VESPA", "w", "", "3.000"}});
    // Name column 5 + 2 wide; the size column starts at the eighth character.
    EXPECT_EQ(rows.display[0], "       z      " + std::string("    ") + "       ");
    // Columns are padded by characters, not bytes: "Größe" counts as 5 characters although its
    // UTF-8 form is longer.
    EXPECT_EQ(rows.display[1], "abc    Größe  10  1.300  ");
    EXPECT_EQ(rows.display[2], "Vespa  x          1.000  ");
    EXPECT_EQ(rt::char_count(rows.display[1]), rt::char_count(rows.display[2]));
    // Equal names in any case keep their file order.
    EXPECT_EQ(rows.records[2][3], "1.000");
    EXPECT_EQ(rows.records[3][3], "2.000");
    EXPECT_EQ(rows.records[4][3], "3.000");
    // Stored rows join the fields with ';' and end with one more ';'.
    EXPECT_EQ(rows.stored[1], "abc;Größe;10;1.300;");
    EXPECT_EQ(rows.stored[0], ";z;;;" + std::string(14, ' '));
    // The written table has no trailing spaces on the first line, although `stored[0]` carries 14
    // of them.
    EXPECT_EQ(vado::list_table_text(rows.stored),
              ";z;;;\nabc;Größe;10;1.300;\nVespa;x;;1.000;\nvespa;y;;2.000;\nVESPA;w;;3.000;\n");
}

class ListWindow : public vado_test::StartedProgram {
  protected:
    void SetUp() override {
        StartedProgram::SetUp();
        // The records are out of order and mixed in case, so that each test can see the sorted
        // display (Alpha, bravo, Zip) differ from the file order.
        test_support::write_file(
            "tire_tab.txt", "Zip;120/70;12;1.3;\nbravo;100/80;10;1.25;\nAlpha;130/70;10;1.37;\n");
    }
    gfx::Handle window() const { return gfx::findobj({{"Tag", "WheelList Figure"}}).front(); }
    gfx::Handle control(const char* tag) const {
        return gfx::findobj(window(), {{"Tag", tag}}).front();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // Keeps each row's text up to its first space, which is the padded name column.
        for (const auto& row : gfx::get(control("WheelList"), "String").rows())
            out.push_back(row.substr(0, row.find(' ')));
        return out;
    }
    // Value is a 1-based row number: row 2 of Alpha, bravo, Zip is bravo.
    void select(int row) { gfx::set(control("WheelList"), {{"Value", row}}); }
};

TEST_F(ListWindow, ShowsTheSortedTableWithTheSelectedRecordInTheEdits) {
    vado::wheel_tab(2);
    const auto st = vado::strings();
    const gfx::Handle fig = window();
    EXPECT_EQ(gfx::get(fig, "Name").text(), st.Wwheellist);
    EXPECT_EQ(gfx::tree().object(fig).children.size(), 14u);
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "bravo", "Zip"}));
    EXPECT_EQ(gfx::get(control("TireName"), "String").text(), "bravo");
    // Field 4, "1.25" in the file, is shown with three decimals.
    EXPECT_EQ(gfx::get(control("TireCircum"), "String").text(), "1.250");
    EXPECT_EQ(gfx::get(control("WheelList"), "FontName").text(), "FixedWidth");
    // All four push buttons share this tag. They are found in the order Cancel, Accept, Remove,
    // Add, and the window's number is built into the callback strings.
    const auto buttons = gfx::findobj(fig, {{"Tag", "PushRemove"}});
    ASSERT_EQ(buttons.size(), 4u);
    const std::string n = rt::num2str(fig);
    EXPECT_EQ(gfx::get(buttons[0], "Callback").text(), "close(" + n + ")");
    EXPECT_EQ(gfx::get(buttons[1], "Callback").text(), "wheel_tab_bdf; close(" + n + ")");
    EXPECT_EQ(gfx::get(buttons[2], "Callback").text(), "wheel_tab_rm");
    EXPECT_EQ(gfx::get(buttons[3], "Callback").text(), "wheel_tab_add");
    const auto p = gfx::get(vado::main_window(), "Position").numbers();
    const auto q = gfx::get(fig, "Position").numbers();
    EXPECT_NEAR(q[0], p[0] - 0.15 * p[2], 1e-9);
    // Only the left edge and the height are checked against the main window: 0.15·width to its
    // left and 0.65 of its height.
    EXPECT_NEAR(q[3], 0.65 * p[3], 1e-9);

    // Opened again: rebuilt in place at row 1, the window kept where the user put it.
    gfx::set(fig, {{"Position", gfx::Value{3, 4, 20, 9}}});
    vado::wheel_tab();
    EXPECT_EQ(window(), fig);
    EXPECT_EQ(gfx::get(fig, "Position"), (gfx::Value{3, 4, 20, 9}));
    // Without an argument, row 1 is selected.
    EXPECT_EQ(gfx::get(control("TireName"), "String").text(), "Alpha");
}

TEST_F(ListWindow, AcceptTakesTheSelectedRowNotTheEdits) {
    vado::wheel_tab(1);
    // The edits still show row 1 (Alpha); Accept must use row 3 (Zip, 1.3 → "1.300").
    select(3);
    vado::wheel_tab_bdf();
    EXPECT_EQ(prop("wheel_perim", "String").text(), "1.300");
}

TEST_F(ListWindow, RemoveAsksThenRewritesTheFileInDisplayOrder) {
    const auto st = vado::strings();
    vado::wheel_tab(3);
    // The answer is queued before the question is asked.
    dialogs_.answer_button(st.yes);
    vado::wheel_tab_rm();
    const auto asked = dialogs_.requests(DialogKind::Question);
    ASSERT_EQ(asked.size(), 1u);
    // The question quotes the stored row, padded after its name to the name column's width ("Zip"
    // + 2 spaces), then the question text.
    EXPECT_EQ(asked[0].message, "Zip;120/70;12;1.300;  \n" + st.delask);
    EXPECT_EQ(asked[0].title, "¿" + st.Wwheellist + "?");
    EXPECT_EQ(asked[0].buttons, (std::vector<std::string>{st.yes, st.no}));
    EXPECT_EQ(asked[0].default_button, st.yes);
    // The rewrite follows the display order and writes every circumference with three decimals,
    // not as the file had it.
    EXPECT_EQ(test_support::read_file("tire_tab.txt"),
              "Alpha;130/70;10;1.370;\nbravo;100/80;10;1.250;\n");
    // The last row was removed: the new last row is selected.
    EXPECT_EQ(gfx::get(control("WheelList"), "Value").number(), 2);
    EXPECT_EQ(gfx::get(control("TireName"), "String").text(), "bravo");
    EXPECT_EQ(gfx::get(window(), "Pointer").text(), "arrow");

    // Another row keeps its number, which now shows the next record.
    select(1);
    dialogs_.answer_button(st.yes);
    vado::wheel_tab_rm();
    EXPECT_EQ(test_support::read_file("tire_tab.txt"), "bravo;100/80;10;1.250;\n");
    EXPECT_EQ(gfx::get(control("TireName"), "String").text(), "bravo");
}

TEST_F(ListWindow, NoOrAClosedQuestionChangesNothing) {
    const auto st = vado::strings();
    const std::string before = test_support::read_file("tire_tab.txt");
    vado::wheel_tab(1);
    // "No" here; the Add below finds no queued answer, which counts as a closed question.
    dialogs_.answer_button(st.no);
    vado::wheel_tab_rm();
    vado::wheel_tab_add();  // closed without an answer
    EXPECT_EQ(test_support::read_file("tire_tab.txt"), before);
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "bravo", "Zip"}));
    // The pointer is back to an arrow even though nothing was done.
    EXPECT_EQ(gfx::get(window(), "Pointer").text(), "arrow");
}

// Notes the list window's pointer each time a question is asked.
class PointerWatchingDialogs : public rt::ui::ScriptedDialogs {
  public:
    std::string question(const std::string& message, const std::string& title,
                         const std::string& button1, const std::string& button2,
                         const std::string& default_button) override {
        // Records the list window's pointer at the moment the question is asked, then answers as
        // the scripted base does.
        const auto fig = gfx::findobj({{"Tag", "WheelList Figure"}}).front();
        pointers.push_back(gfx::get(fig, "Pointer").text());
        return ScriptedDialogs::question(message, title, button1, button2, default_button);
    }
    std::vector<std::string> pointers;
};

TEST_F(ListWindow, ThePointerIsAWatchWhileTheQuestionWaits) {
    PointerWatchingDialogs watching;
    rt::ui::set_dialogs(&watching);
    vado::wheel_tab(1);
    watching.answer_button(vado::strings().yes);
    vado::wheel_tab_rm();
    vado::wheel_tab_add();  // closed without an answer
    // The fixture's dialogs are put back before `watching`, a local, goes out of scope.
    rt::ui::set_dialogs(&dialogs_);
    // One entry from Remove (answered yes) and one from Add (no answer), both while the question
    // waits.
    EXPECT_EQ(watching.pointers, (std::vector<std::string>{"watch", "watch"}));
    EXPECT_EQ(gfx::get(window(), "Pointer").text(), "arrow");
}

TEST_F(ListWindow, AddAppendsTheEditsAsTypedAndTheListShowsThemSorted) {
    const auto st = vado::strings();
    vado::wheel_tab(2);
    // Unchanged edits: a second copy of the record shown.
    dialogs_.answer_button(st.yes);
    // With the edits untouched, Add appends a copy of bravo's record at the end of the file,
    // unsorted, with 1.250 as the edit shows it.
    vado::wheel_tab_add();
    EXPECT_EQ(dialogs_.requests(DialogKind::Question)[0].message,
              "bravo;100/80;10;1.250;\n" + st.addask);
    EXPECT_EQ(test_support::read_file("tire_tab.txt"),
              "Alpha;130/70;10;1.370;\nbravo;100/80;10;1.250;\nZip;120/70;12;1.300;\n"
              "bravo;100/80;10;1.250;\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "bravo", "bravo", "Zip"}));
    // A new record keeps field 4 as typed until the next rewrite.
    gfx::set(control("TireName"), {{"String", "Mid"}});
    gfx::set(control("TireCircum"), {{"String", "1.3"}});
    dialogs_.answer_button(st.yes);
    vado::wheel_tab_add();
    // Only the name and circumference were changed, so the other fields come from bravo's edits,
    // and "1.3" is written as typed.
    EXPECT_NE(test_support::read_file("tire_tab.txt").find("\nMid;100/80;10;1.3;\n"),
              std::string::npos);
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "bravo", "bravo", "Mid", "Zip"}));
    // After the two Adds, row number 2 is still selected.
    EXPECT_EQ(gfx::get(control("WheelList"), "Value").number(), 2);
}

TEST_F(ListWindow, AddRefusesAFieldThatWouldCutTheFile) {
    const std::string before = test_support::read_file("tire_tab.txt");
    vado::wheel_tab(1);
    // A ';' inside a field would split the record when the file is read back.
    gfx::set(control("TireSize"), {{"String", "120;70"}});
    vado::wheel_tab_add();
    const auto errors = dialogs_.requests(DialogKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The error names the tire-size label, matched without its trailing whitespace. No question is
    // asked and the file stays as it was.
    EXPECT_NE(errors[0].message.find(rt::trim_right(vado::strings().Wtiresize)), std::string::npos);
    EXPECT_TRUE(dialogs_.requests(DialogKind::Question).empty());
    EXPECT_EQ(test_support::read_file("tire_tab.txt"), before);
}

TEST_F(ListWindow, AnEmptyTableOpensAnEmptyListInWhichOnlyAddWorks) {
    const auto st = vado::strings();
    // A one-record table, so that one Remove leaves it empty.
    test_support::write_file("tire_tab.txt", "Only;1;2;3;\n");
    vado::wheel_tab(1);
    dialogs_.answer_button(st.yes);
    vado::wheel_tab_rm();
    EXPECT_EQ(test_support::read_file("tire_tab.txt"), "");
    EXPECT_TRUE(gfx::get(control("WheelList"), "String").rows().empty());
    EXPECT_EQ(gfx::get(control("TireName"), "String").text(), "");
    // On the empty list, Accept leaves the main window's field reading 1.325, and Remove asks
    // nothing: the question count stays at 1.
    vado::wheel_tab_bdf();
    vado::wheel_tab_rm();
    EXPECT_EQ(prop("wheel_perim", "String").text(), "1.325");
    EXPECT_EQ(dialogs_.requests(DialogKind::Question).size(), 1u);
    gfx::set(control("TireName"), {{"String", "New"}});
    dialogs_.answer_button(st.yes);
    vado::wheel_tab_add();
    // Only the name was typed, so the other three fields are written empty.
    EXPECT_EQ(test_support::read_file("tire_tab.txt"), "New;;;;\n");
}

TEST_F(ListWindow, AFailedWriteKeepsTheOldTableAndTheWindow) {
    const auto st = vado::strings();
    vado::wheel_tab(1);
    // The table's name now belongs to a folder with a file in it: nothing can replace it.
    std::filesystem::remove("tire_tab.txt");
    std::filesystem::create_directory("tire_tab.txt");
    test_support::write_file("tire_tab.txt/keep", "kept");
    dialogs_.answer_button(st.yes);
    EXPECT_THROW(vado::wheel_tab_rm(), rt::Error);
    EXPECT_EQ(test_support::read_file("tire_tab.txt/keep"), "kept");
    // No temporary file is left behind.
    int entries = 0;
    for (auto it = std::filesystem::directory_iterator(".");
         it != std::filesystem::directory_iterator(); ++it)
        ++entries;
    // The folder is the only entry left in the work folder.
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "bravo", "Zip"}));
    EXPECT_EQ(gfx::get(window(), "Pointer").text(), "arrow");
}

TEST_F(ListWindow, AMissingOrBrokenTableChangesNoWindow) {
    vado::wheel_tab(1);
    // Three fields per record instead of four: reading the table fails.
    test_support::write_file("tire_tab.txt", "a;b;c;");
    EXPECT_THROW(vado::wheel_tab(1), rt::Error);
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "bravo", "Zip"}));
    // No gearing table exists in this work folder, so the gearing list throws and opens no window.
    EXPECT_THROW(vado::gearing_tab(), rt::Error);
    EXPECT_TRUE(gfx::findobj({{"Tag", "GearList Figure"}}).empty());
}

TEST_F(ListWindow, TheGearingListWritesTheGearRatio) {
    test_support::write_file("gearing_tab.txt", "Generic 50;CVT;high;10.5;\n");
    vado::gearing_tab();
    const gfx::Handle fig = gfx::findobj({{"Tag", "GearList Figure"}}).front();
    EXPECT_EQ(gfx::get(fig, "Name").text(), vado::strings().Ggearlist);
    // Field 4, "10.5", is shown with three decimals, and Accept writes that text into the main
    // window.
    EXPECT_EQ(gfx::get(gfx::findobj(fig, {{"Tag", "GRatio"}}).front(), "String").text(), "10.500");
    vado::gearing_tab_bdf();
    EXPECT_EQ(prop("gear_ratio", "String").text(), "10.500");
}

// Wherever the main window stands, the tire calculator and the lists, placed from it, open
// wholly on the screen.
TEST_F(ListWindow, WindowsPlacedFromTheMainWindowOpenOnTheScreen) {
    test_support::write_file("gearing_tab.txt", "Generic 50;CVT;high;10.5;\n");
    const gfx::Handle main = vado::main_window();
    vado_test::serve_events();
    const auto p = gfx::get(main, "Position").numbers();  // in the program's units
    // The client width in pixels, used to convert between pixels and the program's position units.
    const int width = rt::ui::realizer().client_area(main)->width();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The screen must be wider than 1.05 main windows, or the placements below could not fit at
    // all.
    ASSERT_GT(area.width(), 1.05 * width) << "a screen the windows fit on";
    const struct {
        void (*open)();
        const char* tag;
    } cases[] = {{[] { vado::wheel(); }, "Wheel Figure"},
                 {[] { vado::gearing_tab(); }, "GearList Figure"},
                 {[] { vado::wheel_tab(); }, "WheelList Figure"}};
    // at the left edge, and half past the right edge (where the user may have moved it)
    for (const int left : {0, area.width() - width / 2}) {
        // A pixel left edge is converted into program units by the ratio p[2]/width; the other
        // three position values stay as they were.
        gfx::set(main, {{"Position", gfx::Value{left * p[2] / width, p[1], p[2], p[3]}}});
        vado_test::serve_events();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.tag) +
                         " beside a main window at x = " + std::to_string(left));
            c.open();
            vado_test::serve_events();
            const gfx::Handle fig = gfx::findobj({{"Tag", c.tag}}).front();
            // The frame geometry includes the window decoration, so the whole window must lie
            // inside the available area.
            const QRect g = rt::ui::realizer().window(fig)->frameGeometry();
            EXPECT_TRUE(area.contains(g))
                << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
            // Each window is closed before the next one opens, so the tag lookups find only one
            // window at a time.
            gfx::close(fig);
            vado_test::serve_events();
        }
    }
}

}  // namespace

namespace {

TEST(ShippedTables, ReadWholeAndTheTireCircumferencesFollowTheirMarking) {
    const auto tires = vado::read_list_table(PROJECT_DATA_DIR "/tire_tab.txt");
    ASSERT_FALSE(tires.empty());
    for (const auto& t : tires) {
        double w = 0, a = 0, d = 0;
        // Each shipped record's first field must read as width/ratio-rim, and field 4 must match
        // the formula to three decimals.
        ASSERT_EQ(std::sscanf(t[0].c_str(), "%lf/%lf-%lf", &w, &a, &d), 3) << t[0];
        EXPECT_EQ(t[3], rt::num2str(vado::tire_circumference(w, a, d), "%0.3f")) << t[0];
    }
    // The gearing table only has to be read without error and contain at least one record.
    EXPECT_FALSE(vado::read_list_table(PROJECT_DATA_DIR "/gearing_tab.txt").empty());
}

}  // namespace
