#pragma once

#include "particlefile.h"
#include "particletable.h"

#include <QString>

#include <array>
#include <vector>

// Where the game reads the particle file otherwise than the editor shows it,
// or does nothing with a value: each finding names its place and what the
// game makes of it.
namespace morvella {

enum class Level { Warning, Error };

enum class Rule {
    // The game misreads the file or may stop.
    LongLine,
    WrittenLongLine,
    LongName,
    TooManyEntries,
    FileTooLarge,
    WrittenFileTooLarge,
    BlankLine,
    JoinedEmptyLine,
    IndentedSemicolon,
    PhantomEntry,
    // The game uses another value than the field shows, or the value has no effect.
    WholeNumberFraction,
    CommaToken,
    ExponentToken,
    FewNumbers,
    ThirdGameLayout,
    NoEndMarker,
    ColourVariation,
    Drag,
    AnimationFrame,
    AlphaZero,
    StoredWidth,
    UnknownFlags,
    ScreenTrailGround,
    SeveralTrails,
    SpinHidesTrail,
    GroundNeedsGravity,
    BumpFirstAlone,
    FewEntries,
    NameElsewhere,
};

struct Finding
{
    Rule rule;
    int slot = 0;     // the entry; 0 for the file as a whole
    int column = -1;  // the value; -1 for the entry's name or its line as a whole
    int line = 0;     // the file line; 0 where the finding comes from the table
    double value = 0; // the value, count or length found
    double game = 0;  // what the game makes of it, or the limit it has
};

struct RuleInfo
{
    Rule rule;
    Level level;
    // From the raw file only: a save writes the table in the layout the game
    // reads, so these are gone from the saved file.
    bool fromFile;
    // German; "{v}" is the value found, "{g}" the game's value or limit, "{w}" the stored width.
    const char *text;
};

// Indexed by Rule.
extern const std::array<RuleInfo, 29> kRules;

inline const RuleInfo &ruleInfo(Rule rule)
{
    return kRules[size_t(rule)];
}

// The finding in words, without its place.
QString findingText(const Finding &finding);
// Where it is, in words: "Zeile 12", "Eintrag 3 (SMOKE), Initial Intensity :".
QString findingPlace(const ParticleTable &table, const Finding &finding);

// Vice City's particle types in the game's order; the game goes by position,
// never by name.
inline constexpr int kGameTypeCount = 83;
struct GameType
{
    const char *name;
    int frames; // the size of its texture set; 0: none
};
extern const std::array<GameType, kGameTypeCount> kGameTypes;

// The findings of one entry: its values, its name and position and, with
// `facts` from the read that filled the table, how its line stood in the file.
void checkEntry(const ParticleTable &table, int slot, const FileFacts *facts, std::vector<Finding> &out);
// The findings about the file as a whole.
void checkFile(const ParticleTable &table, const FileFacts *facts, std::vector<Finding> &out);
// Both: the file's findings first, then each entry's in slot order.
std::vector<Finding> checkTable(const ParticleTable &table, const FileFacts *facts = nullptr);

// The errors that a save of `table` would write into the file.
std::vector<Finding> saveErrors(const ParticleTable &table);

// "8 Bit (0 bis 255)" and the like: where the game keeps a column's value.
const char *storedWidthText(Stored stored);

// What the game's atoi makes of the text that the writer writes for `value`.
double gameWholeNumber(double value);

} // namespace morvella
