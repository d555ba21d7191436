#pragma once
// What the files of the window layer share among themselves.
#include <QImage>
#include <string>

#include "runtime/graphics/object_tree.hpp"

namespace rt::ui::detail {

// Runs a callback string through the program's table now; an error is printed on stderr.
void run_callback_now(const std::string& callback);

// The realizer tells the event loop that the last figure is gone.
void last_figure_gone();

// Keeps the root's ScreenSize and ScreenPixelsPerInch at the primary screen's.
void sync_screen();

QImage to_qimage(const gfx::Picture& picture);
gfx::Picture to_picture(const QImage& image);

// Text properties.
std::string text_of(gfx::Handle h, const char* property);

}  // namespace rt::ui::detail
