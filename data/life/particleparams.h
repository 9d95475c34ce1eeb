#pragma once

#include "game.h"

#include <array>
#include <cstdint>

namespace morvella {

// One entry as the game holds it: each column's number as the game reads
// and keeps it, in the width and sign the game's model gives its column, and
// what the model says of its type. Each field holds every value its column
// keeps in either game.
struct ParticleParams
{
    // Types that the game's own code treats apart, as the game's model marks them.
    using Special = TypeSpecial;

    int type = -1;        // the type's index in the game; -1: none
    int textureCount = 1; // textures in the type's set; 0: it has none
    Special special = Special::None;
    int frameBits = 8;    // the first, last and current frame are kept in this many bits
    bool dragSlows = false; // the drag is one of the values that slow a particle

    std::array<uint8_t, 3> colour{};
    int colourVariation = 0; // percent, 0 to 255 (negative values wrap)
    std::array<uint8_t, 3> fadeColour{};
    uint32_t colourFadeTime = 0; // ms
    float radius = 0;
    float expansion = 0;
    uint8_t intensity = 0;
    int intensityFadeTime = 0; // frames
    int intensityFadeAmount = 0;
    uint8_t alpha = 0;
    int alphaFadeTime = 0;
    int alphaFadeAmount = 0;
    int zAngle = 0; // in steps of the sine table
    int zAngleTime = 0;
    int zAngleStep = 0;
    float zRadius = 0;
    int zRadiusTime = 0;
    float zRadiusStep = 0;
    int animationSpeed = 0;
    int firstFrame = 0;
    int lastFrame = 0;
    int spin = 0; // per frame
    float gravity = 0;
    int32_t drag = 0;
    int32_t lifeSpan = 0; // ms
    float positionError = 0;
    float velocityError = 0;
    float expansionError = 0;
    int32_t spinError = 0;
    uint32_t lifeSpanErrorShape = 0;
    float windFactor = 0;
    uint32_t flags = 0;

    bool has(Flag flag) const { return (flags & flag) != 0; }
};

// The entry `row` as `game` reads it, of its type at `type` (0 first; -1 for
// none, which draws one texture and is treated apart in nothing).
ParticleParams paramsFromRow(const Row &row, const Game &game, int type = -1);

} // namespace morvella
