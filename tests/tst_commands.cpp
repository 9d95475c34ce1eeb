#include "childprocess.h"
#include "columns.h"
#include "findinggroups.h"
#include "particlefile.h"
#include "qtdialogs.h"
#include "testfiles.h"
#include "texts.h"
#include "valuefield.h"
#include "windowharness.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <optional>
#include <string>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace morvella;
using Answer = Dialogs::Answer;

// The commands and their questions: Go, Öffnen, Speichern, Speichern unter,
// Pfad ändern and Beenden; the close, guard, load and game-error questions,
// failed saves, the findings window and pasted paths.
class TestCommands : public WindowHarness
{
    Q_OBJECT

private slots:
    void goWithTheHintText();
    void goWithATypedPath();
    void failedLoadStaysVisible();
    void saveAfterAPartialLoad_data();
    void saveAfterAPartialLoad();
    void partialLoadGuardEnds_data();
    void partialLoadGuardEnds();
    void partialSaveInARealMessageBox_data();
    void partialSaveInARealMessageBox();
    void open();
    void cancelledDialogsChangeNothing_data();
    void cancelledDialogsChangeNothing();
    void changePathThenSave();
    void saveAs();
    void quitWithoutQuestion();
    void closeAsksToSave_data();
    void closeAsksToSave();
    void failedSaveOnCloseKeepsTheWindow();
    void fileFilter();
    void fileDialogsStartInTheFileFolder_data();
    void fileDialogsStartInTheFileFolder();
    void onlyOpenNeedsAnExistingFile();
    void unansweredCloseQuestionKeepsTheWindow();
    void failedSaveKeepsTheFile_data();
    void failedSaveKeepsTheFile();
    void goWithWhatIsNoFile_data();
    void goWithWhatIsNoFile();
    void saveAsksBeforeAGameError_data();
    void saveAsksBeforeAGameError();
    void saveAsksBeforeDroppingLinesAfterEnd_data();
    void saveAsksBeforeDroppingLinesAfterEnd();
    void gameErrorQuestionInARealMessageBox();
    void fileFindingsWindow();
    void findingsWindowOpensOnlyWhenAsked();
    void saveClearsTheFilesFindings();
    void findingsFollowAnEdit_data();
    void findingsFollowAnEdit();
    void pastedPaths_data();
    void pastedPaths();
    void chosenPathsShowTheSystemsSeparators();
    void dialogsSayWhatTheyDo();
    void loadAsksBeforeDroppingEdits_data();
    void loadAsksBeforeDroppingEdits();
    void discardQuestionInARealMessageBox_data();
    void discardQuestionInARealMessageBox();
    void saveOverWhatWasNotRead_data();
    void saveOverWhatWasNotRead();
    void saveOverAnUnreadableFile();
    void twoReturnsAtTheCloseQuestion();
    void fileGivenAtStartLoadsAsTyped();
    void droppedFiles_data();
    void droppedFiles();
    void commandLine_data();
    void commandLine();
    void everySpellingMeetsTheGuard_data();
    void everySpellingMeetsTheGuard();
    void saveOverAnotherFile_data();
    void saveOverAnotherFile();
    void notLoadedQuestionInARealMessageBox();
    void gta3FileEditedAndSaved();
    void anotherProgramChangedTheFile_data();
    void anotherProgramChangedTheFile();
    void backupIsTheOldFileByteForByte_data();
    void backupIsTheOldFileByteForByte();
    void linkAtTheBackupsNameIsRefused();
    void returnAtTheCloseQuestionKeepsAnUntouchedFile_data();
    void returnAtTheCloseQuestionKeepsAnUntouchedFile();
    void tooLargeFileIsRefusedUnread_data();
    void tooLargeFileIsRefusedUnread();
    void saveOfNoEntriesAsks();
};

// Five entries, of which a template's placeholder on line 4 lets only two be read.
static const QByteArray kPartialFile = "; template\r\nA 1\r\nB 2\r\nC {RED} 3\r\nD 4\r\nE 5\r\n";

void TestCommands::saveAfterAPartialLoad_data()
{
    QTest::addColumn<QString>("command"); // "speichern", or "close" for the question at the end
    QTest::addColumn<Answer>("answer");

    QTest::newRow("Speichern, Nein") << "speichern" << Answer::No;
    QTest::newRow("Speichern, Ja") << "speichern" << Answer::Yes;
    QTest::newRow("closing, Nein") << "close" << Answer::No;
    QTest::newRow("closing, Ja") << "close" << Answer::Yes;
}

void TestCommands::saveAfterAPartialLoad()
{
    QFETCH(QString, command);
    QFETCH(Answer, answer);

    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, kPartialFile));
    QVERIFY(writeFile(path + ".orig", kPartialFile)); // no backup question in between
    load(path);
    QCOMPARE(m_window->windowTitle(),
             QStringLiteral("Morvella V1.1   2 Einträge gefunden  Fehler beim Öffnen der Datei (Zeile 4)"));

    const bool closing = command == QLatin1String("close");
    for (int round = 0; round < 2; ++round) {
        m_dialogs->asked.clear();
        m_dialogs->answers = closing ? QList<Answer>{Answer::Yes, answer} : QList<Answer>{answer};
        if (closing)
            QCOMPARE(m_window->close(), answer == Answer::Yes);
        else
            action("speichern")->trigger();

        QCOMPARE(m_dialogs->asked.size(), closing ? 2 : 1);
        const Dialogs::Question &q = m_dialogs->asked.last();
        QCOMPARE(q.text, QStringLiteral("Die Datei wurde nur bis Zeile 4 gelesen. Beim Speichern gehen alle Einträge "
                                        "ab dieser Zeile verloren. Trotzdem speichern ?"));
        QCOMPARE(q.title, QStringLiteral("Achtung"));
        QCOMPARE(q.buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(q.icon, Dialogs::Icon::Information);
        QCOMPARE(readAll(path), answer == Answer::Yes ? particleText(m_window->table()) : kPartialFile);
        if (closing)
            break;
        // Saving again asks again: the table still holds only part of the file.
    }
    QCOMPARE(m_window->isVisible(), !(closing && answer == Answer::Yes));
}

void TestCommands::partialLoadGuardEnds_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("asks"); // whether saving to the partly read file asks afterwards

    // Only a load that succeeds ends the question: saving elsewhere leaves
    // the table as it was, just as short of the file's entries.
    QTest::newRow("a successful load") << "load" << false;
    QTest::newRow("Speichern unter elsewhere") << "saveas" << true;
    QTest::newRow("Pfad ändern to a new name") << "change" << true;
    QTest::newRow("Pfad ändern to the same file") << "change to same" << true;
    QTest::newRow("Speichern to a typed path") << "save typed" << true;
    QTest::newRow("a load that fails again") << "load partial" << true;
}

void TestCommands::partialLoadGuardEnds()
{
    QFETCH(QString, step);
    QFETCH(bool, asks);

    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, kPartialFile));
    QVERIFY(writeFile(path + ".orig", kPartialFile));
    const QString other = m_dir->filePath("other.cfg");
    QVERIFY(writeFile(other + ".orig", QByteArray()));
    load(path);

    if (step == QLatin1String("load")) {
        QVERIFY(writeFile(other, "GOOD 1\r\n"));
        load(other);
    } else if (step == QLatin1String("load partial")) {
        load(path);
    } else if (step == QLatin1String("saveas")) {
        m_dialogs->fileNames = {other};
        action("saveas")->trigger();
        QVERIFY(QFile::exists(other));
    } else if (step == QLatin1String("change")) {
        m_dialogs->fileNames = {other};
        action("change")->trigger();
    } else if (step == QLatin1String("change to same")) {
        m_dialogs->fileNames = {QDir(m_dir->path()).filePath("./particle.cfg")};
        action("change")->trigger();
    } else if (step == QLatin1String("save typed")) {
        child<QLineEdit>("Pfad")->setText(other);
        action("speichern")->trigger();
        QVERIFY(QFile::exists(other));
    }
    QVERIFY(m_dialogs->asked.isEmpty());

    // Back to the partly read file: does saving over it still ask the guard's
    // question? After another file's load, the question is that the file was
    // not loaded.
    child<QLineEdit>("Pfad")->setText(path);
    m_dialogs->answers = {Answer::No};
    action("speichern")->trigger();
    QCOMPARE(m_dialogs->asked.size(), 1);
    QCOMPARE(m_dialogs->asked.first().text,
             asks ? texts::partialSaveQuestion(4) : texts::notLoadedSaveQuestion(path, other));
    QCOMPARE(readAll(path), kPartialFile);
}

// The question in a real message box, answered with a click on its button.
void TestCommands::partialSaveInARealMessageBox_data()
{
    QTest::addColumn<QString>("press");
    QTest::newRow("Nein") << "Nein";
    QTest::newRow("Ja") << "Ja";
    // A reflexive Return must not cut the file: Nein is the default.
    QTest::newRow("Return") << "Return";
}

void TestCommands::partialSaveInARealMessageBox()
{
    QFETCH(QString, press);

    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, kPartialFile));
    QVERIFY(writeFile(path + ".orig", kPartialFile));
    RealEditor editor;
    QVERIFY(QTest::qWaitForWindowExposed(&editor.window));
    editor.load(path);

    const NextMessageBox box(press);
    editor.window.findChild<QAction *>("speichern")->trigger();

    QCOMPARE(box.title, QStringLiteral("Achtung"));
    QCOMPARE(box.text, texts::partialSaveQuestion(4));
    QCOMPARE(box.icon, QMessageBox::Information);
    QStringList buttons = box.buttons;
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Ja", "Nein"}));
    QCOMPARE(readAll(path), press == QLatin1String("Ja") ? particleText(editor.window.table()) : kPartialFile);
}

void TestCommands::goWithTheHintText()
{
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(m_window->currentPath(), QString()); // the hint is not a path until the box changes
    QCOMPARE(m_window->windowTitle(),
             QStringLiteral("Morvella V1.1   0 Einträge gefunden  Fehler beim Öffnen der Datei (kein Dateiname)"));
    QCOMPARE(child<QComboBox>("Nameindex")->count(), 0);
}

void TestCommands::goWithATypedPath()
{
    const QString path = copyFixture("two_entries.cfg");
    load(path);
    QCOMPARE(m_window->currentPath(), path);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   2 Einträge gefunden"));
    QCOMPARE(m_window->table().entryCount(), 2);
    QCOMPARE(field(1)->text(), QStringLiteral("128"));

    // Go again reads the file afresh instead of appending.
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(m_window->table().entryCount(), 2);
}

void TestCommands::failedLoadStaysVisible()
{
    QByteArray text = "; twelve good entries, then a bad one\r\n";
    for (int k = 1; k <= 12; ++k)
        text += "FX" + QByteArray::number(k) + " 1 2 3\r\n";
    text += "BROKEN 1 x2 3\r\nNEVER 4\r\n";
    const QString path = m_dir->filePath("particle.cfg");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();

    load(path);
    QCOMPARE(m_window->windowTitle(),
             QStringLiteral("Morvella V1.1   12 Einträge gefunden  Fehler beim Öffnen der Datei (Zeile 14)"));
    QCOMPARE(child<QComboBox>("Nameindex")->count(), 12);
    // The findings speak only of the lines read, each of which lacks numbers:
    // none of the end marker or the entry count.
    QCOMPARE(action("befunde")->text(), QStringLiteral("Befunde (12)"));

    load(copyFixture("two_entries.cfg"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   2 Einträge gefunden"));

    // A file that is not there has nothing to be found in it.
    load(m_dir->filePath("missing.cfg"));
    QCOMPARE(action("befunde")->text(), QStringLiteral("Befunde (0)"));
    QVERIFY(!action("befunde")->isEnabled());
}

void TestCommands::open()
{
    const QString path = copyFixture("two_entries.cfg");
    m_dialogs->fileNames = {path};
    action("open")->trigger();

    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    QVERIFY(!m_dialogs->fileRequests.first().save);
    QCOMPARE(child<QLineEdit>("Pfad")->text(), QDir::toNativeSeparators(path));
    QCOMPARE(m_window->currentPath(), QDir::toNativeSeparators(path));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   2 Einträge gefunden"));
    QCOMPARE(field(1)->text(), QStringLiteral("128"));
}

void TestCommands::cancelledDialogsChangeNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Öffnen") << "open";
    QTest::newRow("Pfad ändern") << "change";
    QTest::newRow("Speichern unter") << "saveas";
}

void TestCommands::cancelledDialogsChangeNothing()
{
    QFETCH(QString, command);
    const QString path = copyFixture("two_entries.cfg");
    const QByteArray before = readAll(path);
    load(path);
    field(8)->selectAll();
    QTest::keyClicks(field(8), "3");
    const QString caption = m_window->windowTitle();

    m_dialogs->fileNames = {std::nullopt};
    action(qPrintable(command))->trigger();

    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    QCOMPARE(child<QLineEdit>("Pfad")->text(), path);
    QCOMPARE(m_window->currentPath(), path);
    QCOMPARE(m_window->windowTitle(), caption);
    QCOMPARE(m_window->table().entryCount(), 2);
    QCOMPARE(m_window->table().value(1, 8), 3.0);
    QCOMPARE(field(8)->text(), QStringLiteral("3"));
    QCOMPARE(readAll(path), before);
    QVERIFY(m_dialogs->asked.isEmpty());
}

void TestCommands::changePathThenSave()
{
    load(copyFixture("two_entries.cfg"));
    child<QComboBox>("Nameindex")->setCurrentIndex(1);
    const QString newPath = m_dir->filePath("new.cfg");
    m_dialogs->fileNames = {newPath};
    action("change")->trigger();

    QVERIFY(!m_dialogs->fileRequests.first().save);
    QCOMPARE(m_window->currentPath(), QDir::toNativeSeparators(newPath));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   2 Einträge gefunden"));
    QCOMPARE(child<QComboBox>("Nameindex")->currentIndex(), 0); // the first entry is shown again
    QCOMPARE(field(1)->text(), QStringLiteral("128"));
    QVERIFY(!QFile::exists(newPath));

    // A new file has nothing to back up: "Speichern" asks nothing and writes it.
    action("speichern")->trigger();
    QVERIFY(m_dialogs->asked.isEmpty());
    QCOMPARE(readAll(newPath), particleText(m_window->table()));
    QVERIFY(readAll(newPath).contains("\r\nSECOND_FX\t"));
    QVERIFY(!QFile::exists(newPath + ".orig"));
}

void TestCommands::saveAs()
{
    load(copyFixture("two_entries.cfg"));
    const QString target = m_dir->filePath("copy.cfg");
    m_dialogs->fileNames = {target};
    action("saveas")->trigger();

    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    QVERIFY(m_dialogs->fileRequests.first().save);
    // Loaded through the path box, with no "Öffnen" before: the filters are offered all the same.
    QCOMPARE(m_dialogs->fileRequests.first().filter, QStringLiteral("Particle.cfg (particle.cfg);;CFG-Dateien (*.cfg);;Alle Dateien (*)"));
    QCOMPARE(child<QLineEdit>("Pfad")->text(), QDir::toNativeSeparators(target));
    QCOMPARE(readAll(target), particleText(m_window->table()));
    QVERIFY(m_dialogs->asked.isEmpty()); // no backup question
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   2 Einträge gefunden"));

    // A failed write says so in the title, with its reason; the next good one ends it.
    m_dialogs->fileNames = {m_dir->path()};
    action("saveas")->trigger();
    QCOMPARE(m_window->windowTitle(),
             QStringLiteral("Morvella V1.1 - Fehler beim Speichern der Datei (keine gewöhnliche Datei)"));
    m_dialogs->fileNames = {target};
    action("saveas")->trigger();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   2 Einträge gefunden"));
}

void TestCommands::quitWithoutQuestion()
{
    action("end")->trigger();
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_dialogs->asked.isEmpty());
}

void TestCommands::closeAsksToSave_data()
{
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("backup");

    QTest::newRow("no") << QList<Answer>{Answer::No} << false << false;
    QTest::newRow("yes, with a backup") << QList<Answer>{Answer::Yes, Answer::Yes} << true << true;
    QTest::newRow("yes, without a backup") << QList<Answer>{Answer::Yes, Answer::No} << true << false;
}

void TestCommands::closeAsksToSave()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, written);
    QFETCH(bool, backup);

    const QString path = copyFixture("two_entries.cfg");
    const QByteArray before = readAll(path);
    load(path);
    m_dialogs->answers = answers;
    QVERIFY(m_window->close());

    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_dialogs->asked.size(), answers.size());
    const Dialogs::Question &q = m_dialogs->asked.first();
    QCOMPARE(q.text, QStringLiteral("Möchten Sie alle Änderungen speichern ?"));
    QCOMPARE(q.title, QStringLiteral(" Speichern"));
    QCOMPARE(q.buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(q.icon, Dialogs::Icon::Question);
    // Nothing was changed: Return rewrites nothing.
    QCOMPARE(q.defaultAnswer, Answer::No);
    QCOMPARE(readAll(path), written ? particleText(m_window->table()) : before);
    QCOMPARE(QFile::exists(path + ".orig"), backup);
    if (backup)
        QCOMPARE(readAll(path + ".orig"), before);
}

void TestCommands::failedSaveOnCloseKeepsTheWindow()
{
    const QString path = copyFixture("two_entries.cfg");
    load(path);
    m_dialogs->fileNames = {m_dir->filePath("missing-folder/particle.cfg")};
    action("change")->trigger();
    m_dialogs->answers = {Answer::Yes};
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->windowTitle(), texts::saveFailureCaption(FileError::FolderMissing));

    // Cancelling the backup question after Yes also keeps the edits on screen.
    m_dialogs->fileNames = {path};
    action("change")->trigger();
    m_dialogs->answers = {Answer::Yes, Answer::Cancel};
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible());
}

void TestCommands::fileFilter()
{
    m_dialogs->fileNames = {std::nullopt};
    action("open")->trigger();
    const QString filter = m_dialogs->fileRequests.value(0).filter;
    QCOMPARE(filter, QStringLiteral("Particle.cfg (particle.cfg);;CFG-Dateien (*.cfg);;Alle Dateien (*)"));

    // "Alle Dateien" takes every file, with or without a dot.
    const QString all = filter.section(QStringLiteral(";;"), 2).section(QLatin1Char('('), 1).chopped(1);
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(all));
    for (const char *name : {"particle.cfg", "README", "particle.cfg.orig", ".hidden"})
        QVERIFY2(pattern.match(QString::fromLatin1(name)).hasMatch(), name);

    // "Speichern unter" offers the same.
    m_dialogs->fileNames = {std::nullopt};
    action("saveas")->trigger();
    QCOMPARE(m_dialogs->fileRequests.value(1).filter, filter);
}

void TestCommands::fileDialogsStartInTheFileFolder_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("path"); // in the test's folder; "hint" keeps the path box's hint
    QTest::addColumn<bool>("inFolder");

    for (const char *command : {"open", "change", "saveas"}) {
        QTest::addRow("%s, file in a folder", command) << command << "particle.cfg" << true;
        QTest::addRow("%s, new name in a folder", command) << command << "new.cfg" << true;
        QTest::addRow("%s, folder gone", command) << command << "gone/particle.cfg" << false;
        QTest::addRow("%s, no path yet", command) << command << "hint" << false;
    }
}

void TestCommands::fileDialogsStartInTheFileFolder()
{
    QFETCH(QString, command);
    QFETCH(QString, path);
    QFETCH(bool, inFolder);

    if (path != QLatin1String("hint"))
        child<QLineEdit>("Pfad")->setText(m_dir->filePath(path));
    m_dialogs->fileNames = {std::nullopt};
    action(qPrintable(command))->trigger();
    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    QCOMPARE(m_dialogs->fileRequests.first().folder, inFolder ? m_dir->path() : QString());
}

void TestCommands::onlyOpenNeedsAnExistingFile()
{
    m_dialogs->fileNames = {std::nullopt, std::nullopt};
    action("open")->trigger();
    action("change")->trigger();
    QCOMPARE(m_dialogs->fileRequests.size(), 2);
    QCOMPARE(m_dialogs->fileRequests[0].accept, Dialogs::Accept::ExistingFile);
    QCOMPARE(m_dialogs->fileRequests[1].accept, Dialogs::Accept::AnyName);
}

void TestCommands::unansweredCloseQuestionKeepsTheWindow()
{
    const QString path = copyFixture("two_entries.cfg");
    const QByteArray before = readAll(path);
    load(path);
    field(8)->selectAll();
    QTest::keyClicks(field(8), "7");

    m_dialogs->answers = {Answer::Cancel};
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_dialogs->asked.size(), 1);
    QCOMPARE(m_dialogs->asked.first().title, QStringLiteral(" Speichern"));
    // A changed table is saved by Return.
    QCOMPARE(m_dialogs->asked.first().defaultAnswer, Answer::Yes);
    QCOMPARE(readAll(path), before);
    QCOMPARE(m_window->table().value(1, 8), 7.0);
    QVERIFY(!QFile::exists(path + ".orig"));
}

#ifdef Q_OS_UNIX
namespace {

// A file shaped like the game's: a block of comments naming the columns, then
// one line per particle type with its 40 numbers two tabs apart, CR LF line
// ends; 13 KB, and so is the text a save writes: it fits in one write buffer.
QByteArray gameShapedFile()
{
    QByteArray text = ";  particle.cfg\r\n;\r\n";
    for (const char *comment : {"; name\t\trender colour\tvariation\tfade\tradius\t...", "; all values as the game reads them"})
        text += QByteArray(comment) + "\r\n";
    for (int entry = 1; text.size() < 13 * 1024; ++entry) {
        text += "FX_" + QByteArray::number(entry) + "\t\t";
        for (int column = 0; column < kColumnCount; ++column)
            text += QByteArray::number((entry * 7 + column) % 100) + (column % 3 ? ".5" : "") + "\t\t";
        text += "\r\n";
        if (entry % 10 == 0)
            text += ";\r\n";
    }
    return text;
}

} // namespace
#endif

void TestCommands::failedSaveKeepsTheFile_data()
{
    QTest::addColumn<QList<Answer>>("answers"); // to the backup question; none: a backup exists

    QTest::newRow("without a backup") << QList<Answer>{Answer::No};
    QTest::newRow("backup first") << QList<Answer>{Answer::Yes};
    QTest::newRow("beside an old backup") << QList<Answer>{};
}

void TestCommands::failedSaveKeepsTheFile()
{
#ifdef Q_OS_UNIX
    QFETCH(QList<Answer>, answers);

    const QString path = m_dir->filePath("particle.cfg");
    const QByteArray before = gameShapedFile();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
    file.close();
    const QByteArray oldBackup = "; the first backup\r\n";
    const bool backupExists = answers.isEmpty();
    if (backupExists) {
        QFile backup(path + ".orig");
        QVERIFY(backup.open(QIODevice::WriteOnly) && backup.write(oldBackup) == oldBackup.size());
    }

    load(path);
    QCOMPARE(m_window->windowTitle(), texts::countCaption(m_window->table().entryCount()));
    field(8)->selectAll();
    QTest::keyClicks(field(8), "1,5");
    m_dialogs->answers = answers;
    {
        // The disk is full after 4 KB: neither the file nor its backup fits.
        const FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        action("speichern")->trigger();
    }
    QCOMPARE(m_window->windowTitle(), answers == QList<Answer>{Answer::Yes}
                                          ? texts::backupFailureCaption(FileError::FileTooLarge)
                                          : texts::saveFailureCaption(FileError::FileTooLarge));
    QCOMPARE(readAll(path), before);
    QCOMPARE(QFile::exists(path + ".orig"), backupExists);
    if (backupExists)
        QCOMPARE(readAll(path + ".orig"), oldBackup);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), backupExists ? 2 : 1);

    // With room again, the same command saves the edit in full.
    m_dialogs->answers = answers;
    action("speichern")->trigger();
    QCOMPARE(readAll(path), particleText(m_window->table()));
    QCOMPARE(m_window->table().value(1, 8), 1.5);
    QCOMPARE(m_window->windowTitle(), texts::countCaption(m_window->table().entryCount()));
    if (answers == QList<Answer>{Answer::Yes})
        QCOMPARE(readAll(path + ".orig"), before);
#else
    QSKIP("a file size limit needs POSIX's setrlimit(); Windows has none");
#endif
}

void TestCommands::goWithWhatIsNoFile_data()
{
    QTest::addColumn<bool>("fifo"); // a FIFO that no one writes; otherwise the character device /dev/null

    QTest::newRow("FIFO without a writer") << true;
    QTest::newRow("character device") << false;
}

void TestCommands::goWithWhatIsNoFile()
{
#ifdef Q_OS_UNIX
    QFETCH(bool, fifo);

    load(copyFixture("two_entries.cfg"));
    QString path = QStringLiteral("/dev/null");
    if (fifo) {
        path = m_dir->filePath("particle.cfg");
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    QLineEdit *box = child<QLineEdit>("Pfad");
    box->selectAll();
    QTest::keyClicks(box, path);
    std::optional<FifoWatchdog> watchdog;
    if (fifo)
        watchdog.emplace(path);
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    // Reading a FIFO used to freeze the window until some program wrote into it.
    if (watchdog)
        QVERIFY2(!watchdog->stop(), "the window waited for a writer of the FIFO");

    QCOMPARE(m_window->windowTitle(),
             QStringLiteral("Morvella V1.1   0 Einträge gefunden  Fehler beim Öffnen der Datei (keine gewöhnliche Datei)"));
    QCOMPARE(m_window->table().entryCount(), 0);
    QCOMPARE(child<QComboBox>("Nameindex")->count(), 0);
#else
    QSKIP("FIFOs are POSIX's; Windows has none");
#endif
}

void TestCommands::saveAsksBeforeAGameError_data()
{
    QTest::addColumn<QString>("command"); // "speichern", "saveas" or "close"
    QTest::addColumn<bool>("yes");

    for (const char *command : {"speichern", "saveas", "close"}) {
        QTest::addRow("%s, Nein", command) << command << false;
        QTest::addRow("%s, Ja", command) << command << true;
    }
}

// An 84th entry runs past the game's table: saving asks first, and Nein
// writes nothing.
void TestCommands::saveAsksBeforeAGameError()
{
    QFETCH(QString, command);
    QFETCH(bool, yes);

    const QByteArray original = gameFileWith(0, {}).replace(";the end", "EXTRA\t1\r\n;the end");
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, original));
    QVERIFY(writeFile(path + ".orig", original)); // no backup question
    load(path);
    QCOMPARE(m_window->table().entryCount(), 84);
    const QString target = command == "saveas" ? m_dir->filePath("other.cfg") : path;
    m_dialogs->fileNames = {target};
    m_dialogs->answers = command == "close" ? QList<Answer>{Answer::Yes} : QList<Answer>{};
    m_dialogs->answers.append(yes ? Answer::Yes : Answer::No);

    if (command == "close")
        m_window->close();
    else
        action(qPrintable(command))->trigger();

    QVERIFY(!m_dialogs->asked.isEmpty());
    const Dialogs::Question &asked = m_dialogs->asked.back();
    QCOMPARE(asked.title, QStringLiteral("Achtung"));
    QCOMPARE(asked.defaultAnswer, Answer::No);
    QCOMPARE(asked.buttons, Dialogs::Buttons::YesNo);
    QVERIFY2(asked.text.startsWith("Das Spiel liest die gespeicherte Datei falsch: Datei: 84 Einträge; das Spiel "
                                   "kennt 83 Partikeltypen"),
             qPrintable(asked.text));
    QVERIFY(asked.text.endsWith(". Trotzdem speichern ?"));
    if (yes)
        QCOMPARE(readAll(target), particleText(m_window->table()));
    else
        QCOMPARE(readAll(target), command == "saveas" ? QByteArray("<missing>") : original);
    // Nein to the question at the end keeps the editor open, with nothing lost.
    QCOMPARE(m_window->isVisible(), command != "close" || !yes);
}

void TestCommands::saveAsksBeforeDroppingLinesAfterEnd_data()
{
    QTest::addColumn<QString>("command"); // "speichern", "saveas" or "close"
    QTest::addColumn<bool>("elsewhere");  // "Speichern unter" another name
    QTest::addColumn<bool>("yes");

    for (const char *command : {"speichern", "saveas", "close"}) {
        QTest::addRow("%s, Nein", command) << command << false << false;
        QTest::addRow("%s, Ja", command) << command << false << true;
    }
    QTest::newRow("saveas elsewhere") << "saveas" << true << true;
}

// A player told to add a line "at the end of the file" put it after ";the
// end", where the game never reads it; a save that would drop it asks first.
void TestCommands::saveAsksBeforeDroppingLinesAfterEnd()
{
    QFETCH(QString, command);
    QFETCH(bool, elsewhere);
    QFETCH(bool, yes);

    const QByteArray original = gameFileWith(0, {}) + "MY_MOD_SMOKE\t1\t2\t3\r\n";
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, original));
    QVERIFY(writeFile(path + ".orig", original)); // no backup question
    load(path);
    QCOMPARE(m_window->table().entryCount(), 83);
    QCOMPARE(action("befunde")->text(), QStringLiteral("Befunde (1)"));
    const QString target = elsewhere ? m_dir->filePath("other.cfg") : path;
    m_dialogs->fileNames = {target};
    m_dialogs->answers = command == "close" ? QList<Answer>{Answer::Yes} : QList<Answer>{};
    if (!elsewhere)
        m_dialogs->answers.append(yes ? Answer::Yes : Answer::No);

    if (command == "close")
        m_window->close();
    else
        action(qPrintable(command))->trigger();

    if (elsewhere) {
        QCOMPARE(m_dialogs->asked.size(), 0);
        QCOMPARE(readAll(target), particleText(m_window->table()));
        return;
    }
    QVERIFY(!m_dialogs->asked.isEmpty());
    const Dialogs::Question &asked = m_dialogs->asked.back();
    QCOMPARE(asked.defaultAnswer, Answer::No);
    QCOMPARE(asked.buttons, Dialogs::Buttons::YesNo);
    const int line = int(original.count('\n'));
    QCOMPARE(asked.text, texts::linesAfterEndQuestion(line, 1));
    QCOMPARE(readAll(path), yes ? particleText(m_window->table()) : original);
    QCOMPARE(m_window->isVisible(), command != "close" || !yes);
}

void TestCommands::gameErrorQuestionInARealMessageBox()
{
    QByteArray text = readAll(QStringLiteral(MORVELLA_FIXTURES "/vicecity_layout.cfg"));
    text.replace(";the end", "EXTRA\t1\r\n;the end");
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, text));
    QVERIFY(writeFile(path + ".orig", text));
    RealEditor editor;
    QVERIFY(QTest::qWaitForWindowExposed(&editor.window));
    editor.load(path);
    QCOMPARE(editor.window.table().entryCount(), 84);

    // Return takes the default button.
    const NextMessageBox box(QStringLiteral("Return"));
    editor.window.findChild<QAction *>("speichern")->trigger();

    QVERIFY2(box.text.startsWith("Das Spiel liest die gespeicherte Datei falsch: Datei: 84 Einträge"),
             qPrintable(box.text));
    QStringList buttons = box.buttons;
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Ja", "Nein"}));
    QCOMPARE(readAll(path), text);
}

// The findings window: the top-level window named "Befunde", or nullptr.
static QAbstractItemView *findingsWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Befunde"))
            return qobject_cast<QAbstractItemView *>(w);
    return nullptr;
}

// The raw file's findings, which no field shows, are listed in a window of
// their own that "Befunde" opens, by mouse or from the keyboard.
void TestCommands::fileFindingsWindow()
{
    QByteArray text = gameFileWith(5, {{39, "4\t7"}});
    text.replace(";\r\n;the end", ";\r\n \t\r\n;the end");
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, text));
    QAction *findings = action("befunde");
    QVERIFY(!findings->isEnabled());
    load(path);
    QCOMPARE(findings->text(), QStringLiteral("Befunde (2)"));
    QVERIFY(findings->isEnabled());

    // From the keyboard: F10 opens the menu bar, Left goes round to the last
    // item, "Vorschau", and once more to the one before it.
    QTest::keyClick(m_window.get(), Qt::Key_F10);
    QMenu *file = m_window->menuBar()->actions().first()->menu();
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_Left);
    QTest::keyClick(m_window->menuBar(), Qt::Key_Left);
    QTRY_COMPARE(m_window->menuBar()->activeAction(), findings);
    QTest::keyClick(m_window->menuBar(), Qt::Key_Return);
    QAbstractItemView *list = findingsWindow();
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->windowTitle(), QStringLiteral("Befunde der Datei"));
    const QAbstractItemModel *rows = list->model();
    QCOMPARE(rows->rowCount(), 2);
    QVERIFY2(rows->index(0, 0).data().toString().contains("Die Zeile enthält nur Leerzeichen oder Tabulatoren"),
             qPrintable(rows->index(0, 0).data().toString()));
    QVERIFY2(rows->index(1, 0).data().toString().contains("Eintrag 5 (SAND)")
                 && rows->index(1, 0).data().toString().contains("weiteren Eintrag"),
             qPrintable(rows->index(1, 0).data().toString()));
    QVERIFY(!list->isModal());

    // Choosing a finding with an entry shows that entry.
    list->setCurrentIndex(rows->index(1, 0));
    emit list->activated(rows->index(1, 0));
    QCOMPARE(child<QComboBox>("Nameindex")->currentText(), QStringLiteral("SAND"));

    // A save writes the game's layout: the raw file's findings are gone.
    QVERIFY(writeFile(path + ".orig", text));
    action("speichern")->trigger();
    QCOMPARE(m_dialogs->asked.size(), 0);
    QCOMPARE(findings->text(), QStringLiteral("Befunde (0)"));
    QCOMPARE(rows->rowCount(), 0);
}

// Once closed, the findings window stays closed through "Go" and "Speichern",
// and shows the findings of the day when it is opened again.
void TestCommands::findingsWindowOpensOnlyWhenAsked()
{
    QByteArray text = gameFileWith(5, {{39, "4\t7"}});
    text.replace(";\r\n;the end", ";\r\n \t\r\n;the end");
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, text));
    QVERIFY(writeFile(path + ".orig", text)); // no backup question
    load(path);
    QVERIFY(!findingsWindow() || !findingsWindow()->isVisible());
    action("befunde")->trigger();
    QAbstractItemView *list = findingsWindow();
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());
    list->close();

    load(path);
    QVERIFY(!list->isVisible());
    QCOMPARE(list->model()->rowCount(), 2);
    action("speichern")->trigger();
    QVERIFY(!list->isVisible());
    QCOMPARE(list->model()->rowCount(), 0);

    // The saved file has none of the raw lines; back they come.
    QVERIFY(writeFile(path, text));
    load(path);
    action("befunde")->trigger();
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->model()->rowCount(), 2);
}

// A save writes the game's layout: what the raw file held is gone from
// "Befunde". What holds for the table, such as too few entries, stays told
// by the name list.
void TestCommands::saveClearsTheFilesFindings()
{
    QByteArray text = readAll(QStringLiteral(MORVELLA_EXAMPLES "/particle.cfg"));
    text.replace(";the end", " \t\r\n;the end");
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, text));
    QVERIFY(writeFile(path + ".orig", text));
    load(path);
    QCOMPARE(m_window->table().entryCount(), 6);
    QAction *findings = action("befunde");
    QCOMPARE(findings->text(), QStringLiteral("Befunde (1)"));
    auto *names = child<QComboBox>("Nameindex");
    const QString few = QStringLiteral("Nur 6 Einträge");
    QVERIFY2(names->toolTip().contains(few), qPrintable(names->toolTip()));

    action("speichern")->trigger();
    QVERIFY(m_dialogs->asked.isEmpty());
    QCOMPARE(findings->text(), QStringLiteral("Befunde (0)"));
    // Notes, which stay true of the saved file, may still be listed; the blank line is gone.
    for (int row = 0; row < findingsWindow()->model()->rowCount(); ++row)
        QVERIFY(!findingsWindow()->model()->index(row, 0).data().toString().contains(QStringLiteral("Leerzeichen")));
    QVERIFY(names->toolTip().contains(few));
    QVERIFY(names->accessibleDescription().contains(few));
}

void TestCommands::findingsFollowAnEdit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("mends");
    // The typed value replaces the file's token, whose comma is gone with it.
    QTest::newRow("another value") << "2" << true;
    // Typed back to the file's value: the file's token stands as it was, until a save writes it with a point.
    QTest::newRow("the same value") << "1,5" << false;
}

// A comma in the file is a finding of the raw file; once the field is typed
// over with another value, the field's mark, the name list's, the window's
// row and the count go at once, the window open, without a save.
void TestCommands::findingsFollowAnEdit()
{
    QFETCH(QString, typed);
    QFETCH(bool, mends);
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, gameFileWith(5, {{8, "1,5"}})));
    load(path);
    QAction *findings = action("befunde");
    QCOMPARE(findings->text(), QStringLiteral("Befunde (1)"));
    findings->trigger();
    QAbstractItemView *list = findingsWindow();
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());
    const QAbstractItemModel *rows = list->model();
    QCOMPARE(rows->rowCount(), 1);
    QVERIFY2(rows->index(0, 0).data().toString().contains("Eintrag 5 (SAND)"), qPrintable(rows->index(0, 0).data().toString()));
    emit list->activated(rows->index(0, 0));
    auto *names = child<QComboBox>("Nameindex");
    QCOMPARE(names->currentText(), QStringLiteral("SAND"));
    QVERIFY(!names->model()->index(4, 0).data(Qt::DecorationRole).isNull());
    auto *box = qobject_cast<ValueField *>(field(8));
    QCOMPARE(box->findingLevel(), int(Level::Warning));

    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, typed);
    QCOMPARE(m_window->document().isModified(), mends);
    if (!mends) {
        QCOMPARE(box->findingLevel(), int(Level::Warning));
        QCOMPARE(findings->text(), QStringLiteral("Befunde (1)"));
        QCOMPARE(rows->rowCount(), 1);
        m_dialogs->answers = {Answer::No}; // no backup
        action("speichern")->trigger();
        QVERIFY(!readAll(path).contains("\t1,5\t"));
    }
    QCOMPARE(box->findingLevel(), kNoFinding);
    QVERIFY(names->model()->index(4, 0).data(Qt::DecorationRole).isNull());
    QCOMPARE(findings->text(), QStringLiteral("Befunde (0)"));
    QVERIFY(!findings->isEnabled());
    QCOMPARE(rows->rowCount(), 0);
    list->close();
}

void TestCommands::pastedPaths_data()
{
    QTest::addColumn<QString>("around"); // %1 stands for the file's path, %2 for its file URL, %3 for it in a shell's quotes
    QTest::addColumn<bool>("paste");     // from the clipboard, or typed

    QTest::newRow("Explorer's quotes") << "\"%1\"" << true;
    QTest::newRow("leading blank") << " %1" << false;
    QTest::newRow("trailing blank") << "%1 " << false;
    QTest::newRow("quotes and a trailing blank") << "\"%1\" " << false;
    QTest::newRow("blanks inside the quotes") << "\" %1 \"" << true;
    QTest::newRow("trailing line feed") << "%1\n" << true;
    QTest::newRow("CR LF") << "%1\r\n" << true;
    QTest::newRow("quotes and a line end") << "\"%1\"\r\n" << true;
    QTest::newRow("tabs") << "\t%1\t" << true;
    QTest::newRow("as it is") << "%1" << false;
    // As Linux file managers copy a file, and shells quote a path.
    QTest::newRow("file URL") << "%2" << true;
    QTest::newRow("file URL and a line end") << "%2\r\n" << true;
    QTest::newRow("single quotes") << "%3" << true;
    QTest::newRow("single quotes and a line feed") << "%3\n" << true;
}

void TestCommands::pastedPaths()
{
    QFETCH(QString, around);
    QFETCH(bool, paste);

    // A folder whose name a URL escapes (blanks) and a shell's quotes too (a quote).
    const QString folder = m_dir->filePath(QStringLiteral("Vice City's Mods"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/particle.cfg");
    QVERIFY(QFile::copy(QStringLiteral(MORVELLA_EXAMPLES "/particle.cfg"), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString url = QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
    QVERIFY(url.contains(QLatin1String("%20")));
    const QString native = QDir::toNativeSeparators(path);
    const QString quoted = QLatin1Char('\'') + QString(native).replace(QLatin1String("'"), QLatin1String("'\\''"))
                           + QLatin1Char('\'');
    const QString text = QString(around)
                             .replace(QLatin1String("%1"), native)
                             .replace(QLatin1String("%2"), url)
                             .replace(QLatin1String("%3"), quoted);

    QLineEdit *box = child<QLineEdit>("Pfad");
    box->selectAll();
    if (paste) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(box, text);
    }
    // Until it is used, the box shows what came in, a line end too.
    QCOMPARE(box->text(), text);

    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   6 Einträge gefunden"));
    QCOMPARE(box->text(), QDir::toNativeSeparators(path));

    // The save writes the real file and its backup, and no file beside them.
    QTest::keyClicks(field(0), QStringLiteral("7"));
    m_dialogs->answers = {Answer::Yes};
    action("speichern")->trigger();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   6 Einträge gefunden"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({"particle.cfg", "particle.cfg.orig"}));
    QCOMPARE(readAll(path), particleText(m_window->table()));
    QCOMPARE(readAll(path + ".orig"), readAll(QStringLiteral(MORVELLA_EXAMPLES "/particle.cfg")));

    // Pasted again without "Go", the save alone tidies the path too.
    box->selectAll();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    action("speichern")->trigger();
    QCOMPARE(box->text(), QDir::toNativeSeparators(path));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({"particle.cfg", "particle.cfg.orig"}));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

void TestCommands::chosenPathsShowTheSystemsSeparators()
{
    const QString path = copyFixture("two_entries.cfg");
    const QString forward = QDir::fromNativeSeparators(path);
    m_dialogs->fileNames = {forward, forward, m_dir->filePath("copy.cfg")};
    QLineEdit *box = child<QLineEdit>("Pfad");
    for (const char *command : {"open", "change", "saveas"}) {
        action(command)->trigger();
        // On Windows backslashes, as Explorer shows the path.
        QCOMPARE(box->text(), QDir::toNativeSeparators(box->text()));
        QCOMPARE(QDir::fromNativeSeparators(box->text()), QDir::fromNativeSeparators(m_dialogs->fileRequests.last().save
                                                                                   ? m_dir->filePath("copy.cfg")
                                                                                   : forward));
    }
    QCOMPARE(m_window->table().entryCount(), 2);
    QCOMPARE(readAll(m_dir->filePath("copy.cfg")), particleText(m_window->table()));
}

void TestCommands::dialogsSayWhatTheyDo()
{
    const QString filters = QStringLiteral("Particle.cfg (particle.cfg);;CFG-Dateien (*.cfg);;Alle Dateien (*)");
    m_dialogs->fileNames = {std::nullopt, std::nullopt, std::nullopt};
    // "Speichern unter" first of all, before any other dialog.
    action("saveas")->trigger();
    action("change")->trigger();
    action("open")->trigger();
    QCOMPARE(m_dialogs->fileRequests.size(), 3);
    for (const FakeDialogs::FileRequest &request : m_dialogs->fileRequests)
        QCOMPARE(request.filter, filters);
    QCOMPARE(m_dialogs->fileRequests[1].title, QStringLiteral("Pfad ändern"));
    QCOMPARE(m_dialogs->fileRequests[2].title, QString()); // Qt's own "Öffnen"
}

// 80 entries in the game's shape, about 15 KB, after two comment lines; line
// `badLine` (from 1), if any, holds a template's placeholder where a number
// belongs, so that the entries before it are read.
static QByteArray gameSizedFile(int badLine = 0)
{
    QByteArray text = ";  particle.cfg\r\n; name\tcolour\t...\r\n";
    for (int entry = 1; entry <= 80; ++entry) {
        QMap<int, QByteArray> values;
        for (int column = 0; column < 40; ++column)
            values[column] = QByteArray::number((entry * 7 + column) % 100) + (column % 3 ? ".5" : "");
        text += entryLine("FX_" + QByteArray::number(entry), values);
    }
    if (badLine > 0) {
        QByteArrayList lines = text.split('\n');
        lines[badLine - 1] = "BROKEN\t1\t{ALPHA}\t3\r";
        text = lines.join('\n');
    }
    return text;
}

void TestCommands::loadAsksBeforeDroppingEdits_data()
{
    QTest::addColumn<QString>("command"); // "Go", "Return" in the path box or "Öffnen"
    QTest::addColumn<Answer>("answer");

    for (const char *command : {"Go", "Return", "Öffnen"}) {
        QTest::addRow("%s, Ja", command) << QString::fromUtf8(command) << Answer::Yes;
        QTest::addRow("%s, Nein", command) << QString::fromUtf8(command) << Answer::No;
        QTest::addRow("%s, Escape", command) << QString::fromUtf8(command) << Answer::Cancel;
    }
}

void TestCommands::loadAsksBeforeDroppingEdits()
{
    QFETCH(QString, command);
    QFETCH(Answer, answer);

    const QString path = copyFixture("two_entries.cfg");
    const QString other = m_dir->filePath("other.cfg");
    QVERIFY(writeFile(other, gameSizedFile()));
    load(path);
    // Loading with no edits asks nothing.
    load(path);
    QVERIFY(m_dialogs->asked.isEmpty());
    field(0)->selectAll();
    QTest::keyClicks(field(0), "42");
    auto *names = child<QComboBox>("Nameindex");
    names->setCurrentIndex(1);
    emit names->activated(1);
    field(1)->selectAll();
    QTest::keyClicks(field(1), "43");

    QLineEdit *box = child<QLineEdit>("Pfad");
    m_dialogs->answers = {answer};
    if (command == QLatin1String("Öffnen")) {
        // A cancelled file dialog asks nothing.
        m_dialogs->fileNames = {std::nullopt, other};
        action("open")->trigger();
        QVERIFY(m_dialogs->asked.isEmpty());
        action("open")->trigger();
    } else {
        box->selectAll();
        QTest::keyClicks(box, other);
        if (command == QLatin1String("Go"))
            QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key_Return);
    }

    QCOMPARE(m_dialogs->asked.size(), 1);
    const Dialogs::Question &q = m_dialogs->asked.first();
    QCOMPARE(q.text, QStringLiteral("Die Änderungen an 2 Einträgen gehen verloren. Trotzdem laden ?"));
    QCOMPARE(q.title, QStringLiteral("Achtung"));
    QCOMPARE(q.buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(q.defaultAnswer, Answer::No);
    if (answer == Answer::Yes) {
        QCOMPARE(m_window->table().entryCount(), 80);
        QCOMPARE(m_window->currentPath(), other);
        QVERIFY(!m_window->document().isModified());
        QVERIFY(!field(0)->font().bold());
        QCOMPARE(m_window->windowTitle(), texts::countCaption(80));
    } else {
        // The edits stay, with their marks; "Öffnen" leaves the path with them.
        QCOMPARE(m_window->table().entryCount(), 2);
        QCOMPARE(m_window->table().value(1, 0), 42.0);
        QCOMPARE(m_window->table().value(2, 1), 43.0);
        QCOMPARE(field(1)->text(), QStringLiteral("43"));
        QVERIFY(field(1)->font().bold());
        QCOMPARE(m_window->document().changedEntryCount(), 2);
        if (command == QLatin1String("Öffnen")) {
            QCOMPARE(box->text(), path);
            QCOMPARE(m_window->currentPath(), path);
        }
        QCOMPARE(m_window->windowTitle(), texts::countCaption(2));
    }
}

// A real message box answers the question before a load, and Return keeps the edits.
void TestCommands::discardQuestionInARealMessageBox_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("Ja") << "Ja" << true;
    QTest::newRow("Nein") << "Nein" << false;
    QTest::newRow("Escape") << "Escape" << false;
    QTest::newRow("Return") << "Return" << false;
}

void TestCommands::discardQuestionInARealMessageBox()
{
    QFETCH(QString, press);
    QFETCH(bool, loaded);

    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, gameSizedFile()));
    RealEditor editor;
    QVERIFY(QTest::qWaitForWindowExposed(&editor.window));
    editor.load(path);
    auto *value = editor.window.findChild<QLineEdit *>("dat(2)");
    value->selectAll();
    QTest::keyClicks(value, "99");

    const NextMessageBox box(press);
    QTest::mouseClick(editor.window.findChild<QPushButton *>("Command3"), Qt::LeftButton);

    QCOMPARE(box.title, QStringLiteral("Achtung"));
    QCOMPARE(box.text, QStringLiteral("Die Änderungen an 1 Eintrag gehen verloren. Trotzdem laden ?"));
    QStringList buttons = box.buttons;
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Ja", "Nein"}));
    QCOMPARE(value->text(), loaded ? QStringLiteral("9,5") : QStringLiteral("99"));
    QCOMPARE(editor.window.document().isModified(), !loaded);
    QCOMPARE(value->font().bold(), !loaded);
}

void TestCommands::saveOverWhatWasNotRead_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("command"); // "speichern", "saveas" onto the file, or "close" answered Ja
    QTest::addColumn<bool>("partial"); // the file stops at a bad line; otherwise it reads in full

    for (const char *command : {"speichern", "saveas", "close"}) {
        QTest::addRow("mistyped path, the right one typed back, %s", command) << "typed back" << command << false;
        QTest::addRow("mistyped path, restored with Ctrl+Z, %s", command) << "undo" << command << false;
        QTest::addRow("partial load, %s", command) << "partial" << command << true;
        QTest::addRow("partial load, Pfad ändern away and back, %s", command) << "away and back" << command << true;
    }
}

// Each road to a save over a file whose entries are not all in the table ends
// in a question that defaults to Nein, and Nein leaves the file as it was.
void TestCommands::saveOverWhatWasNotRead()
{
    QFETCH(QString, road);
    QFETCH(QString, command);
    QFETCH(bool, partial);

    const QByteArray bytes = gameSizedFile(partial ? 47 : 0);
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, bytes));
    load(path);
    QCOMPARE(m_window->table().entryCount(), partial ? 44 : 80);

    QLineEdit *box = child<QLineEdit>("Pfad");
    if (road == QLatin1String("typed back") || road == QLatin1String("undo")) {
        // One key too many or too few: here the last letter is gone.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
        QCOMPARE(m_window->table().entryCount(), 0);
        // Nothing was read, and the fields show nothing that is not in the table.
        for (int column = 0; column < 40; ++column)
            QVERIFY(field(column)->text().isEmpty());
        if (road == QLatin1String("undo")) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        } else {
            box->selectAll();
            QTest::keyClicks(box, path);
        }
        QCOMPARE(box->text(), path);
    } else if (road == QLatin1String("away and back")) {
        m_dialogs->fileNames = {m_dir->filePath("new.cfg"), path};
        action("change")->trigger();
        action("change")->trigger();
        // A chosen path shows the system's separators.
        QCOMPARE(box->text(), QDir::toNativeSeparators(path));
    }
    QVERIFY(m_dialogs->asked.isEmpty());

    m_dialogs->answers = {Answer::No};
    if (command == QLatin1String("close")) {
        m_dialogs->answers.prepend(Answer::Yes);
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isVisible());
    } else if (command == QLatin1String("saveas")) {
        m_dialogs->fileNames = {path};
        action("saveas")->trigger();
    } else {
        action("speichern")->trigger();
    }
    QCOMPARE(m_dialogs->asked.size(), command == QLatin1String("close") ? 2 : 1);
    const Dialogs::Question &q = m_dialogs->asked.last();
    QCOMPARE(q.text, partial ? texts::partialSaveQuestion(47) : texts::unreadSaveQuestion());
    QCOMPARE(q.title, QStringLiteral("Achtung"));
    QCOMPARE(q.buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(q.defaultAnswer, Answer::No);
    QCOMPARE(readAll(path), bytes);
    QVERIFY(!QFile::exists(path + ".orig"));
}

void TestCommands::saveOverAnUnreadableFile()
{
    SKIP_WITHOUT_CHILD_PROCESSES();
    // Writable but not readable, like a file another program holds open on Windows.
    const QByteArray bytes = gameSizedFile();
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, bytes));
    const QString other = m_dir->filePath("other.cfg");
    QVERIFY(writeFile(other, gameSizedFile(30)));
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7777)));
    QVERIFY(QFile::setPermissions(other, QFileDevice::Permissions(0x6666)));
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));

    // As another user when the tests run as root, so that the file really cannot be read.
    const int result = runUnprivileged([this, &path, &other] {
        load(other);
        if (m_window->table().entryCount() != 27)
            return 1;
        load(path);
        if (m_window->table().entryCount() != 0 || !field(8)->text().isEmpty())
            return 2;
        m_dialogs->answers = {Answer::No};
        action("speichern")->trigger();
        if (m_dialogs->asked.size() != 1 || m_dialogs->asked.first().text != texts::unreadSaveQuestion()
            || m_dialogs->asked.first().defaultAnswer != Answer::No)
            return 3;
        return 0;
    });
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(result, 0);
    QCOMPARE(readAll(path), bytes);
    QVERIFY(!QFile::exists(path + ".orig"));
}

// Return, Return: Ja to the close question, its default once a value was
// edited, and the default Nein to the one that follows, so the partly read
// file is not cut and the editor stays.
void TestCommands::twoReturnsAtTheCloseQuestion()
{
    const QByteArray bytes = gameSizedFile(47);
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, bytes));
    RealEditor editor;
    MainWindow &window = editor.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    editor.load(path);
    QCOMPARE(window.table().entryCount(), 44);
    auto *value = window.findChild<QLineEdit *>("dat(2)");
    value->selectAll();
    QTest::keyClicks(value, "99");

    QStringList asked;
    QTimer answering;
    connect(&answering, &QTimer::timeout, [&] {
        auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!shown || (!asked.isEmpty() && asked.last() == shown->text()))
            return;
        asked.append(shown->text());
        QTest::keyClick(shown, Qt::Key_Return);
    });
    answering.start(20);
    QVERIFY(!window.close());
    answering.stop();

    QCOMPARE(asked, (QStringList{texts::saveQuestion(), texts::partialSaveQuestion(47)}));
    QVERIFY(window.isVisible());
    QCOMPARE(readAll(path), bytes);
    QVERIFY(!QFile::exists(path + ".orig"));
    window.findChild<QAction *>("end")->trigger();
}

// A file named on the command line loads as its path typed into the box and
// "Go" pressed would: the same caption, list, marks and findings.
void TestCommands::fileGivenAtStartLoadsAsTyped()
{
    QByteArray text = gameFileWith(5, {{39, "4\t7"}});
    text.replace(";\r\n;the end", ";\r\n \t\r\n;the end");
    const QString path = QDir::toNativeSeparators(m_dir->filePath("particle.cfg"));
    QVERIFY(writeFile(path, text));
    const auto shown = [this] {
        auto *names = child<QComboBox>("Nameindex");
        return QStringList{m_window->windowTitle(), child<QLineEdit>("Pfad")->text(), action("befunde")->text(),
                           QString::number(names->count()), names->currentText(), field(39)->text(),
                           field(39)->toolTip()};
    };
    m_window->loadPath(path);
    const QStringList given = shown();
    QCOMPARE(given.first(), texts::countCaption(83));
    QCOMPARE(given[1], path);
    load(path);
    QCOMPARE(shown(), given);
    QVERIFY(m_dialogs->asked.isEmpty());
}

void TestCommands::droppedFiles_data()
{
    QTest::addColumn<QString>("target");    // the control the file is dropped onto
    QTest::addColumn<QStringList>("files"); // "%1" stands for the test's folder
    QTest::addColumn<bool>("edited");       // a value was changed before
    QTest::addColumn<Answer>("answer");     // to the question before edits are dropped
    QTest::addColumn<bool>("loads");

    const QStringList one = {"%1/other.cfg"};
    QTest::newRow("onto the window") << "dat" << one << false << Answer::Cancel << true;
    QTest::newRow("onto a value field") << "dat(8)" << one << false << Answer::Cancel << true;
    QTest::newRow("onto the path box") << "Pfad" << one << false << Answer::Cancel << true;
    QTest::newRow("over edits, Ja") << "dat(8)" << one << true << Answer::Yes << true;
    QTest::newRow("over edits, Nein") << "dat(8)" << one << true << Answer::No << false;
    QTest::newRow("two files") << "dat" << QStringList{"%1/other.cfg", "%1/particle.cfg"} << false << Answer::Cancel
                               << false;
    QTest::newRow("a web address") << "dat" << QStringList{"https://example.org/particle.cfg"} << false
                                   << Answer::Cancel << false;
}

// A file dropped onto the window loads as if its path were typed and "Go"
// pressed; several files load none and say so; the window takes nothing else.
void TestCommands::droppedFiles()
{
    QFETCH(QString, target);
    QFETCH(QStringList, files);
    QFETCH(bool, edited);
    QFETCH(Answer, answer);
    QFETCH(bool, loads);

    const QString path = copyFixture("two_entries.cfg");
    QVERIFY(writeFile(m_dir->filePath("other.cfg"), readAll(QStringLiteral(MORVELLA_EXAMPLES "/particle.cfg"))));
    load(path);
    if (edited) {
        field(8)->selectAll();
        QTest::keyClicks(field(8), "7");
    }
    const QString fieldText = field(8)->text();
    m_dialogs->answers = {answer};

    QList<QUrl> urls;
    for (const QString &file : files)
        urls.append(file.startsWith(QLatin1String("https:")) ? QUrl(file)
                                                              : QUrl::fromLocalFile(file.arg(m_dir->path())));
    QMimeData data;
    data.setUrls(urls);
    QWidget *onto = target == QLatin1String("dat") ? static_cast<QWidget *>(m_window.get()) : child<QWidget>(target);
    const QPoint at = onto->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(onto, &enter);
    if (enter.isAccepted()) {
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(onto, &drop);
    }

    // Several files are taken, to say that only one is read at a time.
    QCOMPARE(enter.isAccepted(), !files.first().startsWith(QLatin1String("https:")));
    QCOMPARE(m_dialogs->asked.size(), edited && files.size() == 1 ? 1 : 0);
    QCOMPARE(m_window->table().entryCount(), loads ? 6 : 2);
    QCOMPARE(m_window->windowTitle(),
             files.size() > 1 ? texts::oneFileAtATimeCaption() : texts::countCaption(loads ? 6 : 2));
    QCOMPARE(child<QLineEdit>("Pfad")->text(), loads ? QDir::toNativeSeparators(m_dir->filePath("other.cfg")) : path);
    if (!loads)
        QCOMPARE(field(8)->text(), fieldText);
}

void TestCommands::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display"); // Qt may open its platform; else there is no display at all
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // how the answer starts: on the standard output, or a line of the error output

    QTest::newRow("--help") << QStringList{"--help"} << false << 0 << "Aufruf: morvella [DATEI]";
    QTest::newRow("-h") << QStringList{"-h"} << false << 0 << "Aufruf: morvella [DATEI]";
    QTest::newRow("--version") << QStringList{"--version"} << false << 0 << "Morvella V1.1";
    QTest::newRow("-v with a file") << QStringList{"particle.cfg", "-v"} << false << 0 << "Morvella V1.1";
    QTest::newRow("an unknown option") << QStringList{"--bunt"} << true << 2
                                       << "morvella: unbekannte Option \u201E--bunt\u201C";
    QTest::newRow("two files") << QStringList{"a.cfg", "b.cfg"} << true << 2 << "morvella: nur eine Datei";
    QTest::newRow("an unknown option, no display") << QStringList{"--bunt"} << false << 2
                                                   << "morvella: unbekannte Option \u201E--bunt\u201C";
    QTest::newRow("two files, no display") << QStringList{"a.cfg", "b.cfg"} << false << 2 << "morvella: nur eine Datei";
    // Qt's own options are Qt's, before Qt has seen them too.
    QTest::newRow("Qt's options and two files, no display")
        << QStringList{"-style", "fusion", "--platformtheme", "none", "-reverse", "a.cfg", "b.cfg"} << false << 2
        << "morvella: nur eine Datei";
    QTest::newRow("after --, an option is a file") << QStringList{"a.cfg", "--", "--bunt"} << false << 2
                                                   << "morvella: nur eine Datei";
    QTest::newRow("--check without a file") << QStringList{"--check"} << false << 3
                                            << "morvella: \u201E--check\u201C prüft genau eine Datei";
    QTest::newRow("--check with two files") << QStringList{"--check", "a.cfg", "b.cfg"} << false << 3
                                            << "morvella: \u201E--check\u201C prüft genau eine Datei";
}

#ifdef Q_OS_WIN
namespace {

// The shown top-level window of process `pid` with the title `title`, or none.
HWND shownWindow(DWORD pid, const QString &title)
{
    struct Search
    {
        DWORD pid;
        std::wstring title;
        HWND found;
    } search{pid, title.toStdWString(), nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            Search &s = *reinterpret_cast<Search *>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t text[256] = {};
            GetWindowTextW(window, text, 256);
            if (owner != s.pid || !IsWindowVisible(window) || s.title != text)
                return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace
#endif

// The program answers --help and --version in German and ends, also where
// no display can be opened; what it cannot follow it says, and ends. On
// Windows, where a player who dropped two files onto the program has no
// console, a message box says it too, and the program ends once it is closed.
void TestCommands::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, exitCode);
    QFETCH(QString, output);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
#ifndef Q_OS_WIN
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Without a display, Qt's default platform finds none, as in a console without a desktop.
    if (display)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    else
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
#endif
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(MORVELLA_PROGRAM), arguments);
#ifdef Q_OS_WIN
    // The check answers build scripts, on their console alone: it shows no
    // box, and ends without one being closed.
    if (exitCode != 0 && !arguments.contains(QLatin1String("--check"))) {
        HWND box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownWindow(DWORD(program.processId()), texts::title())) != nullptr, 30000);
        // The program waits for the player to read it.
        QTest::qWait(200);
        QCOMPARE(program.state(), QProcess::Running);
        PostMessageW(box, WM_CLOSE, 0, 0);
    }
#endif
    QVERIFY(program.waitForFinished(30000));
    const QString said = QString::fromUtf8(program.readAllStandardOutput());
    const QString complained = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    // Qt may warn about its platform before the program's own line.
    const bool complaint = complained.startsWith(output) || complained.contains(QLatin1Char('\n') + output);
    QVERIFY2(exitCode == 0 ? said.startsWith(output) : said.isEmpty() && complaint, qPrintable(said + complained));
}

namespace {

// A second name for the file at `path`; false where the system refuses one.
bool hardLink(const QString &path, const QString &link)
{
#ifdef Q_OS_WIN
    return CreateHardLinkW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(link).utf16()),
                           reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()), nullptr);
#else
    return ::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()) == 0;
#endif
}

} // namespace

void TestCommands::everySpellingMeetsTheGuard_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<int>("badLine"); // where the load stops: 3 leaves no entry, 47 the 44 before it

    QStringList spellings{"dots", "link"};
#ifdef Q_OS_WIN
    // Windows resolves names further: letter case, the dots and blanks that
    // end a name, 8.3 short names and every drive that maps the folder.
    spellings << "case" << "trailing dot" << "blank and dot" << "short name" << "drive" << "drive Z" << "slashes";
#else
    spellings << "double slash" << "symbolic link" << "linked folder";
#endif
    for (const QString &spelling : spellings) {
        QTest::addRow("%s, no entry read", qPrintable(spelling)) << spelling << 3;
        QTest::addRow("%s, 44 entries read", qPrintable(spelling)) << spelling << 47;
    }
}

// A file whose load stopped at a line, then the same file typed otherwise
// into the path box, then "Speichern": the guard's question, whose default is
// Nein, and Nein leaves the file byte for byte. The backup is there, so no
// other question comes between.
void TestCommands::everySpellingMeetsTheGuard()
{
    QFETCH(QString, spelling);
    QFETCH(int, badLine);

    const QByteArray bytes = gameSizedFile(badLine);
    QDir folder(m_dir->path());
    QVERIFY(folder.mkdir("game"));
    const QString path = folder.filePath("game/template.cfg");
    QVERIFY(writeFile(path, bytes));
    QVERIFY(writeFile(path + ".orig", bytes));
    load(path);
    QCOMPARE(m_window->table().entryCount(), badLine - 3);

    QString other;
    if (spelling == "dots") {
        other = folder.filePath("game/../game/./template.cfg");
    } else if (spelling == "link") {
        other = folder.filePath("twin.cfg");
        if (!hardLink(path, other))
            QSKIP("the file system refuses a hard link here");
    } else if (spelling == "double slash") {
        other = m_dir->path() + "//game//template.cfg";
    } else if (spelling == "symbolic link") {
        other = folder.filePath("link.cfg");
        QVERIFY(QFile::link(path, other));
    } else if (spelling == "linked folder") {
        QVERIFY(QFile::link(folder.filePath("game"), folder.filePath("elsewhere")));
        other = folder.filePath("elsewhere/template.cfg");
    } else if (spelling == "case") {
        other = folder.filePath("GAME/Template.CFG");
    } else if (spelling == "trailing dot") {
        other = path + ".";
    } else if (spelling == "blank and dot") {
        other = path + " .";
    } else if (spelling == "slashes") {
        other = QDir::toNativeSeparators(folder.path()) + "/game\\template.cfg";
    } else if (spelling == "short name") {
#ifdef Q_OS_WIN
        const QString longPath = folder.filePath("game/particle_template.cfg");
        QVERIFY(QFile::rename(path, longPath));
        QVERIFY(QFile::rename(path + ".orig", longPath + ".orig"));
        load(longPath);
        wchar_t shortName[MAX_PATH];
        const DWORD length = GetShortPathNameW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(longPath).utf16()),
                                               shortName, MAX_PATH);
        other = QString::fromWCharArray(shortName, int(length));
        if (length == 0 || other.endsWith("particle_template.cfg", Qt::CaseInsensitive))
            QSKIP("the file system gives no short names here");
#endif
    } else if (spelling == "drive" || spelling == "drive Z") {
        // The Wine tests map the temporary folder as a drive of its own (T:),
        // and Z: maps the whole Unix file system.
        const QString variable = spelling == "drive" ? "MORVELLA_TEMP_DRIVE" : "MORVELLA_TEMP_UNIX";
        if (qEnvironmentVariableIsEmpty(qPrintable(variable)))
            QSKIP(qPrintable("needs another drive for the temporary folder, named in " + variable
                             + "; scripts/wine-check.sh maps one"));
        const QString relative = QDir(QDir::tempPath()).relativeFilePath(path);
        other = (spelling == "drive" ? qEnvironmentVariable("MORVELLA_TEMP_DRIVE") + "/"
                                     : "Z:" + qEnvironmentVariable("MORVELLA_TEMP_UNIX") + "/")
                + relative;
    }
    const QString loaded = m_window->currentPath();
    const QByteArray before = readAll(loaded);
    QVERIFY(QFileInfo::exists(other));
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);

    QLineEdit *box = child<QLineEdit>("Pfad");
    box->selectAll();
    QTest::keyClicks(box, other);
    m_dialogs->answers = {Answer::No};
    action("speichern")->trigger();

    QCOMPARE(m_dialogs->asked.size(), 1);
    const Dialogs::Question &q = m_dialogs->asked.first();
    QCOMPARE(q.text, texts::partialSaveQuestion(badLine));
    QCOMPARE(q.defaultAnswer, Answer::No);
    QCOMPARE(readAll(loaded), before);
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    QCOMPARE(QDir(folder.filePath("game")).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestCommands::saveOverAnotherFile_data()
{
    QTest::addColumn<int>("badLine"); // of file A; 0: it reads in full
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("asked");  // "discard", "close", "not loaded", "partial"
    QTest::addColumn<QString>("written");    // the file a save changed: "A", "B", "new" or ""

    // Steps: "edit", "type F" (F is A, B or new.cfg), "go", "change F"
    // (Pfad ändern), "save", "saveas F", "close". A and B both exist with a
    // backup beside them; new.cfg does not.
    using L = QStringList;
    using A = QList<Answer>;
    QTest::newRow("Go on B, edits kept with Nein, Speichern saves A")
        << 0 << L{"edit", "type B", "go", "save"} << A{Answer::No} << L{"discard"} << "A";
    QTest::newRow("Go on B, edits kept with Nein, B typed again, Speichern")
        << 0 << L{"edit", "type B", "go", "type B", "save"} << A{Answer::No, Answer::No} << L{"discard", "not loaded"}
        << "";
    QTest::newRow("partial load, B typed, Speichern") << 47 << L{"type B", "save"} << A{Answer::No} << L{"not loaded"}
                                                      << "";
    QTest::newRow("no entry read, B typed, Speichern") << 3 << L{"type B", "save"} << A{Answer::No} << L{"not loaded"}
                                                       << "";
    QTest::newRow("partial load, B chosen with Pfad ändern, Speichern")
        << 47 << L{"change B", "save"} << A{Answer::No} << L{"not loaded"} << "";
    QTest::newRow("loaded unedited, B typed, closed with Ja")
        << 0 << L{"type B", "close"} << A{Answer::Yes, Answer::No} << L{"close", "not loaded"} << "";
    QTest::newRow("B typed, Ja to the question writes B") << 0 << L{"type B", "save"} << A{Answer::Yes}
                                                          << L{"not loaded"} << "B";
    QTest::newRow("partial load, Speichern unter onto a hard link of it")
        << 47 << L{"saveas link"} << A{Answer::No} << L{"partial"} << "";
    // Nothing new is asked where nothing is lost.
    QTest::newRow("a new name") << 0 << L{"edit", "type new.cfg", "save"} << A{} << L{} << "new";
    QTest::newRow("back to the loaded file") << 0 << L{"change B", "change A", "edit", "save"} << A{} << L{} << "A";
    QTest::newRow("Speichern unter onto B: its own dialog asked") << 0 << L{"saveas B"} << A{} << L{} << "B";
    QTest::newRow("saved as B, then Speichern there again")
        << 0 << L{"saveas B", "edit", "save"} << A{} << L{} << "B";
}

// The path box is where the next save goes; a table is never written over
// another existing file, nor one by another name, without a question whose
// default is Nein.
void TestCommands::saveOverAnotherFile()
{
    QFETCH(int, badLine);
    QFETCH(QStringList, steps);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, asked);
    QFETCH(QString, written);

    const QString a = m_dir->filePath("a.cfg");
    const QString b = m_dir->filePath("b.cfg");
    const QString fresh = m_dir->filePath("new.cfg");
    const QString link = m_dir->filePath("a-link.cfg");
    const QByteArray aBytes = gameSizedFile(badLine), bBytes = gameSizedFile(30);
    for (const auto &[path, bytes] : {std::pair{a, aBytes}, std::pair{b, bBytes}})
        QVERIFY(writeFile(path, bytes) && writeFile(path + ".orig", bytes));
    load(a);
    const auto file = [&](const QString &word) {
        return word == "A" ? a : word == "B" ? b : word == "link" ? link : fresh;
    };

    QLineEdit *box = child<QLineEdit>("Pfad");
    m_dialogs->answers = answers;
    for (const QString &step : steps) {
        const QString word = step.section(' ', 1);
        if (step == "edit") {
            field(8)->selectAll();
            QTest::keyClicks(field(8), "7");
        } else if (step.startsWith("type")) {
            box->selectAll();
            QTest::keyClicks(box, file(word));
        } else if (step == "go") {
            QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
            // Nein keeps the edits, and the box names their file again.
            QCOMPARE(box->text(), a);
            QCOMPARE(m_window->currentPath(), a);
        } else if (step.startsWith("change")) {
            m_dialogs->fileNames = {file(word)};
            action("change")->trigger();
        } else if (step == "save") {
            action("speichern")->trigger();
        } else if (step.startsWith("saveas")) {
            if (word == "link" && !hardLink(a, link))
                QSKIP("the file system refuses a hard link here");
            m_dialogs->fileNames = {file(word)};
            action("saveas")->trigger();
        } else if (step == "close") {
            QVERIFY(!m_window->close());
            QVERIFY(m_window->isVisible());
        }
    }

    QStringList kinds;
    for (const Dialogs::Question &q : m_dialogs->asked) {
        if (q.text == texts::saveQuestion())
            kinds.append("close");
        else if (q.text.startsWith("Die Änderungen an"))
            kinds.append("discard");
        else if (q.text == texts::notLoadedSaveQuestion(b, a))
            kinds.append("not loaded");
        else if (q.text == texts::partialSaveQuestion(badLine))
            kinds.append("partial");
        else
            kinds.append(q.text);
        // Every question whose Ja destroys something has Nein as its default.
        if (q.text != texts::saveQuestion())
            QCOMPARE(q.defaultAnswer, Answer::No);
    }
    QCOMPARE(kinds, asked);
    QVERIFY(m_dialogs->answers.isEmpty());
    QCOMPARE(readAll(a), written == "A" ? particleText(m_window->table()) : aBytes);
    QCOMPARE(readAll(b), written == "B" ? particleText(m_window->table()) : bBytes);
    QCOMPARE(readAll(fresh), written == "new" ? particleText(m_window->table()) : QByteArray("<missing>"));
    if (QFileInfo::exists(link))
        QCOMPARE(readAll(link), aBytes);
}

// The question in a real message box: Return is Nein, and B stays as it was.
void TestCommands::notLoadedQuestionInARealMessageBox()
{
    const QString a = m_dir->filePath("a.cfg");
    const QString b = m_dir->filePath("b.cfg");
    QVERIFY(writeFile(a, gameSizedFile()) && writeFile(b, gameSizedFile(30)) && writeFile(b + ".orig", "; old\r\n"));
    RealEditor editor;
    QVERIFY(QTest::qWaitForWindowExposed(&editor.window));
    editor.load(a);
    auto *box = editor.window.findChild<QLineEdit *>("Pfad");
    box->selectAll();
    QTest::keyClicks(box, b);

    const NextMessageBox shown("Return");
    editor.window.findChild<QAction *>("speichern")->trigger();

    QCOMPARE(shown.title, QStringLiteral("Achtung"));
    QCOMPARE(shown.text, QStringLiteral("Die Datei %1 wurde nicht geladen und wird durch die Einträge aus %2 ersetzt. "
                                        "Trotzdem speichern ?")
                             .arg(QDir::toNativeSeparators(b), QDir::toNativeSeparators(a)));
    QStringList buttons = shown.buttons;
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Ja", "Nein"}));
    QCOMPARE(readAll(b), gameSizedFile(30));
}

// GTA III's file through the window, as the check of the Windows program
// edits it: two values typed, "Speichern" with its backup, then "Speichern
// unter"; both write GTA III's lines, byte for byte the expected file.
void TestCommands::gta3FileEditedAndSaved()
{
    const QString path = copyFixture("gta3_layout.cfg");
    load(path);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   68 Einträge gefunden"));
    QCOMPARE(m_window->table().game(), GameId::Gta3);
    QCOMPARE(field(index(Col::Flags))->text(), QStringLiteral("260"));
    QCOMPARE(field(index(Col::CreateRange))->text(), QStringLiteral("30"));
    QCOMPARE(field(index(Col::StretchX))->text(), QStringLiteral("0"));
    for (const auto &[column, text] : {std::pair{Col::ColourR, "200"}, std::pair{Col::ColourFadeTime, "450"}}) {
        field(index(column))->selectAll();
        QTest::keyClicks(field(index(column)), text);
    }

    m_dialogs->answers = {Answer::Yes}; // the backup
    action("speichern")->trigger();
    QCOMPARE(readAll(path), readAll(MORVELLA_FIXTURES "/gta3_edited.cfg"));
    QCOMPARE(readAll(path + ".orig"), readAll(MORVELLA_FIXTURES "/gta3_layout.cfg"));

    const QString copy = m_dir->filePath("copy.cfg");
    m_dialogs->fileNames = {copy};
    action("saveas")->trigger();
    QCOMPARE(readAll(copy), readAll(MORVELLA_FIXTURES "/gta3_edited.cfg"));
    QCOMPARE(m_window->table().game(), GameId::Gta3);
}

namespace {

// Runs `change` as another program would: in a process of its own, where
// the system can start one from here. Returns what `change` returned, or -1.
int asAnotherProgram(const std::function<bool()> &change)
{
#ifdef Q_OS_WIN
    return change() ? 0 : 1;
#else
    return runInChild([] { return true; }, [&change] { return change() ? 0 : 1; });
#endif
}

// The game-shaped file with one value changed by another program, at the same size.
QByteArray changedByAnotherProgram(QByteArray bytes)
{
    const qsizetype at = bytes.indexOf("\t255\t");
    bytes[at + 1] = '1';
    return bytes;
}

} // namespace

void TestCommands::anotherProgramChangedTheFile_data()
{
    QTest::addColumn<QString>("change");  // "replaced" by a new file, or written "in place"
    QTest::addColumn<QString>("command"); // "speichern", "saveas" onto the file, or "close" answered Ja
    QTest::addColumn<Answer>("answer");   // to the question that the file was changed

    for (const char *change : {"replaced", "in place"}) {
        for (const char *command : {"speichern", "saveas", "close"})
            QTest::addRow("%s, %s, Nein", change, command) << change << command << Answer::No;
        QTest::addRow("%s, speichern, Ja", change) << change << "speichern" << Answer::Yes;
    }
}

// Another program changes the file between its load and a save: the caption
// tells it once the window is active again, the save asks, Nein leaves that
// program's bytes and "Go" loads them after the question before the edits are
// dropped.
void TestCommands::anotherProgramChangedTheFile()
{
    QFETCH(QString, change);
    QFETCH(QString, command);
    QFETCH(Answer, answer);

    const QString path = copyFixture("vicecity_shipped_like.cfg");
    const QByteArray before = readAll(path);
    load(path);
    field(8)->selectAll();
    QTest::keyClicks(field(8), "7");

    const QByteArray theirs = changedByAnotherProgram(before);
    QCOMPARE(theirs.size(), before.size());
    const QDateTime modified = QFileInfo(path).lastModified();
    {
        // The user goes to the other program's window, changes the file
        // there and comes back: where the system's watcher misses the change
        // (Windows', for a file written in place at its old size and time),
        // the window compares the file once it is active again.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(asAnotherProgram([&] {
                     return change == QLatin1String("replaced") ? replaceFile(path, theirs)
                                                                : overwriteInPlace(path, theirs);
                 }),
                 0);
        if (change == QLatin1String("in place"))
            QCOMPARE(QFileInfo(path).lastModified(), modified);
    }
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTRY_COMPARE(m_window->windowTitle(), texts::countCaption(83) + texts::changedFileNotice());

    m_dialogs->answers = {answer, Answer::Yes}; // then Ja to the backup question
    if (command == QLatin1String("close")) {
        m_dialogs->answers.prepend(Answer::Yes);
        QVERIFY(!m_window->close());
    } else if (command == QLatin1String("saveas")) {
        m_dialogs->fileNames = {path};
        action("saveas")->trigger();
    } else {
        action("speichern")->trigger();
    }
    const Dialogs::Question &q = m_dialogs->asked.value(command == QLatin1String("close") ? 1 : 0);
    QCOMPARE(q.text, QStringLiteral("Die Datei wurde nach dem Laden von einem anderen Programm geändert. "
                                    "Trotzdem speichern ?"));
    QCOMPARE(q.buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(q.defaultAnswer, Answer::No);
    if (answer == Answer::Yes) {
        QCOMPARE(readAll(path), particleText(m_window->table()));
        QCOMPARE(readAll(path + ".orig"), theirs);
        QTRY_COMPARE(m_window->windowTitle(), texts::countCaption(83));
        return;
    }
    QCOMPARE(readAll(path), theirs);
    QVERIFY(!QFile::exists(path + ".orig"));
    QVERIFY(m_window->windowTitle().endsWith(texts::changedFileNotice()));

    m_dialogs->asked.clear();
    m_dialogs->answers = {Answer::Yes};
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(m_dialogs->asked.size(), 1);
    QCOMPARE(m_dialogs->asked.first().text, texts::discardQuestion(1));
    QCOMPARE(m_window->windowTitle(), texts::countCaption(83));
    QCOMPARE(particleText(m_window->table()), [&] {
        ParticleTable table;
        Row row{};
        readParticleText(table, row, theirs);
        return particleText(table);
    }());
}

void TestCommands::backupIsTheOldFileByteForByte_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray game = readAll(QStringLiteral(MORVELLA_FIXTURES "/vicecity_shipped_like.cfg"));
    QTest::newRow("LF, as the game's own file") << QByteArray(game).replace("\r\n", "\n");
    // The game reads the first comment and the line after it as one.
    QByteArray loneCr = game;
    loneCr.remove(loneCr.indexOf("\r\n") + 1, 1);
    QTest::newRow("a lone CR") << loneCr;
}

// The first save's backup is the old file as it was, so that copying it back
// gives the game what it read before.
void TestCommands::backupIsTheOldFileByteForByte()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, bytes));
    load(path);
    field(8)->selectAll();
    QTest::keyClicks(field(8), "7");
    m_dialogs->answers = {Answer::Yes};
    action("speichern")->trigger();

    QCOMPARE(m_dialogs->asked.size(), 1);
    QCOMPARE(m_dialogs->asked.first().text, texts::backupQuestion());
    QCOMPARE(readAll(path), particleText(m_window->table()));
    QCOMPARE(readAll(path + ".orig"), bytes);
}

// A link where the backup belongs is no backup, whatever it leads to: the
// question comes, and Ja stops at the link with the reason in the caption.
void TestCommands::linkAtTheBackupsNameIsRefused()
{
#ifdef Q_OS_UNIX
    const QString path = copyFixture("vicecity_shipped_like.cfg");
    const QByteArray before = readAll(path);
    const QString target = m_dir->filePath("other.cfg");
    const QByteArray theirs = "; another file\r\n";
    QVERIFY(writeFile(target, theirs));
    QVERIFY(QFile::link(target, path + ".orig"));
    load(path);
    field(8)->selectAll();
    QTest::keyClicks(field(8), "7");
    m_dialogs->answers = {Answer::Yes};
    action("speichern")->trigger();

    QCOMPARE(m_dialogs->asked.size(), 1);
    QCOMPARE(m_dialogs->asked.first().text, texts::backupQuestion());
    QCOMPARE(m_window->windowTitle(), texts::backupFailureCaption(FileError::NotRegularFile));
    QCOMPARE(readAll(path), before);
    QCOMPARE(readAll(target), theirs);
    QVERIFY(QFileInfo(path + ".orig").isSymLink());
#else
    QSKIP("on Windows QFile::link() makes a shortcut (.lnk), not a symbolic link");
#endif
}

void TestCommands::returnAtTheCloseQuestionKeepsAnUntouchedFile_data()
{
    QTest::addColumn<bool>("typedBack"); // a value edited and typed back to what the file holds

    QTest::newRow("untouched") << false;
    QTest::newRow("edited and typed back") << true;
}

// With no change in the table, Return at the close question is Nein: the
// file keeps its comments and no backup is made.
void TestCommands::returnAtTheCloseQuestionKeepsAnUntouchedFile()
{
    QFETCH(bool, typedBack);
    const QString path = copyFixture("vicecity_shipped_like.cfg");
    const QByteArray before = readAll(path);
    RealEditor editor;
    QVERIFY(QTest::qWaitForWindowExposed(&editor.window));
    editor.load(path);
    if (typedBack) {
        auto *value = editor.window.findChild<QLineEdit *>("dat(8)");
        const QString text = value->text();
        value->selectAll();
        QTest::keyClicks(value, "7");
        value->selectAll();
        QTest::keyClicks(value, text);
    }
    QVERIFY(!editor.window.document().isModified());

    const NextMessageBox box(QStringLiteral("Return"));
    QVERIFY(editor.window.close());
    QCOMPARE(box.text, texts::saveQuestion());
    QVERIFY(!editor.window.isVisible());
    QCOMPARE(readAll(path), before);
    QVERIFY(!QFile::exists(path + ".orig"));
}

void TestCommands::tooLargeFileIsRefusedUnread_data()
{
    QTest::addColumn<QString>("road"); // "Go", "Öffnen", "drop" or "command line"

    for (const char *road : {"Go", "Öffnen", "drop", "command line"})
        QTest::newRow(road) << QString::fromUtf8(road);
}

// A file of 2 GB, sparse, is refused by every road before it is read: with
// far less address space left than its size, the load still says that it is
// too large, not that memory ran out.
void TestCommands::tooLargeFileIsRefusedUnread()
{
    QFETCH(QString, road);
    const QString path = m_dir->filePath("huge.cfg");
    {
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.write(";  particle.cfg\r\n") > 0);
        if (!huge.resize(qint64(2) << 30))
            QSKIP("this file system has no room for a sparse file of 2 GB");
    }
    load(copyFixture("two_entries.cfg"));

    const auto loadHuge = [this, &road, &path] {
        if (road == QLatin1String("Go")) {
            load(path);
        } else if (road == QLatin1String("Öffnen")) {
            m_dialogs->fileNames = {path};
            action("open")->trigger();
        } else if (road == QLatin1String("drop")) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            const QPoint at = m_window->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(m_window.get(), &enter);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(m_window.get(), &drop);
        } else {
            m_window->loadPath(path);
        }
        const QString caption = texts::countCaption(0) + texts::readFailureSuffix(0, FileError::FileTooLarge);
        return m_window->windowTitle() == caption && m_window->table().entryCount() == 0 ? 0 : 1;
    };
#if defined(Q_OS_WIN) || defined(__SANITIZE_ADDRESS__)
    // No address space limit here: the caption tells the refusal all the same.
    QCOMPARE(loadHuge(), 0);
#else
    const qsizetype used = addressSpace();
    if (used < 0)
        QSKIP("no /proc/self/statm to measure the address space");
    QCOMPARE(runWithAddressSpaceLimit(used + 512 * 1024 * 1024, loadHuge), 0);
#endif
}

// After a load of a missing file, "Speichern" would write a file with no
// entries, and the game would have no particles: it asks first, default Nein.
void TestCommands::saveOfNoEntriesAsks()
{
    const QString path = m_dir->filePath("particle.cfg");
    load(path);
    m_dialogs->answers = {Answer::No};
    action("speichern")->trigger();
    QCOMPARE(m_dialogs->asked.size(), 1);
    QCOMPARE(m_dialogs->asked.first().text, texts::emptySaveQuestion());
    QCOMPARE(m_dialogs->asked.first().defaultAnswer, Answer::No);
    QVERIFY(!QFile::exists(path));

    m_dialogs->answers = {Answer::Yes};
    action("speichern")->trigger();
    QCOMPARE(readAll(path), particleText(m_window->table()));
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
