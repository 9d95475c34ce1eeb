/*
 * Reads a second particle file into a table of its own and turns down one that cannot serve for a
 * comparison, leaving the reason for the caller to show.
 */
#include "otherfile.h"

#include "comparetexts.h"
#include "particlefileio.h"
#include "status.h"
#include "texts.h"

namespace morvella {

std::optional<OtherFile> readOtherFile(const QString &path, GameId game, QString &reason)
{
    OtherFile file{path, {}, {}, 0};
    Row rowBuffer{};
    // The reader's own caption speaks of a load; the caller tells the comparison's.
    StatusText ignored;
    const ReadResult result = Datei_oeffnen(file.table, rowBuffer, path, ignored, &file.facts);
    if (result.failed && result.failedLine == 0) {
        reason = texts::failureReason(result.error);
        return std::nullopt;
    }
    file.stoppedAtLine = result.failed ? result.failedLine : 0;
    // Entries are checked before the game, so a file without any is reported as empty rather than
    // as another game's.
    if (file.table.entryCount() == 0) {
        reason = comparetexts::noEntries(file.stoppedAtLine);
        return std::nullopt;
    }
    if (file.table.game() != game) {
        reason = comparetexts::otherGame(QString::fromLatin1(gameOf(file.table.game()).name()),
                                         QString::fromLatin1(gameOf(game).name()));
        return std::nullopt;
    }
    return file;
}

} // namespace morvella
