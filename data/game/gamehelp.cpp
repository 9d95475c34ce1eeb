/*
 * Builds the German help texts for a particle column, a particle type, and a column within a given
 * type. The texts are put together from a Game's tables on each call, so nothing is cached and
 * both games share the same code. Facts about a type travel as Passed bits: a column is mapped to
 * its bits, these are masked with the type's bits, and what remains is turned into sentences.
 * Sentences are gathered in a list and joined with line feeds, without one at the end.
 */
#include "gamehelp.h"

#include <QStringList>

namespace morvella {

namespace {

QString texturesText(std::span<const char *const> textures)
{
    if (textures.empty())
        return QStringLiteral("Dieser Typ hat keine eigene Textur: er zeigt die des zuvor gezeichneten Typs.");
    QStringList names;
    for (const char *name : textures)
        names.append(QString::fromLatin1(name));
    return textures.size() == 1 ? QStringLiteral("Textur dieses Typs: %1.").arg(names.front())
                                : QStringLiteral("Texturen dieses Typs, ab Nummer 0: %1.").arg(names.join(QStringLiteral(", ")));
}

struct PassedWord
{
    unsigned bit;
    const char *word;
};

// The order here is the order of the words in the sentence. PassedStretch has no entry, so
// passedText says nothing about it. The words hold umlauts and are decoded as UTF-8.
constexpr PassedWord kPassedWords[] = {
    {PassedSize, "Größe"},
    {PassedColour, "Farbe"},
    {PassedSpin, "Drehung"},
    {PassedFrame, "Textur"},
    {PassedLifeSpan, "Lebensdauer"},
};

// "Das Spiel gibt für diesen Typ meist eine eigene Größe und Farbe vor; ..."
QString passedText(unsigned passed)
{
    QStringList words;
    for (const PassedWord &word : kPassedWords)
        if (passed & word.bit)
            words.append(QString::fromUtf8(word.word));
    if (words.isEmpty())
        return QString();
    // The last word is split off to follow "und", which needs the list to be non-empty here. Size,
    // colour and frame (1 + 2 + 8 = 11) give "Größe, Farbe und Textur"; a single word stands
    // alone.
    const QString last = words.takeLast();
    const QString list = words.isEmpty() ? last : words.join(QStringLiteral(", ")) + QStringLiteral(" und ") + last;
    return QStringLiteral("Das Spiel gibt für diesen Typ meist eine eigene %1 vor; die Werte hier gelten dann nicht.")
        .arg(list);
}

// What the game's code always sets itself for the type.
QString overwrittenText(unsigned overwritten)
{
    // Stretch is the one bit with a sentence; other bits alone give an empty text.
    if (!(overwritten & PassedStretch))
        return QString();
    return QStringLiteral("Die Streckung in X und Y überschreibt das Spiel für diesen Typ beim Entstehen mit dem "
                          "Bildschirmmaßstab: die Werte hier wirken nicht.");
}

// The passed values a column's number stands for.
unsigned passedBy(Col column)
{
    // Columns that act on one property share its bit, so the fade colours count as colour.
    // LastFrame falls to the default and gets no such sentence, though FirstFrame does.
    switch (column) {
    case Col::InitialRadius:
        return PassedSize;
    case Col::ColourR:
    case Col::ColourG:
    case Col::ColourB:
    case Col::ColourVariation:
    case Col::FadeColourR:
    case Col::FadeColourG:
    case Col::FadeColourB:
    case Col::ColourFadeTime:
        return PassedColour;
    case Col::Spin:
    case Col::RotationRateError:
        return PassedSpin;
    case Col::FirstFrame:
        return PassedFrame;
    case Col::LifeSpan:
    case Col::LifeSpanErrorShape:
        return PassedLifeSpan;
    case Col::StretchX:
    case Col::StretchY:
        return PassedStretch;
    default:
        return 0;
    }
}

} // namespace

QString storedText(Stored stored)
{
    // The ranges repeat what leastOf and mostOf return, so a change there must be made here too.
    switch (stored) {
    case Stored::Unsigned8:
        return QStringLiteral("8 Bit (0 bis 255)");
    case Stored::Unsigned16:
        return QStringLiteral("16 Bit (0 bis 65535)");
    case Stored::Signed16:
        return QStringLiteral("16 Bit (-32768 bis 32767)");
    case Stored::Unsigned32:
        return QStringLiteral("32 Bit (0 bis 4294967295)");
    case Stored::Signed32:
        return QStringLiteral("32 Bit (-2147483648 bis 2147483647)");
    case Stored::Float:
        break;
    }
    return QStringLiteral("Gleitkomma");
}

QString columnHelp(const Game &game, Col column)
{
    // A column the game lacks has position -1, and its reading and storage are not described.
    if (!game.hasColumn(column))
        return QStringLiteral("%1 hat keinen solchen Wert: die Zeilen seiner Datei haben diese Zahl nicht, das Feld "
                              "bleibt 0.")
            .arg(QString::fromLatin1(game.name()));
    const ColumnInfo &info = game.columnInfo(column);
    QStringList lines = {QString::fromUtf8(info.help)};
    if (info.unit)
        lines.append(QStringLiteral("Einheit: ") + QString::fromUtf8(info.unit));
    if (info.values)
        lines.append(QStringLiteral("Werte: ") + QString::fromUtf8(info.values));
    const QString reading = info.read == GameRead::Whole
                                ? QStringLiteral("als ganze Zahl (atoi): was nach einem Punkt, Komma oder E folgt, "
                                                 "fällt weg")
                                : QStringLiteral("als Dezimalzahl (atof)");
    lines.append(QStringLiteral("Das Spiel liest die Zahl ") + reading + QStringLiteral(" und speichert sie in ")
                 + storedText(info.stored) + QLatin1Char('.'));
    return lines.join(QLatin1Char('\n'));
}

QString typeColumnHelp(const Game &game, int typeIndex, Col column)
{
    // The test comes before the cast: -1 as size_t would be a huge index, and the span does not
    // check it.
    if (typeIndex < 0 || typeIndex >= game.typeCount())
        return QString();
    const ParticleType &type = game.types()[size_t(typeIndex)];
    QStringList lines;
    if (column == Col::FirstFrame || column == Col::LastFrame)
        lines.append(texturesText(type.textures));
    // With size and colour passed (3), a colour column (2) leaves 2, so only the colour is named.
    if (const unsigned passed = type.passed & passedBy(column))
        lines.append(passedText(passed));
    if (const unsigned overwritten = type.overwritten & passedBy(column))
        lines.append(overwrittenText(overwritten));
    return lines.join(QLatin1Char('\n'));
}

QString typeHelp(const Game &game, int typeIndex)
{
    if (typeIndex < 0 || typeIndex >= game.typeCount())
        return QStringLiteral("Das Spiel kennt %1 Typen; an dieser Stelle liest es keinen mehr.").arg(game.typeCount());
    const ParticleType &type = game.types()[size_t(typeIndex)];
    QStringList lines = {QStringLiteral("An dieser Stelle liest das Spiel den Typ %1.").arg(QString::fromLatin1(type.name)),
                         texturesText(type.textures)};
    // Empty texts are dropped so that they leave no blank line in the joined result.
    for (const QString &said : {passedText(type.passed), overwrittenText(type.overwritten)})
        if (!said.isEmpty())
            lines.append(said);
    return lines.join(QLatin1Char('\n'));
}

} // namespace morvella
