#pragma once

#include "particlesim.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace morvella {

// Particles of one entry made at one point, one every so many frames, at
// most as many at once as the game's pool holds. Each keeps the entry and the
// assumptions it was made with; a new entry or new assumptions count from the
// next one made.
class ParticleEmitter
{
public:
    struct Live
    {
        ParticleState state;
        int age = 0; // updates since it was made: 0 as made
    };

    // One particle every `interval` frames, 1 and up, living by the rules of
    // `game` and kept to its pool.
    void setEntry(const ParticleParams &params, const Game &game, int interval);
    void setAssumptions(const Assumptions &assumptions) { m_assumptions = assumptions; }
    const Assumptions &assumptions() const { return m_assumptions; }
    // Every particle gone; the next ones draw from `seed` as the first did.
    void restart(uint64_t seed);

    // One frame: every particle moves on, the finished ones go, a new one is made.
    void advance();

    int framesDone() const { return m_frame; }
    // The particles there in this frame, oldest first.
    const std::vector<Live> &live() const { return m_live; }

private:
    struct Running
    {
        std::unique_ptr<ParticleBatch> batch;
        int age = 0;
    };

    ParticleParams m_params;
    ParticleRules m_rules = kViceCityRules;
    int m_pool = 0;
    Assumptions m_assumptions;
    int m_interval = 1;
    bool m_hasEntry = false;
    uint64_t m_seed = 1;
    uint64_t m_made = 0;
    int m_frame = 0;
    std::vector<Running> m_running;
    std::vector<Live> m_live;
};

} // namespace morvella
