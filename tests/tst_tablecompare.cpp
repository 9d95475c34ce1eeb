/*
 * Checks comparing the loaded particle file with another one, taking over the other's values, and
 * merging a mod's changes into an edited file. Small files are built as text; some tests parse
 * them straight into tables, others write them to a temporary directory and go through a document
 * and a comparison that follows it. Differences are bit masks with bit k standing for column k,
 * and values count as equal when the game would read them as equal. Entries are addressed by slot,
 * counted from 1.
 */
#include "comparison.h"
#include "document.h"
#include "merge.h"
#include "particlefile.h"
#include "tablecompare.h"
#include "testfiles.h"

#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace morvella;

namespace {

// An entry line of Vice City's 40 numbers (GTA III's 37), "1" where `tokens` names no other.
QByteArray line(const QByteArray &name, const QMap<int, QByteArray> &tokens = {}, int numbers = 40)
{
    QByteArray text = name;
    // The tokens are keyed by column from 0, so {{8, "0.5"}} replaces the ninth number. They go in
    // as raw text, which lets a test choose the spelling and not just the value.
    for (int k = 0; k < numbers; ++k)
        text += '\t' + tokens.value(k, "1");
    return text + "\r\n";
}

QByteArray file(const QByteArrayList &lines)
{
    return "; particle types\r\n" + lines.join() + ";the end\r\n";
}

// Keeps the table together with the facts gathered while reading it, since the comparison
// functions take both.
struct ReadTable
{
    ParticleTable table;
    FileFacts facts;
};

// The outcome of the read is not returned, so a text that fails to parse shows up in the checks on
// the table. The row is just working space for the reader.
ReadTable read(const QByteArray &text)
{
    ReadTable read;
    Row row{};
    readParticleText(read.table, row, text, &read.facts);
    return read;
}

} // namespace

class TestTableCompare : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void valuesAsTheGameReadsThem_data();
    void valuesAsTheGameReadsThem();
    void entriesMatchByName();
    void comparisonFollowsEdits();
    void takesSetTheOtherValues();
    void refusedFiles_data();
    void refusedFiles();
    void fileThatStopsAtALine();
    void mergeTakesTheModsChanges();

private:
    QString write(const char *name, const QByteArray &bytes);
    // Owns the directory the test files are written to; replacing or destroying it removes the
    // directory and its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test function and each data row, so no test finds the files of an
// earlier one.
void TestTableCompare::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// qFail records the failure but does not leave the calling test, so the path is returned either
// way.
QString TestTableCompare::write(const char *name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(QString::fromLatin1(name));
    if (!writeFile(path, bytes))
        QTest::qFail("could not write a file", __FILE__, __LINE__);
    return path;
}

// One token of one entry in two spellings: whether the game keeps another value.
void TestTableCompare::valuesAsTheGameReadsThem_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QByteArray>("mine");
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<bool>("differs");

    // Column 0 is read with atoi into 8 bits, column 8 with atof into a float.
    QTest::newRow("decimal, same spelling") << 8 << QByteArray("0.5") << QByteArray("0.5") << false;
    QTest::newRow("decimal with an exponent") << 8 << QByteArray("0.5") << QByteArray("5E-01") << false;
    QTest::newRow("decimal, trailing zeros") << 8 << QByteArray("0.5") << QByteArray("0.50000") << false;
    // The two differ by a ten-billionth, far less than the gap between neighbouring floats near
    // 0.1, so both become the same float.
    QTest::newRow("decimal beyond a float's digits") << 8 << QByteArray("0.1") << QByteArray("0.1000000001") << false;
    QTest::newRow("decimal, another value") << 8 << QByteArray("0.5") << QByteArray("0.6") << true;
    QTest::newRow("decimal with a comma: atof stops at it") << 8 << QByteArray("0") << QByteArray("0,50") << false;
    QTest::newRow("comma against a point") << 8 << QByteArray("0.5") << QByteArray("0,5") << true;
    QTest::newRow("whole number with a fraction") << 0 << QByteArray("2") << QByteArray("2.7") << false;
    QTest::newRow("whole number with an exponent: atoi stops at E") << 0 << QByteArray("5") << QByteArray("5E2") << false;
    QTest::newRow("whole number, another value") << 0 << QByteArray("2") << QByteArray("3") << true;
    // 256 needs a ninth bit; the low 8 bits that are kept are all 0.
    QTest::newRow("whole number wrapped in 8 bits") << 0 << QByteArray("0") << QByteArray("256") << false;
}

void TestTableCompare::valuesAsTheGameReadsThem()
{
    QFETCH(int, column);
    QFETCH(QByteArray, mine);
    QFETCH(QByteArray, other);
    QFETCH(bool, differs);
    // The token under test sits in the second entry, and SPARK before it is identical in both
    // files and serves as a control.
    const ReadTable a = read(file({line("SPARK"), line("SMOKE", {{column, mine}})}));
    const ReadTable b = read(file({line("SPARK"), line("SMOKE", {{column, other}})}));
    // A difference in column 8 gives the mask 256, and no difference gives 0. The next check swaps
    // the two sides, as the answer must not depend on which file comes first.
    QCOMPARE(differingColumns(a.table, &a.facts, 2, b.table, &b.facts, 2), differs ? uint64_t(1) << column : 0);
    QCOMPARE(differingColumns(b.table, &b.facts, 2, a.table, &a.facts, 2), differs ? uint64_t(1) << column : 0);
    QCOMPARE(differingColumns(a.table, &a.facts, 1, b.table, &b.facts, 1), uint64_t(0));
}

// By the name's bytes, the k-th entry of a name with the k-th of the other file, wherever it stands.
void TestTableCompare::entriesMatchByName()
{
    const ReadTable mine = read(file({line("SPARK"), line("SMOKE"), line("SMOKE"), line("FEU\xC9R"), line("MINE")}));
    const ReadTable other =
        read(file({line("SMOKE"), line("FEU\xC3\x89R"), line("SPARK"), line("SMOKE"), line("THEIRS")}));
    const std::vector<int> match = matchEntries(mine.table, other.table);
    // The name in UTF-8 is another name than in Windows-1252.
    QCOMPARE(match, (std::vector<int>{0, 3, 1, 4, 0, 0}));
}

// After each edit the entry edited alone is compared anew, and told once for each value.
void TestTableCompare::comparisonFollowsEdits()
{
    const QString mine = write("mine.cfg", file({line("SPARK", {{0, "10"}}), line("SMOKE", {{8, "0.5"}}), line("MINE")}));
    const QByteArray otherBytes = file({line("SMOKE", {{8, "5E-01"}, {1, "7"}}), line("SPARK", {{0, "12"}}), line("THEIRS")});
    const QString other = write("other.cfg", otherBytes);
    Document document;
    StatusText status;
    document.setPath(mine);
    document.load(status);
    Comparison comparison(document);
    // The spies are connected before the first comparison so that its reset signal is counted too.
    QSignalSpy reset(&comparison, &Comparison::reset), changed(&comparison, &Comparison::entryChanged);

    QVERIFY(comparison.compareWith(other, status));
    QCOMPARE(reset.size(), 1);
    // SPARK has 10 against 12, and SMOKE has the default 1 against 7 in column 1. SMOKE's 0.5 and
    // 5E-01 are the same number, and MINE and THEIRS have no partner, so neither adds to the
    // count.
    QCOMPARE(status.text(), QStringLiteral("Morvella V1.1   Vergleich mit other.cfg: 2 Unterschiede in 2 Einträgen"));
    QCOMPARE(comparison.differingColumns(1), uint64_t(1) << 0);
    QCOMPARE(comparison.differingColumns(2), uint64_t(1) << 1);
    QCOMPARE(comparison.otherValue(1, 0), std::optional(12.0));
    QVERIFY(comparison.onlyHere(3));
    // These are slots of the other file, where THEIRS stands third; onlyHere takes a slot of the
    // loaded one. That both are 3 is a coincidence of the data.
    QCOMPARE(comparison.onlyThere(), std::vector<int>{3});
    QCOMPARE(comparison.differingEntries(), (std::vector<int>{1, 2}));

    document.setValue(1, 0, 12.9); // atoi: 12, as the other file
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().toInt(), 1);
    QCOMPARE(comparison.differingColumns(1), uint64_t(0));
    QCOMPARE(comparison.differenceCount(), 1);
    QCOMPARE(comparison.differingEntryCount(), 1);
    // Two values set in one call bring two signals, which takes the count from 1 to 3.
    document.setValues(2, {{8, 0.25}, {9, 3}});
    QCOMPARE(changed.size(), 3);
    // Column 1 still differs from before; now 0.25 stands against 0.5 in column 8 and 3 against 1
    // in column 9.
    QCOMPARE(comparison.differingColumns(2), (uint64_t(1) << 1) | (uint64_t(1) << 8) | (uint64_t(1) << 9));
    QCOMPARE(comparison.differenceCount(), 3);
    // An edit of an entry the other file has not tells nothing.
    document.setValue(3, 0, 5);
    QCOMPARE(changed.size(), 3);

    // Once stopped, the queries answer as if nothing differed, although the entries themselves are
    // unchanged and MINE still has no partner.
    comparison.stop();
    QVERIFY(!comparison.isActive());
    QCOMPARE(comparison.differingColumns(2), uint64_t(0));
    QVERIFY(!comparison.onlyHere(3));
    QCOMPARE(readAll(other), otherBytes);
}

void TestTableCompare::takesSetTheOtherValues()
{
    const QString mine = write("mine.cfg", file({line("A", {{0, "10"}, {8, "0.5"}}), line("B", {{0, "3"}, {8, "2"}})}));
    // The comma token is taken as the game reads it, not as it looks.
    const QByteArray otherBytes = file({line("A", {{0, "11"}, {8, "0,75"}}), line("B", {{0, "4"}, {8, "2.5"}})});
    const QString other = write("other.cfg", otherBytes);
    Document document;
    StatusText status;
    document.setPath(mine);
    document.load(status);
    Comparison comparison(document);
    QVERIFY(comparison.compareWith(other, status));
    // Two columns in each of the two entries: 10 and 11, 0.5 and 0, 3 and 4, 2 and 2.5.
    QCOMPARE(comparison.differenceCount(), 4);

    // The comparison hands out the values to set and the document sets them; the comparison then
    // follows as it does for a typed edit.
    document.setEntryValues(comparison.taking(1, 8));
    // Reading "0,75" stops at the comma, which leaves 0.
    QCOMPARE(document.table().value(1, 8), 0.0);
    QCOMPARE(comparison.differingColumns(1), uint64_t(1));
    // The value now agrees with the other file, so there is nothing left to take.
    QVERIFY(comparison.taking(1, 8).empty());
    // Column 8 is already settled, so column 0 is what remains of this entry; takingAll below is
    // likewise left with entry B.
    document.setEntryValues(comparison.takingEntry(1));
    QCOMPARE(document.table().value(1, 0), 11.0);
    QCOMPARE(comparison.differingColumns(1), uint64_t(0));
    document.setEntryValues(comparison.takingAll());
    QCOMPARE(document.table().value(2, 0), 4.0);
    QCOMPARE(document.table().value(2, 8), 2.5);
    QCOMPARE(comparison.differenceCount(), 0);
    QVERIFY(comparison.takingAll().empty());
    // The file's own value stays 2 while the table holds 2.5: taking a value is an edit in memory
    // and does not touch what was loaded.
    QCOMPARE(document.fileValue(2, 8), std::optional(2.0));
    QCOMPARE(readAll(other), otherBytes);
}

void TestTableCompare::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no such file
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << QByteArray() << QStringLiteral("Datei nicht gefunden");
    // The loaded file has 40 numbers to a line and this one 37, which is how the two games are
    // told apart here.
    QTest::newRow("GTA III's") << file({line("SPARK", {}, 37), line("SMOKE", {}, 37)})
                               << QStringLiteral("die Datei ist für GTA III, die geladene für GTA Vice City");
    QTest::newRow("no entries") << QByteArray("; nothing\r\n;the end\r\n") << QStringLiteral("die Datei hat keine Einträge");
    QTest::newRow("none before its bad line")
        << QByteArray("; template\r\nA {RED} 1\r\n") << QStringLiteral("kein Eintrag vor Zeile 2, an der die Datei abbricht");
}

void TestTableCompare::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // For the row without bytes nothing is written, so the path names a file that does not exist
    // in the fresh directory.
    const QString other = bytes.isEmpty() ? m_dir->filePath(QStringLiteral("missing.cfg")) : write("other.cfg", bytes);
    Document document;
    StatusText status;
    document.setPath(write("mine.cfg", file({line("SPARK"), line("SMOKE")})));
    document.load(status);
    Comparison comparison(document);
    QSignalSpy reset(&comparison, &Comparison::reset);
    QVERIFY(!comparison.compareWith(other, status));
    QCOMPARE(status.text(), QStringLiteral("Morvella V1.1   Vergleich nicht möglich: ") + reason);
    QVERIFY(!comparison.isActive());
    // A refused file must leave listeners undisturbed, so no reset is sent and the comparison
    // stays inactive.
    QCOMPARE(reset.size(), 0);
}

void TestTableCompare::fileThatStopsAtALine()
{
    Document document;
    StatusText status;
    document.setPath(write("mine.cfg", file({line("A"), line("B", {{0, "5"}}), line("C", {{0, "5"}})})));
    document.load(status);
    Comparison comparison(document);
    QVERIFY(comparison.compareWith(
        write("other.cfg", "; template\r\n" + line("A") + line("B", {{0, "6"}}) + "C {RED} 1\r\n"), status));
    QCOMPARE(status.text(), QStringLiteral("Morvella V1.1   Vergleich mit other.cfg: 1 Unterschied in 1 Eintrag; die "
                                           "Datei bricht in Zeile 4 ab, verglichen ist, was davor steht"));
    QCOMPARE(comparison.differingColumns(2), uint64_t(1));
    // C was never read from the other file, so it counts as an entry found just in the loaded one,
    // even though its name is there.
    QVERIFY(comparison.onlyHere(3));
}

// The original, a mod of it, and the user's own edit of it: the mod's changes
// come in where the user left the original's value, the user's own stay, and
// where both changed one value differently it is a conflict.
void TestTableCompare::mergeTakesTheModsChanges()
{
    const QByteArray original =
        file({line("SPARK", {{0, "10"}, {8, "0.5"}}), line("SMOKE", {{0, "20"}, {1, "30"}}), line("WATER")});
    // SMOKE comes before SPARK here, unlike in the other two files, so the merge has to pair the
    // entries by name and not by position.
    const QByteArray mod = file({line("SMOKE", {{0, "21"}, {1, "31"}, {2, "5"}}),
                                 line("SPARK", {{0, "11"}, {8, "5E-01"}}), line("WATER"), line("NEW")});
    const ReadTable mine = read(
        file({line("SPARK", {{0, "10"}, {8, "0.5"}, {9, "7"}}), line("SMOKE", {{0, "25"}, {1, "31"}}), line("WATER")}));
    const QString modPath = write("mod.cfg", mod), originalPath = write("original.cfg", original);
    QString reason;
    const std::optional<OtherFile> modFile = readOtherFile(modPath, GameId::ViceCity, reason);
    const std::optional<OtherFile> originalFile = readOtherFile(originalPath, GameId::ViceCity, reason);
    // Both reads yield an empty optional on failure, and the merge below dereferences them, so
    // this check has to come first.
    QVERIFY(modFile && originalFile);

    const MergeResult merge = mergeChanges(mine.table, &mine.facts, *modFile, *originalFile);
    // SPARK's colour and SMOKE's blue come in; SPARK's radius is the same to
    // the game; SMOKE's green the user changed as the mod did; the user's
    // SPARK growth stays; SMOKE's red both changed otherwise.
    QCOMPARE(merge.taken.size(), size_t(2));
    // The slots are those of the user's table, in its order: SPARK is 1 although it stands second
    // in the mod.
    QCOMPARE(merge.taken[0].slot, 1);
    QCOMPARE(merge.taken[0].column, 0);
    QCOMPARE(merge.taken[0].value, 11.0);
    QCOMPARE(merge.taken[1].slot, 2);
    QCOMPARE(merge.taken[1].column, 2);
    QCOMPARE(merge.taken[1].value, 5.0);
    QCOMPARE(merge.takenEntries, 2);
    QCOMPARE(merge.conflictCount, 1);
    // One mask for each slot of the user's table, here SMOKE's with bit 0 set: the original has
    // 20, the mod 21 and the user 25. The user's value is not among those taken.
    QCOMPARE(merge.conflicts[2], uint64_t(1));
    // NEW is in the mod but not in the user's table, so it is counted and yields no value to take.
    QCOMPARE(merge.missingEntries, 1);
    QCOMPARE(readAll(modPath), mod);
    QCOMPARE(readAll(originalPath), original);
}

QTEST_GUILESS_MAIN(TestTableCompare)
#include "tst_tablecompare.moc"
