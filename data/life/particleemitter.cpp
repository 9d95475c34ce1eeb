#include "particleemitter.h"

#include "game.h"

#include <algorithm>

namespace morvella {

namespace {

// A seed of its own for the n-th particle, so that neighbours do not share draws.
uint64_t seedOf(uint64_t seed, uint64_t n)
{
    uint64_t z = seed + 0x9e3779b97f4a7c15ull * (n + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

} // namespace

void ParticleEmitter::setEntry(const ParticleParams &params, const Game &game, int interval)
{
    m_params = params;
    m_rules = game.rules();
    m_pool = game.limits().pool;
    m_interval = std::max(interval, 1);
    m_hasEntry = true;
}

void ParticleEmitter::restart(uint64_t seed)
{
    m_seed = seed;
    m_made = 0;
    m_frame = 0;
    m_running.clear();
    m_live.clear();
}

void ParticleEmitter::advance()
{
    ++m_frame;
    m_live.clear();
    std::erase_if(m_running, [](Running &r) {
        if (!r.batch->advance())
            return true;
        ++r.age;
        return false;
    });
    // The first one in the first frame, so that a restart shows one at once.
    const bool makes = m_hasEntry && (m_frame - 1) % m_interval == 0;
    if (makes && int(m_running.size()) < m_pool) {
        // Drawn as made: the game updates the particles there before the world makes new ones.
        m_running.push_back(
            {std::make_unique<ParticleBatch>(m_params, m_rules, m_assumptions, seedOf(m_seed, m_made++)), 0});
    }
    m_live.reserve(m_running.size());
    for (const Running &r : m_running)
        m_live.push_back({r.batch->state(0), r.age});
}

} // namespace morvella
