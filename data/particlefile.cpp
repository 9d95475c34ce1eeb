#include "particlefile.h"

#include "fileaccess.h"
#include "lines.h"
#include "numberforms.h"
#include "texts.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

namespace morvella {

namespace {

bool isSeparator(char c)
{
    return c == ' ' || c == '\t';
}

// Comments, and lines of nothing but spaces and tabs, as the game skips them:
// text editors leave those between blocks, and older files of this editor
// have one as their second header line.
bool isSkipped(QByteArrayView line)
{
    return line.startsWith(';') || std::all_of(line.begin(), line.end(), isSeparator);
}

// Reads one entry line into rowBuffer and the table; false when it is malformed.
bool readEntryLine(ParticleTable &table, Row &rowBuffer, const char *p, const char *end)
{
    while (p != end && isSeparator(*p))
        ++p;
    const char *const nameBegin = p;
    while (p != end && !isSeparator(*p))
        ++p;
    // The name must be followed by a separator on its own line.
    if (p == nameBegin || p == end)
        return false;
    const QByteArrayView name(nameBegin, p - nameBegin);

    for (size_t column = 0; column < rowBuffer.size(); ++column) {
        while (p != end && isSeparator(*p))
            ++p;
        if (p == end)
            break;
        const auto value = takeFileToken(p, end);
        if (!value)
            return false;
        rowBuffer[column] = *value;
    }
    table.Neuer_Eintrag(name, rowBuffer);
    return true;
}

} // namespace

ReadResult readParticleText(ParticleTable &table, Row &rowBuffer, QByteArrayView text)
{
    // At most one entry per line: making room for all of them at once spares
    // copying the table each time it outgrows its storage.
    // The hint is capped, so that a file of nothing but line ends does not take gigabytes.
    constexpr qsizetype kMostReserved = qsizetype(1) << 20;
    table.reserve(int(std::min<qsizetype>(std::count(text.begin(), text.end(), '\n') + 1, kMostReserved)));
    Lines lines(text);
    int lineNumber = 0;
    for (QByteArrayView line; lines.next(line);) {
        ++lineNumber;
        if (isSkipped(line))
            continue;
        if (!readEntryLine(table, rowBuffer, line.data(), line.data() + line.size()))
            return {true, lineNumber};
    }
    return {};
}

ReadResult Datei_oeffnen(ParticleTable &table, Row &rowBuffer, const QString &path, StatusSink &status)
{
    ReadResult result{true, 0};
    try {
        QFile file(path);
        result.error = openRegularFile(file, path);
        if (result.error == FileError::None) {
            const QByteArray text = file.readAll();
            if (file.error() == QFileDevice::NoError)
                result = readParticleText(table, rowBuffer, text);
            else
                result.error = FileError::IoError;
        }
    } catch (const std::bad_alloc &) {
        // A file too large for the memory left is a failed load, not a crash;
        // the entries read so far stay.
        result = {true, 0, FileError::OutOfMemory};
    }
    if (result.failed)
        status.setStatus(texts::title() + texts::readFailureSuffix(result.failedLine, result.error));
    return result;
}

QByteArray particleText(const ParticleTable &table)
{
    static constexpr char kTwoTabs[] = "\t\t";
    // Names plus at most kMaxNumberText + 2 characters per value; the
    // buffer is trimmed to what was written.
    qsizetype capacity = 256;
    for (int slot = 1; slot <= table.entryCount(); ++slot)
        capacity += table.name(slot).size() + 9 + kColumnCount * (kMaxNumberText + 2);

    QByteArray out;
    out.resize(capacity);
    char *w = out.data();
    const auto put = [&w](std::string_view s) {
        std::memcpy(w, s.data(), s.size());
        w += s.size();
    };
    put(texts::kHeaderLine);
    // Every header line is a comment, so the file reads back from its first entry.
    put("\r\n;\r\n;        visit me : ");
    put(texts::kWebAddress);
    put("\r\n");
    for (int slot = 1; slot <= table.entryCount(); ++slot) {
        const QByteArrayView name = table.name(slot);
        // A name can begin with ";" when its line began with a space; at the
        // start of a line it would read back as a comment and the entry be lost.
        if (name.startsWith(';'))
            put(" ");
        put(std::string_view(name.data(), size_t(name.size())));
        // Tab stops every 8 characters put the first number at position 40.
        // A longer name still gets one tab, or it would run into its first number.
        const qsizetype lineStart = name.startsWith(';') ? 1 : 0;
        const qsizetype tabs = std::max<qsizetype>(5 - (lineStart + name.size()) / 8, 1);
        std::memset(w, '\t', size_t(tabs));
        w += tabs;
        const Row &row = table.row(slot);
        for (int column = 0; column < kColumnCount; ++column) {
            w = setdataTo(w, row[size_t(column)]);
            put(column + 1 < kColumnCount ? std::string_view(kTwoTabs) : std::string_view("\r\n"));
        }
    }
    put(";\r\n;the end\r\n");
    out.truncate(w - out.data());
    return out;
}

bool speichern_(const ParticleTable &table, const QString &path, StatusSink &status)
{
    // The whole text is made before the file is touched.
    FileError error = FileError::None;
    try {
        error = writeFileSafely(path, particleText(table));
    } catch (const std::bad_alloc &) {
        error = FileError::OutOfMemory; // the old file is untouched: nothing was written yet
    }
    if (error != FileError::None)
        status.setStatus(texts::saveFailureCaption(error));
    return error == FileError::None;
}

} // namespace morvella
