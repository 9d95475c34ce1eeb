#pragma once

#include "gamerandom.h"
#include "particleparams.h"
#include "particlerules.h"

#include <array>
#include <cstdint>
#include <vector>

// One particle of one entry, frame by frame, as the game computes it. What
// the entry does not hold is an assumption: the frame rate, the velocity the
// game's code would give it, the weather's wind; there is no ground, no
// camera and no value the calling code would pass instead of the entry's.
namespace morvella {

// The rates a player may run the game at; the game holds itself to 30.
inline constexpr int kFrameRates[] = {25, 30, 60, 120};
inline constexpr int kDefaultFrameRate = 30;

struct Vec3
{
    float x = 0, y = 0, z = 0;
};

struct Assumptions
{
    int framesPerSecond = kDefaultFrameRate;
    Vec3 velocity;   // at creation, in world units per step of 1/50 s
    float wind = 0;  // the weather's wind, 0 to 1
    // A particle that outlives this much game time is left there.
    double timeLimitMs = 120'000;
};

// The game's time step for one frame at `framesPerSecond`: 1.0 at 50 frames
// a second, kept between 0.01 and 3.
float timeStep(int framesPerSecond);

struct Rgba
{
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// One drawn frame.
struct ParticleState
{
    double ms = 0;           // game time since creation
    Vec3 position;           // the moving centre plus the circular offset
    Vec3 velocity;           // per step, as the next frame moves it; the trails follow it
    float offsetX = 0, offsetY = 0; // the circular offset around the vertical
    float size = 0;
    std::array<uint8_t, 3> colour{}; // before the intensity
    uint8_t intensity = 0;
    uint8_t alpha = 0;
    int frame = 0;           // the animation frame
    int texture = 0;         // index in the type's set; -1: none, the texture drawn before stays
    int zAngle = 0;          // 1/1024 turn
    float zRadius = 0;
    double spinDegrees = 0;  // the angle the sprite is drawn at

    // What the renderer takes: the colour scaled by the intensity, and the alpha.
    Rgba drawn() const
    {
        return {uint8_t(colour[0] * intensity / 256), uint8_t(colour[1] * intensity / 256),
                uint8_t(colour[2] * intensity / 256), alpha};
    }
};

enum class EndReason {
    LifeSpanOver,
    AlphaZero,
    SizeBelowZero,
    TimeLimit, // still alive at the assumptions' time limit
};

// What the random draws gave one particle at its creation.
struct Creation
{
    double lifeMs = 0;
    float expansion = 0;
    std::array<uint8_t, 3> colour{};
    int64_t spinStep = 0;
    float size = 0;
};

// One particle from its creation on: each advance() is one frame. A live
// preview keeps many of these and draws state() after each advance.
class ParticleRun
{
public:
    ParticleRun(const ParticleParams &params, const ParticleRules &rules, const Assumptions &assumptions,
                uint64_t seed);

    // The next frame; false once the particle is gone, and then state() is its last drawn frame.
    bool advance();

    const ParticleState &state() const { return m_state; }
    const Creation &creation() const { return m_creation; }
    bool ended() const { return m_ended; }
    EndReason end() const { return m_end; }
    int framesDone() const { return m_frame; }
    // The angle was negative while the circular offset was on: the game then
    // reads outside its sine table, so its offset is not the circle shown.
    bool negativeOffsetAngle() const { return m_negativeAngle; }

private:
    void create(const Assumptions &assumptions);
    void finish(EndReason reason);
    void fade(uint8_t &value, int step, int amount, int time, int &timer) const;

    ParticleParams m_p;
    ParticleRules m_rules;
    GameRandom m_random;
    float m_step;
    int m_framesPerSecond;
    int64_t m_frameLimit;
    float m_wind;
    float m_drag = 1;
    float m_speedFactor = 1;
    bool m_colourFades = false;

    ParticleState m_state;
    Creation m_creation;
    Vec3 m_velocity;
    int m_intensityStep = 0, m_alphaStep = 0;
    int m_intensityTimer = 0, m_alphaTimer = 0, m_angleTimer = 0, m_radiusTimer = 0, m_animationTimer = 0;
    int16_t m_angle = 0;
    int m_rotation = 0;
    int m_frame = 0;
    bool m_ended = false;
    EndReason m_end = EndReason::TimeLimit;
    bool m_negativeAngle = false;
};

struct ParticleLife
{
    Creation creation;
    std::vector<ParticleState> frames; // one per drawn frame, the first frame after creation first
    EndReason end = EndReason::TimeLimit;
    bool negativeOffsetAngle = false;
};

// The whole life of one particle, its draws from `seed`.
ParticleLife simulateParticle(const ParticleParams &params, const ParticleRules &rules,
                              const Assumptions &assumptions, uint64_t seed);

// The ends of every random draw at creation.
struct Spread
{
    double shortestLifeMs = 0, longestLifeMs = 0;
    float smallestGrowth = 0, largestGrowth = 0;
    // The start colour at the lowest and the highest variation; the same when
    // a colour fade replaces it from the first frame on.
    std::array<uint8_t, 3> darkestColour{}, brightestColour{};
    int64_t lowestSpin = 0, highestSpin = 0; // spin per frame, signed
};

Spread spreadOf(const ParticleParams &params, const ParticleRules &rules);

} // namespace morvella
