#pragma once
// The program's event loop and the waits that serve events meanwhile.
#include <string>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/script/operations.hpp"

namespace rt::ui {

// Serves events until the program's last figure is gone (dialogs and progress windows do not
// count). A start that failed before its first window returns once the user has read why.
class QtEventLoop : public script::EventLoop {
  public:
    int exec() override;
};

// Runs a callback string through the program's table from the event queue, after the event
// that asked for it: a callback may close the very window whose control started it.
void post_callback(std::string callback);

// Serves events until the property of `h` equals `value` or `h` is deleted; returns at once
// when it already does. Texts compare exactly, numbers element by element.
void waitfor(gfx::Handle h, const std::string& property, const gfx::Value& value);
// Serves events until `h` is deleted.
void waitfor(gfx::Handle h);

// Serves events for the given time; 0 or less only serves what is pending.
void pause(double seconds);

namespace detail {

// Runs a callback string through the program's table now; an error is printed on stderr.
void run_callback_now(const std::string& callback);

}  // namespace detail

}  // namespace rt::ui
