#include "gamecheck.h"

#include "texts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace morvella {

namespace {

// Decimals in this range are written in plain decimal form.
constexpr double kPlainSmallest = 1e-4, kPlainLargest = 1e9;

struct Entry
{
    const Game &game;
    const ParticleTable &table;
    int slot;
    const Row &row;
    const EntryFacts *facts; // null where the entry's line is not known
    const FileFacts *file;
    // What atoi makes of the written text, in the columns the game reads with atoi.
    Row wholes{};
    // What the game keeps of each value.
    Row values{};
    // Bit k: column k holds a fraction that atoi drops, or a whole number its width does not hold.
    uint64_t fractions = 0, wrapped = 0;

    Entry(const Game &game, const ParticleTable &table, int slot, const EntryFacts *facts, const FileFacts *file)
        : game(game), table(table), slot(slot), row(table.row(slot)), facts(facts), file(file)
    {
        for (int k = 0; k < kColumnCount; ++k) {
            const Col column = Col(k);
            const ColumnInfo &info = game.columnInfo(column);
            if (info.read == GameRead::Whole) {
                const double whole = gameWholeNumber(row[size_t(k)]);
                wholes[size_t(k)] = whole;
                values[size_t(k)] = game.storedValue(column, whole);
                fractions |= uint64_t(whole != row[size_t(k)]) << k;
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
    unsigned flags() const { return unsigned(uint32_t(int64_t(value(Col::Flags)))); }
    bool has(unsigned bits) const { return (flags() & bits) != 0; }
    // The game's type at this place, or null past its types.
    const ParticleType *type() const
    {
        return slot >= 1 && slot <= game.typeCount() ? &game.types()[size_t(slot - 1)] : nullptr;
    }
};

using Out = std::vector<Finding>;

void add(Out &out, Rule rule, const Entry &e, int column, double value, double game = 0)
{
    out.push_back({rule, e.slot, column, e.facts ? e.facts->line : 0, value, game});
}

void add(Out &out, Rule rule, const Entry &e, Col column, double value, double game = 0)
{
    add(out, rule, e, index(column), value, game);
}

bool isWhole(const Game &game, int column)
{
    return game.columnInfo(Col(column)).read == GameRead::Whole;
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

// What the writer writes of the entry's line besides its numbers.
qsizetype writtenGaps(const Entry &e)
{
    const auto numbers = qsizetype(e.game.lineColumns().size());
    return writtenNameLength(e.table.name(e.slot)) + qsizetype(kWrittenNumberGap.size()) * (numbers - 1);
}

// At most the length of the entry's line as the writer writes it, without its
// line end; exactly that for lines of whole numbers and short decimals.
qsizetype writtenLineBound(const Entry &e)
{
    qsizetype length = writtenGaps(e);
    for (const Col column : e.game.lineColumns())
        length += writtenLengthBound(e.raw(column));
    return length;
}

// A coarser bound than writtenLineBound, from magnitudes alone: 15
// significant digits, a separator, a sign and the zeros after "0,".
qsizetype quickLineBound(const Entry &e)
{
    qsizetype length = writtenGaps(e);
    for (const Col column : e.game.lineColumns()) {
        const double value = e.raw(column);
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


void longName(const Entry &e, Out &out)
{
    const qsizetype limit = e.game.limits().nameBytes;
    if (e.table.name(e.slot).size() >= limit)
        add(out, Rule::LongName, e, -1, double(e.table.name(e.slot).size()), double(limit - 1));
}

void writtenLongLine(const Entry &e, Out &out)
{
    const qsizetype limit = e.game.limits().lineChars;
    if (quickLineBound(e) < limit || writtenLineBound(e) < limit)
        return;
    // Rare enough to be measured on the text itself.
    if (const qsizetype length = writtenLineLength(e.table, e.slot); length >= limit)
        add(out, Rule::WrittenLongLine, e, -1, double(length), double(limit - 1));
}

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
    const auto found = std::lower_bound(prefixes.begin(), prefixes.end(), std::pair(entry, column),
                                        [](const TokenPrefix &p, std::pair<int, int> key) {
                                            return std::pair(p.entry, p.column) < key;
                                        });
    return found != prefixes.end() && found->entry == entry && found->column == column ? found->whole
                                                                                         : e.row[size_t(column)];
}

void tokenForms(const Entry &e, Out &out)
{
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

void fewNumbers(const Entry &e, Out &out)
{
    if (e.facts && e.facts->numbers < e.game.limits().numbers)
        add(out, Rule::FewNumbers, e, -1, e.facts->numbers, e.game.limits().numbers);
}

void phantomEntry(const Entry &e, Out &out)
{
    if (e.facts && e.facts->tokensBeyond > 0)
        add(out, Rule::PhantomEntry, e, -1, e.facts->tokensBeyond, e.game.limits().numbers);
}

void storedWidth(const Entry &e, Out &out)
{
    for (int column = 0; e.wrapped >> column; ++column)
        if ((e.wrapped >> column) & 1)
            add(out, Rule::StoredWidth, e, column, e.wholes[size_t(column)], e.values[size_t(column)]);
}

void colours(const Entry &e, Out &out)
{
    const double most = e.game.columnInfo(Col::ColourVariation).most;
    if (const double v = e.whole(Col::ColourVariation); most != 0 && v > most)
        add(out, Rule::ColourVariation, e, Col::ColourVariation, v, most);
    if (e.value(Col::ColourVariation) != 0 && e.value(Col::ColourFadeTime) != 0)
        add(out, Rule::VariationLost, e, Col::ColourVariation, e.value(Col::ColourVariation),
            e.value(Col::ColourFadeTime));
}

void drag(const Entry &e, Out &out)
{
    const double v = e.value(Col::Drag);
    const auto is = [v](int known) { return double(known) == v; };
    const std::span<const int> slowing = e.game.dragValues(), none = e.game.noDragValues();
    if (std::none_of(slowing.begin(), slowing.end(), is) && std::none_of(none.begin(), none.end(), is))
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
    const double reached = e.value(Col::AnimationSpeed) != 0 ? std::max(first, e.value(Col::LastFrame)) : first;
    const auto frames = double(type->textures.size());
    if (reached >= frames)
        add(out, Rule::AnimationFrame, e, first >= frames ? Col::FirstFrame : Col::LastFrame, reached, frames);
}

// Where the game divides the amount by the time, an amount smaller than its
// time is a step of 0 in whole numbers: nothing fades.
bool fadesAtAll(const Game &game, double time, double amount)
{
    const bool divided = game.rules().fade == ParticleRules::Fade::DividedEveryFrame;
    return amount != 0 && !(divided && time != 0 && std::abs(amount) < std::abs(time));
}

// A negative amount raises the value, which the game keeps at the most its byte holds.
void fades(const Entry &e, Out &out)
{
    struct Fade
    {
        Col start, time, amount;
    };
    for (const Fade &fade : {Fade{Col::FadeToBlackStart, Col::FadeToBlackTime, Col::FadeToBlackAmount},
                             Fade{Col::AlphaStart, Col::AlphaFadeTime, Col::AlphaFadeAmount}}) {
        const double t = e.value(fade.time), a = e.value(fade.amount);
        if (a != 0 && !fadesAtAll(e.game, t, a))
            add(out, Rule::NoFade, e, fade.amount, a, t);
        else if (const double most = e.game.most(fade.start); a < 0 && e.value(fade.start) == most)
            add(out, Rule::BrightenFromFull, e, fade.amount, a, most);
    }
}

void alpha(const Entry &e, Out &out)
{
    const double start = e.value(Col::AlphaStart);
    if (start == 0) {
        add(out, Rule::AlphaZero, e, Col::AlphaStart, 0);
        return;
    }
    if (e.has(DrawOpaque | DrawDark))
        return;
    const bool fading = fadesAtAll(e.game, e.value(Col::AlphaFadeTime), e.value(Col::AlphaFadeAmount));
    const double amount = e.value(Col::AlphaFadeAmount);
    if (start != e.game.most(Col::AlphaStart))
        add(out, Rule::AlphaUnseen, e, Col::AlphaStart, start);
    else if (fading)
        add(out, Rule::AlphaUnseen, e, Col::AlphaFadeAmount, amount);
}

void unknownFlags(const Entry &e, Out &out)
{
    if (const unsigned unknown = e.flags() & ~e.game.knownFlags())
        add(out, Rule::UnknownFlags, e, Col::Flags, e.value(Col::Flags), unknown);
}

// Whether the spin turns the sprite: where the game keeps the angle in 0 to
// 359, a whole number of turns brings it back to 0 every frame.
bool spinTurns(const Entry &e)
{
    const double spin = e.value(Col::Spin);
    return spin != 0 && !(e.game.rules().spinInRadians && std::fmod(spin, 360) == 0);
}

// Whether the sprite turns, by its spin or its rotation rate error: an error
// of 1 draws 0 (practically always), from 2 on some particles spin.
bool spins(const Entry &e)
{
    return spinTurns(e) || std::abs(e.value(Col::RotationRateError)) >= 2;
}

void spin(const Entry &e, Out &out)
{
    const double spin = e.value(Col::Spin);
    if (spin != 0 && !spins(e))
        add(out, Rule::SpinWrapsToZero, e, Col::Spin, spin);
}

void trails(const Entry &e, Out &out)
{
    const double flags = e.value(Col::Flags);
    // Where the screen trail keeps its last position in the fields of the
    // growth, it keeps it in those of the ground height as well.
    if (e.game.rules().growthBySpeed && e.has(ScreenTrail) && e.has(ZcheckFirst | ZcheckBump | ZcheckBumpFirst))
        add(out, Rule::ScreenTrailGround, e, Col::Flags, flags);
    if (e.has(ScreenTrail) && e.game.rules().growthBySpeed)
        for (const Col growth : {Col::ExpansionRate, Col::ExpansionRateError})
            if (e.value(growth) != 0)
                add(out, Rule::ScreenTrailGrowth, e, growth, e.value(growth));
    const unsigned trail = e.flags() & (ScreenTrail | SpeedTrail | VertTrail);
    if (trail & (trail - 1))
        add(out, Rule::SeveralTrails, e, Col::Flags, flags);
    if (trail && spins(e)) {
        const Col spin = spinTurns(e) ? Col::Spin : Col::RotationRateError;
        add(out, Rule::SpinHidesTrail, e, spin, e.value(spin));
    }
    if (e.has(DrawTop2d) && e.has(SpeedTrail))
        add(out, Rule::Top2dWithoutTrail, e, Col::Flags, flags);
}

void drawing(const Entry &e, Out &out)
{
    const double flags = e.value(Col::Flags);
    if (e.has(DrawOpaque) && e.has(DrawDark))
        add(out, Rule::DarkIgnored, e, Col::Flags, flags);
    if (e.has(Clipout2d) && !e.has(DrawTop2d))
        add(out, Rule::ClipWithoutTop2d, e, Col::Flags, flags);
    if (e.has(CycleAnim) && e.value(Col::AnimationSpeed) == 0)
        add(out, Rule::CycleWithoutSpeed, e, Col::Flags, flags);
}

void lifeSpan(const Entry &e, Out &out)
{
    if (const double life = e.value(Col::LifeSpan); life <= 0)
        add(out, Rule::NoLifeSpan, e, Col::LifeSpan, life);
}

void stretch(const Entry &e, Out &out)
{
    const ParticleType *type = e.type();
    if (!type || !(type->overwritten & PassedStretch))
        return;
    for (const Col column : {Col::StretchX, Col::StretchY})
        if (e.game.hasColumn(column) && e.value(column) != 0)
            add(out, Rule::StretchOverwritten, e, column, e.value(column));
}

void ground(const Entry &e, Out &out)
{
    const double gravity = e.value(Col::Gravity);
    if (e.has(ZcheckFirst | ZcheckBump) && !(gravity > 0))
        add(out, Rule::GroundNeedsGravity, e, Col::Gravity, gravity);
    // Falling, the game looks at ZCHECK_FIRST, else ZCHECK_STEP, else ZCHECK_BUMP.
    if (e.has(ZcheckBump) && e.has(ZcheckFirst | ZcheckStep) && gravity > 0)
        add(out, Rule::BumpNeverDone, e, Col::Flags, e.value(Col::Flags), e.has(ZcheckFirst) ? ZcheckFirst : ZcheckStep);
    if (e.has(ZcheckStep) && e.has(ZcheckFirst) && gravity > 0)
        add(out, Rule::StepIgnored, e, Col::Flags, e.value(Col::Flags));
    if (e.has(ZcheckStep) && gravity < 0)
        add(out, Rule::StepWhileRising, e, Col::Gravity, gravity);
    if (const ParticleType *type = e.type(); type && gravity > 0) {
        if (e.has(ZcheckFirst) && !(type->groundReaction & ZcheckFirst))
            add(out, Rule::FirstWithoutReaction, e, Col::Flags, e.value(Col::Flags), ZcheckFirst);
        if (e.has(ZcheckBump) && !(type->groundReaction & ZcheckBump))
            add(out, Rule::BumpWithoutReaction, e, Col::Flags, e.value(Col::Flags), ZcheckBump);
    }
    if (e.has(ZcheckBumpFirst) && !e.has(ZcheckBump))
        add(out, Rule::BumpFirstAlone, e, Col::Flags, e.value(Col::Flags));
}

// The longest the particle can live, in milliseconds: its life span and the
// most its error shape s adds, 0.9 × s times the life span.
double longestLife(const Entry &e)
{
    const double life = e.value(Col::LifeSpan), shape = e.value(Col::LifeSpanErrorShape);
    return life <= 0 ? 0 : life * (1 + 0.9 * shape);
}

// The particle keeps its angle in kLiveZAngle; below 0 the circular offset
// reads outside the game's sine table. Its steps take it there after enough
// frames, counted at the frame rate the game keeps by default.
void zAngle(const Entry &e, Out &out)
{
    if (e.value(Col::ZRadiusStart) == 0 && e.value(Col::ZRadiusChange) == 0)
        return;
    const double start = wrappedTo(kLiveZAngle, e.value(Col::ZAngleStart));
    if (start < 0) {
        add(out, Rule::NegativeZAngle, e, Col::ZAngleStart, e.whole(Col::ZAngleStart), start);
        return;
    }
    const double step = e.value(Col::ZAngleChange);
    if (step == 0)
        return;
    // The steps until the angle passes the most it holds or goes below 0, each
    // after the frames between steps and one more.
    const double steps = step > 0 ? std::ceil((mostOf(kLiveZAngle) + 1 - start) / step) : std::floor(start / -step) + 1;
    const double frames = steps * (e.value(Col::ZAngleChangeTime) + 1);
    const int rate = e.game.limits().frameRate;
    if (frames * 1000 / rate <= longestLife(e))
        add(out, Rule::ZAngleOverflow, e, Col::ZAngleChange, frames, rate);
}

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
    drag, animationFrame, fades, alpha, unknownFlags, spin, trails, drawing, ground, zAngle, lifeSpan, stretch,
    nameElsewhere,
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
    if (facts.entries == 0 || facts.game != game.id())
        return;
    const GameFacts::Sign &other = facts.of(facts.otherGame());
    if (facts.mixedLines())
        out.push_back({Rule::MixedLayouts, 0, -1, other.firstLine, double(other.lines),
                       double(otherGame(game).limits().numbers)});
    if (facts.basis != GameBasis::Numbers)
        out.push_back({Rule::GameUnclear, 0, -1, 0, double(int(facts.basis))});
    if (facts.namesOfOtherGame())
        out.push_back({Rule::NamesOfOtherGame, 0, -1, other.firstNameLine, double(other.names)});
}

void fileRules(const Game &game, const ParticleTable &table, const FileFacts *facts, Out &out)
{
    // What the reader did not see, nothing can be said of.
    if (facts && !facts->read)
        return;
    const bool whole = !facts || facts->stoppedAtLine == 0;
    const int entries = table.entryCount();
    if (entries > game.typeCount())
        out.push_back({Rule::TooManyEntries, 0, -1, 0, double(entries), double(game.typeCount())});
    else if (entries < game.typeCount() && whole)
        out.push_back({Rule::FewEntries, 0, -1, 0, double(entries), double(game.typeCount())});
    if (!facts)
        return;
    const GameLimits &limits = game.limits();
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
    if (!whole)
        return;
    if (facts->endMarkerLine == 0)
        out.push_back({Rule::NoEndMarker, 0, -1, 0});
    else if (facts->endMarkerUnterminated)
        out.push_back({Rule::EndMarkerUnterminated, 0, -1, facts->endMarkerLine, 0, double(limits.lineChars)});
    for (const int line : facts->linesAfterEnd)
        out.push_back({Rule::AfterEndMarker, 0, -1, line});
    gameRules(game, facts->game, out);
}

} // namespace

const std::array<RuleInfo, kRuleCount> kRules = {{
    {Rule::LongLine, Level::Error, true},
    {Rule::WrittenLongLine, Level::Error, false},
    {Rule::TooManyEntries, Level::Error, false},
    {Rule::FileTooLarge, Level::Error, true},
    {Rule::WrittenFileTooLarge, Level::Error, false},
    {Rule::BlankLine, Level::Error, true},
    {Rule::EmptyLinesJoined, Level::Error, true},
    {Rule::EndMarkerHidden, Level::Error, true},
    {Rule::IndentedSemicolon, Level::Error, true},
    {Rule::PhantomEntry, Level::Error, true},
    {Rule::LongName, Level::Warning, false},
    {Rule::WholeNumberFraction, Level::Warning, false},
    {Rule::CommaToken, Level::Warning, true},
    {Rule::ExponentToken, Level::Warning, true},
    {Rule::FewNumbers, Level::Warning, true},
    {Rule::MixedLayouts, Level::Warning, true},
    {Rule::GameUnclear, Level::Warning, true},
    {Rule::NamesOfOtherGame, Level::Warning, true},
    {Rule::NoEndMarker, Level::Warning, true},
    {Rule::EndMarkerUnterminated, Level::Note, true},
    {Rule::AfterEndMarker, Level::Warning, true},
    {Rule::LoneCarriageReturn, Level::Warning, true},
    {Rule::ColourVariation, Level::Warning, false},
    {Rule::VariationLost, Level::Warning, false},
    {Rule::Drag, Level::Warning, false},
    {Rule::AnimationFrame, Level::Warning, false},
    {Rule::AlphaZero, Level::Warning, false},
    {Rule::StoredWidth, Level::Warning, false},
    {Rule::UnknownFlags, Level::Warning, false},
    {Rule::NoFade, Level::Warning, false},
    {Rule::ScreenTrailGround, Level::Warning, false},
    {Rule::ScreenTrailGrowth, Level::Warning, false},
    {Rule::SeveralTrails, Level::Warning, false},
    {Rule::SpinHidesTrail, Level::Warning, false},
    {Rule::GroundNeedsGravity, Level::Warning, false},
    {Rule::BumpNeverDone, Level::Warning, false},
    {Rule::StepIgnored, Level::Warning, false},
    {Rule::StepWhileRising, Level::Warning, false},
    {Rule::FirstWithoutReaction, Level::Warning, false},
    {Rule::BumpWithoutReaction, Level::Warning, false},
    {Rule::BumpFirstAlone, Level::Warning, false},
    {Rule::NegativeZAngle, Level::Warning, false},
    {Rule::ZAngleOverflow, Level::Warning, false},
    {Rule::ClipWithoutTop2d, Level::Warning, false},
    {Rule::NoLifeSpan, Level::Warning, false},
    {Rule::BrightenFromFull, Level::Warning, false},
    {Rule::FewEntries, Level::Warning, false},
    {Rule::NameElsewhere, Level::Warning, false},
    {Rule::AlphaUnseen, Level::Note, false},
    {Rule::SpinWrapsToZero, Level::Note, false},
    {Rule::StretchOverwritten, Level::Note, false},
    {Rule::DarkIgnored, Level::Note, false},
    {Rule::Top2dWithoutTrail, Level::Note, false},
    {Rule::CycleWithoutSpeed, Level::Note, false},
}};

void checkEntry(const ParticleTable &table, int slot, const FileFacts *facts, std::vector<Finding> &out,
                const Game &game)
{
    if (facts && !facts->read)
        return;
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

std::vector<Finding> checkTable(const ParticleTable &table, const FileFacts *facts, const Game &game)
{
    std::vector<Finding> out;
    checkFile(table, facts, out, game);
    for (int slot = 1; slot <= table.entryCount(); ++slot)
        checkEntry(table, slot, facts, out, game);
    return out;
}

std::vector<Finding> saveErrors(const ParticleTable &table, const Game &game)
{
    std::vector<Finding> all;
    checkFile(table, nullptr, all, game);
    for (int slot = 1; slot <= table.entryCount(); ++slot)
        writtenLongLine(Entry(game, table, slot, nullptr, nullptr), all);
    std::vector<Finding> errors;
    std::copy_if(all.begin(), all.end(), std::back_inserter(errors),
                 [](const Finding &f) { return ruleInfo(f.rule).level == Level::Error; });
    // Measured on the text itself, the size is what the save would write; the
    // game reads each of its CR LF as one byte.
    const QByteArray text = particleText(table);
    if (const qsizetype size = text.size() - text.count('\n'); size >= game.limits().fileBytes)
        errors.push_back({Rule::WrittenFileTooLarge, 0, -1, 0, double(size), double(game.limits().fileBytes - 1)});
    return errors;
}

} // namespace morvella
