#include "childprocess.h"
#include "fakedialogs.h"
#include "particlefile.h"
#include "particlefileio.h"
#include "saveprotocol.h"
#include "testfiles.h"
#include "texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace morvella;
using Answer = Dialogs::Answer;
Q_DECLARE_METATYPE(QList<Dialogs::Answer>)

// A write that stops part-way, as on a full disk, at every 512th byte of files
// of the sizes players have; a disk that is full for real; a file that another
// program holds; a flush to the disk that fails; a load that runs out of
// memory; and the same in a folder that takes no new file, where the file is
// written in place.
class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void interruptedSave_data();
    void interruptedSave();
    void interruptedBackup_data();
    void interruptedBackup();
    void fullDisk_data();
    void fullDisk();
    void heldByAnotherProgram_data();
    void heldByAnotherProgram();
    void loadOutOfMemory();
    void failedSync_data();
    void failedSync();
    void inPlaceSave_data();
    void inPlaceSave();
    void inPlaceFullDisk_data();
    void inPlaceFullDisk();
    void inPlaceSizeLimit_data();
    void inPlaceSizeLimit();
};

namespace {

constexpr qsizetype kStep = 512;

// Entries whose values take several digits each, as many as make the file at
// least `bytes` long, so that it spans many steps.
ParticleTable tableOfSize(qsizetype bytes, double scale)
{
    ParticleTable table;
    for (int entry = 1; particleText(table).size() < bytes; ++entry) {
        Row row;
        for (int column = 0; column < kColumnCount; ++column)
            row[size_t(column)] = (entry * 41 + column) * scale - 0.0625 * column;
        table.Neuer_Eintrag("ENTRY_" + QByteArray::number(entry), row);
    }
    return table;
}

// The file as the user left it: comments and LF line ends, which its backup
// keeps byte for byte.
QByteArray oldFile(qsizetype bytes)
{
    return ";  my own notes\n;  keep them\n" + particleText(tableOfSize(bytes, 0.75)).replace("\r\n", "\n");
}

const QByteArray kOldBackup = "; the backup of an earlier save\r\nOLD_FX 1 2 3\r\n";

QStringList files(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System,
                                      QDir::Name);
}

// A small file, one that fits in a single write buffer and one that does not.
constexpr qsizetype kSizes[] = {2 * 1024, 13 * 1024, 20 * 1024};

// Cuts at the first byte, the second, every 512th and one byte short of the
// end of a write of `written(size)` bytes.
void addCutRows(const std::function<qsizetype(qsizetype)> &written)
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<qsizetype>("limit");
    for (const qsizetype size : kSizes) {
        const qsizetype total = written(size);
        QList<qsizetype> limits{0, 1};
        for (qsizetype offset = kStep; offset < total; offset += kStep)
            limits.append(offset);
        limits.append(total - 1);
        for (const qsizetype limit : limits)
            QTest::addRow("%lld KB, stops at byte %lld of %lld", qlonglong(size / 1024), qlonglong(limit),
                          qlonglong(total))
                << size << limit;
    }
}

// Fills the disk that holds `path` to its last byte.
bool fillDisk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    for (const qsizetype block : {qsizetype(4096), qsizetype(1)}) {
        const QByteArray bytes(block, 'x');
        while (file.write(bytes) == block) {
        }
    }
    return file.size() > 0;
}

} // namespace

void TestFaults::interruptedSave_data()
{
    addCutRows([](qsizetype size) { return particleText(tableOfSize(size, 1.5)).size(); });
}

void TestFaults::interruptedSave()
{
    SKIP_WITHOUT_CHILD_PROCESSES();
    QFETCH(qsizetype, size);
    QFETCH(qsizetype, limit);

    QTemporaryDir dir;
    const QString path = dir.filePath("particle.cfg");
    const QByteArray old = oldFile(size);
    QVERIFY(writeFile(path, old));
    QVERIFY(writeFile(path + ".orig", kOldBackup));
    const ParticleTable table = tableOfSize(size, 1.5);

    const int result = runWithFileSizeLimit(limit, [&] {
        // The backup exists, so "Speichern" asks nothing and only writes the file.
        FakeDialogs dialogs;
        StatusText status;
        if (backUpAndWrite(table, path, dialogs, status))
            return 1;
        if (!dialogs.asked.isEmpty() || status.text() != texts::saveFailureCaption(FileError::FileTooLarge))
            return 2;
        if (readAll(path) != old || readAll(path + ".orig") != kOldBackup)
            return 3;
        if (files(dir) != QStringList{"particle.cfg", "particle.cfg.orig"})
            return 4;
        // The table is still whole: once the disk has room, it saves in full.
        if (!liftFileSizeLimit() || !backUpAndWrite(table, path, dialogs, status))
            return 5;
        return 0;
    });

    QCOMPARE(result, 0);
    QCOMPARE(readAll(path), particleText(table));
    QCOMPARE(readAll(path + ".orig"), kOldBackup);
    QCOMPARE(files(dir), (QStringList{"particle.cfg", "particle.cfg.orig"}));
}

void TestFaults::interruptedBackup_data()
{
    addCutRows([](qsizetype size) { return oldFile(size).size(); });
}

void TestFaults::interruptedBackup()
{
    SKIP_WITHOUT_CHILD_PROCESSES();
    QFETCH(qsizetype, size);
    QFETCH(qsizetype, limit);

    QTemporaryDir dir;
    const QString path = dir.filePath("particle.cfg");
    const QByteArray old = oldFile(size);
    QVERIFY(writeFile(path, old));
    const ParticleTable table = tableOfSize(size, 1.5);

    const int result = runWithFileSizeLimit(limit, [&] {
        FakeDialogs dialogs;
        dialogs.answers = {Dialogs::Answer::Yes};
        StatusText status;
        if (backUpAndWrite(table, path, dialogs, status))
            return 1;
        if (dialogs.asked.size() != 1 || dialogs.asked.first().text != texts::backupQuestion())
            return 2;
        if (status.text() != texts::backupFailureCaption(FileError::FileTooLarge) || readAll(path) != old)
            return 3;
        // No ".orig": a broken one would count as the backup and the question never come again.
        if (files(dir) != QStringList{"particle.cfg"})
            return 4;
        // Once there is room, the question comes again, and Yes makes the backup and saves.
        dialogs.answers = {Dialogs::Answer::Yes};
        if (!liftFileSizeLimit() || !backUpAndWrite(table, path, dialogs, status) || dialogs.asked.size() != 2)
            return 5;
        return 0;
    });

    QCOMPARE(result, 0);
    QCOMPARE(readAll(path), particleText(table));
    QCOMPARE(readAll(path + ".orig"), old);
    QCOMPARE(files(dir), (QStringList{"particle.cfg", "particle.cfg.orig"}));
}

void TestFaults::fullDisk_data()
{
    QTest::addColumn<bool>("backupExists");
    QTest::addColumn<qsizetype>("room"); // left on the disk: the write stops after about as much

    for (const qsizetype room : {qsizetype(0), qsizetype(8 * 1024)}) {
        QTest::addRow("save beside an old backup, %lld KB free", qlonglong(room / 1024)) << true << room;
        QTest::addRow("backup first, %lld KB free", qlonglong(room / 1024)) << false << room;
    }
}

void TestFaults::fullDisk()
{
    QFETCH(bool, backupExists);
    QFETCH(qsizetype, room);
    if (!SmallDisk::canMount())
        QSKIP(qPrintable(SmallDisk::unavailable()));

    QTemporaryDir mountPoint;
    const SmallDisk disk(mountPoint.path(), 64 * 1024);
    if (!disk.mounted())
        QSKIP(qPrintable("mounting a small tmpfs was refused: " + disk.error()));
    const QDir folder(disk.folder());

    const QString path = folder.filePath("particle.cfg");
    const QByteArray old = oldFile(13 * 1024);
    QVERIFY(writeFile(path, old));
    if (backupExists)
        QVERIFY(writeFile(path + ".orig", kOldBackup));
    const QString reserve = folder.filePath("reserve");
    QVERIFY(writeFile(reserve, QByteArray(room, 'r')));
    const QString filler = folder.filePath("filler");
    QVERIFY(fillDisk(filler));
    QVERIFY(QFile::remove(reserve));
    const auto entries = [&folder] { return folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); };
    const QStringList before = entries();

    const ParticleTable table = tableOfSize(13 * 1024, 1.5);
    FakeDialogs dialogs;
    dialogs.answers = {Dialogs::Answer::Yes};
    StatusText status;
    QVERIFY(!backUpAndWrite(table, path, dialogs, status));
    QCOMPARE(status.text(), backupExists ? QStringLiteral("Morvella V1.1 - Fehler beim Speichern der Datei (Datenträger voll)")
                                         : texts::backupFailureCaption(FileError::DiskFull));
    QCOMPARE(readAll(path), old);
    if (backupExists)
        QCOMPARE(readAll(path + ".orig"), kOldBackup);
    QCOMPARE(entries(), before);

    // With room again, the next save does what the failed one could not.
    QVERIFY(QFile::remove(filler));
    dialogs.answers = {Dialogs::Answer::Yes};
    QVERIFY(backUpAndWrite(table, path, dialogs, status));
    QCOMPARE(readAll(path), particleText(table));
    QCOMPARE(readAll(path + ".orig"), backupExists ? kOldBackup : old);
    QCOMPARE(dialogs.asked.size(), backupExists ? 0 : 2);
}

void TestFaults::heldByAnotherProgram_data()
{
    QTest::addColumn<QString>("command"); // "Speichern" beside an old backup or before one, or "Go"

    QTest::newRow("save beside an old backup") << "save";
    QTest::newRow("backup first") << "backup";
    QTest::newRow("load") << "load";
    // Shared for reading and writing, the file still may not be replaced.
    QTest::newRow("save, held sharing all but deleting") << "save shared";
    // Shared for deleting too, Windows still replaces no open file; the
    // temporary is written first, and removed again.
    QTest::newRow("save, held sharing all") << "save all";
}

void TestFaults::heldByAnotherProgram()
{
#ifdef Q_OS_WIN
    QFETCH(QString, command);
    QTemporaryDir dir;
    const QString path = dir.filePath("particle.cfg");
    const QByteArray old = oldFile(13 * 1024);
    QVERIFY(writeFile(path, old));
    const bool shared = command == "save shared";
    const bool all = command == "save all";
    if (command.startsWith("save"))
        QVERIFY(writeFile(path + ".orig", kOldBackup));
    const QStringList before = files(dir);

    // Another program, as one that keeps the file locked, holds it without sharing.
    QProcess holder;
    QStringList arguments{QDir::toNativeSeparators(path)};
    if (shared)
        arguments.append("readwrite");
    if (all)
        arguments.append("all");
    holder.start(QCoreApplication::applicationDirPath() + "/holdfile.exe", arguments);
    QVERIFY2(holder.waitForStarted(10000), qPrintable(holder.errorString()));
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("holding"));

    FakeDialogs dialogs;
    dialogs.answers = {Dialogs::Answer::Yes};
    StatusText status;
    const QString reason = QStringLiteral("(Datei wird von einem anderen Programm verwendet)");
    if (command == "load") {
        ParticleTable table;
        Row rowBuffer{};
        QVERIFY(Datei_oeffnen(table, rowBuffer, path, status).failed);
        QCOMPARE(table.entryCount(), 0);
        QCOMPARE(status.text(), "Morvella V1.1  Fehler beim Öffnen der Datei " + reason);
    } else {
        QVERIFY(!backUpAndWrite(tableOfSize(13 * 1024, 1.5), path, dialogs, status));
        QCOMPARE(status.text(), "Morvella V1.1 - Fehler beim Speichern der Datei " + reason);
        // Found before any question: the backup question's Ja would copy for nothing.
        QVERIFY(dialogs.asked.isEmpty());
    }
    QCOMPARE(files(dir), before);

    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(holder.exitCode(), 0);
    QCOMPARE(readAll(path), old);
    if (command.startsWith("save"))
        QCOMPARE(readAll(path + ".orig"), kOldBackup);
#else
    QSKIP("no program can keep another from replacing a file on Linux: sharing modes are Windows'");
#endif
}

void TestFaults::loadOutOfMemory()
{
#ifdef __SANITIZE_ADDRESS__
    QSKIP("AddressSanitizer needs far more address space than the limit leaves");
#endif
    SKIP_WITHOUT_CHILD_PROCESSES();
    const qsizetype used = addressSpace();
    if (used < 0)
        QSKIP("no /proc/self/statm to measure the address space");

    QTemporaryDir dir;
    const QString path = dir.filePath("particle.cfg");
    // Four million short lines: the file fits in the memory left, its table does not.
    QVERIFY(writeFile(path, QByteArray("A 1\n").repeated(4'000'000)));

    const int result = runWithAddressSpaceLimit(used + 64 * 1024 * 1024, [&path] {
        ParticleTable table;
        Row rowBuffer{};
        StatusText status;
        const ReadResult read = Datei_oeffnen(table, rowBuffer, path, status);
        if (!read.failed)
            return 1;
        return status.text() == (texts::title() + texts::readFailureSuffix(0, FileError::OutOfMemory)) ? 0 : 2;
    });
    QCOMPARE(result, 0);
}

void TestFaults::failedSync_data()
{
    QTest::addColumn<bool>("backupExists"); // otherwise "Speichern" makes one first
    QTest::addColumn<bool>("fileExists");   // otherwise the save makes a new file

    QTest::newRow("save beside an old backup") << true << true;
    QTest::newRow("backup first") << false << true;
    QTest::newRow("new file") << false << false;
}

void TestFaults::failedSync()
{
#ifdef Q_OS_LINUX
    QFETCH(bool, backupExists);
    QFETCH(bool, fileExists);
    QTemporaryDir dir;
    {
        // Only with the library preloaded that makes every fsync() fail.
        const int fd = ::open(QFile::encodeName(dir.filePath("probe")).constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        const bool syncs = ::fsync(fd) == 0;
        ::close(fd);
        QVERIFY(QFile::remove(dir.filePath("probe")));
        if (syncs)
            QSKIP("fsync() works here; CTest runs this case as tst_faults_failedsync, with it failing");
    }

    const QString path = dir.filePath("particle.cfg");
    const QByteArray old = oldFile(13 * 1024);
    if (fileExists)
        QVERIFY(writeFile(path, old));
    if (backupExists)
        QVERIFY(writeFile(path + ".orig", kOldBackup));
    const QStringList before = files(dir);

    const ParticleTable table = tableOfSize(13 * 1024, 1.5);
    FakeDialogs dialogs;
    dialogs.answers = {Dialogs::Answer::Yes};
    StatusText status;
    // Every write succeeds; only the flush to the disk fails, which used to be
    // reported as a save, with the old file replaced.
    QVERIFY(!backUpAndWrite(table, path, dialogs, status));
    const bool backupFirst = fileExists && !backupExists;
    QCOMPARE(status.text(), backupFirst ? texts::backupFailureCaption(FileError::IoError)
                                        : texts::saveFailureCaption(FileError::IoError));
    QCOMPARE(dialogs.asked.size(), backupFirst ? 1 : 0);
    QCOMPARE(files(dir), before);
    if (fileExists)
        QCOMPARE(readAll(path), old);
    if (backupExists)
        QCOMPARE(readAll(path + ".orig"), kOldBackup);
#else
    QSKIP("a failing fsync() is made by preloading a library, which is Linux's LD_PRELOAD");
#endif
}

namespace {

// The game's file of 11.5 KB as the user left it, and a table whose text
// (13.3 KB) takes a page more on the disk than the file did.
const QByteArray &inPlaceOld()
{
    static const QByteArray bytes = oldFile(11 * 1024);
    return bytes;
}
const ParticleTable &inPlaceTable()
{
    static const ParticleTable table = tableOfSize(13 * 1024, 1.5);
    return table;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

void TestFaults::inPlaceSave_data()
{
    QTest::addColumn<qsizetype>("oldSize"); // of the file before the save
    QTest::addColumn<qint64>("failAfter");  // bytes of the new text written before the disk fails; -1: never
    QTest::addColumn<bool>("restoringFails");
    QTest::addColumn<QList<Answer>>("rescue"); // the answers to the box that says the file is damaged
    QTest::addColumn<QString>("left");         // "new", "old" or "damaged"

    const qint64 written = particleText(inPlaceTable()).size();
    const QList<Answer> none;
    QTest::newRow("the file grows") << qsizetype(11 * 1024) << qint64(-1) << false << none << "new";
    QTest::newRow("the file shrinks") << qsizetype(20 * 1024) << qint64(-1) << false << none << "new";
    for (const qint64 after : {qint64(0), qint64(4096), written - 1})
        QTest::addRow("the disk fails after %lld of %lld bytes: the old bytes are back", qlonglong(after),
                      qlonglong(written))
            << qsizetype(11 * 1024) << after << false << none << "old";
    QTest::newRow("the file shrinks, the disk fails: the old bytes are back")
        << qsizetype(20 * 1024) << qint64(4096) << false << none << "old";
    QTest::newRow("restoring fails too: Ja saves the old text elsewhere")
        << qsizetype(11 * 1024) << qint64(4096) << true << QList<Answer>{Answer::Yes} << "damaged";
    QTest::newRow("restoring fails too: Nein") << qsizetype(11 * 1024) << qint64(4096) << true
                                              << QList<Answer>{Answer::No} << "damaged";
}

// A folder that takes no new file: the backup question says at once that no
// ".orig" can be made, and Ja writes the file in place. A disk that fails
// part-way leaves the old bytes; only where they cannot be put back either
// does a box say so, and offer to keep them elsewhere.
void TestFaults::inPlaceSave()
{
    QFETCH(qsizetype, oldSize);
    QFETCH(qint64, failAfter);
    QFETCH(bool, restoringFails);
    QFETCH(QList<Answer>, rescue);
    QFETCH(QString, left);
    if (!LockedFolder::available())
        QSKIP(qPrintable(LockedFolder::unavailable()));

    QTemporaryDir dir;
    const LockedFolder locked(dir.path());
    const QByteArray old = oldFile(oldSize);
    QVERIFY(locked.prepare(old));
    const QString path = locked.file();
    // Where the old text is saved to instead, writable by the user who saves.
    const QTemporaryDir free;
    QVERIFY(QFile::setPermissions(free.path(), QFileDevice::Permissions(0x7777)));
    const QString elsewhere = free.filePath("rescued.cfg");
    const ParticleTable &table = inPlaceTable();

    const int result = locked.run([&] {
        testing::setInPlaceFault(failAfter, restoringFails);
        FakeDialogs dialogs;
        dialogs.answers = QList<Answer>{Answer::Yes} + rescue;
        dialogs.fileNames = {elsewhere};
        StatusText status;
        const bool saved = backUpAndWrite(table, path, dialogs, status);
        testing::setInPlaceFault(-1, false);
        if (saved != (left == "new"))
            return 1;
        if (dialogs.asked.value(0).text != texts::noBackupQuestion(backupPath(path), FileError::AccessDenied)
            || dialogs.asked.value(0).defaultAnswer != Answer::No)
            return 2;
        const QString caption = left == "new"   ? QString()
                                : left == "old" ? texts::saveFailureCaption(FileError::IoError)
                                                : texts::damagedFileCaption(FileError::IoError);
        if (status.text() != caption)
            return 3;
        if (dialogs.asked.size() != 1 + rescue.size())
            return 4;
        if (left == "damaged") {
            const Dialogs::Question &box = dialogs.asked[1];
            if (box.text != texts::damagedFileQuestion(path, FileError::IoError, FileError::None)
                || box.icon != Dialogs::Icon::Warning || box.buttons != Dialogs::Buttons::YesNo)
                return 5;
            if (dialogs.fileRequests.size() != (rescue.first() == Answer::Yes ? 1 : 0))
                return 6;
        }
        return 0;
    });
    QCOMPARE(result, 0);
    if (left == "new")
        QCOMPARE(readAll(path), particleText(table));
    else if (left == "old")
        QCOMPARE(readAll(path), old);
    else
        QVERIFY(readAll(path) != old);
    QCOMPARE(readAll(elsewhere), rescue == QList<Answer>{Answer::Yes} ? old : QByteArray("<missing>"));
    QCOMPARE(entries(locked.folder()), QStringList{"particle.cfg"});
}

void TestFaults::inPlaceFullDisk_data()
{
    QTest::addColumn<qsizetype>("oldSize");
    // The new text needs room for 1 to 3 more pages of the disk than the file holds.
    for (const qsizetype size : {qsizetype(1024), qsizetype(7 * 1024), qsizetype(11 * 1024)})
        QTest::addRow("%lld KB file, the disk full", qlonglong(size / 1024)) << size;
}

// A full disk and a folder that takes no new file: the save stops before it
// touches the file, and says why; with room again, it saves.
void TestFaults::inPlaceFullDisk()
{
    QFETCH(qsizetype, oldSize);
    if (!SmallDisk::canMount())
        QSKIP(qPrintable(SmallDisk::unavailable()));
    if (!LockedFolder::available())
        QSKIP(qPrintable(LockedFolder::unavailable()));

    QTemporaryDir mountPoint;
    const SmallDisk disk(mountPoint.path(), 64 * 1024);
    if (!disk.mounted())
        QSKIP(qPrintable("mounting a small tmpfs was refused: " + disk.error()));
    const LockedFolder locked(disk.folder());
    const QByteArray old = oldFile(oldSize);
    QVERIFY(locked.prepare(old));
    const QString path = locked.file();
    const QString filler = QDir(disk.folder()).filePath("filler");
    QVERIFY(fillDisk(filler));

    const ParticleTable &table = inPlaceTable();
    const auto save = [&table, &path](FileError expected) {
        FakeDialogs dialogs;
        dialogs.answers = {Answer::Yes}; // to saving without a backup
        StatusText status;
        const bool saved = backUpAndWrite(table, path, dialogs, status);
        if (saved != (expected == FileError::None) || dialogs.asked.size() != 1)
            return 1;
        return status.text() == (saved ? QString() : texts::saveFailureCaption(expected)) ? 0 : 2;
    };
    QCOMPARE(locked.run([&save] { return save(FileError::DiskFull); }), 0);
    QCOMPARE(readAll(path), old);
    QCOMPARE(entries(locked.folder()), QStringList{"particle.cfg"});

    QVERIFY(QFile::remove(filler));
    QCOMPARE(locked.run([&save] { return save(FileError::None); }), 0);
    QCOMPARE(readAll(path), particleText(table));
}

void TestFaults::inPlaceSizeLimit_data()
{
    QTest::addColumn<qsizetype>("limit");
    // From a few bytes short of the new text down to none of it.
    const qsizetype total = particleText(inPlaceTable()).size();
    QList<qsizetype> limits{total - 1, total - 3};
    for (qsizetype limit = (total - 4) / kStep * kStep; limit > 0; limit -= kStep)
        limits.append(limit);
    limits << 1 << 0;
    for (const qsizetype limit : limits)
        QTest::addRow("room for %lld of %lld bytes", qlonglong(limit), qlonglong(total)) << limit;
}

// The room runs out at every size: where a file may grow no further than
// the limit, as on a full disk, written in place, the file keeps its old bytes.
void TestFaults::inPlaceSizeLimit()
{
    SKIP_WITHOUT_CHILD_PROCESSES();
    QFETCH(qsizetype, limit);

    QTemporaryDir dir;
    const LockedFolder locked(dir.path());
    QVERIFY(locked.prepare(inPlaceOld()));
    const QString path = locked.file();
    const ParticleTable &table = inPlaceTable();
    const int result = locked.run([&] {
        return runWithFileSizeLimit(limit, [&] {
            FakeDialogs dialogs;
            dialogs.answers = {Answer::Yes, Answer::Yes};
            StatusText status;
            if (backUpAndWrite(table, path, dialogs, status))
                return 1;
            if (status.text() != texts::saveFailureCaption(FileError::FileTooLarge) || readAll(path) != inPlaceOld())
                return 2;
            if (!liftFileSizeLimit() || !backUpAndWrite(table, path, dialogs, status))
                return 3;
            return 0;
        });
    });
    QCOMPARE(result, 0);
    QCOMPARE(readAll(path), particleText(table));
    QCOMPARE(entries(locked.folder()), QStringList{"particle.cfg"});
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
