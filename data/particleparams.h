#pragma once

#include "particlerules.h"
#include "particletable.h"

#include <array>
#include <cstdint>

namespace morvella {

// The flags of column 39 that one particle's life depends on.
enum ParticleFlag : uint32_t {
    ScreenTrail = 8,
    RandVertV = 32,
    CycleAnim = 64,
};

// One entry as the game holds it: each column's number as the game reads
// and keeps it, in the width it keeps it in.
struct ParticleParams
{
    int type = -1;        // the type's index in the game; -1: none
    int textureCount = 1; // textures in the type's set; 0: it has none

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

    bool has(ParticleFlag flag) const { return (flags & flag) != 0; }
};

// The entry `row` of type `type` (index in the game, -1 for none) under `rules`.
ParticleParams paramsFromRow(const Row &row, const ParticleRules &rules, int type = -1, int textureCount = 1);

// What the game reads from the text the editor writes for a column: atoi's
// whole number (its low 32 bits) or atof's number kept as a float. The width
// and sign the game keeps it in are the fields' types above.
int32_t gameWhole(const Row &row, Col column);
float gameDecimal(const Row &row, Col column);

} // namespace morvella
