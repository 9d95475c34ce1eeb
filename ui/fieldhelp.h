#pragma once

#include <QString>
#include <QStringList>

// The help a field's tooltip gives about its number, from the game's model
// of the columns.
namespace morvella::fieldhelp {

// What the game does with the number of `column`.
const QString &gameHelp(int column);
// What the type of entry `slot` adds to it; empty where nothing.
QString typeHelp(int slot, int column);
// What the game makes of entry `slot` as a type, for the name list.
QString typeHelp(int slot);

// The set bits of a flags value by name: "Gesetzt: DRAW_OPAQUE (4), CYCLE_ANIM (64)".
QString setFlagNames(double value);

// Tooltips are plain text, which Qt does not wrap: long lines are broken at
// spaces, so that a tooltip stays on a laptop's screen.
QString wrapped(const QStringList &lines);

} // namespace morvella::fieldhelp
