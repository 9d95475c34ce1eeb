#include "childprocess.h"
#include "fakedialogs.h"
#include "particlefile.h"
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

// A write that stops part-way, as on a full disk, at every 512th byte of files
// of the sizes players have; a disk that is full for real; a file that another
// program holds; a flush to the disk that fails; and a load that runs out of
// memory.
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

// The file as the user left it: comments and LF line ends, so that the
// backup, with CR LF everywhere, is longer than its source.
QByteArray oldFile(qsizetype bytes)
{
    return ";  my own notes\n;  keep them\n" + particleText(tableOfSize(bytes, 0.75)).replace("\r\n", "\n");
}

QByteArray backupOf(const QByteArray &file)
{
    return QByteArray(file).replace("\n", "\r\n");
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
        if (Speichern_Befehl(table, path, dialogs, status))
            return 1;
        if (!dialogs.asked.isEmpty() || status.text() != texts::saveFailureCaption(FileError::FileTooLarge))
            return 2;
        if (readAll(path) != old || readAll(path + ".orig") != kOldBackup)
            return 3;
        if (files(dir) != QStringList{"particle.cfg", "particle.cfg.orig"})
            return 4;
        // The table is still whole: once the disk has room, it saves in full.
        if (!liftFileSizeLimit() || !Speichern_Befehl(table, path, dialogs, status))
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
    addCutRows([](qsizetype size) { return backupOf(oldFile(size)).size(); });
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
        if (Speichern_Befehl(table, path, dialogs, status))
            return 1;
        if (dialogs.asked.size() != 1 || dialogs.asked.first().text != texts::backupQuestion())
            return 2;
        if (status.text() != texts::saveFailureCaption(FileError::FileTooLarge) || readAll(path) != old)
            return 3;
        // No ".orig": a broken one would count as the backup and the question never come again.
        if (files(dir) != QStringList{"particle.cfg"})
            return 4;
        // Once there is room, the question comes again, and Yes makes the backup and saves.
        dialogs.answers = {Dialogs::Answer::Yes};
        if (!liftFileSizeLimit() || !Speichern_Befehl(table, path, dialogs, status) || dialogs.asked.size() != 2)
            return 5;
        return 0;
    });

    QCOMPARE(result, 0);
    QCOMPARE(readAll(path), particleText(table));
    QCOMPARE(readAll(path + ".orig"), backupOf(old));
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
    QVERIFY(!Speichern_Befehl(table, path, dialogs, status));
    QCOMPARE(status.text(), QStringLiteral("Morvella V1.1 - Fehler beim Speichern der Datei (Datenträger voll)"));
    QCOMPARE(readAll(path), old);
    if (backupExists)
        QCOMPARE(readAll(path + ".orig"), kOldBackup);
    QCOMPARE(entries(), before);

    // With room again, the next save does what the failed one could not.
    QVERIFY(QFile::remove(filler));
    dialogs.answers = {Dialogs::Answer::Yes};
    QVERIFY(Speichern_Befehl(table, path, dialogs, status));
    QCOMPARE(readAll(path), particleText(table));
    QCOMPARE(readAll(path + ".orig"), backupExists ? kOldBackup : backupOf(old));
    QCOMPARE(dialogs.asked.size(), backupExists ? 0 : 2);
}

void TestFaults::heldByAnotherProgram_data()
{
    QTest::addColumn<QString>("command"); // "Speichern" beside an old backup or before one, or "Go"

    QTest::newRow("save beside an old backup") << "save";
    QTest::newRow("backup first") << "backup";
    QTest::newRow("load") << "load";
}

void TestFaults::heldByAnotherProgram()
{
#ifdef Q_OS_WIN
    QFETCH(QString, command);
    QTemporaryDir dir;
    const QString path = dir.filePath("particle.cfg");
    const QByteArray old = oldFile(13 * 1024);
    QVERIFY(writeFile(path, old));
    if (command == "save")
        QVERIFY(writeFile(path + ".orig", kOldBackup));
    const QStringList before = files(dir);

    // Another program, as one that keeps the file locked, holds it without sharing.
    QProcess holder;
    holder.start(QCoreApplication::applicationDirPath() + "/holdfile.exe", {QDir::toNativeSeparators(path)});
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
        QVERIFY(!Speichern_Befehl(tableOfSize(13 * 1024, 1.5), path, dialogs, status));
        QCOMPARE(status.text(), "Morvella V1.1 - Fehler beim Speichern der Datei " + reason);
        QCOMPARE(dialogs.asked.size(), command == "backup" ? 1 : 0);
    }
    QCOMPARE(files(dir), before);

    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(holder.exitCode(), 0);
    QCOMPARE(readAll(path), old);
    if (command == "save")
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
    QVERIFY(!Speichern_Befehl(table, path, dialogs, status));
    QCOMPARE(status.text(),
             QStringLiteral("Morvella V1.1 - Fehler beim Speichern der Datei (Ein-/Ausgabefehler)"));
    QCOMPARE(dialogs.asked.size(), fileExists && !backupExists ? 1 : 0);
    QCOMPARE(files(dir), before);
    if (fileExists)
        QCOMPARE(readAll(path), old);
    if (backupExists)
        QCOMPARE(readAll(path + ".orig"), kOldBackup);
#else
    QSKIP("a failing fsync() is made by preloading a library, which is Linux's LD_PRELOAD");
#endif
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
