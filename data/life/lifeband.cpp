/*
 * Runs one batch of particles from a seed until none is left and folds every frame into the lowest
 * and highest values among those still there. The batch's first particle doubles as the sample, so
 * its frames, creation and end come from the same run as the band.
 */
#include "lifeband.h"

#include <algorithm>
#include <cmath>

namespace morvella {

LifeBand lifeBand(const ParticleParams &params, const ParticleRules &rules, const Assumptions &assumptions,
                  uint64_t seed, int count)
{
    LifeBand band;
    band.spread = spreadOf(params, rules);
    // At least one particle, because particle 0 is read below whatever the count.
    ParticleBatch batch(params, rules, assumptions, seed, std::max(count, 1));
    band.sample.creation = batch.creation(0);
    bool firstEnd = true;
    const auto reach = [](const ParticleState &s) {
        return std::max({std::abs(s.position.x), std::abs(s.position.z)}) + std::max(s.size, 0.f);
    };
    // Past this time a particle's distance no longer widens the picture, only its size does.
    const double reachUntil = std::min(band.spread.shortestLifeMs, kFollowedMs);
    // As made, then after each update.
    const auto record = [&] {
        LifeBand::Frame f;
        bool first = true;
        for (int k = 0; k < batch.count(); ++k) {
            if (!batch.alive(k))
                continue;
            const ParticleState s = batch.state(k);
            if (k == 0)
                band.sample.frames.push_back(s);
            band.reach = std::max(band.reach, s.ms <= reachUntil ? reach(s) : std::max(s.size, 0.f));
            f.ms = s.ms;
            ++f.alive;
            // The first living particle sets both ends; starting from the zeros of a new Frame
            // would hold every minimum at 0.
            if (first) {
                f.smallestSize = f.largestSize = s.size;
                f.lowestIntensity = f.highestIntensity = s.intensity;
                f.lowestAlpha = f.highestAlpha = s.alpha;
                f.lowestFrame = f.highestFrame = s.frame;
                first = false;
                continue;
            }
            f.smallestSize = std::min(f.smallestSize, s.size);
            f.largestSize = std::max(f.largestSize, s.size);
            f.lowestIntensity = std::min(f.lowestIntensity, s.intensity);
            f.highestIntensity = std::max(f.highestIntensity, s.intensity);
            f.lowestAlpha = std::min(f.lowestAlpha, s.alpha);
            f.highestAlpha = std::max(f.highestAlpha, s.alpha);
            f.lowestFrame = std::min(f.lowestFrame, s.frame);
            f.highestFrame = std::max(f.highestFrame, s.frame);
        }
        band.frames.push_back(f);
    };
    record();
    // The advance that ends the last particle returns false, so no frame without particles is
    // recorded.
    while (batch.advance())
        record();
    for (int k = 0; k < batch.count(); ++k) {
        ++band.ends[size_t(batch.end(k))];
        // An ended particle keeps the state before the update that ended it: at size 0.1 with a
        // growth of -0.3 it counts as 0.1, not -0.2.
        const float size = batch.state(k).size;
        band.smallestEndSize = firstEnd ? size : std::min(band.smallestEndSize, size);
        band.largestEndSize = firstEnd ? size : std::max(band.largestEndSize, size);
        firstEnd = false;
    }
    band.sample.end = batch.end(0);
    band.sample.negativeOffsetAngle = batch.negativeOffsetAngle();
    return band;
}

} // namespace morvella
