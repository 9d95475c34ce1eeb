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

bool kopieren(const QString &path)
{
    if (path.isEmpty())
        return true;
    try {
        QByteArray source;
        if (QFileInfo::exists(path)) {
            QFile file(path);
            if (!openRegularFile(file, path))
                return false;
            source = file.readAll();
            if (file.error() != QFileDevice::NoError)
                return false;
        }

        QByteArray copy;
        copy.reserve(source.size() + source.size() / 16 + 2);
        Lines lines(source);
        for (QByteArrayView line; lines.next(line);)
            copy.append(line).append("\r\n");

        // The backup belongs to whoever owns the file, with the same rights.
        return writeFileSafely(backupPath(path), copy, path);
    } catch (const std::bad_alloc &) {
        return false; // no backup appeared: it is renamed into place only when complete
    }
}

bool Speichern_Befehl(const ParticleTable &table, const QString &path, Dialogs &dialogs, StatusSink &status)
{
    // Any backup counts, even an empty one: it was made before the first save.
    if (!QFileInfo(backupPath(path)).isFile()) {
        const auto answer = dialogs.ask({texts::backupQuestion(), texts::backupQuestionTitle(),
                                         Dialogs::Buttons::YesNoCancel, Dialogs::Icon::Information});
        if (answer == Dialogs::Answer::Cancel)
            return false;
        // Without its backup the old file must not be overwritten, or its comments would be lost for good.
        if (answer == Dialogs::Answer::Yes && !kopieren(path)) {
            status.setStatus(texts::saveFailureCaption());
            return false;
        }
    }
    return speichern_(table, path, status);
}

} // namespace morvella
