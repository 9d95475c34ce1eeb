/*
 * Checks how the particle table keeps its slots and what the column catalogue says about each
 * column. The table tests append rows made by one helper and read them back by slot: entries count
 * from 1, while slot 0 lies outside the count. The catalogue test is data-driven, with one
 * function listing the expected texts and bounds and the other run once for each listed row. Every
 * test builds its own table, so their order does not matter.
 */
#include "columns.h"
#include "game.h"
#include "particletable.h"

#include <QTest>

using namespace morvella;

class TestTable : public QObject
{
    Q_OBJECT

private slots:
    void initialiseLeavesSlotZeroOnly();
    void resetThenAppendStartsAfresh();
    void duplicateNamesAreKeptInOrder();
    void manyAppendsKeepEverySlot();
    void catalogue_data();
    void catalogue();
    void flagLegend();
};

// Marks the first and the last column with opposite signs and leaves the rest zero, so a row cut
// short or shifted is noticed: rowOf(8) has 8 in column 0 and -8 in column 39.
static Row rowOf(double first)
{
    Row row{};
    row[0] = first;
    row[39] = -first;
    return row;
}

void TestTable::initialiseLeavesSlotZeroOnly()
{
    ParticleTable table;
    table.Neuer_Eintrag("OLD", rowOf(1));
    // Slot 0 is written as well as an entry, because initialise has to clear both; reset, tested
    // next, leaves slot 0 alone.
    table.setValue(0, 5, 9);
    table.initialise();

    QCOMPARE(table.entryCount(), 0);
    QVERIFY(table.name(0).isEmpty());
    for (int column = 0; column < kColumnCount; ++column)
        QCOMPARE(table.value(0, column), 0.0);
}

void TestTable::resetThenAppendStartsAfresh()
{
    ParticleTable table;
    // Set before the appends and read again at the end, so the value has to survive three appends,
    // a reset and two more appends.
    table.setValue(0, 3, 42);
    for (const char *name : {"A", "B", "C"})
        table.Neuer_Eintrag(name, rowOf(1));

    table.reset();
    QCOMPARE(table.entryCount(), 0);
    // The count is back at 0, so this entry goes to slot 1, where "A" was, and the next one to
    // slot 2.
    table.Neuer_Eintrag("NEW1", rowOf(7));
    table.Neuer_Eintrag("NEW2", rowOf(8));

    QCOMPARE(table.entryCount(), 2);
    QCOMPARE(table.name(1), "NEW1");
    QCOMPARE(table.name(2), "NEW2");
    QCOMPARE(table.value(1, 0), 7.0);
    QCOMPARE(table.value(2, 39), -8.0);
    // Slot 0 is not an entry, so neither reset nor append touches it.
    QCOMPARE(table.value(0, 3), 42.0);
    QVERIFY(table.name(0).isEmpty());
}

// A name is not a key: the second "SMOKE" gets a slot of its own and does not overwrite the first,
// and the differing values 1 and 2 show which row is which.
void TestTable::duplicateNamesAreKeptInOrder()
{
    ParticleTable table;
    table.Neuer_Eintrag("SMOKE", rowOf(1));
    table.Neuer_Eintrag("SMOKE", rowOf(2));

    QCOMPARE(table.entryCount(), 2);
    QCOMPARE(table.name(1), "SMOKE");
    QCOMPARE(table.name(2), "SMOKE");
    QCOMPARE(table.value(1, 0), 1.0);
    QCOMPARE(table.value(2, 0), 2.0);
}

void TestTable::manyAppendsKeepEverySlot()
{
    ParticleTable table;
    const int count = 5000;
    for (int i = 1; i <= count; ++i)
        table.Neuer_Eintrag(QByteArray::number(i), rowOf(i));

    QCOMPARE(table.entryCount(), count);
    // The first two slots, one further on and the last are sampled after all 5000 appends, so
    // entries stored early must have kept their name and value while the table grew.
    for (int slot : {1, 2, 1000, count}) {
        QCOMPARE(table.name(slot), QByteArray::number(slot));
        QCOMPARE(table.value(slot, 0), double(slot));
    }
}

void TestTable::catalogue_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");

    const double g = kGeneralBound;
    struct Expected
    {
        const char *group;
        const char *caption;
        double min, max;
    };
    // The position in this list is the column number, so the order matters: the 0 to 1023 angle
    // stands at index 16 and the flags at 39. A row too many would not compile, but a missing one
    // would leave null texts and zero bounds at the end.
    const Expected rows[kColumnCount] = {
        {"Render Coluring :", "R :", 0, 255},
        {"Render Coluring :", "G :", 0, 255},
        {"Render Coluring :", "B :", 0, 255},
        {"Color Variation :", "In % :", 0, 100},
        {"Fade Destination Color :", "R :", 0, 255},
        {"Fade Destination Color :", "G :", 0, 255},
        {"Fade Destination Color :", "B :", 0, 255},
        {"Color Fade Time :", "Time :", -g, g},
        {"Radius :", "Initial Radius :", -g, g},
        {"Radius :", "Expansion Rate :", -g, g},
        {"Color \"Fade-to-Black\" Options :", "Initial Intensity :", -g, g},
        {"Color \"Fade-to-Black\" Options :", "Fade Time (time between fade steps in frames) :", -g, g},
        {"Color \"Fade-to-Black\" Options :", "Fade Amount :", -255, 255},
        {"Fade Alpha Options :", "Initial Intensity :", -g, g},
        {"Fade Alpha Options :", "Fade Time :", -g, g},
        {"Fade Alpha Options :", "Fade Amount :", -g, g},
        {"\"Z Rotation\" options :", "Initial Angle :", 0, 1023},
        {"\"Z Rotation\" options :", "Change Time :", -g, g},
        {"\"Z Rotation\" options :", "Angle Change Am. :", -g, g},
        {"\"Z Rotation\" options :", "Initial Z Radius :", -g, g},
        {"\"Z Rotation\" options :", "Change Time :", -g, g},
        {"\"Z Rotation\" options :", "Z Radius Change Am. :", -g, g},
        {"Animations :", "Animation Speed :", -g, g},
        {"Animations :", "Start Animation Frame :", -g, g},
        {"Animations :", "Final Animation Frame :", -g, g},
        {"Motion :", "Rotation Speed :", -g, g},
        {"Motion :", "Gravitational Acceleration :", -g, g},
        {"Motion :", "Drag/Friction Decceleration :", -g, g},
        {"Particles :", "Default Life-Span of Particle :", -g, g},
        {"Errors :", "Position Random Error :", -g, g},
        {"Errors :", "Velocity Random Error :", -g, g},
        {"Errors :", "Expansion Rate Error :", -g, g},
        {"Errors :", "Rotation Rate Error :", -g, g},
        {"Errors :", "Life-Span Error Shape :", 0, 255},
        {"Errors :", "Trail Length Multiplier :", -g, g},
        {"Quality :", "Stretch value of texture in X :", -g, g},
        {"Quality :", "Stretch value of texture in Y :", -g, g},
        {"Quality :", "Wind factor :", -g, g},
        {"Quality :", "Particle Create Range :", -g, g},
        {"Flags :", "Value :", -g, g},
    };
    // The test row is named after its column number, so a failure reported for "12" points at the
    // row bounded by -255 and 255.
    for (int k = 0; k < kColumnCount; ++k)
        QTest::addRow("%d", k) << k << rows[k].group << rows[k].caption << rows[k].min << rows[k].max;
}

void TestTable::catalogue()
{
    QFETCH(int, column);
    QFETCH(QString, group);
    QFETCH(QString, caption);
    QFETCH(double, min);
    QFETCH(double, max);

    // The texts come straight from the catalogue array, but the bounds are asked through
    // fieldRange, so both have to agree on the same column number.
    const Column &c = kColumns[size_t(column)];
    QCOMPARE(QString::fromUtf8(c.group), group);
    QCOMPARE(QString::fromUtf8(c.caption), caption);
    QCOMPARE(fieldRange(Col(column)).min, min);
    QCOMPARE(fieldRange(Col(column)).max, max);
}

void TestTable::flagLegend()
{
    // The namespace is spelled out because inside this method the plain name would find the test's
    // own flagLegend. The three lines are compared as exact text; the numbers are powers of two
    // that can be added up, and 512 has no name between 256 and 1024.
    QCOMPARE(morvella::flagLegend()[0], u"1=ZCHECK_FIRST, 2=ZCHECK_STEP, 4=DRAW_OPAQUE, 8=SCREEN_TRAIL");
    QCOMPARE(morvella::flagLegend()[1], u"16=SPEED_TRAIL, 32=RAND_VERT_V, 64=CYCLE_ANIM, 128=DRAW_DARK, 256=VERT_TRAIL");
    QCOMPARE(morvella::flagLegend()[2], u"1024=DRAWTOP2D, 2048=CLIPOUT2D, 4096=ZCHECK_BUMP, 8192=ZCHECK_BUMP_FIRST");
}

QTEST_GUILESS_MAIN(TestTable)
#include "tst_table.moc"
