#pragma once

#include "particleemitter.h"

#include <vector>

namespace morvella {

// The part of the world the preview's picture holds, seen from the side:
// the box around the particles there now and the point they are made at, so
// that a type that starts small and grows for a long time is seen from its
// first frames, and smoke that rises fills the picture's height. Within one
// run the box only ever grows, so that the picture does not pulse as the
// oldest go, and it eases out to a particle further out rather than jumping.
class PreviewScale
{
public:
    struct Box
    {
        float left = 0, right = 0; // sideways
        float low = 0, high = 0;   // up and down
        float width() const { return right - left; }
        float height() const { return high - low; }
    };

    // A new run: the next frame's particles set the box at once.
    void restart() { m_started = false; }
    // How far from the point they are made at all of a run's particles
    // reach, sideways or up and down: the box never holds more.
    void setMost(float reach);
    // The particles of the next frame, `seconds` after the one before.
    void follow(const std::vector<ParticleEmitter::Live> &live, double seconds);
    const Box &box() const { return m_box; }

private:
    void limit(Box &box) const;

    float m_most = 1;
    bool m_started = false;
    Box m_box;
};

} // namespace morvella
