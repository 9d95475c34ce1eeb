#include "particlefile.h"

#include "fileaccess.h"
#include "lines.h"
#include "numberforms.h"
#include "texts.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

namespace morvella {

namespace {

bool isSeparator(char c)
{
    return c == ' ' || c == '\t';
}

// Comments, and lines of nothing but spaces and tabs, as the game skips them:
// text editors leave those between blocks, and older files of this editor
// have one as their second header line.
bool isSkipped(QByteArrayView line)
{
    return line.startsWith(';') || std::all_of(line.begin(), line.end(), isSeparator);
}

// The token's forms that the game reads otherwise than the editor.
void noteTokenForm(EntryFacts &entry, size_t column, const char *begin, const char *end)
{
    for (const char *c = begin; c != end; ++c) {
        if (*c == ',')
            entry.commaTokens |= uint64_t(1) << column;
        else if (*c == 'e' || *c == 'E')
            entry.exponentTokens |= uint64_t(1) << column;
    }
}

int countTokens(const char *p, const char *end)
{
    int tokens = 0;
    while (p != end) {
        while (p != end && isSeparator(*p))
            ++p;
        if (p == end)
            break;
        ++tokens;
        while (p != end && !isSeparator(*p))
            ++p;
    }
    return tokens;
}

// Reads one entry line into rowBuffer and the table, its numbers into the
// columns of `layout`; returns how many tokens follow the name, or -1 when
// the line is malformed. The game reads numbers missing at the end of a line
// as 0 (the first time it reads the file), so the buffer starts from zeros;
// so do the columns the layout lacks.
int readEntryLine(ParticleTable &table, Row &rowBuffer, const FileLayout &layout, const char *p, const char *end,
                  EntryFacts *facts)
{
    rowBuffer.fill(0);
    while (p != end && isSeparator(*p))
        ++p;
    const char *const nameBegin = p;
    while (p != end && !isSeparator(*p))
        ++p;
    // The name must be followed by a separator on its own line.
    if (p == nameBegin || p == end)
        return -1;
    const QByteArrayView name(nameBegin, p - nameBegin);

    int number = 0;
    for (; number < layout.numbers(); ++number) {
        while (p != end && isSeparator(*p))
            ++p;
        if (p == end)
            break;
        const char *const token = p;
        const auto value = takeFileToken(p, end);
        if (!value)
            return -1;
        const auto column = size_t(index(layout.columns[size_t(number)]));
        rowBuffer[column] = *value;
        if (facts)
            noteTokenForm(*facts, column, token, p);
    }
    const int beyond = countTokens(p, end);
    if (facts) {
        facts->numbers = number;
        facts->tokensBeyond = beyond;
    }
    table.Neuer_Eintrag(name, rowBuffer);
    return number + beyond;
}

// Notes what the game makes of a line that the editor skips or reads otherwise.
void noteLine(FileFacts &facts, QByteArrayView line, int lineNumber, bool previousEmpty)
{
    if (line.size() >= kGameLineLimit)
        facts.longLines.emplace_back(lineNumber, line.size());
    // An empty line is joined with the next; before an entry that is harmless.
    const bool blanks = std::all_of(line.begin(), line.end(), isSeparator);
    if (previousEmpty && (line.startsWith(';') || blanks))
        facts.joinedEmptyLines.push_back(lineNumber - 1);
    if (blanks && !line.isEmpty())
        facts.blankLines.push_back(lineNumber);
    if (!line.isEmpty() && isSeparator(line.front())) {
        const auto first = std::find_if_not(line.begin(), line.end(), isSeparator);
        if (first != line.end() && *first == ';')
            facts.indentedSemicolons.push_back(lineNumber);
    }
}

// The name and the count of the tokens after it, of an entry line.
std::pair<QByteArrayView, int> nameAndNumbers(QByteArrayView line)
{
    const char *p = line.data();
    const char *const end = p + line.size();
    while (p != end && isSeparator(*p))
        ++p;
    const char *const nameBegin = p;
    while (p != end && !isSeparator(*p))
        ++p;
    return {QByteArrayView(nameBegin, p - nameBegin), countTokens(p, end)};
}

void note(int &count, int &first, int line)
{
    if (count++ == 0)
        first = line;
}

// What one entry line says of the file's game.
void tally(GameFacts &facts, int line, QByteArrayView name, int numbers)
{
    ++facts.entries;
    for (const GameId game : {GameId::ViceCity, GameId::Gta3}) {
        GameFacts::Sign &sign = facts.signs[size_t(game)];
        if (numbers == fileLayout(game).numbers())
            note(sign.lines, sign.firstLine, line);
    }
    if (const auto game = onlyGameWithType(name)) {
        GameFacts::Sign &sign = facts.signs[size_t(*game)];
        note(sign.names, sign.firstNameLine, line);
    }
}

// The entry lines from the next of `lines` to the end marker; the one before
// it is `lineNumber`.
void tallyLines(GameFacts &facts, Lines &lines, int lineNumber)
{
    for (QByteArrayView line; lines.next(line);) {
        ++lineNumber;
        if (line == ";the end")
            break;
        if (isSkipped(line))
            continue;
        const auto [name, numbers] = nameAndNumbers(line);
        tally(facts, lineNumber, name, numbers);
    }
}

void decide(GameFacts &facts)
{
    const GameFacts::Sign &viceCity = facts.of(GameId::ViceCity), &gta3 = facts.of(GameId::Gta3);
    const auto set = [&facts](bool isGta3, GameBasis basis) {
        facts.game = isGta3 ? GameId::Gta3 : GameId::ViceCity;
        facts.basis = basis;
    };
    if (viceCity.lines != gta3.lines)
        set(gta3.lines > viceCity.lines, GameBasis::Numbers);
    else if (viceCity.names != gta3.names)
        set(gta3.names > viceCity.names, GameBasis::Names);
    else if (facts.entries == fileLayout(GameId::Gta3).typeCount)
        set(true, GameBasis::Entries);
    else if (facts.entries == fileLayout(GameId::ViceCity).typeCount)
        set(false, GameBasis::Entries);
    else
        set(false, GameBasis::Nothing);
}

// Appends the entry lines of `text` in `layout`. With `game`, it also
// tallies what every entry line up to the end marker says of the file's
// game, those after a line it stopped at too.
ReadResult readLines(ParticleTable &table, Row &rowBuffer, QByteArrayView text, const FileLayout &layout,
                     FileFacts *facts, GameFacts *game)
{
    if (facts) {
        *facts = {};
        facts->size = text.size();
    }
    Lines lines(text);
    int lineNumber = 0;
    bool previousEmpty = false;
    for (QByteArrayView line; lines.next(line);) {
        ++lineNumber;
        if (facts) {
            facts->lines = lineNumber;
            noteLine(*facts, line, lineNumber, previousEmpty);
            previousEmpty = line.isEmpty();
        }
        // The game stops here; what follows is no part of the table.
        if (line == ";the end") {
            if (facts)
                facts->endMarkerLine = lineNumber;
            break;
        }
        if (isSkipped(line))
            continue;
        EntryFacts *entry = nullptr;
        if (facts) {
            entry = &facts->entries.emplace_back();
            entry->line = lineNumber;
        }
        const int numbers = readEntryLine(table, rowBuffer, layout, line.data(), line.data() + line.size(), entry);
        if (numbers < 0) {
            if (facts)
                facts->entries.pop_back();
            if (game) {
                const auto [name, tokens] = nameAndNumbers(line);
                tally(*game, lineNumber, name, tokens);
                tallyLines(*game, lines, lineNumber);
            }
            return {true, lineNumber};
        }
        if (game)
            tally(*game, lineNumber, table.name(table.entryCount()), numbers);
    }
    return {};
}

} // namespace

ReadResult readParticleText(ParticleTable &table, Row &rowBuffer, QByteArrayView text, FileFacts *facts)
{
    // At most one entry per line: making room for all of them at once spares
    // copying the table each time it outgrows its storage.
    // The hint is capped, so that a file of nothing but line ends does not take gigabytes.
    constexpr qsizetype kMostReserved = qsizetype(1) << 20;
    table.reserve(int(std::min<qsizetype>(std::count(text.begin(), text.end(), '\n') + 1, kMostReserved)));
    // Most files are Vice City's, so the text is read in its layout while
    // what it says of its game is tallied; one that turns out to be GTA III's
    // is read once more in that game's layout.
    const int entriesBefore = table.entryCount();
    GameFacts game;
    ReadResult result = readLines(table, rowBuffer, text, fileLayout(GameId::ViceCity), facts, &game);
    decide(game);
    if (game.game != GameId::ViceCity) {
        table.truncate(entriesBefore);
        result = readLines(table, rowBuffer, text, fileLayout(game.game), facts, nullptr);
    }
    table.setGame(game.game);
    if (facts)
        facts->game = game;
    return result;
}

ReadResult Datei_oeffnen(ParticleTable &table, Row &rowBuffer, const QString &path, StatusSink &status,
                         FileFacts *facts)
{
    ReadResult result{true, 0};
    if (facts)
        *facts = {};
    try {
        QFile file(path);
        result.error = openRegularFile(file, path);
        if (result.error == FileError::None) {
            const QByteArray text = file.readAll();
            if (file.error() == QFileDevice::NoError)
                result = readParticleText(table, rowBuffer, text, facts);
            else
                result.error = FileError::IoError;
        }
    } catch (const std::bad_alloc &) {
        // A file too large for the memory left is a failed load, not a crash;
        // the entries read so far stay.
        result = {true, 0, FileError::OutOfMemory};
    }
    if (result.failed)
        status.setStatus(texts::title() + texts::readFailureSuffix(result.failedLine, result.error));
    return result;
}

namespace {

// One entry's line in the writer's layout, with the numbers of `layout`'s
// columns, without its line end; `w` has room for the name plus
// kMaxNumberText + 2 characters per number and 8 more.
char *putEntryLine(char *w, QByteArrayView name, const Row &row, const FileLayout &layout)
{
    const auto put = [&w](std::string_view s) {
        std::memcpy(w, s.data(), s.size());
        w += s.size();
    };
    // A name can begin with ";" when its line began with a space; at the
    // start of a line it would read back as a comment and the entry be lost.
    if (name.startsWith(';'))
        put(" ");
    put(std::string_view(name.data(), size_t(name.size())));
    // Tab stops every 8 characters put the first number at position 40.
    // A longer name still gets one tab, or it would run into its first number.
    const qsizetype lineStart = name.startsWith(';') ? 1 : 0;
    const qsizetype tabs = std::max<qsizetype>(5 - (lineStart + name.size()) / 8, 1);
    std::memset(w, '\t', size_t(tabs));
    w += tabs;
    for (int number = 0; number < layout.numbers(); ++number) {
        w = setdataTo(w, row[size_t(index(layout.columns[size_t(number)]))]);
        if (number + 1 < layout.numbers())
            put("\t\t");
    }
    return w;
}

qsizetype entryLineCapacity(QByteArrayView name, const FileLayout &layout)
{
    return name.size() + 8 + layout.numbers() * (kMaxNumberText + 2);
}

} // namespace

QByteArray particleText(const ParticleTable &table)
{
    const FileLayout &layout = fileLayout(table.game());
    // The buffer is trimmed to what was written.
    qsizetype capacity = 256;
    for (int slot = 1; slot <= table.entryCount(); ++slot)
        capacity += entryLineCapacity(table.name(slot), layout) + 2;

    QByteArray out;
    out.resize(capacity);
    char *w = out.data();
    const auto put = [&w](std::string_view s) {
        std::memcpy(w, s.data(), s.size());
        w += s.size();
    };
    put(texts::kHeaderLine);
    // Every header line is a comment, so the file reads back from its first entry.
    put("\r\n;\r\n;        visit me : ");
    put(texts::kWebAddress);
    put("\r\n");
    for (int slot = 1; slot <= table.entryCount(); ++slot) {
        w = putEntryLine(w, table.name(slot), table.row(slot), layout);
        put("\r\n");
    }
    put(";\r\n;the end\r\n");
    out.truncate(w - out.data());
    return out;
}

qsizetype writtenLineLength(const ParticleTable &table, int slot)
{
    const FileLayout &layout = fileLayout(table.game());
    QByteArray line(entryLineCapacity(table.name(slot), layout), Qt::Uninitialized);
    return putEntryLine(line.data(), table.name(slot), table.row(slot), layout) - line.data();
}

bool speichern_(const ParticleTable &table, const QString &path, StatusSink &status)
{
    // The whole text is made before the file is touched.
    FileError error = FileError::None;
    try {
        error = writeFileSafely(path, particleText(table));
    } catch (const std::bad_alloc &) {
        error = FileError::OutOfMemory; // the old file is untouched: nothing was written yet
    }
    if (error != FileError::None)
        status.setStatus(texts::saveFailureCaption(error));
    return error == FileError::None;
}

} // namespace morvella
