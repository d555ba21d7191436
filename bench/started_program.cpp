/*
 * Starts the dyno program once per process for every benchmark, and later calls only return the
 * same dialogs. Setup runs in order: the Qt application, the locale, the object tree, the
 * realizer, the dialogs and operation table, then the program start.
 */
#include "bench/started_program.hpp"

#include <QApplication>
#include <clocale>

#include "runtime/graphics/object_tree.hpp"
#include "runtime/script/operations.hpp"
#include "runtime/ui/realizer.hpp"
#include "vado/main_window.hpp"
#include "vado/operation_table.hpp"
#include "vado/program_start.hpp"

namespace bench {

rt::ui::ScriptedDialogs& start_program() {
    static rt::ui::ScriptedDialogs dialogs;
    static const bool started = [] {
        // Qt reads the platform only while the application is being constructed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Kept static because QApplication holds references to argc and argv for its lifetime.
        static int argc = 1;
        static char name[] = "suite_bench";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        // Set after the application is constructed, since Qt can set the locale from the
        // environment.
        std::setlocale(LC_NUMERIC, "C");
        rt::gfx::tree().reset();
        rt::ui::realizer();
        rt::ui::set_dialogs(&dialogs);
        rt::script::set_program_table(&vado::operation_table());
        vado::qor_vado();
        return true;
    }();
    (void)started;
    return dialogs;
}

}  // namespace bench
