#pragma once
// The dyno program, started once for every benchmark that needs its windows.
#include "runtime/ui/dialogs.hpp"

namespace bench {

// On the first call: the application on the offscreen platform (numbers read and written with a
// decimal point, as the programs do), the program's operations, dialogs that nobody answers
// (their requests kept, for a look afterwards) and the main window. Returns those dialogs.
rt::ui::ScriptedDialogs& start_program();

}  // namespace bench
