#pragma once

#include "dialogs.h"
#include "fileaccess.h"
#include "particletable.h"
#include "status.h"

#include <QString>

namespace morvella {

QString backupPath(const QString &path);

// Copies the file at `path` to its backup, byte for byte. A missing file
// gives an empty backup; anything but a regular file fails the copy. The backup is never written through a link, nor over
// anything but a regular file. It has the file's owner, group and mode, and
// appears only once it is complete: an error means that no backup was made.
FileError makeBackup(const QString &path);

// The backup before "Speichern" writes: a file that cannot be written fails
// at once, before any question. While the file exists and no backup does (a link at the backup's
// name is none, and a Ja then fails for it), warns that comments
// will be lost and offers to make one first; where none can be made in the
// file's folder, it says so before the user answers, and asks whether to save
// without one. Then writes the table (writeOrRescue). Returns whether it was
// written; a failure sets the save failure caption with its reason.
bool backUpAndWrite(const ParticleTable &table, const QString &path, Dialogs &dialogs, StatusSink &status);

// writeParticleFile, and where a write in place failed part-way and could not
// put the old bytes back either, a message box that says the file is damaged
// and offers to save its old text under another name.
bool writeOrRescue(const ParticleTable &table, const QString &path, Dialogs &dialogs, StatusSink &status);

} // namespace morvella
