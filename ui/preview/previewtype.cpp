#include "previewtype.h"

#include "game.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace morvella {

namespace {

// The types that come from cars, which the game makes on every other frame only.
constexpr std::string_view kCarTypes[] = {"ENGINE_SMOKE",   "ENGINE_SMOKE2", "ENGINE_STEAM",        "CARFLAME_SMOKE",
                                          "RUBBER_SMOKE",   "EXHAUST_FUMES", "BURNINGRUBBER_SMOKE", "CARCOLLISION_DUST"};

} // namespace

PreviewType previewType(const Game &game, int slot)
{
    PreviewType type;
    if (slot < 1 || slot > game.typeCount())
        return type;
    type.index = slot - 1;
    const ParticleType &t = game.types()[size_t(type.index)];
    type.name = QString::fromLatin1(t.name);
    for (const char *texture : game.textureSet(type.index))
        type.textures.append(QString::fromLatin1(texture));
    type.passesSize = (t.passed & PassedSize) != 0;
    type.passesColour = (t.passed & PassedColour) != 0;
    type.everyOtherFrame =
        std::find(std::begin(kCarTypes), std::end(kCarTypes), std::string_view(t.name)) != std::end(kCarTypes);
    return type;
}

} // namespace morvella
