#include "findinggroups.h"

#include <algorithm>

namespace morvella {

QString levelWord(int level)
{
    return level == int(Level::Error)     ? QStringLiteral("Fehler")
           : level == int(Level::Warning) ? QStringLiteral("Warnung")
                                          : QStringLiteral("Hinweis");
}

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
    std::vector<Finding> listed;
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(listed),
                 [](const Finding &f) { return !isMarked(f) || ruleInfo(f.rule).fromFile; });
    std::stable_partition(listed.begin(), listed.end(), isMarked);
    return listed;
}

QStringList tableFindingTexts(const ParticleTable &table, const std::vector<Finding> &findings)
{
    QStringList texts;
    for (const Finding &f : findings)
        if (f.slot == 0 && !ruleInfo(f.rule).fromFile && isMarked(f))
            texts.append(levelWord(levelOf(f)) + QStringLiteral(": ") + findingLine(table, f));
    return texts;
}

} // namespace morvella
