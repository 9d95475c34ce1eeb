#pragma once

#include "game.h"

#include <QString>
#include <QStringList>

// The help a field's tooltip gives about its number, from the model of the
// file's game.
namespace morvella::fieldhelp {

// What the game does with the number of `column`.
const QString &gameHelp(const Game &game, int column);
// What the type of entry `slot` adds to it; empty where nothing.
QString typeHelp(const Game &game, int slot, int column);
// What the game makes of entry `slot` as a type, for the name list.
QString typeHelp(const Game &game, int slot);

// What one flag bit does: "DRAW_OPAQUE (4): normale Alpha-Mischung; …".
QString flagHelp(const FlagBit &bit);

// The set bits of a flags value by name: "Gesetzt: DRAW_OPAQUE (4), CYCLE_ANIM (64)".
QString setFlagNames(const Game &game, double value);

// Tooltips are plain text, which Qt does not wrap: long lines are broken at
// spaces, so that a tooltip stays on a laptop's screen.
QString wrapped(const QStringList &lines);

} // namespace morvella::fieldhelp
