#pragma once

#include "game.h"

#include <QString>
#include <QStringList>

namespace morvella {

// What the preview needs of the particle type an entry stands for: the game
// gives each line of the file the next type, by its place, never by name.
struct PreviewType
{
    int index = -1;       // in the game's order; -1: the game has no type there
    QString name;         // as the game's code names it
    QStringList textures; // the set, in frame order; empty: none
    bool passesSize = false, passesColour = false;
    // The game makes this type only on every other frame.
    bool everyOtherFrame = false;
};

// The type that `game` reads at entry `slot`.
PreviewType previewType(const Game &game, int slot);

} // namespace morvella
