#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program is told on its command line: "morvella [DATEI]", with
// --help and --version, which are answered without a window.
namespace morvella::commandline {

// Answers --help (-h) and --version (-v) on the standard output, before any
// display is opened, and returns the exit code; nothing where the editor is
// to start. Outside Windows, a command line that read() refuses is answered
// here too, on the error output with exit code 2, so that it is told also
// where Qt could open no display; a Windows program has no console to tell
// it on, so there the window system's message box tells it (reportError).
std::optional<int> answerWithoutWindow(int argc, char **argv);

struct Start
{
    // The file to load at start, as an absolute path in the system's spelling; empty for none.
    QString file;
    // Why the command line cannot be followed; empty where it can.
    QString error;
};
// The command line without Qt's own options (-platform, -style and the
// others that QApplication takes, with their values), which are left to Qt:
// `arguments` as QCoreApplication::arguments() gives them, the program first.
Start read(const QStringList &arguments);

// Writes `text` and a line end to the standard output, or the error output,
// also from a Windows program that has no console of its own.
void print(const QString &text, bool error = false);

// Tells why the command line cannot be followed: on the error output, and on
// Windows, where a program started from Explorer or by a drop onto it has no
// console, in a message box as well. The box needs the QApplication.
void reportError(const QString &text);

} // namespace morvella::commandline
