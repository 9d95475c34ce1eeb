/*
 * Builds the German help texts for a field's number, its flag bits and its entry's type, and
 * breaks them into lines for tooltips. Column texts are made once and kept; the others are put
 * together at each call.
 */
#include "fieldhelp.h"

#include "columns.h"
#include "game.h"
#include "gamehelp.h"

#include <array>
#include <cstdint>

namespace morvella::fieldhelp {

const QString &gameHelp(const Game &game, int column)
{
    using Texts = std::array<QString, kColumnCount>;
    // Filled on the first call and kept until the program ends, which is why a reference can be
    // returned.
    static const std::array<Texts, kGameCount> help = [] {
        std::array<Texts, kGameCount> texts;
        for (const GameId id : {GameId::ViceCity, GameId::Gta3})
            for (int column = 0; column < kColumnCount; ++column)
                texts[size_t(id)][size_t(column)] = columnHelp(gameOf(id), Col(column));
        return texts;
    }();
    return help[size_t(game.id())][size_t(column)];
}

QString typeHelp(const Game &game, int slot, int column)
{
    // Slots count from 1 and types from 0: slot 1 asks for type 0.
    return typeColumnHelp(game, slot - 1, Col(column));
}

QString typeHelp(const Game &game, int slot)
{
    // Without the qualifier, lookup would find this namespace's own typeHelp, which takes the same
    // arguments.
    return morvella::typeHelp(game, slot - 1);
}

QString flagHelp(const FlagBit &bit)
{
    return QStringLiteral("%1 (%2): %3").arg(QString::fromLatin1(bit.name)).arg(bit.value).arg(QString::fromUtf8(bit.meaning));
}

QString setFlagNames(const Game &game, double value)
{
    // Bits are tested on the value as the game reads it, not as typed: 68 matches the bits 4 and
    // 64.
    const auto flags = unsigned(game.gameValue(Col::Flags, value));
    QStringList names;
    for (const FlagBit &bit : game.flagBits())
        if (flags & bit.value)
            names.append(flagHelp(bit));
    return names.isEmpty() ? QStringLiteral("Kein Bit gesetzt.") : QStringLiteral("Gesetzt: ") + names.join(QStringLiteral("; "));
}

QString wrapped(const QStringList &lines)
{
    constexpr qsizetype kWidth = 80;
    QStringList out;
    // Joining before splitting lets a line break inside one text start a new line too.
    for (const QString &line : lines.join(QLatin1Char('\n')).split(QLatin1Char('\n'))) {
        QString rest = line;
        while (rest.size() > kWidth) {
            // The search runs backwards from index 80, so a line may be exactly 80 characters
            // long. Without a space it gives -1, and rest would never get shorter; the cut at 80
            // prevents that: 200 unbroken characters become 80, 80 and 40.
            qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), kWidth);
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
