#pragma once
// A figure on paper and in picture files: the print devices, the page and the resolution.
// Printing draws from the tree; only the controls come from the widgets on screen.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/render/render.hpp"
#include "runtime/ui/dialogs.hpp"

class QImage;
class QWidget;

namespace rt::ui {

// What print does (output.hpp), with the figure's controls painted by `controls`; none when it
// is empty.
void print_figure(gfx::Handle fig, const std::string& file, const std::string& device,
                  const std::vector<std::string>& options, render::ControlPainter controls);

// A type of file a figure prints to, as the print dialogs offer it.
struct PrintType {
    std::string_view suffix;  // ".png": the dialog's row is "*" + suffix
    std::string_view other;   // another suffix of the same type (".jpeg"), or empty
    const char* label;        // the dialog's row, in English: "PNG Image"
    std::string_view device;  // "-dpng"
};

// The print dialogs' types in their order, the first selected when a dialog opens: PNG, JPEG,
// BMP, TIFF, PostScript, PDF.
std::span<const PrintType> print_types();

// What the window menu's print writes for a choice in its dialog, whose filter rows are
// print_types() in their order and then others ("All Files").
struct PrintTarget {
    std::string file;
    std::string device;
};
// A suffix of a known type in the file's own name decides, in any letter case ("plot.PNG");
// otherwise the type of the row chosen (the first for a row that is none) decides, and its
// suffix is added ("myplot" with PNG chosen: "myplot.png").
PrintTarget print_target(const FileChoice& chosen);

// The calculators' rule: the print device a file name asks for by its suffix: ".jpg"/".jpeg",
// ".png", ".bmp" (also a name without any "."), ".tif"/".tiff", ".pdf", colour PostScript for
// anything else.
std::string device_for_file(const std::string& file);

// Paints the figure's controls as pictures over the axes, as they look on screen in `client_area`,
// oldest first; each is drawn anew at the resolution of the output (at least twice the
// screen's for PDF and PostScript), so texts stay sharp. `control_of` gives a control's widget,
// nullptr when it has none.
render::ControlPainter control_painter(gfx::Handle fig, const QWidget* client_area,
                                       std::function<QWidget*(gfx::Handle)> control_of);

// Writes the picture in Qt's image `format` ("PNG", "JPEG", ...) atomically: a failed write
// never destroys the old file. Throws rt::Error naming the file.
void write_picture(const std::string& file, const QImage& image, const char* format);

}  // namespace rt::ui
