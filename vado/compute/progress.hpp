#pragma once
// Progress reporting for long computations, kept free of any window system: the caller hands
// in a function that opens its progress window, and the computation moves and closes it.
#include <functional>
#include <memory>
#include <string>

namespace vado {

class Progress {
  public:
    virtual ~Progress() = default;
    // Moves the bar to fraction (0 .. 1).
    virtual void update(double fraction) = 0;
    // Closes the window; called once, also when the computation fails.
    virtual void close() = 0;
};

// Opens a progress window at fraction, showing message, with the window name name and no
// window number in its title; it should be drawn before the function returns. An empty
// function means no progress window.
using OpenProgress = std::function<std::unique_ptr<Progress>(
    double fraction, const std::string& message, const std::string& name)>;

}  // namespace vado
