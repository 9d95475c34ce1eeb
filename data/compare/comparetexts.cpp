/*
 * Builds the German captions, questions and hints for comparing two files and for taking over a
 * mod's changes. Each function makes its text from its arguments and keeps no state; the counts
 * and line numbers come from the caller and are not checked here. The small helpers at the top
 * supply the title in front of captions, the singular and plural forms and the note on a file that
 * breaks off.
 */
#include "comparetexts.h"

#include "numberforms.h"
#include "texts.h"

namespace morvella::comparetexts {

namespace {

QString captioned(const QString &text)
{
    return texts::title() + QStringLiteral("   ") + text;
}

QString values(int count)
{
    return count == 1 ? QStringLiteral("1 Wert") : QStringLiteral("%1 Werte").arg(count);
}

QString conflicts(int count)
{
    return count == 1 ? QStringLiteral("1 Konflikt") : QStringLiteral("%1 Konflikte").arg(count);
}

// A line of 0 or less means that the file was read to its end, and the note is then empty, so
// callers can append it without a test.
QString stoppedNote(int line)
{
    return line > 0 ? QStringLiteral("; die Datei bricht in Zeile %1 ab, verglichen ist, was davor steht").arg(line)
                    : QString();
}

} // namespace

QString refusedCaption(const QString &reason)
{
    return captioned(QStringLiteral("Vergleich nicht möglich: ") + reason);
}

QString nothingLoaded()
{
    return QStringLiteral("keine Datei geladen");
}

QString noEntries(int stoppedAtLine)
{
    return stoppedAtLine > 0 ? QStringLiteral("kein Eintrag vor Zeile %1, an der die Datei abbricht").arg(stoppedAtLine)
                             : QStringLiteral("die Datei hat keine Einträge");
}

QString otherGame(const QString &fileGame, const QString &loadedGame)
{
    return QStringLiteral("die Datei ist für %1, die geladene für %2").arg(fileGame, loadedGame);
}

QString comparisonCaption(const QString &fileName, int valueCount, int entries, int stoppedAtLine, bool conflicted)
{
    // With conflicted set, the same count is worded as conflicts instead of differences. Three
    // differences in one entry give "3 Unterschiede in 1 Eintrag"; with none, the part about
    // entries is dropped and "0 Unterschiede" remains.
    const QString counted =
        conflicted ? conflicts(valueCount)
                   : (valueCount == 1 ? QStringLiteral("1 Unterschied") : QStringLiteral("%1 Unterschiede").arg(valueCount));
    const QString in = entries == 1 ? QStringLiteral(" in 1 Eintrag") : QStringLiteral(" in %1 Einträgen").arg(entries);
    return captioned(QStringLiteral("Vergleich mit %1: ").arg(fileName) + counted + (valueCount > 0 ? in : QString())
                     + stoppedNote(stoppedAtLine));
}

QString otherValueHint(const QString &fileName, double value)
{
    return QStringLiteral("Im Vergleich (%1): %2").arg(fileName, formatDisplay(value));
}

QString backupComparisonQuestion(const QString &backupName)
{
    // The text promises what "Nein" does, so the caller has to offer another file on that answer.
    return QStringLiteral("Mit der Sicherung „%1“ vergleichen?\n\n„Nein“ wählt eine andere Datei.").arg(backupName);
}

QString backupOriginalQuestion(const QString &backupName)
{
    return QStringLiteral("Die Sicherung „%1“ als Original nehmen, aus dem der Mod gemacht ist?\n\n"
                          "„Nein“ wählt eine andere Datei.")
        .arg(backupName);
}

QString compareTitle()
{
    return QStringLiteral("Vergleichen mit …");
}

QString mergeTitle()
{
    return QStringLiteral("Änderungen übernehmen aus …");
}

QString originalTitle()
{
    return QStringLiteral("Original des Mods wählen");
}

QString mergeQuestion(const QString &modName, int valueCount, int entries, int conflictCount, int missingEntries,
                      int stoppedAtLine)
{
    // One arg call with all three strings replaces the places in a single pass, so a mod name that
    // itself contains %2 stays as it is. Chained calls would fill that in.
    QString text = QStringLiteral("„%1“ ändert gegen das Original %2 in %3, die deine Datei noch wie das Original hat. "
                                  "Diese Werte übernehmen?")
                       .arg(modName, values(valueCount),
                            entries == 1 ? QStringLiteral("1 Eintrag") : QStringLiteral("%1 Einträgen").arg(entries));
    if (conflictCount > 0)
        text += QStringLiteral("\n\n%1: Werte, die du und der Mod verschieden geändert habt. Sie bleiben, wie du sie "
                               "hast, und stehen danach im Fenster „Unterschiede“ zum Übernehmen von Hand.")
                    .arg(conflicts(conflictCount));
    // The plural differs from the one above because the German case does: "in 2 Einträgen", but
    // "hat 2 Einträge".
    if (missingEntries > 0)
        text += QStringLiteral("\n\nDer Mod hat %1, die deine Datei nicht hat; davon wird nichts übernommen.")
                    .arg(missingEntries == 1 ? QStringLiteral("1 Eintrag")
                                             : QStringLiteral("%1 Einträge").arg(missingEntries));
    if (stoppedAtLine > 0)
        text += QStringLiteral("\n\nEine der Dateien bricht in Zeile %1 ab: verglichen ist, was davor steht.")
                    .arg(stoppedAtLine);
    return text;
}

QString mergedCaption(const QString &modName, int valueCount, int conflictCount)
{
    // The conflict count is shown even when it is zero, as "0 Konflikte".
    return captioned(QStringLiteral("Aus %1 übernommen: %2, %3").arg(modName, values(valueCount), conflicts(conflictCount)));
}

QString nothingToMergeCaption(const QString &modName)
{
    return captioned(QStringLiteral("Aus %1 ist nichts zu übernehmen: deine Datei hat alle Änderungen des Mods").arg(modName));
}

} // namespace morvella::comparetexts
