// The dyno program used as a user uses it: clicks on its buttons, lists and popups run their
// callback strings through the operation table.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/script/operations.hpp"
#include "vado/operation_table.hpp"
#include "vado/text_table.hpp"
#include "vado_fixture.hpp"

namespace {

namespace gfx = rt::gfx;

// The fixture installs the program's operation table, so that callback strings such as "wheel_tab"
// run when widgets fire, and writes a two-record tire table and a gearing table with two records
// under one name.
class UserSession : public vado_test::StartedProgram {
  protected:
    void SetUp() override {
        StartedProgram::SetUp();
        rt::script::set_program_table(&table_);
        std::ofstream("tire_tab.txt") << "Zip;120/70;12;1.3;\nbravo;100/80;10;1.25;\n";
        std::ofstream("gearing_tab.txt") << "Generic 50;CVT;high;10.5;\nGeneric 50;CVT;low;17;\n";
    }
    void TearDown() override {
        // The global table pointer is cleared before `table_` is destroyed with the fixture.
        rt::script::set_program_table(nullptr);
        StartedProgram::TearDown();
    }

    static QWidget* widget(gfx::Handle h) { return rt::ui::realizer().control(h); }
    static gfx::Handle window(const char* tag) {
        const auto found = gfx::findobj({{"Tag", tag}});
        // Returns 0 when no window has the tag, so tests can check that a window was closed.
        return found.empty() ? 0 : found.front();
    }
    // Clicks the push button with this text in the window tagged `window_tag`.
    static void click(const char* window_tag, const std::string& label) {
        const gfx::Handle fig = window(window_tag);
        ASSERT_NE(fig, 0) << window_tag;
        // Only the first button with that label is clicked. Because the ASSERTs sit in a void
        // helper, a failure ends only the helper, not the test.
        for (gfx::Handle h : gfx::findobj(fig, {{"Style", "pushbutton"}, {"String", label}})) {
            auto* b = qobject_cast<QPushButton*>(widget(h));
            ASSERT_NE(b, nullptr);
            QTest::mouseClick(b, Qt::LeftButton);
            vado_test::serve_events();
            return;
        }
        FAIL() << "no button " << label << " in " << window_tag;
    }
    // Works through real key events (select all, Delete, the text, Return), so the edit's own
    // callback path runs, unlike setting String directly.
    static void type(gfx::Handle edit_handle, const std::string& text) {
        auto* edit = qobject_cast<QLineEdit*>(widget(edit_handle));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromStdString(text));
        QTest::keyClick(edit, Qt::Key_Return);
        vado_test::serve_events();
    }
    std::string text(const char* tag) const { return prop(tag, "String").text(); }

    // Copied from `vado::operation_table()` when the fixture is built, before SetUp installs a
    // pointer to it.
    rt::script::OperationTable table_ = vado::operation_table();
};

TEST_F(UserSession, TheTireCalculatorAndTheListsFillTheMainWindowsFields) {
    const auto st = vado::strings();
    click("Main Figure", st.wheel_perim);
    type(gfx::findobj(window("Wheel Figure"), {{"Tag", "TireWS"}}).front(), "12");
    click("Wheel Figure", st.accept);
    // A 12-inch rim with the default 130/70: (12·2.54 + 18.2)·π/100 = 48.68·π/100 ≈ 1.5293.
    EXPECT_EQ(text("wheel_perim"), "1.5293");

    // The calculator's list button opens the tire list; a click on a row and Accept take its
    // circumference and close the list.
    click("Wheel Figure", st.Wwheellist);
    const gfx::Handle list =
        gfx::findobj(window("WheelList Figure"), {{"Tag", "WheelList"}}).front();
    auto* rows = qobject_cast<QListWidget*>(widget(list));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->count(), 2);
    // Clicks the centre of the second row; bravo sorts before Zip, so row 2 is Zip, with
    // circumference 1.3.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualItemRect(rows->item(1)).center());
    vado_test::serve_events();
    EXPECT_EQ(gfx::get(list, "Value").number(), 2);
    click("WheelList Figure", st.accept);
    EXPECT_EQ(text("wheel_perim"), "1.300");
    EXPECT_EQ(window("WheelList Figure"), 0);

    // The gear ratio's label button opens the gearing list; Remove asks and rewrites.
    click("Main Figure", st.gear_ratio);
    // The two gearing rows share a name and keep their file order, high before low. With row 1
    // selected, Remove deletes the high record and rewrites the low one with 17 shown as 17.000.
    dialogs_.answer_button(st.yes);
    click("GearList Figure", st.Wtirerm);
    std::ostringstream file;
    file << std::ifstream("gearing_tab.txt").rdbuf();
    EXPECT_EQ(file.str(), "Generic 50;CVT;low;17.000;\n");
    click("GearList Figure", st.accept);
    EXPECT_EQ(text("gear_ratio"), "17.000");
    click("Main Figure", st.gear_ratio);
    // Cancel closes the list without writing to the main window.
    click("GearList Figure", st.cancel);
    EXPECT_EQ(window("GearList Figure"), 0);
}

TEST_F(UserSession, ChoosingTheLeftChannelInstallsItsRightList) {
    const auto st = vado::strings();
    auto* left = qobject_cast<QComboBox*>(widget(vado::main_control("popup_sig_ch1")));
    auto* right = qobject_cast<QComboBox*>(widget(vado::main_control("popup_sig_ch2")));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Two steps down the list with the keyboard: the inertia drum.
    left->setFocus();
    // Two steps down from entry 1 give entry 3.
    QTest::keyClick(left, Qt::Key_Down);
    QTest::keyClick(left, Qt::Key_Down);
    vado_test::serve_events();
    EXPECT_EQ(prop("popup_sig_ch1", "Value").number(), 3);
    // The right list is replaced by the four-entry list for this choice, and its selection stays
    // at the first entry. The circumference field for the drum is shown, and the sensor label
    // changes.
    EXPECT_EQ(prop("popup_sig_ch2", "String").rows(), st.popup_sig3);
    EXPECT_EQ(right->count(), 4);
    EXPECT_EQ(right->currentIndex(), 0);  // the alternator stays
    EXPECT_TRUE(widget(vado::main_control("cylin_perim"))->isVisible());
    EXPECT_EQ(text("wheel_sens_txt"), st.roll_sens);
}

}  // namespace
