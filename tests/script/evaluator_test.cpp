/*
 * Drives the callback-string evaluator against an operation table that records each call, checking
 * which forms it accepts and rejects, how numbers and quoted texts come through, its nesting
 * limit, and the platform commands set, close and findobj acting on the object tree. Recorder
 * supplies that table, and expect_exact_round_trip is shared by one test in the default C locale
 * and one under a decimal-comma locale fixture. Further tests cover the table's input and output
 * counts with their error texts, re-entrant evaluation through the program table, and run_program
 * running start before the event loop. Tests that leave a program table installed set it back to
 * null before they end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/error.hpp"
#include "runtime/graphics/object_tree.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/script/operations.hpp"
#include "tests/numeric/decimal_comma_locale.hpp"

namespace {

using rt::gfx::Value;
using rt::script::Args;
using rt::script::OperationTable;
using rt::script::Outs;

// Records every call as (name, args) so a test can read what a callback string passed.
struct Recorder {
    // Calls in the order made; each entry holds its own copy of the arguments.
    std::vector<std::pair<std::string, Args>> calls;
    // Every call builds a new table whose operations capture this, so the Recorder must outlive
    // each table it returns.
    OperationTable table() {
        OperationTable t;
        for (const char* name :
             {"start", "get_wav_filename", "adj_par", "meanvis", "toggle_vis", "ax_lims",
              "ch_color", "save_wav_cut", "put_wav_filename", "save_wav_era", "erase",
              "wheel_tab_bdf", "export_ascii", "head", "calc_kk", "get_pdf_file", "calc_auslass"}) {
            // Input count -1 lets any number of arguments through, as clf shows in
            // CountErrorsCarryTheEntrysOwnNameAndCount; no outputs are declared or returned.
            t.add({name,
                   [this, name](const Args& in, int) {
                       calls.emplace_back(name, in);
                       return Outs{};
                   },
                   -1, 0});
        }
        return t;
    }
};

// Numbers whose default text would lose digits, and the edges of the doubles.
const std::vector<double> kExactNumbers{1.0 / 3,
                                        4 / 1.5 * 1.325 / 8,
                                        0.1,
                                        -2.5,
                                        3,
                                        1e-300,
                                        5e-324,
                                        1e21,
                                        -0.0,
                                        1.7976931348623157e308,
                                        123456.78901234567};

// A number written into a callback string reads back as the same double, bit for bit.
void expect_exact_round_trip(Recorder& rec) {
    auto t = rec.table();
    rec.calls.clear();
    // The same numbers as one row, to check the vector form of number_text too.
    std::vector<double> row = kExactNumbers;
    for (double x : kExactNumbers)
        rt::script::evaluate("ax_lims(" + rt::script::number_text(x) + ")", t);
    rt::script::evaluate("meanvis([" + rt::script::number_text(row) + "])", t);
    ASSERT_EQ(rec.calls.size(), kExactNumbers.size() + 1);
    for (std::size_t i = 0; i < kExactNumbers.size(); ++i) {
        const double back = rec.calls[i].second[0].number();
        // memcmp compares the bits, so -0.0 must come back negative rather than as 0.0, which ==
        // would accept.
        EXPECT_EQ(std::memcmp(&back, &kExactNumbers[i], sizeof back), 0)
            << rt::script::number_text(kExactNumbers[i]);
    }
    // The row call is the last one recorded.
    EXPECT_EQ(rec.calls.back().second[0].numbers(), row);
    // Not numbers at all, and the rest of the evaluator's own forms.
    rec.calls.clear();
    rt::script::evaluate(
        "meanvis([" + rt::script::number_text(std::vector<double>{NAN, INFINITY, -INFINITY}) + "])",
        t);
    // at() throws on a missing element, which fails the test instead of reading out of range.
    const auto special = rec.calls.at(0).second[0].numbers();
    EXPECT_TRUE(std::isnan(special.at(0)));
    EXPECT_EQ(special.at(1), INFINITY);
    EXPECT_EQ(special.at(2), -INFINITY);
    // Vector elements are joined by two spaces, and 1/3 is written with 16 digits, enough to read
    // back exactly.
    EXPECT_EQ(rt::script::number_text(std::vector<double>{1, 2}), "1  2");
    EXPECT_EQ(rt::script::number_text(1.0 / 3), "0.3333333333333333");
}

// Each test begins with an empty object tree and a new recorder.
class Evaluator : public ::testing::Test {
  protected:
    void SetUp() override { rt::gfx::tree().reset(); }
    Recorder rec;
};

// Covers bare names with and without semicolon, a numeric row, a quoted path whose doubled quote
// becomes one while its ; , and ) stay text, and non-ASCII text passed through unchanged.
TEST_F(Evaluator, FormsTheProgramsBuild) {
    auto t = rec.table();
    rt::script::evaluate("get_wav_filename;", t);
    rt::script::evaluate("adj_par", t);
    rt::script::evaluate("meanvis([3 0.5 -2 1])", t);
    rt::script::evaluate("save_wav_era('/tmp/it''s;a,test).wav',[1  2],4.5)", t);
    rt::script::evaluate("put_wav_filename([1],2);", t);
    rt::script::evaluate("ch_color('Käse°²');", t);
    // Six calls, one per evaluated string.
    ASSERT_EQ(rec.calls.size(), 6u);
    EXPECT_EQ(rec.calls[0].first, "get_wav_filename");
    EXPECT_TRUE(rec.calls[0].second.empty());
    EXPECT_EQ(rec.calls[2].second[0].numbers(), (std::vector<double>{3, 0.5, -2, 1}));
    EXPECT_EQ(rec.calls[3].second[0].text(), "/tmp/it's;a,test).wav");
    EXPECT_EQ(rec.calls[3].second[1].numbers(), (std::vector<double>{1, 2}));
    EXPECT_EQ(rec.calls[3].second[2].number(), 4.5);
    EXPECT_EQ(rec.calls[5].second[0].text(), "Käse°²");
}

// Strings that are empty or only separators call nothing, and both , and ; separate statements.
TEST_F(Evaluator, SeparatorsAndEmptyTexts) {
    auto t = rec.table();
    rt::script::evaluate("", t);
    rt::script::evaluate("   ", t);
    rt::script::evaluate(";", t);
    rt::script::evaluate(" , ", t);
    EXPECT_TRUE(rec.calls.empty());
    rt::script::evaluate("erase,erase ; adj_par;", t);
    EXPECT_EQ(rec.calls.size(), 3u);
    rt::script::evaluate("ch_color('')", t);
    EXPECT_EQ(rec.calls.back().second[0].text(), "");
    // Empty brackets give an empty value.
    rt::script::evaluate("meanvis([])", t);
    EXPECT_TRUE(rec.calls.back().second[0].is_empty());
    // Inside brackets, commas and any run of spaces separate elements alike.
    rt::script::evaluate("meanvis([1,2 ,3  4])", t);
    EXPECT_EQ(rec.calls.back().second[0].numbers(), (std::vector<double>{1, 2, 3, 4}));
    // NaN, -Inf, exponent form and a missing integer or fraction digit all read as numbers.
    rt::script::evaluate("meanvis([NaN -Inf 1e3 .5 5.])", t);
    auto v = rec.calls.back().second[0].numbers();
    ASSERT_EQ(v.size(), 5u);
    EXPECT_TRUE(std::isnan(v[0]));
    EXPECT_EQ(v[1], -INFINITY);
    EXPECT_EQ(v[2], 1000);
    EXPECT_EQ(v[3], 0.5);
    EXPECT_EQ(v[4], 5);
}

// The whole string must be rejected before anything runs: the recorder stays empty even for
// strings with a valid call in them, such as "adj_par;;" and "; adj_par".
TEST_F(Evaluator, RejectsWhatTheGrammarDoesNotHold) {
    auto t = rec.table();
    for (const char* bad :
         {"adj_par(", "ch_color('open", "meanvis([1 2)", "1abc", "adj_par adj_par",
          "ch_color(adj_par)", "meanvis([1 'a'])", "x = 3", "meanvis(1 2)", ";;", "; adj_par",
          "adj_par;;", "meanvis([1,,2])", "meanvis(nan)", "Käse", "meanvis(1;2)"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(rt::script::evaluate(bad, t), rt::Error);
    }
    EXPECT_TRUE(rec.calls.empty());
}

// Calls nest only through findobj; a hostile string nesting without end must end in a parse
// error, not exhaust the stack.
TEST_F(Evaluator, NestingIsBounded) {
    auto t = rec.table();
    // depth opening calls, the outermost meanvis and the rest findobj, around 'Tag','x'; closed
    // adds the matching parentheses.
    auto nested = [](int depth, bool closed) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += i == 0 ? "meanvis(" : "findobj(";
        s += "'Tag','x'";
        if (closed) s += std::string(depth, ')');
        return s;
    };
    // Returns the error text, or "(no error)" when evaluation succeeds.
    auto message = [&](const std::string& s) {
        try {
            rt::script::evaluate(s, t);
        } catch (const rt::Error& e) {
            return std::string(e.what());
        }
        return std::string("(no error)");
    };
    std::string open_calls;
    // 17000 nested calls of the unknown name x, never closed.
    for (int i = 0; i < 17000; ++i) open_calls += "x(";
    // Each string must fail with the depth message: unknown names and missing parentheses do not
    // matter, and 101 unclosed levels already exceed the limit.
    for (const std::string& deep : {open_calls, nested(5000, true), nested(101, false)}) {
        SCOPED_TRACE(deep.substr(0, 40));
        EXPECT_NE(message(deep).find("Invalid callback string (calls nested too deeply at "),
                  std::string::npos);
    }
    // The programs' own depth and far more still parse; findobj finds nothing here.
    EXPECT_EQ(message(nested(2, true)), "(no error)");
    // 100 levels are only required not to fail on depth.
    EXPECT_EQ(message(nested(100, true)).find("nested too deeply"), std::string::npos);
    // The count of one shows that only the two-level string reached meanvis.
    EXPECT_EQ(rec.calls.size(), 1u);
}

TEST_F(Evaluator, NumbersWrittenForCallbacksReadBackExactly) {
    expect_exact_round_trip(rec);
}

// Text from quote() stays one argument: the embedded close('all') does not run, so the single
// figure remains.
TEST_F(Evaluator, QuotedTextIsNeverEvaluated) {
    auto t = rec.table();
    std::string evil = "a'); close('all'); adj_par('";
    rt::gfx::figure();
    rt::script::evaluate("ch_color('" + rt::script::quote(evil) + "')", t);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].second[0].text(), evil);
    EXPECT_EQ(rt::gfx::tree().figures().size(), 1u);
}

// set takes several name–value pairs at once; the handle is written into the string with num2str.
TEST_F(Evaluator, PlatformCommandsSetCloseFindobj) {
    auto t = rec.table();
    auto f = rt::gfx::figure({{"Tag", "Eraser"}});
    auto ax = rt::gfx::axes(f, {{"Tag", "DiagAxesX"}});
    std::string n = rt::num2str(f);
    rt::script::evaluate("set(" + n + ",'Visible','off','UserData', 1);", t);
    EXPECT_EQ(rt::gfx::get(f, "Visible").text(), "off");
    EXPECT_EQ(rt::gfx::get(f, "UserData").number(), 1);
    // A callback name stored as text is not run; only the leading erase call is recorded, the
    // first of the three calls checked below.
    rt::script::evaluate("erase,set(" + n + ",'WindowButtonMotionFcn', 'erase')", t);
    EXPECT_EQ(rt::gfx::get(f, "WindowButtonMotionFcn").text(), "erase");
    rt::script::evaluate("set(" + n + ",'WindowButtonMotionFcn', '')", t);
    EXPECT_EQ(rt::gfx::get(f, "WindowButtonMotionFcn").text(), "");
    // findobj inside an argument yields the handle of the axes with that Tag.
    rt::script::evaluate(
        "toggle_vis('DiagXY');ax_lims(findobj('Tag','DiagAxesX'),2,'X','Leistung');", t);
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[2].first, "ax_lims");
    EXPECT_EQ(rec.calls[2].second[0].number(), ax);
    EXPECT_EQ(rec.calls[2].second[3].text(), "Leistung");
    rt::script::evaluate("close(" + n + ")", t);
    EXPECT_FALSE(rt::gfx::tree().exists(f));
    // a queued callback naming a closed window finds nothing, not a newer window
    auto g = rt::gfx::figure();
    // The new figure gets a different handle, so the stale number names no figure: close throws
    // and g survives.
    EXPECT_NE(g, f);
    EXPECT_THROW(rt::script::evaluate("close(" + n + ")", t), rt::Error);
    EXPECT_TRUE(rt::gfx::tree().exists(g));
}

// More outputs or inputs than declared are errors naming the entry; input count -1 accepts any
// number; the optional fifth field sets a required minimum that is checked before the operation
// runs.
TEST_F(Evaluator, CountErrorsCarryTheEntrysOwnNameAndCount) {
    OperationTable t;
    t.add({"qor_vado", [](const Args&, int) { return Outs{}; }, 0, 0});
    t.add({"meanvis", [](const Args& in, int) { return Outs{Value(double(in.size()))}; }, 1, 0});
    t.add({"wav2v",
           [](const Args& in, int) {
               return Outs{Value(double(in.size())), Value()};
           },
           9, 2});
    bool ran = false;
    t.add({"dig2v",
           [&ran](const Args&, int) {
               ran = true;
               return Outs{};
           },
           5, 2, 4});
    t.add({"clf", [](const Args& in, int) { return Outs{Value(double(in.size()))}; }, -1, 1});
    auto msg = [&](const std::string& name, const Args& in, int nout) {
        try {
            t.call(name, in, nout);
        } catch (const rt::Error& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(
        msg("qor_vado", {}, 1),
        "Run-time Error: File: qor_vado Line: 1 Column: 1 The function \"qor_vado\" was called "
        "with more than the declared number of outputs (0).");
    EXPECT_EQ(
        msg("qor_vado", {Value(1.0)}, 0),
        "Run-time Error: File: qor_vado Line: 1 Column: 1 The function \"qor_vado\" was called "
        "with more than the declared number of inputs (0).");
    EXPECT_EQ(msg("meanvis", {Value(1.0), Value(2.0)}, 0),
              "Run-time Error: File: meanvis Line: 1 Column: 1 The function \"meanvis\" was called "
              "with more than the declared number of inputs (1).");
    EXPECT_EQ(msg("wav2v", {}, 3),
              "Run-time Error: File: wav2v Line: 1 Column: 1 The function \"wav2v\" was called "
              "with more than the declared number of outputs (2).");
    // fewer inputs are passed on for the operation to count, down to those it requires
    EXPECT_EQ(t.call("wav2v", {Value(1.0)}, 2)[0].number(), 1);
    EXPECT_EQ(msg("dig2v", Args(3, Value(1.0)), 2),
              "Run-time Error: File: dig2v Line: 1 Column: 1 The function \"dig2v\" was called "
              "with fewer than the required number of inputs (4).");
    EXPECT_FALSE(ran);
    t.call("dig2v", Args(4, Value(1.0)), 2);
    EXPECT_TRUE(ran);
    EXPECT_EQ(t.call("clf", Args(12, Value(1.0)), 1)[0].number(), 12);
    // With no entry named start, start() gives qor_vado, the first entry added.
    EXPECT_EQ(t.start().name, "qor_vado");
    // Unknown names get their own message, without the prefix.
    EXPECT_EQ(msg("nothing", {}, 0), "Undefined function 'nothing'.");
    // a callback string is checked the same way, and the loop goes on after printing it
    testing::internal::CaptureStderr();
    // run_callback returns false on failure and writes the message with a newline to stderr
    // instead of throwing.
    EXPECT_FALSE(rt::script::run_callback("meanvis(1,2)", t));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Run-time Error: File: meanvis Line: 1 Column: 1 The function \"meanvis\" was called "
              "with more than the declared number of inputs (1).\n");
}

// An operation can evaluate a string against the program table while it runs; depth reaches 2
// because each inner runs inside outer.
TEST_F(Evaluator, ReentrantCallsFromInsideAnOperation) {
    OperationTable t;
    int depth = 0, max_depth = 0;
    t.add({"outer",
           [&](const Args&, int) {
               ++depth;
               max_depth = std::max(max_depth, depth);
               rt::script::evaluate("inner;inner", rt::script::program_table());
               --depth;
               return Outs{};
           },
           0, 0});
    t.add({"inner",
           [&](const Args&, int) {
               ++depth;
               max_depth = std::max(max_depth, depth);
               --depth;
               return Outs{};
           },
           0, 0});
    // The table has to be installed so that program_table() inside outer finds inner.
    rt::script::set_program_table(&t);
    rt::script::evaluate("outer", t);
    EXPECT_EQ(max_depth, 2);
    // Reset so no later test finds a table that points at this local one.
    rt::script::set_program_table(nullptr);
}

// Counts exec calls and returns the count, so run_program's result shows what the loop returned.
struct CountingLoop : rt::script::EventLoop {
    int served = 0;
    int exec() override { return ++served; }
};

// A failing start is printed to stderr and does not prevent the loop from running; run_program
// returns exec's result, 1 here.
TEST_F(Evaluator, ProgramEntryRunsStartOnceThenServes) {
    int starts = 0;
    OperationTable t;
    t.add({"start",
           [&](const Args&, int) {
               ++starts;
               throw rt::Error("broken start");
               return Outs{};
           },
           0, 0});
    CountingLoop loop;
    testing::internal::CaptureStderr();
    EXPECT_EQ(rt::script::run_program(t, loop), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "broken start\n");
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(loop.served, 1);
    // Cleared in case run_program left t installed, since t goes out of scope here.
    rt::script::set_program_table(nullptr);
}

}  // namespace

namespace {

// Inside a Qt application the C library follows the user's locale; numbers written into
// callback strings keep their decimal point.
class EvaluatorInUserLocale : public numeric_test::DecimalCommaLocale {
  protected:
    Recorder rec;
};

// A point still separates the fraction under the decimal-comma locale, also after a sign and
// before an exponent: -2.25e1 reads as -22.5.
TEST_F(EvaluatorInUserLocale, NumbersKeepTheirFractions) {
    auto t = rec.table();
    rt::script::evaluate("meanvis([3 0.5 -2.25e1 .5]);ax_lims(1.5)", t);
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[0].second[0].numbers(), (std::vector<double>{3, 0.5, -22.5, 0.5}));
    EXPECT_EQ(rec.calls[1].second[0].number(), 1.5);
}

// The same bit-exact round trip as in the C locale, so number_text must also write a point here.
TEST_F(EvaluatorInUserLocale, NumbersWrittenForCallbacksReadBackExactly) {
    expect_exact_round_trip(rec);
}

}  // namespace
