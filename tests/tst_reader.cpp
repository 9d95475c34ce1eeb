/*
 * Checks how particle files and pasted lines become values in columns, and how failures and
 * oddities are reported. Many tests hand raw bytes to readParticleText; those about paths,
 * permissions and captions go through Datei_oeffnen, which appends to the table it is given. The
 * text itself tells which of two games it belongs to, and that decides the column each number
 * lands in. Table slots and line numbers count from 1, columns from 0, and a failed line of 0
 * means that no line was at fault. FileFacts collects what the raw text looked like beside the
 * values.
 */
#include "childprocess.h"
#include "codepage.h"
#include "columns.h"
#include "game.h"
#include "gamereader.h"
#include "particlefile.h"
#include "particlefileio.h"
#include "pastedlines.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace morvella;

// The data tables below have columns of these types, and QTest stores its cells as QVariants, so
// the types must be declared to the meta-type system.
Q_DECLARE_METATYPE(morvella::FileError)
Q_DECLARE_METATYPE(morvella::GameId)
Q_DECLARE_METATYPE(morvella::GameBasis)

using ColumnValues = QMap<int, double>;

class TestReader : public QObject
{
    Q_OBJECT

private slots:
    void pastedLines_data();
    void pastedLines();
    void refusedPastes_data();
    void refusedPastes();
    void lines_data();
    void lines();
    void valuesOfOneLine_data();
    void valuesOfOneLine();
    void missingColumnsAreZero();
    void missingColumnsAreZeroAfterAnotherFile_data();
    void missingColumnsAreZeroAfterAnotherFile();
    void endMarkerEndsTheReading_data();
    void endMarkerEndsTheReading();
    void factsOfTheRawFile();
    void factsOfEveryToken_data();
    void factsOfEveryToken();
    void badTokenKeepsEarlierEntries();
    void oldLayoutReadsEveryValue();
    void blankLinesInAGameSizedFile();
    void readFromFile_data();
    void readFromFile();
    void failureCaptionNamesTheReason();
    void unreadableFile();
    void appendsWithoutReset();
    void gta3FileAppendedKeepsEarlierEntries();
    void sampleFillsEveryColumnWithinRange();
    void nameBytesAreKept();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void gta3FileFillsItsFields();
    void namesOnlyOneGameHas();
    void whichGame_data();
    void whichGame();
    void linesOfTheOtherGamesCount_data();
    void linesOfTheOtherGamesCount();
};

// Gives the names in slot order, which for a freshly read table is the order of the file. The loop
// runs from 1 up to and including the count.
static QByteArrayList names(const ParticleTable &table)
{
    QByteArrayList list;
    for (int slot = 1; slot <= table.entryCount(); ++slot)
        list.append(table.name(slot).toByteArray());
    return list;
}

// Reading stops at the first bad line, which adds no entry itself and keeps the ones before it. In
// "name alone" the good line B after the bad one is therefore missing from the result.
void TestReader::lines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<int>("failedLine"); // 0: no failure

    using L = QByteArrayList;
    QTest::newRow("empty file") << QByteArray() << L{} << 0;
    QTest::newRow("comments only") << QByteArray(";a\r\n;\r\n;the end\r\n") << L{} << 0;
    QTest::newRow("CR LF") << QByteArray("A 1\r\nB 2\r\n") << L{"A", "B"} << 0;
    QTest::newRow("LF") << QByteArray("A 1\nB 2\n") << L{"A", "B"} << 0;
    // Three line ends are accepted, and CR LF counts as one. Taken as two, it would still give the
    // same names, but the line numbers in the failing rows would be off.
    QTest::newRow("lone CR") << QByteArray("A 1\rB 2\r") << L{"A", "B"} << 0;
    QTest::newRow("mixed line ends") << QByteArray("A 1\rB 2\nC 3\r\nD 4") << L{"A", "B", "C", "D"} << 0;
    QTest::newRow("no line end at the end") << QByteArray("A 1\r\nB 2") << L{"A", "B"} << 0;
    QTest::newRow("leading separators") << QByteArray("  ABC 7\r\n\t\tDEF\t8") << L{"ABC", "DEF"} << 0;
    QTest::newRow("name and one separator") << QByteArray("ABC \r\n") << L{"ABC"} << 0;
    // A semicolon starts a comment only as the very first byte of a line. After a blank it is an
    // ordinary character of the name.
    QTest::newRow("semicolon after a space is a name") << QByteArray(" ;X 1\r\n") << L{";X"} << 0;
    QTest::newRow("comment between entries") << QByteArray("A 1\r\n; note\r\nB 2\r\n") << L{"A", "B"} << 0;
    // Empty lines and lines of only spaces and tabs are skipped, as the game skips them.
    QTest::newRow("empty line") << QByteArray("A 1\r\n\r\nB 2\r\n") << L{"A", "B"} << 0;
    QTest::newRow("empty last line") << QByteArray("A 1\r\n\r\n") << L{"A"} << 0;
    QTest::newRow("empty first line") << QByteArray("\r\nA 1\r\n") << L{"A"} << 0;
    QTest::newRow("empty lines only") << QByteArray("\r\n\n\r\r\n") << L{} << 0;
    QTest::newRow("separators only") << QByteArray("A 1\r\n \t \r\nB 2\r\n") << L{"A", "B"} << 0;
    QTest::newRow("a tab alone") << QByteArray("A 1\n\t\nB 2\n") << L{"A", "B"} << 0;
    QTest::newRow("empty line, then a bad line") << QByteArray("A 1\r\n\r\nB x\r\n") << L{"A"} << 3;
    QTest::newRow("old header layout") << QByteArray(";  Erstellt mit Morvella V1.0\r\n\r\n;  visit me\r\nA 1\r\n")
                                       << L{"A"} << 0;
    // A separator after the name is what makes a line an entry. "ABC " above passes without a
    // number, while "ABC" with nothing behind it fails.
    QTest::newRow("name alone") << QByteArray("A 1\r\nABC\r\nB 2\r\n") << L{"A"} << 2;
    // A form feed is taken as a character of a name, so this line is a name alone and fails like
    // the row before.
    QTest::newRow("form feed is no separator") << QByteArray("A 1\r\n\f\r\nB 2\r\n") << L{"A"} << 2;
    QTest::newRow("name alone after separators") << QByteArray("  ABC") << L{} << 1;
    QTest::newRow("bad token") << QByteArray("A 1\r\nB 2\r\nC 3 x1 4\r\nD 5\r\n") << L{"A", "B"} << 3;
    // Common number parsers know "nan", and 1e400 is beyond the range of a double. Both must fail
    // here instead of putting a value into the table that is no finite number.
    QTest::newRow("token nan") << QByteArray("A nan\r\n") << L{} << 1;
    QTest::newRow("token 1e400") << QByteArray("A 1e400\r\n") << L{} << 1;
    QTest::newRow("token --1") << QByteArray("A --1\r\n") << L{} << 1;
    QTest::newRow("token 1,2,3") << QByteArray("A 1,2,3\r\n") << L{} << 1;
    // The octal escape takes three digits, so the token is a 2, a NUL and a 3. The length is
    // passed because a byte array built from a bare pointer would end at the NUL.
    QTest::newRow("NUL in a token") << QByteArray("A 1\r\nB 2\0003\r\n", 13) << L{"A"} << 2;
    // Tokens behind the last column are not parsed as numbers, so a word there does no harm.
    QTest::newRow("bad token after 40 numbers is ignored")
        << (QByteArray("A") + QByteArray(" 1").repeated(40) + " x1\r\n") << L{"A"} << 0;
    // Most lines have GTA III's 37 numbers, so the file is GTA III's, which reads no 38th.
    QTest::newRow("bad token after GTA III's 37 numbers is ignored")
        << (QByteArray("A") + QByteArray(" 1").repeated(37) + " x1\r\nB" + QByteArray(" 1").repeated(37) + "\r\n")
        << L{"A", "B"} << 0;
}

void TestReader::lines()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, names);
    QFETCH(int, failedLine);

    ParticleTable table;
    Row rowBuffer{};
    const ReadResult result = readParticleText(table, rowBuffer, text);
    // The `::` is needed because the fetched variable `names` hides the function of that name.
    QCOMPARE(::names(table), names);
    QCOMPARE(result.failed, failedLine != 0);
    QCOMPARE(result.failedLine, failedLine);
}

// `leading` holds just the first columns; the test demands 0 in all the others.
void TestReader::valuesOfOneLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QList<double>>("leading"); // the first columns; the rest stay 0

    QTest::newRow("tab then spaces") << QByteArray("ABC\t1 2.5 3") << QList<double>{1, 2.5, 3};
    // Runs of mixed blanks count as one separator, and those at the end of the line start no
    // further column. The comma in "-2,5" is a decimal separator, giving -2.5.
    QTest::newRow("separator runs") << QByteArray("ABC \t \t1\t\t \t-2,5  \t3\t ") << QList<double>{1, -2.5, 3};
    QTest::newRow("comma and point") << QByteArray("ABC 0,5 0.5 1.000") << QList<double>{0.5, 0.5, 1};
    QTest::newRow("exponent") << QByteArray("ABC 1E-05 2e3") << QList<double>{0.00001, 2000};

    QList<double> forty;
    QByteArray fortyFive = "ABC";
    // The line goes on to 45 while the expected list stops at 40. The five numbers too many must
    // be dropped without a failure and without pushing the others out of place.
    for (int k = 1; k <= 45; ++k) {
        fortyFive += ' ' + QByteArray::number(k);
        if (k <= 40)
            forty.append(k);
    }
    QTest::newRow("45 numbers") << fortyFive << forty;
}

void TestReader::valuesOfOneLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QList<double>, leading);

    ParticleTable table;
    Row rowBuffer{};
    QVERIFY(!readParticleText(table, rowBuffer, line).failed);
    QCOMPARE(table.entryCount(), 1);
    QCOMPARE(table.name(1), "ABC");
    // Runs over all columns and not just the given ones, so a number that landed in a wrong place
    // further on shows too.
    for (int column = 0; column < kColumnCount; ++column)
        QCOMPARE(table.value(1, column), column < leading.size() ? leading[column] : 0.0);
}

// The game reads numbers missing at the end of a line as 0; they used to be
// taken from the line before.
void TestReader::missingColumnsAreZero()
{
    ParticleTable table;
    // One buffer serves all lines of a call, and the caller may pass it to the next call as well.
    // The reader must therefore not let values from an earlier line show through.
    Row rowBuffer{};
    // B follows a line of four numbers but has one itself, so its next three columns must be 0 and
    // not 2, 3, 4. C has a tab and no number at all and is still an entry.
    QVERIFY(!readParticleText(table, rowBuffer, "A 1 2 3 4\r\nB 9\r\nC\t\r\n").failed);

    QCOMPARE(table.entryCount(), 3);
    const QList<double> expected[] = {{1, 2, 3, 4}, {9, 0, 0, 0}, {0, 0, 0, 0}};
    for (int slot = 1; slot <= 3; ++slot)
        for (int column = 0; column < kColumnCount; ++column)
            QCOMPARE(table.value(slot, column), column < 4 ? expected[slot - 1][column] : 0.0);
}

// Builds a line with a number in every column: column 0 gets 1, column 1 gets 2 and so on, while
// the last column gets `last`. A value carried over into another entry can thus be traced to its
// column.
static QByteArray fullLine(const QByteArray &name, int last)
{
    QByteArray line = name;
    for (int column = 0; column < kColumnCount; ++column)
        line += '\t' + QByteArray::number(column == kColumnCount - 1 ? last : column + 1);
    return line + "\r\n";
}

void TestReader::missingColumnsAreZeroAfterAnotherFile_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QList<double>>("expected"); // the second file's first entry; the rest 0

    QList<double> shortLine{5, 6};
    QTest::newRow("short line after a full one") << fullLine("FULL", 3072) << QByteArray("SHORT 5 6\r\n") << shortLine;
    // GTA III has no stretch and wind: its create range and flags are its
    // last two numbers, and Vice City's flags 3072 used to stay in theirs.
    QByteArray third = "SPARK";
    QList<double> thirdValues(kColumnCount, 0.0);
    for (int k = 1; k <= 37; ++k)
        third += ' ' + QByteArray::number(k == 37 ? 4 : k);
    // The first 35 numbers keep their places, number k+1 in column k. The 36th goes to the create
    // range and the 37th, here 4, to the flags, so the three columns in between must be 0.
    for (int k = 0; k <= index(Col::TrailLengthMultiplier); ++k)
        thirdValues[k] = k + 1;
    thirdValues[index(Col::CreateRange)] = 36;
    thirdValues[index(Col::Flags)] = 4;
    QTest::newRow("GTA III line after a Vice City file")
        << (";the game's own file\r\n" + fullLine("SPARK", 3072) + ";the end\r\n") << third + "\r\n" << thirdValues;
}

void TestReader::missingColumnsAreZeroAfterAnotherFile()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QList<double>, expected);

    QTemporaryDir dir;
    const QString firstPath = dir.filePath("vicecity.cfg");
    const QString secondPath = dir.filePath("other.cfg");
    // The QFile leaves its scope at the end of each turn, which flushes and closes it before the
    // reader opens the path.
    for (const auto &[path, text] : {std::pair{firstPath, first}, std::pair{secondPath, second}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    ParticleTable table;
    Row rowBuffer{};
    StatusText status;
    QVERIFY(!Datei_oeffnen(table, rowBuffer, firstPath, status).failed);
    // Makes sure that the first file really filled the last column; otherwise the zeros checked
    // later would prove nothing.
    QCOMPARE(table.value(1, kColumnCount - 1), 3072.0);
    // The table is emptied but the row buffer is deliberately passed on as it is, so anything left
    // in it by the first file would show in the second.
    table.reset();
    QVERIFY(!Datei_oeffnen(table, rowBuffer, secondPath, status).failed);

    QCOMPARE(table.entryCount(), 1);
    for (int column = 0; column < kColumnCount; ++column)
        QCOMPARE(table.value(1, column), column < expected.size() ? expected[column] : 0.0);
    QVERIFY(status.text().isEmpty());
}

// The marker must be exactly ";the end" and fill its line: a blank before, inside or after it, or
// a capital letter, makes it something else. A line end behind it is not required.
void TestReader::endMarkerEndsTheReading_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<int>("endLine"); // 0: no end marker
    QTest::addColumn<int>("failedLine");

    using L = QByteArrayList;
    QTest::newRow("entries after the end") << QByteArray("A 1\r\n;\r\n;the end\r\nB 2\r\nC 3\r\n") << L{"A"} << 3 << 0;
    // Lines after the marker are not parsed, so a bad one there cannot make the reading fail.
    QTest::newRow("a bad line after the end") << QByteArray("A 1\r\n;the end\r\nB x\r\n") << L{"A"} << 2 << 0;
    QTest::newRow("the end without a line end") << QByteArray("A 1\n;the end") << L{"A"} << 2 << 0;
    QTest::newRow("the end first") << QByteArray(";the end\r\nA 1\r\n") << L{} << 1 << 0;
    QTest::newRow("a blank after it is a comment") << QByteArray("A 1\r\n;the end \r\nB 2\r\n") << L{"A", "B"} << 0 << 0;
    QTest::newRow("a blank inside is a comment") << QByteArray("A 1\r\n; the end\r\nB 2\r\n") << L{"A", "B"} << 0 << 0;
    QTest::newRow("capitals are a comment") << QByteArray("A 1\r\n;The End\r\nB 2\r\n") << L{"A", "B"} << 0 << 0;
    QTest::newRow("indented it is an entry") << QByteArray("A 1\r\n ;the end\r\n") << L{"A"} << 0 << 2;
}

void TestReader::endMarkerEndsTheReading()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, names);
    QFETCH(int, endLine);
    QFETCH(int, failedLine);

    ParticleTable table;
    Row rowBuffer{};
    FileFacts facts;
    // The last argument is optional. With it, the reader also records what it noticed about the
    // raw text.
    const ReadResult result = readParticleText(table, rowBuffer, text, &facts);
    QCOMPARE(::names(table), names);
    QCOMPARE(result.failedLine, failedLine);
    QCOMPARE(facts.endMarkerLine, endLine);
}

// A hand-edited file with every line the game reads otherwise than the editor.
void TestReader::factsOfTheRawFile()
{
    // Together with its semicolon this line is 601 bytes long, the length expected below. The CR
    // LF is not part of it.
    const QByteArray wide(600, 'x');
    const QByteArray text = "; header\r\n"          // 1
                            "A 1 2\r\n"             // 2
                            "\r\n"                  // 3: before an entry, harmless
                            "B 3\r\n"               // 4
                            "\r\n"                  // 5: joined with the comment
                            "; note\r\n"            // 6
                            " \t \r\n"              // 7: blanks
                            "\r\n"                  // 8: joined with the next empty line
                            "\r\n"                  // 9: joined with the blanks
                            "\t\r\n"                // 10: blanks
                            "  ; indented\r\n"      // 11: read as an entry that fails? no: see below
                            ";" + wide + "\r\n"     // 12: long
                            ";the end\r\n"          // 13
                            "C 1\r\n";
    ParticleTable table;
    Row rowBuffer{};
    FileFacts facts;
    const ReadResult result = readParticleText(table, rowBuffer, text, &facts);
    // "; indented" is a name and a word that is no number: the load stops there.
    QCOMPARE(result.failedLine, 11);
    QCOMPARE(facts.size, text.size());
    // Each CR LF counts as a single byte in this size, so it is smaller than the file by the
    // number of such pairs.
    QCOMPARE(facts.sizeAsRead, text.size() - text.count("\r\n"));
    QCOMPARE(facts.stoppedAtLine, 11);
    QCOMPARE(facts.blankLines, (std::vector<int>{7, 10}));
    using Next = EmptyRun::Next;
    QCOMPARE(facts.emptyRuns, (std::vector<EmptyRun>{{3, 1, Next::Entry}, {5, 1, Next::Comment}, {8, 2, Next::Blanks}}));
    // The line is recorded here although it is also the one that stopped the reading.
    QCOMPARE(facts.indentedSemicolons, std::vector<int>{11});
    QCOMPARE(facts.entries.size(), size_t(2));
    QCOMPARE(facts.entries[0].line, 2);
    QCOMPARE(facts.entries[1].line, 4);

    QByteArray rest = text;
    rest.replace("  ; indented\r\n", "  ;indented 1\r\n");
    QVERIFY(!readParticleText(table, rowBuffer, rest, &facts).failed);
    QCOMPARE(facts.indentedSemicolons, std::vector<int>{11});
    QCOMPARE(facts.longLines, (std::vector<std::pair<int, qsizetype>>{{12, 601}}));
    QCOMPARE(facts.endMarkerLine, 13);
    QVERIFY(!facts.endMarkerUnterminated);
    QCOMPARE(facts.lines, 13);
    QCOMPARE(facts.linesAfterEnd, std::vector<int>{14});
    QCOMPARE(facts.stoppedAtLine, 0);
    // A, B and the indented entry make three. The same `facts` object was filled by the call
    // before, so 3 and not 5 also shows that each call starts it afresh.
    QCOMPARE(facts.entries.size(), size_t(3));

    // A lone CR ends a line for the editor, not for the game; ";the end" as
    // the last bytes ends the reading of neither game nor editor cleanly.
    QVERIFY(!readParticleText(table, rowBuffer, "A 1\rB 2\r\n\r\n\r\n;the end", &facts).failed);
    QCOMPARE(facts.loneCrLines, std::vector<int>{1});
    QCOMPARE(facts.emptyRuns, (std::vector<EmptyRun>{{3, 2, Next::EndMarker}}));
    QCOMPARE(facts.endMarkerLine, 5);
    QVERIFY(facts.endMarkerUnterminated);
}

// The last two columns are bit masks with bit 0 for the first number of the line. They need 64
// bits because a line can have 40 numbers.
void TestReader::factsOfEveryToken_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("numbers");
    QTest::addColumn<int>("tokensBeyond");
    QTest::addColumn<quint64>("commas");
    QTest::addColumn<quint64>("exponents");

    QTest::newRow("plain") << QByteArray("A 1 2.5 -3") << 3 << 0 << quint64(0) << quint64(0);
    // "1,5" is the first number, so the comma mask is 1. The exponents are in the second and third
    // number, bits 1 and 2, which makes 2 + 4 = 6.
    QTest::newRow("comma and E") << QByteArray("A 1,5 1E-05 2e3 0.5") << 4 << 0 << quint64(1) << quint64(6);
    QTest::newRow("40 numbers") << QByteArray("A" + QByteArray(" 1").repeated(40)) << 40 << 0 << quint64(0)
                                << quint64(0);
    // The 41st token counts as one beyond the layout, and its comma leaves no bit in the mask.
    QTest::newRow("41 numbers") << QByteArray("A" + QByteArray(" 1").repeated(40) + "\t1,5")
                                << 40 << 1 << quint64(0) << quint64(0);
    // The semicolon, "smoke" and "here" are three tokens beyond; the double blank adds none. The
    // 40th number, 1E2, sets bit 39, the highest one in use.
    QTest::newRow("a trailing comment")
        << QByteArray("A" + QByteArray(" 1").repeated(39) + " 1E2 ; smoke  here ") << 40 << 3 << quint64(0)
        << (quint64(1) << 39);
}

void TestReader::factsOfEveryToken()
{
    QFETCH(QByteArray, line);
    QFETCH(int, numbers);
    QFETCH(int, tokensBeyond);
    QFETCH(quint64, commas);
    QFETCH(quint64, exponents);

    ParticleTable table;
    Row rowBuffer{};
    FileFacts facts;
    QVERIFY(!readParticleText(table, rowBuffer, "; first\r\n" + line + "\r\n", &facts).failed);
    QCOMPARE(facts.entries.size(), size_t(1));
    const EntryFacts &entry = facts.entries.front();
    QCOMPARE(entry.line, 2);
    QCOMPARE(entry.numbers, numbers);
    QCOMPARE(entry.tokensBeyond, tokensBeyond);
    QCOMPARE(entry.commaTokens, commas);
    QCOMPARE(entry.exponentTokens, exponents);
}

void TestReader::badTokenKeepsEarlierEntries()
{
    ParticleTable table;
    Row rowBuffer{};
    StatusText status;
    const ReadResult result = Datei_oeffnen(table, rowBuffer, MORVELLA_FIXTURES "/bad_token.cfg", status);

    QVERIFY(result.failed);
    QCOMPARE(result.failedLine, 3);
    QCOMPARE(names(table), (QByteArrayList{"GOOD_ONE", "GOOD_TWO"}));
    QCOMPARE(table.value(2, 0), 4.0);
    // `failed` with no FileError means that the file could be opened and its content was at fault.
    // A caller has to look at `failedLine` for the reason in this case.
    QCOMPARE(result.error, FileError::None);
    // The bad line is the reason: the caption names it, as the window's does.
    QCOMPARE(status.text(), QStringLiteral("Morvella V1.1  Fehler beim Öffnen der Datei (Zeile 3)"));
}

void TestReader::oldLayoutReadsEveryValue()
{
    ParticleTable table;
    Row rowBuffer{};
    StatusText status;
    QVERIFY(!Datei_oeffnen(table, rowBuffer, MORVELLA_FIXTURES "/old_layout.cfg", status).failed);
    QCOMPARE(names(table), (QByteArrayList{"SPARK_SMALL", "WATER_SPLASH", "CAR_SPLASH", "SMOKE_TRAIL"}));
    QCOMPARE(table.value(1, 39), 4.0);
    // Values beyond the fields' ranges are read as they are.
    QCOMPARE(table.value(2, 0), 300.0);
    QCOMPARE(table.value(2, 3), 128.0);
    QCOMPARE(table.value(2, 12), -256.0);
    QCOMPARE(table.value(2, 28), 32000.0);
    QCOMPARE(table.value(3, 9), 1.0);
    QCOMPARE(table.value(3, 30), 0.5);
    QCOMPARE(table.value(4, 39), 8196.0);
    QVERIFY(status.text().isEmpty());
}

// The size of the game's own file, laid out in blocks as a text editor leaves them.
void TestReader::blankLinesInAGameSizedFile()
{
    QByteArray text = ";  Erstellt mit Morvella V1.0\r\n\r\n;        visit me\r\n";
    QByteArrayList expected;
    // The values follow from entry and column, and every fifth column from column 2 on gets a
    // fraction. Entry 90 in column 2 is therefore 90 + 2 = 92 with ".5" appended, the 92.5 checked
    // at the end.
    for (int entry = 1; entry <= 90; ++entry) {
        expected.append("TYPE_" + QByteArray::number(entry));
        text += expected.back() + '\t';
        for (int column = 0; column < kColumnCount; ++column)
            text += QByteArray::number((entry + column) % 256) + (column % 5 == 2 ? ".5\t" : "\t");
        text += "\r\n";
        // A gap follows every sixth entry, 15 in all. The seven after multiples of 12 also have a
        // comment and a line of blanks; the other eight are a single empty line.
        if (entry % 6 == 0)
            text += entry % 12 == 0 ? "\r\n; next block\r\n \t\r\n" : "\r\n";
    }
    text += ";\r\n;the end\r\n\r\n";
    // Guards the generator: a change that made the text much shorter or longer would defeat the
    // purpose of the test unnoticed.
    QVERIFY(text.size() > 10'000 && text.size() < 30'000);

    ParticleTable table;
    Row rowBuffer{};
    QVERIFY(!readParticleText(table, rowBuffer, text).failed);
    QCOMPARE(names(table), expected);
    QCOMPARE(table.value(90, 2), 92.5);
}

// Covers failures of the path itself, where no line is to blame. A path that runs through a
// regular file, as in "below a file", is reported like one with a missing folder.
void TestReader::readFromFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("entries");
    QTest::addColumn<FileError>("reason"); // why the read failed; None: it did not

    const FileError none = FileError::None;
    QTest::newRow("comments and short lines") << MORVELLA_FIXTURES "/short_lines.cfg" << 2 << none;
    // A file without entries is a success with a count of 0, so callers cannot take an empty table
    // as a sign of failure.
    QTest::newRow("comments only") << MORVELLA_FIXTURES "/comments_only.cfg" << 0 << none;
    QTest::newRow("old header layout") << MORVELLA_FIXTURES "/old_layout.cfg" << 4 << none;
    QTest::newRow("blank lines between blocks") << MORVELLA_FIXTURES "/hand_edited.cfg" << 4 << none;
    QTest::newRow("shipped sample") << MORVELLA_EXAMPLES "/particle.cfg" << 6 << none;
    QTest::newRow("missing file") << MORVELLA_FIXTURES "/no_such_file.cfg" << 0 << FileError::FileMissing;
    QTest::newRow("in a missing folder") << MORVELLA_FIXTURES "/no_such_folder/particle.cfg" << 0
                                         << FileError::FolderMissing;
    QTest::newRow("below a file") << MORVELLA_FIXTURES "/short_lines.cfg/particle.cfg" << 0
                                  << FileError::FolderMissing;
    QTest::newRow("folder") << MORVELLA_FIXTURES << 0 << FileError::NotRegularFile;
    QTest::newRow("empty path") << QString() << 0 << FileError::NoName;
#ifdef Q_OS_UNIX
    // Wine tells a missing file instead.
    QTest::newRow("name too long") << MORVELLA_FIXTURES "/" + QString(300, 'x') + ".cfg" << 0
                                   << FileError::NameTooLong;
#endif
}

void TestReader::readFromFile()
{
    QFETCH(QString, path);
    QFETCH(int, entries);
    QFETCH(FileError, reason);

    ParticleTable table;
    Row rowBuffer{};
    StatusText status;
    const ReadResult result = Datei_oeffnen(table, rowBuffer, path, status);

    QCOMPARE(table.entryCount(), entries);
    QCOMPARE(result.failed, reason != FileError::None);
    QCOMPARE(result.error, reason);
    // The caption stays empty after a success. After a failure it is the title with the reason;
    // the line number passed is 0 because no line was read.
    QCOMPARE(status.text(), result.failed ? (texts::title() + texts::readFailureSuffix(0, reason)) : QString());
    if (result.failed)
        QCOMPARE(result.failedLine, 0);
}

void TestReader::failureCaptionNamesTheReason()
{
    ParticleTable table;
    Row rowBuffer{};
    StatusText status;
    Datei_oeffnen(table, rowBuffer, MORVELLA_FIXTURES "/no_such_file.cfg", status);
    // Spells the caption out in full. The data-driven test above builds its expectation from
    // `texts`, so it would not notice a changed wording.
    QCOMPARE(status.text(), QStringLiteral("Morvella V1.1  Fehler beim Öffnen der Datei (Datei nicht gefunden)"));
}

void TestReader::unreadableFile()
{
    SKIP_WITHOUT_CHILD_PROCESSES();
    QTemporaryDir dir;
    // QTemporaryDir gives its folder to the owner alone. Others are let in here, so that the
    // refusal met below comes from the file and not from its folder.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755)));
    const QString path = dir.filePath("particle.cfg");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write("A 1\r\n"), qint64(5));
    file.close();
    // Leaves write permission for the owner and read permission for nobody. It is set after the
    // content has been written and the file closed.
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));

    // A privileged user can read a file whatever its permissions say, so the reading is done
    // without privileges. The callback reports by its return value, 0 for the expected refusal and
    // 1 for anything else, and the comparison is made out here.
    const int read = runUnprivileged([&path] {
        ParticleTable table;
        Row rowBuffer{};
        StatusText status;
        const ReadResult result = Datei_oeffnen(table, rowBuffer, path, status);
        return result.error == FileError::AccessDenied
                       && status.text() == (texts::title() + texts::readFailureSuffix(0, FileError::AccessDenied))
                   ? 0
                   : 1;
    });
    QCOMPARE(read, 0);
}

void TestReader::appendsWithoutReset()
{
    ParticleTable table;
    Row rowBuffer{};
    StatusText status;
    const QString path = MORVELLA_FIXTURES "/short_lines.cfg";
    // The second call adds slots 3 and 4 behind the first two. A caller that wants the new file
    // alone must reset the table first.
    Datei_oeffnen(table, rowBuffer, path, status);
    Datei_oeffnen(table, rowBuffer, path, status);

    QCOMPARE(names(table), (QByteArrayList{"SPARK_TEST", "DUST_TEST", "SPARK_TEST", "DUST_TEST"}));
    // DUST_TEST has three numbers; the rest of its line is 0, whatever SPARK_TEST held.
    QCOMPARE(table.value(2, 0), 128.0);
    QCOMPARE(table.value(2, 3), 0.0);
    QCOMPARE(table.value(2, 9), 0.0);
    QCOMPARE(table.value(2, 39), 0.0);
}

// GTA III's file is read again in its own layout once its lines have told
// its game; the entries that were there before stay as they were.
void TestReader::gta3FileAppendedKeepsEarlierEntries()
{
    ParticleTable table;
    Row rowBuffer{};
    StatusText status;
    QVERIFY(!Datei_oeffnen(table, rowBuffer, MORVELLA_FIXTURES "/short_lines.cfg", status).failed);
    const QByteArrayList before = names(table);
    const double firstValue = table.value(1, 0);
    QVERIFY(!Datei_oeffnen(table, rowBuffer, MORVELLA_FIXTURES "/gta3_layout.cfg", status).failed);

    // This count catches two mistakes: entries doubled because the first pass was not taken back,
    // and earlier entries lost because too much was.
    QCOMPARE(table.entryCount(), before.size() + 68);
    QCOMPARE(names(table).mid(0, before.size()), before);
    QCOMPARE(table.value(1, 0), firstValue);
    QCOMPARE(table.name(before.size() + 1), "SPARK");
    // The flags landing in their own column show that the appended entries follow GTA III's
    // layout, although the table already held entries from another file.
    QCOMPARE(table.value(before.size() + 1, index(Col::Flags)), 260.0);
}

// The sample shows modders every column, and the fields would turn a value
// outside its column's range into 0 as soon as its entry is shown.
void TestReader::sampleFillsEveryColumnWithinRange()
{
    ParticleTable table;
    Row rowBuffer{};
    StatusText status;
    QVERIFY(!Datei_oeffnen(table, rowBuffer, MORVELLA_EXAMPLES "/particle.cfg", status).failed);
    QCOMPARE(names(table), (QByteArrayList{"GLOW_TRAIL", "EMBER_DRIFT", "MIST_SWIRL", "NEON_SPARK", "ASH_FLAKE", "BUBBLE_RISE"}));

    for (int column = 0; column < kColumnCount; ++column) {
        const ValueRange c = fieldRange(Col(column));
        // Becomes true once some entry has a value other than 0 in this column. A column that is 0
        // in all six entries would show a modder nothing.
        bool shown = false;
        for (int slot = 1; slot <= table.entryCount(); ++slot) {
            const double v = table.value(slot, column);
            // The range is inclusive at both ends. The message names slot and column, since the
            // check is repeated for every cell.
            QVERIFY2(v >= c.min && v <= c.max,
                     qPrintable(QStringLiteral("slot %1, column %2").arg(slot).arg(column)));
            shown = shown || v != 0;
        }
        QVERIFY2(shown, qPrintable(QStringLiteral("column %1 is 0 in every entry").arg(column)));
    }
}

void TestReader::nameBytesAreKept()
{
    QByteArray name;
    // Takes each byte above the blank, 223 in all, which leaves out the separators, line ends and
    // NUL. The name starts with "!", so the semicolon among its bytes does not turn the line into
    // a comment.
    for (int byte = 0x21; byte <= 0xff; ++byte)
        name.append(char(byte));
    const QByteArray bom = "\xef\xbb\xbf";

    ParticleTable table;
    Row rowBuffer{};
    QVERIFY(!readParticleText(table, rowBuffer, bom + "FIRST 1\r\n" + name + " 2\r\n").failed);
    // A UTF-8 byte order mark gets no special treatment: it becomes part of the first name, so
    // saving can give the same bytes back.
    QCOMPARE(table.name(1), bom + "FIRST");
    QCOMPARE(table.name(2), name);
}

void TestReader::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("target"); // what the path leads to; "fifo": a FIFO that no one writes
    QTest::addColumn<bool>("throughALink");
    QTest::addColumn<int>("entries"); // -1: the read fails

    QTest::newRow("FIFO without a writer") << "fifo" << false << -1;
    QTest::newRow("link to a FIFO") << "fifo" << true << -1;
    QTest::newRow("/dev/zero") << "/dev/zero" << false << -1;
    QTest::newRow("/dev/urandom") << "/dev/urandom" << false << -1;
    // Read like a file, this device would look empty and give a success without entries. It must
    // be refused for its kind instead.
    QTest::newRow("/dev/null") << "/dev/null" << false << -1;
    QTest::newRow("link to /dev/zero") << "/dev/zero" << true << -1;
    // A link as such is no reason to refuse; what it leads to decides.
    QTest::newRow("link to a file") << MORVELLA_FIXTURES "/short_lines.cfg" << true << 2;
}

void TestReader::onlyRegularFilesAreRead()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, target);
    QFETCH(bool, throughALink);
    QFETCH(int, entries);

    QTemporaryDir dir;
    QString path = target;
    if (target == "fifo") {
        path = dir.filePath("particle.cfg");
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    // Works for the FIFO just made as well as for a device or a file, since `path` holds whichever
    // applies. From here on `path` is the link.
    if (throughALink) {
        const QString link = dir.filePath("link.cfg");
        QVERIFY(QFile::link(path, link));
        path = link;
    }

    // Reading a FIFO used to wait for a writer, and a device to read until memory ran out.
    const int read = runWithinOneSecond([&path] {
        ParticleTable table;
        Row rowBuffer{};
        StatusText status;
        const ReadResult result = Datei_oeffnen(table, rowBuffer, path, status);
        // One number has to carry the whole outcome: the entry count on success, 100 for the
        // expected refusal and 101 for any other failure. The linked fixture has two entries, so
        // the meanings cannot collide.
        if (!result.failed)
            return table.entryCount();
        return result.failedLine == 0 && status.text() == (texts::title() + texts::readFailureSuffix(0, FileError::NotRegularFile)) ? 100 : 101;
    });
    QCOMPARE(read, entries < 0 ? 100 : entries);
#else
    QSKIP("FIFOs and character devices are POSIX's; Windows has none of them");
#endif
}

// GTA III's own layout: its 68 types in order, 37 numbers a line.
void TestReader::gta3FileFillsItsFields()
{
    QFile file(MORVELLA_FIXTURES "/gta3_layout.cfg");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The expected values come from a separate reading with 37 numbers a line, not from the reader
    // under test.
    const QList<GameEntry> game = readAsGame(text, 37);
    QCOMPARE(game.size(), 68);

    ParticleTable table;
    Row rowBuffer{};
    StatusText status;
    FileFacts facts;
    QVERIFY(!Datei_oeffnen(table, rowBuffer, MORVELLA_FIXTURES "/gta3_layout.cfg", status, &facts).failed);
    QCOMPARE(table.game(), GameId::Gta3);
    QCOMPARE(table.entryCount(), 68);
    QCOMPARE(table.name(41), "BOAT_WAKE");
    QCOMPARE(table.name(68), "RAINDROP_2D");
    for (int slot = 1; slot <= 68; ++slot) {
        // The list counts from 0 and the table from 1, hence the shift by one.
        const QList<double> &numbers = game[slot - 1].numbers;
        QCOMPARE(table.name(slot), game[slot - 1].name);
        // The first 35 numbers go straight into the columns of the same index. The last two skip
        // the three columns that GTA III lacks, and those must stay 0.
        for (int column = 0; column <= index(Col::TrailLengthMultiplier); ++column)
            QCOMPARE(table.value(slot, column), numbers[column]);
        QCOMPARE(table.value(slot, index(Col::CreateRange)), numbers[35]);
        QCOMPARE(table.value(slot, index(Col::Flags)), numbers[36]);
        for (const Col missing : {Col::StretchX, Col::StretchY, Col::WindFactor})
            QCOMPARE(table.value(slot, index(missing)), 0.0);
        QCOMPARE(facts.entries[size_t(slot - 1)].numbers, 37);
        QCOMPARE(facts.entries[size_t(slot - 1)].tokensBeyond, 0);
    }
    // The fixture's flags and create ranges are not all alike, so a swap would show.
    QCOMPARE(table.value(1, index(Col::Flags)), 260.0);
    QCOMPARE(table.value(1, index(Col::CreateRange)), 30.0);

    const GameFacts &which = facts.game;
    QCOMPARE(which.basis, GameBasis::Numbers);
    QCOMPARE(which.of(GameId::Gta3).lines, 68);
    QCOMPARE(which.of(GameId::ViceCity).lines, 0);
    // Only names that a single game has are counted, and of these 68 the one is BOAT_WAKE. It sits
    // in slot 41, so its line is that of `entries[40]`.
    QCOMPARE(which.of(GameId::Gta3).names, 1);
    QCOMPARE(which.of(GameId::Gta3).firstNameLine, facts.entries[40].line);
    QCOMPARE(which.of(GameId::ViceCity).names, 0);
    QCOMPARE(which.entries, 68);
    QVERIFY(!which.mixedLines() && !which.namesOfOtherGame());
}

void TestReader::namesOnlyOneGameHas()
{
    QByteArrayList viceCity, gta3;
    for (const ParticleType &type : morvella::viceCity().types())
        if (onlyGameWithType(type.name) == GameId::ViceCity)
            viceCity.append(type.name);
    for (const ParticleType &type : morvella::gta3().types())
        if (onlyGameWithType(type.name) == GameId::Gta3)
            gta3.append(type.name);
    QCOMPARE(viceCity, (QByteArrayList{"WATER_SPARK", "SAND", "FLYERS", "CIGARETTE_SMOKE", "DRY_ICE", "TEARGAS",
                                       "GROUND_STEAM", "WATERDROP", "BLOODDROP", "CAR_DUST", "BIRD_DEBRIS",
                                       "ROCKET_SMOKE", "SHIP_SIDE", "BEASTIE", "HEATHAZE", "HEATHAZE_IN_DIST"}));
    QCOMPARE(gta3, QByteArrayList{"BOAT_WAKE"});
    // An empty answer covers both a name the games share and one that neither has, so it says
    // nothing about whether a type is known. The comparison heeds case, as the last of these
    // checks shows.
    QCOMPARE(onlyGameWithType("SMOKE"), std::nullopt);
    QCOMPARE(onlyGameWithType("MY_OWN"), std::nullopt);
    QCOMPARE(onlyGameWithType("boat_wake"), std::nullopt);
}

namespace {

// The values are all 1 because the tests built on this care about how many numbers a line has.
QByteArray numbersLine(const QByteArray &name, int numbers)
{
    return name + QByteArray(" 1").repeated(numbers) + "\r\n";
}

QByteArray entryLines(std::initializer_list<std::pair<const char *, int>> entries)
{
    QByteArray text = "; header\r\n";
    for (const auto &[name, numbers] : entries)
        text += numbersLine(name, numbers);
    return text;
}

// Three numbers match neither game's line length. Such lines leave the decision to the names and
// the number of entries.
QByteArray shortLines(const QByteArrayList &names)
{
    QByteArray text;
    for (const QByteArray &name : names)
        text += numbersLine(name, 3);
    return text;
}

} // namespace

// The rows follow the order of the evidence: the more frequent of the two line lengths decides,
// then names that one game alone has, then the number of entries. When nothing tells, Vice City is
// the answer.
void TestReader::whichGame_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<GameId>("game");
    QTest::addColumn<GameBasis>("basis");
    QTest::addColumn<bool>("mixedLines");
    QTest::addColumn<bool>("namesOfOtherGame");
    QTest::addColumn<int>("firstOtherLine"); // the first line with the other game's count of numbers

    const GameId vc = GameId::ViceCity, gta3 = GameId::Gta3;
    const GameBasis numbers = GameBasis::Numbers, names = GameBasis::Names, entries = GameBasis::Entries,
                    nothing = GameBasis::Nothing;
    QTest::newRow("Vice City's lines") << entryLines({{"SPARK", 40}, {"SAND", 40}}) << vc << numbers << false << false << 0;
    QTest::newRow("GTA III's lines") << entryLines({{"SPARK", 37}, {"BOAT_WAKE", 37}}) << gta3 << numbers << false << false
                                     << 0;
    QTest::newRow("GTA III's lines and one of 40")
        << entryLines({{"SPARK", 37}, {"A", 37}, {"B", 40}, {"C", 37}}) << gta3 << numbers << true << false << 4;
    QTest::newRow("Vice City's lines and one of 37")
        << entryLines({{"SPARK", 40}, {"A", 37}, {"B", 40}}) << vc << numbers << true << false << 3;
    QTest::newRow("as many of each, and BOAT_WAKE")
        << entryLines({{"SPARK", 40}, {"A", 37}, {"BOAT_WAKE", 3}}) << gta3 << names << true << false << 2;
    // SAND and BEASTIE speak for Vice City, two against one, but the line length ranks higher. The
    // contradiction is kept as a flag and does not change the game.
    QTest::newRow("37 numbers, Vice City's names")
        << entryLines({{"SAND", 37}, {"BEASTIE", 37}, {"BOAT_WAKE", 37}}) << gta3 << numbers << false << true << 0;
    QTest::newRow("40 numbers, GTA III's names") << entryLines({{"BOAT_WAKE", 40}}) << vc << numbers << false << true << 0;
    // With one name on each side there is no majority for the other game, so the flag stays off.
    QTest::newRow("40 numbers, names of both as many")
        << entryLines({{"BOAT_WAKE", 40}, {"SAND", 40}}) << vc << numbers << false << false << 0;
    QTest::newRow("short lines and BOAT_WAKE") << shortLines({"SPARK", "BOAT_WAKE"}) << gta3 << names << false << false
                                               << 0;
    QTest::newRow("short lines, more of Vice City's names")
        << shortLines({"BOAT_WAKE", "SHIP_SIDE", "HEATHAZE"}) << vc << names << false << false << 0;
    // SMOKE exists in both games, so the names tell nothing and the count decides. 68 gives GTA
    // III and 83 Vice City; 69 fits neither and leaves the default.
    QTest::newRow("short lines, 68 entries") << shortLines(QByteArrayList(68, "SMOKE")) << gta3 << entries << false
                                             << false << 0;
    QTest::newRow("short lines, 83 entries") << shortLines(QByteArrayList(83, "SMOKE")) << vc << entries << false
                                             << false << 0;
    QTest::newRow("short lines, 69 entries") << shortLines(QByteArrayList(69, "SMOKE")) << vc << nothing << false
                                             << false << 0;
    QTest::newRow("empty file") << QByteArray() << vc << nothing << false << false << 0;
    QTest::newRow("41 numbers are neither game's") << entryLines({{"SPARK", 41}}) << vc << nothing << false << false << 0;
    QTest::newRow("lines after the end marker do not count")
        << entryLines({{"SPARK", 40}}) + ";the end\r\n" + numbersLine("A", 37) + numbersLine("B", 37) << vc << numbers
        << false << false << 0;
    QTest::newRow("comments do not count")
        << numbersLine(";SPARK", 37) + numbersLine(";BOAT_WAKE", 37) << vc << nothing << false << false << 0;
    // Lines of 37 that the editor stops before still say what the file is.
    QTest::newRow("GTA III's lines after a bad one")
        << entryLines({{"SPARK", 37}}) + "B x1\r\n" + numbersLine("C", 37) << gta3 << numbers << false << false << 0;
}

void TestReader::whichGame()
{
    QFETCH(QByteArray, text);
    QFETCH(GameId, game);
    QFETCH(GameBasis, basis);
    QFETCH(bool, mixedLines);
    QFETCH(bool, namesOfOtherGame);
    QFETCH(int, firstOtherLine);

    ParticleTable table;
    // The table starts with the wrong game, so a reader that never set it would fail in every row.
    table.setGame(game == GameId::ViceCity ? GameId::Gta3 : GameId::ViceCity);
    Row rowBuffer{};
    FileFacts facts;
    // The result is ignored on purpose: one row contains a bad line that stops the reading, and
    // the game must still be found.
    readParticleText(table, rowBuffer, text, &facts);
    QCOMPARE(table.game(), game);
    const GameFacts &which = facts.game;
    QCOMPARE(which.game, game);
    QCOMPARE(which.basis, basis);
    QCOMPARE(which.mixedLines(), mixedLines);
    QCOMPARE(which.namesOfOtherGame(), namesOfOtherGame);
    // `firstLine` is 0 when no line has the other game's length, as in the rows with uniform
    // lines.
    QCOMPARE(which.of(which.otherGame()).firstLine, firstOtherLine);
}

void TestReader::linesOfTheOtherGamesCount_data()
{
    QTest::addColumn<QByteArray>("text"); // the entry at fault is the last
    QTest::addColumn<ColumnValues>("values"); // of the last entry; every other column 0
    QTest::addColumn<int>("numbers");
    QTest::addColumn<int>("tokensBeyond");
    QTest::addColumn<bool>("mixedLines");

    // Each value equals its position in the line, so a mismatch tells at once which number went to
    // the wrong column.
    QByteArray counting = "LAST";
    for (int k = 1; k <= 40; ++k)
        counting += ' ' + QByteArray::number(k);
    ColumnValues first35;
    for (int k = 0; k <= index(Col::TrailLengthMultiplier); ++k)
        first35[k] = k + 1;

    // Two lines of 37 outvote whatever the last entry looks like, so the layout is settled before
    // the odd line is judged.
    const QByteArray gta3 = entryLines({{"SPARK", 37}, {"SPARK_SMALL", 37}});
    ColumnValues asGta3 = first35;
    asGta3[index(Col::CreateRange)] = 36;
    asGta3[index(Col::Flags)] = 37;
    // GTA III makes an entry of the 38th to 40th number; the editor shows the line as GTA III reads its first part.
    QTest::newRow("40 numbers in GTA III's file") << gta3 + counting + "\r\n" << asGta3 << 37 << 3 << true;
    // Cutting before " 38" leaves the numbers 1 to 37. The word behind them counts as a token
    // beyond, but the line still has GTA III's length, so the file is not mixed.
    QTest::newRow("a word after GTA III's 37 numbers")
        << gta3 + counting.left(counting.indexOf(" 38")) + " x1\r\n" << asGta3 << 37 << 1 << false;

    // Vice City reads the 36th and 37th number as stretch.
    ColumnValues asViceCity = first35;
    // These are the columns that follow the first 35 in Vice City's layout. Wind, create range and
    // flags get no number from a line of 37 and must read 0.
    asViceCity[index(Col::StretchX)] = 36;
    asViceCity[index(Col::StretchY)] = 37;
    QTest::newRow("37 numbers in Vice City's file")
        << entryLines({{"SPARK", 40}, {"SPARK_SMALL", 40}}) + counting.left(counting.indexOf(" 38")) + "\r\n" << asViceCity
        << 37 << 0 << true;
}

void TestReader::linesOfTheOtherGamesCount()
{
    QFETCH(QByteArray, text);
    QFETCH(ColumnValues, values);
    QFETCH(int, numbers);
    QFETCH(int, tokensBeyond);
    QFETCH(bool, mixedLines);

    ParticleTable table;
    Row rowBuffer{};
    FileFacts facts;
    QVERIFY(!readParticleText(table, rowBuffer, text, &facts).failed);
    QCOMPARE(table.entryCount(), 3);
    // A column that is absent from the map is expected to be 0, so the rows list just the filled
    // ones.
    for (int column = 0; column < kColumnCount; ++column)
        QCOMPARE(table.value(3, column), values.value(column, 0.0));
    QCOMPARE(facts.entries.back().numbers, numbers);
    QCOMPARE(facts.entries.back().tokensBeyond, tokensBeyond);
    QCOMPARE(facts.game.mixedLines(), mixedLines);
}

namespace {

// The numbers of a Vice City line, 1 to 40, with a comma or a point as the decimal separator.
QString numbers40(int count, QChar separator, const QString &decimal)
{
    QStringList numbers;
    // The ninth number is written as a fraction and the others as their position. `count` sets the
    // length, so the same helper also makes lines that are too short or too long.
    for (int k = 1; k <= count; ++k)
        numbers.append(k == 9 ? QStringLiteral("0") + decimal + QStringLiteral("5") : QString::number(k));
    return numbers.join(separator);
}

} // namespace

void TestReader::pastedLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<GameId>("game");
    QTest::addColumn<QStringList>("names");

    // A row copied from a spreadsheet: tabs, comma decimals, CR LF, a tab after the last cell.
    QTest::newRow("spreadsheet") << QStringLiteral("SMOKE\t") + numbers40(40, '\t', ",") + QStringLiteral("\t\r\nFIRE\t")
                                        + numbers40(40, '\t', ",") + QStringLiteral("\r\n")
                                 << GameId::ViceCity << QStringList{"SMOKE", "FIRE"};
    // A forum post: spaces, a comment above, an indented one, blank lines, LF only.
    QTest::newRow("forum post") << QStringLiteral("; my smoke, thicker\n\n   \n  ; tweak the radius\n  SMOKE   ")
                                       + numbers40(40, ' ', ".") + QStringLiteral("  \n\n")
                                << GameId::ViceCity << QStringList{"SMOKE"};
    QTest::newRow("GTA III line") << QStringLiteral("SPARK ") + numbers40(37, ' ', ".") << GameId::Gta3
                                  << QStringList{"SPARK"};
    // Windows-1252 names stay their bytes.
    QTest::newRow("name with a Latin-1 letter") << QStringLiteral("FEUER_\u00DC ") + numbers40(40, ' ', ".")
                                                << GameId::ViceCity << QStringList{"FEUER_\u00DC"};
}

void TestReader::pastedLines()
{
    QFETCH(QString, text);
    QFETCH(GameId, game);
    QFETCH(QStringList, names);

    StatusText status;
    // The result is empty when the paste is refused, and `status` then holds the reason. On
    // success `status` must stay empty.
    const std::optional<std::vector<PastedLine>> lines = readPastedLines(text, game, status);
    QVERIFY2(lines, qPrintable(status.text()));
    QVERIFY(status.text().isEmpty());
    QCOMPARE(qsizetype(lines->size()), names.size());
    const Game &model = gameOf(game);
    for (size_t k = 0; k < lines->size(); ++k) {
        const PastedLine &line = (*lines)[k];
        // The line keeps its name as Windows-1252 bytes, so it is turned back into text for the
        // comparison.
        QCOMPARE(fromWindows1252(line.name), names[qsizetype(k)]);
        // Each number lands in its column in the game's layout, the decimal one too.
        const auto columns = model.lineColumns();
        // `n` counts from 0, so 8 is the ninth number, the 0.5 in each pasted line. The others
        // equal `n` + 1.
        for (size_t n = 0; n < columns.size(); ++n)
            QCOMPARE(line.values[size_t(index(columns[n]))], n == 8 ? 0.5 : double(n + 1));
        // Columns the game does not have must be 0 and not left unset. This matters for the GTA
        // III row, whose 37 numbers leave three columns over.
        for (int column = 0; column < kColumnCount; ++column)
            if (!model.hasColumn(Col(column)))
                QCOMPARE(line.values[size_t(column)], 0.0);
    }
}

// Pasting is stricter than reading a file: a line must have exactly the game's count, where a
// file's short line is filled up with zeros.
void TestReader::refusedPastes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<GameId>("game");
    QTest::addColumn<QString>("reason");

    // A count that is exactly the other game's gets a reason of its own, naming both games. Any
    // other wrong count gives the plain message with the numbers found and expected.
    QTest::newRow("GTA III line into a Vice City file")
        << QStringLiteral("SMOKE ") + numbers40(37, ' ', ".") << GameId::ViceCity
        << texts::pasteOtherGame(1, 37, "GTA III", "GTA Vice City", 40);
    QTest::newRow("Vice City line into a GTA III file")
        << QStringLiteral("SMOKE ") + numbers40(40, ' ', ".") << GameId::Gta3
        << texts::pasteOtherGame(1, 40, "GTA Vice City", "GTA III", 37);
    QTest::newRow("too few numbers on the second line")
        << QStringLiteral("SMOKE ") + numbers40(40, ' ', ".") + QStringLiteral("\nFIRE 1 2 3") << GameId::ViceCity
        << texts::pasteWrongCount(2, 3, 40);
    // The count reported is 0, so a missing separator after the name is treated like missing
    // numbers and not as a separate kind of error.
    QTest::newRow("a name alone") << QStringLiteral("SMOKE") << GameId::ViceCity << texts::pasteWrongCount(1, 0, 40);
    QTest::newRow("too many numbers") << QStringLiteral("SMOKE ") + numbers40(41, ' ', ".") << GameId::ViceCity
                                      << texts::pasteWrongCount(1, 41, 40);
    QTest::newRow("a word among the numbers")
        << QStringLiteral(";x\nSMOKE ") + numbers40(20, ' ', ".") + QStringLiteral(" abc ") + numbers40(19, ' ', ".")
        << GameId::ViceCity << texts::pasteBadNumber(2, "abc");
    QTest::newRow("two separators in a number")
        << QStringLiteral("SMOKE 1,5.2 ") + numbers40(39, ' ', ".") << GameId::ViceCity << texts::pasteBadNumber(1, "1,5.2");
    // The end marker is passed over like any comment here, and a text without a single entry is
    // refused instead of giving an empty list.
    QTest::newRow("comments only") << QStringLiteral("; nothing\r\n\r\n;the end\r\n") << GameId::ViceCity
                                   << texts::pasteNoLine();
    QTest::newRow("empty") << QString() << GameId::ViceCity << texts::pasteNoLine();
}

void TestReader::refusedPastes()
{
    QFETCH(QString, text);
    QFETCH(GameId, game);
    QFETCH(QString, reason);

    StatusText status;
    // One bad line refuses the whole paste. The row with a bad second line has a good first one,
    // and still nothing is returned.
    QVERIFY(!readPastedLines(text, game, status));
    QCOMPARE(status.text(), reason);
}

// These tests need no windows, so this main function creates a QCoreApplication and they run
// without a display.
QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
