#include "stub/run_and_wait.hpp"

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "runtime/error.hpp"

namespace stub {

int RunAndWait(const std::string& program, const std::vector<std::string>& arguments) {
    QString path = QString::fromStdString(program);
    if (!path.contains(u'/')) {
        // Looked up in PATH ourselves, so that a file of that name in the current folder is
        // never started by accident.
        path = QStandardPaths::findExecutable(path);
        if (path.isEmpty()) throw rt::Error("Could not execute Setup.");
    }
    QStringList args;
    for (const auto& argument : arguments) args << QString::fromStdString(argument);

    QProcess process;
    process.setProgram(path);
    process.setArguments(args);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    if (!process.waitForStarted(-1)) throw rt::Error("Could not execute Setup.");

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning) loop.exec();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace stub
