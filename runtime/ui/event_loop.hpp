#pragma once
// The program's event loop and the waits that serve events meanwhile.
#include <string>
#include <string_view>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/script/operations.hpp"

namespace rt::ui {

// Program entry: picks the offscreen platform when there is no display, creates the
// application if there is none, lets Qt's dialogs and the platform's own windows speak the
// program's `language` (use_qt_translations), makes `table` the program's table, shows the
// tree's windows, runs the start operation once and then serves events until no figure is
// left (dialogs and progress windows do not count). Returns the exit code.
int run(const script::OperationTable& table, int argc, char** argv,
        std::string_view language = "en");

// Runs a callback string through the program's table from the event queue, after the event
// that asked for it: a callback may close the very window whose control started it.
void post_callback(std::string callback);

// Serves events until the property of `h` equals `value` or `h` is deleted; returns at once
// when it already does. Texts compare exactly, numbers element by element.
void waitfor(gfx::Handle h, const std::string& property, const gfx::Value& value);
// Serves events until `h` is deleted.
void waitfor(gfx::Handle h);

// Serves what is pending (queued callbacks included) and brings every window's picture up
// to date with the tree.
void drawnow();

// Serves events for the given time; 0 or less only serves what is pending.
void pause(double seconds);

namespace detail {

// Runs a callback string through the program's table now; an error is printed on stderr.
void run_callback_now(const std::string& callback);

}  // namespace detail

}  // namespace rt::ui
