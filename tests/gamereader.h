#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>

#include <charconv>
#include <cstdlib>

// What the games' loader makes of a particle file, written apart from the
// editor's reader from what is known of the loader, so that a test can show
// what a game reads in a file the editor wrote:
// - the file is read in text mode: CR LF becomes LF;
// - a line's end is looked for from the byte after its start, so an empty
//   line is joined with the line after it;
// - a line that is exactly ";the end" ends the reading, a line whose first
//   byte is ";" is a comment; without the end marker the reading here stops
//   at the end of the data;
// - tokens are runs of bytes other than space and tab; each line starts a new
//   entry, whose first token is its name and the next its numbers, each read
//   with atoi or atof as the game reads that number; after the last number
//   the count wraps and the next token names another entry;
// - numbers a line lacks at its end stay 0, as at the game's first load.
// Vice City reads 40 numbers a line, GTA III 37.
struct GameEntry
{
    QByteArray name;
    QList<double> numbers;
};

namespace gamereader {

// Which numbers each game reads with atoi (W) and which with atof (D), in file order.
inline const char *readKinds(int numbersPerLine)
{
    // Colours, fade time; radius, growth; intensity and alpha fades; Z angle;
    // Z radius; its steps; animation, frames, spin; gravity; drag, life;
    // three errors; spin error, life error; trail length.
    static const char common[] = "WWWWWWWW" "DD" "WWWWWWWWW" "D" "W" "D" "WWWW" "D" "WW" "DDD" "WW" "D";
    static const QByteArray viceCity = QByteArray(common) + "DDDDW"; // stretch X, Y, wind, create range, flags
    static const QByteArray gta3 = QByteArray(common) + "DW";        // create range, flags
    return numbersPerLine == 40 ? viceCity.constData() : gta3.constData();
}

inline double atoiOf(const QByteArray &token)
{
    return double(std::atoi(token.constData()));
}

// atof of the C locale: the longest leading decimal number, 0 where there is none.
inline double atofOf(const QByteArray &token)
{
    const char *begin = token.constData();
    const char *const end = begin + token.size();
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0;
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() ? value : 0.0;
}

} // namespace gamereader

inline QList<GameEntry> readAsGame(QByteArray text, int numbersPerLine)
{
    text.replace("\r\n", "\n");
    const char *const kinds = gamereader::readKinds(numbersPerLine);
    QList<GameEntry> entries;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start + 1);
        if (end < 0)
            end = text.size();
        const QByteArray line = text.mid(start, end - start);
        start = end + 1;
        if (line == ";the end")
            break;
        if (line.startsWith(';'))
            continue;
        QByteArrayList tokens;
        for (const QByteArray &part : line.split(' '))
            for (const QByteArray &token : part.split('\t'))
                if (!token.isEmpty())
                    tokens.append(token);
        // The game would copy a name that is not there and crash.
        if (tokens.isEmpty())
            tokens.append("<no name: the game crashes>");
        int position = 0;
        for (const QByteArray &token : tokens) {
            if (position == 0) {
                entries.append({token, QList<double>(numbersPerLine, 0.0)});
            } else {
                const int number = position - 1;
                entries.back().numbers[number] =
                    kinds[number] == 'W' ? gamereader::atoiOf(token) : gamereader::atofOf(token);
            }
            position = (position + 1) % (numbersPerLine + 1);
        }
    }
    return entries;
}
