#include "previewscale.h"

#include "lifeband.h"

#include <algorithm>
#include <cmath>

namespace morvella {

namespace {

// The time in which each side of the box covers about two thirds of its way
// out to a new particle's: quick enough that the picture barely cuts it off,
// slow enough to be followed by the eye.
constexpr double kEaseSeconds = 0.25;

} // namespace

void PreviewScale::setMost(float reach)
{
    m_most = reach;
    limit(m_box);
}

void PreviewScale::limit(Box &box) const
{
    box.left = std::max(box.left, -m_most);
    box.right = std::min(box.right, m_most);
    box.low = std::max(box.low, -m_most);
    box.high = std::min(box.high, m_most);
}

void PreviewScale::follow(const std::vector<ParticleEmitter::Live> &live, double seconds)
{
    Box needed;
    for (const ParticleEmitter::Live &p : live) {
        const ParticleState &s = p.state;
        const float size = std::max(s.size, 0.f);
        // One that has flown on for long is held only by its size, as if it were still where it was made.
        const bool followed = s.ms <= kFollowedMs;
        const float x = followed ? s.position.x : 0, z = followed ? s.position.z : 0;
        // A particle of unbounded size or place is not drawn, and takes no room.
        if (!std::isfinite(x - size) || !std::isfinite(z - size) || !std::isfinite(x + size) || !std::isfinite(z + size))
            continue;
        needed.left = std::min(needed.left, x - size);
        needed.right = std::max(needed.right, x + size);
        needed.low = std::min(needed.low, z - size);
        needed.high = std::max(needed.high, z + size);
    }
    limit(needed);
    if (!m_started) {
        m_box = needed;
        m_started = !live.empty();
        return;
    }
    // Each side moves only outwards.
    const auto ease = float(1 - std::exp(-seconds / kEaseSeconds));
    m_box.left = std::min(m_box.left, m_box.left + (needed.left - m_box.left) * ease);
    m_box.right = std::max(m_box.right, m_box.right + (needed.right - m_box.right) * ease);
    m_box.low = std::min(m_box.low, m_box.low + (needed.low - m_box.low) * ease);
    m_box.high = std::max(m_box.high, m_box.high + (needed.high - m_box.high) * ease);
}

} // namespace morvella
