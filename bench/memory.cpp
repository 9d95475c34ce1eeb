/*
 * Measures how much resident memory a document takes while it is loaded and then edited. The
 * parent starts this same program again with a special option; the child resets the kernel's peak
 * counter before each step, compares peak and present size with the size before it, and prints six
 * numbers on one line. The parent splits that line by position, so both sides must keep the same
 * order.
 */
#include "memory.h"

#include "document.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <cstdio>

namespace morvella::bench {

namespace {

constexpr char kChildOption[] = "--peak-memory-of";
constexpr int kEdits = 10'000;

// A field of /proc/self/status in bytes, such as "VmHWM" or "VmRSS".
double statusBytes(const char *field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the whole field name match. A line "VmHWM: 1234 kB" leaves "1234", which
    // times 1024 is 1263616 bytes.
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() * 1024;
    return -1;
}

// Writing 5 resets the peak to the present resident set.
bool resetPeak()
{
    QFile clearRefs("/proc/self/clear_refs");
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

} // namespace

int measureReadInThisProcess(const QString &path)
{
    // Without a reset the peak would include the program's own start; exit code 1 makes the parent
    // drop the figures.
    if (!resetPeak())
        return 1;
    const double before = statusBytes("VmRSS");

    Document document;
    document.setPath(path);
    StatusText status;
    if (document.load(status).failed)
        return 1;

    const double peak = statusBytes("VmHWM");
    const double after = statusBytes("VmRSS");
    const ParticleTable &table = document.table();
    double tableBytes = 0;
    for (int slot = 1; slot <= table.entryCount(); ++slot)
        tableBytes += kColumnCount * sizeof(double) + double(table.name(slot).size());

    // Edits spread over the whole table, as a user's over a long session.
    if (!resetPeak())
        return 1;
    const double beforeEdits = statusBytes("VmRSS");
    for (int edit = 0; edit < kEdits; ++edit) {
        // In a table of 100 000 entries, edit 1 goes to slot 7920 and edit 13 wraps round to slot
        // 2948. As 7919 shares no factor with 100 000, the 10 000 edits reach different slots.
        const int slot = 1 + int((qint64(edit) * 7919) % table.entryCount());
        const int column = edit % kColumnCount;
        document.setValue(slot, column, table.value(slot, column) + 1);
    }
    if (document.changedEntryCount() == 0)
        return 1;
    const double editPeak = statusBytes("VmHWM");
    const double afterEdits = statusBytes("VmRSS");
    std::printf("%.0f %.0f %.0f %d %.0f %.0f\n", peak - before, after - before, tableBytes, kEdits,
                editPeak - beforeEdits, afterEdits - beforeEdits);
    return 0;
}

PeakMemory measureRead(const QString &layout, const QString &path)
{
    PeakMemory result;
    result.layout = layout.toStdString();
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {kChildOption, path});
    // The wait has no time limit. After a failure only the layout is set and the figures keep
    // their zeros.
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return result;
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() == 6) {
        result.peakBytes = figures[0].toDouble();
        result.retainedBytes = figures[1].toDouble();
        result.tableBytes = figures[2].toDouble();
        result.edits = figures[3].toInt();
        result.editPeakBytes = figures[4].toDouble();
        result.editRetainedBytes = figures[5].toDouble();
    }
    return result;
}

bool isMemoryChild(int argc, char **argv)
{
    return argc == 3 && qstrcmp(argv[1], kChildOption) == 0;
}

} // namespace morvella::bench
