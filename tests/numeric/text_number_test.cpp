/*
 * Checks conversions between text and numbers. str2num reads a text as blank- or comma-separated
 * numeric literals and returns an empty vector for anything else. num2str prints in a default
 * short form, or through one printf-style float format whose width and precision are capped at
 * 100. The code-point helpers count, pad, sum, lower and trim UTF-8 text. A decimal-comma locale
 * fixture checks that reading and printing ignore the locale.
 */
#include "runtime/numeric/text_number.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/error.hpp"
#include "tests/numeric/decimal_comma_locale.hpp"
#include "tests/support/test_support.hpp"

namespace {

struct ParseCase {
    const char* text;
    std::vector<double> want;  // empty: unreadable
};

// Only plain literals are read, so expressions, names and calls such as "1+1", "pi" or
// "system('ls')" give the empty result. One comma between numbers and a single trailing comma
// pass, while a leading comma or two commas in a row are rejected.
TEST(Str2num, ReadsLiteralsAndRejectsEverythingElse) {
    const ParseCase cases[] = {
        {"200.0", {200}}, {" 0.5 ", {0.5}},    {".5", {0.5}},
        {"5.", {5}},      {"-1.5e3", {-1500}}, {"+2E-2", {0.02}},
        {"1 5", {1, 5}},  {"1,2", {1, 2}},     {"1, 2  3", {1, 2, 3}},
        {"", {}},         {"   ", {}},         {"exit", {}},
        {"1;2", {}},      {"--1", {}},         {"1.2.3", {}},
        {"1e", {}},       {"e5", {}},          {"abc", {}},
        {"1+1", {}},      {"pi", {}},          {"[1 2]", {}},
        {"1 x", {}},      {",1", {}},          {"system('ls')", {}},
        {"1,,2", {}},     {"1, ,2", {}},       {"1,", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rt::str2num(c.text), c.want);
    }
}

TEST(Str2num, SpecialValues) {
    // An overflowing literal becomes +Inf and is not rejected.
    auto inf = rt::str2num("1e999");
    ASSERT_EQ(inf.size(), 1u);
    EXPECT_TRUE(std::isinf(inf[0]) && inf[0] > 0);
    // NaN, Inf and -Inf are read as words in one text.
    auto v = rt::str2num("NaN -Inf Inf");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_TRUE(std::isnan(v[0]));
    EXPECT_EQ(v[1], -INFINITY);
    EXPECT_EQ(v[2], INFINITY);
}

TEST(Num2str, DefaultForm) {
    // -0 prints as 0, non-finite values print as NaN, Inf and -Inf, trailing zeros are dropped,
    // and 1e20 is written out in full with no exponent.
    const std::pair<double, const char*> cases[] = {
        {6.32, "6.32"},
        {1.325, "1.325"},
        {0.9321, "0.9321"},
        {0.75, "0.75"},
        {200, "200"},
        {1.369734, "1.3697"},
        {-0.0, "0"},
        {3, "3"},
        {NAN, "NaN"},
        {INFINITY, "Inf"},
        {-INFINITY, "-Inf"},
        {1234.56789, "1234.5679"},
        {-2.5, "-2.5"},
        {0.000123456, "0.00012346"},
        {1e20, "100000000000000000000"},
    };
    for (const auto& [x, want] : cases) EXPECT_EQ(rt::num2str(x), want) << x;
}

TEST(Num2str, CacheKeyRunsTogether) {
    std::string key;
    for (double x : {6.32, 1.325, 3.0, 0.9321, 1.0, 1.0, 1.0}) key += rt::num2str(x);
    // Single values run together with no separator: 3.0 prints as "3" and each 1.0 as "1". The
    // vector form joins its elements with two blanks.
    EXPECT_EQ(key, "6.321.32530.9321111");
    EXPECT_EQ(rt::num2str(std::vector<double>{1, 2.5, -3}), "1  2.5  -3");
}

TEST(Num2str, Formats) {
    // Text after the conversion, such as "rpm", is kept. A result that rounds to zero prints
    // without its minus sign, a NaN ignores the format, and a non-float conversion or a second
    // conversion throws rt::Error.
    EXPECT_EQ(rt::num2str(12.857, "%15.2f"), "          12.86");
    EXPECT_EQ(rt::num2str(1.3, "%0.3f"), "1.300");
    EXPECT_EQ(rt::num2str(7500, "%15.0frpm"), "           7500rpm");
    EXPECT_EQ(rt::num2str(-0.00001, "%.4f"), "0.0000");
    EXPECT_EQ(rt::num2str(-0.0, "%.4f"), "0.0000");
    EXPECT_EQ(rt::num2str(-1.5, "%.4f"), "-1.5000");
    EXPECT_EQ(rt::num2str(2.0, "%f"), "2.000000");
    EXPECT_EQ(rt::num2str(NAN, "%0.3f"), "NaN");
    EXPECT_THROW(rt::num2str(1.0, "%s"), rt::Error);
    EXPECT_THROW(rt::num2str(1.0, "%f %f"), rt::Error);
}

// A format typed by the user must not make a text of gigabytes or run for minutes.
TEST(Num2str, WidthAndPrecisionAreBounded) {
    // Every format here asks for more than 100, whether in width or precision, by a count that
    // overflows int, or behind the "-0" flags as 101.
    for (const char* huge : {"%1000000000f", "%.1000000000f", "%101f", "%.101f", "%5.101f",
                             "%99999999999999999999f", "%-0101.2f"}) {
        SCOPED_TRACE(huge);
        EXPECT_EQ(
            test_support::message_of([&] { rt::num2str(1.5, huge); }),
            std::string("Number format \"") + huge + "\" asks for a width or precision above 100.");
    }
    // The bound is inclusive: width 100 is allowed.
    EXPECT_EQ(rt::num2str(1.5, "%100.2f").size(), 100u);
    // Precision 100 gives "1." and 100 digits, 102 characters.
    EXPECT_EQ(rt::num2str(1.5, "%.100f").size(), 102u);
    // The leading zeros are read as the zero flag and not as a huge width, so the field is 15
    // characters.
    EXPECT_EQ(rt::num2str(1.5, "%0000000000015.2f"), "000000000001.50");
}

using UserLocale = numeric_test::DecimalCommaLocale;

TEST_F(UserLocale, NumbersReadAndPrintWithADecimalPoint) {
    EXPECT_EQ(rt::str2num("0.5"), std::vector<double>{0.5});
    // Under the comma locale "1,5" still reads as the two numbers 1 and 5, not as 1.5.
    EXPECT_EQ(rt::str2num("1,5"), (std::vector<double>{1, 5}));
    EXPECT_EQ(rt::num2str(1.369734), "1.3697");
    EXPECT_EQ(rt::num2str(std::vector<double>{0.75, 2}), "0.75  2");
    EXPECT_EQ(rt::num2str(12.857, "%15.2f"), "          12.86");
    EXPECT_EQ(rt::num2str(-0.00001, "%.4f"), "0.0000");
}

TEST(CodePoints, CountPadSumLower) {
    // Code points are counted, not bytes: "ä" takes two bytes but counts as one of the 14.
    EXPECT_EQ(rt::char_count("Trägheitsrolle"), 14u);
    EXPECT_EQ(rt::pad_right("Rä", 4), "Rä  ");
    // Only the first 5 code points are summed, with ä as 0xE4; a shorter text sums all of its code
    // points.
    EXPECT_EQ(rt::char_code_sum("Trägheit", 5), std::uint64_t('T' + 'r' + 0xE4 + 'g' + 'h'));
    EXPECT_EQ(rt::char_code_sum("ab", 5), std::uint64_t('a' + 'b'));
    // Ä, Ö and Ü are lowered, while ß and × stay as they are.
    EXPECT_EQ(rt::to_lower("ÄÖÜ Straße ×"), "äöü straße ×");
    EXPECT_EQ(rt::remove_blanks(" a b  c "), "abc");
    EXPECT_EQ(rt::trim_right("ab  "), "ab");
    // Rows are padded to the longest in characters: "Zündung" has 7, so "Aus" gets 4 blanks.
    EXPECT_EQ(rt::pad_rows({"Zündung", "Aus"}), (std::vector<std::string>{"Zündung", "Aus    "}));
    // a stray byte is one character, not an error
    EXPECT_EQ(rt::char_count(std::string("a\xff"
                                         "b")),
              3u);
}

}  // namespace
