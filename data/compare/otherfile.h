#pragma once

#include "particlefile.h"
#include "particletable.h"

#include <QString>

#include <optional>

namespace morvella {

// A particle file read beside the one being edited, only to be compared with
// it: never written, and held by nothing but what compares.
struct OtherFile
{
    QString path;
    ParticleTable table;
    FileFacts facts;
    // The line the reader stopped at, where the file has one it cannot read: the entries before it are here.
    int stoppedAtLine = 0;
};

// Reads the file at `path` to compare with a table of `game`. Nothing, with
// the reason in `reason`, for a file that cannot be read, that holds no entry
// before the line it stops at, or that is another game's.
std::optional<OtherFile> readOtherFile(const QString &path, GameId game, QString &reason);

} // namespace morvella
