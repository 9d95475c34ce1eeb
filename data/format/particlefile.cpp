#include "particlefile.h"

#include "lines.h"
#include "numberforms.h"
#include "texts.h"

#include <algorithm>
#include <cstring>
#include <span>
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

// The token's forms that the game reads otherwise than the editor, and what it reads of them.
void noteTokenForm(FileFacts &file, EntryFacts &entry, size_t column, const char *begin, const char *end)
{
    const uint64_t bit = uint64_t(1) << column;
    for (const char *c = begin; c != end; ++c) {
        if (*c == ',')
            entry.commaTokens |= bit;
        else if (*c == 'e' || *c == 'E')
            entry.exponentTokens |= bit;
    }
    if (!((entry.commaTokens | entry.exponentTokens) & bit))
        return;
    const char *p = begin;
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+'))
        ++p;
    double whole = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p)
        whole = whole * 10 + (*p - '0');
    file.tokenPrefixes.push_back({int(file.entries.size()) - 1, int(column), negative ? -whole : whole});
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
// columns of a line of `game`; returns how many tokens follow the name, or -1
// when the line is malformed. The game reads numbers missing at the end of a
// line as 0 (the first time it reads the file), so the buffer starts from
// zeros; so do the columns the game lacks.
int readEntryLine(ParticleTable &table, Row &rowBuffer, const Game &game, const char *p, const char *end,
                  FileFacts *file, EntryFacts *facts)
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

    const std::span<const Col> columns = game.lineColumns();
    size_t number = 0;
    for (; number < columns.size(); ++number) {
        while (p != end && isSeparator(*p))
            ++p;
        if (p == end)
            break;
        const char *const token = p;
        const auto value = takeFileToken(p, end);
        if (!value)
            return -1;
        const auto column = size_t(index(columns[number]));
        rowBuffer[column] = *value;
        if (facts)
            noteTokenForm(*file, *facts, column, token, p);
    }
    const int beyond = countTokens(p, end);
    if (facts) {
        facts->numbers = int(number);
        facts->tokensBeyond = beyond;
    }
    table.Neuer_Eintrag(name, rowBuffer);
    return int(number) + beyond;
}

// Notes what the game makes of a line that the editor skips or reads otherwise.
void noteLine(FileFacts &facts, const Game &game, QByteArrayView line, int lineNumber, Lines::End end)
{
    // The game copies each line into its line buffer, the line's end included.
    if (line.size() >= game.limits().lineChars)
        facts.longLines.emplace_back(lineNumber, line.size());
    if (end == Lines::End::Cr)
        facts.loneCrLines.push_back(lineNumber);
    if (!line.isEmpty() && std::all_of(line.begin(), line.end(), isSeparator))
        facts.blankLines.push_back(lineNumber);
    if (!line.isEmpty() && isSeparator(line.front())) {
        const auto first = std::find_if_not(line.begin(), line.end(), isSeparator);
        if (first != line.end() && *first == ';')
            facts.indentedSemicolons.push_back(lineNumber);
    }
}

EmptyRun::Next kindOf(QByteArrayView line)
{
    if (line == ";the end")
        return EmptyRun::Next::EndMarker;
    if (line.startsWith(';'))
        return EmptyRun::Next::Comment;
    if (std::all_of(line.begin(), line.end(), isSeparator))
        return EmptyRun::Next::Blanks;
    return EmptyRun::Next::Entry;
}

// The game reads its file in text mode, which makes each CR LF one LF.
qsizetype sizeAsRead(QByteArrayView text)
{
    qsizetype pairs = 0;
    for (qsizetype k = text.indexOf('\r'); k >= 0 && k + 1 < text.size(); k = text.indexOf('\r', k + 1))
        pairs += text[k + 1] == '\n';
    return text.size() - pairs;
}

// The lines after the end marker that the game never reads and a save does not write.
void noteLinesAfterEnd(FileFacts &facts, Lines &lines, int lineNumber)
{
    for (QByteArrayView line; lines.next(line);) {
        ++lineNumber;
        if (!std::all_of(line.begin(), line.end(), isSeparator))
            facts.textAfterEnd.push_back(lineNumber);
        if (!isSkipped(line))
            facts.linesAfterEnd.push_back(lineNumber);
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
        if (numbers == gameOf(game).limits().numbers)
            note(sign.lines, sign.firstLine, line);
    }
    if (const auto game = onlyGameWithType(std::string_view(name.data(), size_t(name.size())))) {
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
    else if (facts.entries == gameOf(GameId::Gta3).typeCount())
        set(true, GameBasis::Entries);
    else if (facts.entries == gameOf(GameId::ViceCity).typeCount())
        set(false, GameBasis::Entries);
    else
        set(false, GameBasis::Nothing);
}

// Appends the entry lines of `text` in the layout of `game`. With `tallied`,
// it also tallies what every entry line up to the end marker says of the
// file's game, those after a line it stopped at too.
ReadResult readLines(ParticleTable &table, Row &rowBuffer, QByteArrayView text, const Game &game, FileFacts *facts,
                     GameFacts *tallied)
{
    if (facts) {
        *facts = {};
        facts->read = true;
        facts->size = text.size();
        facts->sizeAsRead = sizeAsRead(text);
    }
    Lines lines(text);
    int lineNumber = 0;
    // The empty lines just before the current one, which the game joins with it.
    EmptyRun run{0, 0, EmptyRun::Next::EndOfFile};
    const auto endRun = [facts, &run](EmptyRun::Next next) {
        if (facts && run.count > 0) {
            run.next = next;
            facts->emptyRuns.push_back(run);
        }
        run.count = 0;
    };
    for (QByteArrayView line; lines.next(line);) {
        ++lineNumber;
        if (facts) {
            facts->lines = lineNumber;
            noteLine(*facts, game, line, lineNumber, lines.lastEnd());
            if (line.isEmpty()) {
                if (run.count++ == 0)
                    run.line = lineNumber;
                continue;
            }
            endRun(kindOf(line));
        }
        // The game stops here; what follows is no part of the table.
        if (line == ";the end") {
            if (facts) {
                facts->endMarkerLine = lineNumber;
                facts->endMarkerUnterminated = lines.lastEnd() == Lines::End::None;
                noteLinesAfterEnd(*facts, lines, lineNumber);
            }
            return {};
        }
        if (isSkipped(line))
            continue;
        EntryFacts *entry = nullptr;
        if (facts) {
            entry = &facts->entries.emplace_back();
            entry->line = lineNumber;
        }
        const int numbers = readEntryLine(table, rowBuffer, game, line.data(), line.data() + line.size(), facts, entry);
        if (numbers < 0) {
            if (facts) {
                facts->entries.pop_back();
                while (!facts->tokenPrefixes.empty() && facts->tokenPrefixes.back().entry >= int(facts->entries.size()))
                    facts->tokenPrefixes.pop_back();
                facts->stoppedAtLine = lineNumber;
            }
            if (tallied) {
                const auto [name, tokens] = nameAndNumbers(line);
                tally(*tallied, lineNumber, name, tokens);
                tallyLines(*tallied, lines, lineNumber);
            }
            return {true, lineNumber};
        }
        if (tallied)
            tally(*tallied, lineNumber, table.name(table.entryCount()), numbers);
    }
    endRun(EmptyRun::Next::EndOfFile);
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
    ReadResult result = readLines(table, rowBuffer, text, viceCity(), facts, &game);
    decide(game);
    if (game.game != GameId::ViceCity) {
        table.truncate(entriesBefore);
        result = readLines(table, rowBuffer, text, gameOf(game.game), facts, nullptr);
    }
    table.setGame(game.game);
    if (facts)
        facts->game = game;
    return result;
}

namespace {

// A name can begin with ";" when its line began with a space; at the start
// of a line it would read back as a comment and the entry be lost: a space
// goes before it.
qsizetype nameLead(QByteArrayView name)
{
    return name.startsWith(';') ? 1 : 0;
}

// Tab stops every 8 characters put the first number at position 40.
// A longer name still gets one tab, or it would run into its first number.
qsizetype nameTabs(QByteArrayView name)
{
    return std::max<qsizetype>(5 - (nameLead(name) + name.size()) / 8, 1);
}

// One entry's line in the writer's layout, with the numbers a line of
// `game` has, without its line end; `w` has room for the name plus
// kMaxNumberText + 2 characters per number and 8 more.
char *putEntryLine(char *w, QByteArrayView name, const Row &row, const Game &game)
{
    const auto put = [&w](std::string_view s) {
        std::memcpy(w, s.data(), s.size());
        w += s.size();
    };
    if (nameLead(name))
        put(" ");
    put(std::string_view(name.data(), size_t(name.size())));
    const qsizetype tabs = nameTabs(name);
    std::memset(w, '\t', size_t(tabs));
    w += tabs;
    const std::span<const Col> columns = game.lineColumns();
    for (size_t number = 0; number < columns.size(); ++number) {
        w = setdataTo(w, row[size_t(index(columns[number]))]);
        if (number + 1 < columns.size())
            put(kWrittenNumberGap);
    }
    return w;
}

qsizetype entryLineCapacity(QByteArrayView name, const Game &game)
{
    return name.size() + 8 + game.limits().numbers * (kMaxNumberText + 2);
}

} // namespace

QByteArray particleText(const ParticleTable &table)
{
    const Game &game = gameOf(table.game());
    // The buffer is trimmed to what was written.
    qsizetype capacity = 256;
    for (int slot = 1; slot <= table.entryCount(); ++slot)
        capacity += entryLineCapacity(table.name(slot), game) + 2;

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
        w = putEntryLine(w, table.name(slot), table.row(slot), game);
        put("\r\n");
    }
    put(";\r\n;the end\r\n");
    out.truncate(w - out.data());
    return out;
}

QByteArray entryLineText(const ParticleTable &table, int slot)
{
    const Game &game = gameOf(table.game());
    QByteArray line(entryLineCapacity(table.name(slot), game), Qt::Uninitialized);
    line.truncate(putEntryLine(line.data(), table.name(slot), table.row(slot), game) - line.data());
    return line;
}

qsizetype writtenNameLength(QByteArrayView name)
{
    return nameLead(name) + name.size() + nameTabs(name);
}

qsizetype writtenLineLength(const ParticleTable &table, int slot)
{
    const Game &game = gameOf(table.game());
    QByteArray line(entryLineCapacity(table.name(slot), game), Qt::Uninitialized);
    return putEntryLine(line.data(), table.name(slot), table.row(slot), game) - line.data();
}

} // namespace morvella
