#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program is told on its command line: "morvella [DATEI]", with
// --help and --version, which are answered without a window.
namespace morvella::commandline {

// Answers --help (-h) and --version (-v) on the standard output, before any
// display is opened, and returns the exit code; nothing where the editor is
// to start. Other options are left to Qt, which takes its own (-platform, -style).
std::optional<int> answerWithoutWindow(int argc, char **argv);

struct Start
{
    // The file to load at start, as an absolute path in the system's spelling; empty for none.
    QString file;
    // Why the command line cannot be followed; empty where it can.
    QString error;
};
// The rest of the command line once Qt has taken its own options:
// `arguments` as QCoreApplication::arguments() gives them, the program first.
Start read(const QStringList &arguments);

// Writes `text` and a line end to the standard output, or the error output,
// also from a Windows program that has no console of its own.
void print(const QString &text, bool error = false);

} // namespace morvella::commandline
