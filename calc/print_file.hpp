#pragma once
// The print file of the calculators: the "..." chooser beside the input window's `PrintFile`
// field, and the writing of the plot window to that file in the format its suffix selects.
// Both calculators share this code; they differ only in what they pass:
//
//   get_pdf_file(print_file_filters(false));       // portime: seven filter rows
//   get_pdf_file(print_file_filters(true));        // head: with the "*.dxf" row
//
//   print_fig(pf, {.write_dxf = {}, .drawnow = true});      // portime: ".dxf" is PostScript
//   print_fig(pf, {.write_dxf = [&](const std::string& file) { writedxf(file, X, Y, Z); },
//                  .drawnow = false});                      // head: ".dxf" writes the outline
//
// (Name both fields: -Wextra warns about a designated initializer that leaves one out.)
// Both operations work on the current window and on the field found by its Tag; they catch
// nothing, so a file that cannot be written ends the calling callback with its error.
// The file name is used exactly as the field holds it; nothing normalises it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ui/dialogs.hpp"

namespace calc {

// One row of the save dialog's filter list: pattern "*.png", label "PNG Image".
using FileFilter = rt::ui::FileFilter;

// The filter rows of the print-file dialog, the first one selected when it opens: PNG, JPEG,
// BMP, TIFF, PS, PDF, (DXF when `with_dxf`), All Files.
std::vector<FileFilter> print_file_filters(bool with_dxf);

// The part of the name from its last "." to the end (a "." in a folder name counts too);
// ".bmp" for a name without any ".".
std::string print_suffix(std::string_view name);

// The print device a file name asks for by its exact, case-sensitive suffix: "-djpeg"
// (".jpg"/".jpeg"), "-dpng", "-dbmp" (".bmp" or no "."), "-dtiff" (".tif"/".tiff"), "-dpdf",
// and "-dpsc" (colour PostScript) for anything else; empty for ".dxf" when `dxf` is true,
// which is not a print of the window.
std::string print_device(std::string_view name, bool dxf);

// The "..." button: reads the `PrintFile` field, opens the save dialog titled
// "Print File Name" with these filter rows in the folder of the field's file when that folder
// exists (else the working folder; the working folder itself never changes) and puts the
// chosen folder and name into the field. Cancelling changes nothing.
void get_pdf_file(const std::vector<FileFilter>& filters);

struct PrintOptions {
    // Writes the ".dxf" file in place of printing; without it ".dxf" is colour PostScript.
    std::function<void(const std::string& file)> write_dxf;
    // Completes pending drawing after printing.
    bool drawnow = false;
};

// Writes the current window (the plot window) to the file `pf` (not empty) in the format of
// its suffix, on a landscape A4 page with the plot at [0.25 0.25 11.1 7.7] inches; the window
// keeps those paper settings. A file that cannot be written throws rt::Error with the print
// layer's text.
void print_fig(const std::string& pf, const PrintOptions& options = {});

}  // namespace calc
