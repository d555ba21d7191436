#pragma once
// A program's windows as a whole: starting and serving them, and bringing their pictures up to
// date. The layer's other modules serve these; nothing below calls up.
#include <string_view>

#include "runtime/script/operations.hpp"

namespace rt::ui {

// Program entry: picks the offscreen platform when there is no display, creates the
// application if there is none, lets Qt's dialogs and the platform's own windows speak the
// program's `language` (use_qt_and_platform_translations), makes `table` the program's table, shows
// the tree's windows, runs the start operation once and then serves events until no figure is left
// (dialogs and progress windows do not count). Returns the exit code.
int run(const script::OperationTable& table, int argc, char** argv,
        std::string_view language = "en");

// Serves what is pending (queued callbacks included) and brings every window's picture up
// to date with the tree.
void drawnow();

}  // namespace rt::ui
