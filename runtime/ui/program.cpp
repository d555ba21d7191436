#include "runtime/ui/program.hpp"

#include <QApplication>
#include <clocale>

#include "runtime/ui/event_loop.hpp"
#include "runtime/ui/language.hpp"
#include "runtime/ui/realizer.hpp"

namespace rt::ui {

int run(const script::OperationTable& table, int argc, char** argv, std::string_view language) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int s_argc = 0;
    static std::vector<char*> s_argv;
    QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        s_argc = argc;
        s_argv.assign(argv, argv + argc);
        s_argv.push_back(nullptr);
        app = new QApplication(s_argc, s_argv.data());
    }
    // Qt takes the user's locale for the C library; the programs' files (DXF, text exports,
    // number fields) always use a decimal point, whatever the desktop's language.
    std::setlocale(LC_NUMERIC, "C");
    app->setQuitOnLastWindowClosed(false);
    use_qt_and_platform_translations(language);
    script::set_program_table(&table);
    realizer();
    QtEventLoop loop;
    return script::run_program(table, loop);
}

void drawnow() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    realizer().flush();
}

}  // namespace rt::ui
