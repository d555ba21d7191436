/*
 * Stands in for the dialogs: an error message is written to standard error, and every file or
 * colour dialog returns no choice.
 */
#include "vado/dialogs.hpp"

#include <iostream>

// Placeholder until the window layer's dialogs are merged.
namespace vado {

void error_dialog(const std::string& message) {
    std::cerr << message << std::endl;
}
std::optional<FileChoice> open_file_dialog(const FileFilters&, const std::string&,
                                           const std::string&) {
    // No file is ever chosen, so callers always take their cancel path.
    return std::nullopt;
}
std::optional<FileChoice> save_file_dialog(const FileFilters&, const std::string&,
                                           const std::string&) {
    return std::nullopt;
}
std::optional<std::array<double, 3>> colour_dialog(const std::array<double, 3>&) {
    return std::nullopt;
}

}  // namespace vado
