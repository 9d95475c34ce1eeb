/*
 * Settles --help and --version straight from argv, and turns the decoded arguments into either a
 * file to load or a message why not. answerWithoutWindow() and read() go through the arguments
 * independently, and both stop taking options at "--". Neither knows --check, which read() refuses
 * like an unknown option, so the check command has to answer it before read() is asked. Text
 * leaves through print(), which on Windows chooses between the console and plain bytes.
 */
#include "commandline.h"

#include "texts.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace morvella::commandline {

namespace {

QString helpText()
{
    return QStringLiteral("Aufruf: morvella [DATEI]\n"
                          "       morvella --check DATEI\n"
                          "Bearbeitet die Partikeltabelle particle.cfg von GTA Vice City und GTA III.\n"
                          "\n"
                          "  DATEI          wird beim Start geladen, als wäre ihr Pfad in das Pfadfeld\n"
                          "                 getippt und \u201EGo\u201C gedrückt\n"
                          "  --check DATEI  prüft die Datei, wie das Spiel sie liest, ohne Fenster: gibt\n"
                          "                 die Befunde aus (Stufe, Zeile, Eintrag, Feld, Text; die\n"
                          "                 Hinweise zuletzt) und endet mit 0 ohne Warnung und Fehler,\n"
                          "                 1 mit Warnungen, 2 mit Fehlern, 3 wenn die Datei nicht\n"
                          "                 gelesen werden kann\n"
                          "  -h, --help     zeigt diese Hilfe und endet\n"
                          "  -v, --version  zeigt die Version und endet");
}

} // namespace

// The first match wins wherever it stands before "--": "a.cfg --help" prints the help and returns
// 0. Unknown options pass here in silence, as read() judges them.
std::optional<int> answerWithoutWindow(int argc, char **argv)
{
    for (int k = 1; k < argc; ++k) {
        const char *argument = argv[k];
        // After "--" come only file names.
        if (std::strcmp(argument, "--") == 0)
            return std::nullopt;
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            print(helpText());
            return 0;
        }
        if (std::strcmp(argument, "--version") == 0 || std::strcmp(argument, "-v") == 0) {
            print(texts::title());
            return 0;
        }
    }
    return std::nullopt;
}

// The result holds a file or an error, never both: each error returns before the file is set.
// Without arguments both stay empty.
Start read(const QStringList &arguments)
{
    Start start;
    QStringList files;
    bool options = true;
    for (const QString &argument : arguments.mid(1)) {
        // Once options is false, "-x" is a file name, and so is a second "--". A lone "-" is one
        // even before that, as its size is 1.
        if (options && argument == QLatin1String("--")) {
            options = false;
        } else if (options && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            start.error = QStringLiteral("morvella: unbekannte Option \u201E%1\u201C. \u201Emorvella --help\u201C zeigt die "
                                         "Aufrufe.").arg(argument);
            return start;
        } else {
            files.append(argument);
        }
    }
    if (files.size() > 1) {
        start.error = QStringLiteral("morvella: nur eine Datei auf einmal. \u201Emorvella --help\u201C zeigt die Aufrufe.");
        return start;
    }
    // A relative path is resolved against the current directory at this moment. Whether the file
    // exists is not looked at here.
    if (!files.isEmpty())
        start.file = QDir::toNativeSeparators(QFileInfo(files.constFirst()).absoluteFilePath());
    return start;
}

void print(const QString &text, bool error)
{
    const QString line = text + QLatin1Char('\n');
#ifdef Q_OS_WIN
    // A program for the Windows desktop starts without a console: the one of
    // the command prompt it was started from is taken, where there is one and
    // the output is not sent elsewhere.
    const DWORD which = error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    HANDLE handle = GetStdHandle(which);
    // The handle is asked for again after attaching, since the first answer dates from before
    // there was a console.
    if ((handle == nullptr || handle == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS))
        handle = GetStdHandle(which);
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, which sorts the two ways of writing: a console
    // takes UTF-16 whatever its code page, anything else gets UTF-8 below.
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        DWORD written = 0;
        WriteConsoleW(handle, reinterpret_cast<const wchar_t *>(line.utf16()), DWORD(line.size()), &written, nullptr);
        return;
    }
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
        const QByteArray bytes = line.toUtf8();
        DWORD written = 0;
        WriteFile(handle, bytes.constData(), DWORD(bytes.size()), &written, nullptr);
    }
#else
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), error ? stderr : stdout);
    std::fflush(error ? stderr : stdout);
#endif
}

} // namespace morvella::commandline
