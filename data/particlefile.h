#pragma once

#include "fileaccess.h"
#include "particletable.h"
#include "status.h"

#include <QByteArrayView>
#include <QString>

namespace morvella {

struct ReadResult
{
    bool failed = false;
    // The line of the file at fault, counted from 1; 0 when the file itself
    // could not be opened or read.
    int failedLine = 0;
    // Why the file could not be opened or read; None when a line was at fault.
    FileError error = FileError::None;
};

// Appends every entry line of the file at `path` to `table`; comments and
// lines of nothing but spaces and tabs are skipped. Missing numbers
// of a line keep what `rowBuffer` held before, from the previous line or the
// previous read: the buffer is never cleared. On failure the entries before
// the bad line stay, the status becomes the read failure caption, and the
// result says where it stopped, or why the file could not be read.
ReadResult Datei_oeffnen(ParticleTable &table, Row &rowBuffer, const QString &path, StatusSink &status);

// The same on bytes already in memory; never sets a status.
ReadResult readParticleText(ParticleTable &table, Row &rowBuffer, QByteArrayView text);

// The whole table in the editor's column layout, CR LF line ends.
QByteArray particleText(const ParticleTable &table);

// Writes `table` to `path`. The file is replaced only once it has been
// written completely, so after a failure the old file is unchanged and the
// status is the save failure caption with its reason; only a file written in place, in a
// folder that takes no new file, can be left cut short (writeFileSafely).
bool speichern_(const ParticleTable &table, const QString &path, StatusSink &status);

} // namespace morvella
