/*
 * Gathers what the preview needs to know of the type at an entry's place in the game's order.
 */
#include "previewtype.h"

#include "game.h"

namespace morvella {

PreviewType previewType(const Game &game, int slot)
{
    PreviewType type;
    // Slots count from 1 and types from 0: slot 1 is type 0. Outside the range the default stays,
    // with index -1.
    if (slot < 1 || slot > game.typeCount())
        return type;
    type.index = slot - 1;
    const ParticleType &t = game.types()[size_t(type.index)];
    type.name = QString::fromLatin1(t.name);
    for (const char *texture : game.textureSet(type.index))
        type.textures.append(QString::fromLatin1(texture));
    type.passesSize = (t.passed & PassedSize) != 0;
    type.passesColour = (t.passed & PassedColour) != 0;
    type.everyOtherFrame = t.everyOtherFrame;
    return type;
}

} // namespace morvella
