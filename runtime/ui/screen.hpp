#pragma once
// The screen as the tree knows it.

namespace rt::ui {

// Keeps the root's ScreenSize and ScreenPixelsPerInch at the primary screen's.
void sync_screen();

}  // namespace rt::ui
