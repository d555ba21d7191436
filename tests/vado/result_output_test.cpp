// What a result window makes of its runs: the mean of the ticked runs, the picture of the
// window and the text export of its visible curves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "result_fixture.hpp"
#include "runtime/numeric/text_number.hpp"
#include "tests/support/test_support.hpp"
#include "vado/result_axes.hpp"
#include "vado/result_files.hpp"
#include "vado/result_window.hpp"
#include "vado/run_averaging.hpp"

namespace {

namespace fs = std::filesystem;
namespace gfx = rt::gfx;
using rt::ui::DialogKind;
using vado_test::ramp_run;
using vado_test::TestRun;

class ResultOutput : public vado_test::ResultFixture {
  protected:
    // Draws a run with its own recording name (so each is a run of its own).
    void draw(const TestRun& run, const vado::Rgb& colour, int y_choice, double k = 1) {
        // The counter gives each call a recording name of its own (run1.wav, run2.wav and so on).
        // The recording is part of a run's identity, and a run whose identity matches an earlier
        // one brings back the earlier curve instead of drawing a new one.
        set_text("wav_file", "/runs/run" + std::to_string(++runs_) + ".wav");
        // The empty string is the run's comment and 1 the x axis choice. Together with y_choice it
        // picks the window; k is the factor the legend shows as "k:".
        vado::plot_diag(run.x, run.y, colour, "", 1, y_choice, k);
    }
    // Presses the window's averaging button through its callback string.
    void press_mean(gfx::Handle fig) {
        // The search matches style and label together. A count other than one fails the case and
        // returns before any callback runs.
        const auto button = gfx::findobj(fig, {{"Style", "pushbutton"}, {"String", st_.meanvis}});
        ASSERT_EQ(button.size(), 1u);
        // The callback is stored as script text. Evaluating it against table_ reaches the same
        // function with the same arguments a click would, the window number and axis choices
        // included.
        rt::script::evaluate(gfx::get(button[0], "Callback").text(), table_);
    }
    // Unticks and hides the run whose checkbox is `checkbox`, as a click does.
    void untick(gfx::Handle checkbox) {
        // The box is set to 0 first, as a click leaves it, and only then does its callback run.
        gfx::set(checkbox, {{"Value", 0}});
        rt::script::evaluate(gfx::get(checkbox, "Callback").text(), table_);
    }
    // Binary mode keeps the bytes as written, so the exports' \r\n line ends reach the comparisons
    // unchanged on every platform.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Runs drawn so far in this case. gtest makes a fresh fixture for each case, so names start
    // again at run1.wav.
    int runs_ = 0;
};

TEST_F(ResultOutput, FewerThanTwoTickedRunsGiveNoMean) {
    const TestRun run = ramp_run(40, 1000, 9000, {30});
    draw(run, {0, 0, 1}, 3);
    const gfx::Handle fig = window(1, 3);
    const gfx::Handle ax = vado::result_axes(fig);
    // With a single run in the window the press adds no curve, so one line remains.
    press_mean(fig);
    EXPECT_EQ(lines(ax).size(), 1u);
    draw(ramp_run(40, 1000, 9000, {20}), {1, 0, 0}, 3);
    // The newest run's checkbox is found first, here the red one's. Unticking it leaves one ticked
    // run of two.
    untick(gfx::findobj(fig, {{"Style", "checkbox"}}).front());
    press_mean(fig);
    // Two lines: both runs keep their curves, one of them hidden, and no mean joins them.
    EXPECT_EQ(lines(ax).size(), 2u);
    // Too few ticked runs are passed over in silence, unlike runs with no common range, which get
    // an error dialog.
    EXPECT_TRUE(dialogs_.requests().empty());
}

TEST_F(ResultOutput, TheMeanOfABlueAndARedRunIsPurpleAndCoversTheirCommonRange) {
    // Straight lines: A from 1000 to 5000 in steps of 100, B from 2000 to 6000 in steps of 50.
    TestRun a, b;
    for (int i = 0; i <= 40; ++i) a.x.push_back(1000 + 100 * i);
    for (int i = 0; i <= 80; ++i) b.x.push_back(2000 + 50 * i);
    a.y = {std::vector<double>(a.x.size())};
    b.y = {std::vector<double>(b.x.size())};
    // A runs from 10 to 50 and B, ten higher, from 30 to 70. Their mean on the shared x is x / 100
    // + 5: at 2000, (20 + 30) / 2 = 25.
    for (std::size_t i = 0; i < a.x.size(); ++i) a.y[0][i] = a.x[i] / 100;
    for (std::size_t i = 0; i < b.x.size(); ++i) b.y[0][i] = b.x[i] / 100 + 10;
    // The two k values differ so that the legend shows whose k the mean takes.
    draw(a, {0, 0, 1}, 3, 1.02);
    draw(b, {1, 0, 0}, 3, 0.97);
    // A hidden third run takes no part.
    draw(ramp_run(40, 0, 20000, {99}), {0, 1, 0}, 3);
    const gfx::Handle fig = window(1, 3);
    // The newest run's checkbox comes first, so this unticks the green run.
    untick(gfx::findobj(fig, {{"Style", "checkbox"}}).front());

    press_mean(fig);
    const gfx::Handle ax = vado::result_axes(fig);
    // The mean is the newest line and so the first in the list.
    const gfx::Handle mean = lines(ax).front();
    const auto x = gfx::get(mean, "XData").numbers();
    const auto y = gfx::get(mean, "YData").numbers();
    // The mean covers only 2000 to 5000, where both runs have data, in B's steps of 50: (5000 -
    // 2000) / 50 + 1 = 61 points.
    ASSERT_EQ(x.size(), 61u);  // 2000:50:5000
    EXPECT_DOUBLE_EQ(x.front(), 2000);
    EXPECT_DOUBLE_EQ(x.back(), 5000);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(y[i], x[i] / 100 + 5, 1e-9);
    // Blue {0, 0, 1} and red {1, 0, 0} average to {0.5, 0, 0.5}. The hidden green run takes no
    // part in the colour either.
    EXPECT_EQ(gfx::get(mean, "Color"), (gfx::Value{0.5, 0, 0.5}));
    // The legend: the text table's comment and the k of the window's first run.
    EXPECT_EQ(gfx::get(gfx::findobj(fig, {{"Style", "edit"}}).front(), "String").text(),
              st_.meanvis);
    // The mean's legend texts are the last ones listed.
    const auto labels = texts(fig);
    EXPECT_EQ(labels.back(), "Max: 5000 " + unit_x(1));
    // The mean shows 1.02, A's k, not 0.995, the average of both runs' k.
    EXPECT_EQ(labels[labels.size() - 2], "k: 1.02");
    // Its tag: the averaged tags of the runs, the largest mean value and the comment.
    const std::string tag = gfx::get(mean, "Tag").text();
    // The largest mean value is 5000 / 100 + 5 = 55, at the end of the range.
    EXPECT_TRUE(tag.ends_with("55" + st_.meanvis)) << tag;
}

TEST_F(ResultOutput, ATwoCurveMeanAveragesTheSecondCurveAtFullScale) {
    // Second curves 40 and 60 at their peak: the mean peaks at 50, drawn at 25.
    const TestRun a = ramp_run(100, 1000, 9000, {30, 40});
    const TestRun b = ramp_run(100, 1000, 9000, {50, 60});
    draw(a, {0, 0, 1}, 1);
    draw(b, {1, 0, 0}, 1);
    const gfx::Handle fig = window(1, 1);
    press_mean(fig);
    const auto l = lines(vado::result_axes(fig));
    // Each two-curve run draws three lines (dots, second curve and first curve), so two runs and
    // their mean give 9.
    ASSERT_EQ(l.size(), 9u);
    // Newest first: the mean's dots at index 0, then its second and its first curve.
    const gfx::Handle second = l[1], first = l[2];
    const auto y1 = gfx::get(first, "YData").numbers(), y2 = gfx::get(second, "YData").numbers();
    for (std::size_t i = 0; i < y1.size(); ++i) {
        EXPECT_NEAR(y1[i], (a.y[0][i] + b.y[0][i]) / 2, 1e-9);
        // The second curves are averaged at their true values and then halved for drawing, hence
        // the division by 4.
        EXPECT_NEAR(y2[i], (a.y[1][i] + b.y[1][i]) / 4, 1e-9);
    }
    const auto labels = texts(fig);  // oldest first: the mean's four are last
    // The mean's second-curve peak is shown at full value: (40 + 60) / 2 = 50.
    EXPECT_TRUE(labels[labels.size() - 3].starts_with("50 " + unit_y(1, 2) + " / "))
        << labels[labels.size() - 3];
    // Its first-curve peak: (30 + 50) / 2 = 40.
    EXPECT_TRUE(labels[labels.size() - 4].starts_with("40 " + unit_y(1, 1) + " / "));
}

TEST_F(ResultOutput, InATwoCurveWindowTheLastDotEndsTheRange) {
    // 101 samples give a dot every 3rd sample, the last at sample 99: the mean ends there.
    const TestRun a = ramp_run(101, 1000, 9000, {30, 40});
    const TestRun b = ramp_run(101, 1000, 9000, {50, 60});
    draw(a, {0, 0, 1}, 1);
    draw(b, {1, 0, 0}, 1);
    const gfx::Handle fig = window(1, 1);
    // Index 0 is B's dot line, the newest. Its last x is that of sample 99.
    const auto dots = gfx::get(lines(vado::result_axes(fig))[0], "XData").numbers();
    // The last dot stands before B's last sample, so the check below can tell the two ends apart.
    ASSERT_LT(dots.back(), b.x.back());
    press_mean(fig);
    const auto x = gfx::get(lines(vado::result_axes(fig))[2], "XData").numbers();
    // The mean's first curve ends at the last dot, not at the runs' last sample.
    EXPECT_NEAR(x.back(), dots.back(), 1e-9);
    EXPECT_NEAR(x.front(), 1000, 1e-9);
}

TEST_F(ResultOutput, AHiddenMeanOfTheSameRunsIsShownAgainAndAVisibleOneAveragedAgain) {
    draw(ramp_run(40, 1000, 9000, {30}), {0, 0, 1}, 3);
    draw(ramp_run(40, 1000, 9000, {40}), {1, 0, 0}, 3);
    const gfx::Handle fig = window(1, 3);
    const gfx::Handle ax = vado::result_axes(fig);
    // Two runs and their mean make three lines.
    press_mean(fig);
    EXPECT_EQ(lines(ax).size(), 3u);
    const gfx::Handle mean_box = gfx::findobj(fig, {{"Style", "checkbox"}}).front();
    // Unticking hides the mean and leaves only the two runs ticked.
    untick(mean_box);
    // The same two runs are ticked as when the mean was made, so the press brings the hidden mean
    // back. No line and no legend block is added, and its box is ticked again.
    press_mean(fig);
    EXPECT_EQ(lines(ax).size(), 3u);
    EXPECT_EQ(frames(fig).size(), 3u);
    EXPECT_EQ(gfx::get(mean_box, "Value").number(), 1);
    EXPECT_EQ(gfx::get(lines(ax).front(), "Visible").text(), "on");
    // Now three runs are ticked: a further mean.
    press_mean(fig);
    EXPECT_EQ(lines(ax).size(), 4u);
}

TEST_F(ResultOutput, RunsWithoutACommonRangeAreRefusedInADialog) {
    // 1000 to 3000 and 5000 to 9000 share no x, so there is no common range.
    draw(ramp_run(40, 1000, 3000, {30}), {0, 0, 1}, 3);
    draw(ramp_run(40, 5000, 9000, {40}), {1, 0, 0}, 3);
    const gfx::Handle fig = window(1, 3);
    press_mean(fig);
    // The refusal leaves both runs' lines and adds nothing.
    EXPECT_EQ(lines(vado::result_axes(fig)).size(), 2u);
    const auto errors = dialogs_.requests(DialogKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message,
              vado_test::by_edition("Die angekreuzten Läufe haben keinen gemeinsamen Bereich.",
                                    "The checked runs have no common range.",
                                    "Les essais cochés n'ont pas de plage commune."));
}

// The mean's tag averages the runs' tags character by character, rounded: runs of the
// recordings /runs/a.wav and /runs/d.wav give /runs/c.wav (98.5 rounds up).
TEST_F(ResultOutput, AMeanTagAveragesTheRunsTagsCharacterByCharacter) {
    const TestRun run = ramp_run(40, 1000, 9000, {30});
    // The same data twice, under two recordings that differ only in the letter after /runs/.
    for (const char* recording : {"/runs/a.wav", "/runs/d.wav"}) {
        set_text("wav_file", recording);
        vado::plot_diag(run.x, run.y, {0, 0, 1}, "", 1, 3, 1);
    }
    const gfx::Handle fig = window(1, 3);
    const gfx::Handle ax = vado::result_axes(fig);
    // Of the two lines, index 1 is the older one, the a.wav run.
    const std::string older = gfx::get(lines(ax)[1], "Tag").text();
    // This is where the recording begins in that tag. The differing letter sits 6 characters
    // further on, after "/runs/".
    const std::size_t at = older.find("/runs/a.wav");
    ASSERT_NE(at, std::string::npos) << older;
    press_mean(fig);
    // Every other character is equal in both tags, so its average is itself; only that one letter
    // changes.
    std::string averaged = older;
    averaged[at + 6] = 'c';
    // Next come the largest mean value, 30, since both runs peak there, and the averaging label.
    averaged += "30" + st_.meanvis;
    std::erase(averaged, '\'');
    // The expected tag puts "Diag" and the window name in front of the averaged copy of the older
    // line's whole tag.
    EXPECT_EQ(gfx::get(lines(ax).front(), "Tag").text(),
              "Diag" + gfx::get(fig, "Name").text() + averaged);
}

TEST_F(ResultOutput, AMeanTagHasNoApostrophe) {
    // Apostrophes appear in the recording and, below, in both comments.
    set_text("wav_file", "/runs/o'brien's.wav");
    // Two ramps peaking at 30 and 40 share the recording and differ in their data and comment.
    vado::plot_diag(ramp_run(40, 1000, 9000, {30}).x, ramp_run(40, 1000, 9000, {30}).y, {0, 0, 1},
                    "it's", 1, 3, 1);
    vado::plot_diag(ramp_run(40, 1000, 9000, {40}).x, ramp_run(40, 1000, 9000, {40}).y, {0, 0, 1},
                    "Bob's", 1, 3, 1);
    const gfx::Handle fig = window(1, 3);
    press_mean(fig);
    const std::string tag = gfx::get(lines(vado::result_axes(fig)).front(), "Tag").text();
    EXPECT_EQ(tag.find('\''), std::string::npos) << tag;
    // Its own legend buttons work.
    const gfx::Handle box = gfx::findobj(fig, {{"Style", "checkbox"}}).front();
    // The mean is the newest run, so its checkbox comes first. Its callback must still reach the
    // mean's line, although the tag has lost its apostrophes.
    untick(box);
    EXPECT_EQ(gfx::get(lines(vado::result_axes(fig)).front(), "Visible").text(), "off");
}

TEST_F(ResultOutput, PictureNamesFollowTheSuffixRules) {
    struct Case {
        std::string chosen, file, type;
    };
    // A name with no suffix, or with a bare dot, gets .bmp. bmp, jpg and png are kept in any case,
    // the suffix serving as type, except that lower-case jpg becomes jpeg. pdf, gif and jpeg get
    // .bmp added, a dot in a folder name is no suffix, and pmb is kept as written.
    const Case cases[] = {
        {"/p/bild", "/p/bild.bmp", "bmp"},
        {"/p/bild.", "/p/bild.bmp", "bmp"},
        {"/p/bild.bmp", "/p/bild.bmp", "bmp"},
        {"/p/bild.jpg", "/p/bild.jpg", "jpeg"},
        {"/p/bild.png", "/p/bild.png", "png"},
        {"/p/bild.PNG", "/p/bild.PNG", "PNG"},
        {"/p/bild.Jpg", "/p/bild.Jpg", "Jpg"},
        {"/p/bild.pdf", "/p/bild.pdf.bmp", "bmp"},
        {"/p/bild.gif", "/p/bild.gif.bmp", "bmp"},
        {"/p/bild.jpeg", "/p/bild.jpeg.bmp", "bmp"},
        {"/p/data.old/bild", "/p/data.old/bild.bmp", "bmp"},
        {"/p/bild.pmb", "/p/bild.pmb", "pmb"},
    };
    for (const Case& c : cases) {
        // picture_target gives, for each chosen name, the file to write and the format type.
        const auto t = vado::picture_target(c.chosen);
        EXPECT_EQ(t.file, c.file) << c.chosen;
        EXPECT_EQ(t.type, c.type) << c.chosen;
    }
}

TEST_F(ResultOutput, ThePictureIsWrittenInTheTypeItsNameAsksFor) {
    draw(ramp_run(40, 1000, 9000, {30}), {0, 0, 1}, 3);
    const gfx::Handle fig = window(1, 3);
    // The pictures go to a folder of their own, so the count of entries at the end sees only them.
    const fs::path dir = fs::current_path() / "pictures";
    fs::create_directories(dir / "data.old");
    // The recording's folder is the one the save dialog is expected to open in.
    set_text("wav_file", (dir / "run.wav").string());
    struct Case {
        std::string name, file, magic;
    };
    const Case cases[] = {
        {"a", "a.bmp", "BM"},           {"b.", "b.bmp", "BM"},
        {"c.jpg", "c.jpg", "\xFF\xD8"}, {"d.PNG", "d.PNG", "\x89PNG"},
        {"e.pdf", "e.pdf.bmp", "BM"},   {"data.old/f", "data.old/f.bmp", "BM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty dialog log, so exactly one save request belongs to it.
        dialogs_.clear();
        dialogs_.answer_file(c.name, dir.string() + "/");
        vado::print_fig(fig, 0);
        const auto asked = dialogs_.requests(DialogKind::SaveFile);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, st_.print_files);
        EXPECT_EQ(asked[0].folder, dir.string() + "/");
        ASSERT_EQ(asked[0].filters.size(), 2u);
        // The supported types come first, then all files.
        EXPECT_EQ(asked[0].filters[0].pattern, "*.bmp;*.jpg;*.png;");
        EXPECT_EQ(asked[0].filters[0].label, st_.sup_file);
        EXPECT_EQ(asked[0].filters[1].pattern, "*.*");
        EXPECT_EQ(asked[0].filters[1].label, st_.all_file);
        // Each file must begin with the signature bytes of the format its name asks for; carrying
        // the name is not enough.
        EXPECT_TRUE(read(dir / c.file).starts_with(c.magic)) << c.file;
    }
    // An unknown type passing the suffix test fails every way and says so.
    dialogs_.answer_file("g.pmb", dir.string() + "/");
    // pmb passes picture_target as a type of its own but cannot be written. The call throws
    // rt::Error and leaves no file.
    EXPECT_THROW(vado::print_fig(fig, 0), rt::Error);
    EXPECT_FALSE(fs::exists(dir / "g.pmb"));
    // Cancelled: nothing.
    vado::print_fig(fig, 0);
    // Six entries: the five pictures at the top and the data.old folder, which holds f.bmp.
    // Neither g.pmb nor the cancelled save added one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 6);
    // Saving the picture leaves the process in the working folder the case began in.
    EXPECT_EQ(fs::current_path(), dir.parent_path());
}

TEST_F(ResultOutput, TheExportListsTheVisibleCurvesNewestFirstWithCrLf) {
    // A has two points and B three. The green ramp is hidden below and so left out.
    TestRun a{{1500, 2000}, {{12.5, 14}}}, b{{1000, 3000, 5000}, {{1, 2, 3}}};
    draw(a, {0, 0, 1}, 3);
    draw(b, {1, 0, 0}, 3);
    draw(ramp_run(5, 0, 1, {1}), {0, 1, 0}, 3);
    const gfx::Handle fig = window(1, 3);
    // This unticks the newest run, the green ramp.
    untick(gfx::findobj(fig, {{"Style", "checkbox"}}).front());
    const fs::path dir = fs::current_path() / "export";
    fs::create_directories(dir);
    set_text("wav_file", (dir / "run.wav").string());
    dialogs_.answer_file("curves", dir.string() + "/");
    vado::export_ascii(fig);
    const auto asked = dialogs_.requests(DialogKind::SaveFile);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, st_.out_files);
    EXPECT_EQ(asked[0].folder, dir.string() + "/");
    ASSERT_EQ(asked[0].filters.size(), 2u);
    EXPECT_EQ(asked[0].filters[0].pattern, "*.txt");
    EXPECT_EQ(asked[0].filters[0].label, st_.asc_file);
    EXPECT_EQ(asked[0].filters[1].label, st_.all_file);
    // B, the newer run, comes first. Each curve's points follow a line "0.000000 0.000000", every
    // number has six decimals and every line ends in \r\n.
    EXPECT_EQ(read(dir / "curves.txt"),
              "0.000000 0.000000\r\n1000.000000 1.000000\r\n3000.000000 2.000000\r\n"
              "5000.000000 3.000000\r\n0.000000 0.000000\r\n1500.000000 12.500000\r\n"
              "2000.000000 14.000000\r\n");
}

TEST_F(ResultOutput, AnExportOfTwoCurveRunsWritesTheSecondCurveFirstAtHalfValue) {
    TestRun a{{1, 2}, {{10, 20}, {30, 50}}};
    draw(a, {0, 0, 1}, 1);
    const gfx::Handle fig = window(1, 1);
    // The second curve comes first, halved: 30 and 50 become 15 and 25. The first curve follows at
    // 10 and 20.
    EXPECT_EQ(vado::curve_export_text(vado::result_axes(fig)),
              "0.000000 0.000000\r\n1.000000 15.000000\r\n2.000000 25.000000\r\n"
              "0.000000 0.000000\r\n1.000000 10.000000\r\n2.000000 20.000000\r\n");
    untick(gfx::findobj(fig, {{"Style", "checkbox"}}).front());
    // With no visible curve, only the single zero line remains.
    EXPECT_EQ(vado::curve_export_text(vado::result_axes(fig)), "0.000000 0.000000\r\n");
}

TEST_F(ResultOutput, ExportNamesGetTxtOnlyWithoutAnyDot) {
    draw(ramp_run(5, 0, 1, {1}), {0, 0, 1}, 3);
    const gfx::Handle fig = window(1, 3);
    const fs::path dir = fs::current_path();
    fs::create_directories(dir / "data.old");
    struct Case {
        std::string folder, name, file;
    };
    // A name with no dot anywhere gets .txt. With a dot in the name or in the folder it is written
    // as typed, unlike a picture name, where a folder's dot is ignored.
    const Case cases[] = {
        {"", "plain", "plain.txt"},
        {"data.old/", "plain", "data.old/plain"},
        {"", "with.csv", "with.csv"},
    };
    for (const Case& c : cases) {
        dialogs_.answer_file(c.name, (dir / c.folder).string());
        vado::export_ascii(fig);
        EXPECT_TRUE(fs::exists(dir / c.file)) << c.file;
    }
    // A file that cannot be written is named in the error.
    dialogs_.answer_file("curves.txt", (dir / "missing").string() + "/");
    try {
        vado::export_ascii(fig);
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        // The message must name the file, so the user sees which save failed.
        EXPECT_NE(std::string(e.what()).find("curves.txt"), std::string::npos) << e.what();
    }
}

// An export that fails while it writes (here: files may grow to 16 bytes only) leaves the file
// it was to replace as it was.
TEST_F(ResultOutput, AFailedExportKeepsTheFileItWasToReplace) {
    draw(ramp_run(5, 0, 1, {1}), {0, 0, 1}, 3);
    const gfx::Handle fig = window(1, 3);
    const fs::path target = fs::current_path() / "kept.txt";
    // The target holds "old" beforehand.
    std::ofstream(target) << "old";
    dialogs_.answer_file("kept.txt", fs::current_path().string() + "/");
    std::string error;
    {
        // The cap holds only within this block. The export's first line alone is 19 bytes, so the
        // write fails.
        const test_support::FileSizeCap cap(16);
        // message_of runs the export and returns the message of the error it raised.
        error = test_support::message_of([&] { vado::export_ascii(fig); });
    }
    EXPECT_NE(error.find("kept.txt"), std::string::npos) << error;
    // The failed export did not cut the old file short.
    EXPECT_EQ(read(target), "old");
    // With room to write, the same export replaces it.
    dialogs_.answer_file("kept.txt", fs::current_path().string() + "/");
    vado::export_ascii(fig);
    EXPECT_TRUE(read(target).starts_with("0.000000 0.000000\r\n")) << read(target);
}

// The picture and the export ask before they replace a file once, in their save dialog, about
// the file with the extension they add.
TEST_F(ResultOutput, TheSaveDialogsAskAboutTheFileWrittenWithItsExtension) {
    draw(ramp_run(5, 0, 1, {1}), {0, 0, 1}, 3);
    const gfx::Handle fig = window(1, 3);
    const std::string dir = fs::current_path().string() + "/";
    // The files the first two cases would replace exist beforehand.
    for (const char* name : {"shot.bmp", "curves.txt"}) std::ofstream(dir + name) << "old";
    // Each case holds the save to run, the name typed without an extension, and the file it would
    // replace (empty if none).
    const struct {
        void (*save)(gfx::Handle);
        const char* typed;
        const char* replaced;
    } cases[] = {{[](gfx::Handle f) { vado::print_fig(f, 0); }, "shot", "shot.bmp"},
                 {[](gfx::Handle f) { vado::export_ascii(f); }, "curves", "curves.txt"},
                 {[](gfx::Handle f) { vado::export_ascii(f); }, "fresh", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs_.clear();
        dialogs_.answer_file(c.typed, dir);
        c.save(fig);
        const auto saves = dialogs_.requests(DialogKind::SaveFile);
        ASSERT_EQ(saves.size(), 1u);
        // caller_asks is false: the save dialog itself asks about replacing.
        EXPECT_FALSE(saves[0].caller_asks);
        // The file named is the one with the added extension, shot.bmp or curves.txt, not the
        // typed name. For "fresh" no such file exists and nothing is named.
        EXPECT_EQ(saves[0].replaced, *c.replaced ? dir + c.replaced : "");
        // No separate question follows the dialog.
        EXPECT_TRUE(dialogs_.requests(DialogKind::Question).empty());
    }
    // The export did overwrite curves.txt.
    EXPECT_NE(read(fs::path(dir) / "curves.txt"), "old");
}

TEST_F(ResultOutput, WithoutTheMainWindowTheButtonsOnlyTellTheUser) {
    draw(ramp_run(40, 1000, 9000, {30}), {0, 0, 1}, 3);
    draw(ramp_run(40, 1000, 9000, {40}), {1, 0, 0}, 3);
    const gfx::Handle fig = window(1, 3);
    // The main window is closed before any button is used.
    gfx::close(vado::main_window());
    dialogs_.answer_file("x.txt", fs::current_path().string() + "/");
    // The averaging entry is called directly with the window number, axis choices 1 and 3, and k
    // 1, the arguments its button passes.
    vado::meanvis({fig, 1, 3, 1});
    vado::export_ascii(fig);
    vado::print_fig(fig, 0);
    // Still just the two runs' lines.
    EXPECT_EQ(lines(vado::result_axes(fig)).size(), 2u);
    // No save dialog opens for the export or the picture.
    EXPECT_EQ(dialogs_.requests(DialogKind::SaveFile).size(), 0u);
    const auto errors = dialogs_.requests(DialogKind::Error);
    // One error for each action: averaging, export and picture.
    ASSERT_EQ(errors.size(), 3u);
    for (const auto& e : errors)
        EXPECT_EQ(e.message,
                  vado_test::by_edition(
                      "Das Hauptfenster \"QOR Vado V0.1.19\" wird dafür gebraucht, ist aber "
                      "geschlossen. Starten Sie das Programm neu.",
                      "The main window \"QOR Vado V0.1.19\" is needed for this, but it has been "
                      "closed. Start the program again.",
                      "La fenêtre principale \"QOR Vado V0.1.19\" est nécessaire pour cela, mais "
                      "elle a été fermée. Relancez le programme."));
    // The queued answer went unused, so no x.txt exists.
    EXPECT_FALSE(fs::exists("x.txt"));
}

}  // namespace
