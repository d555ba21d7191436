#pragma once
// Numbers to text and back, as every operation of the programs writes and reads them, and the
// code-point-aware text helpers (list padding, character-code sums, column widths count
// characters, not UTF-8 bytes).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Reads every number in a text: optional blanks, sign, digits with an optional decimal point
// (".5", "5."), an exponent, "Inf", "NaN"; numbers separated by blanks or commas. Anything
// else makes the whole text unreadable and gives an empty result, never an error. The text is
// never evaluated.
std::vector<double> str2num(std::string_view text);

// The default number text shared by every operation: integers as integers, otherwise
// max(floor(log10|x|) + 5, 5) significant digits; "NaN", "Inf", "-Inf"; never "-0".
std::string num2str(double x);
// A row: the elements' texts separated by two blanks.
std::string num2str(const std::vector<double>& row);
// printf-style formats ("%15.2f", "%0.3f", "%15.0frpm", "%.4f", "%f") for one number;
// a negative zero never prints with a minus sign.
std::string num2str(double x, std::string_view format);

// Code points of a UTF-8 text (invalid bytes count as one code point each, as Latin-1).
std::u32string to_code_points(std::string_view utf8);
std::string from_code_points(std::u32string_view cps);
std::size_t char_count(std::string_view utf8);
// Pads with blanks on the right to `width` characters (longer texts stay as they are).
std::string pad_right(std::string_view utf8, std::size_t width);
// Removes trailing blanks.
std::string trim_right(std::string_view utf8);
// Removes leading and trailing blanks.
std::string trim(std::string_view utf8);
// Removes every blank.
std::string remove_blanks(std::string_view utf8);
// Sum of the character codes of the first k characters (fewer when the text is shorter).
std::uint64_t char_code_sum(std::string_view utf8, std::size_t k);
// Lower case for ASCII and Latin-1 letters.
std::string to_lower(std::string_view utf8);
// Rows padded with blanks to the longest row, as a text of several rows is kept.
std::vector<std::string> pad_rows(const std::vector<std::string>& rows);
// Replaces every occurrence of `from` by `to`.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

}  // namespace rt
