/*
 * Converts between numbers and text, and works on UTF-8 text by code point. Reading splits text
 * into tokens that parse_token checks character by character before strtod converts them. Writing
 * goes through format_one, after check_format has vetted any caller-given format. Both conversions
 * hold a ClassicNumbers guard, so the thread's locale cannot change the decimal point. The text
 * helpers decode with to_code_points and encode with from_code_points, so widths and codes count
 * characters.
 */
#include "runtime/numeric/text_number.hpp"

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/error.hpp"

namespace rt {

namespace {

// A Qt application switches the C library to the user's locale when it starts; in a locale
// with a decimal comma strtod would stop at the "." and printf would write a ",". Numbers are
// read and written in the one form the programs use everywhere, so the conversions run in the
// "C" locale for as long as this guard lives (on this thread only).
class ClassicNumbers {
  public:
    // uselocale returns the thread's previous locale, which the destructor puts back; if the "C"
    // locale could not be made, nothing is switched and nothing is restored.
    ClassicNumbers() : previous_(c_locale() ? uselocale(c_locale()) : locale_t(nullptr)) {}
    ~ClassicNumbers() {
        if (previous_) uselocale(previous_);
    }
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

  private:
    static locale_t c_locale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return c;
    }
    locale_t previous_;
};

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool equals_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// One number token, whole; false when the token is not exactly a number.
bool parse_token(std::string_view tok, double& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < tok.size() && (tok[i] == '+' || tok[i] == '-')) {
        negative = tok[i] == '-';
        ++i;
    }
    std::string_view body = tok.substr(i);
    // The match ignores case after the sign, so "-Inf", "+inf" and "NaN" are read, and a NaN loses
    // its sign.
    if (equals_nocase(body, "inf")) {
        out = negative ? -INFINITY : INFINITY;
        return true;
    }
    if (equals_nocase(body, "nan")) {
        out = NAN;
        return true;
    }
    std::size_t digits = 0;
    while (i < tok.size() && is_digit(tok[i])) ++i, ++digits;
    if (i < tok.size() && tok[i] == '.') {
        ++i;
        while (i < tok.size() && is_digit(tok[i])) ++i, ++digits;
    }
    // At least one digit is needed on either side of the point: ".5" and "5." pass, but "." alone
    // and "e5" do not.
    if (digits == 0) return false;
    if (i < tok.size() && (tok[i] == 'e' || tok[i] == 'E')) {
        ++i;
        if (i < tok.size() && (tok[i] == '+' || tok[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < tok.size() && is_digit(tok[i])) ++i, ++exp_digits;
        if (exp_digits == 0) return false;
    }
    // The whole token must be consumed, so "0x10" or "1e5x" fail here and strtod only sees the
    // checked form.
    if (i != tok.size()) return false;
    std::string copy(tok);
    ClassicNumbers classic;
    out = std::strtod(copy.c_str(), nullptr);  // overflow gives +-Inf, as typed numbers should
    return true;
}

// The widest field and the most digits a format may ask for: far more than any number text
// needs, and small enough that no format can make a text of gigabytes.
constexpr std::size_t kMaxFormatField = 100;

// Checks that a format holds exactly one floating-point conversion, so that no format can
// read an argument it was not given, and that its width and precision stay within the bound.
void check_format(std::string_view f) {
    auto field = [&](std::size_t& j) {
        const std::size_t start = j;
        while (j < f.size() && is_digit(f[j])) ++j;
        const std::string_view digits = f.substr(start, j - start);
        // Leading zeros are skipped before the size test, so a precision written "0005" counts as
        // 5; more than three significant digits throws without calling stoul.
        const std::size_t significant = digits.find_first_not_of('0');
        if (significant != std::string_view::npos &&
            (digits.size() - significant > 3 ||
             std::stoul(std::string(digits.substr(significant))) > kMaxFormatField))
            throw Error("Number format \"" + std::string(f) +
                        "\" asks for a width or precision above " +
                        std::to_string(kMaxFormatField) + ".");
    };
    int conversions = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') continue;
        if (i + 1 < f.size() && f[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < f.size() && std::string_view("-+ #0").find(f[j]) != std::string_view::npos) ++j;
        field(j);
        if (j < f.size() && f[j] == '.') {
            ++j;
            field(j);
        }
        // Anything but f, e, E, g or G after width and precision is refused, a length modifier or
        // "*" included: "%15.2f" passes, while "%d" and "%*f" throw.
        if (j >= f.size() || std::string_view("feEgG").find(f[j]) == std::string_view::npos)
            throw Error("Unsupported number format \"" + std::string(f) + "\".");
        ++conversions;
        i = j;
    }
    if (conversions != 1) throw Error("Unsupported number format \"" + std::string(f) + "\".");
}

std::string format_one(const std::string& f, double x) {
    ClassicNumbers classic;
    char buf[512];
    // snprintf returns the full length even when it cut the text; a result that did not fit is
    // formatted again into a string of exactly that length plus the terminator.
    int n = std::snprintf(buf, sizeof buf, f.c_str(), x);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, std::size_t(n));
    std::string big(std::size_t(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), f.c_str(), x);
    big.resize(std::size_t(n));
    return big;
}

void append_utf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::vector<double> str2num(std::string_view text) {
    std::vector<double> out;
    std::size_t i = 0;
    bool need_separator_or_end = false;
    bool after_comma = false;
    while (i < text.size()) {
        if (is_blank(text[i])) {
            ++i;
            need_separator_or_end = false;
            continue;
        }
        if (text[i] == ',') {
            // a comma separates two numbers; one with no number before it ("1,,2") is no list
            if (out.empty() || after_comma) return {};
            ++i;
            need_separator_or_end = false;
            after_comma = true;
            continue;
        }
        if (need_separator_or_end) return {};
        std::size_t j = i;
        while (j < text.size() && !is_blank(text[j]) && text[j] != ',') ++j;
        double v = 0;
        // A token runs to the next blank or comma, and any token that is not exactly a number
        // empties the whole result: "1 2x" gives no numbers, not [1].
        if (!parse_token(text.substr(i, j - i), v)) return {};
        out.push_back(v);
        i = j;
        need_separator_or_end = true;
        after_comma = false;
    }
    return out;
}

std::string num2str(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";
    // Zero of either sign gives "0", so -0 never shows a minus.
    if (x == 0) return "0";
    // Whole values print with no decimals; every double of magnitude 2^52 or more is whole, so
    // large numbers never reach the %g path.
    if (x == std::floor(x)) return format_one("%.0f", x);
    // This keeps four digits past the units for numbers of 1 or more and at least five significant
    // digits below: 123.456 gives %.7g and "123.456", 3.14159265 gives %.5g and "3.1416", and
    // 0.001234 gives %.5g and "0.001234".
    int digits = std::max(int(std::floor(std::log10(std::fabs(x)))) + 5, 5);
    return format_one("%." + std::to_string(digits) + "g", x);
}

std::string num2str(const std::vector<double>& row) {
    std::string s;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i) s += "  ";
        s += num2str(row[i]);
    }
    return s;
}

std::string num2str(double x, std::string_view format) {
    check_format(format);
    std::string f(format);
    if (std::isnan(x) || std::isinf(x)) {
        // printf spells these in lower case; the programs show "NaN" and "Inf"
        std::string s = format_one(f, x);
        s = replace_all(s, "-inf", "-Inf");
        if (s.find("-Inf") == std::string::npos) s = replace_all(s, "inf", "Inf");
        // The minus is dropped, so a negative NaN prints as "NaN".
        s = replace_all(s, "-nan", "NaN");
        return replace_all(s, "nan", "NaN");
    }
    std::string s = format_one(f, x);
    // A negative value that rounds to zero, such as -0.001 with "%.2f" giving "-0.00", is printed
    // again as +0 to give "0.00".
    if (std::signbit(x) && s.find_first_of("123456789") == std::string::npos)
        s = format_one(f, 0.0);
    return s;
}

std::u32string to_code_points(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xxxxxxx one byte, 110xxxxx two, 1110xxxx three and
        // 11110xxx four; any other lead byte, a continuation byte included, gives 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = len > 0 && i + std::size_t(len) <= s.size();
        char32_t cp = 0;
        if (ok) {
            cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
            for (int k = 1; k < len; ++k) {
                unsigned char d = static_cast<unsigned char>(s[i + std::size_t(k)]);
                // Each following byte must have the form 10xxxxxx, and each adds six bits.
                if ((d >> 6) != 2) {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (d & 0x3F);
            }
        }
        // On failure only the lead byte is taken and decoding resumes at the next byte, so the
        // continuation bytes already read become code points of their own.
        if (ok) {
            out += cp;
            i += std::size_t(len);
        } else {
            out += char32_t(c);  // a stray byte counts as the Latin-1 character it would be
            ++i;
        }
    }
    return out;
}

std::string from_code_points(std::u32string_view cps) {
    std::string s;
    s.reserve(cps.size());
    for (char32_t c : cps) append_utf8(s, c);
    return s;
}

std::size_t char_count(std::string_view s) {
    return to_code_points(s).size();
}

// Width counts code points: pad_right("é", 3) appends two blanks, though "é" takes two bytes;
// texts already at or past the width come back unchanged.
std::string pad_right(std::string_view s, std::size_t width) {
    std::string out(s);
    std::size_t n = char_count(s);
    if (n < width) out.append(width - n, ' ');
    return out;
}

// Only the space character counts as a blank here and in trim and remove_blanks; tabs and line
// feeds stay.
std::string trim_right(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && s[e - 1] == ' ') --e;
    return std::string(s.substr(0, e));
}

std::string trim(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return trim_right(s.substr(b));
}

std::string remove_blanks(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

// The sum is over code points, not bytes: "é1" with k = 2 gives 233 + 49 = 282.
std::uint64_t char_code_sum(std::string_view s, std::size_t k) {
    std::u32string cps = to_code_points(s);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < cps.size() && i < k; ++i) sum += cps[i];
    return sum;
}

std::string to_lower(std::string_view s) {
    std::u32string cps = to_code_points(s);
    for (char32_t& c : cps) {
        // A-Z and the Latin-1 capitals 0xC0 to 0xDE move by 32 to their lower-case forms, except
        // 0xD7, the multiplication sign.
        if (c >= U'A' && c <= U'Z')
            c += 32;
        else if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
            c += 32;
    }
    return from_code_points(cps);
}

std::vector<std::string> pad_rows(const std::vector<std::string>& rows) {
    std::size_t width = 0;
    // The width is the largest code-point count of any row, so every padded row has the same
    // character count.
    for (const auto& r : rows) width = std::max(width, char_count(r));
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (const auto& r : rows) out.push_back(pad_right(r, width));
    return out;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    std::string out;
    std::size_t i = 0;
    // Matches do not overlap, and the search resumes after each replacement: replacing "aa" by "b"
    // in "aaa" gives "ba".
    while (true) {
        std::size_t j = text.find(from, i);
        if (j == std::string_view::npos) break;
        out.append(text.substr(i, j - i));
        out.append(to);
        i = j + from.size();
    }
    out.append(text.substr(i));
    return out;
}

}  // namespace rt
