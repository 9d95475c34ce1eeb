#pragma once

#include "fileerror.h"
#include "particletable.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace morvella {

struct ReadResult
{
    bool failed = false;
    // The line of the file at fault, counted from 1; 0 when the file itself
    // could not be opened or read.
    int failedLine = 0;
    // Why the file could not be opened or read; None when a line was at fault.
    FileError error = FileError::None;
};

// What the reader saw of one entry line, where the game may read it otherwise.
struct EntryFacts
{
    int line = 0;            // counted from 1
    int numbers = 0;         // number tokens read, at most as many as the file's game reads on a line
    int tokensBeyond = 0;    // tokens after the last number the game reads on the line
    uint64_t commaTokens = 0;    // bit k: the token of the editor's column k held a ","
    uint64_t exponentTokens = 0; // bit k: the token of the editor's column k held an "E" or "e"
};

// What decided the game of a file, strongest first.
enum class GameBasis {
    Numbers, // more entry lines have the count of numbers of this game than of the other
    Names,   // as many lines or none: more entries have a name that only this game has
    Entries, // nor that: the entry count is that of this game's table
    Nothing, // nothing tells: Vice City's, the editor's first game
};

// What the entry lines of a file say about its game. The file is read in the
// layout of `game`; the rest tells where the file says otherwise.
struct GameFacts
{
    GameId game = GameId::ViceCity;
    GameBasis basis = GameBasis::Nothing;
    // Indexed by GameId.
    struct Sign
    {
        int lines = 0;         // entry lines with exactly as many numbers as the game reads
        int firstLine = 0;     // the first of them, counted from 1; 0: none
        int names = 0;         // entries named after a type that only this game has
        int firstNameLine = 0; // the line of the first of them; 0: none
    };
    std::array<Sign, kGameCount> signs;
    int entries = 0; // the entry lines up to the end marker

    const Sign &of(GameId which) const { return signs[size_t(which)]; }
    GameId otherGame() const { return game == GameId::ViceCity ? GameId::Gta3 : GameId::ViceCity; }
    // Lines of both games' counts of numbers.
    bool mixedLines() const { return of(GameId::ViceCity).lines > 0 && of(GameId::Gta3).lines > 0; }
    // More names of the other game's types than of this game's.
    bool namesOfOtherGame() const { return of(otherGame()).names > of(game).names; }
};

// What the game makes of a number token with a comma or an E: the digits
// before the first character that is no digit, as atoi takes them, and atof
// too where the comma stops it ("1,5E2" is 1).
struct TokenPrefix
{
    int entry;  // index into FileFacts::entries
    int column;
    double whole;
};

// A run of empty lines, which the game joins with each other and with the line after them.
struct EmptyRun
{
    enum class Next { Entry, Comment, Blanks, EndMarker, EndOfFile };
    int line;  // the first empty line
    int count;
    Next next; // what follows the run
    bool operator==(const EmptyRun &) const = default;
};

// What the reader saw of the raw file beyond the table: the lines the game
// reads otherwise than the editor. Line numbers count from 1.
struct FileFacts
{
    // The file's path, where the reader opened one.
    QString path;
    // False until the reader has the file's text: a file that could not be
    // opened or read shows nothing of itself.
    bool read = false;
    // The malformed line the reader stopped at; nothing after it was read. 0: none.
    int stoppedAtLine = 0;
    qsizetype size = 0;          // bytes of the whole file
    qsizetype sizeAsRead = 0;    // the same once CR LF became LF, as the game counts them
    int lines = 0;               // lines looked at, up to and with the end marker
    int endMarkerLine = 0;       // the line ";the end", 0 when there is none
    bool endMarkerUnterminated = false; // ";the end" is the last bytes, without a line end after it
    std::vector<std::pair<int, qsizetype>> longLines; // line and length, for lines the game's line buffer does not hold
    std::vector<int> blankLines;      // lines of spaces and tabs only
    std::vector<EmptyRun> emptyRuns;
    std::vector<int> indentedSemicolons; // lines whose first non-blank is ";" after a blank
    std::vector<int> loneCrLines;   // lines that end in a CR without a LF, which the game does not end there
    std::vector<int> linesAfterEnd; // lines after the end marker that are neither comments nor blank
    std::vector<int> textAfterEnd;  // lines after the end marker that are not blank, comments too: what a save drops
    std::vector<EntryFacts> entries; // one per entry read, in file order
    std::vector<TokenPrefix> tokenPrefixes; // in entry and column order
    GameFacts game;
};

// Appends every entry line of `text` to `table`; comments and lines of
// nothing but spaces and tabs are skipped, and a line that is exactly
// ";the end" ends the reading, as in the game. The text's game is told by its
// entry lines up to the end marker: the count of numbers on most of them,
// else the names only one game has, else the entry count of one game's
// table, else Vice City. The table becomes that game's, and each line is read
// in its layout, as that game reads it. Numbers missing at the end of a line
// are 0: `rowBuffer` starts from zeros for each line, and the columns the
// game lacks stay 0. On failure the entries before the bad line stay and the
// result says where it stopped. With `facts`, it also gets what was seen of
// the raw text. Never sets a status.
ReadResult readParticleText(ParticleTable &table, Row &rowBuffer, QByteArrayView text, FileFacts *facts = nullptr);

// The whole table in the editor's column layout for the table's game, CR LF line ends.
QByteArray particleText(const ParticleTable &table);
// The line that particleText writes for the entry in `slot`, without its line end.
QByteArray entryLineText(const ParticleTable &table, int slot);
// The length of the line that particleText writes for the entry in `slot`, without its line end.
qsizetype writtenLineLength(const ParticleTable &table, int slot);
// What particleText writes of a line before its first number: the name, with
// a space before one that starts with ";", and its tabs.
qsizetype writtenNameLength(QByteArrayView name);
// What it writes between two numbers of a line; the numbers are those of the
// table's game, in its lineColumns order.
inline constexpr std::string_view kWrittenNumberGap = "\t\t";

} // namespace morvella
