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
// The game updates the particles there before the world makes new ones, so
// a particle is drawn once as made and then once after each update. Its time
// is whole milliseconds, as the game's clock counts: k frames after its making
// it is k × 1000 / rate ms, the fraction dropped (33 or 34 ms a frame at 30).
namespace morvella {

// The rates a player may run the game at; the game holds itself to its own.
inline constexpr int kDefaultFrameRate = kHeldFrameRate;
inline constexpr int kFrameRates[] = {25, kDefaultFrameRate, 60, 120};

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
    double ms = 0;           // game time since creation, whole milliseconds
    Vec3 position;           // the moving centre plus the circular offset
    Vec3 velocity;           // per step, as the next frame moves it; the trails follow it
    float offsetX = 0, offsetY = 0; // the circular offset around the vertical
    float size = 0;
    std::array<uint8_t, 3> colour{}; // before the intensity
    uint8_t intensity = 0;
    uint8_t alpha = 0;
    int frame = 0;           // the animation frame
    int texture = 0;         // index in the type's set; -1: none, the texture drawn before stays
    int zAngle = 0;          // in steps of the sine table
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
    BelowWater, // a splash sunk below the water: its height plus its size under the height it was made at
};
inline constexpr int kEndReasons = 5;

// A splash is taken to be made at the lowest height the game makes one, 5,
// just above the water; the game removes it once its height and its size
// together fall below that. Its positions are from there.
inline constexpr float kSplashHeight = 5;

// What the random draws gave one particle at its creation.
struct Creation
{
    double lifeMs = 0;
    float expansion = 0;
    std::array<uint8_t, 3> colour{};
    int64_t spinStep = 0; // per frame, as the game keeps it (kLiveSpinStep)
    float size = 0;
};

// The creation's rules for one draw each, as every particle and the spread take them.
// The life span in whole milliseconds with the error shape's table value.
double lifeSpanWith(const ParticleParams &params, float tableValue);
// The growth a frame with the growth error's table value.
float growthWith(const ParticleParams &params, const ParticleRules &rules, float tableValue);
// The start colour with a variation of `percent`.
std::array<uint8_t, 3> colourWith(const std::array<uint8_t, 3> &colour, int64_t percent);

// Particles of one entry made in the same frame, each with its own draws,
// frame by frame: each advance() is one frame for every one still there. What
// the random draws do not touch (alpha, the colour fade, the Z angle and
// radius) is the same for all of them and computed once a frame; the rest is
// kept a field per array, so that a frame of many particles is one pass over each.
class ParticleBatch
{
public:
    ParticleBatch(const ParticleParams &params, const ParticleRules &rules, const Assumptions &assumptions,
                  uint64_t seed, int count = 1);

    // The next frame; false once every particle is gone.
    bool advance();

    int count() const { return int(m_creation.size()); }
    int framesDone() const { return m_frame; }
    bool alive(int particle) const { return !m_ended[size_t(particle)]; }
    // Its last drawn frame; before the first advance(), as it was made, which is drawn too.
    ParticleState state(int particle) const;
    const Creation &creation(int particle) const { return m_creation[size_t(particle)]; }
    // Once it is gone: why, and how many frames it was drawn.
    EndReason end(int particle) const { return m_end[size_t(particle)]; }
    int framesDrawn(int particle) const { return m_ended[size_t(particle)] ? m_framesDrawn[size_t(particle)] : m_frame; }
    // The angle was negative while the circular offset was on: the game then
    // reads outside its sine table, so its offset is not the circle shown.
    bool negativeOffsetAngle() const { return m_negativeAngle; }

private:
    // What every particle of the batch shares in a frame.
    struct Shared
    {
        double ms = 0;
        std::array<uint8_t, 3> colour{};
        bool colourFaded = false; // the fade's colour replaces each particle's own
        uint8_t alpha = 0;
        StoredInt<kLiveZAngle> angle = 0;
        float radius = 0;
        float offsetX = 0, offsetY = 0;
    };
    // A field per array, one element per particle.
    struct Lanes
    {
        std::vector<float> x, y, z, vx, vy, vz, size;
        std::vector<int32_t> intensity, frame, timer, rotation;
        void resize(size_t n);
    };

    void create(size_t k, const Assumptions &assumptions);
    void finish(size_t k, EndReason reason);
    void finishAll(EndReason reason);
    int64_t earliestLifeEnd() const;
    int fadeStep(int perFrame, int amount, int time, int &timer) const;
    void updateShared(Shared &next);
    void updateLanes(const Lanes &from, Lanes &to);
    ParticleState stateOf(size_t k, const Lanes &lanes, const Shared &shared) const;

    ParticleParams m_p;
    ParticleRules m_rules;
    GameRandom m_random;
    float m_step;
    int m_framesPerSecond;
    int64_t m_frameLimit;
    // The game's clock since the making, whole milliseconds: each frame adds
    // 1000 / rate and the remainder carries.
    int64_t m_ms = 0;
    int m_msRemainder = 0;
    int m_msPerFrame, m_msRemainderPerFrame;
    float m_wind;
    float m_drag = 1;
    float m_speedFactor = 1;
    int m_intensityStep = 0, m_alphaStep = 0;
    int m_intensityTimer = 0, m_alphaTimer = 0, m_angleTimer = 0, m_radiusTimer = 0;
    int m_frame = 0;
    int m_live = 0;
    bool m_negativeAngle = false;

    std::vector<Creation> m_creation;
    std::vector<std::array<uint8_t, 3>> m_colour; // each one's colour while no fade replaces it
    std::vector<int64_t> m_lastFrameOfLife;
    int64_t m_earliestLifeEnd = 0; // of those still there
    std::vector<float> m_expansion;
    std::vector<int32_t> m_spinStep; // wrapped as the rotation wraps
    std::vector<uint8_t> m_ended;
    std::vector<EndReason> m_end;
    std::vector<int> m_framesDrawn;
    std::vector<ParticleState> m_final; // the last drawn frame of each one gone
    Lanes m_lanes[2];
    std::vector<float> m_push, m_speed; // each one's wind push and speed in this frame
    bool m_sinks = false;               // a splash, which shrinks and sinks above size 1.2
    std::vector<float> m_sunkVz;        // a splash's z speed, what it loses in this frame taken off
    int m_current = 0;
    Shared m_shared;
};

struct ParticleLife
{
    Creation creation;
    std::vector<ParticleState> frames; // one per drawn frame, as made first
    EndReason end = EndReason::TimeLimit;
    bool negativeOffsetAngle = false;
};

// The whole life of one particle, its draws from `seed`: every frame kept.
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
