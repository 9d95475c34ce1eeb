#pragma once

#include <QString>

namespace morvella {

// Where the particle textures of a game are, found from the particle file.
struct DictionaryLocation
{
    QString path;   // the dictionary; empty when there is none
    QString reason; // why there is none; empty when there is
};

// A particle file in a game folder lies at <game>/data/particle.cfg, and the
// game reads its textures from <game>/models/particle.txd. Folder and file
// names match as on Windows, in any letter case and without the dots and
// spaces at their end (`data.`), so that a game copied to Linux is found too;
// of several that match, the exact spelling wins, and a folder that lacks the
// dictionary gives way to one that holds it. Nothing is opened or changed.
DictionaryLocation findParticleDictionary(const QString &particleFile);

} // namespace morvella
