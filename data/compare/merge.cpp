/*
 * Merges three ways: the columns in which the mod departs from the original are the candidates,
 * and the table's own value decides what becomes of each. The result is a list of edits and
 * conflict masks; no table is changed here. The masks are indexed by slot of `mine`, the form in
 * which Comparison accepts its restriction.
 */
#include "merge.h"

#include "tablecompare.h"

#include <algorithm>
#include <bit>

namespace morvella {

MergeResult mergeChanges(const ParticleTable &mine, const FileFacts *mineFacts, const OtherFile &mod,
                         const OtherFile &original)
{
    MergeResult result;
    const Game &game = gameOf(mine.game());
    const std::vector<int> inMod = matchEntries(mine, mod.table), inOriginal = matchEntries(mine, original.table);
    result.conflicts.assign(inMod.size(), 0);
    // Index 0 is no entry and is skipped. Matching pairs entries one to one, so a mod of 10
    // entries with 8 matched leaves 2 missing.
    const auto matched = std::count_if(inMod.begin() + 1, inMod.end(), [](int modSlot) { return modSlot != 0; });
    result.missingEntries = mod.table.entryCount() - int(matched);
    for (int slot = 1; slot <= mine.entryCount(); ++slot) {
        const int modSlot = inMod[size_t(slot)], originalSlot = inOriginal[size_t(slot)];
        if (modSlot == 0 || originalSlot == 0)
            continue;
        const size_t before = result.taken.size();
        for (uint64_t changed = differingColumns(mod.table, &mod.facts, modSlot, original.table, &original.facts,
                                                 originalSlot);
             changed; changed &= changed - 1) {
            const int column = std::countr_zero(changed);
            const double theirs = fileReading(mod.table, &mod.facts, modSlot, column);
            const double yours = fileReading(mine, mineFacts, slot, column);
            // With 5 in the original and 8 in the mod, a table value of 5 takes the 8, 6 is a
            // conflict and stays, and 8 is neither, because both sides already agree.
            if (sameForGame(game, Col(column), yours, fileReading(original.table, &original.facts, originalSlot, column)))
                result.taken.push_back({slot, column, theirs});
            else if (!sameForGame(game, Col(column), yours, theirs))
                result.conflicts[size_t(slot)] |= uint64_t(1) << column;
        }
        result.takenEntries += result.taken.size() != before;
        result.conflictCount += std::popcount(result.conflicts[size_t(slot)]);
    }
    return result;
}

} // namespace morvella
