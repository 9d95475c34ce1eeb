#include "memory.h"

#include "particlefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <cstdio>

namespace morvella::bench {

namespace {

constexpr char kChildOption[] = "--peak-memory-of";

// A field of /proc/self/status in bytes, such as "VmHWM" or "VmRSS".
double statusBytes(const char *field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() * 1024;
    return -1;
}

} // namespace

int measureReadInThisProcess(const QString &path)
{
    // Writing 5 resets the peak to the present resident set.
    QFile clearRefs("/proc/self/clear_refs");
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
        return 1;
    clearRefs.close();
    const double before = statusBytes("VmRSS");

    ParticleTable table;
    Row rowBuffer{};
    StatusText status;
    if (Datei_oeffnen(table, rowBuffer, path, status).failed)
        return 1;

    const double peak = statusBytes("VmHWM");
    const double after = statusBytes("VmRSS");
    double tableBytes = 0;
    for (int slot = 1; slot <= table.entryCount(); ++slot)
        tableBytes += kColumnCount * sizeof(double) + double(table.name(slot).size());
    std::printf("%.0f %.0f %.0f\n", peak - before, after - before, tableBytes);
    return 0;
}

PeakMemory measureRead(const QString &layout, const QString &path)
{
    PeakMemory result;
    result.layout = layout.toStdString();
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {kChildOption, path});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return result;
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() == 3) {
        result.peakBytes = figures[0].toDouble();
        result.retainedBytes = figures[1].toDouble();
        result.tableBytes = figures[2].toDouble();
    }
    return result;
}

bool isMemoryChild(int argc, char **argv)
{
    return argc == 3 && qstrcmp(argv[1], kChildOption) == 0;
}

} // namespace morvella::bench
