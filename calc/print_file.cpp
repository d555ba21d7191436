#include "calc/print_file.hpp"

namespace calc {

std::vector<FileFilter> print_file_filters(bool with_dxf) {
    std::vector<FileFilter> rows{{"*.png", "PNG Image"}, {"*.jpg", "JPEG Image"},
                                 {"*.bmp", "BMP Image"}, {"*.tiff", "TIFF Image"},
                                 {"*.ps", "PS Files"},   {"*.pdf", "PDF Files"}};
    if (with_dxf) rows.push_back({"*.dxf", "DXF Files"});
    rows.push_back({"*.*", "All Files"});
    return rows;
}

std::string print_suffix(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return ".bmp";
    return std::string(name.substr(dot));
}

PrintFormat print_format(std::string_view name, bool dxf) {
    const std::string s = print_suffix(name);
    if (s == ".jpg" || s == ".jpeg") return PrintFormat::Jpeg;
    if (s == ".png") return PrintFormat::Png;
    if (s == ".bmp") return PrintFormat::Bmp;
    if (s == ".tif" || s == ".tiff") return PrintFormat::Tiff;
    if (dxf && s == ".dxf") return PrintFormat::Dxf;
    if (s == ".pdf") return PrintFormat::Pdf;
    return PrintFormat::ColourPostScript;
}

std::string print_device(PrintFormat format) {
    switch (format) {
        case PrintFormat::Jpeg:
            return "-djpeg";
        case PrintFormat::Png:
            return "-dpng";
        case PrintFormat::Bmp:
            return "-dbmp";
        case PrintFormat::Tiff:
            return "-dtiff";
        case PrintFormat::Dxf:
            return "";
        case PrintFormat::Pdf:
            return "-dpdf";
        case PrintFormat::ColourPostScript:
            return "-dpsc";
    }
    return "-dpsc";
}

}  // namespace calc
