#pragma once

namespace morvella {

// The games' sine and cosine tables: a turn in this many steps, in both games.
inline constexpr int kSineSteps = 1024;

// Where the two games compute the same columns otherwise while a particle
// lives. Each game of the model (game.h) holds its set, beside how it reads
// and keeps the numbers.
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
    // The Z angle's index into the sine table is the angle modulo this.
    int zAngleModulus;
};

extern const ParticleRules kViceCityRules;
extern const ParticleRules kGta3Rules;

} // namespace morvella
