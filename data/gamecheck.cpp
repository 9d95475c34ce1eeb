/*
 * Checks a particle table against what the game would do with it and turns each departure into a
 * Finding, which is later worded in German. For one table line an Entry works out once what the
 * game reads and keeps of the numbers, and a list of small check functions then reads that Entry
 * and appends to a shared vector. Rules on the file as a whole come from the facts the reader
 * gathered, and are left out where there are none. checkTable() runs the file rules and then the
 * entries by slot, while saveErrors() works from the table alone and keeps only errors. Findings
 * carry bare numbers, and findingText() puts them into the patterns of kRules.
 */
#include "gamecheck.h"

#include "codepage.h"
#include "fileaccess.h"
#include "gamehelp.h"
#include "numberforms.h"
#include "texts.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace morvella {

namespace {

// Decimals in this range are written in plain decimal form.
constexpr double kPlainSmallest = 1e-4, kPlainLargest = 1e9;
// The values the game's own file writes for "no drag", beside those that slow a particle.
constexpr int kNoDragValues[] = {0, 1};

// One table line as the entry rules see it, with the game's reading of it worked out once in the
// constructor. It borrows the game, the table and the facts by reference or pointer, so it must
// not outlive them; the callers here build it for one round of checks and drop it.
struct Entry
{
    const Game &game;
    const ParticleTable &table;
    // Counted from 1, as the findings count it; the game's types and the facts of the entries are
    // counted from 0, hence the "slot - 1" at each lookup.
    int slot;
    const Row &row;
    const EntryFacts *facts; // null where the entry's line is not known
    // Null where the table is checked without its file, as before a save. tokenPrefix()
    // dereferences it, so tokenForms() tests it first.
    const FileFacts *file;
    // What atoi makes of the written text, in the columns the game reads with atoi.
    Row wholes{};
    // What the game keeps of each value.
    Row values{};
    // Bit k: column k holds a fraction that atoi drops, or a whole number its width does not hold.
    uint64_t fractions = 0, wrapped = 0;

    // Fills wholes, values and both bit sets in one pass over the columns. The bit sets have 64
    // bits, which is the most columns this can serve.
    Entry(const Game &game, const ParticleTable &table, int slot, const EntryFacts *facts, const FileFacts *file)
        : game(game), table(table), slot(slot), row(table.row(slot)), facts(facts), file(file)
    {
        for (int k = 0; k < kColumnCount; ++k) {
            const Col column = Col(k);
            const ColumnInfo &info = game.columnInfo(column);
            // A column the game reads as a decimal skips this branch: its entry in wholes stays 0
            // and its two bits stay clear, so whole() means something only for whole-number
            // columns.
            if (info.read == GameRead::Whole) {
                const double whole = gameWholeNumber(row[size_t(k)]);
                wholes[size_t(k)] = whole;
                values[size_t(k)] = game.storedValue(column, whole);
                // Written 2.7 and read as 2, the two differ and the column's bit is set; written 2
                // they are equal and it stays clear.
                fractions |= uint64_t(whole != row[size_t(k)]) << k;
                // The stored value is compared with the number after the column's cap, where it
                // has one (most not 0). With a cap of 100, a written 150 that is kept as 100 is
                // thus no loss of width; capping is reported by colours() instead.
                wrapped |= uint64_t(values[size_t(k)] != (info.most != 0 ? std::min(whole, double(info.most)) : whole))
                           << k;
            } else {
                values[size_t(k)] = game.gameValue(column, row[size_t(k)]);
            }
        }
    }
    double raw(Col column) const { return row[size_t(index(column))]; }
    double whole(Col column) const { return wholes[size_t(index(column))]; }
    double value(Col column) const { return values[size_t(index(column))]; }
    // Goes through a signed 64-bit number because turning a negative double straight into an
    // unsigned one is undefined. This way -1 becomes a word with all 32 bits set.
    unsigned flags() const { return unsigned(uint32_t(int64_t(value(Col::Flags)))); }
    bool has(unsigned bits) const { return (flags() & bits) != 0; }
    // The game's type at this place, or null past its types.
    const ParticleType *type() const
    {
        // Entries beyond the game's types are possible in a table, so users of this must expect
        // null.
        return slot >= 1 && slot <= game.typeCount() ? &game.types()[size_t(slot - 1)] : nullptr;
    }
};

using Out = std::vector<Finding>;

// Appends a finding for this entry. A column of -1 means the entry as a whole, and a line of 0
// that its place in the file is not known. `value` and `game` are what the patterns show as {v}
// and {g}, so their order at each call has to suit the text of the rule.
void add(Out &out, Rule rule, const Entry &e, int column, double value, double game = 0)
{
    out.push_back({rule, e.slot, column, e.facts ? e.facts->line : 0, value, game});
}

void add(Out &out, Rule rule, const Entry &e, Col column, double value, double game = 0)
{
    add(out, rule, e, index(column), value, game);
}

// Tells tokenForms() where an E matters: a column read as a decimal takes the exponent, one read
// as a whole number stops before it.
bool isWhole(const Game &game, int column)
{
    return game.columnInfo(Col(column)).read == GameRead::Whole;
}

// Number of decimal digits, 1 for 0. The limit of 20 is tested before the power is compared: after
// 10^19 the next multiplication no longer fits 64 bits, and the wrapped power must not be used.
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
    // The magnitude is tested first because converting a double beyond the range of int64_t is
    // undefined. Below 1e15 the conversion holds, and -250 gives 1 for the sign and 3 digits, 4 in
    // all.
    if (magnitude < 1e15 && value == double(int64_t(value)))
        return sign + digitCount(uint64_t(magnitude));
    if (magnitude >= kPlainSmallest && magnitude < kPlainLargest) {
        // A decimal of up to 6 places is written with those places, its trailing zeros left out.
        const auto millionths = uint64_t(magnitude * 1e6 + 0.5);
        // Only a value that its six places give back exactly has a short form of known length.
        // 0.25 becomes 250000; four trailing zeros leave 2 decimals, so the length is 1 + 1 + 2 =
        // 4.
        if (double(millionths) / 1e6 == magnitude) {
            int decimals = 6;
            // The loop ends because the number is at least 100 here, as kPlainSmallest keeps out
            // anything smaller; for 0 it would run forever.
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
    // After the name come tabs, one fewer for each full 8 characters and at least one: a name of
    // 10 gives 5 - 1 = 4 tabs, one of 40 gives 1. A name that starts with ";" counts one character
    // more.
    qsizetype length = lead + name.size() + std::max<qsizetype>(5 - (lead + name.size()) / 8, 1);
    // Two characters stand between neighbouring numbers, so one gap fewer than there are columns.
    length += 2 * (kColumnCount - 1);
    for (const double value : e.row)
        length += writtenLengthBound(value);
    return length;
}

// A coarser bound than writtenLineBound, from magnitudes alone: 15
// significant digits, a separator, a sign and the zeros after "0,".
qsizetype quickLineBound(const Entry &e)
{
    // The 6 is the most that the extra character and the tabs of writtenLineBound() come to, 1 and
    // 5.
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


// The limit counts one byte more than a name may have, so a name of exactly that size is already
// reported. With a limit of 20, a name of 20 bytes gives the finding 20 against 19.
void longName(const Entry &e, Out &out)
{
    const qsizetype limit = e.game.limits().nameBytes;
    if (e.table.name(e.slot).size() >= limit)
        add(out, Rule::LongName, e, -1, double(e.table.name(e.slot).size()), double(limit - 1));
}

// Looks at the line as a save would write it, not as it stands in the file; that one is LongLine
// in fileRules(). It needs no facts, which lets saveErrors() call it on its own.
void writtenLongLine(const Entry &e, Out &out)
{
    const qsizetype limit = e.game.limits().lineChars;
    // Cheapest test first: the second bound is worked out only when the first reaches the limit,
    // and the text is made only when both do. Were a bound ever smaller than the written line, a
    // line too long would pass unreported, so a change to the writer's format has to be carried
    // into both.
    if (quickLineBound(e) < limit || writtenLineBound(e) < limit)
        return;
    // Rare enough to be measured on the text itself.
    if (const qsizetype length = writtenLineLength(e.table, e.slot); length >= limit)
        add(out, Rule::WrittenLongLine, e, -1, double(length), double(limit - 1));
}

// One finding for each set bit, from the lowest column up. The shift in the loop's condition ends
// it after the highest set bit, and at once when there is none.
void wholeNumberFraction(const Entry &e, Out &out)
{
    for (int column = 0; e.fractions >> column; ++column)
        if ((e.fractions >> column) & 1)
            add(out, Rule::WholeNumberFraction, e, column, e.row[size_t(column)], e.wholes[size_t(column)]);
}

// What the game read of the entry's token in `column`, which had a comma or an E.
double tokenPrefix(const Entry &e, int column)
{
    const int entry = e.slot - 1;
    const auto &prefixes = e.file->tokenPrefixes;
    // The search needs the prefixes sorted by entry and then column, with entries counted from 0.
    const auto found = std::lower_bound(prefixes.begin(), prefixes.end(), std::pair(entry, column),
                                        [](const TokenPrefix &p, std::pair<int, int> key) {
                                            return std::pair(p.entry, p.column) < key;
                                        });
    // Without a stored prefix the table's own value is returned. The caller compares the two,
    // finds them equal and reports nothing.
    return found != prefixes.end() && found->entry == entry && found->column == column ? found->whole
                                                                                         : e.row[size_t(column)];
}

// Reports a token only where the game's number differs from the table's: "1E2" in a whole-number
// column is 100 here and 1 to the game, while "1,0" is 1 to both. A comma is looked at before an
// E, so "1,5E2" gives one finding of this kind, not two.
void tokenForms(const Entry &e, Out &out)
{
    // The two masks are joined so that an entry written without commas and exponents leaves here,
    // before the walk over the columns.
    if (!e.facts || !e.file || !(e.facts->commaTokens | e.facts->exponentTokens))
        return;
    for (int column = 0; column < kColumnCount; ++column) {
        const uint64_t bit = uint64_t(1) << column;
        const double value = e.row[size_t(column)];
        // atof stops at a comma as atoi does: "1,0" is 1 to the game as well, "1,5E2" is 1.
        if (e.facts->commaTokens & bit) {
            if (const double game = tokenPrefix(e, column); game != value)
                add(out, Rule::CommaToken, e, column, value, game);
        } else if ((e.facts->exponentTokens & bit) && isWhole(e.game, column)) {
            if (const double game = tokenPrefix(e, column); game != value)
                add(out, Rule::ExponentToken, e, column, value, game);
        }
    }
}

// Can only be told from the file's line: in the table the missing numbers are zeros like those
// that were written.
void fewNumbers(const Entry &e, Out &out)
{
    if (e.facts && e.facts->numbers < e.game.limits().numbers)
        add(out, Rule::FewNumbers, e, -1, e.facts->numbers, e.game.limits().numbers);
}

// The text names the place after which the surplus begins, so the second number is the game's
// count of numbers per line and the first the count of tokens left over.
void phantomEntry(const Entry &e, Out &out)
{
    if (e.facts && e.facts->tokensBeyond > 0)
        add(out, Rule::PhantomEntry, e, -1, e.facts->tokensBeyond, e.game.limits().numbers);
}

// Takes the number after atoi, not the written one, so that a dropped fraction is not blamed on
// the width. If the game keeps 44 of a 300, the finding says 300 and 44.
void storedWidth(const Entry &e, Out &out)
{
    for (int column = 0; e.wrapped >> column; ++column)
        if ((e.wrapped >> column) & 1)
            add(out, Rule::StoredWidth, e, column, e.wholes[size_t(column)], e.values[size_t(column)]);
}

void colours(const Entry &e, Out &out)
{
    const double most = e.game.columnInfo(Col::ColourVariation).most;
    // Uses whole(), the number before the cap; value() is what the game keeps and would hide that
    // the cap was passed. A cap of 0 means the column has none.
    if (const double v = e.whole(Col::ColourVariation); most != 0 && v > most)
        add(out, Rule::ColourVariation, e, Col::ColourVariation, v, most);
    // Independent of the cap: both findings can come from one entry, since any variation is lost
    // once a fade time is set.
    if (e.value(Col::ColourVariation) != 0 && e.value(Col::ColourFadeTime) != 0)
        add(out, Rule::VariationLost, e, Col::ColourVariation, e.value(Col::ColourVariation),
            e.value(Col::ColourFadeTime));
}

// The game knows a fixed list of numbers that slow a particle. 0 and 1 are let through silently as
// a wish for no drag, while a number such as 85, if it is not in the list, is reported because it
// looks like drag and does nothing.
void drag(const Entry &e, Out &out)
{
    const double v = e.value(Col::Drag);
    const auto is = [v](int known) { return double(known) == v; };
    const std::span<const int> slowing = e.game.dragValues();
    if (std::none_of(slowing.begin(), slowing.end(), is) && std::none_of(std::begin(kNoDragValues), std::end(kNoDragValues), is))
        add(out, Rule::Drag, e, Col::Drag, v);
}

// The frame number picks a texture only while the last frame is not 0; it
// moves only with an animation speed, and never from a first frame above the last.
void animationFrame(const Entry &e, Out &out)
{
    const ParticleType *type = e.type();
    // A type without textures of its own shows the last one drawn, whatever its frame.
    if (!type || type->textures.empty() || e.value(Col::LastFrame) == 0)
        return;
    const double first = e.value(Col::FirstFrame);
    // The highest frame the particle gets to. With first 0, last 5 and a speed it is 5; without a
    // speed it stays 0; with first 4 and last 2 it is 4, as the frame does not go back.
    const double reached = e.value(Col::AnimationSpeed) != 0 ? std::max(first, e.value(Col::LastFrame)) : first;
    const auto frames = double(type->textures.size());
    // Frames count from 0, so with 4 textures frame 4 is already one too far. The finding goes to
    // the first frame if that alone is too high, otherwise to the last.
    if (reached >= frames)
        add(out, Rule::AnimationFrame, e, first >= frames ? Col::FirstFrame : Col::LastFrame, reached, frames);
}

// Where the game divides the amount by the time, an amount smaller than its
// time is a step of 0 in whole numbers: nothing fades.
bool fadesAtAll(const Game &game, double time, double amount)
{
    const bool divided = game.rules().fade == ParticleRules::Fade::DividedEveryFrame;
    // An amount of 3 over 5 frames is 3 ÷ 5 = 0 in whole numbers, so nothing fades; 5 over 5 takes
    // 1 each frame. The time is tested against 0 so that an amount without a time counts as
    // fading, and under the other fade rule any amount but 0 does.
    return amount != 0 && !(divided && time != 0 && std::abs(amount) < std::abs(time));
}

// Treats the fade to black and the alpha fade alike. An amount of 0 is passed over, since no fade
// was asked for; what remains is an amount that the division turns into nothing.
void fades(const Entry &e, Out &out)
{
    for (const auto &[time, amount] : {std::pair(Col::FadeToBlackTime, Col::FadeToBlackAmount),
                                       std::pair(Col::AlphaFadeTime, Col::AlphaFadeAmount)}) {
        const double t = e.value(time), a = e.value(amount);
        if (a != 0 && !fadesAtAll(e.game, t, a))
            add(out, Rule::NoFade, e, amount, a, t);
    }
}

// Gives at most one finding. A start of 0 ends the check, because for a particle that is not drawn
// the remaining questions do not arise.
void alpha(const Entry &e, Out &out)
{
    const double start = e.value(Col::AlphaStart);
    if (start == 0) {
        add(out, Rule::AlphaZero, e, Col::AlphaStart, 0);
        return;
    }
    // Either flag is enough to make the alpha visible, so the note below is only for entries with
    // neither.
    if (e.has(DrawOpaque | DrawDark))
        return;
    const bool fading = fadesAtAll(e.game, e.value(Col::AlphaFadeTime), e.value(Col::AlphaFadeAmount));
    const double amount = e.value(Col::AlphaFadeAmount);
    // The start value comes first; the fade is named only where the start is the full 255 and the
    // fade would really take something off.
    if (start != 255)
        add(out, Rule::AlphaUnseen, e, Col::AlphaStart, start);
    else if (fading)
        add(out, Rule::AlphaUnseen, e, Col::AlphaFadeAmount, amount);
}

void unknownFlags(const Entry &e, Out &out)
{
    // Keeps only the bits the game has no flag for and reports them as one number: flags 21 with
    // known bits 7 leave 16.
    if (const unsigned unknown = e.flags() & ~e.game.knownFlags())
        add(out, Rule::UnknownFlags, e, Col::Flags, e.value(Col::Flags), unknown);
}

// Covers flags that get in each other's way and fields that a trail leaves without effect. The
// tests do not exclude one another, so one entry can give several findings.
void trails(const Entry &e, Out &out)
{
    const double flags = e.value(Col::Flags);
    if (e.has(ScreenTrail) && e.has(ZcheckFirst | ZcheckBump | ZcheckBumpFirst))
        add(out, Rule::ScreenTrailGround, e, Col::Flags, flags);
    // Growth stops under SCREEN_TRAIL only in the rule set that ties growth to speed; in the other
    // the rate goes on working and there is nothing to report.
    if (e.has(ScreenTrail) && e.game.rules().growthBySpeed)
        for (const Col growth : {Col::ExpansionRate, Col::ExpansionRateError})
            if (e.value(growth) != 0)
                add(out, Rule::ScreenTrailGrowth, e, growth, e.value(growth));
    const unsigned trail = e.flags() & (ScreenTrail | SpeedTrail | VertTrail);
    // Taking 1 away and masking clears the lowest set bit, so something is left only when two or
    // more trails are set: 6 & 5 is 4, but 4 & 3 is 0.
    if (trail & (trail - 1))
        add(out, Rule::SeveralTrails, e, Col::Flags, flags);
    if (trail) {
        // A random spin rotates the sprite as a fixed one does. The error column is named only
        // when the fixed spin is 0, which keeps it to one finding.
        const Col spin = e.value(Col::Spin) != 0 ? Col::Spin : Col::RotationRateError;
        if (e.value(spin) != 0)
            add(out, Rule::SpinHidesTrail, e, spin, e.value(spin));
    }
}

// The ground flags depend on the sign of gravity, and the tests are split by it. Gravity 0 counts
// as no fall for FIRST and BUMP but gives no finding for STEP alone.
void ground(const Entry &e, Out &out)
{
    const double gravity = e.value(Col::Gravity);
    if (e.has(ZcheckFirst | ZcheckBump) && !(gravity > 0))
        add(out, Rule::GroundNeedsGravity, e, Col::Gravity, gravity);
    // This needs gravity above 0 and the next test gravity below 0, so an entry gets at most one
    // of the two findings on STEP.
    if (e.has(ZcheckStep) && e.has(ZcheckFirst) && gravity > 0)
        add(out, Rule::StepIgnored, e, Col::Flags, e.value(Col::Flags));
    if (e.has(ZcheckStep) && gravity < 0)
        add(out, Rule::StepWhileRising, e, Col::Gravity, gravity);
    // Without downward gravity the first test has already said that these flags do not react, so
    // the type's own reaction is asked about only for a falling particle. The flag is handed on as
    // the finding's second number, from which the text takes the flag's name and the types that do
    // react.
    if (const ParticleType *type = e.type(); type && gravity > 0) {
        if (e.has(ZcheckFirst) && !(type->groundReaction & ZcheckFirst))
            add(out, Rule::FirstWithoutReaction, e, Col::Flags, e.value(Col::Flags), ZcheckFirst);
        if (e.has(ZcheckBump) && !(type->groundReaction & ZcheckBump))
            add(out, Rule::BumpWithoutReaction, e, Col::Flags, e.value(Col::Flags), ZcheckBump);
    }
    if (e.has(ZcheckBumpFirst) && !e.has(ZcheckBump))
        add(out, Rule::BumpFirstAlone, e, Col::Flags, e.value(Col::Flags));
}

// The particle's angle is a signed 16-bit number; below 0 the circular offset
// reads outside the game's sine table.
void zAngle(const Entry &e, Out &out)
{
    // Without a radius the angle moves nothing, so even a negative one does no harm and is not
    // reported.
    if (e.value(Col::ZRadiusStart) == 0 && e.value(Col::ZRadiusChange) == 0)
        return;
    // Cutting to 16 bits shows the angle as the particle holds it: 40000 becomes 40000 - 65536 =
    // -25536, negative although the number written is not.
    const double start = double(int16_t(uint16_t(int64_t(e.value(Col::ZAngleStart)))));
    // A start that is negative at once is named first. Otherwise a negative change is reported,
    // since it lowers the angle as long as the particle lives.
    if (start < 0)
        add(out, Rule::NegativeZAngle, e, Col::ZAngleStart, e.whole(Col::ZAngleStart), start);
    else if (e.value(Col::ZAngleChange) < 0)
        add(out, Rule::NegativeZAngle, e, Col::ZAngleChange, e.value(Col::ZAngleChange));
}

// The game goes by place, so a known name in another place hints at a shifted line. The type index
// counts from 0: at slot 5 the index 4 is at home, while index 5 is reported as belonging to place
// 6.
void nameElsewhere(const Entry &e, Out &out)
{
    const QByteArrayView name = e.table.name(e.slot);
    // A name that is no type's says nothing: the game's own file has names of its own.
    const int found = e.game.typeIndex(std::string_view(name.data(), size_t(name.size())));
    if (found >= 0 && found != e.slot - 1)
        add(out, Rule::NameElsewhere, e, -1, e.slot, double(found + 1));
}

using EntryCheck = void (*)(const Entry &, Out &);

// The entry rules, in the order their findings are listed.
constexpr EntryCheck kEntryChecks[] = {
    longName, writtenLongLine, phantomEntry, fewNumbers, tokenForms, wholeNumberFraction, storedWidth, colours,
    drag, animationFrame, fades, alpha, unknownFlags, trails, ground, zAngle, nameElsewhere,
};

// -- File rules.

void emptyRuns(const FileFacts &facts, Out &out)
{
    for (const EmptyRun &run : facts.emptyRuns) {
        // Two empty lines make one line of a lone line feed, an entry without a
        // name; one left over joins the next line, which before a comment or
        // blanks makes an entry as well, and before the end marker hides it.
        const bool joinsNext = run.count % 2 != 0
                               && (run.next == EmptyRun::Next::Comment || run.next == EmptyRun::Next::Blanks);
        // A run of 3 before a comment makes 3 / 2 = 1 entry and one more from the line left over,
        // 2 in all. A single empty line before an ordinary entry makes none and is not reported.
        if (const int entries = run.count / 2 + (joinsNext ? 1 : 0); entries > 0)
            out.push_back({Rule::EmptyLinesJoined, 0, -1, run.line, double(run.count), double(entries)});
        if (run.count % 2 != 0 && run.next == EmptyRun::Next::EndMarker)
            out.push_back({Rule::EndMarkerHidden, 0, -1, run.line + run.count - 1, double(run.count)});
    }
}

// Where the file's lines say less or otherwise of its game than the game it
// was read as; nothing where it is checked as the other game.
void gameRules(const Game &game, const GameFacts &facts, Out &out)
{
    // An empty table gives no sign of its game, and one checked on purpose as the other game would
    // only be told what the user already chose.
    if (facts.entries == 0 || facts.game != game.id())
        return;
    const GameFacts::Sign &other = facts.of(facts.otherGame());
    if (facts.mixedLines())
        out.push_back({Rule::MixedLayouts, 0, -1, other.firstLine, double(other.lines),
                       double(otherGame(game).limits().numbers)});
    // The basis travels as a plain number in the finding, and basisText() compares it with the
    // enum again.
    if (facts.basis != GameBasis::Numbers)
        out.push_back({Rule::GameUnclear, 0, -1, 0, double(int(facts.basis))});
    if (facts.namesOfOtherGame())
        out.push_back({Rule::NamesOfOtherGame, 0, -1, other.firstNameLine, double(other.names)});
}

// Findings here have slot 0 and column -1, as they belong to no entry. Called without facts it can
// judge the number of entries only; with facts it goes on to what the file's lines showed.
void fileRules(const Game &game, const ParticleTable &table, const FileFacts *facts, Out &out)
{
    // What the reader did not see, nothing can be said of.
    if (facts && !facts->read)
        return;
    const bool whole = !facts || facts->stoppedAtLine == 0;
    const int entries = table.entryCount();
    // Too many entries are reported even if the reader stopped early, since more lines could only
    // add to them. Too few can be told only when the whole file was read.
    if (entries > game.typeCount())
        out.push_back({Rule::TooManyEntries, 0, -1, 0, double(entries), double(game.typeCount())});
    else if (entries < game.typeCount() && whole)
        out.push_back({Rule::FewEntries, 0, -1, 0, double(entries), double(game.typeCount())});
    if (!facts)
        return;
    const GameLimits &limits = game.limits();
    // As with names and lines, the limit itself is already too much, and the text shows the
    // largest size that still fits.
    if (facts->sizeAsRead >= limits.fileBytes)
        out.push_back({Rule::FileTooLarge, 0, -1, 0, double(facts->sizeAsRead), double(limits.fileBytes - 1)});
    for (const auto &[line, length] : facts->longLines)
        out.push_back({Rule::LongLine, 0, -1, line, double(length), double(limits.lineChars - 1)});
    for (const int line : facts->blankLines)
        out.push_back({Rule::BlankLine, 0, -1, line});
    emptyRuns(*facts, out);
    for (const int line : facts->indentedSemicolons)
        out.push_back({Rule::IndentedSemicolon, 0, -1, line});
    for (const int line : facts->loneCrLines)
        out.push_back({Rule::LoneCarriageReturn, 0, -1, line});
    // If the reader stopped early, the end marker may lie in the part it did not reach, so neither
    // its absence nor the game's signs over the whole file can be judged.
    if (!whole)
        return;
    if (facts->endMarkerLine == 0)
        out.push_back({Rule::NoEndMarker, 0, -1, 0});
    else if (facts->endMarkerUnterminated)
        out.push_back({Rule::EndMarkerUnterminated, 0, -1, facts->endMarkerLine});
    for (const int line : facts->linesAfterEnd)
        out.push_back({Rule::AfterEndMarker, 0, -1, line});
    gameRules(game, facts->game, out);
}

// The one way numbers get into the texts, so that they look the same in all of them.
QString numberText(double value)
{
    return formatDisplay(value);
}

// "{v:ein Bild|# Bilder}": the singular for 1 (or -1), the plural, with "#" for the number, otherwise.
QString counted(const QString &forms, double number)
{
    // The pattern must hold both forms with a bar between them. 0 takes the plural, as every
    // number but 1 and -1 does.
    const qsizetype bar = forms.indexOf(QLatin1Char('|'));
    QString form = std::abs(number) == 1 ? forms.left(bar) : forms.mid(bar + 1);
    return form.replace(QLatin1Char('#'), numberText(number));
}

// Looks for a flag of exactly this value; a bit without a name, or several bits together, is shown
// as a decimal number.
QString flagName(const Game &game, unsigned bit)
{
    for (const FlagBit &flag : game.flagBits())
        if (flag.value == bit)
            return QString::fromLatin1(flag.name);
    return QString::number(bit);
}

// The types that react to the ground flag `bit`: "GUNSHELL_FIRST, GUNSHELL und GUNSHELL_BUMP1".
QString reactingTypes(const Game &game, unsigned bit)
{
    QStringList names;
    for (const ParticleType &type : game.types())
        if (type.groundReaction & bit)
            names.append(QString::fromLatin1(type.name));
    // Handles none and one, where joining gives an empty text or the single name. Past this point
    // there are at least two, so taking off the last leaves something to put before the "und".
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" und ") + last;
}

// By what the file's game was told, where its count of numbers a line did not tell it.
QString basisText(const Game &game, double basis)
{
    const QString name = QString::fromLatin1(game.name());
    // The basis is a whole number that came through a double, which holds it exactly, so comparing
    // for equality is sound. Anything but these two kinds gets the general wording.
    if (basis == int(GameBasis::Names))
        return QStringLiteral("nach den Namen von Typen, die nur %1 kennt").arg(name);
    if (basis == int(GameBasis::Entries))
        return QStringLiteral("da sie so viele Einträge hat, wie %1 Typen kennt (%2)").arg(name).arg(game.typeCount());
    return QStringLiteral("wie jede Datei, die nichts anderes sagt");
}

// "50, 80, 90, 95, 96 und 99"
QString dragValuesText(const Game &game)
{
    QStringList values;
    for (const int value : game.dragValues())
        values.append(QString::number(value));
    // Needs a game with at least two drag values: the last may not be taken from an empty list,
    // and with only one the text would begin with " und ".
    const QString last = values.takeLast();
    return values.join(QStringLiteral(", ")) + QStringLiteral(" und ") + last;
}

} // namespace

// Gives each rule its level and its text. The flag between them is true for the rules found from
// the facts of the file as read and false for those found from the table. The patterns are filled
// by findingText(), so a new placeholder needs a case there. A new rule also needs the array's
// size raised; a size larger than the list would leave entries at the end without a text.
const std::array<RuleInfo, 44> kRules = {{
    {Rule::LongLine, Level::Error, true,
     "Die Zeile hat {v} Zeichen; das Spiel liest höchstens {g} Zeichen je Zeile und bricht ab"},
    {Rule::WrittenLongLine, Level::Error, false,
     "Gespeichert wird die Zeile dieses Eintrags {v} Zeichen lang; das Spiel liest höchstens {g} Zeichen je Zeile "
     "und bricht ab"},
    {Rule::TooManyEntries, Level::Error, false,
     "{v} Einträge; das Spiel kennt {g} Partikeltypen und schreibt jeden weiteren über seine Tabelle hinaus"},
    {Rule::FileTooLarge, Level::Error, true,
     "Die Datei hat {v} Bytes, wie das Spiel sie zählt (CR LF als ein Zeichen); es liest höchstens {g} Bytes, "
     "der Rest läuft über seinen Speicher hinaus"},
    {Rule::WrittenFileTooLarge, Level::Error, false,
     "Gespeichert hätte die Datei {v} Bytes, wie das Spiel sie zählt (CR LF als ein Zeichen); es liest höchstens {g} "
     "Bytes, der Rest läuft über seinen Speicher hinaus"},
    {Rule::BlankLine, Level::Error, true,
     "Die Zeile enthält nur Leerzeichen oder Tabulatoren; das Spiel liest sie als Eintrag ohne Namen und kann dabei "
     "abstürzen"},
    {Rule::EmptyLinesJoined, Level::Error, true,
     "Das Spiel verbindet eine leere Zeile mit der nächsten: aus {v:dieser leeren Zeile|diesen # leeren Zeilen} "
     "macht es {g:einen Eintrag|# Einträge} ohne Namen, und jeder Typ danach rückt um {g:eine Stelle|# Stellen} "
     "weiter"},
    {Rule::EndMarkerHidden, Level::Error, true,
     "Das Spiel verbindet diese leere Zeile mit \";the end\": es erkennt das Ende nicht, liest daraus einen Eintrag "
     "mehr und sucht hinter dem Ende der Datei weiter"},
    {Rule::IndentedSemicolon, Level::Error, true,
     "Vor dem \";\" stehen Leerzeichen; für das Spiel ist die Zeile kein Kommentar, sondern ein Eintrag"},
    {Rule::PhantomEntry, Level::Error, true,
     "Nach der {g}. Zahl stehen noch {v:eine Angabe|# Angaben}; das Spiel liest sie als weiteren Eintrag, und jeder "
     "folgende Typ rückt eine Stelle weiter"},
    {Rule::LongName, Level::Warning, false,
     "Der Name hat {v} Bytes, das Spiel hat Platz für {g}: der Rest überschreibt die Werte dahinter im selben Eintrag "
     "(Erzeugungsweite, Radius und weitere). Die Zahlen der Zeile setzen sie wieder; schaden kann der Name nur, wenn "
     "der Zeile Zahlen fehlen oder er länger als etwa 136 Bytes ist"},
    {Rule::WholeNumberFraction, Level::Warning, false, "Das Spiel liest diese Zahl als ganze Zahl: aus {v} wird {g}"},
    {Rule::CommaToken, Level::Warning, true,
     "In der Datei steht die Zahl mit Komma; das Spiel liest nur, was vor dem Komma steht ({g} statt {v}). Speichern "
     "schreibt sie mit Punkt"},
    {Rule::ExponentToken, Level::Warning, true,
     "In der Datei steht die Zahl mit E; das Spiel liest sie als ganze Zahl nur bis zum ersten Zeichen, das keine "
     "Ziffer ist ({g} statt {v}). Speichern schreibt sie ohne E"},
    {Rule::FewNumbers, Level::Warning, true,
     "Die Zeile hat nur {v} der {g} Zahlen; hier stehen die fehlenden als 0, das Spiel aber lässt ihnen die Werte, "
     "die derselbe Typ zuvor hatte (0 nur beim ersten Laden, nicht beim Neuladen zum Start eines Spiels)"},
    {Rule::MixedLayouts, Level::Warning, true,
     "{v:Diese Zeile hat|# Zeilen haben, die erste hier,} {g} Zahlen wie eine Zeile von {o}; die übrigen Zeilen sind "
     "die von {s}, und so liest und speichert der Editor die ganze Datei"},
    {Rule::GameUnclear, Level::Warning, true,
     "Die Zahlen je Zeile sagen nicht, für welches Spiel die Datei ist: der Editor liest sie als die von {s}, {b}. "
     "Gespeichert wird sie so auch"},
    {Rule::NamesOfOtherGame, Level::Warning, true,
     "{v:Dieser Eintrag trägt den Namen eines Typs, den|# Einträge, der erste hier, tragen Namen von Typen, die} nur "
     "{o} kennt; die Zahlen je Zeile aber sind die von {s}, und so liest der Editor die Datei. Ist sie für {o}, "
     "gehört sie in dessen Ordner"},
    {Rule::NoEndMarker, Level::Warning, true,
     "Die Zeile \";the end\" fehlt; ohne sie sucht das Spiel hinter dem Ende der Datei weiter"},
    {Rule::EndMarkerUnterminated, Level::Warning, true,
     "Nach \";the end\" fehlt der Zeilenumbruch; ohne ihn endet das Spiel hier nicht, sondern sucht hinter dem Ende "
     "der Datei weiter"},
    {Rule::AfterEndMarker, Level::Warning, true,
     "Die Zeile steht nach \";the end\": das Spiel liest sie nicht, und Speichern schreibt sie nicht mit"},
    {Rule::LoneCarriageReturn, Level::Warning, true,
     "Die Zeile endet mit einem Wagenrücklauf (CR) ohne Zeilenvorschub; für das Spiel ist das kein Zeilenende, es "
     "liest diese und die nächste Zeile als eine. Speichern schreibt sie als zwei Zeilen"},
    {Rule::ColourVariation, Level::Warning, false, "Über {g} rechnet das Spiel mit {g}"},
    {Rule::VariationLost, Level::Warning, false,
     "Mit einer Farbüberblendung (Color Fade Time nicht 0) geht die Farbabweichung verloren: das Spiel blendet von "
     "der Startfarbe ohne Abweichung über"},
    {Rule::Drag, Level::Warning, false,
     "Nur {d} bremsen; mit {v} bremst der Partikel gar nicht"},
    {Rule::AnimationFrame, Level::Warning, false,
     "Der Texturensatz dieses Typs hat {g:eine Textur|# Texturen}; der Partikel erreicht die Textur Nummer {v} "
     "(gezählt ab 0), die dahinter liegt: das Spiel zeigt eine fremde Textur oder stürzt ab"},
    {Rule::AlphaZero, Level::Warning, false, "Mit der Deckkraft 0 wird der Partikel nie gezeichnet"},
    {Rule::StoredWidth, Level::Warning, false, "Das Spiel speichert diese Zahl in {w}: aus {v} wird {g}"},
    {Rule::UnknownFlags, Level::Warning, false, "Gesetzte Bits ohne Bedeutung: {g}"},
    {Rule::NoFade, Level::Warning, false,
     "Der Abzug {v} ist kleiner als die Dauer ({g} Bilder): je Bild zieht das Spiel {v} ÷ {g} ab, in ganzen Zahlen 0, "
     "und blendet gar nicht"},
    {Rule::ScreenTrailGround, Level::Warning, false,
     "SCREEN_TRAIL zusammen mit ZCHECK_FIRST, ZCHECK_BUMP oder ZCHECK_BUMP_FIRST: beide brauchen dieselben Felder, "
     "eines geht schief"},
    {Rule::ScreenTrailGrowth, Level::Warning, false,
     "Mit SCREEN_TRAIL wächst der Partikel nicht; dieser Wert wirkt nicht"},
    {Rule::SeveralTrails, Level::Warning, false,
     "Mehrere Spuren gesetzt; das Spiel zeichnet nur eine: SCREEN_TRAIL vor SPEED_TRAIL vor VERT_TRAIL"},
    {Rule::SpinHidesTrail, Level::Warning, false, "Dreht sich das Sprite, zeichnet das Spiel die Spur nicht"},
    {Rule::GroundNeedsGravity, Level::Warning, false,
     "ZCHECK_FIRST und ZCHECK_BUMP reagieren auf den Boden nur bei einer Schwerkraft über 0"},
    {Rule::StepIgnored, Level::Warning, false,
     "ZCHECK_STEP wirkt hier nicht: mit ZCHECK_FIRST und einer Schwerkraft über 0 nimmt das Spiel nur den Boden, den "
     "es beim Entstehen fand"},
    {Rule::StepWhileRising, Level::Warning, false,
     "ZCHECK_STEP wirkt hier nicht: bei einer Schwerkraft unter 0 prüft das Spiel den Boden nie"},
    {Rule::FirstWithoutReaction, Level::Warning, false,
     "Dieser Typ reagiert nicht auf den Boden: mit {f} entsteht er nur über Boden, fällt dann aber hindurch; eine "
     "Reaktion am Boden haben nur {r}"},
    {Rule::BumpWithoutReaction, Level::Warning, false,
     "Dieser Typ reagiert nicht auf den Boden: mit {f} prallen nur {r} ab, dieser fällt hindurch"},
    {Rule::BumpFirstAlone, Level::Warning, false, "ZCHECK_BUMP_FIRST bewirkt ohne ZCHECK_BUMP nichts"},
    {Rule::NegativeZAngle, Level::Warning, false,
     "Mit einem Z-Radius wird der Winkel hier negativ; dann liest das Spiel außerhalb seiner Sinustabelle: eine "
     "falsche Versetzung oder ein Absturz"},
    {Rule::FewEntries, Level::Warning, false,
     "Nur {v:ein Eintrag|# Einträge}; die Typen ohne Zeile (ab Stelle {n}) sind im Spiel unsichtbar"},
    {Rule::NameElsewhere, Level::Warning, false,
     "Dieser Name gehört im Spiel dem Typ an Stelle {g}; das Spiel geht nach der Stelle und liest die Zeile als {t}. "
     "Davor wurde wohl eine Zeile eingefügt, entfernt oder verschoben"},
    {Rule::AlphaUnseen, Level::Note, false,
     "Ohne DRAW_OPAQUE und DRAW_DARK sieht man die Deckkraft nicht: das Spiel zeichnet den Partikel Licht addierend; "
     "Deckkraft 0 beendet ihn nur"},
}};

// Copies the pattern piece by piece and replaces each {key}. v and g are the finding's two
// numbers, also in the form with singular and plural; n, w, t, f, r, d, s, o and b are looked up
// or worked out from the finding and the game. A key that fits no case adds nothing to the text.
QString findingText(const Finding &finding, const Game &game)
{
    const QString pattern = QString::fromUtf8(ruleInfo(finding.rule).text);
    QString text;
    text.reserve(pattern.size() + 32);
    for (qsizetype at = 0; at < pattern.size();) {
        const qsizetype open = pattern.indexOf(QLatin1Char('{'), at);
        const qsizetype close = open < 0 ? -1 : pattern.indexOf(QLatin1Char('}'), open);
        // Without another complete placeholder the rest is copied as it stands, which is also the
        // normal way out of the loop. A placeholder ends at the first closing brace, so its forms
        // may not contain one.
        if (close < 0) {
            text += pattern.mid(at);
            break;
        }
        text += pattern.mid(at, open - at);
        const QString key = pattern.mid(open + 1, close - open - 1);
        const QChar name = key.isEmpty() ? QChar() : key.front();
        const double number = name == QLatin1Char('v') ? finding.value : finding.game;
        // For {g:einen Eintrag|# Einträge} the letter before the colon picks the number, and what
        // follows it goes to counted(). This test comes before the single letters because such a
        // key is longer than one letter.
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
        else if (key == QLatin1String("s"))
            text += QString::fromLatin1(game.name());
        else if (key == QLatin1String("o"))
            text += QString::fromLatin1(otherGame(game).name());
        else if (key == QLatin1String("b"))
            text += basisText(game, finding.value);
        // The only step forward in the loop, which has none in its head.
        at = close + 1;
    }
    return text;
}

// Builds the place from the parts the finding has: line, entry and column. 0, 0 and -1 mean that a
// part is absent, and with none of them the place is the file itself.
QString findingPlace(const ParticleTable &table, const Finding &finding)
{
    QStringList parts;
    if (finding.line > 0)
        parts.append(QStringLiteral("Zeile %1").arg(finding.line));
    // The upper bound keeps a finding from asking the table for the name of an entry it does not
    // have, for example when the table has since become shorter.
    if (finding.slot > 0 && finding.slot <= table.entryCount())
        parts.append(QStringLiteral("Eintrag %1 (%2)").arg(finding.slot).arg(fromWindows1252(table.name(finding.slot))));
    if (finding.column >= 0)
        parts.append(QString::fromUtf8(kColumns[size_t(finding.column)].group) + QLatin1Char(' ')
                     + QString::fromUtf8(kColumns[size_t(finding.column)].caption));
    return parts.isEmpty() ? QStringLiteral("Datei") : parts.join(QStringLiteral(", "));
}

// Appends to `out` and leaves what is in it, so that several entries can share one list. The slot
// must be one the table has, because Entry fetches its row at once.
void checkEntry(const ParticleTable &table, int slot, const FileFacts *facts, std::vector<Finding> &out,
                const Game &game)
{
    if (facts && !facts->read)
        return;
    // Facts are matched to entries by place. A slot beyond them gets null, and the rules that need
    // the written line then stay silent while the others still run.
    const EntryFacts *entryFacts =
        facts && slot >= 1 && size_t(slot) <= facts->entries.size() ? &facts->entries[size_t(slot - 1)] : nullptr;
    const Entry entry(game, table, slot, entryFacts, facts);
    for (const EntryCheck check : kEntryChecks)
        check(entry, out);
}

void checkFile(const ParticleTable &table, const FileFacts *facts, std::vector<Finding> &out, const Game &game)
{
    fileRules(game, table, facts, out);
}

// The file's findings stand first, then those of the entries by rising slot, and within an entry
// in the order of kEntryChecks.
std::vector<Finding> checkTable(const ParticleTable &table, const FileFacts *facts, const Game &game)
{
    std::vector<Finding> out;
    checkFile(table, facts, out, game);
    for (int slot = 1; slot <= table.entryCount(); ++slot)
        checkEntry(table, slot, facts, out, game);
    return out;
}

// What would make the game fail on the file that a save of this table would write. No facts are
// passed, because the state of the old file says nothing about the new one.
std::vector<Finding> saveErrors(const ParticleTable &table, const Game &game)
{
    std::vector<Finding> all;
    checkFile(table, nullptr, all, game);
    // Of the entry rules at error level this is the one that works without facts, so running the
    // others would only produce findings that are filtered out again.
    for (int slot = 1; slot <= table.entryCount(); ++slot)
        writtenLongLine(Entry(game, table, slot, nullptr, nullptr), all);
    std::vector<Finding> errors;
    // Drops what is no error, such as too few entries, which the file rules report even without
    // facts.
    std::copy_if(all.begin(), all.end(), std::back_inserter(errors),
                 [](const Finding &f) { return ruleInfo(f.rule).level == Level::Error; });
    // Measured on the text itself, the size is what the save would write; the
    // game reads each of its CR LF as one byte.
    const QByteArray text = particleText(table);
    // Each line feed stands for a CR LF that the game counts as one byte, so 10000 bytes with 100
    // lines are 9900 to the game. It is pushed after the filter because it is an error already.
    if (const qsizetype size = text.size() - text.count('\n'); size >= game.limits().fileBytes)
        errors.push_back({Rule::WrittenFileTooLarge, 0, -1, 0, double(size), double(game.limits().fileBytes - 1)});
    return errors;
}

// Asks before a save loses lines behind the end marker, and returns whether the save may go on.
// The offered answer is No, so a hasty confirmation keeps the lines.
bool mayDropLinesAfterEnd(const FileFacts &facts, const QString &target, Dialogs &dialogs)
{
    // No question where nothing would be lost: no such lines, a table without a file, a target
    // that does not exist yet, or a different file, since the old one then keeps its lines. The
    // first test looks at linesAfterEnd, so the question below relies on textAfterEnd having at
    // least one line whenever that list is not empty.
    if (facts.linesAfterEnd.empty() || facts.path.isEmpty() || !QFileInfo::exists(target)
        || !sameFile(facts.path, target))
        return true;
    // Comments there go too, so they count with the lines the game would have read.
    const Dialogs::Question question{texts::linesAfterEndQuestion(facts.textAfterEnd.front(),
                                                                  int(facts.textAfterEnd.size())),
                                     texts::partialSaveQuestionTitle(), Dialogs::Buttons::YesNo,
                                     Dialogs::Icon::Information, Dialogs::Answer::No};
    return dialogs.ask(question) == Dialogs::Answer::Yes;
}

} // namespace morvella
