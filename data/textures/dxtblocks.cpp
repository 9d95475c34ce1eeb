/*
 * Unpacks S3TC blocks into RGBA bytes, without state or allocation. All three decoders pass 8
 * colour bytes to decodeColours, which writes the full 64 output bytes. For DXT3 and DXT5 the
 * alpha half then overwrites every fourth byte, so the colour pass has to come first.
 */
#include "dxtblocks.h"

namespace morvella {

namespace {

uint16_t word(const uint8_t *bytes)
{
    return uint16_t(bytes[0] | bytes[1] << 8);
}

struct Colour
{
    int r, g, b;
};

Colour from565(uint16_t value)
{
    const int r = value >> 11;
    const int g = (value >> 5) & 0x3F;
    const int b = value & 0x1F;
    // Repeating the top bits at the bottom stretches the range to 255: 31 gives 248 | 7, where a
    // shift alone stops at 248.
    return {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
}

Colour mix(Colour a, int weightA, Colour b, int weightB)
{
    const int total = weightA + weightB;
    return {(a.r * weightA + b.r * weightB) / total, (a.g * weightA + b.g * weightB) / total,
            (a.b * weightA + b.b * weightB) / total};
}

// The colour half shared by both block kinds: writes R, G, B and an alpha of
// 255, or 0 for the transparent entry of a three-colour block.
void decodeColours(const uint8_t *block, bool threeColourMode, bool oneBitAlpha, uint8_t *rgba)
{
    const uint16_t value0 = word(block);
    const uint16_t value1 = word(block + 2);
    const Colour c0 = from565(value0);
    const Colour c1 = from565(value1);
    Colour palette[4] = {c0, c1, {}, {}};
    uint8_t alpha[4] = {255, 255, 255, 255};
    // In DXT1 the order of the two end colours picks the mode, and equal values mean three
    // colours. The other kinds have four colours in either order.
    if (!threeColourMode || value0 > value1) {
        palette[2] = mix(c0, 2, c1, 1);
        palette[3] = mix(c0, 1, c1, 2);
    } else {
        palette[2] = mix(c0, 1, c1, 1);
        palette[3] = {0, 0, 0};
        if (oneBitAlpha)
            alpha[3] = 0;
    }
    const uint32_t indices = uint32_t(block[4]) | uint32_t(block[5]) << 8 | uint32_t(block[6]) << 16
                             | uint32_t(block[7]) << 24;
    for (int pixel = 0; pixel < 16; ++pixel) {
        // Two bits a pixel, lowest first: pixel 5 takes bits 10 and 11.
        const int index = (indices >> (2 * pixel)) & 3;
        uint8_t *out = rgba + 4 * pixel;
        out[0] = uint8_t(palette[index].r);
        out[1] = uint8_t(palette[index].g);
        out[2] = uint8_t(palette[index].b);
        out[3] = alpha[index];
    }
}

} // namespace

void decodeDxt1Block(const uint8_t *block, bool oneBitAlpha, uint8_t *rgba)
{
    decodeColours(block, true, oneBitAlpha, rgba);
}

void decodeDxt3Block(const uint8_t *block, uint8_t *rgba)
{
    decodeColours(block + 8, false, false, rgba);
    for (int pixel = 0; pixel < 16; ++pixel) {
        // The low nibble belongs to the even pixel; times 17 maps 15 to 255.
        const int nibble = (block[pixel / 2] >> (4 * (pixel % 2))) & 0x0F;
        rgba[4 * pixel + 3] = uint8_t(nibble * 17);
    }
}

void decodeDxt5Block(const uint8_t *block, uint8_t *rgba)
{
    decodeColours(block + 8, false, false, rgba);
    const int a0 = block[0], a1 = block[1];
    // Eight steps from a0 to a1; or, where a0 is not above a1, six and then
    // fully transparent and fully opaque.
    int alpha[8] = {a0, a1, 0, 0, 0, 0, 0, 255};
    if (a0 > a1) {
        // With a0 = 210 and a1 = 0, k = 1 gives 6 * 210 / 7 = 180.
        for (int k = 1; k < 7; ++k)
            alpha[k + 1] = ((7 - k) * a0 + k * a1) / 7;
    } else {
        for (int k = 1; k < 5; ++k)
            alpha[k + 1] = ((5 - k) * a0 + k * a1) / 5;
    }
    uint64_t indices = 0;
    // The 16 indices take 48 bits, hence the 64-bit type; pixel 15 has bits 45 to 47.
    for (int k = 0; k < 6; ++k)
        indices |= uint64_t(block[2 + k]) << (8 * k);
    for (int pixel = 0; pixel < 16; ++pixel)
        rgba[4 * pixel + 3] = uint8_t(alpha[(indices >> (3 * pixel)) & 7]);
}

} // namespace morvella
