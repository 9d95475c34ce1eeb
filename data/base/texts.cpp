/*
 * Builds the German captions, questions and hints that the editor shows, each as a new string from
 * the arguments alone, so the calls need no order and keep nothing between them. Some functions
 * return a whole caption that begins with title(), others a fragment with its own leading blanks
 * or dash for the caller to append. Failure reasons get their words from failureReason, paths in
 * the questions pass through QDir::toNativeSeparators, and numbers with decimals through
 * formatDisplay, so they look as they do in the fields.
 */
#include "texts.h"

#include "numberforms.h"
#include "version.h"

#include <QDir>

namespace morvella::texts {

namespace {
// The two leading blanks set the text off from the caption it is appended to.
const QString kReadFailure = QStringLiteral("  Fehler beim Öffnen der Datei");

// The blank before the bracket is part of the result, so FileError::None adds nothing at all,
// neither empty brackets nor a trailing blank.
QString inParentheses(FileError reason)
{
    const QString text = failureReason(reason);
    return text.isEmpty() ? text : QStringLiteral(" (") + text + QLatin1Char(')');
}
} // namespace

QString failureReason(FileError error)
{
    // Without a default label the compiler can warn when a new FileError has no case here. Such a
    // value, like Other, ends at the return below the switch.
    switch (error) {
    case FileError::None:
        return QString();
    case FileError::NoName:
        return QStringLiteral("kein Dateiname");
    case FileError::FileMissing:
        return QStringLiteral("Datei nicht gefunden");
    case FileError::FolderMissing:
        return QStringLiteral("Ordner nicht gefunden");
    case FileError::NotRegularFile:
        return QStringLiteral("keine gewöhnliche Datei");
    case FileError::AccessDenied:
        return QStringLiteral("Zugriff verweigert");
    case FileError::ReadOnly:
        return QStringLiteral("Datei schreibgeschützt");
    case FileError::ReadOnlyDisk:
        return QStringLiteral("Laufwerk schreibgeschützt");
    case FileError::InUse:
        return QStringLiteral("Datei wird von einem anderen Programm verwendet");
    case FileError::DiskFull:
        return QStringLiteral("Datenträger voll");
    case FileError::NameTooLong:
        return QStringLiteral("Dateiname zu lang");
    case FileError::InvalidName:
        return QStringLiteral("ungültiger Dateiname");
    case FileError::FileTooLarge:
        return QStringLiteral("Datei zu groß");
    case FileError::OutOfMemory:
        return QStringLiteral("nicht genug Arbeitsspeicher");
    case FileError::IoError:
        return QStringLiteral("Ein-/Ausgabefehler");
    case FileError::Other:
        break;
    }
    return QStringLiteral("unbekannter Fehler");
}

QString title()
{
    // The two literals are joined at compile time, so MORVELLA_VERSION must be a plain string
    // literal.
    return QStringLiteral("Morvella V" MORVELLA_VERSION);
}

QString countCaption(int entryCount)
{
    return title() + QStringLiteral("   ") + QString::number(entryCount) + QStringLiteral(" Einträge gefunden");
}

QString oneFileAtATimeCaption()
{
    return title() + QStringLiteral("   Nur eine Datei auf einmal: keine wurde gelesen");
}

QString gameCaption(const QString &game)
{
    return QStringLiteral("Spiel: ") + game;
}

QString readFailureSuffix(int line, FileError reason)
{
    return kReadFailure + (line > 0 ? QStringLiteral(" (Zeile %1)").arg(line) : inParentheses(reason));
}

QString saveFailureCaption(FileError reason)
{
    return title() + QStringLiteral(" - Fehler beim Speichern der Datei") + inParentheses(reason);
}

QString backupFailureCaption(FileError reason)
{
    // The brackets stand here in any case, unlike in saveFailureCaption, so `reason` has to be a
    // real failure: None would leave nothing after the colon.
    return title() + QStringLiteral(" - Fehler beim Speichern der Datei (Sicherheitskopie: ") + failureReason(reason)
           + QLatin1Char(')');
}

QString damagedFileCaption(FileError reason)
{
    return title() + QStringLiteral(" - Fehler beim Speichern der Datei (") + failureReason(reason)
           + QStringLiteral(", Datei beschädigt)");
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

QString noBackupQuestion(const QString &backup, FileError reason)
{
    // Both values go into one arg call, which fills the markers in a single pass. With chained
    // calls, a "%2" within the path would be taken for a marker and replaced by the reason.
    return QStringLiteral("Die Datei wird überschrieben und alle Kommentare in ihr werden gelöscht ! Die "
                          "Sicherheitskopie %1 kann in diesem Ordner nicht erstellt werden (%2). Trotzdem ohne "
                          "Sicherheitskopie speichern ?")
        .arg(QDir::toNativeSeparators(backup), failureReason(reason));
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

QString notLoadedSaveQuestion(const QString &target, const QString &source)
{
    // One arg call for both paths, so that a percent sign followed by a digit in the first is not
    // filled with the second.
    return QStringLiteral("Die Datei %1 wurde nicht geladen und wird durch die Einträge aus %2 ersetzt. Trotzdem "
                          "speichern ?")
        .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(source));
}

QString changedFileQuestion()
{
    return QStringLiteral("Die Datei wurde nach dem Laden von einem anderen Programm geändert. Trotzdem speichern ?");
}

QString emptySaveQuestion()
{
    return QStringLiteral("Die Liste der Einträge ist leer. Die Datei wird ohne Einträge gespeichert, und das Spiel "
                          "hat dann keine Partikel. Trotzdem speichern ?");
}

QString changedFileNotice()
{
    // Starts with its own " - ", since it follows a finished caption.
    return QStringLiteral(" - Datei von einem anderen Programm geändert (\u201EGo\u201C lädt sie neu)");
}

QString damagedFileQuestion(const QString &path, FileError reason, FileError retry)
{
    // Complete with its leading blank before it goes in, because the marker %3 below follows the
    // full stop directly. On the first question, with `retry` None, it vanishes without leaving a
    // double blank.
    const QString failedTry = retry == FileError::None
                                  ? QString()
                                  : QStringLiteral(" Das Speichern dort ist fehlgeschlagen (%1).").arg(failureReason(retry));
    return QStringLiteral("Die Datei %1 konnte nicht gespeichert werden (%2), und ihr alter Inhalt ließ sich nicht "
                          "zurückschreiben: die Datei ist jetzt beschädigt und das Spiel liest sie so nicht.%3 Der "
                          "alte Inhalt ist noch im Editor. Möchten Sie ihn jetzt unter einem anderen Namen "
                          "speichern ? Von dort können Sie ihn zurückkopieren, sobald der Datenträger wieder "
                          "schreibt.")
        .arg(QDir::toNativeSeparators(path), failureReason(reason), failedTry);
}

QString discardQuestion(int entries)
{
    // The arg call belongs to the plural branch alone; the singular text has its 1 written out and
    // no marker to fill. An entry count of 0 would take the plural.
    return entries == 1 ? QStringLiteral("Die Änderungen an 1 Eintrag gehen verloren. Trotzdem laden ?")
                        : QStringLiteral("Die Änderungen an %1 Einträgen gehen verloren. Trotzdem laden ?").arg(entries);
}

QString discardQuestionTitle()
{
    return QStringLiteral("Achtung");
}

QString gameErrorSaveQuestion(const QString &finding, int more)
{
    // Counts the places besides `finding`: 0 adds nothing, 1 takes the singular with its number
    // written out, and 3 gives " (und 3 weitere Stellen)".
    const QString others = more == 1  ? QStringLiteral(" (und 1 weitere Stelle)")
                           : more > 1 ? QStringLiteral(" (und %1 weitere Stellen)").arg(more)
                                      : QString();
    return QStringLiteral("Das Spiel liest die gespeicherte Datei falsch: %1%2. Trotzdem speichern ?").arg(finding, others);
}

QString linesAfterEndQuestion(int firstLine, int count)
{
    // The plural names the count first, the reverse of the parameter order: firstLine 40 and count
    // 3 give "noch 3 Zeilen (ab Zeile 40)", while count 1 gives "noch 1 Zeile (Zeile 40)".
    const QString lines = count == 1 ? QStringLiteral("noch 1 Zeile (Zeile %1)").arg(firstLine)
                                     : QStringLiteral("noch %1 Zeilen (ab Zeile %2)").arg(count).arg(firstLine);
    return QStringLiteral("In der Datei stehen nach \";the end\" %1. Das Spiel liest sie nicht, und Speichern "
                          "schreibt sie nicht mit. Trotzdem speichern ?")
        .arg(lines);
}

QString outOfRangeHint(double min, double max)
{
    // formatDisplay writes the limits with a decimal comma whatever the locale, so 0 and 0.5 read
    // "0 bis 0,5".
    return QStringLiteral("Außerhalb des Bereichs %1 bis %2").arg(formatDisplay(min), formatDisplay(max));
}

QString fileValueHint(double value)
{
    return QStringLiteral("In der Datei: ") + formatDisplay(value);
}

QString copiedCaption(const QString &name)
{
    return QStringLiteral("%1 in die Zwischenablage kopiert").arg(name);
}

QString pastedCaption(int values, int entries)
{
    // Each arg call fills the lowest marker still left, so the calls must keep the order of the
    // sentence. Values 3 and entries 1 give "Eingefügt: 3 Werte in 1 Eintrag".
    return QStringLiteral("Eingefügt: %1 %2 in %3 %4")
        .arg(values)
        .arg(values == 1 ? QStringLiteral("Wert") : QStringLiteral("Werte"))
        .arg(entries)
        .arg(entries == 1 ? QStringLiteral("Eintrag") : QStringLiteral("Einträgen"));
}

QString takenCaption(const QString &from, int values)
{
    return QStringLiteral("Von %1 übernommen: %2 %3 geändert")
        .arg(from)
        .arg(values)
        .arg(values == 1 ? QStringLiteral("Wert") : QStringLiteral("Werte"));
}

namespace {
// Shared start of the paste refusals below; the reason follows the colon directly.
const QString kPasteRefused = QStringLiteral("Nicht eingefügt: ");
}

QString pasteNoLine()
{
    return kPasteRefused + QStringLiteral("keine Zeile eines Eintrags in der Zwischenablage");
}

QString pasteNoEntry()
{
    return kPasteRefused + QStringLiteral("kein Eintrag geladen");
}

QString pasteBadNumber(int line, const QString &token)
{
    // The pasted token goes in last, so a "%1" inside it is shown as it stands and not filled by a
    // later arg call.
    return kPasteRefused + QStringLiteral("Zeile %1: \u201E%2\u201C ist keine Zahl").arg(line).arg(token);
}

QString pasteWrongCount(int line, int numbers, int expected)
{
    return kPasteRefused + QStringLiteral("Zeile %1 hat %2 statt %3 Zahlen").arg(line).arg(numbers).arg(expected);
}

QString pasteOtherGame(int line, int numbers, const QString &otherGame, const QString &game, int expected)
{
    // The calls fill %1 to %5 in turn, with both game names in one pass as %3 and %4; `expected`
    // is the number count for `game`, not for `otherGame`.
    return kPasteRefused
           + QStringLiteral("Zeile %1 hat %2 Zahlen wie eine Zeile von %3, die Datei ist für %4 (%5 Zahlen)")
                 .arg(line)
                 .arg(numbers)
                 .arg(otherGame, game)
                 .arg(expected);
}

QString pasteUnknownName(int line, const QString &name)
{
    // As with a bad number, the pasted name is filled in after the line number, so markers in it
    // stay untouched.
    return kPasteRefused + QStringLiteral("Zeile %1: kein Eintrag namens %2").arg(line).arg(name);
}

QString pasteTargetQuestion(const QString &chosen, const QString &named, bool namedExists)
{
    // Joined with + instead of arg, so percent signs in either entry name need no care.
    QString text = QStringLiteral("Die Zeile ist für ") + named + QStringLiteral(".\n\nZeile für ") + chosen
                   + QStringLiteral(" übernehmen?");
    // Explains the answer Nein only where an entry of that name exists to take the line.
    if (namedExists)
        text += QStringLiteral("\n(Nein: für ") + named + QLatin1Char(')');
    return text;
}

QString pasteTargetQuestionTitle()
{
    return QStringLiteral("Einfügen");
}

} // namespace morvella::texts
