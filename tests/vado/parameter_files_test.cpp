// Parameter files: saving and loading a set-up of the main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/files/mat_file.hpp"
#include "runtime/script/operations.hpp"
#include "vado/channel_lists.hpp"
#include "vado/operation_table.hpp"
#include "vado/parameter_files.hpp"
#include "vado/text_table.hpp"
#include "vado_fixture.hpp"

namespace {

namespace gfx = rt::gfx;
using rt::ui::DialogKind;

// Every control a parameter file covers, with a set-up that differs from the defaults.
struct Setting {
    // The tag by which the main window's control is found.
    const char* tag;
    const char* typed;   // a number field's text as typed, or empty for a Value
    const char* loaded;  // the text it comes back as
    double value = 0;    // a Value
};

// Number fields are typed with a comma or with extra digits to show how loading normalises them:
// "95,5" comes back as "95.5" and "7.123456" as "7.1235". The Value entries are checkboxes and
// popup rows, each set away from its start-up value.
const Setting kSettings[] = {
    {"total_mass", "95,5", "95.5"},
    {"cw_value", "0,55", "0.55"},
    {"gear_ratio", "7.123456", "7.1235"},
    {"wheel_perim", "1,2", "1.2"},
    {"lima", "6", "6"},
    {"filt_length", "0.25", "0.25"},
    {"total_tork", "2,5", "2.5"},
    {"cylin_perim", "1.1", "1.1"},
    {"frontal_area", "0.4", "0.4"},
    {"wheel_sens", "2", "2"},
    {"air_temp", "-5", "-5"},
    {"air_pres", "980", "980"},
    {"min_rpm", "2000", "2000"},
    {"max_rpm", "12000", "12000"},
    {"fro_value", "0,02", "0.02"},
    {"add_par_to_comment", "", "", 1},
    {"cut_Vmax", "", "", 0},
    {"popup_xaxis", "", "", 3},
    {"popup_yaxis", "", "", 11},
    {"add_wav_to_comment", "", "", 1},
    {"cut_File", "", "", 0},
};

// Runs against a started program in a work folder. set_text, set_value and prop reach main-window
// controls by tag. dialogs_ answers the file dialogs in the order the answers were queued.
class ParameterFiles : public vado_test::StartedProgram {
  protected:
    // Puts the window into the set-up of kSettings plus a signal pair, so that after a save and a
    // load each value can be told from a start-up value.
    void change_everything() {
        for (const auto& s : kSettings) {
            // A non-empty typed text marks a number field, which takes a String; the other
            // controls take a Value.
            if (*s.typed)
                set_text(s.tag, s.typed);
            else
                set_value(s.tag, s.value);
        }
        // Left ignition, right inertia drum (row 2 of its list).
        set_value("popup_sig_ch1", 4);
        // The right popup's list depends on the left signal, so adj_par has to run after the left
        // choice and before the right row is picked; otherwise row 2 would index the list shown
        // before.
        vado::adj_par();
        set_value("popup_sig_ch2", 2);
        // Runs adj_par again so the layout follows the chosen pair, which expect_everything_loaded
        // checks through cylin_perim and wheel_sens_txt.
        vado::adj_par();
        // Non-ASCII letters and symbols check that the title text passes through the file
        // unchanged.
        set_text("title_txt", "Prüfstand – Lauf №1 ✓ l'été");
        // An empty name checks that an empty text is saved and loaded as empty.
        set_text("wav_file", "");
    }
    // Checks the window after a load against change_everything: number fields by their normalised
    // text, the other controls by their numeric Value.
    void expect_everything_loaded() {
        for (const auto& s : kSettings) {
            if (*s.typed)
                EXPECT_EQ(prop(s.tag, "String").text(), s.loaded) << s.tag;
            else
                EXPECT_EQ(prop(s.tag, "Value").number(), s.value) << s.tag;
        }
        EXPECT_EQ(prop("popup_sig_ch1", "Value").number(), 4);
        // The right popup must show the list that belongs to left choice 4, so loading has to
        // rebuild the list and not only set the row.
        EXPECT_EQ(prop("popup_sig_ch2", "String").rows(), vado::strings().popup_sig4);
        EXPECT_EQ(prop("popup_sig_ch2", "Value").number(), 2);
        // The visibility of cylin_perim and the roll_sens label follow from the signal pair, so a
        // load must also redo the layout that adj_par makes.
        EXPECT_EQ(prop("cylin_perim", "Visible").text(), "on");
        EXPECT_EQ(prop("wheel_sens_txt", "String").text(), vado::strings().roll_sens);
        EXPECT_EQ(prop("title_txt", "String").text(), "Prüfstand – Lauf №1 ✓ l'été");
        EXPECT_EQ(prop("wav_file", "String").text(), "");
    }
    // Starts the program afresh in the same working folder.
    void restart() {
        // qor_vado builds the main window anew, and serve_events lets pending events run before
        // the test goes on.
        vado::qor_vado();
        vado_test::serve_events();
    }
    // The working folder with a trailing slash, in the form the dialog answers take as their
    // folder.
    std::string here() const { return folder_.dir().string() + "/"; }
};

TEST_F(ParameterFiles, ASavedSetUpComesBackInEveryControl) {
    change_everything();
    // The name has no extension, so the save must add .cfg; the next line checks for it in the
    // working folder.
    dialogs_.answer_file("vespa", here());
    vado::save_par();
    ASSERT_TRUE(std::filesystem::exists("vespa.cfg"));

    // Restarting drops every setting made above, so only the file can bring them back.
    restart();
    // A non-empty file name here must be overwritten by the empty one the file holds.
    set_text("wav_file", "/somewhere/run.wav");
    set_text("comment_spect_diag", "my comment");
    // The comment and colour are changed after the restart, so the checks below see whether
    // loading touches them.
    gfx::set(vado::main_control("set_sdiag_color"), {{"BackgroundColor", gfx::Value{1, 0, 0}}});
    dialogs_.answer_file("vespa.cfg", here());
    vado::load_par();
    expect_everything_loaded();
    // Neither the comment nor the run colour belongs to a set-up.
    EXPECT_EQ(prop("comment_spect_diag", "String").text(), "my comment");
    EXPECT_EQ(prop("set_sdiag_color", "BackgroundColor"), (gfx::Value{1, 0, 0}));

    // Both dialogs offered the parameter files in the working folder.
    const auto st = vado::strings();
    // The save and the load each opened exactly one dialog. Each was titled par_file, with no
    // folder given, and listed the .cfg filter before the catch-all one.
    for (auto kind : {DialogKind::SaveFile, DialogKind::OpenFile}) {
        const auto requests = dialogs_.requests(kind);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].title, st.par_file);
        EXPECT_EQ(requests[0].folder, "");
        ASSERT_EQ(requests[0].filters.size(), 2u);
        EXPECT_EQ(requests[0].filters[0].pattern, "*.cfg");
        EXPECT_EQ(requests[0].filters[0].label, st.cfg_file);
        EXPECT_EQ(requests[0].filters[1].pattern, "*.*");
        EXPECT_EQ(requests[0].filters[1].label, st.all_file);
    }
}

TEST_F(ParameterFiles, HoldTheTwentyFiveVariablesUnderTheirNames) {
    set_text("wav_file", "/data/runs/Lauf 1.wav");
    dialogs_.answer_file("plain", here());
    vado::save_par();
    // The names come in the order they are written, and load_mat returns values in that same
    // order. So the indices below follow it: 3 is u, 12 is sig1 and 24 is wavfile.
    const auto& names = vado::parameter_file_names();
    ASSERT_EQ(names.size(), 25u);
    const auto values = rt::files::load_mat("plain.cfg", names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Only the title and the sound file name are held as text; each other variable is a single
        // number.
        const bool text = names[i] == "tit" || names[i] == "wavfile";
        EXPECT_EQ(std::holds_alternative<std::string>(values[i]), text) << names[i];
        if (!text) {
            EXPECT_EQ(std::get<std::vector<double>>(values[i]).size(), 1u) << names[i];
        }
    }
    // The full path, with its space, is kept as typed.
    EXPECT_EQ(std::get<std::string>(values[24]), "/data/runs/Lauf 1.wav");
    // 1.325 and 1 are the values of a freshly started window, since only the sound file name was
    // changed.
    EXPECT_EQ(std::get<std::vector<double>>(values[3]).front(), 1.325);  // u
    EXPECT_EQ(std::get<std::vector<double>>(values[12]).front(), 1);     // sig1
}

// The variables of a parameter file in the order they are written.
std::vector<rt::files::MatVariable> file_variables(const std::string& path) {
    // Reads the whole file as raw bytes, so parse_mat returns every variable with its name, in
    // file order.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return rt::files::parse_mat(bytes, path);
}

// One variable of a parameter file: its control, and a setting no other control holds at the
// same time.
struct Variable {
    // The variable's name in the file.
    const char* name;
    // The tag of the control it is saved from and loaded into.
    const char* tag;
    const char* typed;  // the control's text; empty for a Value
    double value;       // the number in the file (a Value, or the number typed)
};

// Each control in turn is set alone, saved, restored and loaded back. The checks confirm that
// exactly its own variable changes and that loading fills that control.
TEST_F(ParameterFiles, EveryControlIsSavedUnderItsOwnVariableAndLoadedBackIntoIt) {
    // Listed in file order. The numbers 101 to 124 follow each variable's position, except the
    // checkboxes and popups, e.g. xaxis 4 and yaxis 9, so no two controls share a setting.
    const Variable variables[] = {
        {"m", "total_mass", "101", 101},
        {"cw", "cw_value", "102", 102},
        {"r", "gear_ratio", "103", 103},
        {"u", "wheel_perim", "104", 104},
        {"l", "lima", "105", 105},
        {"fl", "filt_length", "106", 106},
        {"J", "total_tork", "107", 107},
        {"ur", "cylin_perim", "108", 108},
        {"A", "frontal_area", "109", 109},
        {"W", "wheel_sens", "110", 110},
        {"komment", "add_par_to_comment", "", 1},
        {"cutvmax", "cut_Vmax", "", 1},
        {"sig1", "popup_sig_ch1", "", 3},
        {"sig2", "popup_sig_ch2", "", 2},
        {"xaxis", "popup_xaxis", "", 4},
        {"yaxis", "popup_yaxis", "", 9},
        {"wav_kom", "add_wav_to_comment", "", 1},
        {"T", "air_temp", "118", 118},
        {"P", "air_pres", "119", 119},
        {"tit", "title_txt", "Lauf 20", 0},
        {"mr", "min_rpm", "121", 121},
        {"Mr", "max_rpm", "122", 122},
        {"cbh", "cut_File", "", 1},
        {"fro", "fro_value", "124", 124},
        {"wavfile", "wav_file", "/runs/Lauf 25.wav", 0},
    };
    // Every checkbox off, so that the one ticked at a time is told apart from the others.
    for (const char* box : {"add_par_to_comment", "cut_Vmax", "add_wav_to_comment", "cut_File"})
        set_value(box, 0);
    // A non-empty name, so that wavfile's change in its turn stands out against the base.
    set_text("wav_file", "/runs/base.wav");
    dialogs_.answer_file("base.cfg", here());
    vado::save_par();
    // Loading base.cfg back puts every `before` value below in the form a load produces, so the
    // final comparison after reloading it can be exact.
    vado::load_par("base.cfg");  // every number field in the form loading gives it
    const auto base = file_variables("base.cfg");
    // The file holds exactly the 25 variables, in the order of the table.
    ASSERT_EQ(base.size(), std::size(variables));
    for (std::size_t i = 0; i < base.size(); ++i) EXPECT_EQ(base[i].name, variables[i].name);

    for (const Variable& v : variables) {
        SCOPED_TRACE(v.name);
        // tit and wavfile are stored as text, the others as one-element numeric arrays.
        const bool text = std::string(v.name) == "tit" || std::string(v.name) == "wavfile";
        const char* property = *v.typed ? "String" : "Value";
        // The control's state as base.cfg leaves it; it is restored before each load, so the load
        // is the only thing that can set the control.
        const gfx::Value before = prop(v.tag, property);
        if (*v.typed)
            set_text(v.tag, v.typed);
        else
            set_value(v.tag, v.value);
        // one.cfg already ends in .cfg, so it is saved under this name and overwritten on every
        // turn.
        dialogs_.answer_file("one.cfg", here());
        vado::save_par();
        const auto saved = file_variables("one.cfg");
        ASSERT_EQ(saved.size(), base.size());
        for (std::size_t i = 0; i < saved.size(); ++i) {
            EXPECT_EQ(saved[i].name, base[i].name);
            // Every other variable keeps its base value, which shows that one control reaches
            // exactly one variable.
            if (saved[i].name != v.name)
                EXPECT_EQ(saved[i].value, base[i].value) << saved[i].name;
            else if (text)
                EXPECT_EQ(saved[i].value, rt::files::MatValue(std::string(v.typed)));
            else
                EXPECT_EQ(saved[i].value, rt::files::MatValue(std::vector<double>{v.value}));
        }

        // With the control back at its base state, the following check passes only if loading
        // one.cfg sets it.
        gfx::set(vado::main_control(v.tag), {{property, before}});
        vado::load_par("one.cfg");
        if (*v.typed)
            EXPECT_EQ(prop(v.tag, "String").text(), v.typed);
        else
            EXPECT_EQ(prop(v.tag, "Value").number(), v.value);
        // Loading the base file must return the control to exactly its earlier state; this also
        // undoes the turn's change before the next turn.
        vado::load_par("base.cfg");
        EXPECT_EQ(prop(v.tag, property), before);
    }
}

// Two answers are queued and each save takes the next one. "setup" has no point and is saved as
// setup.cfg; "setup.old" already has one and keeps its name.
TEST_F(ParameterFiles, ANameWithoutAPointGetsTheExtension) {
    dialogs_.answer_file("setup", here());
    dialogs_.answer_file("setup.old", here());
    vado::save_par();
    vado::save_par();
    EXPECT_TRUE(std::filesystem::exists("setup.cfg"));
    EXPECT_TRUE(std::filesystem::exists("setup.old"));
    EXPECT_FALSE(std::filesystem::exists("setup.old.cfg"));
    // saved again under the same name: the dialog asks about the file with its extension
    dialogs_.answer_file("setup", here());
    vado::save_par();
    // The first save replaced nothing. The third request names the existing setup.cfg, with the
    // extension already added, as the file it would replace, and leaves caller_asks false.
    const auto saves = dialogs_.requests(rt::ui::DialogKind::SaveFile);
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_EQ(saves[0].replaced, "");
    EXPECT_EQ(saves[2].replaced, here() + "setup.cfg");
    EXPECT_FALSE(saves[2].caller_asks);
}

TEST_F(ParameterFiles, AnUnreadableFieldWritesNothingAndKeepsTheOldFile) {
    dialogs_.answer_file("keep.cfg", here());
    // Writes the file with the start-up values; its size is the reference.
    vado::save_par();
    const auto before = std::filesystem::file_size("keep.cfg");
    set_text("total_mass", "999");
    // A readable mass is typed next to an unreadable fro. A file written up to the bad field would
    // then show a changed size or a mass of 999.
    set_text("fro_value", "zero");
    // Forgets earlier requests, so the error count below covers this press only.
    dialogs_.clear();
    dialogs_.answer_file("keep.cfg", here());
    // pressed as the button does: get_par's dialog is all the user is told
    testing::internal::CaptureStderr();
    // The callback reports failure without printing to stderr, opens one error dialog and leaves
    // the file as it was.
    EXPECT_FALSE(rt::script::run_callback("save_par", vado::operation_table()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(dialogs_.requests(DialogKind::Error).size(), 1u);
    EXPECT_EQ(std::filesystem::file_size("keep.cfg"), before);
    set_text("fro_value", "0.015");
    vado::load_par("keep.cfg");
    // The file still holds the start-up mass, which loads as "200" while the fresh window showed
    // "200.0".
    EXPECT_EQ(prop("total_mass", "String").text(), "200");
}

TEST_F(ParameterFiles, CancelledDialogsChangeNothing) {
    vado::save_par();  // no answer queued: the dialog is closed
    // With no answer queued for it either, the open dialog is likewise closed.
    vado::load_par();
    // Nothing was written to the working folder, and the mass keeps its start-up text.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.dir()));
    EXPECT_EQ(prop("total_mass", "String").text(), "200.0");
}

TEST_F(ParameterFiles, AnUnreadableFileChangesNoControl) {
    // The text starts like a MAT-file header but is not one, so parsing must fail.
    std::ofstream("broken.cfg") << "MATLAB 5.0 MAT-file, but not really";
    set_text("total_mass", "123");
    // Both a malformed and a missing file throw rt::Error without setting any control, so the
    // typed 123 stays.
    EXPECT_THROW(vado::load_par("broken.cfg"), rt::Error);
    EXPECT_THROW(vado::load_par("missing.cfg"), rt::Error);
    EXPECT_EQ(prop("total_mass", "String").text(), "123");
}

TEST_F(ParameterFiles, AMissingVariableStopsAtItsTurn) {
    // get_par takes the window's current values. m and fro are changed so that loading either of
    // them would be visible.
    vado::RunParameters p = vado::get_par();
    p.m = 111;
    p.fro = 0.5;
    auto vars = vado::parameter_file_variables(p, "x.wav");
    // Without T: the masses before it are loaded, the pressure after it is not.
    vars.erase(vars.begin() + 17);
    p.P = 900;
    rt::files::save_mat("partial.cfg", vars);
    // A pressure unlike the one in the file shows whether the load got past T.
    set_text("air_pres", "1000");
    try {
        vado::load_par("partial.cfg");
        ADD_FAILURE() << "loaded a file without T";
    } catch (const rt::Error& e) {
        // The error names the missing variable in quotes.
        EXPECT_NE(std::string(e.what()).find("\"T\""), std::string::npos) << e.what();
    }
    // m is loaded before T and is set. P, fro and wavfile come after T and keep the window's
    // values: fro stays at its start-up 0.015, not the file's 0.5.
    EXPECT_EQ(prop("total_mass", "String").text(), "111");
    EXPECT_EQ(prop("air_pres", "String").text(), "1000");
    EXPECT_EQ(prop("fro_value", "String").text(), "0.015");
    EXPECT_EQ(prop("wav_file", "String").text(), "");
}

// The turns in which loading puts the variables into their controls: a file that lacks one
// has set the controls of the turns before it and no other.
TEST_F(ParameterFiles, AFileWithoutOneVariableSetsTheControlsOfTheEarlierTurnsOnly) {
    // A variable's name, its control, and the property loading sets on that control.
    struct Turn {
        const char* name;
        const char* tag;
        const char* property;
    };
    // The controls in the order loading sets them, which differs from file order: the checkboxes
    // and axis popups come right after ur, before A and W.
    const Turn turns[] = {
        {"m", "total_mass", "String"},
        {"cw", "cw_value", "String"},
        {"r", "gear_ratio", "String"},
        {"u", "wheel_perim", "String"},
        {"l", "lima", "String"},
        {"fl", "filt_length", "String"},
        {"J", "total_tork", "String"},
        {"ur", "cylin_perim", "String"},
        {"komment", "add_par_to_comment", "Value"},
        {"wav_kom", "add_wav_to_comment", "Value"},
        {"cutvmax", "cut_Vmax", "Value"},
        {"xaxis", "popup_xaxis", "Value"},
        {"yaxis", "popup_yaxis", "Value"},
        {"A", "frontal_area", "String"},
        {"W", "wheel_sens", "String"},
        {"sig1", "popup_sig_ch1", "Value"},
        {"sig2", "popup_sig_ch2", "Value"},
        {"T", "air_temp", "String"},
        {"P", "air_pres", "String"},
        {"tit", "title_txt", "String"},
        {"mr", "min_rpm", "String"},
        {"Mr", "max_rpm", "String"},
        {"cbh", "cut_File", "Value"},
        {"fro", "fro_value", "String"},
        {"wavfile", "wav_file", "String"},
    };
    // A snapshot of every control, in turn order.
    auto shown = [&] {
        std::vector<gfx::Value> values;
        for (const Turn& t : turns) values.push_back(prop(t.tag, t.property));
        return values;
    };
    // The window as a complete file leaves it, and a file unlike it in every control.
    for (const char* box : {"add_par_to_comment", "cut_Vmax", "add_wav_to_comment", "cut_File"})
        set_value(box, 0);
    set_text("wav_file", "base.wav");
    dialogs_.answer_file("base.cfg", here());
    vado::save_par();
    // Loading base.cfg leaves the window as a complete file does; the controls of later turns must
    // still show this after a failed load.
    vado::load_par("base.cfg");
    const auto base = shown();
    // clang-format off
    const vado::RunParameters other{.m = 101, .cw = 102, .r = 103, .u = 104, .l = 105, .fl = 106,
                                    .J = 107, .ur = 108, .A = 109, .W = 110, .komment = 1,
                                    .cutvmax = 1, .sig_ch1 = 2, .sig_ch2 = 3, .xaxis = 4,
                                    .yaxis = 9, .wav_kom = 1, .T = 118, .P = 119, .tit = "Lauf",
                                    .mr = 121, .Mr = 122, .cbh = 1, .fro = 124};
    // clang-format on
    const auto full = vado::parameter_file_variables(other, "other.wav");
    rt::files::save_mat("full.cfg", full);
    vado::load_par("full.cfg");
    const auto loaded = shown();
    // Every control must differ between the two files, or a turn's effect could not be seen.
    for (std::size_t i = 0; i < std::size(turns); ++i)
        ASSERT_NE(loaded[i], base[i]) << turns[i].name;

    // For each k, the window is reset to base and a file without turn k's variable must fail to
    // load. Controls of earlier turns then show the full file's values; turn k and every later
    // turn still show the base.
    for (std::size_t k = 0; k < std::size(turns); ++k) {
        SCOPED_TRACE(std::string("without ") + turns[k].name);
        vado::load_par("base.cfg");
        auto vars = full;
        // Removes by name, so the file keeps the other 24 variables in file order.
        std::erase_if(vars, [&](const auto& v) { return v.name == turns[k].name; });
        ASSERT_EQ(vars.size(), full.size() - 1);
        rt::files::save_mat("partial.cfg", vars);
        EXPECT_THROW(vado::load_par("partial.cfg"), rt::Error);
        const auto now = shown();
        for (std::size_t i = 0; i < std::size(turns); ++i)
            EXPECT_EQ(now[i], i < k ? loaded[i] : base[i]) << turns[i].name;
    }
}

TEST_F(ParameterFiles, ARightRowBeyondTheInstalledListSelectsItsDefaultRow) {
    vado::RunParameters p = vado::get_par();
    p.sig_ch1 = 2;  // wheel sensors: four rows, default row 2
    // 5 lies past the end of that list, so loading has to fall back to the default row.
    p.sig_ch2 = 5;
    rt::files::save_mat("odd.cfg", vado::parameter_file_variables(p, ""));
    vado::load_par("odd.cfg");
    EXPECT_EQ(prop("popup_sig_ch2", "Value").number(), 2);
    // The right popup shows the list belonging to left choice 2, and total_tork is hidden for this
    // pair.
    EXPECT_EQ(prop("popup_sig_ch2", "String").rows(), vado::strings().popup_sig2);
    EXPECT_EQ(prop("total_tork", "Visible").text(), "off");
}

TEST_F(ParameterFiles, ALoadedDrumPairShowsTheDrumFieldsWhateverWasShownBefore) {
    vado::RunParameters p = vado::get_par();
    p.sig_ch1 = 1;
    p.sig_ch2 = 3;  // alternator with the inertia drum
    rt::files::save_mat("drum.cfg", vado::parameter_file_variables(p, "a.wav"));
    // Choosing wheel sensors on the left first, with adj_par, puts a different list and layout on
    // screen, so the checks show that loading rebuilds both.
    set_value("popup_sig_ch1", 2);
    vado::adj_par();
    vado::load_par("drum.cfg");
    // Left choice 1's list with row 3, the drum fields shown, and the roll_sens label.
    EXPECT_EQ(prop("popup_sig_ch2", "String").rows(), vado::strings().popup_sig1);
    EXPECT_EQ(prop("popup_sig_ch2", "Value").number(), 3);
    EXPECT_EQ(prop("total_tork_txt", "Visible").text(), "on");
    EXPECT_EQ(prop("wheel_sens_txt", "String").text(), vado::strings().roll_sens);
    EXPECT_EQ(prop("wav_file", "String").text(), "a.wav");
}

}  // namespace
