#include "tablecompare.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string_view>
#include <functional>

namespace morvella {

namespace {

std::string_view bytes(QByteArrayView name)
{
    return std::string_view(name.data(), size_t(name.size()));
}

// Bit k: the entry's token in column k is one the game reads otherwise than the table holds it.
uint64_t misreadTokens(const Game &game, const FileFacts *facts, int slot)
{
    if (!facts || slot < 1 || size_t(slot) > facts->entries.size())
        return 0;
    const EntryFacts &entry = facts->entries[size_t(slot - 1)];
    if (!(entry.commaTokens | entry.exponentTokens))
        return 0;
    // Bit k: the game reads column k with atoi; one mask per game.
    static const std::array<uint64_t, kGameCount> wholeColumns = [] {
        std::array<uint64_t, kGameCount> masks{};
        for (int g = 0; g < kGameCount; ++g)
            for (int k = 0; k < kColumnCount; ++k)
                masks[size_t(g)] |= uint64_t(gameOf(GameId(g)).columnInfo(Col(k)).read == GameRead::Whole) << k;
        return masks;
    }();
    return entry.commaTokens | (entry.exponentTokens & wholeColumns[size_t(game.id())]);
}

// A table as the comparison reads it: with its file's facts, and where a
// whole table is compared, where each entry's token prefixes begin, so that
// no entry searches for them.
struct Side
{
    const ParticleTable &table;
    const FileFacts *facts;
    std::vector<size_t> prefixStarts; // by entry index, and one past the last; empty: searched for
};

std::vector<size_t> prefixStarts(const FileFacts *facts)
{
    if (!facts)
        return {};
    std::vector<size_t> starts(facts->entries.size() + 1, facts->tokenPrefixes.size());
    for (size_t k = facts->tokenPrefixes.size(); k-- > 0;)
        starts[size_t(facts->tokenPrefixes[k].entry)] = k;
    // An entry without prefixes begins where the next one does.
    for (size_t e = starts.size() - 1; e-- > 0;)
        starts[e] = std::min(starts[e], starts[e + 1]);
    return starts;
}

// The entry's values as fileReading() gives each, where `misread` names the tokens the game reads otherwise.
Row readings(const Side &side, int slot, uint64_t misread)
{
    Row row = side.table.row(slot);
    const auto &prefixes = side.facts->tokenPrefixes;
    auto p = side.prefixStarts.empty()
                 ? std::lower_bound(prefixes.begin(), prefixes.end(), slot - 1,
                                    [](const TokenPrefix &prefix, int entry) { return prefix.entry < entry; })
                 : prefixes.begin() + std::ptrdiff_t(side.prefixStarts[size_t(slot - 1)]);
    for (; p != prefixes.end() && p->entry == slot - 1; ++p)
        if ((misread >> p->column) & 1)
            row[size_t(p->column)] = p->whole;
    return row;
}

uint64_t differingColumns(const Side &mine, int slot, const Side &other, int otherSlot)
{
    const Game &game = gameOf(mine.table.game());
    const uint64_t misread = misreadTokens(game, mine.facts, slot), otherMisread = misreadTokens(game, other.facts, otherSlot);
    const auto compare = [&game](const Row &row, const Row &otherRow) {
        uint64_t differing = 0;
        for (const Col column : game.lineColumns()) {
            const auto k = size_t(index(column));
            // Most values of two versions of a file are the same number: only the others need the game's reading.
            if (row[k] != otherRow[k] && !sameForGame(game, column, row[k], otherRow[k]))
                differing |= uint64_t(1) << k;
        }
        return differing;
    };
    if (!misread && !otherMisread)
        return compare(mine.table.row(slot), other.table.row(otherSlot));
    return compare(readings(mine, slot, misread), readings(other, otherSlot, otherMisread));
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
    return differingColumns(Side{mine, mineFacts, {}}, slot, Side{other, otherFacts, {}}, otherSlot);
}

std::vector<int> matchEntries(const ParticleTable &mine, const ParticleTable &other)
{
    // The other table's names in open addressing, a bucket for each name
    // with an entry of it and the first of them not matched yet; after each
    // entry, the next of its name. A node per name would cost more than the comparison.
    const size_t mask = std::bit_ceil(size_t(other.entryCount()) * 2 + 2) - 1;
    std::vector<int> named(mask + 1, 0), first(mask + 1, 0);
    std::vector<size_t> hashes(size_t(other.entryCount()) + 1);
    std::vector<int> next(size_t(other.entryCount()) + 1, 0);
    const std::hash<std::string_view> hash;
    const auto bucket = [&](std::string_view name, size_t h) {
        size_t b = h & mask;
        while (named[b] != 0 && (hashes[size_t(named[b])] != h || bytes(other.name(named[b])) != name))
            b = (b + 1) & mask;
        return b;
    };
    for (int slot = other.entryCount(); slot >= 1; --slot) {
        const std::string_view name = bytes(other.name(slot));
        const size_t h = hashes[size_t(slot)] = hash(name);
        const size_t b = bucket(name, h);
        named[b] = slot;
        next[size_t(slot)] = first[b];
        first[b] = slot;
    }
    std::vector<int> match(size_t(mine.entryCount()) + 1, 0);
    for (int slot = 1; slot <= mine.entryCount(); ++slot) {
        const std::string_view name = bytes(mine.name(slot));
        const size_t b = bucket(name, hash(name));
        if (first[b] == 0)
            continue;
        match[size_t(slot)] = first[b];
        first[b] = next[size_t(first[b])];
    }
    return match;
}

TableDifferences compareTables(const ParticleTable &mine, const FileFacts *mineFacts, const ParticleTable &other,
                               const FileFacts *otherFacts, const std::vector<uint64_t> &only)
{
    TableDifferences d;
    d.match = matchEntries(mine, other);
    d.differing.assign(d.match.size(), 0);
    std::vector<bool> matched(size_t(other.entryCount()) + 1, false);
    const Side mineSide{mine, mineFacts, prefixStarts(mineFacts)}, otherSide{other, otherFacts, prefixStarts(otherFacts)};
    for (int slot = 1; slot <= mine.entryCount(); ++slot) {
        const int there = d.match[size_t(slot)];
        if (there == 0) {
            ++d.onlyHere;
            continue;
        }
        matched[size_t(there)] = true;
        uint64_t &differing = d.differing[size_t(slot)];
        differing = differingColumns(mineSide, slot, otherSide, there);
        if (!only.empty())
            differing &= size_t(slot) < only.size() ? only[size_t(slot)] : 0;
        d.values += std::popcount(differing);
        d.entries += differing != 0;
    }
    for (int slot = 1; slot <= other.entryCount(); ++slot)
        if (!matched[size_t(slot)])
            d.onlyThere.push_back(slot);
    return d;
}

} // namespace morvella
