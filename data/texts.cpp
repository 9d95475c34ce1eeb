/*
 * Builds the German texts that the user sees, a function for each, with no state beyond one shared
 * constant. Captions start from title(), so a change there reaches all of them, and the limits and
 * values in hints go through formatDisplay.
 */
#include "texts.h"

#include "numberforms.h"

namespace morvella::texts {

namespace {
// Starts with two spaces because readFailureCaption joins it to the title with nothing between.
const QString kReadFailure = QStringLiteral("  Fehler beim Öffnen der Datei");
}

QString title()
{
    return QStringLiteral("Morvella V1.1");
}

QString countCaption(int entryCount)
{
    return title() + QStringLiteral("   ") + QString::number(entryCount) + QStringLiteral(" Einträge gefunden");
}

QString readFailureCaption()
{
    return title() + kReadFailure;
}

QString readFailureSuffix(int line)
{
    // A line of 0 or below leaves the number out; 12 adds " (Zeile 12)".
    return line > 0 ? kReadFailure + QStringLiteral(" (Zeile %1)").arg(line) : kReadFailure;
}

QString saveFailureCaption()
{
    return title() + QStringLiteral(" - Fehler beim Speichern der Datei");
}

QString backupQuestion()
{
    return QStringLiteral("Die Datei wird überschrieben und alle Kommentare in ihr werden gelöscht ! "
                          "Möchten Sie eine Sicherheiskopie erstellen ?");
}

QString backupQuestionTitle()
{
    return QStringLiteral("Achtung");
}

QString saveQuestion()
{
    return QStringLiteral("Möchten Sie alle Änderungen speichern ?");
}

QString saveQuestionTitle()
{
    return QStringLiteral(" Speichern");
}

QString partialSaveQuestion(int line)
{
    return QStringLiteral("Die Datei wurde nur bis Zeile %1 gelesen. Beim Speichern gehen alle Einträge ab dieser "
                          "Zeile verloren. Trotzdem speichern ?")
        .arg(line);
}

QString partialSaveQuestionTitle()
{
    return QStringLiteral("Achtung");
}

QString unreadSaveQuestion()
{
    return QStringLiteral("Es wurde keine Datei gelesen, die Liste der Einträge ist leer. Beim Speichern gehen alle "
                          "Einträge der Datei verloren. Trotzdem speichern ?");
}

QString discardQuestion(int entries)
{
    // The singular has its own noun form: 1 gives "1 Eintrag", 3 gives "3 Einträgen", and 0 takes
    // the plural too.
    return entries == 1 ? QStringLiteral("Die Änderungen an 1 Eintrag gehen verloren. Trotzdem laden ?")
                        : QStringLiteral("Die Änderungen an %1 Einträgen gehen verloren. Trotzdem laden ?").arg(entries);
}

QString discardQuestionTitle()
{
    return QStringLiteral("Achtung");
}

QString outOfRangeHint(double min, double max)
{
    // One arg call with both texts fills both places in a single pass, so the first number is not
    // searched for placeholders.
    return QStringLiteral("Außerhalb des Bereichs %1 bis %2").arg(formatDisplay(min), formatDisplay(max));
}

QString fileValueHint(double value)
{
    return QStringLiteral("In der Datei: ") + formatDisplay(value);
}

} // namespace morvella::texts
