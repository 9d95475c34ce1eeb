#pragma once

#include "game.h"
#include "particlefile.h"
#include "particletable.h"

#include <QString>

#include <array>
#include <cstddef>
#include <vector>

// Where the game reads the particle file otherwise than the editor shows it,
// or does nothing with a value: each finding names its place and what the
// game makes of it.
namespace morvella {

// A note is a value that is harmless but has no visible effect, as the
// game's own file has many: it is told, but not marked.
enum class Level { Note, Warning, Error };

enum class Rule {
    // The game misreads the file or may stop.
    LongLine,
    WrittenLongLine,
    TooManyEntries,
    FileTooLarge,
    WrittenFileTooLarge,
    BlankLine,
    EmptyLinesJoined,
    EndMarkerHidden,
    IndentedSemicolon,
    PhantomEntry,
    // The game uses another value than the field shows, or the value has no effect.
    LongName,
    WholeNumberFraction,
    CommaToken,
    ExponentToken,
    FewNumbers,
    MixedLayouts,
    GameUnclear,
    NamesOfOtherGame,
    NoEndMarker,
    EndMarkerUnterminated,
    AfterEndMarker,
    LoneCarriageReturn,
    ColourVariation,
    VariationLost,
    Drag,
    AnimationFrame,
    AlphaZero,
    StoredWidth,
    UnknownFlags,
    NoFade,
    ScreenTrailGround,
    ScreenTrailGrowth,
    SeveralTrails,
    SpinHidesTrail,
    GroundNeedsGravity,
    BumpNeverDone,
    StepIgnored,
    StepWhileRising,
    FirstWithoutReaction,
    BumpWithoutReaction,
    BumpFirstAlone,
    NegativeZAngle,
    ZAngleOverflow,
    ClipWithoutTop2d,
    NoLifeSpan,
    BrightenFromFull,
    FewEntries,
    NameElsewhere,
    // Harmless, without a visible effect.
    AlphaUnseen,
    SpinWrapsToZero,
    StretchOverwritten,
    DarkIgnored,
    Top2dWithoutTrail,
    CycleWithoutSpeed,
};

inline constexpr size_t kRuleCount = size_t(Rule::CycleWithoutSpeed) + 1;

struct Finding
{
    Rule rule;
    int slot = 0;     // the entry; 0 for the file as a whole
    int column = -1;  // the value; -1 for the entry's name or its line as a whole
    int line = 0;     // the file line; 0 where the finding comes from the table
    double value = 0; // the value, count or length found
    double game = 0;  // what the game makes of it, or the limit it has
    bool operator==(const Finding &) const = default;
};

struct RuleInfo
{
    Rule rule;
    Level level;
    // From the raw file only: a save writes the table in the layout the game
    // reads, so these are gone from the saved file.
    bool fromFile;
};

// Indexed by Rule. The words of each are in findingwords.h.
extern const std::array<RuleInfo, kRuleCount> kRules;

inline const RuleInfo &ruleInfo(Rule rule)
{
    return kRules[size_t(rule)];
}

// The findings of one entry: its values, its name and position and, with
// `facts` from the read that filled the table, how its line stood in the file.
// Without a game, for the table's own.
void checkEntry(const ParticleTable &table, int slot, const FileFacts *facts, std::vector<Finding> &out,
                const Game &game);
inline void checkEntry(const ParticleTable &table, int slot, const FileFacts *facts, std::vector<Finding> &out)
{
    checkEntry(table, slot, facts, out, gameOf(table.game()));
}
// The findings about the file as a whole. With `facts` they speak only of
// what the reader saw: none after a read that found no file, and none about
// the lines after a malformed one. Without, of the table as a save writes it.
void checkFile(const ParticleTable &table, const FileFacts *facts, std::vector<Finding> &out, const Game &game);
inline void checkFile(const ParticleTable &table, const FileFacts *facts, std::vector<Finding> &out)
{
    checkFile(table, facts, out, gameOf(table.game()));
}
// Both: the file's findings first, then each entry's in slot order.
std::vector<Finding> checkTable(const ParticleTable &table, const FileFacts *facts, const Game &game);
inline std::vector<Finding> checkTable(const ParticleTable &table, const FileFacts *facts = nullptr)
{
    return checkTable(table, facts, gameOf(table.game()));
}

// The errors that a save of `table` would write into the file.
std::vector<Finding> saveErrors(const ParticleTable &table, const Game &game);
inline std::vector<Finding> saveErrors(const ParticleTable &table)
{
    return saveErrors(table, gameOf(table.game()));
}

} // namespace morvella
