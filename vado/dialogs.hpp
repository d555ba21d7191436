#pragma once
// The dialogs the dyno program's main window opens, in the program's own terms: file choices
// come back as a folder (with its trailing separator) and a name, or nothing when cancelled.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vado {

struct FileChoice {
    std::string folder;  // ends in the path separator
    std::string name;
    std::string path() const { return folder + name; }
};

// Filters as (pattern, label) pairs, in the order they are offered.
using FileFilters = std::vector<std::pair<std::string, std::string>>;

// An error dialog with the platform's default title; it does not block.
void error_dialog(const std::string& message);
// Open-file and save-file dialogs opening in `folder` (empty: the working folder).
std::optional<FileChoice> open_file_dialog(const FileFilters& filters, const std::string& title,
                                           const std::string& folder);
std::optional<FileChoice> save_file_dialog(const FileFilters& filters, const std::string& title,
                                           const std::string& folder);
// The colour dialog starting at `start`; nothing when cancelled.
std::optional<std::array<double, 3>> colour_dialog(const std::array<double, 3>& start);

}  // namespace vado
