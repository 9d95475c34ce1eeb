#pragma once

namespace morvella::bench {

// One drawn frame of the preview window at its default size, off the screen,
// with the game's textures, once as many particles are there as the longest
// life brings.
void registerPreviewBenchmarks();

} // namespace morvella::bench
