#include "qtdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace morvella;
using Answer = Dialogs::Answer;
using Buttons = Dialogs::Buttons;

Q_DECLARE_METATYPE(Dialogs::Answer)
Q_DECLARE_METATYPE(Dialogs::Buttons)

class TestQtDialogs : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void messageBox_data();
    void messageBox();
    void qtSpeaksGerman();
};

void TestQtDialogs::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a window was left over");
}

void TestQtDialogs::messageBox_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<QString>("press"); // a button's text, or "Escape"
    QTest::addColumn<Answer>("answer");

    QTest::newRow("Ja") << Buttons::YesNoCancel << "Ja" << Answer::Yes;
    QTest::newRow("Nein") << Buttons::YesNoCancel << "Nein" << Answer::No;
    QTest::newRow("Abbrechen") << Buttons::YesNoCancel << "Abbrechen" << Answer::Cancel;
    QTest::newRow("Escape with Abbrechen") << Buttons::YesNoCancel << "Escape" << Answer::Cancel;
    QTest::newRow("Ja of two") << Buttons::YesNo << "Ja" << Answer::Yes;
    QTest::newRow("Escape of two") << Buttons::YesNo << "Escape" << Answer::No;
}

void TestQtDialogs::messageBox()
{
    QFETCH(Buttons, buttons);
    QFETCH(QString, press);
    QFETCH(Answer, answer);

    QStringList seen;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            seen.append(button->text());
        if (press == QLatin1String("Escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *button : box->buttons())
            if (button->text() == press)
                button->click();
    });

    QtDialogs dialogs;
    const Answer given = dialogs.ask({QStringLiteral("Möchten Sie?"), QStringLiteral(" Speichern"), buttons,
                                      buttons == Buttons::YesNo ? Dialogs::Icon::Question : Dialogs::Icon::Information});

    QCOMPARE(given, answer);
    QCOMPARE(title, QStringLiteral(" Speichern"));
    QCOMPARE(text, QStringLiteral("Möchten Sie?"));
    QCOMPARE(icon, buttons == Buttons::YesNo ? QMessageBox::Question : QMessageBox::Information);
    seen.sort();
    const QStringList expected = buttons == Buttons::YesNo ? QStringList{"Ja", "Nein"}
                                                           : QStringList{"Abbrechen", "Ja", "Nein"};
    QCOMPARE(seen, expected);
}

void TestQtDialogs::qtSpeaksGerman()
{
    QVERIFY(installGermanQtTranslation());
    QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Öffnen"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
