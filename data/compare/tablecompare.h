#pragma once

#include "particlefile.h"
#include "particletable.h"

#include <cstdint>
#include <vector>

// Two particle tables side by side, as the game reads them: which entries are
// the same by name, and which of their values the game takes otherwise.
namespace morvella {

// The value the game's loader takes from the token in `column` of the entry
// in `slot`: the table's value, or where the token held a comma, or an E in a
// column read with atoi, the digits before it. Without `facts`, the table's
// value: a table as the editor writes it holds no such token.
double fileReading(const ParticleTable &table, const FileFacts *facts, int slot, int column);

// Whether the game keeps the same of the two readings of `column`: as a float,
// or as a whole number of the column's width, "2" and "2.7" alike.
bool sameForGame(const Game &game, Col column, double a, double b);

// Bit k: the game keeps column k of the entry `slot` of `mine` otherwise than
// that of `otherSlot` of `other`. Only the columns of the tables' game count.
uint64_t differingColumns(const ParticleTable &mine, const FileFacts *mineFacts, int slot,
                          const ParticleTable &other, const FileFacts *otherFacts, int otherSlot);

// For each slot of `mine` (index = slot, [0] stays 0), the slot of the entry of
// `other` with the same name as bytes, 0 for none: the k-th entry of a name in
// `mine` is the k-th of that name in `other`.
std::vector<int> matchEntries(const ParticleTable &mine, const ParticleTable &other);

// Two whole tables compared.
struct TableDifferences
{
    // By slot of `mine`: the slot of its entry in `other` (0: none), and
    // which of its values differ (bit k for column k).
    std::vector<int> match;
    std::vector<uint64_t> differing;
    // The slots of `other` whose entries `mine` has not.
    std::vector<int> onlyThere;
    int values = 0;   // values that differ
    int entries = 0;  // entries with a value that differs
    int onlyHere = 0; // entries of `mine` that `other` has not
};

// With `only`, by slot of `mine`, only the values it names count.
TableDifferences compareTables(const ParticleTable &mine, const FileFacts *mineFacts, const ParticleTable &other,
                               const FileFacts *otherFacts, const std::vector<uint64_t> &only = {});

} // namespace morvella
