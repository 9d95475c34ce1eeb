#pragma once

#include "fileaccess.h"
#include "particletable.h"
#include "status.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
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
    int numbers = 0;         // number tokens read, at most kColumnCount
    int tokensBeyond = 0;    // tokens after the last column's number
    uint64_t commaTokens = 0;    // bit k: column k's token held a ","
    uint64_t exponentTokens = 0; // bit k: column k's token held an "E" or "e"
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
    std::vector<std::pair<int, qsizetype>> longLines; // line and length, for lines of kGameLineLimit or more
    std::vector<int> blankLines;      // lines of spaces and tabs only
    std::vector<EmptyRun> emptyRuns;
    std::vector<int> indentedSemicolons; // lines whose first non-blank is ";" after a blank
    std::vector<int> loneCrLines;   // lines that end in a CR without a LF, which the game does not end there
    std::vector<int> linesAfterEnd; // lines after the end marker that are neither comments nor blank
    std::vector<EntryFacts> entries; // one per entry read, in file order
    std::vector<TokenPrefix> tokenPrefixes; // in entry and column order
};

// The game copies each line into a buffer of this size, its end included.
inline constexpr qsizetype kGameLineLimit = 500;

// Appends every entry line of the file at `path` to `table`; comments and
// lines of nothing but spaces and tabs are skipped, and a line that is
// exactly ";the end" ends the reading, as in the game. Numbers missing at the
// end of a line are 0: `rowBuffer` starts from zeros for each line. On
// failure the entries before the bad line stay, the status becomes the read
// failure caption, and the result says where it stopped, or why the file
// could not be read. With `facts`, it also gets what was seen of the raw file.
ReadResult Datei_oeffnen(ParticleTable &table, Row &rowBuffer, const QString &path, StatusSink &status,
                         FileFacts *facts = nullptr);

// The same on bytes already in memory; never sets a status.
ReadResult readParticleText(ParticleTable &table, Row &rowBuffer, QByteArrayView text, FileFacts *facts = nullptr);

// The whole table in the editor's column layout, CR LF line ends.
QByteArray particleText(const ParticleTable &table);
// The length of the line that particleText writes for the entry in `slot`, without its line end.
qsizetype writtenLineLength(const ParticleTable &table, int slot);

// Writes `table` to `path`. The file is replaced only once it has been
// written completely, so after a failure the old file is unchanged and the
// status is the save failure caption with its reason. Only a file written in
// place, in a folder that takes no new file, can be left damaged, where a
// failure part-way could not put its old bytes back either: the caption then
// says so, and `damaged`, if given, gets the reason and its old bytes
// (writeFileSafely).
struct DamagedFile
{
    FileError reason = FileError::None;
    QByteArray oldBytes;
};
bool speichern_(const ParticleTable &table, const QString &path, StatusSink &status,
                std::optional<DamagedFile> *damaged = nullptr);

} // namespace morvella
