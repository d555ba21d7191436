#pragma once
// Starting the setup program and waiting for it while the window keeps serving events.
#include <string>
#include <vector>

namespace stub {

// Starts `program` with `arguments` (no shell runs it; a script with a "#!" line runs as
// itself) in the current folder and environment, and waits for its end while serving the
// events of the calling thread. A `program` without a "/" is looked up in PATH only. Returns
// the program's exit code (-1 when it died by a signal). Throws rt::Error "Could not execute
// Setup." when the program cannot be started.
int RunAndWait(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace stub
