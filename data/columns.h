#pragma once

#include <array>

namespace morvella {

inline constexpr int kColumnCount = 40;

// The columns by name, in the order of a Vice City line: ColourR is the first
// number after the name. GTA III's lines lack the two stretch values and the
// wind factor; its create range and flags still land in the same columns.
enum class Col : int {
    ColourR, ColourG, ColourB,
    ColourVariation,
    FadeColourR, FadeColourG, FadeColourB,
    ColourFadeTime,
    InitialRadius, ExpansionRate,
    FadeToBlackStart, FadeToBlackTime, FadeToBlackAmount,
    AlphaStart, AlphaFadeTime, AlphaFadeAmount,
    ZAngleStart, ZAngleChangeTime, ZAngleChange,
    ZRadiusStart, ZRadiusChangeTime, ZRadiusChange,
    AnimationSpeed, FirstFrame, LastFrame,
    Spin,
    Gravity, Drag,
    LifeSpan,
    PositionError, VelocityError, ExpansionRateError, RotationRateError, LifeSpanErrorShape,
    TrailLengthMultiplier,
    StretchX, StretchY, WindFactor,
    CreateRange,
    Flags,
};

constexpr int index(Col column) { return static_cast<int>(column); }
static_assert(index(Col::Flags) == kColumnCount - 1);

// Every value that passes through a field must lie within this bound,
// whatever narrower range its column has.
inline constexpr double kGeneralBound = 20000.0;

struct Column
{
    const char *group;   // caption of the frame that holds the field
    const char *caption; // caption of the label beside the field
    double min;          // accepted range, both ends included
    double max;
};

// Column k is the (k+1)-th number after the name on a line of the particle file.
extern const std::array<Column, kColumnCount> kColumns;

// The flags column is one number; these texts explain its bits beside the field.
extern const std::array<const char *, 3> kFlagLegend;

// How the game turns a column's token into its value: a whole number (atoi,
// which stops at the first character that is no digit) or a decimal (atof,
// which stops at a comma).
enum class GameRead { Whole, Decimal };

// Where the game keeps a value; a whole number beyond it wraps.
enum class Stored { Float, Unsigned8, Unsigned16, Signed16, Signed32 };

// What the game does with the number of a column, in German for the help
// texts; indexed like kColumns.
struct ColumnMeaning
{
    GameRead read;
    Stored stored;
    const char *meaning;
    const char *unit;
};
extern const std::array<ColumnMeaning, kColumnCount> kColumnMeanings;

// The bits of the flags column, lowest first; 512 and those above 8192 mean nothing.
struct FlagBit
{
    unsigned value;
    const char *name;
    const char *meaning;
};
extern const std::array<FlagBit, 13> kFlagBits;
inline constexpr int kFlagsColumn = kColumnCount - 1;

} // namespace morvella
