#pragma once

#include <QString>

// The words of comparing with another file and of taking a mod's changes.
namespace morvella::comparetexts {

// "Morvella V1.1   Vergleich nicht möglich: Datei nicht gefunden"
QString refusedCaption(const QString &reason);
QString nothingLoaded();
// A file with no entry, or none before the line `stoppedAtLine` it stops at (0: none).
QString noEntries(int stoppedAtLine);
QString otherGame(const QString &fileGame, const QString &loadedGame);
// "Morvella V1.1   Vergleich mit particle.cfg.orig: 3 Unterschiede in 2
// Einträgen", then where the file stopped at a line that only what stands
// before it was compared. With `conflicts`, the values counted are a merge's conflicts.
QString comparisonCaption(const QString &fileName, int values, int entries, int stoppedAtLine, bool conflicts);
// The tooltip of a value the other file holds otherwise: "Im Vergleich (particle.cfg.orig): 8".
QString otherValueHint(const QString &fileName, double value);

// Asked before comparing where the file has a backup: Ja compares with it, Nein chooses another file.
QString backupComparisonQuestion(const QString &backupName);
// Asked for the original of a mod where the file has a backup: Ja takes it, Nein chooses another file.
QString backupOriginalQuestion(const QString &backupName);
QString compareTitle();
QString mergeTitle();
QString originalTitle();
// Told before a merge is taken: how many values, how many conflicts, what the mod has that the file has not.
QString mergeQuestion(const QString &modName, int values, int entries, int conflicts, int missingEntries,
                      int stoppedAtLine);
// "Morvella V1.1   Aus mod.cfg übernommen: 12 Werte, 1 Konflikt"
QString mergedCaption(const QString &modName, int values, int conflicts);
QString nothingToMergeCaption(const QString &modName);

} // namespace morvella::comparetexts
