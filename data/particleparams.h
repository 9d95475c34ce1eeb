#pragma once

#include "game.h"
#include "particletable.h"

#include <array>
#include <cstdint>

namespace morvella {

// One entry as the game holds it: each column's number as the game reads
// and keeps it, and what the game's model says of its type.
struct ParticleParams
{
    // Types that the game's own code treats apart.
    enum class Special {
        None,
        ExplosionMedium, // a random size and brightness, a random start of the animation
        ExplosionLarge,
        TwiceTheSpeed,   // grows at twice its speed
        Debris,          // a random vertical speed
        WaterHydrant,    // a larger vertical position error
        Splash,          // above size 1.2 shrinks and sinks; gone below the water
        OwnMotion,       // the game's own code moves it, not the entry's numbers
    };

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
    int16_t intensityFadeAmount = 0;
    uint8_t alpha = 0;
    int alphaFadeTime = 0;
    int16_t alphaFadeAmount = 0;
    uint16_t zAngle = 0; // 1/1024 turn
    uint16_t zAngleTime = 0;
    int16_t zAngleStep = 0;
    float zRadius = 0;
    uint16_t zRadiusTime = 0;
    float zRadiusStep = 0;
    uint16_t animationSpeed = 0;
    int firstFrame = 0;
    int lastFrame = 0;
    uint16_t spin = 0; // per frame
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
