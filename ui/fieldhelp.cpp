/*
 * Turns the game model's knowledge of columns, types and flags into tooltip text. All of it comes
 * from viceCity(), and wrapped() breaks the finished lines to a fixed width.
 */
#include "fieldhelp.h"

#include "columns.h"
#include "game.h"
#include "gamehelp.h"

#include <array>
#include <cstdint>

namespace morvella::fieldhelp {

const QString &gameHelp(int column)
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::array<QString, kColumnCount> help = [] {
        std::array<QString, kColumnCount> texts;
        for (int column = 0; column < kColumnCount; ++column)
            texts[size_t(column)] = columnHelp(viceCity(), Col(column));
        return texts;
    }();
    return help[size_t(column)];
}

QString typeHelp(int slot, int column)
{
    // The game model counts types from 0, slots count from 1.
    return typeColumnHelp(viceCity(), slot - 1, Col(column));
}

QString typeHelp(int slot)
{
    return morvella::typeHelp(viceCity(), slot - 1);
}

QString setFlagNames(double value)
{
    const auto flags = unsigned(viceCity().gameValue(Col::Flags, value));
    QStringList names;
    for (const FlagBit &bit : viceCity().flagBits())
        if (flags & bit.value)
            names.append(QStringLiteral("%1 (%2): %3").arg(QString::fromLatin1(bit.name)).arg(bit.value).arg(QString::fromUtf8(bit.meaning)));
    return names.isEmpty() ? QStringLiteral("Kein Bit gesetzt.") : QStringLiteral("Gesetzt: ") + names.join(QStringLiteral("; "));
}

QString wrapped(const QStringList &lines)
{
    constexpr qsizetype kWidth = 80;
    QStringList out;
    // Joining and splitting again gives line breaks inside a text lines of their own.
    for (const QString &line : lines.join(QLatin1Char('\n')).split(QLatin1Char('\n'))) {
        QString rest = line;
        while (rest.size() > kWidth) {
            qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), kWidth);
            // Without a usable space the line is cut hard: a word of 200 characters becomes 80, 80
            // and 40.
            if (cut <= 0)
                cut = kWidth;
            out.append(rest.left(cut));
            rest = rest.mid(cut).trimmed();
        }
        out.append(rest);
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace morvella::fieldhelp
