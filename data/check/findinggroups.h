#pragma once

#include "columns.h"
#include "findingwords.h"
#include "gamecheck.h"

#include <QStringList>

#include <array>
#include <vector>

// The game check's findings as the views show them: by field, by entry, and
// the file's own.
namespace morvella {

// A level of Level, or none.
inline constexpr int kNoFinding = -1;

inline int levelOf(const Finding &finding)
{
    return int(ruleInfo(finding.rule).level);
}

// Notes are told, never marked.
inline bool isMarked(const Finding &finding)
{
    return ruleInfo(finding.rule).level != Level::Note;
}

// "Hinweis", "Warnung" or "Fehler".
QString levelWord(int level);

// The findings of one entry, each in words with its level in front:
// "Warnung: Das Spiel liest ...". The levels are those of the marked ones.
struct EntryFindings
{
    std::array<QStringList, kColumnCount> columnTexts;
    std::array<int, kColumnCount> columnLevels;
    // About the entry's name or its line as a whole.
    QStringList entryTexts;
    // The highest level of all, or kNoFinding.
    int worst = kNoFinding;
};
EntryFindings groupByColumn(const std::vector<Finding> &findings, const Game &game);

// What the findings window lists: the findings that the raw file alone has,
// which a save, writing the game's layout, leaves behind; then, apart, the notes.
std::vector<Finding> listedFindings(const std::vector<Finding> &findings);
// The findings about the table as a whole, such as its number of entries, in words with their places.
QStringList tableFindingTexts(const ParticleTable &table, const std::vector<Finding> &findings);

} // namespace morvella
