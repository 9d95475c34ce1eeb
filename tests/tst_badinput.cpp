/*
 * Loads unreadable or odd particle files through the main window and checks what it then shows.
 * Each data row gives a path, the bytes to put there, and the expected names, caption and first
 * list line. The test types the path, clicks the button and compares, with a snapshot of the
 * folder before and after to show that loading changes nothing on disk.
 */
#include "fakedialogs.h"
#include "mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace morvella;

// Files the editor cannot read, or reads only in part, loaded with "Go".
class TestBadInput : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void go_data();
    void go();
};

namespace {

QString counted(int entries)
{
    return QStringLiteral("Morvella V1.1   %1 Einträge gefunden").arg(entries);
}

// line 0: the file itself could not be read, for the reason given.
QString failed(int entries, int line, const QString &reason = QString())
{
    return counted(entries) + QStringLiteral("  Fehler beim Öffnen der Datei")
           + (line > 0 ? QStringLiteral(" (Zeile %1)").arg(line) : " (" + reason + ")");
}

// Every file and folder below `folder`, with a hash of each file's bytes.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Sorted by relative path, so two snapshots compare equal whatever order the iterator visits
    // the entries in.
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray hash = "folder";
        if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        entries.insert(QDir(folder).relativeFilePath(path), hash);
    }
    return entries;
}

} // namespace

// Runs after each row, when the window, a local of go(), is already destroyed; a top-level widget
// still alive here was left behind.
void TestBadInput::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestBadInput::go_data()
{
    QTest::addColumn<QString>("path"); // in a folder that also holds "folder/"; empty: the empty path
    QTest::addColumn<QByteArray>("bytes"); // written to `path` unless null
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("firstShown"); // the list's first line

    using L = QByteArrayList;
    const QString cfg = QStringLiteral("particle.cfg");
    QTest::newRow("missing file") << "missing.cfg" << QByteArray() << L{} << failed(0, 0, "Datei nicht gefunden") << QString();
    QTest::newRow("a folder") << "folder" << QByteArray() << L{} << failed(0, 0, "keine gewöhnliche Datei") << QString();
    QTest::newRow("empty path") << QString() << QByteArray() << L{} << failed(0, 0, "kein Dateiname") << QString();
    QTest::newRow("NUL in a token") << cfg << QByteArray("A 1\r\nB 2\0 3\r\nC 3\r\n", 18) << L{"A"} << failed(1, 2)
                                    << "A";
    QTest::newRow("NUL in a name") << cfg << QByteArray("A 1\r\nN\0ME 2\r\n", 13) << L{"A", QByteArray("N\0ME", 4)}
                                   << counted(2) << "A";
    QTest::newRow("one line of 10 MB") << cfg << "BIG" + QByteArray(" 1.5").repeated(2'500'000) + "\r\n" << L{"BIG"}
                                       << counted(1) << "BIG";
    QTest::newRow("a number of 10 MB") << cfg << "A 1\r\nB " + QByteArray(10'000'000, '9') + "\r\nC 3\r\n" << L{"A"}
                                       << failed(1, 2) << "A";
    QTest::newRow("CR only") << cfg << QByteArray("A 1\rB 2\rC 3\r") << L{"A", "B", "C"} << counted(3) << "A";
    QTest::newRow("LF only") << cfg << QByteArray("A 1\nB 2\nC 3\n") << L{"A", "B", "C"} << counted(3) << "A";
    // The mark is three bytes of the first name, as any other bytes would be.
    QTest::newRow("UTF-8 byte order mark") << cfg << QByteArray("\xEF\xBB\xBF" "A 1\r\nB 2\r\n")
                                           << L{"\xEF\xBB\xBF" "A", "B"} << counted(2) << QStringLiteral("ï»¿A");
    QTest::newRow("300-character name") << cfg << QByteArray(300, 'N') + " 1 2\r\n" << L{QByteArray(300, 'N')}
                                        << counted(1) << QString(300, 'N');
    QByteArray high;
    L highNames;
    // The counter is an int because an 8-bit one could never exceed 0xFF, and the loop would not
    // end. It makes 128 names, the first being byte 0x80, shown as the euro sign.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        highNames.append(QByteArray(1, char(byte)) + "_");
        high += highNames.back() + " 1\r\n";
    }
    QTest::newRow("names with bytes 0x80 to 0xFF") << cfg << high << highNames << counted(128) << QStringLiteral("€_");
    for (const char *token : {"1e400", "nan", "--1", "1,2,3"}) {
        QTest::addRow("token %s", token) << cfg << "A 1\r\nB " + QByteArray(token) + "\r\nC 3\r\n" << L{"A"}
                                         << failed(1, 2) << "A";
    }
}

void TestBadInput::go()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, names);
    QFETCH(QString, caption);
    QFETCH(QString, firstShown);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    const QString fullPath = path.isEmpty() ? QString() : dir.filePath(path);
    // Null, unlike empty, means write nothing: the missing file stays missing and the folder is
    // not opened as a file.
    if (!bytes.isNull()) {
        QFile file(fullPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    const auto before = snapshot(dir.path());

    // Declared before the window, so that it is destroyed after it.
    FakeDialogs dialogs;
    MainWindow window(dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *pathBox = window.findChild<QLineEdit *>("Pfad");
    auto *goButton = window.findChild<QPushButton *>("Command3");
    auto *list = window.findChild<QComboBox *>("Nameindex");
    QVERIFY(pathBox && goButton && list);

    // The empty path types no keys, so clear() alone must empty the box.
    pathBox->clear();
    QTest::keyClicks(pathBox, fullPath);
    QCOMPARE(window.currentPath(), fullPath);
    QTest::mouseClick(goButton, Qt::LeftButton);

    QCOMPARE(window.windowTitle(), caption);
    QByteArrayList read;
    // Slots run from 1 to entryCount() inclusive. Names are compared as raw bytes, the list's text
    // as decoded characters, so the byte order mark row expects a different value for each.
    for (int slot = 1; slot <= window.table().entryCount(); ++slot)
        read.append(window.table().name(slot).toByteArray());
    QCOMPARE(read, names);
    QCOMPARE(list->count(), names.size());
    // Without entries itemText(0) is an empty string, which matches the QString() of those rows.
    QCOMPARE(list->itemText(0), firstShown);
    QVERIFY(dialogs.asked.isEmpty());
    QCOMPARE(snapshot(dir.path()), before);
}

QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
