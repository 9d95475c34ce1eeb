#pragma once

namespace morvella {

// Where the two games compute the same columns otherwise. One particle's
// life follows one set of these; everything else is common to both.
struct ParticleRules
{
    enum class Fade {
        // Amount ÷ time in whole numbers taken off every frame; nothing when
        // the amount is smaller than the time.
        DividedEveryFrame,
        // The whole amount every time + 1 frames.
        WholeAmountEveryInterval,
    };

    Fade fade;
    // Positive growth is multiplied by (1 + speed) and SCREEN_TRAIL stops
    // growth and its error; otherwise the size grows by the rate alone, always.
    bool growthBySpeed;
    bool wind;
    // The spin angle is kept in 0 to 359 and the renderer takes the number as radians.
    bool spinInRadians;
    int zAngleModulus;
    // The fade times (columns 11 and 14) are kept signed.
    bool signedFadeTimes;
    // The first, last and current animation frame are kept in this many bits.
    int frameBits;
    // Live particles of all types together; a new one beyond them is not made.
    int poolSize;

    // Types that the game's own code treats apart, by index; -1: none.
    struct Types
    {
        int explosionMedium, explosionLarge; // random size and brightness
        int engineSteam, exhaustFumes;       // growth at twice the speed
        int debris;                          // random vertical speed
        int waterHydrant;                    // a larger vertical position error
    } types;
};

extern const ParticleRules kViceCityRules;
extern const ParticleRules kGta3Rules;

} // namespace morvella
