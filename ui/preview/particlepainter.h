#pragma once

#include "particlesim.h"

#include <QImage>
#include <QPointF>

#include <cstdint>

namespace morvella {

class SpriteLevels;

// How the game puts a particle onto the picture, by its flags.
enum class Blend {
    Add,        // adds its light: black is invisible and alpha is not seen
    AddByAlpha, // DRAW_DARK: adds its light times its alpha
    Over,       // DRAW_OPAQUE: alpha blending
};

Blend blendOf(uint32_t flags);

// Draws `sprite` centred on `centre` into `target` (RGB32), `half` pixels
// from the centre to each side, turned by `degrees`, its texels multiplied by
// `colour` as the game modulates a texture by the particle's colour and
// alpha, then blended by `blend`. Pixels are sampled nearest from the level
// of about the size drawn; only the texels that show are drawn at all.
void drawSprite(QImage &target, const SpriteLevels &sprite, QPointF centre, float half, double degrees, Rgba colour,
                Blend blend);

// A soft round sprite, white, whose light and alpha fall off towards its rim:
// what the preview draws without the game's textures.
const SpriteLevels &softSprite();

} // namespace morvella
