#pragma once
// The dyno program's start operation: the first entry of its operation table, run once before
// the event loop serves the first event.
#include <string_view>

namespace vado {

inline constexpr std::string_view kStartConfiguration = "qor_vado_start.cfg";

// Root defaults, the main window with its controls and result cache, the channel lists, and
// the start configuration when the working folder holds one.
void qor_vado();

}  // namespace vado
