/*
 * Sorts the game check's findings for the views: groupByColumn by field with the worst level of
 * each, listedFindings and tableFindingTexts by whether they concern the raw file or the whole
 * table. Notes contribute text but no level.
 */
#include "findinggroups.h"

#include <algorithm>

namespace morvella {

// Any value other than Error and Warning, kNoFinding included, reads "Hinweis".
QString levelWord(int level)
{
    return level == int(Level::Error)     ? QStringLiteral("Fehler")
           : level == int(Level::Warning) ? QStringLiteral("Warnung")
                                          : QStringLiteral("Hinweis");
}

// Does not look at the slot, so `findings` must already be those of one entry. A negative column
// means the entry as a whole; others must be below kColumnCount.
EntryFindings groupByColumn(const std::vector<Finding> &findings, const Game &game)
{
    EntryFindings grouped;
    grouped.columnLevels.fill(kNoFinding);
    for (const Finding &f : findings) {
        const QString text = levelWord(levelOf(f)) + QStringLiteral(": ") + findingText(f, game);
        if (f.column >= 0)
            grouped.columnTexts[size_t(f.column)].append(text);
        else
            grouped.entryTexts.append(text);
        // A note and a warning on one column leave two texts there, but only the warning's level.
        if (!isMarked(f))
            continue;
        if (f.column >= 0)
            grouped.columnLevels[size_t(f.column)] = std::max(grouped.columnLevels[size_t(f.column)], levelOf(f));
        grouped.worst = std::max(grouped.worst, levelOf(f));
    }
    return grouped;
}

std::vector<Finding> listedFindings(const std::vector<Finding> &findings)
{
    // The raw file's findings, then the notes, each in their order; two
    // passes, since a long file lists many and the views ask at each edit.
    std::vector<Finding> listed;
    for (const bool marked : {true, false})
        for (const Finding &f : findings)
            if (isMarked(f) == marked && (!marked || ruleInfo(f.rule).fromFile))
                listed.push_back(f);
    return listed;
}

QStringList tableFindingTexts(const ParticleTable &table, const std::vector<Finding> &findings)
{
    QStringList texts;
    // Marked findings from the raw file are left to listedFindings, so none appears in both.
    for (const Finding &f : findings)
        if (f.slot == 0 && !ruleInfo(f.rule).fromFile && isMarked(f))
            texts.append(levelWord(levelOf(f)) + QStringLiteral(": ") + findingLine(table, f));
    return texts;
}

} // namespace morvella
