#pragma once
// Runs a built program as a child process the way a user on a machine without a display would:
// DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are taken out of its environment.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <string>
#include <vector>

namespace childprocess {

struct Outcome {
    int exitCode = -1; // -1 when the program crashed or did not end within two minutes
    std::string out;
    std::string err;
};

inline Outcome run(const std::string& program, const std::vector<std::string>& args) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    QStringList list;
    for (const std::string& arg : args) {
        list << QString::fromStdString(arg);
    }
    process.start(QString::fromStdString(program), list);
    Outcome outcome;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return outcome;
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = process.readAllStandardOutput().toStdString();
    outcome.err = process.readAllStandardError().toStdString();
    return outcome;
}

} // namespace childprocess
