/*
 * Tests the checker that tells what the two games make of a particle file, mostly on texts built
 * in memory from fixture files. Helpers change a fixture in one place; findingsOf() then parses
 * the text into a ParticleTable and a FileFacts and hands both to checkTable(). Data slots fill
 * the rows that the test of the same name fetches, rules_data() with rules() being the largest
 * pair. Further tests pin the German texts, the help per column and type, the question asked
 * before lines after ";the end" are dropped, and the size limits of a written file. Slots and
 * reported lines count from 1, but type indices, columns and list indices from 0, so steps of one
 * between them matter throughout.
 */
#include "document.h"
#include "fakedialogs.h"
#include "findingwords.h"
#include "gamecheck.h"
#include "gamehelp.h"
#include "particlefile.h"
#include "particlefileio.h"
#include "texts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace morvella;

// These let the three types travel as columns of a test's data table: addColumn and QFETCH pass
// values through Qt's meta types. The macro has to stand outside any namespace, which is why the
// names are written in full in spite of the using directive.
Q_DECLARE_METATYPE(morvella::Rule)
Q_DECLARE_METATYPE(morvella::Col)
Q_DECLARE_METATYPE(morvella::TypeSpecial)

class TestGameCheck : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs the private slots as tests by itself. A slot whose name ends in _data is not a
    // test: it runs before the slot it is named after and gives it its rows, so the two names have
    // to be changed together.
    void rulesAreIndexedByRule();
    void gameLayoutGivesNoFinding_data();
    void gameLayoutGivesNoFinding();
    void shippedLikeFileGivesOnlyTrueFindings();
    void rules_data();
    void rules();
    void findingsOnlyOfWhatWasRead();
    void placesAndTexts();
    void textsOfTheFilesGame();
    void gameWholeNumbers_data();
    void gameWholeNumbers();
    void gameValues_data();
    void gameValues();
    void textureSets_data();
    void textureSets();
    void typesTheCodeTreatsApart_data();
    void typesTheCodeTreatsApart();
    void helpOfTypes();
    void helpFollowsTheGame_data();
    void helpFollowsTheGame();
    void linesAfterEndAskBeforeASave();
    void linesAfterEndAreCounted_data();
    void linesAfterEndAreCounted();
    void writtenLineAtItsLimit_data();
    void writtenLineAtItsLimit();
    void saveErrors();
};

namespace {

// The game's own layout: its 83 types in order, comments above, ";the end" below.
QByteArray gameFile()
{
    // Opened without QIODevice::Text, so the CR LF pairs arrive as they are in the file. The
    // helpers below count on the CR, and so do the tests that tell the raw size from the size the
    // game reads.
    QFile file(MORVELLA_FIXTURES "/vicecity_layout.cfg");
    // QVERIFY cannot stand here: on failure it returns without a value, which only a void function
    // allows. qFatal ends the whole run instead, since the tests built on the fixture would mean
    // nothing without it.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the fixture vicecity_layout.cfg is missing");
    return file.readAll();
}

// The fixture's lines, split at CR LF; the last element is the empty rest after the final line end.
QByteArrayList gameLines()
{
    // The split is at LF alone, so a line that ended in CR LF keeps its CR as its last byte. Code
    // that changes or adds a line has to leave that CR in place, or the line would end in a bare
    // LF.
    return gameFile().split('\n');
}

// The reverse of the split: the LFs go back between the elements, and the empty last element gives
// the final line end back. Without that element the last line would lose its LF.
QByteArray joined(const QByteArrayList &lines)
{
    return lines.join('\n');
}

// Gives the 0-based index of the line that holds entry `slot`, counted from 1. Findings name lines
// from 1, so the tests add 1 to the result before they compare.
int entryLineIndex(const QByteArrayList &lines, int slot)
{
    int seen = 0;
    // An entry here is a line that is not empty and does not start with a semicolon. The last
    // element is the one that is truly empty; a line holding just a CR would count as an entry, so
    // lines have to be looked up before blank ones are put in.
    for (int k = 0; k < lines.size(); ++k)
        if (!lines[k].startsWith(';') && !lines[k].isEmpty() && ++seen == slot)
            return k;
    // qFatal does not return, so the function needs no value for a slot that is not there, such as
    // 84 in a file of 83 entries.
    qFatal("no entry %d in the fixture", slot);
}

// `text` with tokens of one entry replaced; column -1 is the name.
QByteArray withTokens(const QByteArray &text, int slot, std::initializer_list<std::pair<int, QByteArray>> tokens)
{
    // Works on a copy of the text, so the rows of one data table can each start from the same
    // fixture without seeing one another's changes.
    QByteArrayList lines = text.split('\n');
    QByteArray &line = lines[entryLineIndex(lines, slot)];
    line.chop(1); // the CR
    // Part 0 is the name and part 1 the number of column 0. That holds only while a single tab
    // stands between two tokens; for lines with runs of tabs there is gta3With().
    QByteArrayList parts = line.split('\t');
    // The shift by one makes column -1 the name and column 39 part 40. A token may hold a tab
    // itself: "4\t1" in column 39 gives the line a 41st number, and an empty token leaves two
    // separators with nothing between them.
    for (const auto &[column, token] : tokens)
        parts[column + 1] = token;
    line = parts.join('\t') + '\r';
    return joined(lines);
}

// Starts from Vice City's fixture; the overload above takes a text that has been changed already.
QByteArray withTokens(int slot, std::initializer_list<std::pair<int, QByteArray>> tokens)
{
    return withTokens(gameFile(), slot, tokens);
}

// For the common case of one changed value. Both withTokens() and this count `slot` from 1 and
// `column` from 0, with -1 for the name.
QByteArray withToken(int slot, int column, const QByteArray &token)
{
    return withTokens(slot, {{column, token}});
}

// The fixture with `line` put in before the fixture's line `before` (0-based), or at its end.
QByteArray withLine(int before, const QByteArray &line)
{
    // `line` gets its CR here and its LF from the join. It may hold line ends of its own: "" adds
    // one empty line, "\r\n" adds two and "\r\n\r\n" three.
    QByteArrayList lines = gameLines();
    // A negative place counts from the end of the list. -1 is the index of the empty last element,
    // so the new line lands after the final line end, behind ";the end", and is itself ended by CR
    // LF.
    before = before < 0 ? int(lines.size()) + before : before;
    lines.insert(before, line + '\r');
    return joined(lines);
}

// Takes entries away from the end, 83 first, then 82. The slot has to fall with k because the line
// is looked up anew in the shortened list; asking for 83 a second time would find no such entry
// and end the run.
QByteArray withoutEntries(int count)
{
    QByteArrayList lines = gameLines();
    for (int k = 0; k < count; ++k)
        lines.removeAt(entryLineIndex(lines, 83 - k));
    return joined(lines);
}

// Puts an entry directly after the 83rd, which is before ";the end". Added at the end of the text
// instead, it would be a line after the end marker and test another rule.
QByteArray fixtureWithEntryLine(const QByteArray &entry)
{
    return withLine(entryLineIndex(gameLines(), 83) + 1, entry);
}

// GTA III's own layout: its 68 types in order, 37 numbers a line.
QByteArray gta3File()
{
    QFile file(MORVELLA_FIXTURES "/gta3_layout.cfg");
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the fixture gta3_layout.cfg is missing");
    return file.readAll();
}

// GTA III's file with values of one entry replaced, by the editor's column;
// its lines separate the name by several tabs.
QByteArray gta3With(int slot, std::initializer_list<std::pair<Col, QByteArray>> values)
{
    // Values are named by Col, not by their place in the line, because this file's lines leave out
    // some of the editor's columns. columnInfo().position gives the place among the 37 numbers,
    // and the name in front shifts it by one.
    QByteArrayList lines = gta3File().split('\n');
    QByteArray &line = lines[entryLineIndex(lines, slot)];
    // simplified() turns each run of white space into one space and drops the CR at the end, so
    // the split gives the name and the numbers without empty parts between them.
    QByteArrayList parts = line.simplified().split(' ');
    // Only columns this game has may be named here: its lines have no number for WindFactor, for
    // instance, so there is no part to replace.
    for (const auto &[column, token] : values)
        parts[gta3().columnInfo(column).position + 1] = token;
    // The changed line comes back with single tabs, and the CR that simplified() took away is put
    // back. The other lines keep their runs of tabs.
    line = parts.join('\t') + '\r';
    return joined(lines);
}

// Replaces the bytes up to the first tab and keeps the tabs behind them, so the numbers stay apart
// from the new name whatever its length.
QByteArray gta3WithName(int slot, const QByteArray &name)
{
    QByteArrayList lines = gta3File().split('\n');
    QByteArray &line = lines[entryLineIndex(lines, slot)];
    line.replace(0, line.indexOf('\t'), name);
    return joined(lines);
}

// GTA III's file with the last `count` entries left out, or `count` more at its end.
QByteArray gta3WithEntries(int more)
{
    // The sign of `more` decides: -1 leaves out one entry, 1 adds one and 0 returns the file as it
    // is. At most one of the two loops runs.
    QByteArrayList lines = gta3File().split('\n');
    // Looked up once, before the list changes. Removing last, last - 1 and so on is right only if
    // the final entries stand on lines that follow one another, without a comment between them.
    const int last = entryLineIndex(lines, 68);
    for (int k = 0; k < -more; ++k)
        lines.removeAt(last - k);
    // Added entries have 37 numbers like the others, so their number per line gives no finding of
    // its own and does not blur which game the file is for.
    for (int k = 0; k < more; ++k)
        lines.insert(last + 1, "EXTRA" + QByteArray("\t1").repeated(37) + '\r');
    return joined(lines);
}

// The path a loaded file takes: parse, note the facts of the raw text, then check both. The table
// belongs to the caller because a finding holds only slot and column; names, places and the file's
// game are looked up in the table afterwards, so it must stay unchanged until then.
std::vector<Finding> findingsOf(const QByteArray &text, ParticleTable &table)
{
    // The tests use one table for many texts. Without the reset, entries or the game of the text
    // before could show up in the next result.
    table.reset();
    Row rowBuffer{};
    FileFacts facts;
    readParticleText(table, rowBuffer, text, &facts);
    // Passing the facts brings in the rules about the raw file, such as blank lines or a lone CR,
    // which the parsed table no longer shows. Called without them, checkTable() judges the table
    // as a save would write it.
    return checkTable(table, &facts);
}

// The byte count of `text` once its CR LF became LF, as the game reads it.
qsizetype asRead(const QByteArray &text)
{
    // Each pair loses one byte: a text of 10 bytes with two CR LF counts as 8. A CR without an LF
    // is still counted.
    return text.size() - text.count("\r\n");
}

// Made for failure messages: a test that found the wrong rules shows what it did find, one finding
// a line.
QString listed(const ParticleTable &table, const std::vector<Finding> &findings)
{
    QStringList lines;
    for (const Finding &f : findings)
        lines.append(findingLine(table, f));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void TestGameCheck::rulesAreIndexedByRule()
{
    // A rule's number is used as its index in the table, so a rule added to the enumeration needs
    // its entry at the same place. The first entry out of step fails here instead of giving some
    // other rule's level or text.
    for (size_t k = 0; k < kRules.size(); ++k)
        QCOMPARE(int(kRules[k].rule), int(k));
}

// The game's own file must show no error, and these, laid out like it with
// game-like values, show no warning either, each checked by its game's rules;
// their notes are the true ones of their values.
void TestGameCheck::gameLayoutGivesNoFinding_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("gta3");
    QTest::addColumn<QList<int>>("notes"); // the rules of the notes, in order

    // The rules travel as int because the test compares them in a QList<int>, where -1 can stand
    // for anything that is not a note.
    const int dark = int(Rule::DarkIgnored), cycle = int(Rule::CycleWithoutSpeed);
    // An empty list means no finding whatever for Vice City's layout, so the rules tests can
    // change one value in it and know that what appears comes from that change.
    QTest::newRow("Vice City") << gameFile() << false << QList<int>{};
    // DRAW_DARK beside DRAW_OPAQUE in eleven lines, CYCLE_ANIM without a speed in two.
    QTest::newRow("GTA III") << gta3File() << true
                             << QList<int>{cycle, dark, dark, dark, dark, dark, dark, dark, dark, dark, dark, dark, cycle};
}

void TestGameCheck::gameLayoutGivesNoFinding()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, gta3);
    QFETCH(QList<int>, notes);

    // The game's function needs its namespace here because the fetched bool of the same name hides
    // it.
    const Game &game = gta3 ? morvella::gta3() : viceCity();
    ParticleTable table;
    const std::vector<Finding> findings = findingsOf(text, table);
    // Compares addresses: gameOf() has to return the very object that viceCity() or gta3()
    // returns, not merely one with equal contents. It also shows that the reader told the game
    // from the text alone.
    QCOMPARE(&gameOf(table.game()), &game);
    QCOMPARE(table.entryCount(), game.typeCount());
    // The slot goes from 1 and the type list from 0, so slot 1 is compared with types()[0]. An
    // entry's type follows from its place, which is why the order counts and not just the set of
    // names.
    for (int slot = 1; slot <= game.typeCount(); ++slot)
        QCOMPARE(table.name(slot), game.types()[size_t(slot - 1)].name);
    QList<int> found;
    // A warning or an error is put in as -1, a value that no expected list holds, so it makes the
    // comparison fail even where the number of findings happens to be right.
    for (const Finding &f : findings)
        found.append(ruleInfo(f.rule).level == Level::Note ? int(f.rule) : -1);
    QVERIFY2(found == notes, qPrintable(listed(table, findings)));
    // Keeps a fixture that shrank to a few short lines from passing as the game's layout.
    QVERIFY(text.size() > 10'000);
}

// Holds the rules to values that look odd but are common in such a file. A rule made stricter
// shows here as a finding too many, one made looser as a finding that is missing.
void TestGameCheck::shippedLikeFileGivesOnlyTrueFindings()
{
    // Shaped like the file the game ships: drag 1 for "none" in many lines,
    // frame numbers past a set where the last frame is 0, DEBRIS at frame 1
    // of its two textures, no texture set of its own for GUNSMOKE and HEATHAZE.
    QFile file(MORVELLA_FIXTURES "/vicecity_shipped_like.cfg");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.size() > 10'000);
    ParticleTable table;
    const std::vector<Finding> findings = findingsOf(text, table);
    QCOMPARE(table.entryCount(), 83);
    // More line ends than entries means that the comments around them are there too; the check is
    // of a whole file, not of bare entry lines.
    QVERIFY(std::count(text.begin(), text.end(), '\n') > 83);

    struct Expected
    {
        Rule rule;
        int slot;
        Col column;
    };
    // Slots count from 1, so DEBRIS is 10 here while its type index in textureSets_data() is 9.
    // The order of the list does not matter: each item is searched for by rule, slot and column
    // together.
    const Expected expected[] = {
        {Rule::SpinHidesTrail, 1, Col::RotationRateError},     // SPARK: the rotation error spins it
        {Rule::VariationLost, 3, Col::ColourVariation},       // WATER_SPARK: a variation with a colour fade
        {Rule::AlphaUnseen, 14, Col::AlphaStart},             // FLAME: alpha 200, drawn adding light
        {Rule::AlphaUnseen, 28, Col::AlphaFadeAmount},        // CARFLAME: an alpha fade, drawn adding light
        {Rule::FirstWithoutReaction, 41, Col::Flags},         // WATERDROP: ZCHECK_FIRST, falls through
        {Rule::NoFade, 48, Col::AlphaFadeAmount},             // BOAT_SPLASH: 10 over 20 frames fades nothing
        {Rule::CycleWithoutSpeed, 10, Col::Flags},            // DEBRIS: a loop of an animation without speed
        {Rule::StretchOverwritten, 82, Col::StretchY},        // HEATHAZE: the game sets its stretch itself
    };
    QString missing;
    // Collects what is missing rather than stopping at the first, so that one run names all the
    // expected findings that a changed rule has lost.
    for (const Expected &e : expected) {
        const bool found = std::any_of(findings.begin(), findings.end(), [&e](const Finding &f) {
            return f.rule == e.rule && f.slot == e.slot && f.column == index(e.column);
        });
        if (!found)
            missing += QStringLiteral("rule %1 at %2/%3 not found\n").arg(int(e.rule)).arg(e.slot).arg(index(e.column));
    }
    // This and the count below belong together. The first shows that the expected findings are
    // there; since the items differ from one another, an equal count then leaves no room for an
    // extra one.
    QVERIFY2(missing.isEmpty(), qPrintable(missing + listed(table, findings)));
    QVERIFY2(findings.size() == std::size(expected), qPrintable(listed(table, findings)));
    // Four of them are notes: neither marked nor counted.
    QCOMPARE(std::count_if(findings.begin(), findings.end(),
                           [](const Finding &f) { return ruleInfo(f.rule).level == Level::Note; }),
             4);
}

void TestGameCheck::rules_data()
{
    // The first three columns are needed in each row. The other four have a value that means "not
    // looked at", so a row about a rule that must not fire can stop after `found`.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("slot");   // where the finding is; -1: not looked at
    QTest::addColumn<int>("column"); // -2: not looked at
    QTest::addColumn<int>("line");   // -1: not looked at
    QTest::addColumn<double>("game"); // what the game makes of it; NaN: not looked at

    const QByteArrayList lines = gameLines();
    // Taken from the unchanged fixture and 0-based. A line put in at firstEntry + 1 comes after
    // the first entry and is line firstEntry + 2 as findings count them.
    const int firstEntry = entryLineIndex(lines, 1);
    // `game` cannot use -1 as its "not looked at" value, as the other columns do, because -1 is
    // itself an expected result of some rows. NaN equals no number, so it is free for this.
    const auto row = [](const char *name, const QByteArray &text, Rule rule, bool found, int slot = -1,
                           int column = -2, int line = -1, double game = std::numeric_limits<double>::quiet_NaN()) {
        QTest::newRow(name) << text << rule << found << slot << column << line << game;
    };
    // Turns a Col into the plain number that the column holds; the rows written with bare numbers
    // mean the same indices.
    const auto at = [](Col column) { return index(column); };
    // Slot 5 (SAND) is a plain type with DRAW_OPAQUE; slot 79 SHIP_SIDE has 8
    // textures, slot 18 GUNSMOKE none, slot 10 DEBRIS two.
    const int plain = 5, shipSide = 79, gunsmoke = 18, debris = 10, blood = 7, gunshell = 73;
    // 1-based, ready to compare with a finding's line.
    const int lineOfPlain = entryLineIndex(lines, plain) + 1;
    // The last element is the empty rest after the final line end, so the marker is the one before
    // it. This index is 0-based: the marker is line endMarker + 1, and a line added behind it
    // endMarker + 2.
    const int endMarker = int(lines.size()) - 2;

    // Errors.
    row("line of 500", withLine(1, ';' + QByteArray(499, 'x')), Rule::LongLine, true, 0, -1, 2);
    // The CR and LF do not count towards the length. A semicolon and 498 letters make 499, which
    // still passes; one letter more makes 500, which does not.
    row("line of 499", withLine(1, ';' + QByteArray(498, 'x')), Rule::LongLine, false);
    row("84 entries", fixtureWithEntryLine("EXTRA 1"), Rule::TooManyEntries, true, 0);
    row("83 entries", gameFile(), Rule::TooManyEntries, false);
    {
        // The game counts each CR LF as one byte: the raw file is larger.
        const QByteArray text = gameFile();
        // The line adds the pad and one byte for its line end. A semicolon and 55 000 - size - 3
        // dashes are 55 000 - size - 2 bytes; with the line end the file comes to 54 999 as read.
        // The row with one more dash reaches 55 000 exactly. The pad may well be too long a line
        // as well, but rules() looks only for the rule that its row names.
        const QByteArray pad = ";" + QByteArray(55'000 - asRead(text) - 3, '-');
        row("55 000 bytes as the game reads them", withLine(1, pad + '-'), Rule::FileTooLarge, true, 0, -1, -1, 54'999);
        row("54 999 bytes as the game reads them, more in the file", withLine(1, pad), Rule::FileTooLarge, false);
    }
    // One space is enough to make a line blank. The row below, with nothing before the CR, is the
    // other case: an empty line falls under the rule for joined lines, not under this one.
    row("a blank line", withLine(firstEntry + 1, " "), Rule::BlankLine, true, 0, -1, firstEntry + 2);
    row("an empty line before an entry", withLine(firstEntry + 1, ""), Rule::BlankLine, false);
    // The number at the end is how many nameless entries arise. The rows fit one picture: an empty
    // line is read together with the line after it. Before an entry that does no harm; before a
    // comment it makes one entry, since the semicolon no longer stands first. Two empty lines make
    // one entry between them; three before an entry also make one, as the third joins the entry;
    // three before a comment make two.
    row("an empty line before a comment", withLine(1, ""), Rule::EmptyLinesJoined, true, 0, -1, 2, 1);
    row("an empty line before an entry is joined harmlessly", withLine(firstEntry + 1, ""), Rule::EmptyLinesJoined,
        false);
    row("two empty lines before an entry", withLine(firstEntry + 1, "\r\n"), Rule::EmptyLinesJoined, true, 0, -1,
        firstEntry + 2, 1);
    row("three empty lines before an entry", withLine(firstEntry + 1, "\r\n\r\n"), Rule::EmptyLinesJoined, true, 0,
        -1, firstEntry + 2, 1);
    row("three empty lines before a comment", withLine(1, "\r\n\r\n"), Rule::EmptyLinesJoined, true, 0, -1, 2, 2);
    // A single empty line is read together with ";the end", so the marker is no longer seen. With
    // two, they pair up with each other and the marker stands alone again, at the price of one
    // nameless entry, as the two rows after this one expect.
    row("an empty line before ;the end", withLine(endMarker, ""), Rule::EndMarkerHidden, true, 0, -1, endMarker + 1);
    row("two empty lines before ;the end", withLine(endMarker, "\r\n"), Rule::EndMarkerHidden, false);
    row("two empty lines before ;the end make an entry", withLine(endMarker, "\r\n"), Rule::EmptyLinesJoined, true,
        0, -1, endMarker + 1, 1);
    // Only a semicolon in the first place makes a comment. With a space before it the line is read
    // as an entry, and the finding points at that line.
    row("an indented ;", withLine(1, " ;x 1"), Rule::IndentedSemicolon, true, 0, -1, 2);
    row("a ; at the start", withLine(1, ";x 1"), Rule::IndentedSemicolon, false);
    // Column 39 holds the last of the 40 numbers, so the token with a tab in it adds a 41st. The
    // tab alone, in the next row, adds nothing: what counts is a further token, not white space at
    // the end.
    row("41 numbers", withToken(plain, 39, "4\t1"), Rule::PhantomEntry, true, plain, -1, lineOfPlain);
    row("40 numbers", withToken(plain, 39, "4\t"), Rule::PhantomEntry, false);

    // Warnings from the raw file.
    row("name of 20 bytes", withToken(plain, -1, QByteArray(20, 'N')), Rule::LongName, true, plain, -1, -1, 19);
    // 19 bytes is the longest name that passes. The row above has 20 and expects 19 as what the
    // game has room for.
    row("name of 19 bytes", withToken(plain, -1, QByteArray(19, 'N')), Rule::LongName, false);
    // Emptying the last token leaves its tab in front of the CR. The replace takes the tab away as
    // well, so the line ends right after its 39th number.
    row("39 numbers", withToken(plain, 39, QByteArray()).replace("\t\r", "\r"), Rule::FewNumbers, true, plain, -1,
        lineOfPlain);
    // Reading stops at the comma, so 1,5 becomes 1, and 1,5E2 becomes 1 as well, because the
    // exponent is never reached. In 1,0 only a zero is cut off and nothing is reported.
    row("a comma", withToken(plain, 8, "1,5"), Rule::CommaToken, true, plain, 8, -1, 1);
    row("a comma before an E", withToken(plain, 8, "1,5E2"), Rule::CommaToken, true, plain, 8, -1, 1);
    row("a comma before a 0", withToken(plain, 8, "1,0"), Rule::CommaToken, false);
    // A whole number is read up to the first character that is not a digit: 1e2 gives 1, not 100.
    // A decimal column understands the exponent, so the same token is no finding there.
    row("an E in a whole number", withToken(plain, 0, "1e2"), Rule::ExponentToken, true, plain, 0, -1, 1);
    row("an E in a decimal", withToken(plain, 8, "1e2"), Rule::ExponentToken, false);
    // One space after the marker is enough to make it an ordinary comment. The finding belongs to
    // the file as a whole, hence slot 0 and no line.
    row("no end marker", withLine(-1, "").replace(";the end", ";the end "), Rule::NoEndMarker, true, 0);
    {
        // Cutting two bytes takes the final CR LF, so the text ends with the last letter of the
        // marker. The marker still ends the reading; the rule is about the line end that is not
        // there.
        const QByteArray text = gameFile();
        row(";the end as the last bytes", text.chopped(2), Rule::EndMarkerUnterminated, true, 0, -1, endMarker + 1);
        row(";the end and a line end", text, Rule::EndMarkerUnterminated, false);
    }
    // Only entries count here. A comment behind the marker says nothing to the game in either
    // case, so the next row expects no finding.
    row("an entry after ;the end", withLine(-1, "EXTRA 1 2 3"), Rule::AfterEndMarker, true, 0, -1, endMarker + 2);
    row("a comment after ;the end", withLine(-1, ";EXTRA 1 2 3"), Rule::AfterEndMarker, false);
    {
        // Finds the line by the LF before its name, then turns the CR LF at its end into a CR.
        // Without the LF the next entry runs on in the same line, so the finding names SAND's
        // line.
        QByteArray loneCr = gameFile();
        const qsizetype cut = loneCr.indexOf("\r\n", loneCr.indexOf("\nSAND"));
        row("a lone CR", loneCr.replace(cut, 2, "\r"), Rule::LoneCarriageReturn, true, 0, -1, lineOfPlain);
        row("CR LF", gameFile(), Rule::LoneCarriageReturn, false);
    }
    row("no line of 37", gameFile(), Rule::MixedLayouts, false);
    {
        // Cuts SAND's line out, without its CR LF, and puts back 38 parts: the name and 37
        // numbers. One such line among the others of 40 does not change the file's game; it is
        // reported as the odd one, with its 37.
        QByteArray text = gameFile();
        const qsizetype start = text.indexOf("\nSAND\t") + 1;
        const qsizetype end = text.indexOf("\r\n", start);
        QByteArrayList parts = text.mid(start, end - start).split('\t');
        text.replace(start, end - start, parts.mid(0, 38).join('\t'));
        row("one line of GTA III's 37 numbers", text, Rule::MixedLayouts, true, 0, -1, lineOfPlain, 37);
    }
    row("Vice City's lines tell the game", gameFile(), Rule::GameUnclear, false);
    {
        // Three numbers a line are neither 37 nor 40, and the name TYPE belongs to neither game,
        // so nothing in the text tells which game it is for.
        QByteArray shortLines;
        for (int k = 0; k < 83; ++k)
            shortLines += "TYPE 1 2 3\r\n";
        row("83 short lines", shortLines, Rule::GameUnclear, true, 0);
    }
    // One name that only the other game knows is not enough against the file's own names. GTA
    // III's rows further down show when it tips.
    row("BOAT_WAKE among Vice City's names", withToken(plain, -1, "BOAT_WAKE"), Rule::NamesOfOtherGame, false);

    // Warnings from the values.
    row("a fraction in a whole number", withToken(plain, 0, "1.5"), Rule::WholeNumberFraction, true, plain, 0);
    // What counts is whether something is lost: 1.5 in a whole number becomes 1, while 1.0 there
    // keeps its value and passes, as does 1.5 in a decimal column.
    row("a fraction in a decimal", withToken(plain, 8, "1.5"), Rule::WholeNumberFraction, false);
    row("1.0 in a whole number", withToken(plain, 0, "1.0"), Rule::WholeNumberFraction, false);
    // The limit works only from above. 101 is brought down to 100, but -1 is below it, is left
    // alone and then stored in 8 unsigned bits, where it is 255; that is why the row for -1
    // expects the rule for stored widths instead.
    row("colour variation 101", withToken(plain, 3, "101"), Rule::ColourVariation, true, plain, 3, -1, 100);
    row("colour variation 100", withToken(plain, 3, "100"), Rule::ColourVariation, false);
    row("colour variation -1 wraps", withToken(plain, 3, "-1"), Rule::StoredWidth, true, plain, 3, -1, 255);
    row("colour variation 0", withToken(plain, 3, "0"), Rule::StoredWidth, false);
    // The two values are each fine alone. The variation is lost only when column 7, the colour
    // fade time, is above 0 as well, and the finding points at the variation.
    row("a variation with a colour fade", withTokens(plain, {{3, "1"}, {7, "1"}}), Rule::VariationLost, true, plain, 3);
    row("a variation without a colour fade", withTokens(plain, {{3, "1"}, {7, "0"}}), Rule::VariationLost, false);
    row("drag 51", withToken(plain, 27, "51"), Rule::Drag, true, plain, 27);
    // The values reported are not simply those outside a range: 51 and -1 are found, but 2 is too,
    // while 0, 1 and 50 are not.
    row("drag 50", withToken(plain, 27, "50"), Rule::Drag, false);
    row("drag 2", withToken(plain, 27, "2"), Rule::Drag, true, plain, 27);
    row("drag 1, the game's own none", withToken(plain, 27, "1"), Rule::Drag, false);
    row("drag 0", withToken(plain, 27, "0"), Rule::Drag, false);
    row("drag -1", withToken(plain, 27, "-1"), Rule::Drag, true, plain, 27);
    // Sets the three values that decide together which frames a type shows, so a row does not
    // depend on what the fixture has in the others.
    const auto frames = [](int slot, const char *speed, const char *first, const char *last) {
        return withTokens(slot, {{index(Col::AnimationSpeed), speed}, {index(Col::FirstFrame), first},
                                 {index(Col::LastFrame), last}});
    };
    // Frames count from 0, so 8 textures allow 0 to 7. The last frame matters only if the
    // animation runs: with a speed of 0 it is never reached. The first frame is shown at any
    // speed, so 8 is wrong there even without animation. With a last frame of 0 nothing is
    // reported, not even for a first frame past the set.
    row("last frame 8 of 8, animated", frames(shipSide, "1", "0", "8"), Rule::AnimationFrame, true, shipSide,
        at(Col::LastFrame), -1, 8);
    row("last frame 7 of 8, animated", frames(shipSide, "1", "0", "7"), Rule::AnimationFrame, false);
    row("last frame 8 of 8, never reached", frames(shipSide, "0", "0", "8"), Rule::AnimationFrame, false);
    row("first frame 8 of 8, shown", frames(shipSide, "0", "8", "1"), Rule::AnimationFrame, true, shipSide,
        at(Col::FirstFrame));
    row("first frame 8 of 8 above the last, animated", frames(shipSide, "1", "8", "1"), Rule::AnimationFrame, true,
        shipSide, at(Col::FirstFrame));
    row("first frame 8 of 8, last frame 0", frames(shipSide, "1", "8", "0"), Rule::AnimationFrame, false);
    // Two textures make frames 0 and 1. Frame 2 is reported at the first frame, although the last
    // frame has the same value, because with a speed of 0 only the first is shown.
    row("DEBRIS frame 2 of 2", frames(debris, "0", "2", "2"), Rule::AnimationFrame, true, debris, at(Col::FirstFrame));
    row("DEBRIS frame 1 of 2", frames(debris, "0", "1", "1"), Rule::AnimationFrame, false);
    // With no set there is no count to compare against, so frame numbers of such a type give no
    // finding.
    row("a type without a texture set", frames(gunsmoke, "1", "1", "3"), Rule::AnimationFrame, false);
    row("alpha 0", withToken(plain, 13, "0"), Rule::AlphaZero, true, plain, 13);
    row("alpha 1", withToken(plain, 13, "1"), Rule::AlphaZero, false);
    // Storing keeps the low bits: 256 in 8 bits leaves 0. In 16 signed bits -32769 + 65536 is
    // 32767, and 32768 - 65536 is -32768. In 16 unsigned bits 65536 leaves 0, and -1 in 32
    // unsigned bits is 4294967295. The partner rows hold the nearest value that still fits.
    row("256 in 8 bits", withToken(plain, 0, "256"), Rule::StoredWidth, true, plain, 0, -1, 0);
    row("255 in 8 bits", withToken(plain, 0, "255"), Rule::StoredWidth, false);
    row("-32769 in signed 16 bits", withToken(plain, 12, "-32769"), Rule::StoredWidth, true, plain, 12, -1, 32767);
    row("-32768 in signed 16 bits", withToken(plain, 12, "-32768"), Rule::StoredWidth, false);
    row("a fade time of 32768", withToken(plain, 11, "32768"), Rule::StoredWidth, true, plain, 11, -1, -32768);
    row("a fade time of 32767", withToken(plain, 11, "32767"), Rule::StoredWidth, false);
    row("a spin of 65536", withToken(plain, 25, "65536"), Rule::StoredWidth, true, plain, 25, -1, 0);
    row("a spin of 65535", withToken(plain, 25, "65535"), Rule::StoredWidth, false);
    row("a colour fade of -1 ms", withToken(plain, 7, "-1"), Rule::StoredWidth, true, plain, 7, -1, 4294967295.0);
    row("a colour fade of 0 ms", withToken(plain, 7, "0"), Rule::StoredWidth, false);
    row("a life-span error shape of -1", withToken(plain, 33, "-1"), Rule::StoredWidth, true, plain, 33, -1,
        4294967295.0);
    row("a life-span error shape of 0", withToken(plain, 33, "0"), Rule::StoredWidth, false);
    // The text of the number counts, not its size: reading stops at the E, so 1E+20 is a plain 1.
    // The finding is therefore the one for the exponent.
    row("1E+20 in a whole number is 1", withToken(plain, 28, "1E+20"), Rule::ExponentToken, true, plain, 28, -1, 1);
    // Amount and time are divided as whole numbers: 9 / 10 is 0, so nothing fades, while 10 / 10
    // is 1 a frame. The expected 10 is the time, the smallest amount that would have an effect
    // here.
    row("an intensity fade of 9 over 10 frames", withTokens(plain, {{11, "10"}, {12, "9"}}), Rule::NoFade, true, plain,
        12, -1, 10);
    row("an intensity fade of 10 over 10 frames", withTokens(plain, {{11, "10"}, {12, "10"}}), Rule::NoFade, false);
    row("an intensity fade in one frame", withTokens(plain, {{11, "0"}, {12, "5"}}), Rule::NoFade, false);
    // The sign does not change the rule, since whole-number division cuts towards zero: -2 / -3 is
    // 0 and is reported, 3 / -3 is -1 and is not.
    row("an alpha fade of -2 over -3 frames", withTokens(plain, {{14, "-3"}, {15, "-2"}}), Rule::NoFade, true, plain,
        15);
    row("an alpha fade of 3 over -3 frames", withTokens(plain, {{14, "-3"}, {15, "3"}}), Rule::NoFade, false);
    // Flag values are sums. SAND's own DRAW_OPAQUE is 4, so 516 is 4 + 512 and 16388 is 4 + 16384,
    // the added bit being the one nobody knows. 12292 is 4 + 4096 + 8192, all known; the gravity
    // beside it keeps the ground test meaningful.
    row("flag 512", withToken(plain, 39, "516"), Rule::UnknownFlags, true, plain, 39);
    row("flag 16384", withToken(plain, 39, "16388"), Rule::UnknownFlags, true, plain, 39);
    row("flag 8192 with 4096", withTokens(plain, {{39, "12292"}, {26, "0.01"}}), Rule::UnknownFlags, false);
    // 13 is 8 + 4 + 1: SCREEN_TRAIL, DRAW_OPAQUE and ZCHECK_FIRST. Without the 1 there is no
    // ground test, and 12 passes.
    row("screen trail on the ground", withToken(plain, 39, "13"), Rule::ScreenTrailGround, true, plain, 39);
    row("screen trail", withToken(plain, 39, "12"), Rule::ScreenTrailGround, false);
    // Both columns that can make a particle grow are set, so the finding is sure to point at the
    // one that does: the rate in this row, its error in the next.
    row("screen trail with growth", withTokens(plain, {{39, "12"}, {9, "0.001"}, {31, "0"}}), Rule::ScreenTrailGrowth,
        true, plain, 9);
    row("screen trail with a growth error", withTokens(plain, {{39, "12"}, {9, "0"}, {31, "-0.001"}}),
        Rule::ScreenTrailGrowth, true, plain, 31);
    row("screen trail without growth", withTokens(plain, {{39, "12"}, {9, "0"}, {31, "0"}}), Rule::ScreenTrailGrowth,
        false);
    row("growth without screen trail", withTokens(plain, {{39, "20"}, {9, "0.001"}}), Rule::ScreenTrailGrowth, false);
    // 28 is 16 + 8 + 4, that is SPEED_TRAIL and SCREEN_TRAIL at once; 20 has only the first of
    // them.
    row("two trails", withToken(plain, 39, "28"), Rule::SeveralTrails, true, plain, 39);
    row("one trail", withToken(plain, 39, "20"), Rule::SeveralTrails, false);
    row("a trail with a spin", withTokens(plain, {{39, "20"}, {25, "1"}}), Rule::SpinHidesTrail, true, plain, 25);
    // A rotation rate error v draws a whole number in -(v-1)..v-1: 1 draws 0, 2 draws -1, 0 or 1.
    row("a trail with a rotation error of 1", withTokens(plain, {{39, "20"}, {25, "0"}, {32, "1"}}),
        Rule::SpinHidesTrail, false);
    row("a trail with a rotation error of -1", withTokens(plain, {{39, "20"}, {25, "0"}, {32, "-1"}}),
        Rule::SpinHidesTrail, false);
    row("a trail with a rotation error of 2", withTokens(plain, {{39, "20"}, {25, "0"}, {32, "2"}}),
        Rule::SpinHidesTrail, true, plain, 32);
    row("a trail with a rotation error of -2", withTokens(plain, {{39, "20"}, {25, "0"}, {32, "-2"}}),
        Rule::SpinHidesTrail, true, plain, 32);
    // In Vice City a spin of 360 is still a spin, so it hides the trail and is not taken for 0.
    // GTA III's rows further down expect the opposite for the same number.
    row("a trail with a spin of 360", withTokens(plain, {{39, "20"}, {25, "360"}, {32, "0"}}), Rule::SpinHidesTrail,
        true, plain, 25);
    row("a spin of 360 turns", withTokens(plain, {{25, "360"}, {32, "0"}}), Rule::SpinWrapsToZero, false);
    row("a trail without spin", withTokens(plain, {{39, "20"}, {25, "0"}, {32, "0"}}), Rule::SpinHidesTrail, false);
    // The finding points at the gravity, not at the flags, since that is the value without which
    // the test has no use.
    row("ground test without gravity", withTokens(plain, {{39, "5"}, {26, "0"}}), Rule::GroundNeedsGravity, true,
        plain, 26);
    row("ground test with gravity", withTokens(plain, {{39, "5"}, {26, "0.001"}}), Rule::GroundNeedsGravity, false);
    // Falling, the game tests ZCHECK_FIRST, else ZCHECK_STEP, else ZCHECK_BUMP.
    row("bump beside a step, falling", withTokens(gunshell, {{39, "12294"}, {26, "0.01"}}), Rule::BumpNeverDone, true,
        gunshell, 39, -1, 2);
    // 12293 is 12292 + 1 and names flag 1, ZCHECK_FIRST, as the one that wins; the row above has
    // 12294 and names 2, ZCHECK_STEP. With a negative gravity the particle rises, that order does
    // not apply, and the row after this one finds nothing.
    row("bump beside a first test, falling", withTokens(gunshell, {{39, "12293"}, {26, "0.01"}}), Rule::BumpNeverDone,
        true, gunshell, 39, -1, 1);
    row("bump beside a step, rising", withTokens(gunshell, {{39, "12294"}, {26, "-0.01"}}), Rule::BumpNeverDone,
        false);
    row("bump alone, falling", withTokens(gunshell, {{39, "12292"}, {26, "0.01"}}), Rule::BumpNeverDone, false);
    // 7 is 4 + 2 + 1, both tests at once. While falling the first test is done instead of the
    // step, so the step has no effect; 6, without the 1, is no finding.
    row("step beside a first test, falling", withTokens(plain, {{39, "7"}, {26, "0.001"}}), Rule::StepIgnored, true,
        plain, 39);
    row("step alone, falling", withTokens(plain, {{39, "6"}, {26, "0.001"}}), Rule::StepIgnored, false);
    // Only a gravity below 0 counts as rising. With 0 the particle neither rises nor falls by it,
    // and this rule stays silent.
    row("step, rising", withTokens(plain, {{39, "6"}, {26, "-0.001"}}), Rule::StepWhileRising, true, plain, 26);
    row("step, no gravity", withTokens(plain, {{39, "6"}, {26, "0"}}), Rule::StepWhileRising, false);
    row("a first test on SAND", withTokens(plain, {{39, "5"}, {26, "0.01"}}), Rule::FirstWithoutReaction, true, plain,
        39);
    // BLOOD has a reaction for this test, SAND has none, with the same flags and gravity. The same
    // pairing follows for the bump, with GUNSHELL as the type that has one.
    row("a first test on BLOOD", withTokens(blood, {{39, "5"}, {26, "0.01"}}), Rule::FirstWithoutReaction, false);
    row("a bump on SAND", withTokens(plain, {{39, "12292"}, {26, "0.01"}}), Rule::BumpWithoutReaction, true, plain, 39);
    row("a bump on GUNSHELL", withTokens(gunshell, {{39, "12292"}, {26, "0.01"}}), Rule::BumpWithoutReaction, false);
    // 8196 is 8192 + 4: the bump-first flag without the 4096 that it belongs to.
    row("bump first alone", withTokens(plain, {{39, "8196"}, {26, "0.01"}}), Rule::BumpFirstAlone, true, plain, 39);
    row("bump first with bump", withTokens(plain, {{39, "12292"}, {26, "0.01"}}), Rule::BumpFirstAlone, false);
    // The angle matters only together with a Z radius. -1 stays -1 as stored; in the next row
    // 32768 turns into -32768 in signed 16 bits, and there the radius starts at 0 but grows
    // through column 21, which is enough.
    row("a Z angle of -1 with a Z radius", withTokens(plain, {{16, "-1"}, {19, "0.1"}}), Rule::NegativeZAngle, true,
        plain, 16, -1, -1);
    row("a Z angle of 32768 with a growing radius", withTokens(plain, {{16, "32768"}, {19, "0"}, {21, "0.1"}}),
        Rule::NegativeZAngle, true, plain, 16, -1, -32768);
    row("a Z angle of 0 with a Z radius", withTokens(plain, {{16, "0"}, {19, "0.1"}}), Rule::NegativeZAngle, false);
    // SAND: angle 512, a step every 2 frames, a life of 2000 ms: 60 frames at 30 a second.
    // 512 + 2 × 16384 passes 32767 at the second step, frame 4.
    row("an angle step of 16384", withTokens(plain, {{18, "16384"}, {19, "0.1"}}), Rule::ZAngleOverflow, true, plain,
        18, -1, 30);
    // 512 + 2 × 16128 is 32768 exactly; 512 + 65 × 500 passes it at frame 130, after 4333 ms.
    row("an angle step of 16128 reaches 32768", withTokens(plain, {{18, "16128"}, {19, "0.1"}}), Rule::ZAngleOverflow,
        true, plain, 18);
    // In a life of 60 frames there are 30 steps: 512 + 30 × 500 is 15512, far from 32767. The 65th
    // step, which passes it, comes at frame 130, when the particle is gone.
    row("an angle step of 500, past the life", withTokens(plain, {{18, "500"}, {19, "0.1"}}), Rule::ZAngleOverflow,
        false);
    // Column 33 lengthens some lives. 5600 ms at 30 frames a second are 168 frames, so frame 130
    // is now within reach, and the longest life decides.
    row("an angle step of 500, within a life of up to 5600 ms",
        withTokens(plain, {{18, "500"}, {19, "0.1"}, {33, "2"}}), Rule::ZAngleOverflow, true, plain, 18);
    // 512, 256, 0, -256: negative at the third step; with -1 only after 1026 frames.
    row("an angle step of -256", withTokens(plain, {{18, "-256"}, {19, "0.1"}}), Rule::ZAngleOverflow, true, plain, 18);
    row("an angle step of -1, past the life", withTokens(plain, {{18, "-1"}, {19, "0.1"}}), Rule::ZAngleOverflow,
        false);
    // Without a Z radius, neither at the start nor by growth, the angle is not used for a
    // displacement, so a negative one does no harm.
    row("an angle step of -256 without a Z radius", withTokens(plain, {{18, "-256"}, {19, "0"}, {21, "0"}}),
        Rule::ZAngleOverflow, false);
    // 2052 is 2048 + 4 and 3076 is 2048 + 1024 + 4, the same flags with DRAWTOP2D added.
    row("CLIPOUT2D without DRAWTOP2D", withToken(plain, 39, "2052"), Rule::ClipWithoutTop2d, true, plain, 39);
    row("CLIPOUT2D with DRAWTOP2D", withToken(plain, 39, "3076"), Rule::ClipWithoutTop2d, false);
    row("a life span of 0", withToken(plain, 28, "0"), Rule::NoLifeSpan, true, plain, 28);
    row("a life span of -1", withToken(plain, 28, "-1"), Rule::NoLifeSpan, true, plain, 28);
    row("a life span of 1", withToken(plain, 28, "1"), Rule::NoLifeSpan, false);
    // SAND starts at intensity 255 with a time of 2, and at alpha 255 with a time of 1.
    row("an intensity fade of -2 from 255", withToken(plain, 12, "-2"), Rule::BrightenFromFull, true, plain, 12);
    // From 200 a negative amount has room to brighten up to 255, so it does something. Only a
    // start at the top makes it useless.
    row("an intensity fade of -2 from 200", withTokens(plain, {{10, "200"}, {12, "-2"}}), Rule::BrightenFromFull,
        false);
    // -1 / 2 is 0 in whole numbers, so nothing is brightened in the first place. Such an amount
    // belongs to the rule for a fade that does nothing.
    row("an intensity fade of -1 over 2 frames fades nothing", withToken(plain, 12, "-1"), Rule::BrightenFromFull,
        false);
    row("an alpha fade of -5 from 255", withToken(plain, 15, "-5"), Rule::BrightenFromFull, true, plain, 15);

    // Notes.
    row("alpha 254 drawn adding light", withTokens(plain, {{39, "0"}, {13, "254"}}), Rule::AlphaUnseen, true, plain,
        13);
    // Alpha shows only when the particle is not drawn by adding light. DRAW_OPAQUE or DRAW_DARK, 4
    // or 128, is enough for it to be seen; with flags of 0 it is not.
    row("alpha 254 with DRAW_OPAQUE", withTokens(plain, {{39, "4"}, {13, "254"}}), Rule::AlphaUnseen, false);
    row("alpha 254 with DRAW_DARK", withTokens(plain, {{39, "128"}, {13, "254"}}), Rule::AlphaUnseen, false);
    row("an alpha fade drawn adding light", withTokens(plain, {{39, "0"}, {13, "255"}, {14, "1"}, {15, "1"}}),
        Rule::AlphaUnseen, true, plain, 15);
    // 1 over 2 frames is 0 a frame in Vice City, so there is no fade that could go unseen. GTA
    // III's row with the same values does expect the finding.
    row("an alpha fade too small to fade", withTokens(plain, {{39, "0"}, {13, "255"}, {14, "2"}, {15, "1"}}),
        Rule::AlphaUnseen, false);
    row("alpha 255 drawn adding light", withTokens(plain, {{39, "0"}, {13, "255"}, {15, "0"}}), Rule::AlphaUnseen,
        false);
    row(";the end as the last bytes is a note", gameFile().chopped(2), Rule::EndMarkerUnterminated, true, 0, -1, -1,
        500);
    const int heathaze = 82;
    row("HEATHAZE's stretch in X", withToken(heathaze, 35, "1.5"), Rule::StretchOverwritten, true, heathaze,
        at(Col::StretchX));
    row("HEATHAZE's stretch in Y", withToken(heathaze, 36, "2"), Rule::StretchOverwritten, true, heathaze,
        at(Col::StretchY));
    // SAND keeps its stretch of 1 and 1.
    row("HEATHAZE without a stretch, SAND with one", gameFile(), Rule::StretchOverwritten, false);
    // 132 is 128 + 4: with DRAW_OPAQUE set as well, DRAW_DARK has no effect. The rows after it are
    // built the same way: 1044 is 1024 + 16 + 4, and 68 is 64 + 4.
    row("DRAW_DARK beside DRAW_OPAQUE", withToken(plain, 39, "132"), Rule::DarkIgnored, true, plain, 39);
    row("DRAW_DARK alone", withToken(plain, 39, "128"), Rule::DarkIgnored, false);
    row("DRAWTOP2D with SPEED_TRAIL", withToken(plain, 39, "1044"), Rule::Top2dWithoutTrail, true, plain, 39);
    row("DRAWTOP2D without a trail", withToken(plain, 39, "1028"), Rule::Top2dWithoutTrail, false);
    row("CYCLE_ANIM without an animation speed", withToken(plain, 39, "68"), Rule::CycleWithoutSpeed, true, plain, 39);
    row("CYCLE_ANIM with an animation speed", withTokens(plain, {{39, "68"}, {22, "1"}}), Rule::CycleWithoutSpeed,
        false);

    // The table as a whole.
    row("82 entries", withoutEntries(1), Rule::FewEntries, true, 0);
    row("83 entries, none missing", gameFile(), Rule::FewEntries, false);
    // WHEEL_DIRT belongs to slot 4 and here stands in slot 5, as it would after a line slipped in
    // above. A name that no type has, such as MY_SAND, is the user's own choice and passes.
    row("a type one line late", withToken(plain, -1, "WHEEL_DIRT"), Rule::NameElsewhere, true, plain, -1,
        lineOfPlain);
    row("a name of its own", withToken(plain, -1, "MY_SAND"), Rule::NameElsewhere, false);

    // GTA III's file, checked by GTA III's rules where they differ from Vice City's.
    // Slot 2 SPARK_SMALL has one texture and no ground reaction; 3 WHEEL_DIRT
    // has five textures, 5 BLOOD reacts to the ground, 41 BOAT_WAKE has one texture.
    const QByteArrayList gta3Lines = gta3File().split('\n');
    // Slots of GTA III's order. They differ from Vice City's for the same name: BLOOD is 5 here
    // and 7 there, so the two sets of constants must not be mixed.
    const int small = 2, wheelDirt = 3, bloodIII = 5, boatWake = 41;
    const int lineOfSmall = entryLineIndex(gta3Lines, small) + 1;
    row("III: its own file", gta3File(), Rule::GameUnclear, false);
    row("III: its own file has no mixed lines", gta3File(), Rule::MixedLayouts, false);
    // Vice City reports the same 9 over 10, as a division that gives 0. GTA III takes off the
    // amount once in so many frames, so a small amount still has an effect.
    row("III: 9 over 10 frames fades in steps",
        gta3With(small, {{Col::FadeToBlackTime, "10"}, {Col::FadeToBlackAmount, "9"}}), Rule::NoFade, false);
    // A time of 2 means one step every 3 frames, the number and one more. The fade is real, so it
    // is worth saying that it cannot be seen.
    row("III: an alpha fade of 1 every 3 frames drawn adding light",
        gta3With(small, {{Col::Flags, "0"}, {Col::AlphaStart, "255"}, {Col::AlphaFadeTime, "2"},
                         {Col::AlphaFadeAmount, "1"}}),
        Rule::AlphaUnseen, true, small, at(Col::AlphaFadeAmount));
    row("III: screen trail with growth", gta3With(small, {{Col::Flags, "12"}, {Col::ExpansionRate, "0.001"}}),
        Rule::ScreenTrailGrowth, false);
    // 4108 is 4096 + 8 + 4. The limits on a screen trail, both this one on the ground and the one
    // on growth above, are Vice City's and must not be applied here.
    row("III: screen trail with a bump", gta3With(small, {{Col::Flags, "4108"}, {Col::Gravity, "0.01"}}),
        Rule::ScreenTrailGround, false);
    // GTA III keeps the spin angle in 0 to 359: a whole number of turns is 0 again every frame.
    row("III: a trail with a spin of 360", gta3With(small, {{Col::Flags, "20"}, {Col::Spin, "360"}}),
        Rule::SpinHidesTrail, false);
    row("III: a spin of 360", gta3With(small, {{Col::Spin, "360"}}), Rule::SpinWrapsToZero, true, small, at(Col::Spin));
    row("III: a spin of 720", gta3With(small, {{Col::Spin, "720"}}), Rule::SpinWrapsToZero, true, small, at(Col::Spin));
    row("III: a trail with a spin of 361", gta3With(small, {{Col::Flags, "20"}, {Col::Spin, "361"}}),
        Rule::SpinHidesTrail, true, small, at(Col::Spin));
    // An error of 2 adds -1, 0 or 1 to the spin, so it is no longer a whole number of turns in
    // each particle.
    row("III: a spin of 360 and a rotation error of 2", gta3With(small, {{Col::Spin, "360"}, {Col::RotationRateError, "2"}}),
        Rule::SpinWrapsToZero, false);
    // Vice City passes over the same -1 because there it is divided by a time of 2. Here nothing
    // is divided, so the amount counts, and from 255 it cannot raise anything.
    row("III: an intensity fade of -1 from 255", gta3With(small, {{Col::FadeToBlackAmount, "-1"}}),
        Rule::BrightenFromFull, true, small, at(Col::FadeToBlackAmount));
    // The width differs by game: 16 bits without a sign here, with one in Vice City, where 32768
    // became -32768. The first value lost is therefore 65536, which leaves 0, and a time of -1
    // turns into 65535.
    row("III: a fade time of 32768 is kept", gta3With(small, {{Col::FadeToBlackTime, "32768"}}), Rule::StoredWidth,
        false);
    row("III: a fade time of 65536", gta3With(small, {{Col::FadeToBlackTime, "65536"}}), Rule::StoredWidth, true, small,
        at(Col::FadeToBlackTime), -1, 0);
    row("III: an alpha fade time of -1", gta3With(small, {{Col::AlphaFadeTime, "-1"}}), Rule::StoredWidth, true, small,
        at(Col::AlphaFadeTime), -1, 65535);
    // The speed of 0 keeps the last frame from being reached, so the large number tests only the
    // width in which it is kept: 16 bits here, 8 in Vice City.
    row("III: last frame 256 is kept", gta3With(small, {{Col::AnimationSpeed, "0"}, {Col::LastFrame, "256"}}),
        Rule::StoredWidth, false);
    row("III: last frame 65536", gta3With(small, {{Col::AnimationSpeed, "0"}, {Col::LastFrame, "65536"}}),
        Rule::StoredWidth, true, small, at(Col::LastFrame), -1, 0);
    row("III: BOAT_WAKE frame 1 of 1, animated",
        gta3With(boatWake, {{Col::AnimationSpeed, "1"}, {Col::FirstFrame, "0"}, {Col::LastFrame, "1"}}),
        Rule::AnimationFrame, true, boatWake, at(Col::LastFrame), -1, 1);
    row("III: WHEEL_DIRT frame 4 of 5, animated",
        gta3With(wheelDirt, {{Col::AnimationSpeed, "1"}, {Col::FirstFrame, "0"}, {Col::LastFrame, "4"}}),
        Rule::AnimationFrame, false);
    row("III: a first test on SPARK_SMALL", gta3With(small, {{Col::Flags, "5"}, {Col::Gravity, "0.01"}}),
        Rule::FirstWithoutReaction, true, small, at(Col::Flags));
    row("III: a first test on BLOOD", gta3With(bloodIII, {{Col::Flags, "5"}, {Col::Gravity, "0.01"}}),
        Rule::FirstWithoutReaction, false);
    // The last number is the slot the name belongs to: WHEEL_DIRT is the third type and stands in
    // the fourth place. SAND, in the next row, has no place in this game at all, so the rule
    // cannot send it anywhere.
    row("III: WHEEL_DIRT one line late", gta3WithName(4, "WHEEL_DIRT"), Rule::NameElsewhere, true, 4, -1, -1, 3);
    row("III: SAND, a name GTA III does not have", gta3WithName(4, "SAND"), Rule::NameElsewhere, false);
    row("III: 67 entries", gta3WithEntries(-1), Rule::FewEntries, true, 0, -1, -1, 68);
    row("III: 68 entries", gta3File(), Rule::FewEntries, false);
    row("III: 69 entries", gta3WithEntries(1), Rule::TooManyEntries, true, 0, -1, -1, 68);
    row("III: 68 entries are not too many", gta3File(), Rule::TooManyEntries, false);
    {
        // The same line is changed step by step through the reference, and each row takes its own
        // joined text, so later changes do not reach earlier rows. Inserting at size - 1 keeps the
        // CR last.
        QByteArrayList lines = gta3Lines;
        QByteArray &line = lines[lineOfSmall - 1];
        line.insert(line.size() - 1, "\t1");
        row("III: 38 numbers", joined(lines), Rule::PhantomEntry, true, small, -1, lineOfSmall, 37);
        // Two more on top of the one already added make 40. The line now looks like one of Vice
        // City's, which is another finding than a single number too many.
        line.insert(line.size() - 1, "\t1\t1");
        row("III: one line of 40 numbers", joined(lines), Rule::MixedLayouts, true, 0, -1, lineOfSmall, 40);
        // Starts again from the fixture's line. Cutting at the last tab drops the 37th number and
        // the CR with it, so the CR has to be added again.
        line = gta3Lines[lineOfSmall - 1];
        line.truncate(line.lastIndexOf('\t'));
        line += '\r';
        row("III: 36 numbers", joined(lines), Rule::FewNumbers, true, small, -1, lineOfSmall, 37);
    }
    row("III: 37 numbers", gta3File(), Rule::FewNumbers, false);
    {
        QByteArrayList lines = gta3File().split('\n');
        for (const auto &[slot, name] : {std::pair{small, QByteArray("SAND")}, std::pair{wheelDirt, QByteArray("BEASTIE")}})
            lines[entryLineIndex(lines, slot)].replace(0, lines[entryLineIndex(lines, slot)].indexOf('\t'), name);
        // The file keeps one name that only GTA III knows, BOAT_WAKE. Two foreign names outweigh
        // it and the finding stands at the first of them; with one against one, in the next row,
        // nothing is said.
        row("III: two of Vice City's names against BOAT_WAKE", joined(lines), Rule::NamesOfOtherGame, true, 0, -1,
            lineOfSmall);
        row("III: one of Vice City's names against BOAT_WAKE", gta3WithName(small, "SAND"), Rule::NamesOfOtherGame,
            false);
    }
    {
        QByteArray shortLines;
        for (int k = 0; k < 68; ++k)
            shortLines += "TYPE 1 2 3\r\n";
        row("III: 68 short lines", shortLines, Rule::GameUnclear, true, 0);
    }
}

void TestGameCheck::rules()
{
    QFETCH(QByteArray, text);
    QFETCH(Rule, rule);
    QFETCH(bool, found);
    QFETCH(int, slot);
    QFETCH(int, column);
    QFETCH(int, line);
    QFETCH(double, game);

    ParticleTable table;
    const std::vector<Finding> findings = findingsOf(text, table);
    // Looks at the first finding of the rule and ignores the others: a changed value may rightly
    // break further rules, so the rows do not promise that theirs is the only one.
    const auto hit = std::find_if(findings.begin(), findings.end(), [rule](const Finding &f) { return f.rule == rule; });
    // Works both ways: a row with `found` false fails if the rule fires. The return after it also
    // keeps `hit` from being read when it is the end of the list.
    QVERIFY2((hit != findings.end()) == found, qPrintable(listed(table, findings)));
    if (!found)
        return;
    if (slot >= 0)
        QCOMPARE(hit->slot, slot);
    // -1 is a real result, a finding about the name or the line as a whole, so it is compared;
    // only -2 skips the check.
    if (column >= -1)
        QCOMPARE(hit->column, column);
    if (line >= 0)
        QCOMPARE(hit->line, line);
    if (!std::isnan(game))
        QCOMPARE(hit->game, game);
    // Every rule says something of its own, with nothing left to fill in.
    const QString said = findingText(*hit, gameOf(table.game()));
    QVERIFY(!said.isEmpty());
    QVERIFY2(!said.contains(QLatin1Char('{')) && !said.contains(QLatin1Char('#')), qPrintable(said));
}

// A read that found no file has nothing to tell of one; a read that stopped
// at a line tells nothing of the lines after it.
void TestGameCheck::findingsOnlyOfWhatWasRead()
{
    ParticleTable table;
    // Facts that no read has filled. With them an empty table gives no finding, not even the one
    // about too few entries.
    FileFacts none;
    QVERIFY(checkTable(table, &none).empty());

    // The game's file, cut off by a bad token in SAND's line, with an empty line before.
    QByteArray text = withToken(5, 8, "x1");
    // Puts an empty line before WATER_SPARK, the third entry. It stands before the break in SAND's
    // line, so it was read.
    text.replace("\nWATER_SPARK", "\n\r\nWATER_SPARK");
    Row rowBuffer{};
    FileFacts facts;
    const ReadResult result = readParticleText(table, rowBuffer, text, &facts);
    QVERIFY(result.failed);
    // SAND is entry 5, so the four before it are kept although the read failed.
    QCOMPARE(table.entryCount(), 4);
    QCOMPARE(facts.stoppedAtLine, result.failedLine);
    const std::vector<Finding> findings = checkTable(table, &facts);
    for (const Finding &f : findings) {
        // These three need the whole file: how many entries there are, whether the marker comes,
        // and what the other lines look like. After a stop none of them is known.
        QVERIFY2(f.rule != Rule::FewEntries && f.rule != Rule::NoEndMarker && f.rule != Rule::MixedLayouts,
                 qPrintable(listed(table, findings)));
        QVERIFY(f.line < result.failedLine);
    }

    // The same table as a save would write it does lack its types.
    std::vector<Finding> written = checkTable(table);
    QVERIFY(std::any_of(written.begin(), written.end(), [](const Finding &f) { return f.rule == Rule::FewEntries; }));
}

void TestGameCheck::placesAndTexts()
{
    ParticleTable table;
    const QByteArrayList lines = gameLines();
    const int line = entryLineIndex(lines, 5) + 1;
    // Two changed values give two findings, in the order of their columns. 300 in 8 bits leaves
    // 300 - 256 = 44, and the texts write the fraction with a decimal comma.
    std::vector<Finding> findings = findingsOf(withTokens(5, {{0, "1.5"}, {10, "300"}}), table);
    QCOMPARE(findings.size(), size_t(2));
    QCOMPARE(findingPlace(table, findings[0]), QStringLiteral("Zeile %1, Eintrag 5 (SAND), Render Coluring : R :").arg(line));
    QCOMPARE(findingText(findings[0], viceCity()), QStringLiteral("Das Spiel liest diese Zahl als ganze Zahl: aus 1,5 wird 1"));
    QCOMPARE(findingText(findings[1], viceCity()),
             QStringLiteral("Das Spiel speichert diese Zahl in 8 Bit (0 bis 255): aus 300 wird 44"));
    QCOMPARE(ruleInfo(findings[1].rule).level, Level::Warning);

    findings = findingsOf(withLine(1, "  \t"), table);
    QVERIFY2(findings.size() == 1, qPrintable(listed(table, findings)));
    QCOMPARE(findingPlace(table, findings[0]), QStringLiteral("Zeile 2"));
    QCOMPARE(ruleInfo(findings[0].rule).level, Level::Error);
    QVERIFY(ruleInfo(findings[0].rule).fromFile);

    // 83 - 3 leaves 80 entries, so the first type without a line is at place 81. The finding
    // belongs to no line or entry, hence the place that names only the file.
    findings = findingsOf(withoutEntries(3), table);
    QCOMPARE(findings.size(), size_t(1));
    QCOMPARE(findingPlace(table, findings[0]), QStringLiteral("Datei"));
    QCOMPARE(findingText(findings[0], viceCity()),
             QStringLiteral("Nur 80 Einträge; die Typen ohne Zeile (ab Stelle 81) sind im Spiel unsichtbar"));

    // Counted words agree with their number.
    findings = findingsOf(withTokens(79, {{22, "1"}, {24, "8"}}), table);
    QCOMPARE(findings.size(), size_t(1));
    QVERIFY2(findingText(findings[0], viceCity()).startsWith(QStringLiteral("Der Texturensatz dieses Typs hat 8 Texturen;")),
             qPrintable(findingText(findings[0], viceCity())));
    // SPARK's set has one texture, so only frame 0 exists and a last frame of 1 is past it. It is
    // the case that needs the singular.
    findings = findingsOf(withTokens(1, {{22, "1"}, {24, "1"}}), table);
    QCOMPARE(findings.size(), size_t(1));
    QVERIFY2(findingText(findings[0], viceCity()).startsWith(QStringLiteral("Der Texturensatz dieses Typs hat eine Textur;")),
             qPrintable(findingText(findings[0], viceCity())));
    findings = findingsOf(withLine(1, ""), table);
    QCOMPARE(findings.size(), size_t(1));
    QVERIFY2(findingText(findings[0], viceCity()).contains(QStringLiteral("aus dieser leeren Zeile macht es einen Eintrag ohne "
                                                             "Namen, und jeder Typ danach rückt um eine Stelle weiter")),
             qPrintable(findingText(findings[0], viceCity())));
    // The widths the game keeps a value in, said in its words.
    const auto textOf = [&table](const QByteArray &text, Rule rule) {
        // Picks out one rule's text. An empty string stands for "not found", which then fails the
        // comparison and shows what was expected.
        const std::vector<Finding> found = findingsOf(text, table);
        const auto hit = std::find_if(found.begin(), found.end(), [rule](const Finding &f) { return f.rule == rule; });
        return hit == found.end() ? QString() : findingText(*hit, viceCity());
    };
    QCOMPARE(textOf(withToken(5, 15, "-5"), Rule::BrightenFromFull),
             QStringLiteral("Ein negativer Abzug hebt den Wert, höchstens bis 255; vom Anfangswert 255 aus bewirkt er nichts"));
    // 512 + 2 × 16384 is 33280, above 32767. That is the second step, and at one step every 2
    // frames it falls on frame 4, the number in the text.
    const QString overflow = textOf(withTokens(5, {{18, "16384"}, {19, "0.1"}}), Rule::ZAngleOverflow);
    QVERIFY2(overflow.startsWith(QStringLiteral("Mit einem Z-Radius wird der Winkel nach 4 Bildern negativ (seine 16 Bit "
                                                "reichen bis 32767), bei 30 Bildern je Sekunde")),
             qPrintable(overflow));
    // The number counts the further places beside the one that is named, not all of them; 1 needs
    // the singular and 2 the plural.
    QCOMPARE(texts::gameErrorSaveQuestion(QStringLiteral("X"), 1),
             QStringLiteral("Das Spiel liest die gespeicherte Datei falsch: X (und 1 weitere Stelle). Trotzdem speichern ?"));
    QVERIFY(texts::gameErrorSaveQuestion(QStringLiteral("X"), 2).contains(QStringLiteral("(und 2 weitere Stellen)")));

    // The ground flags name the types that react.
    findings = findingsOf(withTokens(5, {{39, "4100"}, {26, "0.01"}}), table);
    // 4100 is 4096 + 4, a bump on a type that has no reaction to it. The exact count makes sure
    // that the gravity given with it raises no second finding.
    QCOMPARE(findings.size(), size_t(1));
    QCOMPARE(findingText(findings[0], viceCity()),
             QStringLiteral("Dieser Typ reagiert nicht auf den Boden: mit ZCHECK_BUMP prallen nur GUNSHELL_FIRST, "
                            "GUNSHELL, GUNSHELL_BUMP1 und GUNSHELL_BUMP2 ab, dieser fällt hindurch"));

    // Past the entry from the bytes that the game's entry has after the name's start.
    findings = findingsOf(withToken(5, -1, QByteArray(20, 'N')), table);
    QCOMPARE(findings.size(), size_t(1));
    QVERIFY2(findingText(findings[0], viceCity()).endsWith(QStringLiteral("oder er 144 Bytes oder länger ist: dann "
                                                                          "reicht er über den Eintrag hinaus")),
             qPrintable(findingText(findings[0], viceCity())));
    // The same finding put into words for the other game. The limit in the sentence comes from the
    // game passed in, not from the finding, so the caller has to pass the file's own game.
    QVERIFY(findingText(findings[0], gta3()).contains(QStringLiteral("oder er 132 Bytes oder länger ist")));

    findings = findingsOf(withTokens(5, {{18, "16384"}, {19, "0.1"}}), table);
    QCOMPARE(findings.size(), size_t(1));
    QCOMPARE(findingText(findings[0], viceCity()),
             QStringLiteral("Mit einem Z-Radius wird der Winkel nach 4 Bildern negativ (seine 16 Bit reichen bis 32767), "
                            "bei 30 Bildern je Sekunde noch im Leben des Partikels; dann liest das Spiel außerhalb seiner "
                            "Sinustabelle: eine falsche Versetzung oder ein Absturz"));

    // Slot 73 is a type that does bounce, so the only thing left to report is that ZCHECK_STEP,
    // the 2 in 12294, takes the bump's place while falling.
    findings = findingsOf(withTokens(73, {{39, "12294"}, {26, "0.01"}}), table);
    QCOMPARE(findings.size(), size_t(1));
    QCOMPARE(findingText(findings[0], viceCity()),
             QStringLiteral("Mit ZCHECK_STEP und einer Schwerkraft über 0 prüft das Spiel ZCHECK_BUMP nie: der Partikel "
                            "prallt nicht ab"));

    // Without its line feed ";the end" still ends the reading: a note of the line buffer.
    findings = findingsOf(gameFile().chopped(2), table);
    const auto unterminated = std::find_if(findings.begin(), findings.end(),
                                           [](const Finding &f) { return f.rule == Rule::EndMarkerUnterminated; });
    QVERIFY(unterminated != findings.end());
    QCOMPARE(ruleInfo(unterminated->rule).level, Level::Note);
    QVERIFY2(findingText(*unterminated, viceCity())
                 .contains(QStringLiteral("findet es dort erst nach 500 Bytes oder mehr, läuft sein Zeilenpuffer über")),
             qPrintable(findingText(*unterminated, viceCity())));
    // The text must not claim that the game reads on past the marker: without the line end it
    // still stops there.
    QVERIFY(!findingText(*unterminated, viceCity()).contains(QStringLiteral("endet das Spiel hier nicht")));

    // Place 1 is where SPARK belongs, and WATER_SPARK is the type of slot 3, where the name now
    // stands. The text has to name both, as the game goes by the place.
    findings = findingsOf(withToken(3, -1, "SPARK"), table);
    QCOMPARE(findings.size(), size_t(1));
    QVERIFY2(findingText(findings[0], viceCity()).startsWith(
                 QStringLiteral("Dieser Name gehört im Spiel dem Typ an Stelle 1; das Spiel geht nach der Stelle und "
                                "liest die Zeile als WATER_SPARK.")),
             qPrintable(findingText(findings[0], viceCity())));
}

// The findings of a file's game name both games, and what told the game.
void TestGameCheck::textsOfTheFilesGame()
{
    ParticleTable table;
    QByteArrayList lines = gta3File().split('\n');
    const int smallLine = entryLineIndex(lines, 2);
    // Put in before the CR: 37 + 3 numbers make a line of 40, the length of Vice City's. The line
    // gives two findings, one for the foreign layout and one for the 3 tokens too many.
    lines[smallLine].insert(lines[smallLine].size() - 1, "\t1\t1\t1");
    std::vector<Finding> findings = findingsOf(joined(lines), table);
    // Holds `findings` by reference, so it searches whatever was assigned last. An iterator it
    // returned must not be used after the next assignment.
    const auto found = [&findings](Rule rule) {
        return std::find_if(findings.begin(), findings.end(), [rule](const Finding &f) { return f.rule == rule; });
    };
    QVERIFY(found(Rule::MixedLayouts) != findings.end());
    QCOMPARE(findingPlace(table, *found(Rule::MixedLayouts)), QStringLiteral("Zeile %1").arg(smallLine + 1));
    QCOMPARE(findingText(*found(Rule::MixedLayouts), gta3()),
             QStringLiteral("Diese Zeile hat 40 Zahlen wie eine Zeile von GTA Vice City; die übrigen Zeilen sind die "
                            "von GTA III, und so liest und speichert der Editor die ganze Datei"));
    QVERIFY(found(Rule::PhantomEntry) != findings.end());
    QVERIFY(findingText(*found(Rule::PhantomEntry), gta3()).startsWith(QStringLiteral("Nach der 37. Zahl stehen noch 3 Angaben")));

    // With 3 numbers a line the layout says nothing, so the names decide: BOAT_WAKE is known only
    // to GTA III, which settles it.
    QByteArray shortLines;
    for (const char *name : {"BOAT_WAKE", "SMOKE", "SPARK"})
        shortLines += QByteArray(name) + " 1 2 3\r\n";
    findings = findingsOf(shortLines, table);
    QVERIFY(found(Rule::GameUnclear) != findings.end());
    QCOMPARE(findingText(*found(Rule::GameUnclear), gta3()),
             QStringLiteral("Die Zahlen je Zeile sagen nicht, für welches Spiel die Datei ist: der Editor liest sie als "
                            "die von GTA III, nach den Namen von Typen, die nur GTA III kennt. Gespeichert wird sie so "
                            "auch"));
    // SMOKE is a type of both games, so neither layout nor names tell anything and the reader
    // falls back on Vice City. The text then gives that as the reason.
    findings = findingsOf("SMOKE 1 2 3\r\n", table);
    QVERIFY(findingText(*found(Rule::GameUnclear), viceCity())
                .endsWith(QStringLiteral("als die von GTA Vice City, wie jede Datei, die nichts anderes sagt. "
                                         "Gespeichert wird sie so auch")));

    // The tab in the search text keeps SPARK_SMALL out, and the LF in front ties it to the start
    // of a line. With slot 2 renamed to SAND that makes two foreign names, and the finding stands
    // at the first.
    findings = findingsOf(gta3WithName(2, "SAND").replace("\nSPARK\t", "\nHEATHAZE\t"), table);
    QVERIFY(found(Rule::NamesOfOtherGame) != findings.end());
    QCOMPARE(findingText(*found(Rule::NamesOfOtherGame), gta3()),
             QStringLiteral("2 Einträge, der erste hier, tragen Namen von Typen, die nur GTA Vice City kennt; die "
                            "Zahlen je Zeile aber sind die von GTA III, und so liest der Editor die Datei. Ist sie für "
                            "GTA Vice City, gehört sie in dessen Ordner"));
}

void TestGameCheck::gameWholeNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("game");

    // The game reads the written text up to the first character that is not a digit, so the way a
    // number is written matters. 1E-05 gives 1 and 2.5E-07 gives 2, although both are nearly 0.
    QTest::newRow("1.5") << 1.5 << 1.0;
    QTest::newRow("1E-05") << 0.00001 << 1.0;
    QTest::newRow("2.5E-07") << 2.5e-7 << 2.0;
    QTest::newRow("-0.5") << -0.5 << 0.0;
    QTest::newRow("-1.9") << -1.9 << -1.0;
    QTest::newRow("255") << 255.0 << 255.0;
    QTest::newRow("1E+20 is written so") << 1e20 << 1.0;
    // From 1E+15 on a value is written with an exponent and is read as 1. With 15 digits it is
    // still written out, so 999999999999999 keeps its value. The function does not look at the
    // width the number is stored in; that is gameValue()'s part.
    QTest::newRow("1E+15 is written so") << 1e15 << 1.0;
    QTest::newRow("999999999999999") << 999999999999999.0 << 999999999999999.0;
}

void TestGameCheck::gameWholeNumbers()
{
    QFETCH(double, value);
    QFETCH(double, game);
    QCOMPARE(gameWholeNumber(value), game);
}

void TestGameCheck::gameValues_data()
{
    QTest::addColumn<Col>("column");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("game");

    // The steps come in order: reading as a whole number, the upper limit, then the width. A
    // variation of 150 is limited to 100, while -5 passes the limit and becomes 256 - 5 = 251.
    QTest::newRow("colour 256 in 8 bits") << Col::ColourR << 256.0 << 0.0;
    QTest::newRow("colour 1,5 read by atoi") << Col::ColourR << 1.5 << 1.0;
    QTest::newRow("variation 150, at most 100") << Col::ColourVariation << 150.0 << 100.0;
    QTest::newRow("variation 101, at most 100") << Col::ColourVariation << 101.0 << 100.0;
    QTest::newRow("variation -5 wraps") << Col::ColourVariation << -5.0 << 251.0;
    QTest::newRow("colour fade -1 ms, unsigned 32 bits") << Col::ColourFadeTime << -1.0 << 4294967295.0;
    // 40000 - 65536 is -25536, as the fade times are signed in Vice City. The spin is unsigned
    // with the same 16 bits, so its -1 becomes 65535.
    QTest::newRow("fade time 40000, signed 16 bits") << Col::FadeToBlackTime << 40000.0 << -25536.0;
    QTest::newRow("alpha fade time -3, signed 16 bits") << Col::AlphaFadeTime << -3.0 << -3.0;
    QTest::newRow("spin -1, unsigned 16 bits") << Col::Spin << -1.0 << 65535.0;
    QTest::newRow("last frame 256, 8 bits") << Col::LastFrame << 256.0 << 0.0;
    QTest::newRow("life span error shape -1") << Col::LifeSpanErrorShape << -1.0 << 4294967295.0;
    QTest::newRow("flags -1, unsigned 32 bits") << Col::Flags << -1.0 << 4294967295.0;
    // A decimal is kept as a float, so the expected value has to be rounded to one as well;
    // compared with the plain 0.1 the row would ask for digits that the game does not have.
    QTest::newRow("radius 0,1 as a float") << Col::InitialRadius << 0.1 << double(0.1f);
    QTest::newRow("gravity 1E-05 as a float") << Col::Gravity << 1e-5 << double(1e-5f);
}

// What the game makes of a stored value: atoi or atof, its limit, its width and sign.
void TestGameCheck::gameValues()
{
    QFETCH(Col, column);
    QFETCH(double, value);
    QFETCH(double, game);
    QCOMPARE(viceCity().gameValue(column, value), game);
}

void TestGameCheck::textureSets_data()
{
    QTest::addColumn<bool>("gta3");
    // An index from 0 here, one less than the slot of the same type in the rules rows: DEBRIS is 9
    // here and slot 10 there.
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArrayList>("textures");

    using L = QByteArrayList;
    QTest::newRow("VC DEBRIS") << false << 9 << QByteArray("DEBRIS") << L{"gameleaf01_64", "letter"};
    QTest::newRow("VC TREE_LEAVES") << false << 62 << QByteArray("TREE_LEAVES") << L{"gameleaf01_64", "letter"};
    QTest::newRow("VC GUNSMOKE") << false << 17 << QByteArray("GUNSMOKE") << L{};
    QTest::newRow("VC SHIP_SIDE") << false << 78 << QByteArray("SHIP_SIDE")
                                  << L{"boats_01", "boats_02", "boats_03", "boats_04",
                                       "boats_05", "boats_06", "boats_07", "boats_08"};
    QTest::newRow("VC BOAT_THRUSTJET") << false << 48 << QByteArray("BOAT_THRUSTJET")
                                       << L{"rubber1", "rubber2", "rubber3", "rubber4", "rubber5"};
    QTest::newRow("VC HEATHAZE_IN_DIST") << false << 82 << QByteArray("HEATHAZE_IN_DIST") << L{};
    QTest::newRow("III DEBRIS") << true << 7 << QByteArray("DEBRIS") << L{"gameleaf01_64"};
    QTest::newRow("III SPLASH") << true << 20 << QByteArray("SPLASH") << L{};
    QTest::newRow("III BOAT_WAKE") << true << 40 << QByteArray("BOAT_WAKE") << L{"wake_old"};
    QTest::newRow("III RAINDROP_2D") << true << 67 << QByteArray("RAINDROP_2D")
                                     << L{"raindrop1", "raindrop2", "raindrop3", "raindrop4"};
}

// The preview draws each type from its set, in frame order.
void TestGameCheck::textureSets()
{
    QFETCH(bool, gta3);
    QFETCH(int, type);
    QFETCH(QByteArray, name);
    QFETCH(QByteArrayList, textures);

    const Game &game = gta3 ? morvella::gta3() : viceCity();
    QCOMPARE(game.typeCount(), gta3 ? 68 : 83);
    QCOMPARE(game.limits().numbers, gta3 ? 37 : 40);
    // Checks first that the index means the type the row is about. If the type order changed, this
    // fails instead of a puzzling list of textures.
    QCOMPARE(QByteArray(game.types()[size_t(type)].name), name);
    QByteArrayList set;
    for (const char *texture : game.textureSet(type))
        set.append(texture);
    QCOMPARE(set, textures);
    // typeCount() is one past the last type, and textureSet() has to answer it with an empty set;
    // a table may hold more entries than the game has types.
    QVERIFY(game.textureSet(game.typeCount()).empty());
    QCOMPARE(game.hasColumn(Col::WindFactor), !gta3);
}

void TestGameCheck::typesTheCodeTreatsApart_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<TypeSpecial>("special");
    QTest::addColumn<bool>("everyOtherFrame"); // a car's, made on every other frame only

    using S = TypeSpecial;
    QTest::newRow("EXPLOSION_MEDIUM") << QByteArray("EXPLOSION_MEDIUM") << S::ExplosionMedium << false;
    QTest::newRow("EXPLOSION_LARGE") << QByteArray("EXPLOSION_LARGE") << S::ExplosionLarge << false;
    QTest::newRow("EXPLOSION_MFAST") << QByteArray("EXPLOSION_MFAST") << S::None << false;
    QTest::newRow("ENGINE_STEAM") << QByteArray("ENGINE_STEAM") << S::TwiceTheSpeed << true;
    QTest::newRow("EXHAUST_FUMES") << QByteArray("EXHAUST_FUMES") << S::TwiceTheSpeed << true;
    QTest::newRow("DEBRIS") << QByteArray("DEBRIS") << S::Debris << false;
    QTest::newRow("CAR_DEBRIS") << QByteArray("CAR_DEBRIS") << S::None << false;
    QTest::newRow("WATER_HYDRANT") << QByteArray("WATER_HYDRANT") << S::WaterHydrant << false;
    // These have no special treatment but are made on every other frame. CARFLAME, below, looks
    // like one of them by its name and is not.
    for (const char *car : {"ENGINE_SMOKE", "ENGINE_SMOKE2", "CARFLAME_SMOKE", "RUBBER_SMOKE", "BURNINGRUBBER_SMOKE",
                            "CARCOLLISION_DUST"})
        QTest::newRow(car) << QByteArray(car) << S::None << true;
    QTest::newRow("CARFLAME") << QByteArray("CARFLAME") << S::None << false;
    QTest::newRow("SMOKE") << QByteArray("SMOKE") << S::None << false;
}

// What the game's own code does apart for a type follows its name, in either game's table.
void TestGameCheck::typesTheCodeTreatsApart()
{
    QFETCH(QByteArray, name);
    QFETCH(TypeSpecial, special);
    QFETCH(bool, everyOtherFrame);

    for (const Game *game : {&viceCity(), &gta3()}) {
        // The view points into `name` and copies nothing. The index differs between the games, so
        // it is looked up for each, and -1 would mean that the game does not have the type.
        const int at = game->typeIndex(std::string_view(name.constData(), size_t(name.size())));
        QVERIFY2(at >= 0, game->name());
        QCOMPARE(game->types()[size_t(at)].special, special);
        QCOMPARE(game->types()[size_t(at)].everyOtherFrame, everyOtherFrame);
    }
}

// The types whose size or colour the game's code passes itself say so in the help.
void TestGameCheck::helpOfTypes()
{
    const Game &game = viceCity();
    // Indices from 0, one below the slots, so SAND is 4 here and 5 in the rules rows.
    const int wheelDirt = 3, sand = 4, spark = 0, carDebris = 64, debris = 9;
    QCOMPARE(typeColumnHelp(game, sand, Col::InitialRadius),
             QStringLiteral("Das Spiel gibt für diesen Typ meist eine eigene Größe vor; die Werte hier gelten dann "
                            "nicht."));
    QCOMPARE(typeColumnHelp(game, wheelDirt, Col::ColourG),
             QStringLiteral("Das Spiel gibt für diesen Typ meist eine eigene Farbe vor; die Werte hier gelten dann "
                            "nicht."));
    QVERIFY2(typeHelp(game, sand).contains(QStringLiteral("eine eigene Größe und Farbe vor")),
             qPrintable(typeHelp(game, sand)));
    // The note belongs to the type and column together: SAND has one for its size but none for its
    // gravity, and SPARK has none even for the size.
    QVERIFY(typeColumnHelp(game, sand, Col::Gravity).isEmpty());
    QVERIFY(typeColumnHelp(game, spark, Col::InitialRadius).isEmpty());
    QVERIFY2(typeHelp(game, carDebris).contains(QStringLiteral("eine eigene Größe, Farbe, Drehung und Textur vor")),
             qPrintable(typeHelp(game, carDebris)));
    QCOMPARE(typeColumnHelp(game, debris, Col::LastFrame),
             QStringLiteral("Texturen dieses Typs, ab Nummer 0: gameleaf01_64, letter."));
    // One past the last type asks for the help of an entry without a type, which gives the number
    // of types instead.
    QVERIFY(typeHelp(game, game.typeCount()).contains(QStringLiteral("83 Typen")));
    // The type just before HEATHAZE, whose index is 81. It keeps its stretch, so the note must not
    // show here.
    QVERIFY(typeColumnHelp(game, 80, Col::StretchX).isEmpty());
    // Finds the help text of a flag by its bit. The result is used without asking whether it was
    // found, so only bits that the game's list holds may be passed.
    const auto meaning = [&game](unsigned bit) {
        return QString::fromUtf8(std::find_if(game.flagBits().begin(), game.flagBits().end(),
                                              [bit](const FlagBit &f) { return f.value == bit; })->meaning);
    };
    QVERIFY(meaning(Clipout2d).startsWith(QStringLiteral("nur mit DRAWTOP2D")));
    QVERIFY(meaning(ScreenTrail).contains(QStringLiteral("in Vice City kein Wachstum")));
    QVERIFY(meaning(ZcheckStep).contains(QStringLiteral("Beim Fallen schaltet es ZCHECK_BUMP ab")));
    QVERIFY(meaning(ZcheckFirst).contains(QStringLiteral("Beim Fallen schaltet es ZCHECK_STEP und ZCHECK_BUMP ab")));

    // Units are units, ranges are values.
    for (int column = 0; column < kColumnCount; ++column) {
        // A range such as 0 to 255 is not a unit. It has a line of its own, and one put in the
        // wrong field of the table would show up after the word for unit.
        const QString help = columnHelp(game, Col(column));
        QVERIFY2(!help.contains(QStringLiteral("Einheit: 0 bis")) && !help.contains(QStringLiteral("Einheit: -")),
                 qPrintable(help));
    }
    QVERIFY(columnHelp(game, Col::ColourR).contains(QStringLiteral("\nWerte: 0 bis 255\n")));
    QVERIFY(columnHelp(game, Col::ColourFadeTime).contains(QStringLiteral("\nEinheit: Millisekunden")));
}

void TestGameCheck::helpFollowsTheGame_data()
{
    QTest::addColumn<bool>("gta3");
    QTest::addColumn<Col>("column");
    QTest::addColumn<int>("type"); // -1: the column's help alone
    QTest::addColumn<QString>("says");

    // The rows come largely in pairs for the same column, so that text meant for one game cannot
    // slip into the other. The same fade time is signed in Vice City and unsigned in GTA III.
    QTest::newRow("VC fade time, signed") << false << Col::FadeToBlackTime << -1 << "16 Bit (-32768 bis 32767)";
    QTest::newRow("III fade time, unsigned") << true << Col::FadeToBlackTime << -1 << "16 Bit (0 bis 65535)";
    QTest::newRow("III fade time, in steps") << true << Col::AlphaFadeTime << -1 << "so viele und eines mehr";
    QTest::newRow("VC last frame, 8 bits") << false << Col::LastFrame << -1 << "8 Bit (0 bis 255)";
    QTest::newRow("III last frame, 16 bits") << true << Col::LastFrame << -1 << "16 Bit (0 bis 65535)";
    QTest::newRow("VC spin in degrees") << false << Col::Spin << -1 << "Grad je Bild";
    QTest::newRow("III spin in radians") << true << Col::Spin << -1 << "Bogenmaß";
    QTest::newRow("VC growth by speed") << false << Col::ExpansionRate << -1 << "mal (1 + Tempo)";
    QTest::newRow("III growth with a screen trail") << true << Col::ExpansionRate << -1 << "auch mit SCREEN_TRAIL";
    QTest::newRow("VC wind") << false << Col::WindFactor << -1 << "Windes";
    QTest::newRow("III has no wind") << true << Col::WindFactor << -1 << "GTA III hat keinen solchen Wert";
    QTest::newRow("III has no stretch") << true << Col::StretchX << -1 << "das Feld bleibt 0";
    QTest::newRow("III create range") << true << Col::CreateRange << -1 << "Erzeugungsweite";
    // Indices from 0 again: BOAT_WAKE is 40 here and slot 41 in the rules rows. One texture needs
    // the singular, as it does for Vice City's WHEEL_DIRT below.
    QTest::newRow("III BOAT_WAKE's texture") << true << Col::LastFrame << 40 << "Textur dieses Typs: wake_old.";
    QTest::newRow("III WHEEL_DIRT's five textures") << true << Col::FirstFrame << 2 << "smokeII_1, smokeII_2";
    QTest::newRow("VC WHEEL_DIRT's one texture") << false << Col::FirstFrame << 3 << "Textur dieses Typs: smokeII_3.";
    QTest::newRow("VC rotation error's range") << false << Col::RotationRateError << -1
                                              << "von -(Wert - 1) bis Wert - 1 zur Drehung, 0 doppelt so oft";
    // The example in the help can be checked: 255 / 5 is 51 frames.
    QTest::newRow("VC fade amount, a rate") << false << Col::FadeToBlackAmount << -1
                                           << "verliert 5 je Bild und ist nach 51 Bildern schwarz";
    QTest::newRow("III fade amount, the whole life") << true << Col::FadeToBlackAmount << -1 << "das ganze Leben lang";
    QTest::newRow("VC angle to 1023") << false << Col::ZAngleStart << -1 << "Werte: 0 bis 1023";
    QTest::newRow("III angle to 1022") << true << Col::ZAngleStart << -1 << "Werte: 0 bis 1022";
    QTest::newRow("Z radius's circle") << false << Col::ZRadiusStart << -1 << "mit √2 × Wert";
    QTest::newRow("III spin of whole turns") << true << Col::Spin << -1 << "ein Vielfaches von 360";
    QTest::newRow("VC HEATHAZE's stretch") << false << Col::StretchY << 81 << "die Werte hier wirken nicht";
    QTest::newRow("VC BOAT_SPLASH's size") << false << Col::InitialRadius << 47 << "eine eigene Größe vor";
    QTest::newRow("VC BOAT_SPLASH's colour") << false << Col::ColourR << 47 << "eine eigene Farbe vor";
}

// The help of a field says what the file's game does with its number.
void TestGameCheck::helpFollowsTheGame()
{
    QFETCH(bool, gta3);
    QFETCH(Col, column);
    QFETCH(int, type);
    QFETCH(QString, says);

    const Game &game = gta3 ? morvella::gta3() : viceCity();
    // With a type the test reads that type's own note for the column, without one the general
    // help; `says` is only a part of the text, so the rest may change.
    const QString help = type < 0 ? columnHelp(game, column) : typeColumnHelp(game, type, column);
    QVERIFY2(help.contains(says), qPrintable(help));
    // The sentence that a game has no such value is for GTA III's missing columns. Vice City's
    // lines fill all 40, so it must not turn up there.
    if (type < 0 && !gta3)
        QVERIFY(!help.contains(QStringLiteral("keinen solchen Wert")));
    if (type >= 0) {
        QVERIFY(typeHelp(game, type).contains(QString::fromLatin1(game.types()[size_t(type)].name)));
        QVERIFY(typeHelp(game, game.typeCount()).contains(QStringLiteral("%1 Typen").arg(game.typeCount())));
    }
}

// A mod says "add this line at the end of the file"; after ";the end" the game
// never reads it, and a save would drop it: asked first, "Nein" by default.
void TestGameCheck::linesAfterEndAreCounted_data()
{
    QTest::addColumn<QByteArray>("appended"); // after the fixture's ";the end" line
    QTest::addColumn<int>("first");           // the first line the question names, counted after ";the end"
    QTest::addColumn<int>("count");           // 0: no question

    // `first` is counted from the marker's line, so 1 is the line right after it. Lines that hold
    // nothing count neither as the first nor in the number: in the row with blank lines the
    // entries are the 3rd and 5th, which gives 3 and 2.
    QTest::newRow("three entries") << QByteArray("MOD_SMOKE 1 2 3\r\nMOD_SPARK 4 5 6\r\nMOD_GLOW 7 8 9\r\n") << 1 << 3;
    // A mod's lines under its own heading: the heading goes with them.
    QTest::newRow("a comment and two entries") << QByteArray("; my mod\r\nMOD_SMOKE 1 2 3\r\nMOD_SPARK 4 5 6\r\n")
                                               << 1 << 3;
    QTest::newRow("blank lines around") << QByteArray("\r\n\r\nMOD_SMOKE 1 2 3\r\n  \t\r\nMOD_SPARK 4 5 6\r\n\r\n")
                                        << 3 << 2;
    QTest::newRow("LF, the last without a line end") << QByteArray("MOD_SMOKE 1 2 3\nMOD_SPARK 4 5 6") << 1 << 2;
    // Comments count only when an entry stands among the lines. On their own they raise no
    // question, even though a save does not write them either.
    QTest::newRow("comments only") << QByteArray(";\r\n; notes\r\n") << 0 << 0;
    QTest::newRow("blank lines only") << QByteArray("\r\n \r\n") << 0 << 0;
}

// The question before a save names every line after ";the end" that it drops,
// comments too, and none that holds nothing.
void TestGameCheck::linesAfterEndAreCounted()
{
    QFETCH(QByteArray, appended);
    QFETCH(int, first);
    QFETCH(int, count);

    QTemporaryDir dir;
    const QString path = dir.filePath("particle.cfg");
    // The fixture ends with a line end, so the appended text begins on a line of its own right
    // after the marker.
    const QByteArray file = gameFile() + appended;
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
    // Closed before it is read again, so that the bytes are in the file and not still in a buffer.
    out.close();

    ParticleTable table;
    Row rowBuffer{};
    FileFacts facts;
    StatusText status;
    QVERIFY(!Datei_oeffnen(table, rowBuffer, path, status, &facts).failed);
    // The marker is the fixture's last line and has its line end, so its number equals the count
    // of LFs.
    QCOMPARE(facts.endMarkerLine, int(gameFile().count('\n')));

    FakeDialogs dialogs;
    // The answer is No, so the function can return true only if it did not ask. The count of
    // questions below shows the same from the other side.
    dialogs.answers = {Dialogs::Answer::No};
    QCOMPARE(mayDropLinesAfterEnd(facts, path, dialogs), count == 0);
    QCOMPARE(dialogs.asked.size(), count == 0 ? 0 : 1);
    if (count > 0)
        QCOMPARE(dialogs.asked[0].text, texts::linesAfterEndQuestion(facts.endMarkerLine + first, count));
}

void TestGameCheck::linesAfterEndAskBeforeASave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("particle.cfg");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One entry after ";the end", ended by CR LF, is the smallest file that brings up the
    // question.
    file.write(withLine(-1, "MY_MOD_SMOKE 1 2 3"));
    file.close();

    ParticleTable table;
    Row rowBuffer{};
    FileFacts facts;
    StatusText status;
    QVERIFY(!Datei_oeffnen(table, rowBuffer, path, status, &facts).failed);
    QCOMPARE(facts.linesAfterEnd.size(), size_t(1));
    const int line = facts.linesAfterEnd.front();

    FakeDialogs dialogs;
    // Used up in this order: the same call is refused first and allowed the second time, so the
    // result follows the answer and nothing is remembered in between.
    dialogs.answers = {Dialogs::Answer::No, Dialogs::Answer::Yes};
    QVERIFY(!mayDropLinesAfterEnd(facts, path, dialogs));
    QVERIFY(mayDropLinesAfterEnd(facts, path, dialogs));
    QCOMPARE(dialogs.asked.size(), 2);
    QCOMPARE(dialogs.asked[0].defaultAnswer, Dialogs::Answer::No);
    QCOMPARE(dialogs.asked[0].text, texts::linesAfterEndQuestion(line, 1));
    QCOMPARE(dialogs.asked[0].text,
             QStringLiteral("In der Datei stehen nach \";the end\" noch 1 Zeile (Zeile %1). Das Spiel liest sie "
                            "nicht, und Speichern schreibt sie nicht mit. Trotzdem speichern ?")
                 .arg(line));

    // Elsewhere nothing is dropped: no question.
    QVERIFY(mayDropLinesAfterEnd(facts, dir.filePath("other.cfg"), dialogs));
    // The copy has the same line after the marker, but the facts belong to the path that was read.
    // The question is tied to that file and not to what happens to stand at the target.
    QFile::copy(path, dir.filePath("copy.cfg"));
    QVERIFY(mayDropLinesAfterEnd(facts, dir.filePath("copy.cfg"), dialogs));
    FileFacts clean;
    QVERIFY(!Datei_oeffnen(table, rowBuffer, QStringLiteral(MORVELLA_FIXTURES "/vicecity_layout.cfg"), status, &clean)
                 .failed);
    QVERIFY(mayDropLinesAfterEnd(clean, QStringLiteral(MORVELLA_FIXTURES "/vicecity_layout.cfg"), dialogs));
    // Still the two from the start: the three calls after them returned true without asking.
    QCOMPARE(dialogs.asked.size(), 2);
}

void TestGameCheck::writtenLineAtItsLimit_data()
{
    QTest::addColumn<QList<double>>("values"); // repeated over the 40 columns
    QTest::addColumn<int>("limitLength");      // 500 or 499: the line's length to make
    QTest::addColumn<bool>("gta3");            // its 37 numbers a line, or Vice City's 40

    // Different ways a number can be written take different lengths, and the check has to count
    // the characters that are really written. A length worked out from the values alone would miss
    // on one of these lists.
    const QList<QList<double>> kinds = {
        {0.12345678901234, 0},           // 15 digits and a zero
        {12.34, -0.5, 255, -3},          // short decimals and whole numbers
        {0.00001, 2.5e-7, 1e20, -1e-30}, // exponent forms
        {1.0 / 3, 0, 2.0 / 7, 7, 123456789.5, 0}, // 16 and 17 digits, rounded to 15
        {0.0001, 999999999.25, -0.000125},
    };
    for (const bool gta3 : {false, true})
        for (const QList<double> &values : kinds)
            for (const int length : {500, 499})
                QTest::addRow("%s %g... line of %d", gta3 ? "GTA III" : "Vice City", values[0], length)
                    << values << length << gta3;
}

// A line of 500 characters written is one the game cannot read; 499 it can.
void TestGameCheck::writtenLineAtItsLimit()
{
    QFETCH(QList<double>, values);
    QFETCH(int, limitLength);
    QFETCH(bool, gta3);
    const GameId game = gta3 ? GameId::Gta3 : GameId::ViceCity;

    Row row{};
    // Runs through the list again and again until the columns are full. For GTA III this also
    // fills columns that its lines do not have; they are not written.
    for (int column = 0; column < kColumnCount; ++column)
        row[size_t(column)] = values[column % values.size()];
    // With a name of 40 characters or more, one tab follows it.
    ParticleTable probe;
    // Set before the entry is added and the text is made, since the game decides how many numbers
    // a line gets and with that its length.
    probe.setGame(game);
    probe.Neuer_Eintrag(QByteArray(40, 'N'), row);
    // Three lines stand before the first entry in a written file, so it is element 3. The 1 taken
    // off is its CR, which does not count towards the length.
    const qsizetype probeLength = particleText(probe).split('\n')[3].size() - 1;
    QVERIFY(probeLength < limitLength);

    ParticleTable table;
    table.setGame(game);
    // Each further letter makes the line longer by exactly one, because the number of tabs no
    // longer changes. If the probe has 450 characters and 500 are wanted, the name gets 40 + 50
    // letters.
    table.Neuer_Eintrag(QByteArray(40 + limitLength - probeLength, 'N'), row);
    QCOMPARE(particleText(table).split('\n')[3].size() - 1, limitLength);

    std::vector<Finding> findings;
    // Without facts, so the entry is judged by the line a save would write and not by one that was
    // read.
    checkEntry(table, 1, nullptr, findings);
    const auto longLine = [](const Finding &f) { return f.rule == Rule::WrittenLongLine; };
    const auto hit = std::find_if(findings.begin(), findings.end(), longLine);
    // The limit itself is already too long, so 500 has to be found and 499 not.
    QCOMPARE(hit != findings.end(), limitLength >= gameOf(game).limits().lineChars);
    if (hit != findings.end())
        QCOMPARE(hit->value, double(limitLength));
    // Needs the namespace, because inside the class the plain name means this class's own test
    // slot.
    const std::vector<Finding> errors = morvella::saveErrors(table);
    QCOMPARE(std::any_of(errors.begin(), errors.end(), longLine), limitLength >= gameOf(game).limits().lineChars);
}

void TestGameCheck::saveErrors()
{
    ParticleTable table;
    Row rowBuffer{};
    // No facts are asked for: only the table goes on to the check.
    readParticleText(table, rowBuffer, gameFile());
    QVERIFY(morvella::saveErrors(table).empty());

    // Raw-file errors are gone from what a save writes; the table's own stay.
    ParticleTable blank;
    // A blank line is an error in the file that was read, but the table holds nothing of it, so a
    // save writes a file without it.
    readParticleText(blank, rowBuffer, withLine(1, " "));
    QVERIFY(morvella::saveErrors(blank).empty());

    Row row{};
    row[13] = 255;
    // Six on top of the 83 make 89, the value expected below. They count as too many but give no
    // second error, so neither a line nor the file gets too long.
    for (int k = 0; k < 6; ++k)
        table.Neuer_Eintrag("EXTRA_" + QByteArray::number(k), row);
    std::vector<Finding> errors = morvella::saveErrors(table);
    QCOMPARE(errors.size(), size_t(1));
    QCOMPARE(errors[0].rule, Rule::TooManyEntries);
    QCOMPARE(errors[0].value, 89.0);

    ParticleTable large;
    // The names have 18 letters and a number, so from 10 on they reach 20 bytes and break the rule
    // for long names. The check after the next one needs that to say anything.
    for (int k = 0; k < 400; ++k)
        large.Neuer_Eintrag("TYPE_THAT_IS_LONG_" + QByteArray::number(k), Row{0.125, 0.125, 0.125});
    errors = morvella::saveErrors(large);
    // Searches instead of counting, since 400 entries are also too many and give an error of their
    // own.
    QVERIFY(std::any_of(errors.begin(), errors.end(), [](const Finding &f) { return f.rule == Rule::WrittenFileTooLarge; }));
    // A long name is a warning: its line's numbers set what it overwrites again.
    QVERIFY(std::none_of(errors.begin(), errors.end(), [](const Finding &f) { return f.rule == Rule::LongName; }));

    // The written size counts as the game reads it, each CR LF one byte: an
    // error from 55 000 on, which the raw text passes earlier.
    const auto sized = [](qsizetype extra) {
        ParticleTable table;
        // The fixed part has 37 characters and k + 100 always three digits, so each name has 40
        // and one tab after it. The letters added to the first name then lengthen the file by one
        // byte each, which the search for the exact limit needs.
        for (int k = 0; k < 300; ++k)
            table.Neuer_Eintrag("TYPE_WITH_A_NAME_OF_FORTY_CHARACTERS_" + QByteArray::number(k + 100)
                                    + QByteArray(k == 0 ? extra : 0, 'N'),
                                Row{0.125, 0.125});
        return table;
    };
    const auto tooLarge = [](const ParticleTable &t) {
        const std::vector<Finding> found = morvella::saveErrors(t);
        return std::any_of(found.begin(), found.end(), [](const Finding &f) { return f.rule == Rule::WrittenFileTooLarge; });
    };
    // How many letters bring the file to the last size that passes. It has to come out above 0, or
    // the table without extra letters would already be past the limit.
    const qsizetype missing = 54'999 - asRead(particleText(sized(0)));
    // The second half makes the test tell the two counts apart: the raw text is over 55 000 here,
    // so a check that counted its CRs would report the file too early.
    QVERIFY(missing > 0 && particleText(sized(missing)).size() > 55'000);
    QCOMPARE(asRead(particleText(sized(missing))), 54'999);
    QVERIFY(!tooLarge(sized(missing)));
    // One letter more is one byte more, which meets the limit exactly; the limit itself already
    // counts as too large.
    QCOMPARE(asRead(particleText(sized(missing + 1))), 55'000);
    QVERIFY(tooLarge(sized(missing + 1)));
}

// Starts the tests without a GUI application, so no display is needed; the dialogs are fakes that
// answer from a list. The include after it is needed because the class with Q_OBJECT stands in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestGameCheck)
#include "tst_gamecheck.moc"
