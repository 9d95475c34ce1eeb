#include "texts.h"

#include "numberforms.h"

namespace morvella::texts {

namespace {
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

QString gameErrorSaveQuestion(const QString &finding, int more)
{
    const QString others = more > 0 ? QStringLiteral(" (und %1 weitere Stellen)").arg(more) : QString();
    return QStringLiteral("Das Spiel liest die gespeicherte Datei falsch: %1%2. Trotzdem speichern ?").arg(finding, others);
}

QString outOfRangeHint(double min, double max)
{
    return QStringLiteral("Außerhalb des Bereichs %1 bis %2").arg(formatDisplay(min), formatDisplay(max));
}

} // namespace morvella::texts
