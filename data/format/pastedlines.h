#pragma once

#include "columns.h"
#include "game.h"
#include "status.h"

#include <QByteArray>
#include <QStringView>

#include <optional>
#include <vector>

namespace morvella {

// One entry line of pasted text: its name as the file's bytes and its numbers
// in the editor's columns; the columns the game lacks are 0.
struct PastedLine
{
    int line; // counted from 1
    QByteArray name;
    Row values;
};

// Entry lines as mods share them, in a readme, a forum post or a
// spreadsheet: a name and its numbers, apart by spaces or tabs, with a
// decimal point or comma; comments (";" first, also after blanks), blank
// lines and line ends of any system are skipped. Each line must hold the
// count of numbers a line of `game` has. Nothing, with the reason in
// `status`, where a line holds a token that is no number, too few or too
// many numbers, or the other game's count, or where there is no entry line at all.
std::optional<std::vector<PastedLine>> readPastedLines(QStringView text, GameId game, StatusSink &status);

} // namespace morvella
