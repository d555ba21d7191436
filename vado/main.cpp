// The dyno program: hands its operation table, whose first entry is the start operation, to
// the event loop, which runs until the last window is closed.
#include "runtime/ui/program.hpp"
#include "vado/operation_table.hpp"
#include "vado/text_table.hpp"

int main(int argc, char** argv) {
    // the edition's language, from its text table: the platform's windows and dialogs speak it
    return rt::ui::run(vado::operation_table(), argc, argv, vado::edition_language());
}
