#pragma once
// What a result window saves: a picture of itself and its visible curves as text. Both ask
// for the file in a save dialog that opens in the current recording's folder.
#include <string>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/script/operations.hpp"

namespace vado {

// The picture file and type a name chosen for a result window's picture gives: ".bmp" added
// to a name without any "." (folder included) or whose suffix, in lower case, does not sum
// its character codes to those of ".bmp", ".png" or ".jpg"; "bmp" added to a name ending in
// "."; type "jpeg" for exactly ".jpg", else the suffix as typed without its dot.
struct PictureTarget {
    std::string file;
    std::string type;
};
PictureTarget picture_target(const std::string& chosen);

// The screenshot button: asks for a file, waits `settle_seconds` with the window on top, and
// writes the window as it is shown; when that fails it prints the window with the picture
// type's device, with and without "-opengl". Throws rt::Error with the last failure when no
// way writes the file.
void print_fig(rt::gfx::Handle fig, double settle_seconds = 1.0);

// The file a curve export writes for a chosen name: ".txt" added when it holds no "." anywhere.
std::string curve_export_file(const std::string& chosen);

// The export button: asks for a file (".txt" added when the name holds no "." anywhere) and
// writes the visible curves without markers, newest first, each after a row "0.000000
// 0.000000", as "%f %f" rows ended by CR LF; the second curves as drawn, at half value. The
// file is replaced atomically; throws rt::Error naming it when it cannot be written.
void export_ascii(rt::gfx::Handle fig);

// The text export_ascii writes for the visible curves of a result window's axes.
std::string curve_export_text(rt::gfx::Handle ax);

}  // namespace vado
