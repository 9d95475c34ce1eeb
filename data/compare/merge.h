#pragma once

#include "document.h"
#include "otherfile.h"

#include <cstdint>
#include <vector>

namespace morvella {

// What a mod changed against the file it was made from, set into a table
// that holds its own edits.
struct MergeResult
{
    // The mod's values, where the table holds what the original holds.
    std::vector<ValueEdit> taken;
    int takenEntries = 0;
    // By slot of the table, bit k for column k: values the table and the mod
    // both changed, to different values. They stay as the table has them.
    std::vector<uint64_t> conflicts;
    int conflictCount = 0;
    // The mod's entries whose name the table has not: nothing of them is taken.
    int missingEntries = 0;
};

// Compares by what the game reads, entries matched by name in all three.
// Entries the original lacks tell nothing of what the mod changed.
MergeResult mergeChanges(const ParticleTable &mine, const FileFacts *mineFacts, const OtherFile &mod,
                         const OtherFile &original);

} // namespace morvella
