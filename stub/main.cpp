// The setup self-extractor: unpacks the package stored behind its own program file into
// Tarvenix_Temp in the temporary folder, runs the package's setup program, waits for it and
// removes what it unpacked. It takes no arguments.
#include <QApplication>
#include <cstdlib>

#include "stub/dialogs.hpp"
#include "stub/extract_window.hpp"
#include "stub/extraction_folder.hpp"
#include "stub/stub_size.hpp"

int main(int argc, char** argv) {
    const auto empty = [](const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr || *value == '\0';
    };
    if (empty("QT_QPA_PLATFORM") && empty("DISPLAY") && empty("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QApplication app(argc, argv);
    // The program ends when its job does, not when its window is closed during the job.
    app.setQuitOnLastWindowClosed(false);

    stub::QtDialogs dialogs;
    stub::JobSettings settings{QCoreApplication::applicationFilePath().toStdString(),
                               stub::built_stub_size(), stub::temp_folder()};
    const auto window = stub::NewExtractWindow(settings, dialogs);
    window->on_done = [](int exit_code) { QCoreApplication::exit(exit_code); };
    return app.exec();
}
