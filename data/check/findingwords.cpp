/*
 * Turns findings of the game check into German sentences. Each rule has a pattern with places in
 * braces; findingText looks it up and fills the places from the finding's two numbers, its column
 * and slot, and from the Game it is given. findingPlace says where the finding lies, from its
 * line, slot and column, and findingLine joins the two with a colon. Nothing is kept between
 * calls: the patterns are constant and each call builds its own string. The pattern table is read
 * by position, so its rows must stand in the order of Rule, which is tested at compile time.
 */
#include "findingwords.h"

#include "codepage.h"
#include "gamehelp.h"
#include "numberforms.h"

#include <QStringList>

#include <cmath>

namespace morvella {

namespace {

// One row of the pattern table. The text is UTF-8 and is decoded as such in findingText, so this
// source has to stay in that encoding for the umlauts to come out right.
struct RuleWords
{
    // Read only by indexedByRule. The lookup in ruleWords goes by position and does not compare
    // this field.
    Rule rule;
    const char *text;
};

// Indexed by Rule.
constexpr RuleWords kWords[] = {
    {Rule::LongLine,
     "Die Zeile hat {v} Zeichen; das Spiel liest höchstens {g} Zeichen je Zeile und bricht ab"},
    {Rule::WrittenLongLine,
     "Gespeichert wird die Zeile dieses Eintrags {v} Zeichen lang; das Spiel liest höchstens {g} Zeichen je Zeile "
     "und bricht ab"},
    {Rule::TooManyEntries,
     "{v} Einträge; das Spiel kennt {g} Partikeltypen und schreibt jeden weiteren über seine Tabelle hinaus"},
    {Rule::FileTooLarge,
     "Die Datei hat {v} Bytes, wie das Spiel sie zählt (CR LF als ein Zeichen); es liest höchstens {g} Bytes, "
     "der Rest läuft über seinen Speicher hinaus"},
    {Rule::WrittenFileTooLarge,
     "Gespeichert hätte die Datei {v} Bytes, wie das Spiel sie zählt (CR LF als ein Zeichen); es liest höchstens {g} "
     "Bytes, der Rest läuft über seinen Speicher hinaus"},
    {Rule::BlankLine,
     "Die Zeile enthält nur Leerzeichen oder Tabulatoren; das Spiel liest sie als Eintrag ohne Namen und kann dabei "
     "abstürzen"},
    {Rule::EmptyLinesJoined,
     "Das Spiel verbindet eine leere Zeile mit der nächsten: aus {v:dieser leeren Zeile|diesen # leeren Zeilen} "
     "macht es {g:einen Eintrag|# Einträge} ohne Namen, und jeder Typ danach rückt um {g:eine Stelle|# Stellen} "
     "weiter"},
    {Rule::EndMarkerHidden,
     "Das Spiel verbindet diese leere Zeile mit \";the end\": es erkennt das Ende nicht, liest daraus einen Eintrag "
     "mehr und sucht hinter dem Ende der Datei weiter"},
    {Rule::IndentedSemicolon,
     "Vor dem \";\" stehen Leerzeichen; für das Spiel ist die Zeile kein Kommentar, sondern ein Eintrag"},
    {Rule::PhantomEntry,
     "Nach der {g}. Zahl stehen noch {v:eine Angabe|# Angaben}; das Spiel liest sie als weiteren Eintrag, und jeder "
     "folgende Typ rückt eine Stelle weiter"},
    {Rule::LongName,
     "Der Name hat {v} Bytes, das Spiel hat Platz für {g}: der Rest überschreibt die Werte dahinter im selben Eintrag "
     "(Erzeugungsweite, Radius und weitere). Die Zahlen der Zeile setzen sie wieder; schaden kann der Name nur, wenn "
     "der Zeile Zahlen fehlen oder er {e} Bytes oder länger ist: dann reicht er über den Eintrag hinaus"},
    {Rule::WholeNumberFraction,
     "Das Spiel liest diese Zahl als ganze Zahl: aus {v} wird {g}"},
    {Rule::CommaToken,
     "In der Datei steht die Zahl mit Komma; das Spiel liest nur, was vor dem Komma steht ({g} statt {v}). Speichern "
     "schreibt sie mit Punkt"},
    {Rule::ExponentToken,
     "In der Datei steht die Zahl mit E; das Spiel liest sie als ganze Zahl nur bis zum ersten Zeichen, das keine "
     "Ziffer ist ({g} statt {v}). Speichern schreibt sie ohne E"},
    {Rule::FewNumbers,
     "Die Zeile hat nur {v} der {g} Zahlen; hier stehen die fehlenden als 0, das Spiel aber lässt ihnen die Werte, "
     "die derselbe Typ zuvor hatte (0 nur beim ersten Laden, nicht beim Neuladen zum Start eines Spiels)"},
    {Rule::MixedLayouts,
     "{v:Diese Zeile hat|# Zeilen haben, die erste hier,} {g} Zahlen wie eine Zeile von {o}; die übrigen Zeilen sind "
     "die von {s}, und so liest und speichert der Editor die ganze Datei"},
    {Rule::GameUnclear,
     "Die Zahlen je Zeile sagen nicht, für welches Spiel die Datei ist: der Editor liest sie als die von {s}, {b}. "
     "Gespeichert wird sie so auch"},
    {Rule::NamesOfOtherGame,
     "{v:Dieser Eintrag trägt den Namen eines Typs, den|# Einträge, der erste hier, tragen Namen von Typen, die} nur "
     "{o} kennt; die Zahlen je Zeile aber sind die von {s}, und so liest der Editor die Datei. Ist sie für {o}, "
     "gehört sie in dessen Ordner"},
    {Rule::NoEndMarker,
     "Die Zeile \";the end\" fehlt; ohne sie sucht das Spiel hinter dem Ende der Datei weiter"},
    {Rule::EndMarkerUnterminated,
     "Nach \";the end\" fehlt der Zeilenumbruch. Das Spiel erkennt das Ende trotzdem, da es hinter die Datei ein "
     "0-Byte setzt; das Ende der Zeile aber sucht es hinter diesem 0-Byte, in dem, was frühere Dateien in seinem Puffer "
     "ließen, und findet es dort erst nach {g} Bytes oder mehr, läuft sein Zeilenpuffer über. Ein Zeilenumbruch nach "
     "\";the end\" beugt dem vor; Speichern schreibt ihn"},
    {Rule::AfterEndMarker,
     "Die Zeile steht nach \";the end\": das Spiel liest sie nicht, und Speichern schreibt sie nicht mit"},
    {Rule::LoneCarriageReturn,
     "Die Zeile endet mit einem Wagenrücklauf (CR) ohne Zeilenvorschub; für das Spiel ist das kein Zeilenende, es "
     "liest diese und die nächste Zeile als eine. Speichern schreibt sie als zwei Zeilen"},
    {Rule::ColourVariation,
     "Über {g} rechnet das Spiel mit {g}"},
    {Rule::VariationLost,
     "Mit einer Farbüberblendung (Color Fade Time nicht 0) geht die Farbabweichung verloren: das Spiel blendet von "
     "der Startfarbe ohne Abweichung über"},
    {Rule::Drag,
     "Nur {d} bremsen; mit {v} bremst der Partikel gar nicht"},
    {Rule::AnimationFrame,
     "Der Texturensatz dieses Typs hat {g:eine Textur|# Texturen}; der Partikel erreicht die Textur Nummer {v} "
     "(gezählt ab 0), die dahinter liegt: das Spiel zeigt eine fremde Textur oder stürzt ab"},
    {Rule::AlphaZero,
     "Mit der Deckkraft 0 wird der Partikel nie gezeichnet"},
    {Rule::StoredWidth,
     "Das Spiel speichert diese Zahl in {w}: aus {v} wird {g}"},
    {Rule::UnknownFlags,
     "Gesetzte Bits ohne Bedeutung: {g}"},
    {Rule::NoFade,
     "Der Abzug {v} ist kleiner als die Dauer ({g} Bilder): je Bild zieht das Spiel {v} ÷ {g} ab, in ganzen Zahlen 0, "
     "und blendet gar nicht"},
    {Rule::ScreenTrailGround,
     "SCREEN_TRAIL zusammen mit ZCHECK_FIRST, ZCHECK_BUMP oder ZCHECK_BUMP_FIRST: beide brauchen dieselben Felder, "
     "eines geht schief"},
    {Rule::ScreenTrailGrowth,
     "Mit SCREEN_TRAIL wächst der Partikel nicht; dieser Wert wirkt nicht"},
    {Rule::SeveralTrails,
     "Mehrere Spuren gesetzt; das Spiel zeichnet nur eine: SCREEN_TRAIL vor SPEED_TRAIL vor VERT_TRAIL"},
    {Rule::SpinHidesTrail,
     "Dreht sich das Sprite, zeichnet das Spiel die Spur nicht"},
    {Rule::GroundNeedsGravity,
     "ZCHECK_FIRST und ZCHECK_BUMP reagieren auf den Boden nur bei einer Schwerkraft über 0"},
    {Rule::BumpNeverDone,
     "Mit {f} und einer Schwerkraft über 0 prüft das Spiel ZCHECK_BUMP nie: der Partikel prallt nicht ab"},
    {Rule::StepIgnored,
     "ZCHECK_STEP wirkt hier nicht: mit ZCHECK_FIRST und einer Schwerkraft über 0 nimmt das Spiel nur den Boden, den "
     "es beim Entstehen fand"},
    {Rule::StepWhileRising,
     "ZCHECK_STEP wirkt hier nicht: bei einer Schwerkraft unter 0 prüft das Spiel den Boden nie"},
    {Rule::FirstWithoutReaction,
     "Dieser Typ reagiert nicht auf den Boden: mit {f} entsteht er nur über Boden, fällt dann aber hindurch; eine "
     "Reaktion am Boden haben nur {r}"},
    {Rule::BumpWithoutReaction,
     "Dieser Typ reagiert nicht auf den Boden: mit {f} prallen nur {r} ab, dieser fällt hindurch"},
    {Rule::BumpFirstAlone,
     "ZCHECK_BUMP_FIRST bewirkt ohne ZCHECK_BUMP nichts"},
    {Rule::NegativeZAngle,
     "Mit einem Z-Radius wird der Winkel hier negativ; dann liest das Spiel außerhalb seiner Sinustabelle: eine "
     "falsche Versetzung oder ein Absturz"},
    {Rule::ZAngleOverflow,
     "Mit einem Z-Radius wird der Winkel nach {v:einem Bild|# Bildern} negativ (seine {a}), "
     "bei {g} Bildern je Sekunde noch im Leben des Partikels; dann liest das Spiel außerhalb seiner Sinustabelle: eine "
     "falsche Versetzung oder ein Absturz"},
    {Rule::ClipWithoutTop2d,
     "CLIPOUT2D ohne DRAWTOP2D vergleicht die Position in der Welt mit dem Bildschirm: fast überall verschwindet der "
     "Partikel sofort"},
    {Rule::NoLifeSpan,
     "Mit einer Lebensdauer von {v} ms entfernt das Spiel den Partikel bei seiner ersten Aktualisierung, gleich im "
     "nächsten Bild"},
    {Rule::BrightenFromFull,
     "Ein negativer Abzug hebt den Wert, höchstens bis {g}; vom Anfangswert {g} aus bewirkt er nichts"},
    {Rule::FewEntries,
     "Nur {v:ein Eintrag|# Einträge}; die Typen ohne Zeile (ab Stelle {n}) sind im Spiel unsichtbar"},
    {Rule::NameElsewhere,
     "Dieser Name gehört im Spiel dem Typ an Stelle {g}; das Spiel geht nach der Stelle und liest die Zeile als {t}. "
     "Davor wurde wohl eine Zeile eingefügt, entfernt oder verschoben"},
    {Rule::AlphaUnseen,
     "Ohne DRAW_OPAQUE und DRAW_DARK sieht man die Deckkraft nicht: das Spiel zeichnet den Partikel Licht addierend; "
     "Deckkraft 0 beendet ihn nur"},
    {Rule::SpinWrapsToZero,
     "{s} hält den Drehwinkel in 0 bis 359: mit {v} je Bild ist er in jedem Bild wieder 0, das Sprite dreht sich "
     "nicht"},
    {Rule::StretchOverwritten,
     "Die Streckung dieses Typs überschreibt das Spiel beim Entstehen mit dem Bildschirmmaßstab: der Wert geht "
     "verloren"},
    {Rule::DarkIgnored,
     "Mit DRAW_OPAQUE zeichnet das Spiel deckend; DRAW_DARK wirkt daneben nicht"},
    {Rule::Top2dWithoutTrail,
     "Mit DRAWTOP2D zeichnet das Spiel keine Spur: SPEED_TRAIL wirkt nicht"},
    {Rule::CycleWithoutSpeed,
     "CYCLE_ANIM wirkt nicht: mit dem Animationstempo 0 läuft keine Animation"},
};

// True when the row at position k belongs to the rule with the number k and there are as many rows
// as rules. Together the two tests rule out gaps, duplicates and swapped rows.
constexpr bool indexedByRule()
{
    // Comparing each rule with its position also finds a row inserted in the middle, since every
    // row after it is then one off.
    for (size_t k = 0; k < std::size(kWords); ++k)
        if (size_t(kWords[k].rule) != k)
            return false;
    // The loop alone would pass a table that lacks its last rows, because those present still
    // stand in their places; the count closes that gap.
    return std::size(kWords) == kRuleCount;
}
// A rule added, removed or moved in only one of the two places stops the build here. ruleWords
// relies on this, as it indexes the table without a test of its own.
static_assert(indexedByRule(), "the words follow the order of Rule, one for each");

// Plain numbers and the ones put in for "#" both pass through here, so a value looks the same
// wherever it stands in a sentence.
QString numberText(double value)
{
    return formatDisplay(value);
}

// "{v:ein Bild|# Bilder}": the singular for 1 (or -1), the plural, with "#" for the number, otherwise.
QString counted(const QString &forms, double number)
{
    // In "eine Stelle|# Stellen" the bar is at 11: the singular is the 11 characters before it,
    // the plural starts at 12, and the number 2 gives "2 Stellen". Without a bar the index is -1,
    // and left and mid then both return the whole text, so one form serves every number.
    const qsizetype bar = forms.indexOf(QLatin1Char('|'));
    QString form = std::abs(number) == 1 ? forms.left(bar) : forms.mid(bar + 1);
    return form.replace(QLatin1Char('#'), numberText(number));
}

// Compares for equality, so it expects the value of one flag as the ground rules put it in the
// finding, not a set of several bits.
QString flagName(const Game &game, unsigned bit)
{
    for (const FlagBit &flag : game.flagBits())
        if (flag.value == bit)
            return QString::fromLatin1(flag.name);
    // A value the game has no name for still shows up in the sentence, as a decimal number.
    return QString::number(bit);
}

// The types that react to the ground flag `bit`: "GUNSHELL_FIRST, GUNSHELL und GUNSHELL_BUMP1".
QString reactingTypes(const Game &game, unsigned bit)
{
    // The names come in the order of the game's type table, not sorted.
    QStringList names;
    for (const ParticleType &type : game.types())
        if (type.groundReaction & bit)
            names.append(QString::fromLatin1(type.name));
    // One name stands alone, and no name gives an empty text. Returning here also keeps takeLast
    // below from being called on an empty list.
    if (names.size() < 2)
        return names.join(QString());
    // The last name is taken off before joining, so that it gets " und " where the others get a
    // comma: three names A, B and C become "A, B und C".
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" und ") + last;
}

// By what the file's game was told, where its count of numbers a line did not tell it.
QString basisText(const Game &game, double basis)
{
    // The basis arrives as a double because gameRules stores the number of the GameBasis value in
    // the finding's value field. Such small whole numbers are exact in a double, so comparing with
    // == is reliable.
    const QString name = QString::fromLatin1(game.name());
    if (basis == int(GameBasis::Names))
        return QStringLiteral("nach den Namen von Typen, die nur %1 kennt").arg(name);
    if (basis == int(GameBasis::Entries))
        return QStringLiteral("da sie so viele Einträge hat, wie %1 Typen kennt (%2)").arg(name).arg(game.typeCount());
    // Any basis other than the two above gets this wording. GameBasis::Numbers is not expected,
    // since gameRules reports GameUnclear only for a basis other than that one.
    return QStringLiteral("wie jede Datei, die nichts anderes sagt");
}

// "50, 80, 90, 95, 96 und 99"
QString dragValuesText(const Game &game)
{
    QStringList values;
    for (const int value : game.dragValues())
        values.append(QString::number(value));
    // Counts on the game naming at least two slowing values: takeLast needs a list that is not
    // empty, and " und " needs something in front of it.
    const QString last = values.takeLast();
    return values.join(QStringLiteral(", ")) + QStringLiteral(" und ") + last;
}

} // namespace

// Returns the raw pattern with its places still unfilled. It is a string literal, so the pointer
// stays valid for the whole run and the caller must not free it.
const char *ruleWords(Rule rule)
{
    return kWords[size_t(rule)].text;
}

// Walks the pattern once from left to right and appends to a separate text. What has been filled
// in is not scanned again, so a brace inside a type's name would stay as it is. `game` must be the
// one the finding was made for, as names, widths and limits are taken from it while the numbers
// come from the finding.
QString findingText(const Finding &finding, const Game &game)
{
    const QString pattern = QString::fromUtf8(ruleWords(finding.rule));
    QString text;
    // The 32 extra characters only spare reallocations; a longer sentence still grows as needed.
    text.reserve(pattern.size() + 32);
    for (qsizetype at = 0; at < pattern.size();) {
        const qsizetype open = pattern.indexOf(QLatin1Char('{'), at);
        // The closing brace is searched for from the opening one on, so a "}" standing before it
        // counts as ordinary text.
        const qsizetype close = open < 0 ? -1 : pattern.indexOf(QLatin1Char('}'), open);
        // No complete place is left: the rest is copied as it stands and the walk ends. This
        // covers a pattern without places as well as a "{" that is not closed.
        if (close < 0) {
            text += pattern.mid(at);
            break;
        }
        text += pattern.mid(at, open - at);
        const QString key = pattern.mid(open + 1, close - open - 1);
        // front() must not be called on an empty key, hence the null character for "{}", which
        // matches none of the cases below.
        const QChar name = key.isEmpty() ? QChar() : key.front();
        // Keys other than those starting with "v" get the finding's game number here. That matters
        // only for "{g}" and "{g:...}"; the remaining keys fetch what they need themselves.
        const double number = name == QLatin1Char('v') ? finding.value : finding.game;
        // The forms start at index 2, after the letter and the colon. For three empty lines before
        // a comment, emptyRuns gives the value 3 and the game number 2, so "{v:dieser leeren
        // Zeile|diesen # leeren Zeilen}" takes its plural with 3 and "{g:einen Eintrag|#
        // Einträge}" becomes "2 Einträge".
        if (key.size() > 2 && key[1] == QLatin1Char(':'))
            text += counted(key.mid(2), number);
        else if (key == QLatin1String("v") || key == QLatin1String("g"))
            text += numberText(number);
        else if (key == QLatin1String("n"))
            text += numberText(finding.value + 1);
        else if (key == QLatin1String("w") && finding.column >= 0)
            text += storedText(game.columnInfo(Col(finding.column)).stored);
        else if (key == QLatin1String("t"))
            text += finding.slot >= 1 && finding.slot <= game.typeCount()
                        ? QString::fromLatin1(game.types()[size_t(finding.slot - 1)].name)
                        : QStringLiteral("Eintrag jenseits seiner %1 Typen").arg(game.typeCount());
        else if (key == QLatin1String("f"))
            text += flagName(game, unsigned(finding.game));
        else if (key == QLatin1String("r"))
            text += reactingTypes(game, unsigned(finding.game));
        else if (key == QLatin1String("d"))
            text += dragValuesText(game);
        else if (key == QLatin1String("e"))
            text += numberText(double(game.limits().nameRoom));
        else if (key == QLatin1String("s"))
            text += QString::fromLatin1(game.name());
        else if (key == QLatin1String("o"))
            text += QString::fromLatin1(otherGame(game).name());
        else if (key == QLatin1String("b"))
            text += basisText(game, finding.value);
        else if (key == QLatin1String("a"))
            text += QStringLiteral("%1 Bit reichen bis %2")
                        .arg(bitsOf(kLiveZAngle))
                        .arg(qint64(mostOf(kLiveZAngle)));
        // Goes on behind the closing brace whether or not a case matched. An unknown key, or "{w}"
        // in a finding without a column, therefore leaves nothing in the sentence.
        at = close + 1;
    }
    return text;
}

QString findingPlace(const ParticleTable &table, const Finding &finding)
{
    QStringList parts;
    // The line is 0 where the entry's place in a file is not known, as in saveErrors, which checks
    // without file facts.
    if (finding.line > 0)
        parts.append(QStringLiteral("Zeile %1").arg(finding.line));
    // The slot is tested against the table as it is now, since the name is read from it; a finding
    // whose entry is no longer there loses this part instead of reading past the end. The name is
    // stored as Windows-1252 bytes and has to be converted.
    if (finding.slot > 0 && finding.slot <= table.entryCount())
        parts.append(QStringLiteral("Eintrag %1 (%2)").arg(finding.slot).arg(fromWindows1252(table.name(finding.slot))));
    // -1 stands for a finding about the whole entry or file and must not be used as an index into
    // kColumns.
    if (finding.column >= 0)
        parts.append(QString::fromUtf8(kColumns[size_t(finding.column)].group) + QLatin1Char(' ')
                     + QString::fromUtf8(kColumns[size_t(finding.column)].caption));
    // A finding about the file as a whole, such as TooManyEntries, has none of the three parts and
    // is placed at "Datei".
    return parts.isEmpty() ? QStringLiteral("Datei") : parts.join(QStringLiteral(", "));
}

// Takes the game from the table itself, so it fits findings made for that game. For a table
// checked as another game, findingText has to be called with that game instead.
QString findingLine(const ParticleTable &table, const Finding &finding)
{
    return findingPlace(table, finding) + QStringLiteral(": ") + findingText(finding, gameOf(table.game()));
}

} // namespace morvella
