/*
 * Runs a thousand rounds of load, edit and save through one open main window, so that anything
 * left over from one round meets the next. A round clicks the load button, types a number into a
 * field and triggers the save action; the file is then read into a fresh table and compared with
 * what the window holds. The scripted dialogs supply the answer to the question asked on the way.
 */
#include "fakedialogs.h"
#include "mainwindow.h"
#include "particlefile.h"
#include "testfiles.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace morvella;

// One file loaded, edited and saved over and over through the main window:
// nothing may drift, grow or leak from one round to the next.
class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void loadEditSave();
};

namespace {

constexpr int kCycles = 1000;
constexpr int kEntries = 30;

// A file as a player keeps it: comments, LF line ends, short and full lines.
QByteArray playerFile()
{
    QByteArray text = ";  particle types, tuned by hand\n";
    for (int entry = 1; entry <= kEntries; ++entry) {
        text += "TYPE_" + QByteArray::number(entry);
        // Entries 3, 6, 9 and so on stop after 12 numbers; the others have the full count.
        const int columns = entry % 3 == 0 ? 12 : kColumnCount;
        // Entry 1 starts 7 8.25 9: the remainder keeps the whole part below 200, and columns 1, 5,
        // 9 and so on get a fraction.
        for (int column = 0; column < columns; ++column)
            text += ' ' + QByteArray::number((entry * 7 + column) % 200) + (column % 4 == 1 ? ".25" : "");
        text += '\n';
    }
    return text + ";the end\n";
}

} // namespace

void TestSoak::cleanup()
{
    // The window is a local of the test function, so none may be left once that has returned.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestSoak::loadEditSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("particle.cfg");
    const QByteArray original = playerFile();
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(original), original.size());
    }
    const QString caption = QStringLiteral("Morvella V1.1   %1 Einträge gefunden").arg(kEntries);

    FakeDialogs dialogs;
    dialogs.answers = {Dialogs::Answer::Yes}; // keep a backup, asked at the first save only
    MainWindow window(dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *pathBox = window.findChild<QLineEdit *>("Pfad");
    auto *goButton = window.findChild<QPushButton *>("Command3");
    auto *field = window.findChild<QLineEdit *>("dat(0)");
    auto *save = window.findChild<QAction *>("speichern");
    QVERIFY(pathBox && goButton && field && save);
    pathBox->clear();
    QTest::keyClicks(pathBox, path);

    for (int cycle = 0; cycle < kCycles; ++cycle) {
        QTest::mouseClick(goButton, Qt::LeftButton);
        QCOMPARE(window.windowTitle(), caption);

        // Cycle 255 types 255 and cycle 256 starts again at 0, so two successive rounds never type
        // the same value.
        const int value = cycle % 256;
        // Typed keys replace a selection; without it the digits would join those already in the
        // field.
        field->selectAll();
        QTest::keyClicks(field, QString::number(value));
        QCOMPARE(window.table().value(1, 0), double(value));

        save->trigger();
        QCOMPARE(window.windowTitle(), caption);
        ParticleTable back;
        Row rowBuffer{};
        const QByteArray saved = readAll(path);
        QVERIFY(!readParticleText(back, rowBuffer, saved).failed);
        QCOMPARE(back.entryCount(), kEntries);
        QCOMPARE(back.value(1, 0), double(value));
        QCOMPARE(saved, particleText(window.table()));
    }

    QCOMPARE(dialogs.asked.size(), 1);
    // The backup still holds the first bytes after all the saves, so no later round replaced it.
    QCOMPARE(readAll(path + ".orig"), original);
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
