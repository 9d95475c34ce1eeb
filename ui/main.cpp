#include "mainwindow.h"
#include "qtdialogs.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvella"));
    QApplication::setApplicationVersion(QStringLiteral("1.1"));
    // Lets the desktop match the window to its menu entry and software-centre listing.
    QApplication::setDesktopFileName(QStringLiteral("org.example.morvella"));
    // The editor speaks German, so Qt's own dialogs do too.
    morvella::installGermanQtTranslation();

    morvella::QtDialogs dialogs;
    morvella::MainWindow window(dialogs);
    dialogs.setParent(&window);
    window.show();
    return app.exec();
}
