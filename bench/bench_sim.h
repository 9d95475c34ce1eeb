#pragma once

#include "particletable.h"

namespace morvella::bench {

// Slow smoke as a game's file has it: 32 s of life, the longest of the game's
// types, at the place of SMOKE (21st).
Row longestLivedEntry();
inline constexpr int kLongestLivedSlot = 21;

// The whole life of particles of the longest-lived kind a game's file holds.
void registerSimBenchmarks();

} // namespace morvella::bench
