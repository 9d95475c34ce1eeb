#include "gamecheck.h"
#include "particlefile.h"

#include <QFile>
#include <QTest>

#include <algorithm>

using namespace morvella;

Q_DECLARE_METATYPE(morvella::Rule)

class TestGameCheck : public QObject
{
    Q_OBJECT

private slots:
    void rulesAreIndexedByRule();
    void gameLayoutGivesNoFinding();
    void rules_data();
    void rules();
    void placesAndTexts();
    void gameWholeNumbers_data();
    void gameWholeNumbers();
    void writtenLineAtItsLimit_data();
    void writtenLineAtItsLimit();
    void saveErrors();
};

namespace {

// The game's own layout: its 83 types in order, comments above, ";the end" below.
QByteArray gameFile()
{
    QFile file(MORVELLA_FIXTURES "/vicecity_layout.cfg");
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the fixture vicecity_layout.cfg is missing");
    return file.readAll();
}

// The fixture's lines, split at CR LF; the last element is the empty rest after the final line end.
QByteArrayList gameLines()
{
    return gameFile().split('\n');
}

QByteArray joined(const QByteArrayList &lines)
{
    return lines.join('\n');
}

int entryLineIndex(const QByteArrayList &lines, int slot)
{
    int seen = 0;
    for (int k = 0; k < lines.size(); ++k)
        if (!lines[k].startsWith(';') && !lines[k].isEmpty() && ++seen == slot)
            return k;
    qFatal("no entry %d in the fixture", slot);
}

// `text` with tokens of one entry replaced; column -1 is the name.
QByteArray withTokens(const QByteArray &text, int slot, std::initializer_list<std::pair<int, QByteArray>> tokens)
{
    QByteArrayList lines = text.split('\n');
    QByteArray &line = lines[entryLineIndex(lines, slot)];
    line.chop(1); // the CR
    QByteArrayList parts = line.split('\t');
    for (const auto &[column, token] : tokens)
        parts[column + 1] = token;
    line = parts.join('\t') + '\r';
    return joined(lines);
}

QByteArray withTokens(int slot, std::initializer_list<std::pair<int, QByteArray>> tokens)
{
    return withTokens(gameFile(), slot, tokens);
}

QByteArray withToken(int slot, int column, const QByteArray &token)
{
    return withTokens(slot, {{column, token}});
}

// The fixture with `line` put in before the fixture's line `before` (0-based), or at its end.
QByteArray withLine(int before, const QByteArray &line)
{
    QByteArrayList lines = gameLines();
    lines.insert(before < 0 ? lines.size() - 1 : before, line + '\r');
    return joined(lines);
}

QByteArray withoutEntries(int count)
{
    QByteArrayList lines = gameLines();
    for (int k = 0; k < count; ++k)
        lines.removeAt(entryLineIndex(lines, 83 - k));
    return joined(lines);
}

QByteArray fixtureWithEntryLine(const QByteArray &entry)
{
    return withLine(entryLineIndex(gameLines(), 83) + 1, entry);
}

std::vector<Finding> findingsOf(const QByteArray &text, ParticleTable &table)
{
    table.reset();
    Row rowBuffer{};
    FileFacts facts;
    readParticleText(table, rowBuffer, text, &facts);
    return checkTable(table, &facts);
}

QString listed(const ParticleTable &table, const std::vector<Finding> &findings)
{
    QStringList lines;
    for (const Finding &f : findings)
        lines.append(findingPlace(table, f) + QStringLiteral(": ") + findingText(f));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void TestGameCheck::rulesAreIndexedByRule()
{
    for (size_t k = 0; k < kRules.size(); ++k)
        QCOMPARE(int(kRules[k].rule), int(k));
}

// The game's own file must show no error, and this one, laid out like it with
// game-like values, shows nothing at all.
void TestGameCheck::gameLayoutGivesNoFinding()
{
    ParticleTable table;
    const std::vector<Finding> findings = findingsOf(gameFile(), table);
    QCOMPARE(table.entryCount(), kGameTypeCount);
    for (int slot = 1; slot <= kGameTypeCount; ++slot)
        QCOMPARE(table.name(slot), kGameTypes[size_t(slot - 1)].name);
    QVERIFY2(findings.empty(), qPrintable(listed(table, findings)));
    QVERIFY(gameFile().size() > 10'000);
}

void TestGameCheck::rules_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("slot");   // where the finding is; -1: not looked at
    QTest::addColumn<int>("column"); // -2: not looked at
    QTest::addColumn<int>("line");   // -1: not looked at

    const QByteArrayList lines = gameLines();
    const int firstEntry = entryLineIndex(lines, 1);
    const auto row = [](const char *name, const QByteArray &text, Rule rule, bool found, int slot = -1,
                        int column = -2, int line = -1) {
        QTest::newRow(name) << text << rule << found << slot << column << line;
    };
    // Slot 5 (SAND) is a plain type; slot 79 SHIP_SIDE has 8 frames, slot 18 GUNSMOKE none.
    const int plain = 5;
    const int lineOfPlain = entryLineIndex(lines, plain) + 1;

    // Errors.
    row("line of 500", withLine(1, ';' + QByteArray(499, 'x')), Rule::LongLine, true, 0, -1, 2);
    row("line of 499", withLine(1, ';' + QByteArray(498, 'x')), Rule::LongLine, false);
    row("name of 20 bytes", withToken(plain, -1, QByteArray(20, 'N')), Rule::LongName, true, plain, -1);
    row("name of 19 bytes", withToken(plain, -1, QByteArray(19, 'N')), Rule::LongName, false);
    row("84 entries", fixtureWithEntryLine("EXTRA 1"), Rule::TooManyEntries, true, 0);
    row("83 entries", gameFile(), Rule::TooManyEntries, false);
    {
        QByteArray text = gameFile();
        const QByteArray pad = ";" + QByteArray(55'000 - text.size() - 3, '-') + "\r\n";
        row("55 000 bytes", withLine(1, pad.chopped(2)), Rule::FileTooLarge, false);
        row("55 001 bytes", withLine(1, pad.chopped(2) + '-'), Rule::FileTooLarge, true, 0);
    }
    row("a blank line", withLine(firstEntry + 1, " "), Rule::BlankLine, true, 0, -1, firstEntry + 2);
    row("an empty line before an entry", withLine(firstEntry + 1, ""), Rule::BlankLine, false);
    row("an empty line before a comment", withLine(1, ""), Rule::JoinedEmptyLine, true, 0, -1, 2);
    row("an empty line before an entry is joined harmlessly", withLine(firstEntry + 1, ""), Rule::JoinedEmptyLine,
        false);
    row("an indented ;", withLine(1, " ;x 1"), Rule::IndentedSemicolon, true, 0, -1, 2);
    row("a ; at the start", withLine(1, ";x 1"), Rule::IndentedSemicolon, false);
    row("41 numbers", withToken(plain, 39, "4\t1"), Rule::PhantomEntry, true, plain, -1, lineOfPlain);
    row("40 numbers", withToken(plain, 39, "4\t"), Rule::PhantomEntry, false);

    // Warnings from the raw file.
    row("39 numbers", withToken(plain, 39, QByteArray()).replace("\t\r", "\r"), Rule::FewNumbers, true, plain, -1,
        lineOfPlain);
    row("a comma", withToken(plain, 8, "1,5"), Rule::CommaToken, true, plain, 8);
    row("a comma before a 0", withToken(plain, 8, "1,0"), Rule::CommaToken, false);
    row("an E in a whole number", withToken(plain, 0, "1e2"), Rule::ExponentToken, true, plain, 0);
    row("an E in a decimal", withToken(plain, 8, "1e2"), Rule::ExponentToken, false);
    row("no end marker", withLine(-1, "").replace(";the end", ";the end "), Rule::NoEndMarker, true, 0);
    {
        QByteArray gta3 = ";GTA III\r\n";
        for (int k = 0; k < 3; ++k)
            gta3 += "SPARK" + QByteArray(" 1").repeated(37) + "\r\n";
        row("37 numbers in every line", gta3, Rule::ThirdGameLayout, true, 0);
        row("one line of 40", gta3 + "SPARK" + QByteArray(" 1").repeated(40) + "\r\n", Rule::ThirdGameLayout, false);
    }

    // Warnings from the values.
    row("a fraction in a whole number", withToken(plain, 0, "1.5"), Rule::WholeNumberFraction, true, plain, 0);
    row("a fraction in a decimal", withToken(plain, 8, "1.5"), Rule::WholeNumberFraction, false);
    row("1.0 in a whole number", withToken(plain, 0, "1.0"), Rule::WholeNumberFraction, false);
    row("colour variation 101", withToken(plain, 3, "101"), Rule::ColourVariation, true, plain, 3);
    row("colour variation 100", withToken(plain, 3, "100"), Rule::ColourVariation, false);
    row("drag 51", withToken(plain, 27, "51"), Rule::Drag, true, plain, 27);
    row("drag 50", withToken(plain, 27, "50"), Rule::Drag, false);
    row("frame 8 of 8", withToken(79, 24, "8"), Rule::AnimationFrame, true, 79, 24);
    row("frame 7 of 8", withToken(79, 24, "7"), Rule::AnimationFrame, false);
    row("frame 1 without a set", withToken(18, 23, "1"), Rule::AnimationFrame, true, 18, 23);
    row("frame 0 without a set", withToken(18, 23, "0"), Rule::AnimationFrame, false);
    // DEBRIS and TREE_LEAVES draw a leaf and a letter.
    row("DEBRIS frame 1 of 2", withToken(10, 24, "1"), Rule::AnimationFrame, false);
    row("TREE_LEAVES frame 2 of 2", withToken(63, 24, "2"), Rule::AnimationFrame, true, 63, 24);
    row("alpha 0", withToken(plain, 13, "0"), Rule::AlphaZero, true, plain, 13);
    row("alpha 1", withToken(plain, 13, "1"), Rule::AlphaZero, false);
    row("256 in 8 bits", withToken(plain, 0, "256"), Rule::StoredWidth, true, plain, 0);
    row("255 in 8 bits", withToken(plain, 0, "255"), Rule::StoredWidth, false);
    row("-32769 in signed 16 bits", withToken(plain, 12, "-32769"), Rule::StoredWidth, true, plain, 12);
    row("-32768 in signed 16 bits", withToken(plain, 12, "-32768"), Rule::StoredWidth, false);
    row("flag 512", withToken(plain, 39, "516"), Rule::UnknownFlags, true, plain, 39);
    row("flag 16384", withToken(plain, 39, "16388"), Rule::UnknownFlags, true, plain, 39);
    row("flag 8192 with 4096", withTokens(plain, {{39, "12292"}, {26, "0.01"}}), Rule::UnknownFlags, false);
    row("screen trail on the ground", withToken(plain, 39, "13"), Rule::ScreenTrailGround, true, plain, 39);
    row("screen trail", withToken(plain, 39, "12"), Rule::ScreenTrailGround, false);
    row("two trails", withToken(plain, 39, "28"), Rule::SeveralTrails, true, plain, 39);
    row("one trail", withToken(plain, 39, "20"), Rule::SeveralTrails, false);
    row("a trail with a spin", withTokens(plain, {{39, "20"}, {25, "1"}}), Rule::SpinHidesTrail, true, plain, 25);
    row("a trail without spin", withTokens(plain, {{39, "20"}, {25, "0"}}), Rule::SpinHidesTrail, false);
    row("ground test without gravity", withTokens(plain, {{39, "5"}, {26, "0"}}), Rule::GroundNeedsGravity, true,
        plain, 26);
    row("ground test with gravity", withTokens(plain, {{39, "5"}, {26, "0.001"}}), Rule::GroundNeedsGravity, false);
    row("bump first alone", withTokens(plain, {{39, "8196"}, {26, "0.01"}}), Rule::BumpFirstAlone, true, plain, 39);
    row("bump first with bump", withTokens(plain, {{39, "12292"}, {26, "0.01"}}), Rule::BumpFirstAlone, false);

    // The table as a whole.
    row("82 entries", withoutEntries(1), Rule::FewEntries, true, 0);
    row("83 entries, none missing", gameFile(), Rule::FewEntries, false);
    row("a type one line late", withToken(plain, -1, "WHEEL_DIRT"), Rule::NameElsewhere, true, plain, -1,
        lineOfPlain);
    row("a name of its own", withToken(plain, -1, "MY_SAND"), Rule::NameElsewhere, false);
}

void TestGameCheck::rules()
{
    QFETCH(QByteArray, text);
    QFETCH(Rule, rule);
    QFETCH(bool, found);
    QFETCH(int, slot);
    QFETCH(int, column);
    QFETCH(int, line);

    ParticleTable table;
    const std::vector<Finding> findings = findingsOf(text, table);
    const auto hit = std::find_if(findings.begin(), findings.end(), [rule](const Finding &f) { return f.rule == rule; });
    QVERIFY2((hit != findings.end()) == found, qPrintable(listed(table, findings)));
    if (!found)
        return;
    if (slot >= 0)
        QCOMPARE(hit->slot, slot);
    if (column >= -1)
        QCOMPARE(hit->column, column);
    if (line >= 0)
        QCOMPARE(hit->line, line);
    // Every rule says something of its own, with nothing left to fill in.
    const QString said = findingText(*hit);
    QVERIFY(!said.isEmpty());
    QVERIFY2(!said.contains(QLatin1Char('{')), qPrintable(said));
}

void TestGameCheck::placesAndTexts()
{
    ParticleTable table;
    const QByteArrayList lines = gameLines();
    const int line = entryLineIndex(lines, 5) + 1;
    std::vector<Finding> findings = findingsOf(withTokens(5, {{0, "1.5"}, {10, "300"}}), table);
    QCOMPARE(findings.size(), size_t(2));
    QCOMPARE(findingPlace(table, findings[0]), QStringLiteral("Zeile %1, Eintrag 5 (SAND), Render Coluring : R :").arg(line));
    QCOMPARE(findingText(findings[0]), QStringLiteral("Das Spiel liest diese Zahl als ganze Zahl: aus 1,5 wird 1"));
    QCOMPARE(findingText(findings[1]),
             QStringLiteral("Das Spiel speichert diese Zahl in 8 Bit (0 bis 255): aus 300 wird 44"));
    QCOMPARE(ruleInfo(findings[1].rule).level, Level::Warning);

    findings = findingsOf(withLine(1, "  \t"), table);
    QVERIFY2(findings.size() == 1, qPrintable(listed(table, findings)));
    QCOMPARE(findingPlace(table, findings[0]), QStringLiteral("Zeile 2"));
    QCOMPARE(ruleInfo(findings[0].rule).level, Level::Error);
    QVERIFY(ruleInfo(findings[0].rule).fromFile);

    findings = findingsOf(withoutEntries(3), table);
    QCOMPARE(findings.size(), size_t(1));
    QCOMPARE(findingPlace(table, findings[0]), QStringLiteral("Datei"));
    QCOMPARE(findingText(findings[0]),
             QStringLiteral("Nur 80 Einträge; die Typen ohne Zeile (ab Stelle 81) sind im Spiel unsichtbar"));

    findings = findingsOf(withToken(3, -1, "SPARK"), table);
    QCOMPARE(findings.size(), size_t(1));
    QVERIFY2(findingText(findings[0]).startsWith(
                 QStringLiteral("Dieser Name gehört im Spiel dem Typ an Stelle 1; das Spiel geht nach der Stelle und "
                                "liest die Zeile als WATER_SPARK.")),
             qPrintable(findingText(findings[0])));
}

void TestGameCheck::gameWholeNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("game");

    QTest::newRow("1.5") << 1.5 << 1.0;
    QTest::newRow("1E-05") << 0.00001 << 1.0;
    QTest::newRow("2.5E-07") << 2.5e-7 << 2.0;
    QTest::newRow("-0.5") << -0.5 << 0.0;
    QTest::newRow("-1.9") << -1.9 << -1.0;
    QTest::newRow("255") << 255.0 << 255.0;
    QTest::newRow("1E+20") << 1e20 << 1e20;
}

void TestGameCheck::gameWholeNumbers()
{
    QFETCH(double, value);
    QFETCH(double, game);
    QCOMPARE(gameWholeNumber(value), game);
}

void TestGameCheck::writtenLineAtItsLimit_data()
{
    QTest::addColumn<QList<double>>("values"); // repeated over the 40 columns
    QTest::addColumn<int>("limitLength");      // 500 or 499: the line's length to make

    const QList<QList<double>> kinds = {
        {0.12345678901234, 0},           // 15 digits and a zero
        {12.34, -0.5, 255, -3},          // short decimals and whole numbers
        {0.00001, 2.5e-7, 1e20, -1e-30}, // exponent forms
        {1.0 / 3, 0, 2.0 / 7, 7, 123456789.5, 0}, // 16 and 17 digits, rounded to 15
        {0.0001, 999999999.25, -0.000125},
    };
    for (const QList<double> &values : kinds)
        for (const int length : {500, 499})
            QTest::addRow("%g... line of %d", values[0], length) << values << length;
}

// A line of 500 characters written is one the game cannot read; 499 it can.
void TestGameCheck::writtenLineAtItsLimit()
{
    QFETCH(QList<double>, values);
    QFETCH(int, limitLength);

    Row row{};
    for (int column = 0; column < kColumnCount; ++column)
        row[size_t(column)] = values[column % values.size()];
    // With a name of 40 characters or more, one tab follows it.
    ParticleTable probe;
    probe.Neuer_Eintrag(QByteArray(40, 'N'), row);
    const qsizetype probeLength = particleText(probe).split('\n')[3].size() - 1;
    QVERIFY(probeLength < limitLength);

    ParticleTable table;
    table.Neuer_Eintrag(QByteArray(40 + limitLength - probeLength, 'N'), row);
    QCOMPARE(particleText(table).split('\n')[3].size() - 1, limitLength);

    std::vector<Finding> findings;
    checkEntry(table, 1, nullptr, findings);
    const auto longLine = [](const Finding &f) { return f.rule == Rule::WrittenLongLine; };
    const auto hit = std::find_if(findings.begin(), findings.end(), longLine);
    QCOMPARE(hit != findings.end(), limitLength >= kGameLineLimit);
    if (hit != findings.end())
        QCOMPARE(hit->value, double(limitLength));
    const std::vector<Finding> errors = morvella::saveErrors(table);
    QCOMPARE(std::any_of(errors.begin(), errors.end(), longLine), limitLength >= kGameLineLimit);
}

void TestGameCheck::saveErrors()
{
    ParticleTable table;
    Row rowBuffer{};
    readParticleText(table, rowBuffer, gameFile());
    QVERIFY(morvella::saveErrors(table).empty());

    // Raw-file errors are gone from what a save writes; the table's own stay.
    ParticleTable blank;
    readParticleText(blank, rowBuffer, withLine(1, " "));
    QVERIFY(morvella::saveErrors(blank).empty());

    Row row{};
    row[13] = 255;
    for (int k = 0; k < 6; ++k)
        table.Neuer_Eintrag("EXTRA_" + QByteArray::number(k), row);
    std::vector<Finding> errors = morvella::saveErrors(table);
    QCOMPARE(errors.size(), size_t(1));
    QCOMPARE(errors[0].rule, Rule::TooManyEntries);
    QCOMPARE(errors[0].value, 89.0);

    ParticleTable large;
    for (int k = 0; k < 400; ++k)
        large.Neuer_Eintrag("TYPE_THAT_IS_LONG_" + QByteArray::number(k), Row{0.125, 0.125, 0.125});
    errors = morvella::saveErrors(large);
    QVERIFY(std::any_of(errors.begin(), errors.end(), [](const Finding &f) { return f.rule == Rule::WrittenFileTooLarge; }));
    QVERIFY(std::any_of(errors.begin(), errors.end(), [](const Finding &f) { return f.rule == Rule::LongName; }));
}

QTEST_GUILESS_MAIN(TestGameCheck)
#include "tst_gamecheck.moc"
