#include "targets.h"

#include "game.h"
#include "particlesim.h"

#include <cmath>
#include <cstring>

namespace morvella::fuzz {

namespace {

// One particle of the entry: its draws within the spread, its frames in order
// and within the time limit, its fields within the widths the game keeps.
void checkLife(const ParticleParams &params, const ParticleRules &rules, const Assumptions &assumptions,
               uint64_t seed)
{
    const ParticleLife life = simulateParticle(params, rules, assumptions, seed);
    const Spread spread = spreadOf(params, rules);
    const Creation &c = life.creation;
    check(c.lifeMs >= spread.shortestLifeMs && c.lifeMs <= spread.longestLifeMs, "a life span outside the spread");
    check(!std::isfinite(c.expansion) || (c.expansion >= spread.smallestGrowth && c.expansion <= spread.largestGrowth),
          "a growth outside the spread");
    check(c.spinStep >= spread.lowestSpin && c.spinStep <= spread.highestSpin, "a spin outside the spread");
    if (params.colourFadeTime == 0)
        for (size_t k = 0; k < 3; ++k)
            check(c.colour[k] >= spread.darkestColour[k] && c.colour[k] <= spread.brightestColour[k],
                  "a colour outside the spread");

    // Drawn as made, then after each update whose whole milliseconds are not past the limit or the life.
    const int fps = assumptions.framesPerSecond;
    const auto framesWithin = [fps](double ms) { return ms < 0 ? 1.0 : std::floor(((ms + 1) * fps - 1) / 1000) + 1; };
    const double limitFrames = framesWithin(assumptions.timeLimitMs);
    check(double(life.frames.size()) <= limitFrames, "more frames than the time limit holds");
    // The limit is tested before anything else ends it.
    const bool outlived = double(life.frames.size()) == limitFrames;
    check((life.end == EndReason::TimeLimit) == outlived,
          "the time limit reported for a particle that ended, or not for one that did not");
    check(life.end != EndReason::LifeSpanOver || double(life.frames.size()) == framesWithin(c.lifeMs),
          "a life span over at another frame than its own");
    double lastMs = -1;
    const int frameMask = (1 << params.frameBits) - 1;
    for (const ParticleState &s : life.frames) {
        check(s.ms > lastMs, "frames out of order");
        check(s.ms == std::floor(s.ms), "a frame off the whole milliseconds");
        // As made, an alpha of 0 is still drawn; the first update removes it.
        check(s.alpha != 0 || lastMs < 0, "a frame drawn at alpha 0 after an update");
        lastMs = s.ms;
        check(s.frame >= 0 && s.frame <= frameMask, "an animation frame beyond its width");
        check(params.textureCount == 0 ? s.texture == -1 : s.texture == (params.lastFrame != 0 ? s.frame : 0),
              "a texture other than the frame picks");
        // Vice City skips the size, and so its test, with SCREEN_TRAIL; as made nothing is tested yet.
        check(!(s.size < 0) || (rules.growthBySpeed && params.has(ScreenTrail)) || s.ms == 0,
              "a frame drawn below size 0");
    }
}

// Without wind nothing is drawn after creation, so the first particle of a
// batch, whose draws come first, lives as it does alone.
void checkBatch(const ParticleParams &params, const ParticleRules &rules, const Assumptions &assumptions,
                uint64_t seed)
{
    const ParticleLife alone = simulateParticle(params, rules, assumptions, seed);
    ParticleBatch batch(params, rules, assumptions, seed, 4);
    size_t frame = 1; // as made, the same draws
    while (batch.advance()) {
        if (batch.alive(0)) {
            check(frame < alone.frames.size(), "a particle of a batch lives longer than alone");
            const ParticleState s = batch.state(0), a = alone.frames[frame];
            check(std::memcmp(&s.size, &a.size, sizeof s.size) == 0 && s.alpha == a.alpha && s.frame == a.frame
                      && s.intensity == a.intensity && s.colour == a.colour,
                  "a particle of a batch lives otherwise than alone");
            ++frame;
        }
    }
    check(frame == alone.frames.size() && batch.end(0) == alone.end, "a particle of a batch ends otherwise than alone");
    for (int k = 0; k < batch.count(); ++k)
        check(!batch.alive(k), "a batch stopped with a particle still there");
}

} // namespace

// Any 40 numbers as one entry: the first byte picks the game, the frame rate
// and whether the particle moves in the wind, the second the type, then the
// numbers as doubles, those missing 0.
void particleLife(const uint8_t *data, size_t size)
{
    if (size < 2)
        return;
    const uint8_t choice = data[0];
    const ParticleRules &rules = choice & 1 ? kGta3Rules : kViceCityRules;
    const Game &game = choice & 1 ? gta3() : viceCity();
    const int type = data[1] < game.typeCount() ? data[1] : -1;
    Row row{};
    std::memcpy(row.data(), data + 2, std::min(size - 2, sizeof row));

    Assumptions assumptions;
    assumptions.framesPerSecond = kFrameRates[(choice >> 1) & 3];
    assumptions.timeLimitMs = 20'000;
    if (choice & 8) {
        assumptions.velocity = {0.5f, -0.25f, 1};
        assumptions.wind = 1;
    }
    const ParticleParams params = paramsFromRow(row, game, type);
    checkLife(params, rules, assumptions, choice >> 4);
    if (assumptions.wind == 0)
        checkBatch(params, rules, assumptions, choice >> 4);
}

} // namespace morvella::fuzz
