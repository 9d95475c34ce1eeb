#pragma once

#include "gamecheck.h"
#include "lifeband.h"
#include "previewtype.h"

#include <QStringList>

#include <vector>

namespace morvella {

// The life of one entry in words, for the keyboard and screen readers: how
// long it lives, why it ends, its size at the end, what the game check found
// about it and what the game's code passes for its type, as `game` has it,
// under the frame rate and time limit the band was lived with. One sentence a line.
QStringList describeLife(const Game &game, const PreviewType &type, const ParticleParams &params,
                         const LifeBand &band, const std::vector<Finding> &findings, const Assumptions &assumptions);

} // namespace morvella
