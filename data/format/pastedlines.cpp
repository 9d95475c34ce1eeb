/*
 * Turns pasted text into entry rows, all or nothing: the first bad line sets a status and discards
 * what was read before it. The text becomes Windows-1252 first, so names come out as the file's
 * bytes. One loop then cuts each line's name at the first blank, passes the remaining tokens to
 * takeFileToken and checks their count against the game's layout.
 */
#include "pastedlines.h"

#include "codepage.h"
#include "lines.h"
#include "numberforms.h"
#include "texts.h"

#include <span>

namespace morvella {

namespace {

bool isSeparator(char c)
{
    return c == ' ' || c == '\t';
}

const char *skipSeparators(const char *p, const char *end)
{
    while (p != end && isSeparator(*p))
        ++p;
    return p;
}

} // namespace

std::optional<std::vector<PastedLine>> readPastedLines(QStringView text, GameId game, StatusSink &status)
{
    const QByteArray bytes = toWindows1252(text);
    const Game &model = gameOf(game);
    const GameId other = game == GameId::ViceCity ? GameId::Gta3 : GameId::ViceCity;
    const std::span<const Col> columns = model.lineColumns();
    const int expected = int(columns.size());

    std::vector<PastedLine> pasted;
    Lines lines(bytes);
    int lineNumber = 0;
    for (QByteArrayView line; lines.next(line);) {
        ++lineNumber;
        const char *const end = line.data() + line.size();
        const char *p = skipSeparators(line.data(), end);
        if (p == end || *p == ';')
            continue;
        const char *const nameBegin = p;
        while (p != end && !isSeparator(*p))
            ++p;
        PastedLine entry{lineNumber, QByteArray(nameBegin, p - nameBegin), Row{}};
        int numbers = 0;
        for (p = skipSeparators(p, end); p != end; p = skipSeparators(p, end)) {
            const char *const token = p;
            const std::optional<double> value = takeFileToken(p, end);
            if (!value) {
                status.setStatus(texts::pasteBadNumber(lineNumber, fromWindows1252(QByteArrayView(token, p - token))));
                return std::nullopt;
            }
            // Surplus numbers are parsed and counted but not stored, so the message can give the
            // full count and columns is not read past its end. On a GTA III line the number at
            // index 35 lands in CreateRange, not in StretchX.
            if (numbers < expected)
                entry.values[size_t(index(columns[size_t(numbers)]))] = *value;
            ++numbers;
        }
        if (numbers != expected) {
            // When Vice City's 40 are expected, 37 numbers get the other-game message and 38 the
            // wrong-count one.
            const int otherCount = gameOf(other).limits().numbers;
            const auto gameName = [](GameId id) { return QString::fromLatin1(gameOf(id).name()); };
            status.setStatus(numbers == otherCount
                                 ? texts::pasteOtherGame(lineNumber, numbers, gameName(other), gameName(game), expected)
                                 : texts::pasteWrongCount(lineNumber, numbers, expected));
            return std::nullopt;
        }
        pasted.push_back(std::move(entry));
    }
    if (pasted.empty()) {
        status.setStatus(texts::pasteNoLine());
        return std::nullopt;
    }
    return pasted;
}

} // namespace morvella
