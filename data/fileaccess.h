#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

// The editor's two ways to a file: reading one, and replacing one safely.
namespace morvella {

// Opens the regular file at `path`, or the one a link leads to, for reading.
// Anything else (a folder, a FIFO, a device) fails at once: no open call waits
// for a writer, and no device is read without end.
bool openRegularFile(QFile &file, const QString &path);

// Writes `bytes` as the whole new content of `path`. The file is replaced only
// once every byte has been written, so after a failure the old file is
// unchanged. A replaced file keeps the owner, group and mode that the regular
// file at `identityOf` has (by default the file itself). Only a regular file in
// a folder where no new file can be made is written in place, and a failure
// part-way through then leaves it cut short; false reports it in either case.
bool writeFileSafely(const QString &path, QByteArrayView bytes, const QString &identityOf);
bool writeFileSafely(const QString &path, QByteArrayView bytes);

} // namespace morvella
