#include "particlesim.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace morvella {

namespace {

// The length of a move for the growth, which takes it as (1 + speed): each
// part counts as at least 1e-18, which changes no sum with 1 and keeps its
// square off the subnormal floats, which are a hundred times as slow.
float speedOf(float x, float y, float z)
{
    constexpr float kLeast = 1e-18f;
    x = std::max(std::abs(x), kLeast);
    y = std::max(std::abs(y), kLeast);
    z = std::max(std::abs(z), kLeast);
    return std::sqrt(x * x + y * y + z * z);
}

uint8_t clampedByte(int64_t value)
{
    return uint8_t(std::clamp<int64_t>(value, 0, 255));
}

// Vice City skips the size, its growth error and its test with SCREEN_TRAIL.
bool skipsSize(const ParticleParams &p, const ParticleRules &rules)
{
    return rules.growthBySpeed && p.has(ScreenTrail);
}

// A float the game truncates towards zero into 32 bits; beyond them it is
// held at their ends here.
int64_t truncated32(float value)
{
    return std::isnan(value) ? 0 : int64_t(int32_t(std::clamp(value, -2147483648.0f, 2147483520.0f)));
}

bool colourVaries(const ParticleParams &p)
{
    return p.colourVariation != 0;
}

// The game's own sine and cosine tables.
struct SineTable
{
    std::array<float, kSineSteps> sine{}, cosine{};
    SineTable()
    {
        for (size_t k = 0; k < sine.size(); ++k) {
            const double theta = double(k) * 2 * std::numbers::pi / double(sine.size());
            sine[k] = float(std::sin(theta));
            cosine[k] = float(std::cos(theta));
        }
    }
};

const SineTable &sineTable()
{
    static const SineTable table;
    return table;
}

// The last frame whose whole milliseconds since creation are not past `ms`.
int64_t lastFrameWithin(int64_t ms, int framesPerSecond)
{
    return ms < 0 ? 0 : ((ms + 1) * framesPerSecond - 1) / 1000;
}

// A splash `z` above or below the height it was made at: the game removes it
// once its height and its size together are below that height.
bool sunk(float z, float size)
{
    return (kSplashHeight + z) + size < kSplashHeight;
}

// The spin step as the game keeps it.
int64_t spinStepKept(int64_t step)
{
    return keptIn(kLiveSpinStep, step);
}

// The lowest and highest of steps `low` to `high` once kept: all of them
// where the range passes the wrap.
std::pair<int64_t, int64_t> spinStepsKept(int64_t low, int64_t high)
{
    constexpr auto least = int64_t(leastOf(kLiveSpinStep)), most = int64_t(mostOf(kLiveSpinStep));
    const auto turn = [](int64_t step) { return (step - least) >> bitsOf(kLiveSpinStep); };
    if (turn(low) != turn(high))
        return {least, most};
    return {spinStepKept(low), spinStepKept(high)};
}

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

// The added amount is truncated on its own before it is added: r > 0 adds
// life × r × shape, r ≤ 0 life × r / shape, each in floats.
double lifeSpanWith(const ParticleParams &p, float r)
{
    if (p.lifeSpanErrorShape == 0)
        return double(p.lifeSpan);
    const float life = float(p.lifeSpan);
    const float shape = float(p.lifeSpanErrorShape);
    return double(int64_t(p.lifeSpan) + truncated32(r > 0 ? life * r * shape : life * r / shape));
}

// The error's share is summed in the game's order: rate + error × r + error.
float growthWith(const ParticleParams &p, const ParticleRules &rules, float r)
{
    return skipsSize(p, rules) ? p.expansion : p.expansion + p.expansionError * r + p.expansionError;
}

// One factor for all three channels: brighter or darker, never another hue;
// in floats, then truncated.
std::array<uint8_t, 3> colourWith(const std::array<uint8_t, 3> &colour, int64_t percent)
{
    const float factor = float(percent) / 100.0f;
    std::array<uint8_t, 3> varied{};
    for (size_t k = 0; k < 3; ++k)
        varied[k] = clampedByte(int64_t(float(colour[k]) + float(colour[k]) * factor));
    return varied;
}

float timeStep(int framesPerSecond)
{
    const float elapsedMs = 1000.0f / float(std::max(framesPerSecond, 1));
    return std::clamp(elapsedMs * 50.0f / 1000.0f, 0.01f, 3.0f);
}

void ParticleBatch::Lanes::resize(size_t n)
{
    for (std::vector<float> *v : {&x, &y, &z, &vx, &vy, &vz, &size})
        v->resize(n);
    for (std::vector<int32_t> *v : {&intensity, &frame, &timer, &rotation})
        v->resize(n);
}

ParticleBatch::ParticleBatch(const ParticleParams &params, const ParticleRules &rules, const Assumptions &assumptions,
                             uint64_t seed, int count)
    : m_p(params), m_rules(rules), m_random(seed), m_framesPerSecond(std::max(assumptions.framesPerSecond, 1)),
      m_wind(rules.wind ? assumptions.wind : 0)
{
    m_step = timeStep(m_framesPerSecond);
    m_msPerFrame = 1000 / m_framesPerSecond;
    m_msRemainderPerFrame = 1000 % m_framesPerSecond;
    const double limitMs = std::clamp(assumptions.timeLimitMs, 0.0, 1e12);
    m_frameLimit = std::min<int64_t>(lastFrameWithin(int64_t(limitMs), m_framesPerSecond),
                                     std::numeric_limits<int>::max() - 1);
    if (m_p.dragSlows)
        m_drag = std::pow(float(m_p.drag) / 100.0f, m_step);
    if (m_p.special == ParticleParams::Special::TwiceTheSpeed)
        m_speedFactor = 2;
    const auto perFrame = [](int amount, int time) { return time != 0 ? amount / time : amount; };
    m_intensityStep = perFrame(m_p.intensityFadeAmount, m_p.intensityFadeTime);
    m_alphaStep = perFrame(m_p.alphaFadeAmount, m_p.alphaFadeTime);

    m_shared.colour = m_p.colour;
    m_shared.alpha = m_p.alpha;
    m_shared.angle = StoredInt<kLiveZAngle>(m_p.zAngle);
    m_shared.radius = m_p.zRadius;

    const size_t n = size_t(std::max(count, 0));
    m_creation.resize(n);
    m_colour.resize(n);
    m_lastFrameOfLife.resize(n);
    m_expansion.resize(n);
    m_spinStep.resize(n);
    m_ended.assign(n, 0);
    m_end.assign(n, EndReason::TimeLimit);
    m_framesDrawn.assign(n, 0);
    m_push.assign(n, 0);
    // Vice City's, whose size is not skipped.
    m_sinks = m_p.special == ParticleParams::Special::Splash && m_rules.growthBySpeed && !skipsSize(m_p, m_rules);
    if (m_sinks)
        m_sunkVz.assign(n, 0);
    m_final.resize(n);
    m_lanes[0].resize(n);
    m_lanes[1].resize(n);
    for (size_t k = 0; k < n; ++k)
        create(k, assumptions);
    m_live = int(n);
    m_earliestLifeEnd = earliestLifeEnd();
}

void ParticleBatch::create(size_t k, const Assumptions &assumptions)
{
    const ParticleParams &p = m_p;
    using S = ParticleParams::Special;
    const bool explosion = p.special == S::ExplosionMedium || p.special == S::ExplosionLarge;
    Creation &c = m_creation[k];
    Lanes &lanes = m_lanes[0];

    c.size = p.radius;
    if (p.special == S::ExplosionMedium)
        c.size = m_random.inRange(0.3f, 0.8f);
    else if (p.special == S::ExplosionLarge)
        c.size = m_random.inRange(0.8f, 1.4f);
    lanes.size[k] = c.size;

    c.expansion = p.expansion;
    if (p.expansionError != 0)
        c.expansion = growthWith(p, m_rules, m_random.tableValue());
    m_expansion[k] = c.expansion;
    c.lifeMs = lifeSpanWith(p, p.lifeSpanErrorShape != 0 ? m_random.tableValue() : 0);
    // Updated and drawn while the time since creation is not past the life span.
    m_lastFrameOfLife[k] = lastFrameWithin(int64_t(c.lifeMs), m_framesPerSecond);

    lanes.intensity[k] = p.intensity;
    // Taken off a byte: from below 30 it wraps.
    if (explosion && m_random.coin())
        lanes.intensity[k] = uint8_t(p.intensity - 30);
    lanes.frame[k] = p.firstFrame;
    lanes.timer[k] = explosion ? m_random.draw() & 7 : 0;

    c.colour = p.colour;
    if (colourVaries(p))
        c.colour = colourWith(p.colour, m_random.wholeInRange(-p.colourVariation, p.colourVariation));
    m_colour[k] = c.colour;

    int64_t spinStep = m_random.coin() ? -int64_t(p.spin) : int64_t(p.spin);
    if (p.spinError != 0)
        spinStep += m_random.wholeInRange(-int64_t(p.spinError), p.spinError);
    c.spinStep = spinStepKept(spinStep);
    const int64_t wrap = m_rules.spinInRadians ? 360 : valuesOf(kLiveSpin);
    m_spinStep[k] = int32_t((c.spinStep % wrap + wrap) % wrap);
    lanes.rotation[k] = 0;

    const bool vertical = p.has(RandVertV);
    Vec3 position;
    if (p.positionError != 0) {
        position.x += p.positionError * m_random.tableValue();
        position.y += p.positionError * m_random.tableValue();
        if (vertical)
            position.z += p.positionError * m_random.tableValue();
    }
    if (p.special == S::WaterHydrant)
        position.z += 20 * p.positionError * m_random.tableValue();
    Vec3 velocity = assumptions.velocity;
    if (p.velocityError != 0) {
        velocity.x += p.velocityError * m_random.tableValue();
        velocity.y += p.velocityError * m_random.tableValue();
        if (vertical)
            velocity.z += p.velocityError * m_random.tableValue();
    }
    if (p.special == S::Debris)
        velocity.z *= m_random.inRange(0.5f, 3.0f);
    lanes.x[k] = position.x, lanes.y[k] = position.y, lanes.z[k] = position.z;
    lanes.vx[k] = velocity.x, lanes.vy[k] = velocity.y, lanes.vz[k] = velocity.z;
}

ParticleState ParticleBatch::stateOf(size_t k, const Lanes &lanes, const Shared &shared) const
{
    ParticleState s;
    s.ms = shared.ms;
    s.offsetX = shared.offsetX;
    s.offsetY = shared.offsetY;
    s.position = {lanes.x[k] + shared.offsetX, lanes.y[k] + shared.offsetY, lanes.z[k]};
    s.velocity = {lanes.vx[k], lanes.vy[k], lanes.vz[k]};
    s.size = lanes.size[k];
    s.colour = shared.colourFaded ? shared.colour : m_colour[k];
    s.intensity = uint8_t(lanes.intensity[k]);
    s.alpha = shared.alpha;
    s.frame = lanes.frame[k];
    s.texture = m_p.textureCount == 0 ? -1 : m_p.lastFrame != 0 ? s.frame : 0;
    s.zAngle = shared.angle;
    s.zRadius = shared.radius;
    const int32_t rotation = lanes.rotation[k];
    s.spinDegrees = m_rules.spinInRadians ? rotation * 180 / std::numbers::pi : double(keptIn(kLiveSpin, rotation));
    return s;
}

ParticleState ParticleBatch::state(int particle) const
{
    const auto k = size_t(particle);
    return m_ended[k] ? m_final[k] : stateOf(k, m_lanes[m_current], m_shared);
}

void ParticleBatch::finish(size_t k, EndReason reason)
{
    m_final[k] = stateOf(k, m_lanes[m_current], m_shared);
    m_ended[k] = 1;
    m_end[k] = reason;
    m_framesDrawn[k] = m_frame; // as made, and after each update but this one
    --m_live;
    // Its lanes go on being computed with the others' and so must not look like an end again.
    m_expansion[k] = 0;
    m_lanes[0].size[k] = m_lanes[1].size[k] = 0;
}

void ParticleBatch::finishAll(EndReason reason)
{
    for (size_t k = 0; k < m_ended.size(); ++k)
        if (!m_ended[k])
            finish(k, reason);
}

// Vice City takes its step off every frame; GTA III the whole amount every time + 1 frames.
int ParticleBatch::fadeStep(int perFrame, int amount, int time, int &timer) const
{
    if (m_rules.fade == ParticleRules::Fade::DividedEveryFrame)
        return perFrame;
    if (amount == 0)
        return 0;
    return onInterval(timer, time) ? amount : 0;
}

void ParticleBatch::updateShared(Shared &next)
{
    const ParticleParams &p = m_p;
    m_ms += m_msPerFrame;
    m_msRemainder += m_msRemainderPerFrame;
    if (m_msRemainder >= m_framesPerSecond) {
        ++m_ms;
        m_msRemainder -= m_framesPerSecond;
    }
    const int64_t ms = m_ms;
    next.ms = double(ms);
    // From the type's start colour, so a variation is gone from the first
    // frame on; the share is the game's, from the time left, in floats.
    if (p.colourFadeTime != 0) {
        next.colourFaded = true;
        if (ms < int64_t(p.colourFadeTime)) {
            const float share = 1.0f - float(int64_t(p.colourFadeTime) - ms) / float(p.colourFadeTime);
            for (size_t k = 0; k < 3; ++k)
                next.colour[k] = clampedByte(int64_t(float(p.colour[k]) + float(p.fadeColour[k] - p.colour[k]) * share));
        } else {
            next.colour = p.fadeColour;
        }
    }
    next.alpha = clampedByte(int(next.alpha) - fadeStep(m_alphaStep, p.alphaFadeAmount, p.alphaFadeTime, m_alphaTimer));

    if (p.zAngleStep != 0 && onInterval(m_angleTimer, p.zAngleTime))
        next.angle = StoredInt<kLiveZAngle>(next.angle + p.zAngleStep);
    if (p.zRadiusStep != 0 && onInterval(m_radiusTimer, p.zRadiusTime))
        next.radius += p.zRadiusStep;
    // The game takes the previous frame's offset out and puts the new one in,
    // so the particle circles around its moving centre.
    if (next.radius != 0) {
        int a = next.angle % m_rules.zAngleModulus;
        if (a < 0) {
            m_negativeAngle = true;
            a += kSineSteps; // shown as the angle it means
        }
        const SineTable &table = sineTable();
        const float c = table.cosine[size_t(a)], s = table.sine[size_t(a)];
        next.offsetX = (c - s) * next.radius;
        next.offsetY = (s + c) * next.radius;
    }
}

void ParticleBatch::updateLanes(const Lanes &from, Lanes &to)
{
    const ParticleParams &p = m_p;
    const size_t n = m_creation.size();
    const float step = m_step;

    // The wind changes the velocity after the move, so it shows in the next
    // frame's movement; the growth takes the larger of the two speeds.
    if (m_wind > 0) {
        for (size_t k = 0; k < n; ++k)
            if (from.vx[k] != 0 || from.vy[k] != 0 || from.vz[k] != 0)
                m_push[k] = -m_wind * m_random.inRange(0.75f, 1.25f) * 0.002f * p.windFactor * step;
    }

    // Short passes over a few arrays each, which the compiler does several
    // particles at a time. The growth comes first: it takes this frame's
    // move, from the velocity before the wind, the drag and gravity change it.
    const bool grows = !skipsSize(p, m_rules);
    if (grows && m_rules.growthBySpeed) {
        // The larger of the move and the wind push, each particle's.
        m_speed.resize(n);
        for (size_t k = 0; k < n; ++k)
            m_speed[k] = speedOf(from.vx[k] * step, from.vy[k] * step, from.vz[k] * step);
        for (size_t k = 0; k < n; ++k)
            m_speed[k] = std::max(m_speed[k], std::abs(m_push[k]) * std::numbers::sqrt2_v<float>);
        const float speedFactor = m_speedFactor;
        for (size_t k = 0; k < n; ++k) {
            const float rate = m_expansion[k];
            to.size[k] = from.size[k] + (1 + m_speed[k] * (rate > 0 ? speedFactor : 0.0f)) * rate;
        }
        // A splash above 1.2 shrinks by what it would grow, and sinks.
        if (m_sinks) {
            for (size_t k = 0; k < n; ++k) {
                const float rate = m_expansion[k];
                const bool shrinks = rate > 0 && from.size[k] > 1.2f;
                if (shrinks)
                    to.size[k] = from.size[k] - (1 + m_speed[k]) * rate;
                m_sunkVz[k] = shrinks ? from.vz[k] - 0.15f : from.vz[k];
            }
        }
    } else if (grows) {
        for (size_t k = 0; k < n; ++k)
            to.size[k] = from.size[k] + m_expansion[k];
    } else {
        to.size = from.size;
    }

    // The move, then drag, then gravity up to its terminal speed.
    const float drag = m_drag, g = p.gravity;
    for (size_t k = 0; k < n; ++k) {
        to.x[k] = from.x[k] + from.vx[k] * step;
        to.vx[k] = (from.vx[k] + m_push[k]) * drag;
    }
    for (size_t k = 0; k < n; ++k) {
        to.y[k] = from.y[k] + from.vy[k] * step;
        to.vy[k] = (from.vy[k] + m_push[k]) * drag;
    }
    const float fall = g > 0 ? -50 * g : -std::numeric_limits<float>::infinity();
    const float rise = g < 0 ? -5 * g : std::numeric_limits<float>::infinity();
    const float gravityStep = g * step;
    const float *vzBefore = m_sinks ? m_sunkVz.data() : from.vz.data(); // after the size's change, before the drag
    for (size_t k = 0; k < n; ++k) {
        to.z[k] = from.z[k] + from.vz[k] * step;
        const float vz = vzBefore[k] * drag;
        to.vz[k] = vz > fall && vz < rise ? vz - gravityStep : vz;
    }

    const int intensityStep = fadeStep(m_intensityStep, p.intensityFadeAmount, p.intensityFadeTime, m_intensityTimer);
    for (size_t k = 0; k < n; ++k)
        to.intensity[k] = std::clamp(from.intensity[k] - intensityStep, 0, 255);
    if (const int speed = p.animationSpeed; speed != 0) {
        const int mask = (1 << p.frameBits) - 1;
        const int first = p.firstFrame, last = p.lastFrame;
        const bool cycle = p.has(CycleAnim);
        for (size_t k = 0; k < n; ++k) {
            const int frame = from.frame[k];
            const int moved = (frame + 1) & mask;
            const int past = cycle ? first : moved - 1;
            to.frame[k] = from.timer[k] > speed ? (moved > last ? past : moved) : frame;
        }
        for (size_t k = 0; k < n; ++k)
            to.timer[k] = from.timer[k] > speed ? 0 : from.timer[k] + 1;
    } else {
        to.frame = from.frame;
        to.timer = from.timer;
    }
    if (m_rules.spinInRadians) {
        for (size_t k = 0; k < n; ++k) {
            const int32_t rotation = from.rotation[k] + m_spinStep[k];
            to.rotation[k] = rotation >= 360 ? rotation - 360 : rotation;
        }
    } else {
        // Kept as its low bits; read with their sign when drawn.
        constexpr int32_t lowBits = int32_t(valuesOf(kLiveSpin) - 1);
        for (size_t k = 0; k < n; ++k)
            to.rotation[k] = (from.rotation[k] + m_spinStep[k]) & lowBits;
    }
}

bool ParticleBatch::advance()
{
    if (m_live == 0)
        return false;
    ++m_frame;
    if (m_frame > m_frameLimit) {
        finishAll(EndReason::TimeLimit);
        return false;
    }
    Shared next = m_shared;
    updateShared(next);
    Lanes &to = m_lanes[1 - m_current];
    updateLanes(m_lanes[m_current], to);

    // Most frames end no particle: found so without a look at each.
    const bool sizeCounts = !skipsSize(m_p, m_rules);
    const bool sinks = m_sinks;
    int belowZero = 0;
    if (sizeCounts)
        for (const float size : to.size)
            belowZero += size < 0;
    if (sinks)
        for (size_t k = 0; k < to.z.size(); ++k)
            belowZero += sunk(to.z[k], to.size[k]);
    if (m_frame > m_earliestLifeEnd || belowZero > 0 || m_shared.alpha == 0 || next.alpha == 0) {
        // The game's order: the life span and an alpha of 0, then the size, then the alpha fade.
        for (size_t k = 0; k < m_ended.size(); ++k) {
            if (m_ended[k])
                continue;
            if (m_frame > m_lastFrameOfLife[k])
                finish(k, EndReason::LifeSpanOver);
            else if (m_shared.alpha == 0)
                finish(k, EndReason::AlphaZero);
            else if (sizeCounts && to.size[k] < 0)
                finish(k, EndReason::SizeBelowZero);
            else if (sinks && sunk(to.z[k], to.size[k]))
                finish(k, EndReason::BelowWater);
            else if (next.alpha == 0)
                finish(k, EndReason::AlphaZero);
        }
        m_earliestLifeEnd = earliestLifeEnd();
    }
    m_current = 1 - m_current;
    m_shared = next;
    return m_live > 0;
}

int64_t ParticleBatch::earliestLifeEnd() const
{
    int64_t earliest = std::numeric_limits<int64_t>::max();
    for (size_t k = 0; k < m_ended.size(); ++k)
        if (!m_ended[k])
            earliest = std::min(earliest, m_lastFrameOfLife[k]);
    return earliest;
}

ParticleLife simulateParticle(const ParticleParams &params, const ParticleRules &rules,
                              const Assumptions &assumptions, uint64_t seed)
{
    ParticleBatch batch(params, rules, assumptions, seed);
    ParticleLife life;
    life.creation = batch.creation(0);
    life.frames.push_back(batch.state(0));
    while (batch.advance())
        life.frames.push_back(batch.state(0));
    life.end = batch.end(0);
    life.negativeOffsetAngle = batch.negativeOffsetAngle();
    return life;
}

Spread spreadOf(const ParticleParams &p, const ParticleRules &rules)
{
    const float lowest = GameRandom::tableAt(0), highest = GameRandom::tableAt(GameRandom::kTableSize - 1);
    Spread spread;
    const double lifeLow = lifeSpanWith(p, lowest), lifeHigh = lifeSpanWith(p, highest);
    spread.shortestLifeMs = std::min(lifeLow, lifeHigh);
    spread.longestLifeMs = std::max(lifeLow, lifeHigh);
    const float growthLow = growthWith(p, rules, lowest), growthHigh = growthWith(p, rules, highest);
    spread.smallestGrowth = std::min(growthLow, growthHigh);
    spread.largestGrowth = std::max(growthLow, growthHigh);

    spread.darkestColour = spread.brightestColour = p.colour;
    if (colourVaries(p) && p.colourFadeTime == 0) {
        const int64_t v = p.colourVariation;
        spread.darkestColour = colourWith(p.colour, GameRandom::wholeInRange(-v, v, 0));
        spread.brightestColour = colourWith(p.colour, GameRandom::wholeInRange(-v, v, GameRandom::kDrawCount - 1));
    }

    // A negative error draws from its size down to minus it.
    const int64_t e = p.spinError;
    const int64_t first = e != 0 ? GameRandom::wholeInRange(-e, e, 0) : 0;
    const int64_t last = e != 0 ? GameRandom::wholeInRange(-e, e, GameRandom::kDrawCount - 1) : 0;
    const int64_t low = std::min(first, last), high = std::max(first, last);
    // Either way round, each range kept in 16 bits.
    const int64_t spin = p.spin;
    const auto [lowA, highA] = spinStepsKept(spin + low, spin + high);
    const auto [lowB, highB] = spinStepsKept(-spin + low, -spin + high);
    spread.lowestSpin = std::min(lowA, lowB);
    spread.highestSpin = std::max(highA, highB);
    return spread;
}

} // namespace morvella
