#include "dictionarylocation.h"

#include <QDir>
#include <QFileInfo>

namespace morvella {

namespace {

// A name as Windows reads it: the dots and spaces at its end are dropped,
// so that a folder `data.` made there is the folder `data`.
QString windowsName(const QString &name)
{
    qsizetype end = name.size();
    while (end > 0 && (name[end - 1] == QLatin1Char('.') || name[end - 1] == QLatin1Char(' ')))
        --end;
    return name.first(end);
}

bool sameName(const QString &entry, const QString &name)
{
    return windowsName(entry).compare(name, Qt::CaseInsensitive) == 0;
}

// The entries of `folder` named `name` as Windows matches names, the exact
// spelling first, then in the order of their names.
QStringList entriesNamed(const QDir &folder, const QString &name, QDir::Filters kind)
{
    QStringList matches;
    for (const QString &entry : folder.entryList(kind | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        if (sameName(entry, name))
            matches.append(entry);
    }
    if (const qsizetype exact = matches.indexOf(name); exact > 0)
        matches.move(exact, 0);
    return matches;
}

} // namespace

DictionaryLocation findParticleDictionary(const QString &particleFile)
{
    DictionaryLocation location;
    if (particleFile.isEmpty()) {
        location.reason = QStringLiteral("keine Partikeldatei geladen");
        return location;
    }
    QDir game = QFileInfo(particleFile).absoluteDir();
    if (!sameName(game.dirName(), QStringLiteral("data")) || !game.cdUp()) {
        location.reason = QStringLiteral("Partikeldatei nicht im Ordner data eines Spiels");
        return location;
    }
    const QStringList models = entriesNamed(game, QStringLiteral("models"), QDir::Dirs);
    if (models.isEmpty()) {
        location.reason = QStringLiteral("kein Ordner models neben dem Ordner data");
        return location;
    }
    // Of several spellings, the first that holds the dictionary: a copy to
    // Linux may have left an empty `models` beside the game's `Models`.
    for (const QString &name : models) {
        const QDir folder(game.filePath(name));
        const QStringList dictionaries = entriesNamed(folder, QStringLiteral("particle.txd"), QDir::Files);
        if (!dictionaries.isEmpty()) {
            location.path = folder.filePath(dictionaries.first());
            return location;
        }
    }
    location.reason = QStringLiteral("keine particle.txd im Ordner %1").arg(models.first());
    return location;
}

} // namespace morvella
