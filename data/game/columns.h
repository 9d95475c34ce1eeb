#pragma once

#include <QString>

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

// One entry's numbers, column k at k.
using Row = std::array<double, kColumnCount>;

// Every value that passes through a field must lie within this bound,
// whatever narrower range its column has.
inline constexpr double kGeneralBound = 20000.0;

// The range each field accepts is the game model's (fieldRange in game.h).
struct Column
{
    const char *group;   // caption of the frame that holds the field
    const char *caption; // caption of the label beside the field
};

// Column k is the (k+1)-th number after the name on a line of the particle file.
extern const std::array<Column, kColumnCount> kColumns;

// The flags column is one number; these texts explain its bits beside the
// field, "1=ZCHECK_FIRST, 2=ZCHECK_STEP, …", made from the games' flag bits.
const std::array<QString, 3> &flagLegend();

inline constexpr int kFlagsColumn = index(Col::Flags);

} // namespace morvella
