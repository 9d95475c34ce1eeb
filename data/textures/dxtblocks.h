#pragma once

#include <cstdint>

// The three S3TC block kinds that PC texture dictionaries of GTA III and Vice
// City hold. Each call turns one 4 × 4 block into 16 RGBA pixels, row by row
// from the top, 4 bytes a pixel.
namespace morvella {

inline constexpr int kDxt1BlockBytes = 8;
inline constexpr int kDxt3BlockBytes = 16;
inline constexpr int kDxt5BlockBytes = 16;

// With `oneBitAlpha` the fourth colour of a three-colour block is transparent
// black; without it that black is opaque, as for textures stored without alpha.
void decodeDxt1Block(const uint8_t *block, bool oneBitAlpha, uint8_t *rgba);

void decodeDxt3Block(const uint8_t *block, uint8_t *rgba);

// Alpha from two end values and a 3-bit index a pixel, then a DXT3 colour block.
void decodeDxt5Block(const uint8_t *block, uint8_t *rgba);

} // namespace morvella
