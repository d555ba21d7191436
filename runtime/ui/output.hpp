#pragma once
// Windows on paper and in picture files.
#include <string>
#include <vector>

#include "runtime/graphics/object_tree.hpp"

namespace rt::ui {

// Writes a figure to `file` (the name exactly as given) with a print device: "-djpeg",
// "-dpng", "-dbmp", "-dtiff" (pictures), "-dpdf", "-dpsc" (axes as vectors, controls as
// pictures), in any letter case. The page follows PaperType, PaperOrientation and
// PaperPosition. Options: "-r<dpi>" (pictures; 150 when not given) and "-opengl" (accepted,
// changes nothing).
// Throws rt::Error for an unknown device or option and when the file cannot be written.
void print(gfx::Handle fig, const std::string& file, const std::string& device,
           const std::vector<std::string>& options = {});

// The window's client area as shown, controls included.
gfx::Picture getframe(gfx::Handle fig);

// Writes a picture as "bmp", "png" or "jpeg"/"jpg" (any letter case); throws rt::Error for
// other types and when the file cannot be written.
void imwrite(const gfx::Picture& picture, const std::string& file, const std::string& type);

// Reads a BMP, PNG or JPEG picture; throws rt::Error naming the file when it cannot.
gfx::Picture imread(const std::string& file);

}  // namespace rt::ui
