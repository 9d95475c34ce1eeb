#pragma once

#include "game.h"

#include <QString>

// The help texts of the fields and the types, in German, made from the game's description.
namespace morvella {

// "8 Bit (0 bis 255)" and the like: where the game keeps a value.
QString storedText(Stored stored);

// What the game does with a column's number: its meaning, its unit and the
// values that mean something, whether the game reads a whole number or a
// decimal, and where it keeps it. Lines are separated by "\n". For a column
// the game has not, that it has no such value.
QString columnHelp(const Game &game, Col column);

// What only the type at `typeIndex` (0 first) adds to a column's help: the
// textures its frame numbers pick, or that the game's code often passes a
// value of its own. Empty where there is nothing.
QString typeColumnHelp(const Game &game, int typeIndex, Col column);

// The type at `typeIndex` in a line or two: its textures, and what the game's code passes of its own.
QString typeHelp(const Game &game, int typeIndex);

} // namespace morvella
