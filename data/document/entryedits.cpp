/*
 * Turns two kinds of whole-entry edit, values taken from another entry and pasted text lines, into
 * one list of ValueEdits that applyEdits hands to the document in a single call. The checks and
 * the question to the user come before that call, so a refusal or a cancel leaves the table as it
 * was. Column groups are numbered afresh from the captions in kColumns whenever they are needed;
 * valueGroups and groupColumns share that numbering, so an index into the first fits the second.
 */
#include "entryedits.h"

#include "codepage.h"
#include "pastedlines.h"
#include "texts.h"

#include <algorithm>
#include <cstring>

namespace morvella {

namespace {

// The group of each column: the index of its frame's caption among valueGroups().
std::vector<int> columnGroups()
{
    // Captions are compared by their text, not by pointer, and numbered by first appearance:
    // columns captioned A, A, B, A get 0, 0, 1, 0.
    std::vector<const char *> captions;
    std::vector<int> groups;
    for (const Column &column : kColumns) {
        auto found = std::find_if(captions.begin(), captions.end(),
                                  [&column](const char *c) { return std::strcmp(c, column.group) == 0; });
        // The insert may move the storage and leave the old iterators dangling, so the one it
        // returns is used for the subtraction below.
        if (found == captions.end())
            found = captions.insert(captions.end(), column.group);
        groups.push_back(int(found - captions.begin()));
    }
    return groups;
}

// Names need not be unique: every slot with exactly this name is returned, in rising order, and an
// empty list means there is none. Slots count from 1.
std::vector<int> slotsNamed(const ParticleTable &table, QByteArrayView name)
{
    std::vector<int> slotList;
    for (int slot = 1; slot <= table.entryCount(); ++slot)
        if (table.name(slot) == name)
            slotList.push_back(slot);
    return slotList;
}

// Sets the edits as one step; how many of them change a value.
int applyEdits(Document &document, const std::vector<ValueEdit> &edits)
{
    const ParticleTable &table = document.table();
    // Counted before the edits are set, while the old values are still there to compare with.
    const auto changed = std::count_if(edits.begin(), edits.end(),
                                       [&table](const ValueEdit &e) { return table.value(e.slot, e.column) != e.value; });
    document.setEntryValues(edits);
    return int(changed);
}

// The entries a single line is for: asks where its name is not the chosen entry's.
std::optional<std::vector<int>> targetsOfOneLine(const Document &document, const PastedLine &line, int chosenSlot,
                                                 Dialogs &dialogs, StatusSink &status)
{
    const ParticleTable &table = document.table();
    std::vector<int> named = slotsNamed(table, line.name);
    // With no entry chosen, or one of the same name, there is nothing to ask. The line then goes
    // to every entry of that name, not just to the chosen one.
    if (chosenSlot < 1 || table.name(chosenSlot) == line.name) {
        if (named.empty())
            status.setStatus(texts::pasteUnknownName(line.line, fromWindows1252(line.name)));
        return named.empty() ? std::nullopt : std::optional(named);
    }
    const QString name = line.name.isEmpty() ? QStringLiteral("?") : fromWindows1252(line.name);
    const Dialogs::Answer answer =
        dialogs.ask({texts::pasteTargetQuestion(fromWindows1252(table.name(chosenSlot)), name, !named.empty()),
                     texts::pasteTargetQuestionTitle(),
                     named.empty() ? Dialogs::Buttons::YesNo : Dialogs::Buttons::YesNoCancel,
                     Dialogs::Icon::Question, Dialogs::Answer::Yes});
    if (answer == Dialogs::Answer::Yes)
        return std::vector<int>{chosenSlot};
    // When no entry has the line's name the box offers no Cancel, so No ends the paste there just
    // as Cancel does otherwise.
    if (answer == Dialogs::Answer::No && !named.empty())
        return named;
    return std::nullopt;
}

} // namespace

std::vector<QString> valueGroups()
{
    std::vector<QString> names;
    const std::vector<int> groups = columnGroups();
    for (size_t column = 0; column < groups.size(); ++column) {
        // Group numbers rise by one at each first appearance, so a number below names.size()
        // already has its caption. Groups 0, 0, 1, 0 add names at the first and third column only.
        if (size_t(groups[column]) < names.size())
            continue;
        QString caption = QString::fromLatin1(kColumns[column].group);
        if (caption.endsWith(QStringLiteral(" :")))
            caption.chop(2);
        names.push_back(caption);
    }
    return names;
}

std::vector<int> groupColumns(GameId game, std::optional<int> group)
{
    const std::vector<int> groups = columnGroups();
    std::vector<int> columns;
    for (int column = 0; column < kColumnCount; ++column)
        if (gameOf(game).hasColumn(Col(column)) && (!group || groups[size_t(column)] == *group))
            columns.push_back(column);
    return columns;
}

void takeValues(Document &document, int from, int to, std::optional<int> group, StatusSink &status)
{
    const ParticleTable &table = document.table();
    const auto isEntry = [&table](int slot) { return slot >= 1 && slot <= table.entryCount(); };
    // A slot outside the table ends the call silently, with no edit and no caption.
    if (!isEntry(from) || !isEntry(to))
        return;
    std::vector<ValueEdit> edits;
    for (const int column : groupColumns(document.game(), group))
        edits.push_back({to, column, table.value(from, column)});
    status.setStatus(texts::takenCaption(fromWindows1252(table.name(from)), applyEdits(document, edits)));
}

std::vector<int> pasteLines(Document &document, QStringView text, int chosenSlot, Dialogs &dialogs,
                            StatusSink &status)
{
    const ParticleTable &table = document.table();
    if (table.entryCount() == 0) {
        status.setStatus(texts::pasteNoEntry());
        return {};
    }
    const std::optional<std::vector<PastedLine>> lines = readPastedLines(text, document.game(), status);
    if (!lines)
        return {};
    // The pointers lead into `lines`, which is const and outlives this list, so they stay valid.
    std::vector<std::pair<const PastedLine *, std::vector<int>>> targets;
    if (lines->size() == 1) {
        const std::optional<std::vector<int>> slotList = targetsOfOneLine(document, lines->front(), chosenSlot, dialogs, status);
        if (!slotList)
            return {};
        targets.emplace_back(&lines->front(), *slotList);
    } else {
        // Every name is looked up before the first edit is built, so an unknown name in the last
        // line still stops the whole paste.
        for (const PastedLine &line : *lines) {
            std::vector<int> slotList = slotsNamed(table, line.name);
            if (slotList.empty()) {
                status.setStatus(texts::pasteUnknownName(line.line, fromWindows1252(line.name)));
                return {};
            }
            targets.emplace_back(&line, std::move(slotList));
        }
    }
    std::vector<ValueEdit> edits;
    std::vector<int> entries;
    for (const auto &[line, slotList] : targets) {
        for (const int slot : slotList) {
            for (const Col column : gameOf(document.game()).lineColumns())
                edits.push_back({slot, index(column), line->values[size_t(index(column))]});
            // Two lines may name the same entry. Lines for slots 3, 5 and 3 add three sets of
            // edits, the later line's behind the earlier's, but list and count only the entries 3
            // and 5.
            if (std::find(entries.begin(), entries.end(), slot) == entries.end())
                entries.push_back(slot);
        }
    }
    status.setStatus(texts::pastedCaption(applyEdits(document, edits), int(entries.size())));
    return entries;
}

} // namespace morvella
