#pragma once
// The little a figure window asks of whoever keeps it.
#include <functional>
#include <string>

#include "runtime/graphics/object_tree.hpp"

namespace rt::ui {

// What a figure window needs of whoever keeps it: work and callback strings run from the event
// queue, in the order they were posted, and a place to report that the user closes it.
class FigureHost {
  public:
    virtual ~FigureHost() = default;
    // Runs `work` from the event queue, after what was posted before it.
    virtual void post(std::function<void()> work) = 0;
    // Runs a callback string through the program's table from the event queue.
    virtual void post_callback(std::string callback) = 0;
    // Runs a callback string through the program's table now.
    virtual void run_callback(const std::string& callback) = 0;
    // The user closes the window of `fig` (its close box, its menu).
    virtual void closing(gfx::Handle fig) = 0;
};

}  // namespace rt::ui
