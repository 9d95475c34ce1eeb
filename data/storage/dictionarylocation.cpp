#include "dictionarylocation.h"

#include <QDir>
#include <QFileInfo>

namespace morvella {

namespace {

// The entry of `folder` named `name` in any letter case; QDir's name filters
// ignore case unless told otherwise.
QString entryIgnoringCase(const QDir &folder, const QString &name, QDir::Filters kind)
{
    const QStringList matches = folder.entryList({name}, kind | QDir::NoDotAndDotDot, QDir::Name);
    if (matches.isEmpty())
        return QString();
    return matches.contains(name) ? name : matches.first();
}

} // namespace

DictionaryLocation findParticleDictionary(const QString &particleFile)
{
    DictionaryLocation location;
    if (particleFile.isEmpty()) {
        location.reason = QStringLiteral("keine Partikeldatei geladen");
        return location;
    }
    QDir folder = QFileInfo(particleFile).absoluteDir();
    if (folder.dirName().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0 || !folder.cdUp()) {
        location.reason = QStringLiteral("Partikeldatei nicht im Ordner data eines Spiels");
        return location;
    }
    const QString models = entryIgnoringCase(folder, QStringLiteral("models"), QDir::Dirs);
    if (models.isEmpty() || !folder.cd(models)) {
        location.reason = QStringLiteral("kein Ordner models neben dem Ordner data");
        return location;
    }
    const QString dictionary = entryIgnoringCase(folder, QStringLiteral("particle.txd"), QDir::Files);
    if (dictionary.isEmpty()) {
        location.reason = QStringLiteral("keine particle.txd im Ordner %1").arg(models);
        return location;
    }
    location.path = folder.filePath(dictionary);
    return location;
}

} // namespace morvella
