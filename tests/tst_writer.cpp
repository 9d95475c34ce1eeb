/*
 * Checks the layout the particle writer gives a file and what a save leaves on disk, whether it
 * succeeds or fails. Tests fill a ParticleTable through Neuer_Eintrag or Datei_oeffnen, then
 * compare the text of particleText, or the file made by writeParticleFile, with expected bytes.
 * Where a test has a partner ending in _data, Qt runs the partner first and repeats the test for
 * every row it adds. Saves that depend on rights or size limits go through helpers that can run
 * them in a child process, so the test process keeps its own rights.
 */
#include "gamereader.h"
#include "numberforms.h"
#include "particlefile.h"
#include "particlefileio.h"
#include "testfiles.h"
#include "texts.h"
#include "childprocess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace morvella;

// These let FileError and GameId be columns of test data, read back with QFETCH. The macro has to
// stand outside any namespace, hence the full names.
Q_DECLARE_METATYPE(morvella::FileError)
Q_DECLARE_METATYPE(morvella::GameId)

class TestWriter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls private slots by itself, so a new test needs only its declaration here and a
    // body.
    void emptyTable();
    void entryLine_data();
    void entryLine();
    void roundTripKeepsNamesAndValues();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void fileThatMayNotBeWritten_data();
    void fileThatMayNotBeWritten();
    void folderThatTakesNoNewFile_data();
    void folderThatTakesNoNewFile();
    void hardLinkedFileGetsANewFile();
    void symbolicLinkStaysALink();
    void editedSampleIsWrittenAsExpected_data();
    void editedSampleIsWrittenAsExpected();
    void gta3EntryLine();
    void uneditedFileReadsAsBeforeInItsGame_data();
    void uneditedFileReadsAsBeforeInItsGame();
};

// Expected bytes around the entries, compared exactly: line ends are CR LF, and a change of the
// writer's version text or web address shows up here.
static const QByteArray kHeader = ";  Erstellt mit Morvella V1.1\r\n;\r\n;        visit me : "
                                  + QByteArray(texts::kWebAddress) + "\r\n";
static const QByteArray kTrailer = ";\r\n;the end\r\n";

void TestWriter::emptyTable()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("particle.cfg");
    ParticleTable table;
    // Only slots from 1 on count as entries. The value 99 would appear in the file if the writer
    // started at slot 0, and the comparison below would fail.
    table.setValue(0, 0, 99); // slot 0 is never written
    StatusText status;

    QVERIFY(writeParticleFile(table, path, status));
    QCOMPARE(readAll(path), kHeader + kTrailer);
    QVERIFY(status.text().isEmpty());
}

void TestWriter::entryLine_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<Row>("values");
    QTest::addColumn<QByteArray>("line");

    // The values part of a line whose columns are given by `first` and zeros after.
    const auto valuesText = [](const QList<QByteArray> &first) {
        // Fills up to kColumnCount columns, so {"255"} becomes 255 and 39 zeros. Values are joined
        // by two tabs and none follows the last one.
        QByteArrayList parts = first;
        while (parts.size() < kColumnCount)
            parts.append("0");
        return parts.join("\t\t") + "\r\n";
    };

    Row abc{};
    abc[0] = 255;
    abc[8] = 0.5;
    QTest::newRow("short name") << QByteArray("ABC") << abc
                                << "ABC\t\t\t\t\t" + valuesText({"255", "0", "0", "0", "0", "0", "0", "0", "0.5"});

    Row negative{};
    negative[0] = -255;
    negative[39] = -9.81;
    QByteArray negativeLine = valuesText({"-255"});
    // valuesText can only set leading columns, so the last zero, which is column 39, is swapped
    // for -9.81 afterwards. Searching from the end for the zero together with its line end hits
    // that column alone.
    negativeLine.replace(negativeLine.lastIndexOf("0\r\n"), 3, "-9.81\r\n");
    QTest::newRow("negative values") << QByteArray("N") << negative << "N\t\t\t\t\t" + negativeLine;

    // The values start at text column 40, with tab stops every 8 characters. A name of 7 needs
    // five tabs (8, 16, 24, 32, 40), one of 8 needs four, and one of 32 needs one. From 40
    // characters on a single tab remains, since name and first value must stay apart.
    const struct
    {
        int length;
        int tabs;
    } names[] = {{0, 5}, {7, 5}, {8, 4}, {15, 4}, {16, 3}, {31, 2}, {32, 1}, {39, 1}, {40, 1}, {47, 1}, {100, 1}};
    for (const auto &n : names) {
        const QByteArray name(n.length, 'X');
        QTest::addRow("name of %d", n.length) << name << Row{} << name + QByteArray(n.tabs, '\t') + valuesText({});
    }
    // A line that begins with a semicolon is a comment, so the writer puts a space before such a
    // name. Here the space makes 7 characters, which still take five tabs.
    QTest::newRow("name that starts like a comment")
        << QByteArray(";SEVEN") << Row{} << " ;SEVEN\t\t\t\t\t" + valuesText({});
    // The added space counts for the tabs: 7 characters become 8, so four tabs follow instead of
    // the five that the bare name would get.
    QTest::newRow("comment-like name at a tab stop")
        << QByteArray(";SEVEN!") << Row{} << " ;SEVEN!\t\t\t\t" + valuesText({});
}

void TestWriter::entryLine()
{
    // Needs no file: the one entry has to appear between header and trailer with nothing else
    // around it.
    QFETCH(QByteArray, name);
    QFETCH(Row, values);
    QFETCH(QByteArray, line);

    ParticleTable table;
    table.Neuer_Eintrag(name, values);
    QCOMPARE(particleText(table), kHeader + line + kTrailer);
}

void TestWriter::roundTripKeepsNamesAndValues()
{
    ParticleTable table;
    QByteArray highBytes;
    // Collects the 128 byte values above ASCII in one name, so a text conversion that loses or
    // changes one of them is noticed. The counter is an int because a byte could never exceed 0xff
    // and the loop would not end.
    for (int byte = 0x80; byte <= 0xff; ++byte)
        highBytes.append(char(byte));
    const QByteArray names[] = {"SMOKE", ";NOT_A_COMMENT", highBytes, QByteArray(39, 'L'), QByteArray(45, 'W')};
    // Each value is made from the one before: 0.1, then -0.134, then 0.18658. Signs alternate and
    // the size grows by about 1.37 a step, so the 200 values run from small fractions to numbers
    // beyond 10^20.
    double v = 0.1;
    for (const QByteArray &name : names) {
        Row row;
        for (double &value : row) {
            value = v;
            v = -v * 1.37 + 0.003;
        }
        table.Neuer_Eintrag(name, row);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("particle.cfg");
    StatusText status;
    QVERIFY(writeParticleFile(table, path, status));
    ParticleTable back;
    Row rowBuffer{};
    QVERIFY(!Datei_oeffnen(back, rowBuffer, path, status).failed);
    QCOMPARE(back.entryCount(), table.entryCount());
    // Entries are numbered from 1, so the last slot is entryCount() itself.
    for (int slot = 1; slot <= table.entryCount(); ++slot) {
        QCOMPARE(back.name(slot), table.name(slot));
        for (int column = 0; column < kColumnCount; ++column) {
            // The file keeps 15 significant digits.
            QCOMPARE(setdata(back.value(slot, column)), setdata(table.value(slot, column)));
            // Comparing texts alone would hide a difference after the last digit kept. This asks
            // for the very double that parsing the written text gives.
            QCOMPARE(back.value(slot, column), parseFileToken(setdata(table.value(slot, column)).toStdString()).value());
        }
    }
}

void TestWriter::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("target"); // relative to a temporary folder; empty: no path at all
    QTest::addColumn<QString>("reason"); // as the caption ends with it

    // A null target is handed on as a null path further down. Joined to the temporary folder it
    // would no longer be empty, and another error would be tested.
    QTest::newRow("empty path") << QString() << "kein Dateiname";
    QTest::newRow("a folder") << "folder" << "keine gewöhnliche Datei";
    QTest::newRow("in a missing folder") << "missing/particle.cfg" << "Ordner nicht gefunden";
    // Here the parent of the target exists but is a file, which has to be reported like a parent
    // that is not there.
    QTest::newRow("below a file") << "particle.cfg/new.cfg" << "Ordner nicht gefunden";
#ifdef Q_OS_WIN
    QTest::newRow("a name Windows does not take") << "particle?.cfg" << "ungültiger Dateiname";
#else
    // The name has 304 characters, more than the 255 bytes that common file systems allow for one
    // name.
    QTest::newRow("name too long") << QString(300, 'x') + ".cfg" << "Dateiname zu lang";
#endif
}

void TestWriter::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    const QString old = dir.filePath("particle.cfg");
    const QByteArray oldBytes = "; the old file\r\nOLD 1 2 3\r\n";
    QVERIFY(writeFile(old, oldBytes));

    ParticleTable table;
    table.Neuer_Eintrag("NEW", Row{});
    StatusText status;
    QVERIFY(!writeParticleFile(table, target.isEmpty() ? QString() : dir.filePath(target), status));

    QCOMPARE(status.text(), "Morvella V1.1 - Fehler beim Speichern der Datei (" + reason + ")");
    QCOMPARE(readAll(old), oldBytes);
    // The folder must hold just what it held before. A temporary file left in view, or a folder
    // "missing" made on the way, would lengthen this list. Entries come sorted by name, so their
    // order is fixed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             (QStringList{"folder", "particle.cfg"}));
    QCOMPARE(table.entryCount(), 1);
    // The table is intact, so the same save succeeds once the path is good.
    QVERIFY(writeParticleFile(table, old, status));
    QVERIFY(readAll(old).contains("NEW\t"));
}

void TestWriter::fileThatMayNotBeWritten_data()
{
    QTest::addColumn<bool>("readOnly"); // marked read-only; otherwise writable by its owner, root, alone
    QTest::addColumn<FileError>("reason");

    // The two rows tell apart a file that nobody may write and one that only its owner may write;
    // the caption names a different reason for each.
    QTest::newRow("read-only file") << true << FileError::ReadOnly;
    QTest::newRow("another user's file") << false << FileError::AccessDenied;
}

void TestWriter::fileThatMayNotBeWritten()
{
    QFETCH(bool, readOnly);
    QFETCH(FileError, reason);
    QTemporaryDir dir;
    // The folder stays writable, so only the file's own mode can stop the save.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    const QString path = dir.filePath("particle.cfg");
    const QByteArray oldBytes = "OLD 1\r\n";
    QVERIFY(writeFile(path, oldBytes));
    // Gives 1 for a save that went through, 0 for a failure with the expected caption and 2 for a
    // failure with another one. The outcome is a small number because it may have to come back as
    // the exit code of a child process.
    const auto save = [&path, reason] {
        ParticleTable table;
        table.Neuer_Eintrag("NEW", Row{});
        StatusText status;
        const bool ok = writeParticleFile(table, path, status);
        return ok ? 1 : status.text() == texts::saveFailureCaption(reason) ? 0 : 2;
    };

#ifdef Q_OS_WIN
    // The read-only attribute stops every user, administrators too.
    if (!readOnly)
        QSKIP("another user's file needs a second account and its rights on Windows");
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    const int saved = save();
    // Write permission returns before the first check, because a failed QCOMPARE leaves the
    // function at once and Windows does not delete read-only files, which would keep the temporary
    // folder from being removed.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
#else
    if (!readOnly) {
        if (geteuid() != 0)
            QSKIP("only root can make a file that the tests' user may not write");
        // Qt's permission digits are hexadecimal, for owner, user, group and others. 0x6444 thus
        // means mode 0644: root may write the file, and everyone else may only read it.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(0x6444)));
    } else {
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    const int saved = runUnprivileged(save);
#endif
    QCOMPARE(saved, 0);
    QCOMPARE(readAll(path), oldBytes);
    // Hidden and system files are listed too, so that a temporary file of the failed save cannot
    // go unnoticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System),
             QStringList{"particle.cfg"});
}

void TestWriter::folderThatTakesNoNewFile_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<qsizetype>("sizeLimit"); // of the saver's files; -1: none
    QTest::addColumn<bool>("saved");
    QTest::addColumn<FileError>("reason"); // of a failed save

    const FileError none = FileError::None;
    // In this row and the next no new file can be made beside the old one, yet the old one is
    // writable. The save is expected to succeed by writing into it.
    QTest::newRow("read-only folder") << 0555 << true << qsizetype(-1) << true << none;
    // The folder belongs to root, so its sticky bit and mode stop everyone else.
    QTest::newRow("another user's sticky folder") << 01755 << true << qsizetype(-1) << true << none;
    QTest::newRow("read-only folder, the write stops part-way")
        << 0555 << true << qsizetype(1024) << false << FileError::FileTooLarge;
    QTest::newRow("read-only folder, no file yet") << 0555 << false << qsizetype(-1) << false << FileError::AccessDenied;
}

void TestWriter::folderThatTakesNoNewFile()
{
#ifdef Q_OS_UNIX
    QFETCH(int, folderMode);
    QFETCH(bool, fileExists);
    QFETCH(qsizetype, sizeLimit);
    QFETCH(bool, saved);
    QFETCH(FileError, reason);
    // Root may make files in any folder; the save is made as "nobody" then.
    const bool asRoot = geteuid() == 0;
    if (!asRoot && (folderMode & S_ISVTX))
        QSKIP("a folder of another user needs root to be made");

    QTemporaryDir dir;
    // QTemporaryDir makes its folder for the owner alone. Others need to pass through it to reach
    // "game", the folder whose mode is under test.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755)));
    const QString folder = dir.filePath("game");
    QVERIFY(QDir(dir.path()).mkdir("game"));
    const QString path = folder + "/particle.cfg";
    const QByteArray oldBytes = "; the old file\r\nOLD 1 2 3\r\n";
    if (fileExists) {
        QVERIFY(writeFile(path, oldBytes));
        // The file goes to the user who will save, while the folder stays root's. That user may
        // then change the file's content but not the folder's entries.
        if (asRoot)
            QCOMPARE(chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        QCOMPARE(chmod(QFile::encodeName(path).constData(), 0640), 0);
    }
    // The folder's mode is set last, since without root no file could be made in a folder of mode
    // 0555.
    QCOMPARE(chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);

    ParticleTable table;
    // Twenty entries take about 130 bytes each, some 2600 in all, so the row with the limit of
    // 1024 bytes is stopped in the middle of the text.
    for (int entry = 0; entry < 20; ++entry)
        table.Neuer_Eintrag("NEW_" + QByteArray::number(entry), Row{});
    const int result = runInChild(
        [asRoot, sizeLimit] {
            // The group has to change first: once the user is no longer root, setgid would be
            // refused.
            if (asRoot && (setgid(65534) != 0 || setuid(65534) != 0))
                return false;
            if (sizeLimit < 0)
                return true;
            // A write past the limit then fails as on a full disk.
            rlimit fileSize{};
            // By default SIGXFSZ ends the process at the first write past the limit. Ignored, it
            // lets the write return an error that the saver can report.
            if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || getrlimit(RLIMIT_FSIZE, &fileSize) != 0)
                return false;
            fileSize.rlim_cur = rlim_t(sizeLimit);
            return setrlimit(RLIMIT_FSIZE, &fileSize) == 0;
        },
        [&table, &path, reason] {
            StatusText status;
            if (writeParticleFile(table, path, status))
                return 1;
            return status.text() == texts::saveFailureCaption(reason) ? 0 : 2;
        });
    // The folder is opened again before any check can leave the function; otherwise the temporary
    // folder could not be cleared by a user without root.
    QCOMPARE(chmod(QFile::encodeName(folder).constData(), 0755), 0);

    QCOMPARE(result, saved ? 1 : 0);
    QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             fileExists ? QStringList{"particle.cfg"} : QStringList{});
    if (saved) {
        // Written in place: the same file, its owner and mode as they were.
        QCOMPARE(readAll(path), particleText(table));
        // A replacement file would have its own owner and mode. Finding 0640, and as root the
        // owner 65534, shows that the old file was kept.
        struct stat info{};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        if (asRoot)
            QCOMPARE(info.st_uid, uid_t(65534));
    }
#else
    QSKIP("folder modes, other users and file size limits are POSIX's; Windows has none of them");
#endif
}

void TestWriter::hardLinkedFileGetsANewFile()
{
#ifdef Q_OS_UNIX
    // The save replaces the name it was given with a new file; the file's
    // other names keep the old text.
    QTemporaryDir dir;
    const QString path = dir.filePath("particle.cfg");
    const QString otherName = dir.filePath("particle-copy.cfg");
    const QByteArray oldBytes = "OLD 1\r\n";
    QVERIFY(writeFile(path, oldBytes));
    QCOMPARE(link(QFile::encodeName(path).constData(), QFile::encodeName(otherName).constData()), 0);

    ParticleTable table;
    table.Neuer_Eintrag("NEW", Row{});
    StatusText status;
    QVERIFY(writeParticleFile(table, path, status));
    QCOMPARE(readAll(path), particleText(table));
    // The old text under the second name proves that the save did not write into the shared file.
    QCOMPARE(readAll(otherName), oldBytes);
#else
    QSKIP("hard links are made with POSIX's link()");
#endif
}

void TestWriter::symbolicLinkStaysALink()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("game"));
    const QString target = dir.filePath("game/particle.cfg");
    const QString link = dir.filePath("particle.cfg");
    QVERIFY(writeFile(target, "OLD 1\r\n"));
    // The link's target is relative to the folder of the link, not to the current one.
    // symLinkTarget() later returns it as an absolute path, which is why it can equal the target.
    QVERIFY(QFile::link("game/particle.cfg", link));

    ParticleTable table;
    table.Neuer_Eintrag("NEW", Row{});
    StatusText status;
    QVERIFY(writeParticleFile(table, link, status));
    // Had the save put a new file in place of the link, this would be empty.
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(readAll(target), particleText(table));
    QCOMPARE(QDir(dir.filePath("game")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{"particle.cfg"});
#else
    QSKIP("on Windows QFile::link() makes a shortcut (.lnk), not a symbolic link");
#endif
}

// The sample with two values of its first entry changed, as the check of the
// Windows program edits it through the window; both that check and this test
// compare the saved bytes with one expected file.
void TestWriter::editedSampleIsWrittenAsExpected_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("firstName");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Vice City sample") << MORVELLA_EXAMPLES "/particle.cfg" << QByteArray("GLOW_TRAIL")
                                      << MORVELLA_FIXTURES "/sample_edited.cfg";
    QTest::newRow("GTA III file") << MORVELLA_FIXTURES "/gta3_layout.cfg" << QByteArray("SPARK")
                                  << MORVELLA_FIXTURES "/gta3_edited.cfg";
}

void TestWriter::editedSampleIsWrittenAsExpected()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, firstName);
    QFETCH(QString, expected);

    ParticleTable table;
    Row rowBuffer{};
    StatusText status;
    QVERIFY(!Datei_oeffnen(table, rowBuffer, file, status).failed);
    // Makes sure that the edits below hit the entry that the expected file has them in.
    QCOMPARE(table.name(1), QByteArrayView(firstName));
    table.setValue(1, 0, 200); // Render Coluring : R
    table.setValue(1, 7, 450); // Color Fade Time
    QTemporaryDir dir;
    const QString path = dir.filePath("particle.cfg");
    QVERIFY(writeParticleFile(table, path, status));
    QFile saved(path), expectedFile(expected);
    // Both opens are checked because two files that failed to open would each read as empty and
    // compare equal.
    QVERIFY(saved.open(QIODevice::ReadOnly) && expectedFile.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), expectedFile.readAll());
}

// GTA III has no stretch and no wind: its line ends with the create range and
// the flags, whatever the table holds in the columns it lacks.
void TestWriter::gta3EntryLine()
{
    ParticleTable table;
    table.setGame(GameId::Gta3);
    Row row{};
    row[index(Col::ColourR)] = 255;
    row[index(Col::TrailLengthMultiplier)] = 2;
    // The values 7, 8 and 9 sit in columns that GTA III lacks, so one that slipped into the line
    // would be seen.
    row[index(Col::StretchX)] = 7;
    row[index(Col::StretchY)] = 8;
    row[index(Col::WindFactor)] = 9;
    row[index(Col::CreateRange)] = 30;
    row[index(Col::Flags)] = 4;
    table.Neuer_Eintrag("BOAT_WAKE", row);

    // Leaving out two stretch columns and the wind leaves 37 of 40 numbers. The create range and
    // the flags therefore move up to the last two places, 35 and 36.
    QByteArrayList numbers(37, "0");
    numbers[0] = "255";
    numbers[34] = "2";
    numbers[35] = "30";
    numbers[36] = "4";
    QCOMPARE(particleText(table), kHeader + "BOAT_WAKE\t\t\t\t" + numbers.join("\t\t") + "\r\n" + kTrailer);
}

// Saved unedited, a file of either game reads in that game as it did before,
// in the game's own count of numbers a line; once in the writer's layout, it
// is saved again byte for byte.
void TestWriter::uneditedFileReadsAsBeforeInItsGame_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<GameId>("game");
    QTest::addColumn<int>("numbers");

    QTest::newRow("GTA III") << MORVELLA_FIXTURES "/gta3_layout.cfg" << GameId::Gta3 << 37;
    QTest::newRow("Vice City") << MORVELLA_FIXTURES "/vicecity_layout.cfg" << GameId::ViceCity << 40;
    QTest::newRow("Vice City sample") << MORVELLA_EXAMPLES "/particle.cfg" << GameId::ViceCity << 40;
}

void TestWriter::uneditedFileReadsAsBeforeInItsGame()
{
    QFETCH(QString, file);
    QFETCH(GameId, game);
    QFETCH(int, numbers);

    QTemporaryDir dir;
    const QString first = dir.filePath("first.cfg"), second = dir.filePath("second.cfg");
    ParticleTable table;
    Row rowBuffer{};
    StatusText status;
    QVERIFY(!Datei_oeffnen(table, rowBuffer, file, status).failed);
    // The test never sets the game; opening the file has to recognise it.
    QCOMPARE(table.game(), game);
    QVERIFY(writeParticleFile(table, first, status));

    const QByteArray saved = readAll(first);
    const QList<GameEntry> before = readAsGame(readAll(file), numbers), after = readAsGame(saved, numbers);
    // Checked before the loop, which uses one index for both lists.
    QCOMPARE(after.size(), before.size());
    for (qsizetype k = 0; k < before.size(); ++k) {
        QCOMPARE(after[k].name, before[k].name);
        QCOMPARE(after[k].numbers, before[k].numbers);
    }
    // simplified() turns each run of tabs into one space and drops the CR. A name and 37 numbers
    // then have 37 spaces between them, so the spaces count the numbers.
    for (const QByteArray &line : saved.split('\n'))
        if (!line.isEmpty() && !line.startsWith(';'))
            QCOMPARE(line.simplified().count(' '), numbers);

    // Empties the table first, so that the second save depends on what first.cfg holds and not on
    // the entries loaded before.
    table.reset();
    QVERIFY(!Datei_oeffnen(table, rowBuffer, first, status).failed);
    QCOMPARE(table.game(), game);
    QVERIFY(writeParticleFile(table, second, status));
    QCOMPARE(readAll(second), saved);
}

// Runs the tests without a window system. The include below it is needed because a class with
// Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestWriter)
#include "tst_writer.moc"
