#include "saveprotocol.h"

#include "fileaccess.h"
#include "particlefileio.h"
#include "texts.h"

#include <QFile>
#include <QFileInfo>

#include <new>

namespace morvella {

QString backupPath(const QString &path)
{
    // As the system names the file: on Windows "particle.cfg." is particle.cfg,
    // whose backup is particle.cfg.orig.
    return resolvedName(path) + QStringLiteral(".orig");
}

FileError makeBackup(const QString &path)
{
    if (path.isEmpty())
        return FileError::None;
    try {
        QByteArray source;
        if (QFileInfo::exists(path)) {
            QFile file(path);
            if (const FileError error = openRegularFile(file, path); error != FileError::None)
                return error;
            source = file.readAll();
            if (file.error() != QFileDevice::NoError)
                return FileError::IoError;
        }
        // Byte for byte: a copy that changed the line ends would read
        // otherwise in the game than the file it was made of (a lone CR).
        // The backup belongs to whoever owns the file, with the same rights.
        // A link planted where it belongs could make root write anywhere.
        return writeFileSafely(backupPath(path), source, path, Links::Refuse);
    } catch (const std::bad_alloc &) {
        return FileError::OutOfMemory; // no backup appeared: it is renamed into place only when complete
    }
}

bool backUpAndWrite(const ParticleTable &table, const QString &path, Dialogs &dialogs, StatusSink &status)
{
    // A question whose answer changes nothing is not asked.
    if (const FileError blocked = writeBlocked(path); blocked != FileError::None) {
        status.setStatus(texts::saveFailureCaption(blocked));
        return false;
    }
    // Any backup counts, even an empty one: it was made before the first save.
    // A link does not, to whatever it leads: no backup of this file is there,
    // and none is written through it. A file that does not exist yet has
    // nothing to back up.
    const QString backup = backupPath(path);
    const QFileInfo backupInfo(backup);
    if (QFileInfo::exists(path) && (!backupInfo.isFile() || backupInfo.isSymLink())) {
        if (const FileError noBackup = newFileBlocked(backup); noBackup != FileError::None) {
            const auto answer = dialogs.ask({texts::noBackupQuestion(backup, noBackup), texts::backupQuestionTitle(),
                                             Dialogs::Buttons::YesNo, Dialogs::Icon::Information,
                                             Dialogs::Answer::No});
            if (answer != Dialogs::Answer::Yes)
                return false;
        } else {
            const auto answer = dialogs.ask({texts::backupQuestion(), texts::backupQuestionTitle(),
                                             Dialogs::Buttons::YesNoCancel, Dialogs::Icon::Information});
            if (answer == Dialogs::Answer::Cancel)
                return false;
            // Without its backup the old file must not be overwritten, or its comments would be lost for good.
            if (answer == Dialogs::Answer::Yes) {
                if (const FileError error = makeBackup(path); error != FileError::None) {
                    status.setStatus(texts::backupFailureCaption(error));
                    return false;
                }
            }
        }
    }
    return writeOrRescue(table, path, dialogs, status);
}

bool writeOrRescue(const ParticleTable &table, const QString &path, Dialogs &dialogs, StatusSink &status)
{
    std::optional<DamagedFile> damaged;
    if (writeParticleFile(table, path, status, &damaged))
        return true;
    if (!damaged)
        return false;
    // The caption says it too; the box tells what can still be done, until
    // the old text is safe elsewhere or the user lets it go.
    for (FileError retry = FileError::None;;) {
        const auto answer =
            dialogs.ask({texts::damagedFileQuestion(path, damaged->reason, retry), texts::backupQuestionTitle(),
                         Dialogs::Buttons::YesNo, Dialogs::Icon::Warning, Dialogs::Answer::Yes});
        if (answer != Dialogs::Answer::Yes)
            return false;
        const std::optional<QString> elsewhere = dialogs.saveFileName(QString(), QString());
        if (!elsewhere)
            continue;
        retry = writeFileSafely(*elsewhere, damaged->oldBytes);
        if (retry == FileError::None)
            return false;
    }
}

} // namespace morvella
