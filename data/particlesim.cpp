/*
 * Plays one particle's life frame by frame and works out how far chance can spread an entry's
 * life, growth, colour and spin. The ParticleRun constructor makes the start state; after it,
 * advance() computes one frame at a time until it returns false, and simulateParticle collects
 * those frames. Random numbers come from one seeded generator, so adding, dropping or reordering a
 * draw changes the results of the later ones. spreadOf draws nothing: it puts the ends of the
 * random range through the same helpers that creation uses, so both must keep sharing them.
 */
#include "particlesim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvella {

namespace {

// Percentages of the velocity kept per unit of time step. Another drag value leaves m_drag as it
// was initialised.
constexpr int kDragValues[] = {50, 80, 90, 95, 96, 99};

float length(const Vec3 &v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Stops at the ends instead of wrapping: 300 gives 255 and -5 gives 0, so a fade can't jump from
// dark to bright.
uint8_t clampedByte(int64_t value)
{
    return uint8_t(std::clamp<int64_t>(value, 0, 255));
}

bool growthErrorApplies(const ParticleParams &p, const ParticleRules &rules)
{
    return !(rules.growthBySpeed && p.has(ScreenTrail));
}

// The life span with the error shape's draw `r`: r > 0 adds life × r × shape,
// r ≤ 0 life × r / shape, in floats; the game keeps the whole milliseconds.
double lifeMs(const ParticleParams &p, float r)
{
    // No shape means no error, and this also keeps the division below from dividing by 0.
    if (p.lifeSpanErrorShape == 0)
        return double(p.lifeSpan);
    const float life = float(p.lifeSpan);
    const float shape = float(p.lifeSpanErrorShape);
    // Life 1000 and shape 4: r = 0.5 adds 2000 and gives 3000 ms, r = -0.5 takes off 125 and gives
    // 875 ms.
    const float added = r > 0 ? life * r * shape : life * r / shape;
    return std::trunc(double(life + added));
}

// As r is at least -1, the factor 1 + r is not negative and the error pushes only in its own
// direction. Expansion 0.1, error 0.2 and r = 0.5 give 0.4.
float expansionWith(const ParticleParams &p, const ParticleRules &rules, float r)
{
    return growthErrorApplies(p, rules) ? p.expansion + p.expansionError * (1 + r) : p.expansion;
}

// One factor for all three channels: brighter or darker, never another hue.
std::array<uint8_t, 3> variedColour(const std::array<uint8_t, 3> &colour, int64_t percent)
{
    // Whole-number division drops small changes: channel 5 at 10 percent stays 5, while 200 at 30
    // percent reaches 260 and is held at 255.
    std::array<uint8_t, 3> varied{};
    for (size_t k = 0; k < 3; ++k)
        varied[k] = clampedByte(colour[k] + colour[k] * percent / 100);
    return varied;
}

bool colourVaries(const ParticleParams &p)
{
    return p.colourVariation != 0;
}

} // namespace

// The step is 1 at 50 frames per second and about 1.67 at 30. Below about 16.7 frames per second
// it stays at 3, so movement then falls behind real time.
float timeStep(int framesPerSecond)
{
    const float elapsedMs = 1000.0f / float(std::max(framesPerSecond, 1));
    return std::clamp(elapsedMs * 50.0f / 1000.0f, 0.01f, 3.0f);
}

ParticleRun::ParticleRun(const ParticleParams &params, const ParticleRules &rules, const Assumptions &assumptions,
                         uint64_t seed)
    : m_p(params), m_rules(rules), m_random(seed), m_framesPerSecond(std::max(assumptions.framesPerSecond, 1)),
      m_wind(rules.wind ? assumptions.wind : 0)
{
    m_step = timeStep(m_framesPerSecond);
    // A limit of 1000 ms at 30 frames per second allows 30 frames. A negative limit counts as 0,
    // and the first advance() then ends the run.
    const double limitFrames = std::floor(std::max(assumptions.timeLimitMs, 0.0) * m_framesPerSecond / 1000);
    m_frameLimit = int64_t(std::min(limitFrames, 1e12));
    // The power makes the slowing follow elapsed time, not the frame count: drag 90 at 25 frames
    // per second has step 2 and keeps 0.81 per frame.
    if (std::find(std::begin(kDragValues), std::end(kDragValues), m_p.drag) != std::end(kDragValues))
        m_drag = std::pow(float(m_p.drag) / 100.0f, m_step);
    // The check for 0 or more matters because -1 stands for "none" in the rules too, and two -1s
    // would match.
    if (m_p.type >= 0 && (m_p.type == rules.types.engineSteam || m_p.type == rules.types.exhaustFumes))
        m_speedFactor = 2;
    create(assumptions);
}

void ParticleRun::create(const Assumptions &assumptions)
{
    const ParticleParams &p = m_p;
    const ParticleRules::Types &types = m_rules.types;
    const bool explosion = p.type >= 0 && (p.type == types.explosionMedium || p.type == types.explosionLarge);

    m_creation.size = p.radius;
    if (p.type >= 0 && p.type == types.explosionMedium)
        m_creation.size = m_random.inRange(0.3f, 0.8f);
    else if (p.type >= 0 && p.type == types.explosionLarge)
        m_creation.size = m_random.inRange(0.8f, 1.4f);

    m_creation.expansion = p.expansion;
    // A draw is taken whenever there is an error, even if expansionWith then ignores it for a
    // screen trail.
    if (p.expansionError != 0)
        m_creation.expansion = expansionWith(p, m_rules, m_random.tableValue());
    m_creation.lifeMs = lifeMs(p, p.lifeSpanErrorShape != 0 ? m_random.tableValue() : 0);

    m_state.intensity = p.intensity;
    if (explosion && m_random.coin())
        m_state.intensity = clampedByte(int(p.intensity) - 30);
    // Whole-number division: 10 over 3 frames is 3 per frame, 2 over 5 frames is 0 and never
    // fades. With time 0 the whole amount goes every frame.
    const auto perFrame = [](int amount, int time) { return time != 0 ? amount / time : amount; };
    m_intensityStep = perFrame(p.intensityFadeAmount, p.intensityFadeTime);
    m_alphaStep = perFrame(p.alphaFadeAmount, p.alphaFadeTime);
    m_state.alpha = p.alpha;

    // Reinterpreted as signed, so a start of 40000 becomes -25536; advance() has to cope with
    // negative angles.
    m_angle = int16_t(p.zAngle);
    m_state.zAngle = m_angle;
    m_state.zRadius = p.zRadius;
    m_state.frame = p.firstFrame;
    // A start between 0 and 7 makes the first animation step of explosions come at different
    // times.
    if (explosion)
        m_animationTimer = m_random.draw() & 7;

    m_creation.colour = p.colour;
    m_colourFades = p.colourFadeTime != 0;
    if (colourVaries(p))
        m_creation.colour = variedColour(p.colour, m_random.wholeInRange(-p.colourVariation, p.colourVariation));
    m_state.colour = m_creation.colour;

    // The coin picks the direction first; the error is then added to the signed step and can
    // reverse a slow spin.
    m_creation.spinStep = m_random.coin() ? -int64_t(p.spin) : int64_t(p.spin);
    if (p.spinError != 0)
        m_creation.spinStep += m_random.wholeInRange(-int64_t(p.spinError), p.spinError);

    const bool vertical = p.has(RandVertV);
    Vec3 &position = m_state.position;
    if (p.positionError != 0) {
        position.x += p.positionError * m_random.tableValue();
        position.y += p.positionError * m_random.tableValue();
        if (vertical)
            position.z += p.positionError * m_random.tableValue();
    }
    if (p.type >= 0 && p.type == types.waterHydrant)
        position.z += 20 * p.positionError * m_random.tableValue();
    m_velocity = assumptions.velocity;
    if (p.velocityError != 0) {
        m_velocity.x += p.velocityError * m_random.tableValue();
        m_velocity.y += p.velocityError * m_random.tableValue();
        if (vertical)
            m_velocity.z += p.velocityError * m_random.tableValue();
    }
    // Scales what the velocity error left, so it must follow it; a vertical speed of 0 stays 0.
    if (p.type >= 0 && p.type == types.debris)
        m_velocity.z *= m_random.inRange(0.5f, 3.0f);

    m_state.velocity = m_velocity;
    m_state.size = m_creation.size;
    // -1 means no texture; a last frame of 0 means no animation, so the first texture is used.
    m_state.texture = p.textureCount == 0 ? -1 : p.lastFrame != 0 ? m_state.frame : 0;
}

void ParticleRun::finish(EndReason reason)
{
    m_ended = true;
    m_end = reason;
}

// Vice City takes its step off every frame; GTA III the whole amount every time + 1 frames.
void ParticleRun::fade(uint8_t &value, int step, int amount, int time, int &timer) const
{
    // With time 2 the timer goes 0, 1, 2 and the amount is taken off on the third frame. The
    // divided step passed in is replaced by the whole amount.
    if (m_rules.fade == ParticleRules::Fade::WholeAmountEveryInterval) {
        if (amount == 0)
            return;
        if (timer < time) {
            ++timer;
            return;
        }
        timer = 0;
        step = amount;
    }
    value = clampedByte(int(value) - step);
}

namespace {

// A timer that counts frames up to `time` and fires on the frame after: every time + 1 frames.
bool onInterval(int &timer, int time)
{
    if (timer < time) {
        ++timer;
        return false;
    }
    timer = 0;
    return true;
}

} // namespace

// Works on a copy of the state and stores it only at the very end, so a frame in which the
// particle dies leaves m_state at the last complete one. The order of the steps decides which
// values a frame sees.
bool ParticleRun::advance()
{
    if (m_ended)
        return false;
    ++m_frame;
    if (m_frame > m_frameLimit) {
        finish(EndReason::TimeLimit);
        return false;
    }
    const ParticleParams &p = m_p;
    ParticleState next = m_state;
    next.ms = double(m_frame) * 1000 / m_framesPerSecond;

    // Uses the velocity the previous frame left; this frame's wind, drag and gravity act on the
    // next move.
    const Vec3 move{m_velocity.x * m_step, m_velocity.y * m_step, m_velocity.z * m_step};
    next.position.x += move.x;
    next.position.y += move.y;
    next.position.z += move.z;
    const float moved = length(move);

    // The wind changes the velocity, so it shows in the next frame's movement.
    float windSpeed = 0;
    if (m_wind > 0 && moved > 0) {
        const float push = -m_wind * m_random.inRange(0.75f, 1.25f) * 0.002f * p.windFactor * m_step;
        m_velocity.x += push;
        m_velocity.y += push;
        windSpeed = std::abs(push) * std::numbers::sqrt2_v<float>;
    }

    // Multiplied out to avoid a division. A life of 1000 ms at 30 frames per second still shows
    // frame 30 and ends at frame 31.
    if (double(m_frame) * 1000 > m_creation.lifeMs * m_framesPerSecond) {
        finish(EndReason::LifeSpanOver);
        return false;
    }
    // Only a start alpha of 0 gets here, as the check after the fade catches the rest.
    if (next.alpha == 0) {
        finish(EndReason::AlphaZero);
        return false;
    }

    // From the type's start colour, so a variation is gone from the first frame on.
    if (m_colourFades) {
        if (next.ms < double(p.colourFadeTime)) {
            const float share = 1.0f - float(double(p.colourFadeTime) - next.ms) / float(p.colourFadeTime);
            for (size_t k = 0; k < 3; ++k)
                next.colour[k] = clampedByte(p.colour[k] + int64_t(float(p.fadeColour[k] - p.colour[k]) * share));
        } else {
            next.colour = p.fadeColour;
        }
    }

    if (!(m_rules.growthBySpeed && p.has(ScreenTrail))) {
        const float rate = m_creation.expansion;
        // Rate 0.1, speed 0.5 and factor 2 give (1 + 1) × 0.1 = 0.2. Shrinking ignores speed.
        if (m_rules.growthBySpeed && rate > 0)
            next.size += (1 + std::max(windSpeed, moved) * m_speedFactor) * rate;
        else
            next.size += rate;
        if (next.size < 0) {
            finish(EndReason::SizeBelowZero);
            return false;
        }
    }

    m_velocity.x *= m_drag;
    m_velocity.y *= m_drag;
    m_velocity.z *= m_drag;
    const float g = p.gravity;
    // Gravity stops pulling once the speed limit is reached: 0.01 down to -0.5, and -0.01, which
    // lifts, up to 0.05.
    if (g > 0 && m_velocity.z > -50 * g)
        m_velocity.z -= g * m_step;
    else if (g < 0 && m_velocity.z < -5 * g)
        m_velocity.z -= g * m_step;

    fade(next.intensity, m_intensityStep, p.intensityFadeAmount, p.intensityFadeTime, m_intensityTimer);
    fade(next.alpha, m_alphaStep, p.alphaFadeAmount, p.alphaFadeTime, m_alphaTimer);
    if (next.alpha == 0) {
        finish(EndReason::AlphaZero);
        return false;
    }

    if (p.zAngleStep != 0 && onInterval(m_angleTimer, p.zAngleTime))
        m_angle = int16_t(m_angle + p.zAngleStep);
    next.zAngle = m_angle;
    if (p.zRadiusStep != 0 && onInterval(m_radiusTimer, p.zRadiusTime))
        next.zRadius += p.zRadiusStep;

    if (p.animationSpeed != 0) {
        // The timer must exceed the speed, so speed 1 changes the frame on every third advance.
        if (m_animationTimer > p.animationSpeed) {
            m_animationTimer = 0;
            const int mask = (1 << m_rules.frameBits) - 1;
            next.frame = (next.frame + 1) & mask;
            // Past the last frame it either starts over or stays on the frame it had. The mask
            // comes first: with 8 bits, 255 is followed by 0, which passes this test.
            if (next.frame > p.lastFrame)
                next.frame = p.has(CycleAnim) ? p.firstFrame : next.frame - 1;
        } else {
            ++m_animationTimer;
        }
    }
    next.texture = p.textureCount == 0 ? -1 : p.lastFrame != 0 ? next.frame : 0;

    if (m_rules.spinInRadians) {
        // Adding 360 before the last remainder keeps the result from 0 to 359: 0 with a step of
        // -10 gives 350.
        m_rotation = int((m_rotation + m_creation.spinStep % 360 + 360) % 360);
        next.spinDegrees = m_rotation * 180 / std::numbers::pi;
    } else {
        // Wraps as a signed 16-bit number: 32767 plus 1 becomes -32768.
        m_rotation = int16_t(uint16_t(uint64_t(m_rotation + m_creation.spinStep)));
        next.spinDegrees = m_rotation;
    }

    // The previous frame's offset is taken out and the new one put in, so
    // the particle circles around its moving centre.
    if (next.zRadius != 0) {
        // The remainder keeps the sign of m_angle, so a negative angle stays negative and is
        // recorded.
        const int a = m_angle % m_rules.zAngleModulus;
        if (a < 0)
            m_negativeAngle = true;
        const double theta = a * 2 * std::numbers::pi / 1024;
        const auto c = float(std::cos(theta)), s = float(std::sin(theta));
        // At 256, a quarter turn, c is 0 and s is 1, so the offset is (-zRadius, zRadius): the
        // circle's radius is √2 times zRadius.
        const float x = (c - s) * next.zRadius, y = (s + c) * next.zRadius;
        next.position.x += x - next.offsetX;
        next.position.y += y - next.offsetY;
        next.offsetX = x;
        next.offsetY = y;
    }

    next.velocity = m_velocity;
    m_state = next;
    return true;
}

// The frames start after the first advance(); the start values are in life.creation alone.
ParticleLife simulateParticle(const ParticleParams &params, const ParticleRules &rules,
                              const Assumptions &assumptions, uint64_t seed)
{
    ParticleRun run(params, rules, assumptions, seed);
    ParticleLife life;
    life.creation = run.creation();
    while (run.advance())
        life.frames.push_back(run.state());
    life.end = run.end();
    life.negativeOffsetAngle = run.negativeOffsetAngle();
    return life;
}

Spread spreadOf(const ParticleParams &p, const ParticleRules &rules)
{
    constexpr float kLowest = -1.0f, kHighest = 0.9f;
    Spread spread;
    const double lifeLow = lifeMs(p, kLowest), lifeHigh = lifeMs(p, kHighest);
    // Sorted because a negative life or error swaps which draw gives the smaller result.
    spread.shortestLifeMs = std::min(lifeLow, lifeHigh);
    spread.longestLifeMs = std::max(lifeLow, lifeHigh);
    const float growthLow = expansionWith(p, rules, kLowest), growthHigh = expansionWith(p, rules, kHighest);
    spread.smallestGrowth = std::min(growthLow, growthHigh);
    spread.largestGrowth = std::max(growthLow, growthHigh);

    spread.darkestColour = spread.brightestColour = p.colour;
    // A colour fade starts from the unvaried colour at the first frame, so the variation counts
    // only without one.
    if (colourVaries(p) && p.colourFadeTime == 0) {
        const int64_t v = p.colourVariation;
        spread.darkestColour = variedColour(p.colour, GameRandom::wholeInRange(-v, v, 0));
        spread.brightestColour = variedColour(p.colour, GameRandom::wholeInRange(-v, v, GameRandom::kDrawCount - 1));
    }

    const int64_t e = p.spinError;
    const int64_t low = e != 0 ? GameRandom::wholeInRange(-e, e, 0) : 0;
    const int64_t high = e != 0 ? GameRandom::wholeInRange(-e, e, GameRandom::kDrawCount - 1) : 0;
    const int64_t spin = p.spin;
    // The spin's sign is random, so both signs are tried with both errors: spin 10 with errors
    // from -3 to 2 ranges from -13 to 12.
    spread.lowestSpin = std::min({spin + low, spin + high, -spin + low, -spin + high});
    spread.highestSpin = std::max({spin + low, spin + high, -spin + low, -spin + high});
    return spread;
}

} // namespace morvella
