#pragma once

#include "particlepainter.h"

#include <QImage>
#include <QRect>

#include <array>
#include <vector>

namespace morvella {

// A particle's texture as the painter draws it: the picture and its halvings
// down to one texel, each with the box of the texels that show in each blend,
// made once when the texture is read, not at every particle of every frame.
class SpriteLevels
{
public:
    struct Level
    {
        QImage image; // RGBA8888
        // Where the texels lie that change the picture in each blend (by
        // Blend): light to add, or alpha to cover with; empty when none do.
        std::array<QRect, 3> shown;
    };

    explicit SpriteLevels(const QImage &sprite);

    // The level of about `pixels` across and down, the smallest that still
    // has nearly a texel a pixel: a large texture drawn small is tinted and
    // sampled at about the size it is seen, its texels averaged as a graphics
    // card's mipmaps are.
    const Level &levelFor(float pixels) const;

private:
    std::vector<Level> m_levels; // from the full size down to one texel
};

} // namespace morvella
