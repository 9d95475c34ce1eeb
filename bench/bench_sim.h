#pragma once

namespace morvella::bench {

// The whole life of particles of the longest-lived kind a game's file holds.
void registerSimBenchmarks();

} // namespace morvella::bench
