/*
 * Forwards warning dialogs and completion of pending drawing to the windowing layer's own
 * routines.
 */
#include "calc/head/head_platform.hpp"

#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/program.hpp"

namespace head {

void warning_dialog(const std::string& message) {
    rt::ui::warndlg(message);
}

void drawnow() {
    rt::ui::drawnow();
}

}  // namespace head
