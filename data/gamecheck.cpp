#include "gamecheck.h"

#include "codepage.h"
#include "numberforms.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>

namespace morvella {

namespace {

constexpr qsizetype kGameFileLimit = 55'000;
constexpr qsizetype kGameNameLimit = 20; // the name's field, its ending NUL included
constexpr int kGameNumbers = 37;          // a line of GTA III's file
constexpr double kDragValues[] = {0, 50, 80, 90, 95, 96, 99};

constexpr unsigned kZcheckFirst = 1, kScreenTrail = 8, kSpeedTrail = 16, kVertTrail = 256;
constexpr unsigned kZcheckBump = 4096, kZcheckBumpFirst = 8192;
constexpr int kColourVariation = 3, kAlphaStart = 13, kFirstFrame = 23, kLastFrame = 24, kSpin = 25,
              kGravity = 26, kDrag = 27;

// Decimals in this range are written in plain decimal form with their 15
// significant digits, so no text is needed to know what they look like.
constexpr double kPlainSmallest = 1e-4, kPlainLargest = 1e9;

// gameWholeNumber, without a text for most values.
double fastWholeNumber(double value)
{
    const double magnitude = std::abs(value);
    if (magnitude < kPlainLargest) {
        const auto whole = double(int64_t(value));
        if (whole == value)
            return value;
        // Far enough from the next whole number that 15 digits do not round
        // up to it, the text's digits before the point are the value's.
        if (magnitude >= kPlainSmallest && std::abs(whole) + 1 - magnitude > 1e-5)
            return whole;
    }
    return gameWholeNumber(value);
}

Row wholeNumbers(const Row &row)
{
    Row wholes{};
    for (int column = 0; column < kColumnCount; ++column)
        if (kColumnMeanings[size_t(column)].read == GameRead::Whole)
            wholes[size_t(column)] = fastWholeNumber(row[size_t(column)]);
    return wholes;
}

struct Entry
{
    const ParticleTable &table;
    int slot;
    const Row &row;
    const EntryFacts *facts; // null where the entry's line is not known
    // The whole numbers the game reads for the columns it reads with atoi.
    Row wholes = wholeNumbers(row);
    double whole(int column) const { return wholes[size_t(column)]; }
    unsigned flags() const { return unsigned(int64_t(whole(kFlagsColumn))); }
    int type() const { return slot <= kGameTypeCount ? slot - 1 : -1; }
};

using Out = std::vector<Finding>;

void add(Out &out, Rule rule, const Entry &e, int column, double value, double game = 0)
{
    out.push_back({rule, e.slot, column, e.facts ? e.facts->line : 0, value, game});
}

bool isWholeColumn(int column)
{
    return kColumnMeanings[size_t(column)].read == GameRead::Whole;
}

// A whole number beyond the width the game keeps it in, wrapped as the game wraps it.
std::optional<double> wrapped(Stored stored, double whole)
{
    if (!(std::abs(whole) < 9e18))
        return std::nullopt;
    const auto n = int64_t(whole);
    switch (stored) {
    case Stored::Unsigned8:
        return n >= 0 && n <= 0xff ? std::nullopt : std::optional<double>(double(n & 0xff));
    case Stored::Unsigned16:
        return n >= 0 && n <= 0xffff ? std::nullopt : std::optional<double>(double(n & 0xffff));
    case Stored::Signed16:
        return n >= -0x8000 && n <= 0x7fff ? std::nullopt : std::optional<double>(double(int16_t(uint16_t(n & 0xffff))));
    case Stored::Signed32:
        return n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()
                   ? std::nullopt
                   : std::optional<double>(double(int32_t(uint32_t(n & 0xffffffff))));
    case Stored::Float:
        break;
    }
    return std::nullopt;
}


int digitCount(uint64_t magnitude)
{
    int digits = 1;
    for (uint64_t power = 10; digits < 20 && magnitude >= power; power *= 10)
        ++digits;
    return digits;
}

// The length of the text the writer writes for `value`, without making the
// text: exact for whole numbers and short decimals, which most values are;
// for others, the most any value takes.
qsizetype writtenLengthBound(double value)
{
    const double magnitude = std::abs(value);
    const int sign = value < 0 ? 1 : 0;
    if (magnitude < 1e15 && value == double(int64_t(value)))
        return sign + digitCount(uint64_t(magnitude));
    if (magnitude >= kPlainSmallest && magnitude < kPlainLargest) {
        // A decimal of up to 6 places is written with those places, its trailing zeros left out.
        const auto millionths = uint64_t(magnitude * 1e6 + 0.5);
        if (double(millionths) / 1e6 == magnitude) {
            int decimals = 6;
            for (uint64_t places = millionths; places % 10 == 0; places /= 10)
                --decimals;
            return sign + digitCount(uint64_t(magnitude)) + 1 + decimals;
        }
    }
    // The longest forms, "-1.23456789012345E-308" and "-0.0000123456789012345", have 22 characters.
    return 22;
}

// At most the length of the entry's line as the writer writes it, without its
// line end; exactly that for lines of whole numbers and short decimals.
qsizetype writtenLineBound(const Entry &e)
{
    const QByteArrayView name = e.table.name(e.slot);
    const qsizetype lead = name.startsWith(';') ? 1 : 0;
    qsizetype length = lead + name.size() + std::max<qsizetype>(5 - (lead + name.size()) / 8, 1);
    length += 2 * (kColumnCount - 1);
    for (const double value : e.row)
        length += writtenLengthBound(value);
    return length;
}

// -- Entry rules, one function each; a table below pairs them with their rule.

void longName(const Entry &e, Out &out)
{
    if (e.table.name(e.slot).size() >= kGameNameLimit)
        add(out, Rule::LongName, e, -1, double(e.table.name(e.slot).size()), double(kGameNameLimit - 1));
}

// A coarser bound than writtenLineBound, from magnitudes alone: 15
// significant digits, a separator, a sign and the zeros after "0,".
qsizetype quickLineBound(const Entry &e)
{
    qsizetype length = e.table.name(e.slot).size() + 6 + 2 * (kColumnCount - 1);
    for (const double value : e.row) {
        const double m = std::abs(value);
        if (m < 1e15 && value == double(int64_t(value)))
            length += (value < 0) + digitCount(uint64_t(m));
        else if (m >= 1 && m < 1e15)
            length += 17;
        else
            length += m >= 0.1 ? 18 : m >= 0.01 ? 19 : 22;
    }
    return length;
}

void writtenLongLine(const Entry &e, Out &out)
{
    if (quickLineBound(e) < kGameLineLimit || writtenLineBound(e) < kGameLineLimit)
        return;
    // Rare enough to be measured on the text itself.
    if (const qsizetype length = writtenLineLength(e.table, e.slot); length >= kGameLineLimit)
        add(out, Rule::WrittenLongLine, e, -1, double(length), double(kGameLineLimit - 1));
}

void wholeNumberFraction(const Entry &e, Out &out)
{
    for (int column = 0; column < kColumnCount; ++column) {
        const double value = e.row[size_t(column)];
        if (isWholeColumn(column) && value != e.whole(column))
            add(out, Rule::WholeNumberFraction, e, column, value, e.whole(column));
    }
}

void tokenForms(const Entry &e, Out &out)
{
    if (!e.facts)
        return;
    for (int column = 0; column < kColumnCount; ++column) {
        const uint64_t bit = uint64_t(1) << column;
        const double value = e.row[size_t(column)];
        const bool exponent = (e.facts->exponentTokens & bit) != 0;
        // "1,0" is 1 to the game as well.
        if ((e.facts->commaTokens & bit) && (exponent || value != std::trunc(value)))
            add(out, Rule::CommaToken, e, column, value, std::trunc(value));
        else if (exponent && isWholeColumn(column))
            add(out, Rule::ExponentToken, e, column, value);
    }
}

void fewNumbers(const Entry &e, Out &out)
{
    if (e.facts && e.facts->numbers < kColumnCount)
        add(out, Rule::FewNumbers, e, -1, e.facts->numbers, kColumnCount);
}

void phantomEntry(const Entry &e, Out &out)
{
    if (e.facts && e.facts->tokensBeyond > 0)
        add(out, Rule::PhantomEntry, e, -1, e.facts->tokensBeyond);
}

void colourVariation(const Entry &e, Out &out)
{
    if (const double v = e.whole(kColourVariation); v > 100)
        add(out, Rule::ColourVariation, e, kColourVariation, v, 100);
}

void drag(const Entry &e, Out &out)
{
    const double v = e.whole(kDrag);
    if (std::find(std::begin(kDragValues), std::end(kDragValues), v) == std::end(kDragValues))
        add(out, Rule::Drag, e, kDrag, v);
}

void animationFrame(const Entry &e, Out &out)
{
    if (e.type() < 0)
        return;
    const int frames = kGameTypes[size_t(e.type())].frames;
    for (const int column : {kFirstFrame, kLastFrame}) {
        const double frame = e.whole(column);
        // A type without a texture set is drawn from frame 0 all the same.
        if (frame >= std::max(frames, 1))
            add(out, Rule::AnimationFrame, e, column, frame, frames);
    }
}

void alphaZero(const Entry &e, Out &out)
{
    if (e.whole(kAlphaStart) == 0)
        add(out, Rule::AlphaZero, e, kAlphaStart, 0);
}

void storedWidth(const Entry &e, Out &out)
{
    for (int column = 0; column < kColumnCount; ++column) {
        if (!isWholeColumn(column))
            continue;
        const double whole = e.whole(column);
        if (const auto game = wrapped(kColumnMeanings[size_t(column)].stored, whole))
            add(out, Rule::StoredWidth, e, column, whole, *game);
    }
}

void unknownFlags(const Entry &e, Out &out)
{
    unsigned known = 0;
    for (const FlagBit &bit : kFlagBits)
        known |= bit.value;
    if (const unsigned unknown = e.flags() & ~known)
        add(out, Rule::UnknownFlags, e, kFlagsColumn, e.whole(kFlagsColumn), unknown);
}

void flagCombinations(const Entry &e, Out &out)
{
    const unsigned flags = e.flags();
    const auto has = [flags](unsigned bits) { return (flags & bits) != 0; };
    const double value = e.whole(kFlagsColumn);
    if (has(kScreenTrail) && has(kZcheckFirst | kZcheckBump | kZcheckBumpFirst))
        add(out, Rule::ScreenTrailGround, e, kFlagsColumn, value);
    const unsigned trails = flags & (kScreenTrail | kSpeedTrail | kVertTrail);
    if (trails & (trails - 1))
        add(out, Rule::SeveralTrails, e, kFlagsColumn, value);
    if (trails && e.whole(kSpin) != 0)
        add(out, Rule::SpinHidesTrail, e, kSpin, e.whole(kSpin));
    if (has(kZcheckFirst | kZcheckBump) && !(e.row[kGravity] > 0))
        add(out, Rule::GroundNeedsGravity, e, kGravity, e.row[kGravity]);
    if (has(kZcheckBumpFirst) && !has(kZcheckBump))
        add(out, Rule::BumpFirstAlone, e, kFlagsColumn, value);
}

// The types' names, sorted, with their positions, for looking a name up.
struct NamedType
{
    std::string_view name;
    int index;
};

std::array<NamedType, kGameTypeCount> sortedTypes()
{
    std::array<NamedType, kGameTypeCount> types{};
    for (int k = 0; k < kGameTypeCount; ++k)
        types[size_t(k)] = {kGameTypes[size_t(k)].name, k};
    std::sort(types.begin(), types.end(), [](const NamedType &a, const NamedType &b) { return a.name < b.name; });
    return types;
}

void nameElsewhere(const Entry &e, Out &out)
{
    static const std::array<NamedType, kGameTypeCount> types = sortedTypes();
    const QByteArrayView name = e.table.name(e.slot);
    const std::string_view key(name.data(), size_t(name.size()));
    const auto found = std::lower_bound(types.begin(), types.end(), key,
                                        [](const NamedType &a, std::string_view b) { return a.name < b; });
    // A name that is no type's says nothing: the game's own file has names of its own.
    if (found != types.end() && found->name == key && found->index != e.slot - 1)
        add(out, Rule::NameElsewhere, e, -1, e.slot, found->index + 1);
}

// -- File rules.

void fileRules(const ParticleTable &table, const FileFacts *facts, Out &out)
{
    const int entries = table.entryCount();
    if (entries > kGameTypeCount)
        out.push_back({Rule::TooManyEntries, 0, -1, 0, double(entries), kGameTypeCount});
    else if (entries < kGameTypeCount)
        out.push_back({Rule::FewEntries, 0, -1, 0, double(entries), kGameTypeCount});
    if (!facts)
        return;
    if (facts->size > kGameFileLimit)
        out.push_back({Rule::FileTooLarge, 0, -1, 0, double(facts->size), double(kGameFileLimit)});
    for (const auto &[line, length] : facts->longLines)
        out.push_back({Rule::LongLine, 0, -1, line, double(length), double(kGameLineLimit - 1)});
    for (const int line : facts->blankLines)
        out.push_back({Rule::BlankLine, 0, -1, line});
    for (const int line : facts->joinedEmptyLines)
        out.push_back({Rule::JoinedEmptyLine, 0, -1, line});
    for (const int line : facts->indentedSemicolons)
        out.push_back({Rule::IndentedSemicolon, 0, -1, line});
    if (facts->endMarkerLine == 0)
        out.push_back({Rule::NoEndMarker, 0, -1, 0});
    const bool thirdGame = facts->game.entries > 0 && facts->game.of(GameId::Gta3).lines == facts->game.entries;
    if (thirdGame)
        out.push_back({Rule::ThirdGameLayout, 0, -1, facts->entries.front().line, kGameNumbers, kColumnCount});
}

using EntryCheck = void (*)(const Entry &, Out &);

// The entry rules, in the order their findings are listed.
constexpr EntryCheck kEntryChecks[] = {
    longName, writtenLongLine, phantomEntry, fewNumbers, tokenForms, wholeNumberFraction, storedWidth,
    colourVariation, drag, animationFrame, alphaZero, unknownFlags, flagCombinations, nameElsewhere,
};

QString numberText(double value)
{
    return formatDisplay(value);
}

const char *widthTextOf(Stored stored)
{
    switch (stored) {
    case Stored::Unsigned8:
        return "8 Bit (0 bis 255)";
    case Stored::Unsigned16:
        return "16 Bit (0 bis 65535)";
    case Stored::Signed16:
        return "16 Bit (-32768 bis 32767)";
    case Stored::Signed32:
        return "32 Bit";
    case Stored::Float:
        break;
    }
    return "Gleitkomma";
}

} // namespace

const std::array<RuleInfo, 29> kRules = {{
    {Rule::LongLine, Level::Error, true,
     "Die Zeile hat {v} Zeichen; das Spiel liest höchstens {g} Zeichen je Zeile und bricht ab"},
    {Rule::WrittenLongLine, Level::Error, false,
     "Gespeichert wird die Zeile dieses Eintrags {v} Zeichen lang; das Spiel liest höchstens {g} Zeichen je Zeile "
     "und bricht ab"},
    {Rule::LongName, Level::Error, false,
     "Der Name hat {v} Bytes; das Spiel hat Platz für {g} und überschreibt mit dem Rest die Werte dahinter"},
    {Rule::TooManyEntries, Level::Error, false,
     "{v} Einträge; das Spiel kennt {g} Partikeltypen und schreibt jeden weiteren über seine Tabelle hinaus"},
    {Rule::FileTooLarge, Level::Error, true,
     "Die Datei hat {v} Bytes; das Spiel liest sie in einen Speicher von {g} Bytes, der Rest läuft darüber hinaus"},
    {Rule::WrittenFileTooLarge, Level::Error, false,
     "Gespeichert hätte die Datei {v} Bytes; das Spiel liest sie in einen Speicher von {g} Bytes, der Rest läuft "
     "darüber hinaus"},
    {Rule::BlankLine, Level::Error, true,
     "Die Zeile enthält nur Leerzeichen oder Tabulatoren; das Spiel liest sie als Eintrag ohne Namen und kann dabei "
     "abstürzen"},
    {Rule::JoinedEmptyLine, Level::Error, true,
     "Die leere Zeile steht vor einem Kommentar oder einer Leerzeile; das Spiel macht daraus einen Eintrag, und jeder "
     "folgende Typ rückt eine Stelle weiter"},
    {Rule::IndentedSemicolon, Level::Error, true,
     "Vor dem \";\" stehen Leerzeichen; für das Spiel ist die Zeile kein Kommentar, sondern ein Eintrag"},
    {Rule::PhantomEntry, Level::Error, true,
     "Nach der 40. Zahl stehen noch {v} Angaben; das Spiel liest sie als weiteren Eintrag, und jeder folgende Typ "
     "rückt eine Stelle weiter"},
    {Rule::WholeNumberFraction, Level::Warning, false,
     "Das Spiel liest diese Zahl als ganze Zahl: aus {v} wird {g}"},
    {Rule::CommaToken, Level::Warning, true,
     "In der Datei steht die Zahl mit Komma; das Spiel liest nur, was vor dem Komma steht ({g} statt {v}). Speichern "
     "schreibt sie mit Punkt"},
    {Rule::ExponentToken, Level::Warning, true,
     "In der Datei steht die Zahl mit E; das Spiel liest sie als ganze Zahl und nimmt nur, was vor dem E steht"},
    {Rule::FewNumbers, Level::Warning, true,
     "Die Zeile hat nur {v} der {g} Zahlen; die fehlenden sind 0, beim Neuladen im Spiel aber die des vorigen Eintrags"},
    {Rule::ThirdGameLayout, Level::Warning, true,
     "Jede Zeile hat {v} Zahlen, wie die Datei von GTA III; Vice City liest {g}, Streckung, Wind, Erzeugungsweite und "
     "Flags stehen dann an falscher Stelle"},
    {Rule::NoEndMarker, Level::Warning, true,
     "Die Zeile \";the end\" fehlt; ohne sie sucht das Spiel hinter dem Ende der Datei weiter"},
    {Rule::ColourVariation, Level::Warning, false, "Über {g} rechnet das Spiel mit {g}"},
    {Rule::Drag, Level::Warning, false,
     "Nur 0, 50, 80, 90, 95, 96 und 99 wirken; mit {v} bremst der Partikel gar nicht"},
    {Rule::AnimationFrame, Level::Warning, false,
     "Der Texturensatz dieses Typs hat {g} Bild(er); Bild {v} liegt dahinter und zeigt eine fremde Textur"},
    {Rule::AlphaZero, Level::Warning, false, "Mit der Deckkraft 0 wird der Partikel nie gezeichnet"},
    {Rule::StoredWidth, Level::Warning, false, "Das Spiel speichert diese Zahl in {w}: aus {v} wird {g}"},
    {Rule::UnknownFlags, Level::Warning, false, "Gesetzte Bits ohne Bedeutung: {g}"},
    {Rule::ScreenTrailGround, Level::Warning, false,
     "SCREEN_TRAIL zusammen mit ZCHECK_FIRST, ZCHECK_BUMP oder ZCHECK_BUMP_FIRST: beide brauchen dieselben Felder, "
     "eines geht schief; Wachstum und seine Abweichung wirken nicht"},
    {Rule::SeveralTrails, Level::Warning, false,
     "Mehrere Spuren gesetzt; das Spiel zeichnet nur eine: SCREEN_TRAIL vor SPEED_TRAIL vor VERT_TRAIL"},
    {Rule::SpinHidesTrail, Level::Warning, false, "Dreht sich das Sprite, zeichnet das Spiel die Spur nicht"},
    {Rule::GroundNeedsGravity, Level::Warning, false,
     "ZCHECK_FIRST und ZCHECK_BUMP reagieren auf den Boden nur bei einer Schwerkraft über 0"},
    {Rule::BumpFirstAlone, Level::Warning, false, "ZCHECK_BUMP_FIRST bewirkt ohne ZCHECK_BUMP nichts"},
    {Rule::FewEntries, Level::Warning, false,
     "Nur {v} Einträge; die Typen ohne Zeile (ab Stelle {n}) sind im Spiel unsichtbar"},
    {Rule::NameElsewhere, Level::Warning, false,
     "Dieser Name gehört im Spiel dem Typ an Stelle {g}; das Spiel geht nach der Stelle und liest die Zeile als {t}. "
     "Davor wurde wohl eine Zeile eingefügt, entfernt oder verschoben"},
}};

const std::array<GameType, kGameTypeCount> kGameTypes = {{
    {"SPARK", 1}, {"SPARK_SMALL", 1}, {"WATER_SPARK", 1}, {"WHEEL_DIRT", 1}, {"SAND", 1}, {"WHEEL_WATER", 5},
    {"BLOOD", 1}, {"BLOOD_SMALL", 1}, {"BLOOD_SPURT", 1}, {"DEBRIS", 1}, {"DEBRIS2", 1}, {"FLYERS", 1},
    {"WATER", 5}, {"FLAME", 1}, {"FIREBALL", 1}, {"GUNFLASH", 4}, {"GUNFLASH_NOANIM", 4}, {"GUNSMOKE", 0},
    {"GUNSMOKE2", 5}, {"CIGARETTE_SMOKE", 1}, {"SMOKE", 5}, {"SMOKE_SLOWMOTION", 5}, {"DRY_ICE", 5},
    {"TEARGAS", 1}, {"GARAGEPAINT_SPRAY", 5}, {"SHARD", 1}, {"SPLASH", 4}, {"CARFLAME", 1}, {"STEAM", 5},
    {"STEAM2", 1}, {"STEAM_NY", 1}, {"STEAM_NY_SLOWMOTION", 1}, {"GROUND_STEAM", 1}, {"ENGINE_STEAM", 1},
    {"RAINDROP", 1}, {"RAINDROP_SMALL", 1}, {"RAIN_SPLASH", 5}, {"RAIN_SPLASH_BIGGROW", 5}, {"RAIN_SPLASHUP", 2},
    {"WATERSPRAY", 3}, {"WATERDROP", 0}, {"BLOODDROP", 0}, {"EXPLOSION_MEDIUM", 6}, {"EXPLOSION_LARGE", 6},
    {"EXPLOSION_MFAST", 6}, {"EXPLOSION_LFAST", 6}, {"CAR_SPLASH", 4}, {"BOAT_SPLASH", 1}, {"BOAT_THRUSTJET", 5},
    {"WATER_HYDRANT", 4}, {"WATER_CANNON", 5}, {"EXTINGUISH_STEAM", 5}, {"PED_SPLASH", 4}, {"PEDFOOT_DUST", 1},
    {"CAR_DUST", 1}, {"HELI_DUST", 5}, {"HELI_ATTACK", 1}, {"ENGINE_SMOKE", 1}, {"ENGINE_SMOKE2", 1},
    {"CARFLAME_SMOKE", 1}, {"FIREBALL_SMOKE", 1}, {"PAINT_SMOKE", 5}, {"TREE_LEAVES", 1}, {"CARCOLLISION_DUST", 1},
    {"CAR_DEBRIS", 4}, {"BIRD_DEBRIS", 4}, {"HELI_DEBRIS", 4}, {"EXHAUST_FUMES", 1}, {"RUBBER_SMOKE", 5},
    {"BURNINGRUBBER_SMOKE", 1}, {"BULLETHIT_SMOKE", 5}, {"GUNSHELL_FIRST", 1}, {"GUNSHELL", 1},
    {"GUNSHELL_BUMP1", 1}, {"GUNSHELL_BUMP2", 1}, {"ROCKET_SMOKE", 1}, {"TEST", 1}, {"BIRD_FRONT", 4},
    {"SHIP_SIDE", 8}, {"BEASTIE", 1}, {"RAINDROP_2D", 1}, {"HEATHAZE", 0}, {"HEATHAZE_IN_DIST", 0},
}};

const char *storedWidthText(Stored stored)
{
    return widthTextOf(stored);
}

double gameWholeNumber(double value)
{
    if (value == std::trunc(value) || !std::isfinite(value))
        return value;
    // atoi takes the sign and the digits up to the first other character:
    // the point of "1.5", the "E" of "1E-05".
    char text[kMaxNumberText];
    const char *const end = setdataTo(text, value);
    const char *p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    double whole = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p)
        whole = whole * 10 + (*p - '0');
    return negative ? -whole : whole;
}

QString findingText(const Finding &finding)
{
    QString text = QString::fromUtf8(ruleInfo(finding.rule).text);
    text.replace(QLatin1String("{v}"), numberText(finding.value));
    text.replace(QLatin1String("{g}"), numberText(finding.game));
    text.replace(QLatin1String("{n}"), numberText(finding.value + 1));
    if (finding.column >= 0)
        text.replace(QLatin1String("{w}"), QString::fromLatin1(widthTextOf(kColumnMeanings[size_t(finding.column)].stored)));
    text.replace(QLatin1String("{t}"), finding.slot >= 1 && finding.slot <= kGameTypeCount
                                           ? QString::fromLatin1(kGameTypes[size_t(finding.slot - 1)].name)
                                           : QStringLiteral("Eintrag jenseits seiner %1 Typen").arg(kGameTypeCount));
    return text;
}

QString findingPlace(const ParticleTable &table, const Finding &finding)
{
    QStringList parts;
    if (finding.line > 0)
        parts.append(QStringLiteral("Zeile %1").arg(finding.line));
    if (finding.slot > 0 && finding.slot <= table.entryCount())
        parts.append(QStringLiteral("Eintrag %1 (%2)").arg(finding.slot).arg(fromWindows1252(table.name(finding.slot))));
    if (finding.column >= 0)
        parts.append(QString::fromUtf8(kColumns[size_t(finding.column)].group) + QLatin1Char(' ')
                     + QString::fromUtf8(kColumns[size_t(finding.column)].caption));
    return parts.isEmpty() ? QStringLiteral("Datei") : parts.join(QStringLiteral(", "));
}

void checkEntry(const ParticleTable &table, int slot, const FileFacts *facts, std::vector<Finding> &out)
{
    const EntryFacts *entryFacts =
        facts && slot >= 1 && size_t(slot) <= facts->entries.size() ? &facts->entries[size_t(slot - 1)] : nullptr;
    const Entry entry{table, slot, table.row(slot), entryFacts};
    for (const EntryCheck check : kEntryChecks)
        check(entry, out);
}

void checkFile(const ParticleTable &table, const FileFacts *facts, std::vector<Finding> &out)
{
    fileRules(table, facts, out);
}

std::vector<Finding> checkTable(const ParticleTable &table, const FileFacts *facts)
{
    std::vector<Finding> out;
    checkFile(table, facts, out);
    for (int slot = 1; slot <= table.entryCount(); ++slot)
        checkEntry(table, slot, facts, out);
    return out;
}

std::vector<Finding> saveErrors(const ParticleTable &table)
{
    std::vector<Finding> all;
    checkFile(table, nullptr, all);
    for (int slot = 1; slot <= table.entryCount(); ++slot) {
        const Entry entry{table, slot, table.row(slot), nullptr};
        longName(entry, all);
        writtenLongLine(entry, all);
    }
    std::vector<Finding> errors;
    std::copy_if(all.begin(), all.end(), std::back_inserter(errors),
                 [](const Finding &f) { return ruleInfo(f.rule).level == Level::Error; });
    // Measured on the text itself, the size is what the save would write.
    if (const qsizetype size = particleText(table).size(); size > kGameFileLimit)
        errors.push_back({Rule::WrittenFileTooLarge, 0, -1, 0, double(size), double(kGameFileLimit)});
    return errors;
}

} // namespace morvella
