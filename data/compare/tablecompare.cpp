#include "tablecompare.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace morvella {

namespace {

std::string_view bytes(QByteArrayView name)
{
    return std::string_view(name.data(), size_t(name.size()));
}

} // namespace

double fileReading(const ParticleTable &table, const FileFacts *facts, int slot, int column)
{
    const double value = table.value(slot, column);
    if (!facts || slot < 1 || size_t(slot) > facts->entries.size())
        return value;
    const EntryFacts &entry = facts->entries[size_t(slot - 1)];
    const uint64_t bit = uint64_t(1) << column;
    const bool whole = gameOf(table.game()).columnInfo(Col(column)).read == GameRead::Whole;
    // atof reads an E as the exponent it is; atoi and a comma stop both.
    if (!(entry.commaTokens & bit) && !(whole && (entry.exponentTokens & bit)))
        return value;
    const auto &prefixes = facts->tokenPrefixes;
    const auto found = std::lower_bound(prefixes.begin(), prefixes.end(), std::pair(slot - 1, column),
                                        [](const TokenPrefix &p, std::pair<int, int> key) {
                                            return std::pair(p.entry, p.column) < key;
                                        });
    return found != prefixes.end() && found->entry == slot - 1 && found->column == column ? found->whole : value;
}

bool sameForGame(const Game &game, Col column, double a, double b)
{
    const double kept = game.gameValue(column, a), otherKept = game.gameValue(column, b);
    return kept == otherKept || (std::isnan(kept) && std::isnan(otherKept));
}

uint64_t differingColumns(const ParticleTable &mine, const FileFacts *mineFacts, int slot,
                          const ParticleTable &other, const FileFacts *otherFacts, int otherSlot)
{
    const Game &game = gameOf(mine.game());
    uint64_t differing = 0;
    for (const Col column : game.lineColumns()) {
        const int k = index(column);
        if (!sameForGame(game, column, fileReading(mine, mineFacts, slot, k),
                         fileReading(other, otherFacts, otherSlot, k)))
            differing |= uint64_t(1) << k;
    }
    return differing;
}

std::vector<int> matchEntries(const ParticleTable &mine, const ParticleTable &other)
{
    // The first unmatched entry of each name in `other`, and after each entry the next of its name.
    std::unordered_map<std::string_view, int> first;
    first.reserve(size_t(other.entryCount()));
    std::vector<int> next(size_t(other.entryCount()) + 1, 0);
    for (int slot = other.entryCount(); slot >= 1; --slot) {
        int &head = first[bytes(other.name(slot))];
        next[size_t(slot)] = head;
        head = slot;
    }
    std::vector<int> match(size_t(mine.entryCount()) + 1, 0);
    for (int slot = 1; slot <= mine.entryCount(); ++slot) {
        const auto found = first.find(bytes(mine.name(slot)));
        if (found == first.end() || found->second == 0)
            continue;
        match[size_t(slot)] = found->second;
        found->second = next[size_t(found->second)];
    }
    return match;
}

} // namespace morvella
