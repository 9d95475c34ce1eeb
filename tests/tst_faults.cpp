#include "childprocess.h"
#include "fakedialogs.h"
#include "particlefile.h"
#include "saveprotocol.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace morvella;

// A write that stops part-way, as on a full disk, at every 512th byte of files
// of the sizes players have; a disk that is full for real; and a load that
// runs out of memory.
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
    void loadOutOfMemory();
};

namespace {

constexpr qsizetype kStep = 512;

// Runs `work` in a child process whose `resource` is limited to `limit`.
// SIGXFSZ is ignored, so a write past a file size limit fails with EFBIG the
// way a full disk fails it, instead of killing the process.
int withLimit(int resource, qsizetype limit, const std::function<int()> &work)
{
    return runInChild(
        [resource, limit] {
            rlimit current{};
            if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || getrlimit(resource, &current) != 0)
                return false;
            current.rlim_cur = rlim_t(limit);
            return setrlimit(resource, &current) == 0;
        },
        work);
}

int withFileSizeLimit(qsizetype limit, const std::function<int()> &work)
{
    return withLimit(RLIMIT_FSIZE, limit, work);
}

// The address space this process takes now, in bytes.
qsizetype addressSpace()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readLine().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
}

bool liftFileSizeLimit()
{
    rlimit fileSize{};
    if (getrlimit(RLIMIT_FSIZE, &fileSize) != 0)
        return false;
    fileSize.rlim_cur = fileSize.rlim_max;
    return setrlimit(RLIMIT_FSIZE, &fileSize) == 0;
}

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

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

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

// A tmpfs of `bytes` at `folder`, unmounted again at the end of the test.
class SmallDisk
{
public:
    SmallDisk(const QString &folder, qsizetype bytes) : m_folder(QFile::encodeName(folder))
    {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        if (mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0)
            m_mounted = true;
        else
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk()
    {
        if (m_mounted)
            umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    const QString &error() const { return m_error; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_error;
};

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
    QFETCH(qsizetype, size);
    QFETCH(qsizetype, limit);

    QTemporaryDir dir;
    const QString path = dir.filePath("particle.cfg");
    const QByteArray old = oldFile(size);
    QVERIFY(writeFile(path, old));
    QVERIFY(writeFile(path + ".orig", kOldBackup));
    const ParticleTable table = tableOfSize(size, 1.5);

    const int result = withFileSizeLimit(limit, [&] {
        // The backup exists, so "Speichern" asks nothing and only writes the file.
        FakeDialogs dialogs;
        StatusText status;
        if (Speichern_Befehl(table, path, dialogs, status))
            return 1;
        if (!dialogs.asked.isEmpty() || status.text() != texts::saveFailureCaption())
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
    QFETCH(qsizetype, size);
    QFETCH(qsizetype, limit);

    QTemporaryDir dir;
    const QString path = dir.filePath("particle.cfg");
    const QByteArray old = oldFile(size);
    QVERIFY(writeFile(path, old));
    const ParticleTable table = tableOfSize(size, 1.5);

    const int result = withFileSizeLimit(limit, [&] {
        FakeDialogs dialogs;
        dialogs.answers = {Dialogs::Answer::Yes};
        StatusText status;
        if (Speichern_Befehl(table, path, dialogs, status))
            return 1;
        if (dialogs.asked.size() != 1 || dialogs.asked.first().text != texts::backupQuestion())
            return 2;
        if (status.text() != texts::saveFailureCaption() || readAll(path) != old)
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
    QTest::newRow("save beside an old backup") << true;
    QTest::newRow("backup first") << false;
}

void TestFaults::fullDisk()
{
    QFETCH(bool, backupExists);
    if (geteuid() != 0)
        QSKIP("only root can mount the small file system that is made full");

    QTemporaryDir mountPoint;
    const SmallDisk disk(mountPoint.path(), 64 * 1024);
    if (!disk.mounted())
        QSKIP(qPrintable("mounting a small tmpfs was refused: " + disk.error()));

    const QString path = mountPoint.filePath("particle.cfg");
    const QByteArray old = oldFile(13 * 1024);
    QVERIFY(writeFile(path, old));
    if (backupExists)
        QVERIFY(writeFile(path + ".orig", kOldBackup));
    const QString filler = mountPoint.filePath("filler");
    QVERIFY(fillDisk(filler));
    const QStringList before = QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    const ParticleTable table = tableOfSize(13 * 1024, 1.5);
    FakeDialogs dialogs;
    dialogs.answers = {Dialogs::Answer::Yes};
    StatusText status;
    QVERIFY(!Speichern_Befehl(table, path, dialogs, status));
    QCOMPARE(status.text(), texts::saveFailureCaption());
    QCOMPARE(readAll(path), old);
    if (backupExists)
        QCOMPARE(readAll(path + ".orig"), kOldBackup);
    QCOMPARE(QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);

    // With room again, the next save does what the failed one could not.
    QVERIFY(QFile::remove(filler));
    dialogs.answers = {Dialogs::Answer::Yes};
    QVERIFY(Speichern_Befehl(table, path, dialogs, status));
    QCOMPARE(readAll(path), particleText(table));
    QCOMPARE(readAll(path + ".orig"), backupExists ? kOldBackup : backupOf(old));
    QCOMPARE(dialogs.asked.size(), backupExists ? 0 : 2);
}

void TestFaults::loadOutOfMemory()
{
#ifdef __SANITIZE_ADDRESS__
    QSKIP("AddressSanitizer needs far more address space than the limit leaves");
#endif
    const qsizetype used = addressSpace();
    if (used < 0)
        QSKIP("no /proc/self/statm to measure the address space");

    QTemporaryDir dir;
    const QString path = dir.filePath("particle.cfg");
    // Four million short lines: the file fits in the memory left, its table does not.
    QVERIFY(writeFile(path, QByteArray("A 1\n").repeated(4'000'000)));

    const int result = withLimit(RLIMIT_AS, used + 64 * 1024 * 1024, [&path] {
        ParticleTable table;
        Row rowBuffer{};
        StatusText status;
        const ReadResult read = Datei_oeffnen(table, rowBuffer, path, status);
        if (!read.failed)
            return 1;
        return status.text() == texts::readFailureCaption() ? 0 : 2;
    });
    QCOMPARE(result, 0);
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
