/*
 * Sorts flat lists of findings into groups: the texts and worst level per column of an entry, the
 * worst level per entry, the findings about the raw file, and the texts about the table as a
 * whole. The slot, the column and the rule's fromFile flag decide where a finding goes.
 */
#include "findinggroups.h"

#include <algorithm>

namespace morvella {

QString levelWord(int level)
{
    return level == int(Level::Error) ? QStringLiteral("Fehler") : QStringLiteral("Warnung");
}

// The slot is not looked at, so findings of several entries would be merged into one group.
EntryFindings groupByColumn(const std::vector<Finding> &findings)
{
    EntryFindings grouped;
    grouped.columnLevels.fill(kNoFinding);
    for (const Finding &f : findings) {
        const QString text = levelWord(levelOf(f)) + QStringLiteral(": ") + findingText(f);
        if (f.column >= 0) {
            grouped.columnTexts[size_t(f.column)].append(text);
            grouped.columnLevels[size_t(f.column)] = std::max(grouped.columnLevels[size_t(f.column)], levelOf(f));
        } else {
            grouped.entryTexts.append(text);
        }
        grouped.worst = std::max(grouped.worst, levelOf(f));
    }
    return grouped;
}

std::vector<signed char> worstLevels(const std::vector<Finding> &findings, int entryCount)
{
    // A negative count becomes 0, since size_t would turn it into a huge size. Slots count from 1:
    // with three entries, slot 3 goes to index 2, while slots 0 and 4 are left out.
    std::vector<signed char> levels(size_t(std::max(entryCount, 0)), kNoFinding);
    for (const Finding &f : findings)
        if (f.slot >= 1 && f.slot <= entryCount)
            levels[size_t(f.slot - 1)] = std::max(levels[size_t(f.slot - 1)], static_cast<signed char>(levelOf(f)));
    return levels;
}

std::vector<Finding> rawFileFindings(const std::vector<Finding> &findings)
{
    std::vector<Finding> raw;
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(raw),
                 [](const Finding &f) { return ruleInfo(f.rule).fromFile; });
    return raw;
}

// Findings that rawFileFindings() returns are left out, so none appears in both.
QStringList tableFindingTexts(const ParticleTable &table, const std::vector<Finding> &findings)
{
    QStringList texts;
    for (const Finding &f : findings)
        if (f.slot == 0 && !ruleInfo(f.rule).fromFile)
            texts.append(levelWord(levelOf(f)) + QStringLiteral(": ") + findingPlace(table, f) + QStringLiteral(": ")
                         + findingText(f));
    return texts;
}

} // namespace morvella
