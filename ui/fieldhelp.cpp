#include "fieldhelp.h"

#include "columns.h"
#include "gamecheck.h"

#include <array>
#include <cstdint>

namespace morvella::fieldhelp {

const QString &gameHelp(int column)
{
    static const std::array<QString, kColumnCount> help = [] {
        std::array<QString, kColumnCount> texts;
        for (int column = 0; column < kColumnCount; ++column) {
            const ColumnMeaning &m = kColumnMeanings[size_t(column)];
            const QString reading = m.read == GameRead::Whole
                                        ? QStringLiteral("als ganze Zahl (atoi): was nach einem Punkt, Komma oder E "
                                                         "folgt, fällt weg")
                                        : QStringLiteral("als Dezimalzahl (atof)");
            texts[size_t(column)] = QString::fromUtf8(m.meaning) + QStringLiteral("\nEinheit: ")
                                    + QString::fromUtf8(m.unit) + QStringLiteral("\nDas Spiel liest die Zahl ")
                                    + reading + QStringLiteral(" und speichert sie in ")
                                    + QString::fromUtf8(storedWidthText(m.stored)) + QLatin1Char('.');
        }
        return texts;
    }();
    return help[size_t(column)];
}

QString setFlagNames(double value)
{
    const auto flags = unsigned(int64_t(gameWholeNumber(value)));
    QStringList names;
    for (const FlagBit &bit : kFlagBits)
        if (flags & bit.value)
            names.append(QStringLiteral("%1 (%2): %3").arg(QString::fromLatin1(bit.name)).arg(bit.value).arg(QString::fromUtf8(bit.meaning)));
    return names.isEmpty() ? QStringLiteral("Kein Bit gesetzt.") : QStringLiteral("Gesetzt: ") + names.join(QStringLiteral("; "));
}

QString wrapped(const QStringList &lines)
{
    constexpr qsizetype kWidth = 80;
    QStringList out;
    for (const QString &line : lines.join(QLatin1Char('\n')).split(QLatin1Char('\n'))) {
        QString rest = line;
        while (rest.size() > kWidth) {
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
