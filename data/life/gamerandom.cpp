#include "gamerandom.h"

#include <array>
#include <cstddef>

namespace morvella {

namespace {

// Summed step by step as the game makes it: typed-in decimals would differ.
const std::array<float, GameRandom::kTableSize> kTable = [] {
    std::array<float, GameRandom::kTableSize> table{};
    float value = -1.0f;
    for (float &entry : table) {
        entry = value;
        value += 0.1f;
    }
    return table;
}();

float fraction(uint16_t draw)
{
    return float(draw) / float(GameRandom::kDrawCount);
}

} // namespace

GameRandom::GameRandom(uint64_t seed) : m_state(seed) {}

uint16_t GameRandom::draw()
{
    // splitmix64: every seed, 0 included, gives a full-period sequence.
    m_state += 0x9e3779b97f4a7c15ull;
    uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return uint16_t((z ^ (z >> 31)) >> 48) & 0x7fff;
}

float GameRandom::inRange(float low, float high)
{
    return low + (high - low) * fraction(draw());
}

float GameRandom::table(uint16_t draw)
{
    return kTable[draw % kTableSize];
}

float GameRandom::tableAt(int index)
{
    return kTable[std::size_t(index) % kTableSize];
}

int64_t GameRandom::wholeInRange(int64_t low, int64_t high, uint16_t draw)
{
    return int64_t(float(low) + float(high - low) * fraction(draw));
}

} // namespace morvella
