#pragma once

#include "dialogs.h"
#include "particletable.h"
#include "status.h"

#include <QString>

namespace morvella {

QString backupPath(const QString &path);

// Copies the file at `path` to its backup, line by line, every line ending in
// CR LF. A missing file gives an empty backup; anything but a regular file
// fails the copy. The backup has the file's owner, group and mode, and appears
// only once it is complete: false means the copy failed and no backup was made.
bool kopieren(const QString &path);

// "Speichern": while no backup exists, warns that comments will be lost and
// offers to make one first; then writes the table. Returns whether it was written.
bool Speichern_Befehl(const ParticleTable &table, const QString &path, Dialogs &dialogs, StatusSink &status);

} // namespace morvella
