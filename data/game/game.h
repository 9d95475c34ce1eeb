#pragma once

#include "columns.h"
#include "particlerules.h"

#include <QtGlobal>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// What a game makes of the particle file: how it reads and keeps each
// column, its particle types with their textures, and the limits of its
// loader. The game check, the help texts and the preview read this one
// description; each game is one table of the same kind.
namespace morvella {

// How the game turns a column's token into its value: a whole number (atoi,
// which stops at the first character that is no digit) or a decimal (atof,
// which stops at a comma).
enum class GameRead { Whole, Decimal };

// Where the game keeps a value; a whole number beyond it wraps.
enum class Stored { Float, Unsigned8, Unsigned16, Signed16, Unsigned32, Signed32 };

// The largest whole number `stored` holds; for a float, infinity.
constexpr double mostOf(Stored stored)
{
    switch (stored) {
    case Stored::Unsigned8:
        return 255;
    case Stored::Unsigned16:
        return 65535;
    case Stored::Signed16:
        return 32767;
    case Stored::Unsigned32:
        return 4294967295.0;
    case Stored::Signed32:
        return 2147483647.0;
    case Stored::Float:
        break;
    }
    return std::numeric_limits<double>::infinity();
}

// Its size in bits; 32 for a float.
constexpr int bitsOf(Stored stored)
{
    return stored == Stored::Unsigned8 ? 8 : stored == Stored::Unsigned16 || stored == Stored::Signed16 ? 16 : 32;
}

// The smallest whole number `stored` holds; for a float, minus infinity.
constexpr double leastOf(Stored stored)
{
    switch (stored) {
    case Stored::Signed16:
        return -32768;
    case Stored::Signed32:
        return -2147483648.0;
    case Stored::Float:
        return -std::numeric_limits<double>::infinity();
    case Stored::Unsigned8:
    case Stored::Unsigned16:
    case Stored::Unsigned32:
        break;
    }
    return 0;
}

// How many whole numbers `stored` holds, where a count wraps; 0 for a float.
constexpr int64_t valuesOf(Stored stored)
{
    return stored == Stored::Float ? 0 : int64_t(1) << bitsOf(stored);
}

// A whole number kept in `stored`: its low bits, read with the type's sign,
// as the game's integer types wrap it; a float keeps it. Where `stored` is a
// constant this folds to the cast the game's code makes.
constexpr int64_t keptIn(Stored stored, int64_t whole)
{
    if (stored == Stored::Float)
        return whole;
    const int spare = 64 - bitsOf(stored);
    const uint64_t low = uint64_t(whole) << spare;
    return leastOf(stored) < 0 ? int64_t(low) >> spare : int64_t(low >> spare);
}

// The integer type the game keeps a whole number of `stored` in; its
// conversion wraps as the game's does.
template <Stored stored>
using StoredInt = std::conditional_t<
    stored == Stored::Unsigned8, uint8_t,
    std::conditional_t<stored == Stored::Unsigned16, uint16_t,
                       std::conditional_t<stored == Stored::Signed16, int16_t,
                                          std::conditional_t<stored == Stored::Unsigned32, uint32_t, int32_t>>>>;

// How a living particle of either game keeps its Z angle, whatever its
// column's width: below 0 the circular offset reads outside the sine table.
inline constexpr Stored kLiveZAngle = Stored::Signed16;
// How it keeps its sprite spin: the step a frame and the angle the steps add up to.
inline constexpr Stored kLiveSpinStep = Stored::Signed16;
inline constexpr Stored kLiveSpin = Stored::Signed16;

// The frame rate both games hold themselves to, unless a player lifts the limit.
inline constexpr int kHeldFrameRate = 30;

struct ColumnInfo
{
    // The number's place on a line of this game, 0 first; -1 where the game has no such column.
    int position;
    GameRead read;
    Stored stored;
    // The game takes at most this before storing a whole number; 0: no such limit.
    int most;
    // German, as a modder would say it: what the game does with the number.
    const char *help;
    const char *unit;   // or null, where the number has none
    const char *values; // the values that mean something, or null
};

// The bits of the flags column.
enum Flag : unsigned {
    ZcheckFirst = 1,
    ZcheckStep = 2,
    DrawOpaque = 4,
    ScreenTrail = 8,
    SpeedTrail = 16,
    RandVertV = 32,
    CycleAnim = 64,
    DrawDark = 128,
    VertTrail = 256,
    DrawTop2d = 1024,
    Clipout2d = 2048,
    ZcheckBump = 4096,
    ZcheckBumpFirst = 8192,
};

struct FlagBit
{
    unsigned value;
    const char *name;
    const char *meaning; // German
};

// What the game's own code often passes for a type in place of the file's values.
enum Passed : unsigned {
    PassedSize = 1,
    PassedColour = 2,
    PassedSpin = 4,
    PassedFrame = 8,
    PassedLifeSpan = 16,
    PassedStretch = 32,
};

// Types that the game's own code treats apart.
enum class TypeSpecial {
    None,
    ExplosionMedium, // a random size and brightness, a random start of the animation
    ExplosionLarge,
    TwiceTheSpeed,   // grows at twice its speed
    Debris,          // a random vertical speed
    WaterHydrant,    // a larger vertical position error
    Splash,          // above size 1.2 shrinks and sinks; gone below the water
    OwnMotion,       // the game's own code moves it, not the entry's numbers
};

struct ParticleType
{
    const char *name; // as the game's code names it
    // The textures the type draws, in frame order; none: the texture of the
    // type drawn before stays.
    std::span<const char *const> textures;
    // The ground flags (ZcheckFirst, ZcheckBump) whose ground reaction exists for this type.
    unsigned groundReaction;
    unsigned passed; // Passed bits
    // Passed bits whose values the game's code always sets itself at creation, whatever the file says.
    unsigned overwritten = 0;
    // A type that comes from cars, which the game makes on every other frame only.
    bool everyOtherFrame = false;
    TypeSpecial special = TypeSpecial::None;
};

struct GameLimits
{
    qsizetype fileBytes; // the loader's work buffer, counted after CR LF became LF
    qsizetype lineChars; // the line buffer, its end included
    qsizetype nameBytes; // the name's field, its ending NUL included
    int numbers;         // numbers a line
    int pool;            // live particles of all types together
    // From the name's start to the entry's end: a name of this many bytes or
    // more, with its ending NUL, runs past its entry in the game's table.
    qsizetype nameRoom;
    int frameRate; // frames a second the game holds itself to, unless a player lifts the limit
};

// The games whose particle.cfg the editor reads and writes. Both read the
// file with the same loader; GTA III's lines lack three of Vice City's
// columns, and its table holds fewer types.
enum class GameId { ViceCity, Gta3 };
inline constexpr int kGameCount = 2;

class Game
{
public:
    Game(GameId id, const char *name, const std::array<ColumnInfo, kColumnCount> &columns,
         std::span<const ParticleType> types, std::span<const FlagBit> flagBits, std::span<const int> dragValues,
         std::span<const int> noDragValues, const GameLimits &limits, const ParticleRules &rules);

    GameId id() const { return m_id; }
    const char *name() const { return m_name; }
    const ColumnInfo &columnInfo(Col column) const { return m_columns[size_t(index(column))]; }
    bool hasColumn(Col column) const { return columnInfo(column).position >= 0; }
    // The editor's column of each number on a line of this game, in file order.
    std::span<const Col> lineColumns() const { return m_lineColumns; }
    std::span<const ParticleType> types() const { return m_types; }
    int typeCount() const { return int(m_types.size()); }
    // The index of the type of that name, 0 first; -1 where the game has none.
    int typeIndex(std::string_view name) const;
    // The textures of the type at `typeIndex` (0 first) in frame order; none for an index past the types.
    std::span<const char *const> textureSet(int typeIndex) const;
    std::span<const FlagBit> flagBits() const { return m_flagBits; }
    unsigned knownFlags() const { return m_knownFlags; }
    // The drag values that slow a particle; every other value does nothing.
    std::span<const int> dragValues() const { return m_dragValues; }
    // The values the game's own file writes for no drag, beside those that slow a particle.
    std::span<const int> noDragValues() const { return m_noDragValues; }
    // The largest whole number the game keeps in `column`.
    double most(Col column) const { return mostOf(columnInfo(column).stored); }
    const GameLimits &limits() const { return m_limits; }
    // How its particles live: the rules the check and the preview follow.
    const ParticleRules &rules() const { return m_rules; }

    // What the game makes of the value the editor stores: atoi or atof of the
    // text the writer writes for it, then the column's limit, width and sign.
    double gameValue(Col column, double value) const;
    // The same for a whole number already read, as from a token of the file.
    double storedValue(Col column, double whole) const;

private:
    GameId m_id;
    const char *m_name;
    const std::array<ColumnInfo, kColumnCount> &m_columns;
    std::span<const ParticleType> m_types;
    std::span<const FlagBit> m_flagBits;
    std::span<const int> m_dragValues;
    std::span<const int> m_noDragValues;
    GameLimits m_limits;
    ParticleRules m_rules;
    unsigned m_knownFlags = 0;
    std::vector<std::pair<std::string_view, int>> m_sortedNames;
    std::vector<Col> m_lineColumns;
};

const Game &viceCity();
const Game &gta3();
const Game &gameOf(GameId game);
// The game that is not `game`.
const Game &otherGame(const Game &game);
// The game a type of this name belongs to alone; none where both games have
// it, or neither does.
std::optional<GameId> onlyGameWithType(std::string_view name);

// The values the editor's field of `column` takes, in the files of both games.
struct ValueRange
{
    double min, max; // both included
};
ValueRange fieldRange(Col column);

// What the game's atoi makes of the text itself that the writer writes for `value`.
double writtenWholeNumber(double value);

// What the game's atoi makes of the text that the writer writes for
// `value`; without the text for most values, as the check runs it on every
// value of a table.
inline double gameWholeNumber(double value)
{
    // Below this the writer writes decimals in plain form with their 15 significant digits.
    constexpr double kPlainSmallest = 1e-4, kPlainLargest = 1e9;
    const double magnitude = std::abs(value);
    if (magnitude < kPlainLargest) {
        const auto whole = double(int64_t(value));
        if (whole == value)
            return value;
        // Far enough from the next whole number that 15 digits do not round
        // up to it, the text's digits before the point are the value's.
        if (magnitude >= kPlainSmallest && std::abs(whole) + 1 - magnitude > 1e-5)
            return whole;
    }
    return writtenWholeNumber(value);
}

// A whole number kept in `stored`, wrapped as the game's integer types wrap it.
inline double wrappedTo(Stored stored, double whole)
{
    if (!(std::abs(whole) < 9e18))
        return whole;
    const auto n = int64_t(whole);
    switch (stored) {
    case Stored::Unsigned8:
        return double(n & 0xff);
    case Stored::Unsigned16:
        return double(n & 0xffff);
    case Stored::Signed16:
        return double(int16_t(uint16_t(n & 0xffff)));
    case Stored::Unsigned32:
        return double(n & 0xffffffff);
    case Stored::Signed32:
        return double(int32_t(uint32_t(n & 0xffffffff)));
    case Stored::Float:
        break;
    }
    return whole;
}

inline double Game::storedValue(Col column, double whole) const
{
    const ColumnInfo &info = columnInfo(column);
    if (info.most != 0 && whole > info.most)
        whole = info.most;
    return wrappedTo(info.stored, whole);
}

inline double Game::gameValue(Col column, double value) const
{
    if (columnInfo(column).read == GameRead::Decimal)
        return std::isfinite(value) ? double(float(value)) : value;
    return storedValue(column, gameWholeNumber(value));
}

} // namespace morvella
