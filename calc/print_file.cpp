#include "calc/print_file.hpp"

#include "runtime/ui/printing.hpp"

namespace calc {

std::vector<FileFilter> print_file_filters(bool with_dxf) {
    std::vector<FileFilter> rows;
    for (const auto& t : rt::ui::print_types())
        rows.push_back({"*" + std::string(t.suffix), t.label});
    if (with_dxf) rows.push_back({"*.dxf", "DXF Files"});
    rows.push_back({"*.*", "All Files"});
    return rows;
}

std::string print_suffix(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return ".bmp";
    return std::string(name.substr(dot));
}

std::string print_device(std::string_view name, bool dxf) {
    if (dxf && print_suffix(name) == ".dxf") return {};
    // The same table as the windows' own print: one place decides what a suffix means.
    return rt::ui::device_for_file(std::string(name));
}

}  // namespace calc
