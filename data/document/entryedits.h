#pragma once

#include "dialogs.h"
#include "document.h"
#include "status.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace morvella {

// Edits of whole entries, each one step of the document's history.

// The groups of values as the window's frames hold them, in column order,
// named by their frame's caption without its colon: what "Werte übernehmen
// von …" takes one at a time.
std::vector<QString> valueGroups();
// The columns that `game` has of group `group` (an index into
// valueGroups()), or of every group for nothing.
std::vector<int> groupColumns(GameId game, std::optional<int> group);

// "Werte übernehmen von …": the values of `group` (all for nothing) of entry
// `from` become those of entry `to`, as one edit. The caption tells how many changed.
void takeValues(Document &document, int from, int to, std::optional<int> group, StatusSink &status);

// "Einfügen": the entry lines of `text` (see readPastedLines) set every
// entry of their name, as one edit. A single line with another name than the
// chosen entry's, or with none the table has, is taken for the chosen entry
// where the user says so (the default); a line of several with a name the
// table lacks stops the paste. Nothing changes where a line is refused, with
// the reason in the caption, or where the user cancels. The entries set, in
// the order of the lines.
std::vector<int> pasteLines(Document &document, QStringView text, int chosenSlot, Dialogs &dialogs,
                            StatusSink &status);

} // namespace morvella
