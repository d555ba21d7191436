#pragma once
// The tire and gearing lists: user-editable tables of four-field records ("tire_tab.txt",
// "gearing_tab.txt" in the working folder), shown sorted in a list window whose Accept takes
// the selected record's number into the main window and whose Add and Remove rewrite the file
// (its format: list_file.hpp).
#include <string>
#include <vector>

#include "vado/list_file.hpp"

namespace vado {

// The rows a list window keeps, sorted stably by the lower-case, blank-filled name column:
// display rows (columns as wide as their longest text plus two blanks) and stored rows
// (the fields, each followed by ";", blank-filled to the longest row).
struct ListRows {
    std::vector<ListRecord> records;
    std::vector<std::string> display;
    std::vector<std::string> stored;
};
ListRows list_rows(std::vector<ListRecord> records);

// Open the list window with `row` selected, or rebuild the open one in place.
void wheel_tab(int row = 1);
void gearing_tab(int row = 1);
// Accept: the selected record's number into wheel_perim / gear_ratio.
void wheel_tab_bdf();
void gearing_tab_bdf();
// Remove the selected record after a question.
void wheel_tab_rm();
void gearing_tab_rm();
// Add the record in the four edits after a question.
void wheel_tab_add();
void gearing_tab_add();

}  // namespace vado
