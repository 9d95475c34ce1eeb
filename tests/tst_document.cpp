#include "document.h"
#include "entryedits.h"
#include "findingsmodel.h"
#include "fakedialogs.h"
#include "gamereader.h"
#include "particlefile.h"
#include "testfiles.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace morvella;
using Answer = Dialogs::Answer;

Q_DECLARE_METATYPE(Dialogs::Answer)
Q_DECLARE_METATYPE(morvella::GameId)
Q_DECLARE_METATYPE(morvella::Col)

namespace {

// Three entries; column 0 holds 10, 11, 12, column 1 20, 21, 22.
const QByteArray kFull = "; particle types\r\nA 10 20\r\nB 11 21\r\nC 12 22\r\n";
// Five entries, of which a template's placeholder on line 4 lets only two be read.
const QByteArray kPartial = "; template\r\nA 1\r\nB 2\r\nC {RED} 3\r\nD 4\r\nE 5\r\n";
// What another program makes of a file: one digit changed, so that the size stays.
QByteArray changedByAnotherProgram(QByteArray bytes)
{
    const qsizetype digit = bytes.lastIndexOf('2');
    bytes[digit] = '9';
    return bytes;
}

// What the main window does when it is active again, as after the user
// changed the file in another program. Windows' watcher compares a file's
// time and size, so a file written in place at both shows there only then;
// inotify reports every write, so elsewhere the watcher tells by itself.
void lookAgain(Document &document)
{
#ifdef Q_OS_WIN
    document.checkTableFile();
#else
    Q_UNUSED(document)
#endif
}

} // namespace

class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editSequences_data();
    void editSequences();
    void discardQuestion_data();
    void discardQuestion();
    void manyEditsStaySparse();
    void signalsTellWhatChanged();
    void severalValuesAreOneEdit();
    void changeElsewhereShows_data();
    void changeElsewhereShows();
    void gameOfTheFile_data();
    void gameOfTheFile();
    void gta3EditChangesOnlyThatValue_data();
    void gta3EditChangesOnlyThatValue();
    void history_data();
    void history();
    void pasteOneLine_data();
    void pasteOneLine();
    void pasteSeveralLines();
    void takeValuesOfOneGroup();
    void findingsFollowTheDocument();
    void eachTokenStandsAgainAlone();

private:
    QString file(const QString &name) const;
    QByteArray readAll(const QString &name) const { return ::readAll(file(name)); }
    // The kind of each question asked: "backup", "partial N", "unread", "not loaded", "changed", "empty" or
    // "discard N".
    QStringList askedKinds() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeDialogs> m_dialogs;
};

QString TestDocument::file(const QString &name) const
{
    return m_dir->filePath(name);
}

QStringList TestDocument::askedKinds() const
{
    QStringList kinds;
    for (const Dialogs::Question &q : m_dialogs->asked) {
        QString kind = q.text;
        if (q.text == texts::backupQuestion())
            kind = QStringLiteral("backup");
        else if (q.text == texts::unreadSaveQuestion())
            kind = QStringLiteral("unread");
        else if (q.text == texts::changedFileQuestion())
            kind = QStringLiteral("changed");
        else if (q.text == texts::emptySaveQuestion())
            kind = QStringLiteral("empty");
        else if (q.text.contains(QStringLiteral(" wurde nicht geladen und wird durch die Einträge aus ")))
            kind = QStringLiteral("not loaded");
        for (int n = 0; n < 10; ++n) {
            if (q.text == texts::partialSaveQuestion(n))
                kind = QStringLiteral("partial %1").arg(n);
            if (q.text == texts::discardQuestion(n))
                kind = QStringLiteral("discard %1").arg(n);
        }
        kinds.append(kind);
    }
    return kinds;
}

void TestDocument::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_dialogs = std::make_unique<FakeDialogs>();
    for (const auto &[name, bytes] : {std::pair{"particle.cfg", kFull}, std::pair{"partial.cfg", kPartial}}) {
        for (const QString &path : {file(name), file(name) + ".orig"}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
    }
}

void TestDocument::cleanup()
{
    m_dialogs.reset();
    m_dir.reset();
}

void TestDocument::editSequences_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<Answer>>("answers"); // to the questions, in turn
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("fileValue"); // what the file held at (1, 0), if it changed
    QTest::addColumn<int>("changedEntries");
    QTest::addColumn<QStringList>("intact"); // files that must hold their old bytes

    // Steps: "open F" sets the path and loads; "path F" only sets the path;
    // "edit S C V"; "save" is "Speichern", "saveas" "Speichern unter" to the
    // path set; "remove F" deletes a file; "hardlink F G" and "symlink F G"
    // give F another name G; "replace F" and "overwrite F" are another
    // program's change of F (changedByAnotherProgram) by a new file in its
    // place or in place, at the same size and time, and "touch F" changes its
    // time alone. F is a file in the test's folder.
    using L = QStringList;
    using A = QList<Answer>;
    const L both = {"particle.cfg", "partial.cfg"};
    const L full = {"particle.cfg"};
    const L part = {"partial.cfg"};

    QTest::newRow("edit") << L{"open particle.cfg", "edit 1 0 42"} << A{} << L{} << "10" << 1 << both;
    QTest::newRow("edit back") << L{"open particle.cfg", "edit 1 0 42", "edit 1 0 10"} << A{} << L{} << "" << 0
                               << both;
    QTest::newRow("edit twice keeps what the file holds")
        << L{"open particle.cfg", "edit 1 0 42", "edit 1 0 43"} << A{} << L{} << "10" << 1 << both;
    QTest::newRow("one of two values back")
        << L{"open particle.cfg", "edit 1 0 42", "edit 1 1 7", "edit 1 0 10"} << A{} << L{} << "" << 1 << both;
    QTest::newRow("two entries") << L{"open particle.cfg", "edit 1 0 42", "edit 3 1 7"} << A{} << L{} << "10" << 2
                                 << both;
    QTest::newRow("the same value is no change") << L{"open particle.cfg", "edit 2 1 21"} << A{} << L{} << "" << 0
                                                 << both;
    QTest::newRow("slot 0 is no entry") << L{"edit 0 0 42", "open particle.cfg", "edit 0 1 7"} << A{} << L{} << ""
                                        << 0 << both;
    QTest::newRow("save") << L{"open particle.cfg", "edit 1 0 42", "save"} << A{} << L{} << "" << 0 << part;
    QTest::newRow("edit after a save counts from the saved value")
        << L{"open particle.cfg", "edit 1 0 42", "save", "edit 1 0 10"} << A{} << L{} << "42" << 1 << part;
    QTest::newRow("failed save") << L{"open particle.cfg", "edit 1 0 42", "path no-folder/particle.cfg", "save"}
                                 << A{} << L{} << "10" << 1 << both;
    QTest::newRow("failed save as") << L{"open particle.cfg", "edit 1 0 42", "path no-folder/x.cfg", "saveas"}
                                    << A{} << L{} << "10" << 1 << both;
    QTest::newRow("save as elsewhere") << L{"open particle.cfg", "edit 1 0 42", "path copy.cfg", "saveas"} << A{}
                                       << L{} << "" << 0 << both;
    QTest::newRow("load") << L{"open particle.cfg", "edit 1 0 42", "open particle.cfg"} << A{} << L{} << "" << 0
                          << both;
    QTest::newRow("failed load") << L{"open particle.cfg", "edit 1 0 42", "open missing.cfg"} << A{} << L{} << ""
                                 << 0 << both;

    // The table holds only part of partial.cfg: a save over it asks, and Nein writes nothing.
    QTest::newRow("partial load, Nein") << L{"open partial.cfg", "save"} << A{Answer::No} << L{"partial 4"} << ""
                                        << 0 << both;
    QTest::newRow("partial load, Escape") << L{"open partial.cfg", "save"} << A{Answer::Cancel} << L{"partial 4"}
                                          << "" << 0 << both;
    QTest::newRow("partial load, Ja, and it asks again")
        << L{"open partial.cfg", "save", "save"} << A{Answer::Yes, Answer::No} << L{"partial 4", "partial 4"} << ""
        << 0 << full;
    QTest::newRow("partial load, edits kept by Nein")
        << L{"open partial.cfg", "edit 1 0 42", "save"} << A{Answer::No} << L{"partial 4"} << "1" << 1 << both;
    QTest::newRow("partial load, Speichern unter onto it")
        << L{"open partial.cfg", "path copy.cfg", "path partial.cfg", "saveas"} << A{Answer::No} << L{"partial 4"}
        << "" << 0 << both;
    QTest::newRow("partial load, path away and back")
        << L{"open partial.cfg", "path new.cfg", "path partial.cfg", "save"} << A{Answer::No} << L{"partial 4"} << ""
        << 0 << both;
    QTest::newRow("partial load, saved elsewhere and back")
        << L{"open partial.cfg", "path copy.cfg", "saveas", "path partial.cfg", "save"} << A{Answer::No}
        << L{"partial 4"} << "" << 0 << both;
    QTest::newRow("partial load, the same file by another name")
        << L{"open partial.cfg", "path ./partial.cfg", "save"} << A{Answer::No} << L{"partial 4"} << "" << 0 << both;
    QTest::newRow("partial load, another file: not loaded, Nein")
        << L{"open partial.cfg", "path particle.cfg", "save"} << A{Answer::No} << L{"not loaded"} << "" << 0 << both;
    QTest::newRow("partial load, file gone since") << L{"open partial.cfg", "remove partial.cfg", "save"} << A{}
                                                   << L{} << "" << 0 << full;
    QTest::newRow("partial load, then a good load")
        << L{"open partial.cfg", "open particle.cfg", "path partial.cfg", "save"} << A{Answer::Yes}
        << L{"not loaded"} << "" << 0 << full;

    // The table holds another file's entries: a save over an existing file it
    // was not read from asks, by whatever name; new names and the files this
    // document wrote do not.
    QTest::newRow("another file, Nein") << L{"open particle.cfg", "path partial.cfg", "save"} << A{Answer::No}
                                        << L{"not loaded"} << "" << 0 << both;
    QTest::newRow("another file, Ja") << L{"open particle.cfg", "path partial.cfg", "save"} << A{Answer::Yes}
                                      << L{"not loaded"} << "" << 0 << full;
    QTest::newRow("another file, edits kept by Nein")
        << L{"open particle.cfg", "edit 1 0 42", "path partial.cfg", "save"} << A{Answer::No} << L{"not loaded"}
        << "10" << 1 << both;
    QTest::newRow("another file, Speichern unter: its dialog asked already")
        << L{"open particle.cfg", "path partial.cfg", "saveas"} << A{} << L{} << "" << 0 << full;
    QTest::newRow("a new name, then saved there again")
        << L{"open particle.cfg", "path new.cfg", "save", "save"} << A{Answer::No} << L{"backup"} << "" << 0 << both;
    QTest::newRow("saved as, then saved there again")
        << L{"open particle.cfg", "path copy.cfg", "saveas", "save"} << A{Answer::No} << L{"backup"} << "" << 0
        << both;
    QTest::newRow("back to the loaded file") << L{"open particle.cfg", "path copy.cfg", "path ./particle.cfg", "save"}
                                             << A{} << L{} << "" << 0 << part;
    QTest::newRow("a file saved before the last load") << L{"open particle.cfg", "path copy.cfg", "saveas",
                                                            "open partial.cfg", "open particle.cfg", "path copy.cfg",
                                                            "save"}
                                                       << A{Answer::No} << L{"not loaded"} << "" << 0 << both;
#ifdef Q_OS_UNIX
    QTest::newRow("partial load, a hard link of it") << L{"open partial.cfg", "hardlink partial.cfg twin.cfg",
                                                          "path twin.cfg", "save"}
                                                     << A{Answer::No} << L{"partial 4"} << "" << 0 << both;
    QTest::newRow("partial load, a symbolic link to it") << L{"open partial.cfg", "symlink partial.cfg link.cfg",
                                                              "path link.cfg", "save"}
                                                         << A{Answer::No} << L{"partial 4"} << "" << 0 << both;
    QTest::newRow("a hard link of the loaded file is the loaded file")
        << L{"open particle.cfg", "hardlink particle.cfg twin.cfg", "path twin.cfg", "save"} << A{Answer::No}
        << L{"backup"} << "" << 0 << both;
#endif

    // No file read: the table is empty, and would empty any file it is saved over.
    QTest::newRow("nothing loaded yet") << L{"path particle.cfg", "save"} << A{Answer::No} << L{"unread"} << "" << 0
                                        << both;
    QTest::newRow("mistyped path, then the right one")
        << L{"open particle.cfg", "open particle.cgf", "path particle.cfg", "save"} << A{Answer::No} << L{"unread"}
        << "" << 0 << both;
    QTest::newRow("mistyped path, Speichern unter onto the file")
        << L{"open particle.cfg", "open particle.cgf", "path particle.cfg", "saveas"} << A{Answer::No}
        << L{"unread"} << "" << 0 << both;
    QTest::newRow("mistyped path, a new name gets the empty table only when asked")
        << L{"open particle.cfg", "open particle.cgf", "saveas"} << A{Answer::No} << L{"empty"} << "" << 0 << both;
    QTest::newRow("nothing read, Ja writes the empty table to a new name")
        << L{"open missing.cfg", "path new.cfg", "save"} << A{Answer::Yes} << L{"empty"} << "" << 0 << both;

    // Another program changed the file since it was read or written: a save
    // over it asks, by whatever road, and Nein leaves that program's bytes.
    for (const char *change : {"replace", "overwrite"}) {
        const QString changed = QStringLiteral("%1 particle.cfg").arg(QLatin1String(change));
        QTest::addRow("%s, Nein", change) << L{"open particle.cfg", "edit 1 0 42", changed, "save"} << A{Answer::No}
                                          << L{"changed"} << "10" << 1 << both;
        QTest::addRow("%s, Speichern unter onto it", change)
            << L{"open particle.cfg", changed, "saveas"} << A{Answer::No} << L{"changed"} << "" << 0 << both;
        QTest::addRow("%s after a save", change) << L{"open particle.cfg", "save", changed, "save"} << A{Answer::No}
                                                 << L{"changed"} << "" << 0 << part;
        QTest::addRow("%s, Ja writes, and the next save asks nothing", change)
            << L{"open particle.cfg", changed, "save", "save"} << A{Answer::Yes} << L{"changed"} << "" << 0 << part;
        QTest::addRow("%s, then loaded again", change)
            << L{"open particle.cfg", changed, "open particle.cfg", "save"} << A{} << L{} << "" << 0 << part;
    }
    QTest::newRow("overwrite a partial load: both questions")
        << L{"open partial.cfg", "overwrite partial.cfg", "save"} << A{Answer::Yes, Answer::No}
        << L{"changed", "partial 4"} << "" << 0 << both;
    QTest::newRow("touched only: the same bytes") << L{"open particle.cfg", "touch particle.cfg", "save"} << A{}
                                                  << L{} << "" << 0 << part;
    QTest::newRow("removed: nothing to lose") << L{"open particle.cfg", "remove particle.cfg", "save"} << A{} << L{}
                                              << "" << 0 << part;
    QTest::newRow("a folder is no file to read")
        << L{"open particle.cfg", "open .", "path particle.cfg", "save"} << A{Answer::No} << L{"unread"} << "" << 0
        << both;
    QTest::newRow("unread, Ja writes the empty table")
        << L{"open missing.cfg", "path particle.cfg", "save"} << A{Answer::Yes} << L{"unread"} << "" << 0 << part;
    QTest::newRow("unread, ended by a good load")
        << L{"open missing.cfg", "open partial.cfg", "open particle.cfg", "save"} << A{} << L{} << "" << 0 << part;
}

void TestDocument::editSequences()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, asked);
    QFETCH(QString, fileValue);
    QFETCH(int, changedEntries);
    QFETCH(QStringList, intact);

    Document document;
    StatusText status;
    m_dialogs->answers = answers;
    QMap<QString, QByteArray> unsaved{{"particle.cfg", kFull}, {"partial.cfg", kPartial}};
    for (const QString &step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        const QString &command = words[0];
        if (command == QLatin1String("open")) {
            document.setPath(file(words[1]));
            document.load(status);
        } else if (command == QLatin1String("path")) {
            document.setPath(file(words[1]));
        } else if (command == QLatin1String("edit")) {
            document.setValue(words[1].toInt(), words[2].toInt(), words[3].toDouble());
        } else if (command == QLatin1String("save")) {
            const QByteArray before = ::readAll(document.path());
            const bool saved = document.save(Document::SaveTo::Path, *m_dialogs, status);
            // Saved means written: the file holds the table; otherwise it is as it was.
            QCOMPARE(::readAll(document.path()), saved ? particleText(document.table()) : before);
        } else if (command == QLatin1String("saveas")) {
            document.save(Document::SaveTo::ChosenName, *m_dialogs, status);
        } else if (command == QLatin1String("hardlink")) {
#ifdef Q_OS_UNIX
            QCOMPARE(::link(QFile::encodeName(file(words[1])).constData(), QFile::encodeName(file(words[2])).constData()), 0);
#endif
        } else if (command == QLatin1String("symlink")) {
            QVERIFY(QFile::link(file(words[1]), file(words[2])));
        } else if (command == QLatin1String("remove")) {
            QVERIFY(QFile::remove(file(words[1])));
        } else if (command == QLatin1String("replace") || command == QLatin1String("overwrite")) {
            unsaved[words[1]] = changedByAnotherProgram(unsaved[words[1]]);
            QVERIFY(command == QLatin1String("replace") ? replaceFile(file(words[1]), unsaved[words[1]])
                                                        : overwriteInPlace(file(words[1]), unsaved[words[1]]));
        } else if (command == QLatin1String("touch")) {
            QFile touched(file(words[1]));
            QVERIFY(touched.open(QIODevice::ReadWrite));
            QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        } else {
            QFAIL(qPrintable(step));
        }
    }

    QCOMPARE(askedKinds(), asked);
    QVERIFY(m_dialogs->answers.isEmpty());
    // Every question whose Ja destroys something has Nein as its default.
    for (const Dialogs::Question &q : m_dialogs->asked)
        QVERIFY(q.text == texts::backupQuestion() || q.defaultAnswer == Answer::No);
    const std::optional<double> held = document.fileValue(1, 0);
    QCOMPARE(held ? QString::number(*held) : QString(), fileValue);
    QCOMPARE(document.changedEntryCount(), changedEntries);
    QCOMPARE(document.isModified(), changedEntries > 0);
    for (int slot = 1; slot <= document.table().entryCount(); ++slot) {
        bool changed = false;
        for (int column = 0; column < kColumnCount; ++column)
            changed = changed || document.fileValue(slot, column).has_value();
        QCOMPARE(document.entryChanged(slot), changed);
    }
    for (const QString &name : intact)
        QCOMPARE(readAll(name), unsaved[name]);
}

void TestDocument::discardQuestion_data()
{
    QTest::addColumn<int>("entries"); // edited before the question
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("mayGo");

    QTest::newRow("no edits: nothing asked") << 0 << Answer::Yes << true;
    QTest::newRow("1 entry, Ja") << 1 << Answer::Yes << true;
    QTest::newRow("3 entries, Ja") << 3 << Answer::Yes << true;
    QTest::newRow("Nein") << 2 << Answer::No << false;
    QTest::newRow("Escape") << 2 << Answer::Cancel << false;
}

void TestDocument::discardQuestion()
{
    QFETCH(int, entries);
    QFETCH(Answer, answer);
    QFETCH(bool, mayGo);

    Document document;
    StatusText status;
    document.setPath(file("particle.cfg"));
    document.load(status);
    for (int slot = 1; slot <= entries; ++slot)
        document.setValue(slot, 5, 99);
    m_dialogs->answers = {answer};
    QCOMPARE(document.mayDiscardChanges(*m_dialogs), mayGo);
    QCOMPARE(askedKinds(), entries ? QStringList{QStringLiteral("discard %1").arg(entries)} : QStringList{});
    if (entries) {
        const Dialogs::Question &q = m_dialogs->asked.first();
        QCOMPARE(q.text, entries == 1 ? QStringLiteral("Die Änderungen an 1 Eintrag gehen verloren. Trotzdem laden ?")
                                      : QStringLiteral("Die Änderungen an %1 Einträgen gehen verloren. Trotzdem laden ?")
                                            .arg(entries));
        QCOMPARE(q.title, QStringLiteral("Achtung"));
        QCOMPARE(q.buttons, Dialogs::Buttons::YesNo);
    }
    // Asking drops nothing; only the load that follows does.
    QCOMPARE(document.changedEntryCount(), entries);
}

// A game-sized file edited all over: every value back and forth, and only what
// differs at the end is kept.
void TestDocument::manyEditsStaySparse()
{
    QByteArray text = "; a file of the game's size\r\n";
    for (int entry = 1; entry <= 90; ++entry) {
        text += "TYPE_" + QByteArray::number(entry);
        for (int column = 0; column < kColumnCount; ++column)
            text += '\t' + QByteArray::number((entry + column) % 200) + (column % 3 == 1 ? ".5" : "");
        text += "\r\n";
    }
    QVERIFY(text.size() > 10'000 && text.size() < 30'000);
    QFile f(file("game.cfg"));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
    f.close();

    Document document;
    StatusText status;
    document.setPath(file("game.cfg"));
    QVERIFY(!document.load(status).failed);
    QCOMPARE(document.table().entryCount(), 90);
    for (int slot = 1; slot <= 90; ++slot)
        for (int column = 0; column < kColumnCount; ++column) {
            const double old = document.table().value(slot, column);
            document.setValue(slot, column, old + 1);
            document.setValue(slot, column, old + 2);
            // Every seventh value back where it was.
            if ((slot * kColumnCount + column) % 7 == 0)
                document.setValue(slot, column, old);
        }
    QCOMPARE(document.changedEntryCount(), 90);
    for (int slot = 1; slot <= 90; ++slot)
        for (int column = 0; column < kColumnCount; ++column) {
            const std::optional<double> held = document.fileValue(slot, column);
            QCOMPARE(held.has_value(), (slot * kColumnCount + column) % 7 != 0);
            if (held)
                QCOMPARE(*held + 2, document.table().value(slot, column));
        }
    // More entries than the game has types: the game error question first, then the backup's.
    m_dialogs->answers = {Answer::Yes, Answer::No};
    QVERIFY(document.save(Document::SaveTo::Path, *m_dialogs, status));
    QCOMPARE(m_dialogs->asked.size(), 2);
    QVERIFY(m_dialogs->asked.front().text.startsWith("Das Spiel liest die gespeicherte Datei falsch"));
    QVERIFY(!document.isModified());
    ParticleTable saved;
    Row rowBuffer{};
    QVERIFY(!readParticleText(saved, rowBuffer, readAll("game.cfg")).failed);
    QCOMPARE(saved.value(90, 39), document.table().value(90, 39));
}

// The views follow the document: each edit, the coming and going of changes,
// a load and a save are told; a failed save tells nothing, and the raw
// file's facts go only with a save that wrote.
void TestDocument::changeElsewhereShows_data()
{
    QTest::addColumn<QString>("change"); // "replace", "overwrite" or "remove", by another program
    QTest::addColumn<int>("entries");    // of the file; 0: kFull's

    for (const char *change : {"replace", "overwrite", "remove"})
        QTest::newRow(change) << change << 0;
    // Far more bytes than one read of the file's check takes, changed near the end.
    QTest::newRow("overwrite a long file") << "overwrite" << 2000;
}

// While the editor runs, another program's change shows as it happens, and
// the next load or save ends it; the editor's own save does not count.
void TestDocument::changeElsewhereShows()
{
    QFETCH(QString, change);
    QFETCH(int, entries);
    if (entries > 0) {
        QByteArray text;
        for (int entry = 0; entry < entries; ++entry)
            text += "ENTRY_" + QByteArray::number(entry) + " 10 20 0.5\r\n";
        QVERIFY(writeFile(file("particle.cfg"), text));
        // More entries and bytes than the game takes: saved all the same.
        m_dialogs->answers = {Answer::Yes};
    }
    Document document;
    QSignalSpy told(&document, &Document::changedElsewhereChanged);
    StatusText status;
    document.setPath(file("particle.cfg"));
    document.load(status);
    document.setValue(1, 0, 42);
    QVERIFY(document.save(Document::SaveTo::Path, *m_dialogs, status));
    QTest::qWait(100);
    document.checkTableFile();
    QVERIFY(told.isEmpty());

    const QByteArray changed = changedByAnotherProgram(readAll("particle.cfg"));
    if (change == QLatin1String("replace"))
        QVERIFY(replaceFile(file("particle.cfg"), changed));
    else if (change == QLatin1String("overwrite"))
        QVERIFY(overwriteInPlace(file("particle.cfg"), changed));
    else
        QVERIFY(QFile::remove(file("particle.cfg")));
    lookAgain(document);
    QTRY_VERIFY(document.changedElsewhere());
    QCOMPARE(told.size(), 1);

    if (change == QLatin1String("overwrite")) {
        // Written back as it was: the same file with the same bytes.
        QVERIFY(overwriteInPlace(file("particle.cfg"), particleText(document.table())));
        lookAgain(document);
        QTRY_VERIFY(!document.changedElsewhere());
        QVERIFY(overwriteInPlace(file("particle.cfg"), changed));
        lookAgain(document);
        QTRY_VERIFY(document.changedElsewhere());
    } else if (change == QLatin1String("replace")) {
        // The file put in the old one's place is watched in turn once loaded.
        document.load(status);
        QVERIFY(!document.changedElsewhere());
        QVERIFY(overwriteInPlace(file("particle.cfg"), changedByAnotherProgram(changed)));
        lookAgain(document);
        QTRY_VERIFY(document.changedElsewhere());
    }
    document.setPath(file("partial.cfg"));
    document.load(status);
    QVERIFY(!document.changedElsewhere());
}

void TestDocument::signalsTellWhatChanged()
{
    Document document;
    StatusText status;
    QSignalSpy loaded(&document, &Document::loaded), saved(&document, &Document::saved),
        values(&document, &Document::valueChanged), modified(&document, &Document::modifiedChanged);
    document.setPath(file("particle.cfg"));
    QVERIFY(!document.load(status).failed);
    QCOMPARE(loaded.size(), 1);
    QVERIFY(document.readFacts());

    document.setValue(2, 1, 99);
    document.setValue(2, 1, 98);
    QCOMPARE(values.size(), 2);
    QCOMPARE(values.first(), (QVariantList{2, 1}));
    QCOMPARE(modified.size(), 1);
    QCOMPARE(modified.takeFirst(), QVariantList{true});
    // Typed back to what the file holds: no change is left.
    document.setValue(2, 1, 21);
    QCOMPARE(modified.takeFirst(), QVariantList{false});
    document.setValue(2, 1, 7);
    QCOMPARE(modified.takeFirst(), QVariantList{true});

    document.setPath(file("missing-folder/particle.cfg"));
    QVERIFY(!document.save(Document::SaveTo::ChosenName, *m_dialogs, status));
    QCOMPARE(saved.size(), 0);
    QVERIFY(document.isModified() && document.readFacts());
    document.setPath(file("particle.cfg"));
    QVERIFY(document.save(Document::SaveTo::Path, *m_dialogs, status));
    QCOMPARE(saved.size(), 1);
    QCOMPARE(modified.takeFirst(), QVariantList{false});
    QVERIFY(!document.readFacts());

    // A load that drops changes tells that they are gone.
    document.setValue(1, 0, 5);
    QCOMPARE(modified.takeFirst(), QVariantList{true});
    document.load(status);
    QCOMPARE(loaded.size(), 2);
    QCOMPARE(modified.takeFirst(), QVariantList{false});
}

// A colour's three values in one edit: every view told of one of them finds
// all three stored; the columns the file's game has not stay 0 and are not told.
void TestDocument::severalValuesAreOneEdit()
{
    QVERIFY(QFile::copy(MORVELLA_FIXTURES "/gta3_layout.cfg", file("gta3.cfg")));
    Document document;
    StatusText status;
    document.setPath(file("gta3.cfg"));
    QVERIFY(!document.load(status).failed);
    const Row file = document.table().row(2);
    QList<QList<double>> seen;
    connect(&document, &Document::valueChanged, this, [&](int slot, int column) {
        QCOMPARE(slot, 2);
        seen.append({double(column), document.table().value(2, 4), document.table().value(2, 5),
                     document.table().value(2, 6)});
    });
    QSignalSpy modified(&document, &Document::modifiedChanged);

    document.setValues(2, {{4, 1}, {5, file[5]}, {index(Col::WindFactor), 0.5}, {6, 3}});
    QCOMPARE(seen, (QList<QList<double>>{{4, 1, file[5], 3}, {5, 1, file[5], 3}, {6, 1, file[5], 3}}));
    QCOMPARE(modified.size(), 1);
    QCOMPARE(document.table().value(2, index(Col::WindFactor)), 0.0);
    QCOMPARE(document.fileValue(2, 4), std::optional(file[4]));
    QVERIFY(!document.fileValue(2, 5));
    QCOMPARE(document.changedEntryCount(), 1);

    // Back to the file's colour: no change is left.
    document.setValues(2, {{4, file[4]}, {6, file[6]}});
    QVERIFY(!document.isModified());
    QCOMPARE(modified.size(), 2);
}

namespace {

QByteArray linesOf(std::initializer_list<int> counts)
{
    QByteArray text = "; a hand-made file\r\n";
    int entry = 0;
    for (const int numbers : counts) {
        text += "TYPE_" + QByteArray::number(++entry);
        for (int k = 1; k <= numbers; ++k)
            text += ' ' + QByteArray::number(k);
        text += "\r\n";
    }
    return text;
}

// The count of numbers on each entry line of `text`.
QList<int> numbersPerLine(const QByteArray &text)
{
    QList<int> counts;
    for (const QByteArray &line : text.split('\n'))
        if (!line.isEmpty() && !line.startsWith(';'))
            counts.append(int(line.simplified().count(' ')));
    return counts;
}

} // namespace

// The document keeps the game of the file last loaded; every save, "Speichern
// unter" too, writes that game's lines, whatever the file mixed.
void TestDocument::gameOfTheFile_data()
{
    QTest::addColumn<QStringList>("steps"); // as in editSequences
    QTest::addColumn<GameId>("game");
    QTest::addColumn<QString>("saved"); // the file saved last; empty: none
    QTest::addColumn<int>("numbers");   // on each of its entry lines

    using L = QStringList;
    const GameId vc = GameId::ViceCity, gta3 = GameId::Gta3;
    QTest::newRow("Vice City file") << L{"open vicecity.cfg"} << vc << "" << 0;
    QTest::newRow("GTA III file") << L{"open gta3.cfg"} << gta3 << "" << 0;
    QTest::newRow("GTA III, then Vice City") << L{"open gta3.cfg", "open vicecity.cfg"} << vc << "" << 0;
    QTest::newRow("GTA III, then a missing file") << L{"open gta3.cfg", "open missing.cfg"} << vc << "" << 0;
    QTest::newRow("GTA III, Speichern") << L{"open gta3.cfg", "save"} << gta3 << "gta3.cfg" << 37;
    QTest::newRow("GTA III, Speichern unter") << L{"open gta3.cfg", "path copy.cfg", "saveas", "open copy.cfg"}
                                              << gta3 << "copy.cfg" << 37;
    QTest::newRow("Vice City, Speichern unter") << L{"open vicecity.cfg", "path copy.cfg", "saveas", "open copy.cfg"}
                                                << vc << "copy.cfg" << 40;
    QTest::newRow("mostly GTA III's lines") << L{"open mostly-gta3.cfg", "save", "open mostly-gta3.cfg"} << gta3
                                            << "mostly-gta3.cfg" << 37;
    QTest::newRow("mostly Vice City's lines") << L{"open mostly-vicecity.cfg", "save", "open mostly-vicecity.cfg"}
                                              << vc << "mostly-vicecity.cfg" << 40;
}

void TestDocument::gameOfTheFile()
{
    QFETCH(QStringList, steps);
    QFETCH(GameId, game);
    QFETCH(QString, saved);
    QFETCH(int, numbers);

    QVERIFY(QFile::copy(MORVELLA_FIXTURES "/gta3_layout.cfg", file("gta3.cfg")));
    QVERIFY(QFile::copy(MORVELLA_FIXTURES "/vicecity_layout.cfg", file("vicecity.cfg")));
    QVERIFY(writeFile(file("mostly-gta3.cfg"), linesOf({37, 40, 37})));
    QVERIFY(writeFile(file("mostly-vicecity.cfg"), linesOf({40, 37, 40, 5})));
    // The backup question, when it comes, is answered Nein.
    m_dialogs->answers = {Answer::No};

    Document document;
    StatusText status;
    for (const QString &step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("open")) {
            document.setPath(file(words[1]));
            document.load(status);
        } else if (words[0] == QLatin1String("path")) {
            document.setPath(file(words[1]));
        } else if (words[0] == QLatin1String("save")) {
            QVERIFY(document.save(Document::SaveTo::Path, *m_dialogs, status));
        } else if (words[0] == QLatin1String("saveas")) {
            QVERIFY(document.save(Document::SaveTo::ChosenName, *m_dialogs, status));
        } else {
            QFAIL(qPrintable(step));
        }
    }
    QCOMPARE(document.game(), game);
    if (!saved.isEmpty()) {
        const QList<int> counts = numbersPerLine(readAll(saved));
        QVERIFY(!counts.isEmpty());
        QCOMPARE(counts, QList<int>(counts.size(), numbers));
    }
}

void TestDocument::gta3EditChangesOnlyThatValue_data()
{
    QTest::addColumn<Col>("column");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("number"); // which of the line's numbers changes for GTA III; -1: none

    QTest::newRow("render colour R") << Col::ColourR << 200.0 << 0;
    QTest::newRow("colour fade time") << Col::ColourFadeTime << 450.0 << 7;
    QTest::newRow("trail length") << Col::TrailLengthMultiplier << 3.5 << 34;
    QTest::newRow("create range") << Col::CreateRange << 75.0 << 35;
    QTest::newRow("flags") << Col::Flags << 4164.0 << 36;
    // GTA III has none of these: the value stays 0 and nothing changes.
    QTest::newRow("stretch X") << Col::StretchX << 5.0 << -1;
    QTest::newRow("stretch Y") << Col::StretchY << 5.0 << -1;
    QTest::newRow("wind factor") << Col::WindFactor << 0.5 << -1;
}

void TestDocument::gta3EditChangesOnlyThatValue()
{
    QFETCH(Col, column);
    QFETCH(double, value);
    QFETCH(int, number);

    const int slot = 41; // BOAT_WAKE, a type only GTA III has
    QVERIFY(QFile::copy(MORVELLA_FIXTURES "/gta3_layout.cfg", file("gta3.cfg")));
    Document document;
    StatusText status;
    document.setPath(file("gta3.cfg"));
    QVERIFY(!document.load(status).failed);
    QCOMPARE(document.table().name(slot), "BOAT_WAKE");
    document.setValue(slot, index(column), value);
    QCOMPARE(document.isModified(), number >= 0);
    QCOMPARE(document.table().value(slot, index(column)), number >= 0 ? value : 0.0);

    document.setPath(file("edited.cfg"));
    QVERIFY(document.save(Document::SaveTo::ChosenName, *m_dialogs, status));
    const QList<GameEntry> before = readAsGame(readAll("gta3.cfg"), 37);
    const QList<GameEntry> after = readAsGame(readAll("edited.cfg"), 37);
    QCOMPARE(after.size(), before.size());
    for (int entry = 0; entry < before.size(); ++entry) {
        QList<double> expected = before[entry].numbers;
        if (entry == slot - 1 && number >= 0)
            expected[number] = value;
        QCOMPARE(after[entry].name, before[entry].name);
        QCOMPARE(after[entry].numbers, expected);
    }
}

// Steps: "type S C V" (a key typed into a field), "set S C V", "values S C V C V"
// (one edit of several), "entries S C V S C V" (one edit across entries),
// "undo", "redo", "save", "open".
void TestDocument::history_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("values");   // columns 0 and 1 of A, B and C afterwards
    QTest::addColumn<QString>("possible"); // "undo", "redo", both or none
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QList<int>>("replayed"); // the entries the last undo or redo told

    QTest::newRow("three edits undone in order") << QStringList{"type 1 0 1", "type 1 0 15", "set 2 1 5",
                                                                 "values 3 0 7 1 8", "undo", "undo", "undo"}
                                                  << "10 20 11 21 12 22" << "redo" << false << QList<int>{1};
    QTest::newRow("and redone") << QStringList{"type 1 0 1", "type 1 0 15", "set 2 1 5", "values 3 0 7 1 8", "undo",
                                               "undo", "undo", "redo", "redo", "redo"}
                                << "15 20 11 5 7 8" << "undo" << true << QList<int>{3};
    QTest::newRow("keys into another field are another step")
        << QStringList{"type 1 0 1", "type 1 1 2", "type 1 0 3", "undo"} << "1 2 11 21 12 22" << "undo redo" << true
        << QList<int>{1};
    QTest::newRow("a set value ends the typing") << QStringList{"type 1 0 1", "set 1 0 2", "type 1 0 3", "undo", "undo"}
                                                 << "1 20 11 21 12 22" << "undo redo" << true << QList<int>{1};
    QTest::newRow("typed back to the file's value: no step")
        << QStringList{"type 1 0 1", "type 1 0 10"} << "10 20 11 21 12 22" << "" << false << QList<int>{};
    QTest::newRow("no step after an undo joins the typing before it")
        << QStringList{"type 1 0 1", "undo", "type 1 0 2", "type 1 0 3", "undo"} << "10 20 11 21 12 22" << "redo"
        << false << QList<int>{1};
    QTest::newRow("an edit after an undo drops the redo")
        << QStringList{"set 1 0 1", "set 1 0 2", "undo", "set 2 0 9"} << "1 20 9 21 12 22" << "undo" << true
        << QList<int>{1};
    QTest::newRow("an edit of nothing keeps the redo") << QStringList{"set 1 0 1", "undo", "set 2 0 11"}
                                                       << "10 20 11 21 12 22" << "redo" << false << QList<int>{1};
    QTest::newRow("one step across entries") << QStringList{"entries 1 0 5 3 1 6 2 1 7", "undo"}
                                             << "10 20 11 21 12 22" << "redo" << false << QList<int>{1, 3, 2};
    // Slot 0 is where edits land while there is no entry; column 35 is none of GTA III's.
    QTest::newRow("slot 0 is no step") << QStringList{"set 0 0 5"} << "10 20 11 21 12 22" << "" << false << QList<int>{};
    QTest::newRow("saving keeps the history, undo marks the saved value changed")
        << QStringList{"set 1 0 1", "save", "undo"} << "10 20 11 21 12 22" << "redo" << true << QList<int>{1};
    QTest::newRow("loading clears it") << QStringList{"set 1 0 1", "set 2 0 2", "undo", "open"} << "10 20 11 21 12 22"
                                       << "" << false << QList<int>{2};
}

void TestDocument::history()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, values);
    QFETCH(QString, possible);
    QFETCH(bool, modified);
    QFETCH(QList<int>, replayed);

    Document document;
    StatusText status;
    document.setPath(file("particle.cfg"));
    document.load(status);
    QList<int> told;
    connect(&document, &Document::stepReplayed, &document, [&told](const QList<int> &entries) { told = entries; });
    QSignalSpy historyChanged(&document, &Document::historyChanged);
    m_dialogs->answers = {Answer::No}; // no backup
    for (const QString &step : steps) {
        const QStringList w = step.split(QLatin1Char(' '));
        const auto n = [&w](qsizetype k) { return w[k].toDouble(); };
        if (w[0] == QLatin1String("type"))
            document.typeValue(int(n(1)), int(n(2)), n(3));
        else if (w[0] == QLatin1String("set"))
            document.setValue(int(n(1)), int(n(2)), n(3));
        else if (w[0] == QLatin1String("values"))
            document.setValues(int(n(1)), {{int(n(2)), n(3)}, {int(n(4)), n(5)}});
        else if (w[0] == QLatin1String("entries"))
            document.setEntryValues({{int(n(1)), int(n(2)), n(3)}, {int(n(4)), int(n(5)), n(6)}, {int(n(7)), int(n(8)), n(9)}});
        else if (w[0] == QLatin1String("undo"))
            document.undo();
        else if (w[0] == QLatin1String("redo"))
            document.redo();
        else if (w[0] == QLatin1String("save"))
            QVERIFY(document.save(Document::SaveTo::Path, *m_dialogs, status));
        else if (w[0] == QLatin1String("open"))
            document.load(status);
        else
            QFAIL(qPrintable(step));
    }
    QStringList shown;
    for (int slot = 1; slot <= 3; ++slot)
        for (int column = 0; column < 2; ++column)
            shown.append(QString::number(document.table().value(slot, column)));
    QCOMPARE(shown.join(QLatin1Char(' ')), values);
    QCOMPARE(document.canUndo(), possible.contains(QLatin1String("undo")));
    QCOMPARE(document.canRedo(), possible.contains(QLatin1String("redo")));
    // Undone to the file's values, nothing counts as changed: the close question sees none.
    QCOMPARE(document.isModified(), modified);
    QCOMPARE(told, replayed);
    QVERIFY(!historyChanged.isEmpty());
}

void TestDocument::pasteOneLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QList<int>>("set"); // the entries pasted onto

    // B is chosen.
    QTest::newRow("its own name") << "B 5 6" << QList<Answer>{} << false << QList<int>{2};
    QTest::newRow("another entry's name, Ja: the chosen one") << "C 5 6" << QList<Answer>{Answer::Yes} << true
                                                               << QList<int>{2};
    QTest::newRow("another entry's name, Nein: that one") << "C 5 6" << QList<Answer>{Answer::No} << true
                                                           << QList<int>{3};
    QTest::newRow("another entry's name, cancelled") << "C 5 6" << QList<Answer>{Answer::Cancel} << true << QList<int>{};
    QTest::newRow("an unknown name, Ja") << "SMOKE 5 6" << QList<Answer>{Answer::Yes} << true << QList<int>{2};
    QTest::newRow("an unknown name, Nein") << "SMOKE 5 6" << QList<Answer>{Answer::No} << true << QList<int>{};
}

// A file of two numbers a line is read as Vice City's, so these lines carry 40.
void TestDocument::pasteOneLine()
{
    QFETCH(QString, line);
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, asked);
    QFETCH(QList<int>, set);

    Document document;
    StatusText status;
    document.setPath(file("particle.cfg"));
    document.load(status);
    m_dialogs->answers = answers;
    const QString text = line + QString(QStringLiteral(" 0")).repeated(38);
    const std::vector<int> pasted = pasteLines(document, text, 2, *m_dialogs, status);
    QCOMPARE(QList<int>(pasted.begin(), pasted.end()), set);
    QCOMPARE(m_dialogs->asked.size(), asked ? 1 : 0);
    if (asked) {
        const Dialogs::Question &q = m_dialogs->asked.first();
        QVERIFY(q.text.contains(QStringLiteral("Zeile für B übernehmen?")));
        // The chosen entry is the default: Return takes the line for it.
        QCOMPARE(q.defaultAnswer, Answer::Yes);
        QCOMPARE(q.buttons, line.startsWith('C') ? Dialogs::Buttons::YesNoCancel : Dialogs::Buttons::YesNo);
    }
    for (int slot = 1; slot <= 3; ++slot) {
        const bool onto = set.contains(slot);
        QCOMPARE(document.table().value(slot, 0), onto ? 5.0 : 9.0 + slot);
        QCOMPARE(document.table().value(slot, 1), onto ? 6.0 : 19.0 + slot);
        QCOMPARE(document.table().value(slot, 2), 0.0);
        QCOMPARE(document.entryChanged(slot), onto);
    }
    QCOMPARE(document.canUndo(), !set.isEmpty());
    if (!set.isEmpty())
        QCOMPARE(status.text(), texts::pastedCaption(2, 1));
}

void TestDocument::pasteSeveralLines()
{
    Document document;
    StatusText status;
    document.setPath(file("particle.cfg"));
    document.load(status);
    const QString zeros = QString(QStringLiteral("\t0")).repeated(38);
    // A line of a name the table lacks refuses the whole paste.
    QVERIFY(pasteLines(document, "A\t1\t2" + zeros + "\r\nX\t3\t4" + zeros, 2, *m_dialogs, status).empty());
    QCOMPARE(status.text(), texts::pasteUnknownName(2, "X"));
    QVERIFY(!document.isModified() && !document.canUndo());

    const std::vector<int> pasted = pasteLines(document, "C\t1,5\t2" + zeros + "\r\nA\t3\t4" + zeros, 2, *m_dialogs, status);
    QCOMPARE(pasted, (std::vector<int>{3, 1}));
    QVERIFY(m_dialogs->asked.isEmpty());
    QCOMPARE(document.table().value(3, 0), 1.5);
    QCOMPARE(document.table().value(1, 1), 4.0);
    QCOMPARE(status.text(), texts::pastedCaption(4, 2));
    // One step for both entries.
    document.undo();
    QVERIFY(!document.isModified() && !document.canUndo());
}

void TestDocument::takeValuesOfOneGroup()
{
    QVERIFY(QFile::copy(MORVELLA_FIXTURES "/two_entries.cfg", file("two.cfg")));
    Document document;
    StatusText status;
    document.setPath(file("two.cfg"));
    document.load(status);
    const std::vector<QString> groups = valueGroups();
    QCOMPARE(groups.front(), QStringLiteral("Render Coluring"));
    QCOMPARE(groups.back(), QStringLiteral("Flags"));
    const auto radius = std::find(groups.begin(), groups.end(), QStringLiteral("Radius"));
    QVERIFY(radius != groups.end());
    const Row first = document.table().row(1), second = document.table().row(2);

    takeValues(document, 2, 1, int(radius - groups.begin()), status);
    for (int column = 0; column < kColumnCount; ++column) {
        const bool taken = column == index(Col::InitialRadius) || column == index(Col::ExpansionRate);
        QCOMPARE(document.table().value(1, column), taken ? second[size_t(column)] : first[size_t(column)]);
    }
    QCOMPARE(status.text(), texts::takenCaption("SECOND_FX", 2));
    takeValues(document, 2, 1, std::nullopt, status);
    QCOMPARE(document.table().row(1), second);
    document.undo();
    document.undo();
    QCOMPARE(document.table().row(1), first);
    QVERIFY(!document.isModified());
}

QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"

// The document's findings: the whole file's at a load and a save, one
// entry's at an edit, checked before any view is told of the edit and told
// only where they change; after each, what a check of the whole table finds.
void TestDocument::findingsFollowTheDocument()
{
    // The game's own file with a comma in SAND's (entry 5) ninth value.
    QByteArrayList lines = ::readAll(QStringLiteral(MORVELLA_FIXTURES "/vicecity_layout.cfg")).split('\n');
    const auto sand = std::find_if(lines.begin(), lines.end(), [](const QByteArray &l) { return l.startsWith("SAND"); });
    QVERIFY(sand != lines.end());
    QByteArrayList tokens = sand->split('\t');
    tokens[9] = "1,5";
    *sand = tokens.join('\t');
    QVERIFY(writeFile(file("particle.cfg"), lines.join('\n')));

    Document document;
    StatusText status;
    const FindingsModel &findings = document.findings();
    QSignalSpy all(&findings, &FindingsModel::findingsChanged), entry(&findings, &FindingsModel::entryFindingsChanged);
    const auto found = [&findings](int slot, Rule rule, int column) {
        const std::vector<Finding> &of = findings.entryFindings(slot);
        return std::any_of(of.begin(), of.end(), [&](const Finding &f) { return f.rule == rule && f.column == column; });
    };
    const auto asAWholeCheck = [&document, &findings] {
        std::vector<Finding> kept = findings.fileFindings();
        for (int slot = 1; slot <= document.table().entryCount(); ++slot) {
            const std::vector<Finding> of = findings.entryFindings(slot);
            kept.insert(kept.end(), of.begin(), of.end());
        }
        return kept == checkTable(document.table(), document.readFacts());
    };
    QList<bool> commaWhenTold;
    connect(&document, &Document::valueChanged, this,
            [&](int slot, int) { commaWhenTold.append(found(slot, Rule::CommaToken, 8)); });

    document.setPath(file("particle.cfg"));
    QVERIFY(!document.load(status).failed);
    QCOMPARE(all.size(), 1);
    QVERIFY(found(5, Rule::CommaToken, 8));
    QCOMPARE(findings.listed().size(), size_t(1));
    QVERIFY(asAWholeCheck());

    // An edit that leaves the findings tells nothing.
    document.setValue(5, 3, document.table().value(5, 3));
    QCOMPARE(entry.size(), 0);
    // The same value is no edit: the file's token stays, with its comma.
    document.setValue(5, 8, 1.5);
    QCOMPARE(entry.size(), 0);
    QVERIFY(found(5, Rule::CommaToken, 8));
    // Another value replaces the token with its comma.
    document.setValue(5, 8, 2);
    QCOMPARE(entry.size(), 1);
    QCOMPARE(entry.takeFirst(), QVariantList{5});
    QCOMPARE(commaWhenTold.back(), false);
    QVERIFY(findings.listed().empty());
    QVERIFY(asAWholeCheck());
    // Undone, the file's token stands again, and so does its finding.
    document.undo();
    QCOMPARE(entry.takeFirst(), QVariantList{5});
    QCOMPARE(commaWhenTold.back(), true);
    QCOMPARE(findings.listed().size(), size_t(1));
    QVERIFY(asAWholeCheck());
    document.redo();
    QCOMPARE(entry.takeFirst(), QVariantList{5});
    QVERIFY(findings.listed().empty());
    // A colour's three values are one edit: a fraction in a whole-number column brings a finding.
    document.setValues(5, {{0, 1.5}, {1, 1}, {2, 1}});
    QCOMPARE(entry.size(), 1);
    QVERIFY(found(5, Rule::WholeNumberFraction, 0));
    QVERIFY(asAWholeCheck());
    QCOMPARE(all.size(), 1);

    m_dialogs->answers = {Answer::No}; // no backup
    QVERIFY(document.save(Document::SaveTo::Path, *m_dialogs, status));
    QCOMPARE(all.size(), 2);
    QVERIFY(asAWholeCheck());
}

// Two tokens of one line with a comma: each is gone while its value is
// another and stands again, alone, once its value is the file's again, and so
// does the game's finding of it; the other's stays as its own value says.
void TestDocument::eachTokenStandsAgainAlone()
{
    QByteArrayList lines = ::readAll(QStringLiteral(MORVELLA_FIXTURES "/vicecity_layout.cfg")).split('\n');
    const auto sand = std::find_if(lines.begin(), lines.end(), [](const QByteArray &l) { return l.startsWith("SAND"); });
    QVERIFY(sand != lines.end());
    QByteArrayList tokens = sand->split('\t');
    tokens[9] = "1,5";
    tokens[10] = "2,5";
    *sand = tokens.join('\t');
    QVERIFY(writeFile(file("particle.cfg"), lines.join('\n')));

    Document document;
    StatusText status;
    document.setPath(file("particle.cfg"));
    QVERIFY(!document.load(status).failed);
    const auto commas = [&document] {
        QList<int> columns;
        for (const Finding &f : document.findings().entryFindings(5))
            if (f.rule == Rule::CommaToken)
                columns.append(f.column);
        return columns;
    };
    QCOMPARE(commas(), (QList<int>{8, 9}));

    document.setValue(5, 8, 7);
    QCOMPARE(commas(), QList<int>{9});
    document.setValue(5, 9, 7);
    QCOMPARE(commas(), QList<int>{});
    document.undo();
    QCOMPARE(commas(), QList<int>{9});
    // Typed back instead of undone.
    document.typeValue(5, 8, 1.5);
    QCOMPARE(commas(), (QList<int>{8, 9}));
    QVERIFY(!document.isModified());
    // Another entry's edit leaves SAND's tokens alone.
    document.setValue(6, 8, 7);
    QCOMPARE(commas(), (QList<int>{8, 9}));
    QCOMPARE(document.findings().listed().size(), size_t(2));
}
