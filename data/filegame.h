#pragma once

#include "columns.h"

#include <QByteArrayView>

#include <array>
#include <optional>
#include <span>

namespace morvella {

// The games whose particle.cfg the editor reads and writes. Both read the
// file with the same loader; GTA III's lines lack three of Vice City's
// columns, and its table holds fewer types.
enum class GameId { ViceCity, Gta3 };
inline constexpr int kGameCount = 2;

// How an entry line of one game's file is laid out: the editor's column of
// each number after the name, in file order. The game reads no more numbers
// than these on a line: the next token starts another entry.
struct FileLayout
{
    GameId game;
    const char *name; // as players call the game
    std::span<const Col> columns;
    int typeCount; // the entries the game's table holds

    int numbers() const { return int(columns.size()); }
    bool has(Col column) const;
};

const FileLayout &fileLayout(GameId game);

// GTA III's particle types in the game's order.
inline constexpr int kGta3TypeCount = 68;
extern const std::array<const char *, kGta3TypeCount> kGta3TypeNames;

// The one game that has a particle type of this name; none where both games
// have it or neither does.
std::optional<GameId> onlyGameWithType(QByteArrayView name);

} // namespace morvella
