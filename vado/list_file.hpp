#pragma once
// The list-file format of the tire and gearing lists ("tire_tab.txt", "gearing_tab.txt"): one
// record per line ended by a line feed, four fields per record, each ended by ";".
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vado {

using ListRecord = std::array<std::string, 4>;

// Reads a table file: every ";" ends a field, four fields make a record, and exactly one byte
// (the line feed) is skipped between records. Field 4 comes back in its "%0.3f" form, empty
// when it is no number. Throws rt::Error when the file cannot be read or its ";" do not make
// whole records.
std::vector<ListRecord> read_list_table(const std::string& path);

// The text a table file holds for stored rows (the fields, each followed by ";", possibly
// padded with blanks): each row up to its last ";" and one line feed.
std::string list_table_text(const std::vector<std::string>& stored);

// A field 4 (a number) as the lists show and store it: "%0.3f", or empty when it is no number.
std::string list_number(std::string_view text);

}  // namespace vado
