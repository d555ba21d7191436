// The recording chooser, the run colour, the cache button, and the buttons' callback strings
// reaching their operations through the operation table.
#include <gtest/gtest.h>

#include <QComboBox>
#include <filesystem>
#include <fstream>

#include "runtime/script/operations.hpp"
#include "vado/main_buttons.hpp"
#include "vado/operation_table.hpp"
#include "vado/text_table.hpp"
#include "vado_fixture.hpp"

namespace {

namespace gfx = rt::gfx;
using rt::ui::DialogKind;

using MainButtons = vado_test::StartedProgram;

TEST_F(MainButtons, TheRecordingDialogOpensInTheRecordingsFolderWhenItExists) {
    const auto st = vado::strings();
    const auto work = std::filesystem::current_path();
    std::filesystem::create_directory("runs");
    // The expected folder carries a trailing "/" because the answered file name is joined straight
    // onto it, as checked at the end of each case.
    const std::string runs = (work / "runs").string() + "/";
    struct Case {
        std::string recording, folder;
    };
    // The dialog only opens in the recording's folder when that folder exists. An empty field, a
    // bare name with no folder, and a path into the missing "gone" folder all give an empty
    // folder. Only the path inside "runs" gives "runs/".
    const Case cases[] = {
        {"", ""},
        {"bare.wav", ""},
        {runs + "old.wav", runs},
        {(work / "gone").string() + "/old.wav", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recording);
        // The requests from the previous case are cleared so that the count of exactly one request
        // holds for each case.
        dialogs_.clear();
        set_text("wav_file", c.recording);
        // The answer is set before the call, so get_wav_filename receives "new run.wav" in "runs"
        // whatever folder the dialog opened in.
        dialogs_.answer_file("new run.wav", runs);
        vado::get_wav_filename();
        const auto requests = dialogs_.requests(DialogKind::OpenFile);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].folder, c.folder);
        EXPECT_EQ(requests[0].title, st.wav_files);
        ASSERT_EQ(requests[0].filters.size(), 2u);
        EXPECT_EQ(requests[0].filters[0].pattern, "*.wav");
        EXPECT_EQ(requests[0].filters[0].label, st.wav_file);
        EXPECT_EQ(requests[0].filters[1].pattern, "*.*");
        EXPECT_EQ(requests[0].filters[1].label, st.all_file);
        // The field gets the chosen folder and name joined, for example "<work>/runs/new run.wav".
        EXPECT_EQ(prop("wav_file", "String").text(), runs + "new run.wav");
        // Browsing must not leave the process in another working folder, since later relative
        // paths depend on it.
        EXPECT_EQ(std::filesystem::current_path(), work);
    }
}

// No answer is set here, so the dialog comes back without a choice and the field must keep its old
// text.
TEST_F(MainButtons, ACancelledRecordingDialogKeepsTheRecording) {
    set_text("wav_file", "kept.wav");
    vado::get_wav_filename();
    EXPECT_EQ(prop("wav_file", "String").text(), "kept.wav");
}

TEST_F(MainButtons, TheRunColourChangesOnlyWhenChosenAndTheTextStaysWhite) {
    // With no colour answered, the button keeps its starting blue, and the dialog is offered that
    // blue as the colour to start from.
    vado::set_sdiag_color();  // closed dialog
    EXPECT_EQ(prop("set_sdiag_color", "BackgroundColor"), (gfx::Value{0, 0, 1}));
    const auto asked = dialogs_.requests(DialogKind::Color);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].color, (rt::ui::Rgb{0, 0, 1}));

    dialogs_.answer_color({0, 0, 0});
    vado::set_sdiag_color();
    EXPECT_EQ(prop("set_sdiag_color", "BackgroundColor"), (gfx::Value{0, 0, 0}));
    // The text stays white after both the black and the light yellow choice, so the foreground
    // does not follow the background.
    EXPECT_EQ(prop("set_sdiag_color", "ForegroundColor"), (gfx::Value{1, 1, 1}));
    dialogs_.answer_color({1, 1, 0.5});
    vado::set_sdiag_color();
    EXPECT_EQ(prop("set_sdiag_color", "BackgroundColor"), (gfx::Value{1, 1, 0.5}));
    EXPECT_EQ(prop("set_sdiag_color", "ForegroundColor"), (gfx::Value{1, 1, 1}));
}

// The cache axes holds one line per saved track, tagged "Saved Data" plus a suffix. UserData
// counts cache generations; it starts at 1, so the first clearing gives 2 and a second clearing of
// the already empty cache gives 3.
TEST_F(MainButtons, ClearingTheCacheDeletesEveryTrackAndRaisesTheGeneration) {
    const gfx::Handle cache = vado::main_control("Saved Data");
    gfx::line(cache,
              {{"XData", gfx::Value{0, 1}}, {"YData", gfx::Value{0, 5}}, {"Tag", "Saved DataxV"}});
    gfx::line(
        cache,
        {{"XData", gfx::Value{0, 1}}, {"YData", gfx::Value{0, 900}}, {"Tag", "Saved DataxRPM"}});
    vado::clear_cache();
    EXPECT_TRUE(gfx::tree().object(cache).children.empty());
    EXPECT_TRUE(gfx::findobj({{"Tag", "Saved DataxV"}}).empty());
    EXPECT_EQ(gfx::get(vado::main_window(), "UserData").number(), 2);
    vado::clear_cache();  // an empty cache still counts
    EXPECT_EQ(gfx::get(vado::main_window(), "UserData").number(), 3);
}

// Callback strings are evaluated by name through the operation table. The table's start operation
// is qor_vado.
TEST_F(MainButtons, CallbackStringsReachTheirOperationsByName) {
    const auto table = vado::operation_table();
    ASSERT_FALSE(table.operations().empty());
    EXPECT_EQ(table.start().name, "qor_vado");
    // The cache button carries the Tag clear_cach and runs clear_cache.
    const std::string callback = prop("clear_cach", "Callback").text();
    EXPECT_EQ(callback, "clear_cache");
    // Running "clear_cache" as a script must raise the generation from 1 to 2, just as the direct
    // call does.
    rt::script::evaluate(callback, table);
    EXPECT_EQ(gfx::get(vado::main_window(), "UserData").number(), 2);
    // The channel popups' callback.
    set_value("popup_sig_ch1", 3);
    // The popup's adj_par callback is run with item 3 selected. It makes total_tork visible, which
    // is hidden at start.
    rt::script::evaluate(prop("popup_sig_ch1", "Callback").text(), table);
    EXPECT_EQ(prop("total_tork", "Visible").text(), "on");
    // get_par by name hands out as many values as asked for.
    EXPECT_EQ(table.call("get_par", {}, 24).size(), 24u);
    EXPECT_EQ(table.call("get_par", {}, 2)[1].number(), 0.5);
}

// The refusals all use one message layout, "Run-time Error: File: <name> Line: 1 Column: 1 …",
// with the declared or required count in brackets.
TEST_F(MainButtons, TheTableRefusesMoreInputsOrOutputsThanDeclaredAndFewerThanRequired) {
    const auto table = vado::operation_table();
    try {
        table.call("qor_vado", {}, 1);
        ADD_FAILURE();
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(),
                     "Run-time Error: File: qor_vado Line: 1 Column: 1 The function \"qor_vado\" "
                     "was called with more than the declared number of outputs (0).");
    }
    try {
        table.call("load_par", {gfx::Value("a.cfg"), gfx::Value("b.cfg")});
        ADD_FAILURE();
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(),
                     "Run-time Error: File: load_par Line: 1 Column: 1 The function \"load_par\" "
                     "was called with more than the declared number of inputs (1).");
    }
    // an operation that cannot do without its inputs never runs short of them: one input too
    // few is refused before it runs
    for (const rt::script::Operation& op : table.operations()) {
        // Operations requiring nothing are skipped. For them, required - 1 would be -1, and
        // converting it to size_t would ask for a huge vector.
        if (op.required == 0) continue;
        SCOPED_TRACE(op.name);
        try {
            // For example, an operation that requires 2 inputs gets one input of 1.0, and the
            // message must end "(2).".
            table.call(op.name, std::vector<gfx::Value>(std::size_t(op.required - 1), 1.0));
            ADD_FAILURE();
        } catch (const rt::Error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Run-time Error: File: " + op.name + " Line: 1 Column: 1 The function \"" +
                          op.name +
                          "\" was called with fewer than the required number of inputs (" +
                          std::to_string(op.required) + ").");
        }
    }
}

// An operation that declares inputs but requires none does without them: called with none it
// runs, or fails with a message for the user, and never reads an input it was not given.
TEST_F(MainButtons, OperationsThatRequireNoInputsRunWithout) {
    const auto table = vado::operation_table();
    for (const rt::script::Operation& op : table.operations()) {
        // Only operations that declare inputs but require none are called, and they are called
        // with no inputs.
        if (op.required != 0 || op.inputs == 0) continue;
        SCOPED_TRACE(op.name);
        try {
            // Both kinds of user-facing failure are swallowed. Any other exception escapes and
            // fails the test, as does a crash from reading an absent input.
            table.call(op.name, {});
        } catch (const rt::Error&) {
        } catch (const rt::AlreadyReported&) {
        }
    }
}

TEST_F(MainButtons, AListButtonWithoutItsListFileTellsTheUser) {
    // the fresh working folder holds no list file
    const auto table = vado::operation_table();
    const struct {
        const char* callback;  // the gearing button's, and the tire calculator's list button's
        const char* list;
    } cases[] = {{"gearing_tab", "gearing_tab.txt"}, {"wheel_tab(1)", "tire_tab.txt"}};
    for (const auto& [callback, list] : cases) {
        SCOPED_TRACE(list);
        dialogs_.clear();
        // Standard error is captured around the callback because the error message must also reach
        // the console.
        testing::internal::CaptureStderr();
        // run_callback returns false when the operation fails. It must show exactly one error
        // dialog naming the missing list file.
        EXPECT_FALSE(rt::script::run_callback(callback, table));
        const std::string console = testing::internal::GetCapturedStderr();
        const auto errors = dialogs_.requests(DialogKind::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].message.find(list), std::string::npos) << errors[0].message;
        // The console gets the same message as the dialog, followed by one newline.
        EXPECT_EQ(console, errors[0].message + "\n");
    }
}

TEST_F(MainButtons, APopupShowsItsRowsWithoutThePadding) {
    // The popup's Qt widget is looked up through the realizer, and the cast fails to null if the
    // control is not a combo box.
    auto* combo =
        qobject_cast<QComboBox*>(rt::ui::realizer().control(vado::main_control("popup_yaxis")));
    ASSERT_NE(combo, nullptr);
    const auto rows = prop("popup_yaxis", "String").rows();
    ASSERT_EQ(combo->count(), int(rows.size()));
    for (int i = 0; i < combo->count(); ++i) {
        // Each combo item is the row with its trailing padding trimmed away.
        EXPECT_EQ(combo->itemText(i).toStdString(), rt::trim_right(rows[std::size_t(i)]));
        // Reading the String gives the padded rows, all of the list's width.
        EXPECT_EQ(rt::char_count(rows[std::size_t(i)]), rt::char_count(rows[0]));
    }
}

}  // namespace
