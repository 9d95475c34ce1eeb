#include "checkcommand.h"
#include "commandline.h"
#include "mainwindow.h"
#include "qtdialogs.h"
#include "version.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The check for build scripts prints and ends before a display would be needed.
    if (const std::optional<int> checked = morvella::checkcommand::run(argc, argv))
        return *checked;
    // Answered before Qt opens a display, so that they work without one; a
    // command line that cannot be followed is told here too, except on Windows.
    if (const std::optional<int> answered = morvella::commandline::answerWithoutWindow(argc, argv))
        return *answered;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvella"));
    QApplication::setApplicationVersion(QStringLiteral(MORVELLA_VERSION));
    // Lets the desktop match the window to its menu entry and software-centre listing.
    QApplication::setDesktopFileName(QStringLiteral("org.example.morvella"));
    const morvella::commandline::Start start = morvella::commandline::read(QApplication::arguments());
    if (!start.error.isEmpty()) {
        morvella::commandline::reportError(start.error);
        return 2;
    }
    // The editor speaks German, so Qt's own dialogs do too.
    morvella::installGermanQtTranslation();

    morvella::QtDialogs dialogs;
    morvella::MainWindow window(dialogs);
    dialogs.setParent(&window);
    window.show();
    // "Open with" in a file manager, a file dropped onto the program, or its name in a shell.
    if (!start.file.isEmpty())
        window.loadPath(start.file);
    return app.exec();
}
