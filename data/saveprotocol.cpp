#include "saveprotocol.h"

#include "fileaccess.h"
#include "lines.h"
#include "particlefile.h"
#include "texts.h"

#include <QFile>
#include <QFileInfo>

#include <new>

namespace morvella {

QString backupPath(const QString &path)
{
    return path + QStringLiteral(".orig");
}

FileError kopieren(const QString &path)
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

        QByteArray copy;
        copy.reserve(source.size() + source.size() / 16 + 2);
        Lines lines(source);
        for (QByteArrayView line; lines.next(line);)
            copy.append(line).append("\r\n");

        // The backup belongs to whoever owns the file, with the same rights.
        // A link planted where it belongs could make root write anywhere.
        return writeFileSafely(backupPath(path), copy, path, Links::Refuse);
    } catch (const std::bad_alloc &) {
        return FileError::OutOfMemory; // no backup appeared: it is renamed into place only when complete
    }
}

bool Speichern_Befehl(const ParticleTable &table, const QString &path, Dialogs &dialogs, StatusSink &status)
{
    // Any backup counts, even an empty one: it was made before the first save.
    // A file that does not exist yet has nothing to back up.
    if (QFileInfo::exists(path) && !QFileInfo(backupPath(path)).isFile()) {
        const auto answer = dialogs.ask({texts::backupQuestion(), texts::backupQuestionTitle(),
                                         Dialogs::Buttons::YesNoCancel, Dialogs::Icon::Information});
        if (answer == Dialogs::Answer::Cancel)
            return false;
        // Without its backup the old file must not be overwritten, or its comments would be lost for good.
        if (answer == Dialogs::Answer::Yes) {
            if (const FileError error = kopieren(path); error != FileError::None) {
                status.setStatus(texts::saveFailureCaption(error));
                return false;
            }
        }
    }
    return speichern_(table, path, status);
}

} // namespace morvella
