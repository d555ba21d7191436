// The dyno program: hands its operation table, whose first entry is the start operation, to
// the event loop, which runs until the last window is closed.
#include "runtime/ui/event_loop.hpp"
#include "vado/operation_table.hpp"

int main(int argc, char** argv) {
    // VADO_LANGUAGE: the edition's language ("de", "en", "fr"), which Qt's dialogs speak too
    return rt::ui::run(vado::operation_table(), argc, argv, VADO_LANGUAGE);
}
