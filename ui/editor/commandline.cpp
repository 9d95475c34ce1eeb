/*
 * Sorts the command line into help or version, Qt's own options, one file to load and mistakes.
 * answerWithoutWindow() scans the raw argv first and, outside Windows, also runs read() over it,
 * so that a mistake ends the program before a display is needed. read() steps over what
 * qtArguments() recognises and refuses other options, --check among them, so the check command
 * must have had its turn earlier. Errors travel as text in Start and are shown by reportError(),
 * which builds on print().
 */
#include "commandline.h"

#include "texts.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>
#include <array>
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

// Qt's own options, which QGuiApplication, QApplication and the X11 platform
// take out of the command line before the program sees it, each also with
// "--" in front: those whose value is the next argument, those that stand
// alone, and those that carry their value after "=".
constexpr std::array<QLatin1StringView, 15> kQtOptionsWithValue{
    QLatin1StringView("-platform"), QLatin1StringView("-platformpluginpath"), QLatin1StringView("-platformtheme"),
    QLatin1StringView("-plugin"), QLatin1StringView("-qwindowgeometry"), QLatin1StringView("-qwindowtitle"),
    QLatin1StringView("-qwindowicon"), QLatin1StringView("-geometry"), QLatin1StringView("-title"),
    QLatin1StringView("-icon"),
    QLatin1StringView("-display"), QLatin1StringView("-name"), QLatin1StringView("-session"),
    QLatin1StringView("-style"), QLatin1StringView("-stylesheet")};
// A flag missing from these lists is refused by read() as unknown, and one listed under the wrong
// kind would make read() swallow the file name after it or take the option's value for a file.
constexpr std::array<QLatin1StringView, 6> kQtFlags{
    QLatin1StringView("-reverse"), QLatin1StringView("-widgetcount"), QLatin1StringView("-testability"),
    QLatin1StringView("-sync"), QLatin1StringView("-nograb"), QLatin1StringView("-dograb")};
constexpr std::array<QLatin1StringView, 4> kQtOptionsWithEquals{
    QLatin1StringView("-style="), QLatin1StringView("-stylesheet="), QLatin1StringView("-session="),
    QLatin1StringView("-qmljsdebugger=")};

// How many arguments from `argument` on are Qt's: 0 for none, 2 for one with its value.
int qtArguments(QStringView argument)
{
    // One dash is dropped, so that "--platform" meets the entry "-platform" and each option is
    // listed once.
    if (argument.startsWith(QLatin1String("--")))
        argument = argument.sliced(1);
    const auto is = [argument](QLatin1StringView option) { return argument == option; };
    if (std::any_of(kQtOptionsWithValue.begin(), kQtOptionsWithValue.end(), is))
        return 2;
    if (std::any_of(kQtFlags.begin(), kQtFlags.end(), is)
        || std::any_of(kQtOptionsWithEquals.begin(), kQtOptionsWithEquals.end(),
                       [argument](QLatin1StringView option) { return argument.startsWith(option); }))
        return 1;
    return 0;
}

// The arguments as QCoreApplication::arguments() decodes them outside Windows.
QStringList argumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int k = 0; k < argc; ++k)
        arguments.append(QString::fromLocal8Bit(argv[k]));
    return arguments;
}

} // namespace

// Help and version are looked for in the whole line before mistakes are, so "--bogus --help" still
// prints the help and returns 0.
std::optional<int> answerWithoutWindow(int argc, char **argv)
{
    for (int k = 1; k < argc; ++k) {
        const char *argument = argv[k];
        // After "--" come only file names.
        if (std::strcmp(argument, "--") == 0)
            break;
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            print(helpText());
            return 0;
        }
        if (std::strcmp(argument, "--version") == 0 || std::strcmp(argument, "-v") == 0) {
            print(texts::title());
            return 0;
        }
    }
#ifndef Q_OS_WIN
    // The loop above breaks at "--" instead of returning, so that this check runs then too: two
    // files after "--" are refused here. Only the error is used; a file that read() found is
    // dropped. No QApplication exists yet, which reportError() needs on Windows alone.
    if (const QString error = read(argumentList(argc, argv)).error; !error.isEmpty()) {
        reportError(error);
        return 2;
    }
#endif
    return std::nullopt;
}

// Takes the decoded list with the program's name at index 0. An error returns before the file is
// set, so at most one of the two fields is filled.
Start read(const QStringList &arguments)
{
    Start start;
    QStringList files;
    bool options = true;
    // An index instead of a range loop, because an option with a value has to skip the argument
    // after it.
    for (qsizetype k = 1; k < arguments.size(); ++k) {
        const QString &argument = arguments[k];
        // "--" is tested before Qt's options, and once it is seen qt stays 0: "-- -style" names a
        // file called "-style".
        if (options && argument == QLatin1String("--")) {
            options = false;
        } else if (const int qt = options ? qtArguments(argument) : 0; qt > 0) {
            // The loop's own step covers the option itself, so only its value is added:
            // "-platform" at 1 gives qt 2, k becomes 2, and the next round looks at 3. Where the
            // value is missing, k passes the end and the loop stops.
            k += qt - 1;
        } else if (options && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            start.error = QStringLiteral("morvella: unbekannte Option \u201E%1\u201C. \u201Emorvella --help\u201C zeigt die "
                                         "Aufrufe.").arg(argument);
            return start;
        } else {
            files.append(argument);
        }
    }
    // Counted only now, so an unknown option is reported ahead of too many files.
    if (files.size() > 1) {
        start.error = QStringLiteral("morvella: nur eine Datei auf einmal. \u201Emorvella --help\u201C zeigt die Aufrufe.");
        return start;
    }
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
    // Attaching is tried only where no usable handle exists, so redirected output keeps its
    // target. The handle must then be fetched anew.
    if ((handle == nullptr || handle == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS))
        handle = GetStdHandle(which);
    DWORD mode = 0;
    // GetConsoleMode succeeds for a console only; files and pipes fall through to the UTF-8 bytes
    // below.
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        DWORD written = 0;
        // The length is in UTF-16 units, which is what QString::size() counts, not in bytes.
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
    // Flushed at once, so that the text is out even if the program ends without closing its
    // streams.
    std::fflush(error ? stderr : stdout);
#endif
}

void reportError(const QString &text)
{
    print(text, true);
#ifdef Q_OS_WIN
    QMessageBox box(QMessageBox::Warning, texts::title(), text, QMessageBox::Ok);
    // Blocks until the user closes the box, so the caller goes on only after the message was seen.
    box.exec();
#endif
}

} // namespace morvella::commandline
