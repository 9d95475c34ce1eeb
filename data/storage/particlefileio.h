#pragma once

#include "fileaccess.h"
#include "particlefile.h"
#include "status.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The particle file on the disk: read from its path, written through the safe save.
namespace morvella {

// The largest particle file the editor reads: far above any real one (10 to
// 30 KB; the game reads at most 55,000 bytes) and far below the memory of a
// machine. A larger file is refused before a byte of it is read.
inline constexpr qint64 kParticleFileLimit = 64 * 1024 * 1024;

// readParticleText on the file at `path`. On failure the entries before the
// bad line stay, the status becomes the read failure caption, and the result
// says where it stopped, or why the file could not be read; a file larger
// than kParticleFileLimit is not read at all (FileError::FileTooLarge). With
// `facts`, it also gets what was seen of the raw file and its path, and with
// `stamp` what the file was once its bytes were read.
ReadResult Datei_oeffnen(ParticleTable &table, Row &rowBuffer, const QString &path, StatusSink &status,
                         FileFacts *facts = nullptr, std::optional<FileStamp> *stamp = nullptr);

// Writes `table` to `path`. The file is replaced only once it has been
// written completely, so after a failure the old file is unchanged and the
// status is the save failure caption with its reason. Only a file written in
// place, in a folder that takes no new file, can be left damaged, where a
// failure part-way could not put its old bytes back either: the caption then
// says so, and `damaged`, if given, gets the reason and its old bytes
// (writeFileSafely).
struct DamagedFile
{
    FileError reason = FileError::None;
    QByteArray oldBytes;
};
bool writeParticleFile(const ParticleTable &table, const QString &path, StatusSink &status,
                       std::optional<DamagedFile> *damaged = nullptr);

} // namespace morvella
