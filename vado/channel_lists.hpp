#pragma once
// The two recording channels: which signal source each carries, the right-channel list that
// belongs to each left choice, and adj_par, which keeps the main window's right-channel popup
// and the drum fields consistent with the left choice.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vado/text_table.hpp"

namespace vado {

// Signal source codes, in the order of the rows of popup_sig.
enum Source : int { kAlternator = 1, kWheelSensors = 2, kInertiaDrum = 3, kIgnition = 4, kOff = 5 };

// The right-channel list installed for a left choice (1 to 5), its rows' sources and its
// default row. Throw rt::Error for a left choice outside 1 to 5.
const std::vector<std::string>& right_list(const TextTable& st, int left);
const std::vector<int>& right_sources(int left);
int default_right_row(int left);
// The source of a row of the right-channel list of `left`; throws rt::Error when the row is
// not one of that list.
int right_source(int left, int row);
// True when the pair (left source, right row) holds the inertia drum.
bool holds_drum(int left, int row);

// A popup's row number: x when it is a whole number from 1 on, 0 otherwise.
int popup_row(double x);

// Sum of the character codes of a row's first five characters, blanks included: it tells a
// source apart in every list of one edition.
std::uint64_t row_key(std::string_view row);

// Shows the drum fields with the drum sensor label, or hides them with the wheel sensor label.
void show_drum_fields(const TextTable& st, bool drum);

// The callback of both channel popups: installs the right-channel list of the left choice,
// keeping the right source where the new list offers it, and shows or hides the drum fields.
void adj_par();

}  // namespace vado
