#include "mainwindow.h"
#include "qtdialogs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvella"));
    QApplication::setApplicationVersion(QStringLiteral("1.1"));

    // The editor speaks German, so Qt's own dialogs do too.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtTranslation;
    if (qtTranslation.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslation);

    morvella::QtDialogs dialogs;
    morvella::MainWindow window(dialogs);
    dialogs.setParent(&window);
    window.show();
    return app.exec();
}
