#include "childprocess.h"
#include "fakedialogs.h"
#include "particlefile.h"
#include "saveprotocol.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace morvella;

// A write that stops part-way, as on a full disk, at every 512th byte of the
// file being written; and a load that runs out of memory.
class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void interruptedSave_data();
    void interruptedSave();
    void interruptedBackup_data();
    void interruptedBackup();
    void loadOutOfMemory();
};

namespace {

constexpr qsizetype kStep = 512;

// 50 entries whose values take several digits each, so the file spans many steps.
ParticleTable fiftyEntries(double scale)
{
    ParticleTable table;
    for (int entry = 1; entry <= 50; ++entry) {
        Row row;
        for (int column = 0; column < kColumnCount; ++column)
            row[size_t(column)] = (entry * 41 + column) * scale - 0.0625 * column;
        table.Neuer_Eintrag("ENTRY_" + QByteArray::number(entry), row);
    }
    return table;
}

// The file as the user left it: comments and LF line ends, so that the
// backup, with CR LF everywhere, is longer than its source.
QByteArray oldFile()
{
    return ";  my own notes\n;  keep them\n" + particleText(fiftyEntries(0.75)).replace("\r\n", "\n");
}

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

void addOffsetRows(qsizetype fileSize)
{
    QTest::addColumn<qsizetype>("limit");
    for (qsizetype offset = 0; offset < fileSize; offset += kStep)
        QTest::addRow("stops at byte %lld of %lld", qlonglong(offset), qlonglong(fileSize)) << offset;
}

} // namespace

void TestFaults::interruptedSave_data()
{
    addOffsetRows(particleText(fiftyEntries(1.5)).size());
}

void TestFaults::interruptedSave()
{
    SKIP_WITHOUT_CHILD_PROCESSES();
    QFETCH(qsizetype, limit);

    QTemporaryDir dir;
    QTemporaryDir retryDir;
    const QString path = dir.filePath("particle.cfg");
    const QString retryPath = retryDir.filePath("particle.cfg");
    const QByteArray old = oldFile();
    QVERIFY(writeFile(path, old));
    const ParticleTable table = fiftyEntries(1.5);

    const int result = runWithFileSizeLimit(limit, [&] {
        StatusText status;
        if (speichern_(table, path, status))
            return 1;
        if (status.text() != texts::saveFailureCaption())
            return 2;
        // The table is still whole: once the disk has room, it saves in full.
        if (!liftFileSizeLimit() || !speichern_(table, retryPath, status))
            return 3;
        return 0;
    });

    QCOMPARE(result, 0);
    QCOMPARE(readAll(path), old);
    QCOMPARE(files(dir), QStringList{"particle.cfg"});
    QCOMPARE(readAll(retryPath), particleText(table));
}

void TestFaults::interruptedBackup_data()
{
    addOffsetRows(oldFile().replace("\n", "\r\n").size());
}

void TestFaults::interruptedBackup()
{
    SKIP_WITHOUT_CHILD_PROCESSES();
    QFETCH(qsizetype, limit);

    QTemporaryDir dir;
    const QString path = dir.filePath("particle.cfg");
    const QByteArray old = oldFile();
    QVERIFY(writeFile(path, old));
    const ParticleTable table = fiftyEntries(1.5);

    const int result = runWithFileSizeLimit(limit, [&] {
        FakeDialogs dialogs;
        dialogs.answers = {Dialogs::Answer::Yes};
        StatusText status;
        if (Speichern_Befehl(table, path, dialogs, status))
            return 1;
        if (dialogs.asked.size() != 1 || dialogs.asked.first().text != texts::backupQuestion())
            return 2;
        if (status.text() != texts::saveFailureCaption())
            return 3;
        return 0;
    });

    QCOMPARE(result, 0);
    // No ".orig": a broken one would count as the backup and the question never come again.
    QCOMPARE(files(dir), QStringList{"particle.cfg"});
    QCOMPARE(readAll(path), old);
}

void TestFaults::loadOutOfMemory()
{
    SKIP_WITHOUT_CHILD_PROCESSES();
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

    const int result = runWithAddressSpaceLimit(used + 64 * 1024 * 1024, [&path] {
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
