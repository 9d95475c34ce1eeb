#include "colourswatch.h"
#include "columns.h"
#include "gamecheck.h"
#include "gamereader.h"
#include "numberforms.h"
#include "particlefile.h"
#include "testfiles.h"
#include "texts.h"
#include "valuefield.h"
#include "windowharness.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace morvella;
using Answer = Dialogs::Answer;

// The forty fields and the entry list: typing, ranges, values out of range,
// the marks of changed values and of the game's findings, the list's
// markers, and undo.
class TestFields : public WindowHarness
{
    Q_OBJECT

private slots:
    void typing_data();
    void typing();
    void typedValueReachesTheFile();
    void selectingKeepsOutOfRangeValues();
    void outOfRangeValuesUntilEdited_data();
    void outOfRangeValuesUntilEdited();
    void lookingAtEveryEntryChangesNothing_data();
    void lookingAtEveryEntryChangesNothing();
    void typingKeyByKey_data();
    void typingKeyByKey();
    void choosingAnotherEntry();
    void editsWithNothingLoadedGoToSlotZero();
    void namesAreDecodedOnlyForDisplay();
    void gameFindingsMarkTheirFields();
    void gameMarksInLightAndDarkPalettes_data();
    void gameMarksInLightAndDarkPalettes();
    void everyFieldSaysWhatTheGameDoes();
    void listMarksEntriesWithFindings();
    void notesAreToldNotMarked();
    void changedValuesAreMarked_data();
    void changedValuesAreMarked();
    void changedEntriesAreMarkedInTheList();
    void undoAfterAReset_data();
    void undoAfterAReset();
    void undoBringsBackTheFilesValue_data();
    void undoBringsBackTheFilesValue();
    void theSameValueIsNoChange_data();
    void theSameValueIsNoChange();
    void markedFieldsKeepTheWindowsFont();
    void openListShowsOnlyChangedEntriesInBold();
    void loadsThatReadNoEntryEmptyTheFields_data();
    void loadsThatReadNoEntryEmptyTheFields();
    void fieldsFollowTheFilesGame_data();
    void fieldsFollowTheFilesGame();
    void flagBoxes_data();
    void flagBoxes();
    void colourSwatches_data();
    void colourSwatches();
    void ticksAndColoursReachTheGame_data();
    void ticksAndColoursReachTheGame();
};

// The out-of-range hint that opens a field's tooltip, or nothing; the game's
// help for the number follows it.
static QString rangeHint(const QLineEdit *field)
{
    const QString first = field->toolTip().section(QLatin1Char('\n'), 0, 0);
    return first.startsWith(QStringLiteral("Außerhalb")) ? first : QString();
}

void TestFields::typing_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys"); // typed over the selected text
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    const struct
    {
        int column;
        const char *keys, *text;
        double value;
    } rows[] = {
        {4, "256", "0", 0},          {4, "255", "255", 255},        {12, "-255", "-255", -255},
        {12, "-256", "0", 0},        {16, "1024", "0", 0},          {16, "1023", "1023", 1023},
        {3, "101", "0", 0},          {3, "100", "100", 100},        {0, "300", "0", 0},
        {8, "20001", "0", 0},        {8, "-20000", "-20000", -20000}, {39, "8192", "8192", 8192},
        {33, "256", "0", 0},         {33, "255", "255", 255},       {34, "256", "256", 256},
        {8, "1,5", "1,5", 1.5},      {8, "abc", "0", 0},            {26, "-9,81", "-9,81", -9.81},
        {8, "1.5", "1.5", 1.5},      {8, "0.005", "0.005", 0.005},  {8, ",5", ",5", 0.5},
        {8, "-,5", "-,5", -0.5},     {8, "+7", "+7", 7},            {26, "-9.81", "-9.81", -9.81},
        {8, "1.2.3", "03", 3},       {8, "1.5,", "0", 0},
    };
    for (const auto &r : rows)
        QTest::addRow("%d: %s", r.column, r.keys) << r.column << r.keys << r.text << r.value;
}

void TestFields::typing()
{
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(double, value);

    load(copyFixture("two_entries.cfg"));
    QLineEdit *box = field(column);
    box->selectAll();
    QTest::keyClicks(box, keys); // one key at a time
    QCOMPARE(box->text(), text);
    QCOMPARE(m_window->table().value(1, column), value);
    QCOMPARE(m_window->table().value(0, column), 0.0);
}

void TestFields::typedValueReachesTheFile()
{
    const QString path = copyFixture("two_entries.cfg");
    load(path);
    QLineEdit *box = field(8);
    box->selectAll();
    for (const char *key : {"1", "1,", "1,5"}) {
        QTest::keyClicks(box, QString::fromLatin1(key).right(1));
        QCOMPARE(box->text(), QString::fromLatin1(key));
    }
    QCOMPARE(m_window->table().value(1, 8), 1.5);

    // Clearing a field gives "0" at once.
    QLineEdit *other = field(9);
    other->selectAll();
    QTest::keyClick(other, Qt::Key_Backspace);
    QCOMPARE(other->text(), QStringLiteral("0"));
    QCOMPARE(m_window->table().value(1, 9), 0.0);

    m_dialogs->answers = {Answer::No};
    action("speichern")->trigger();
    const QByteArrayList line = readAll(path).split('\n').value(3).trimmed().split('\t');
    QCOMPARE(line.value(0), QByteArray("FIRST_FX"));
    QCOMPARE(line.value(4 + 2 * 8), QByteArray("1.5"));
}

void TestFields::selectingKeepsOutOfRangeValues()
{
    load(copyFixture("two_entries.cfg"));
    // FIRST_FX holds 300, 101, -256, 1024 and 256 where only 255, 100, -255, 1023 and 255 are allowed.
    const struct
    {
        int column;
        const char *shown;
        double stored;
        const char *hint; // the tooltip of a marked field
    } expected[] = {{0, "300", 300, "Außerhalb des Bereichs 0 bis 255"},
                    {1, "128", 128, ""},
                    {3, "101", 101, "Außerhalb des Bereichs 0 bis 100"},
                    {8, "0,5", 0.5, ""},
                    {12, "-256", -256, "Außerhalb des Bereichs -255 bis 255"},
                    {16, "1024", 1024, "Außerhalb des Bereichs 0 bis 1023"},
                    {26, "-9,81", -9.81, ""},
                    {33, "256", 256, "Außerhalb des Bereichs 0 bis 255"},
                    {34, "256", 256, ""},
                    {39, "4", 4, ""}};
    const QColor normal = field(1)->palette().color(QPalette::Text);
    for (const auto &e : expected) {
        QLineEdit *box = field(e.column);
        QCOMPARE(box->text(), QString::fromLatin1(e.shown));
        QCOMPARE(m_window->table().value(1, e.column), e.stored);
        QCOMPARE(rangeHint(box), QString::fromUtf8(e.hint));
        QCOMPARE(box->palette().color(QPalette::Text) != normal, *e.hint != 0);
    }
    // The mark shows on screen, not only in the palette.
    const auto hasRedText = [](QLineEdit *box) {
        const QImage image = box->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                    return true;
            }
        return false;
    };
    QVERIFY(hasRedText(field(0)));
    QVERIFY(!hasRedText(field(1)));

    // The second entry is within every range: its fields lose the marks.
    child<QComboBox>("Nameindex")->setFocus();
    QTest::keyClick(child<QComboBox>("Nameindex"), Qt::Key_Down);
    QCOMPARE(field(0)->text(), QStringLiteral("10"));
    QVERIFY(rangeHint(field(0)).isEmpty());
    QCOMPARE(field(0)->palette().color(QPalette::Text), normal);
    QCOMPARE(m_window->table().value(1, 0), 300.0);
}

void TestFields::outOfRangeValuesUntilEdited_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("keys"); // typed at the end of the field
    QTest::addColumn<QString>("edited");
    QTest::addColumn<double>("stored");

    QTest::newRow("colour 300") << 0 << "300" << "Außerhalb des Bereichs 0 bis 255" << "0" << "0" << 0.0;
    QTest::newRow("variation 128 %") << 3 << "128" << "Außerhalb des Bereichs 0 bis 100" << "\b" << "12" << 12.0;
    QTest::newRow("life span 32000") << 28 << "32000" << "Außerhalb des Bereichs -20000 bis 20000" << "0" << "0"
                                     << 0.0;
    QTest::newRow("life span 3200") << 28 << "32000" << "Außerhalb des Bereichs -20000 bis 20000" << "\b"
                                    << "3200" << 3200.0;
}

// The game's own file holds such values; looking at them, refilling the
// fields and saving leave them as they are, and only an edit checks them.
void TestFields::outOfRangeValuesUntilEdited()
{
    QFETCH(int, column);
    QFETCH(QString, shown);
    QFETCH(QString, hint);
    QFETCH(QString, keys);
    QFETCH(QString, edited);
    QFETCH(double, stored);

    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, "; splashes\r\n" + entryLine("WATER_SPLASH", {{0, "300"}, {3, "128"}, {28, "32000"}})
                                + entryLine("CALM", {})));
    load(path);
    // What the field shows, its tooltip and what the table holds.
    const auto state = [&] {
        return QStringList{field(column)->text(), rangeHint(field(column)),
                           QString::number(m_window->table().value(1, column))};
    };
    const QStringList unchanged = {shown, hint, shown};
    QCOMPARE(state(), unchanged);
    m_window->Anzeige_aktual();
    QCOMPARE(state(), unchanged);
    auto *names = child<QComboBox>("Nameindex");
    names->setFocus();
    QTest::keyClick(names, Qt::Key_Down);
    QVERIFY(rangeHint(field(column)).isEmpty());
    QTest::keyClick(names, Qt::Key_Up);
    QCOMPARE(state(), unchanged);

    m_dialogs->answers = {Answer::No};
    action("speichern")->trigger();
    ParticleTable saved;
    Row rowBuffer{};
    QVERIFY(!readParticleText(saved, rowBuffer, readAll(path)).failed);
    QCOMPARE(saved.value(1, 0), 300.0);
    QCOMPARE(saved.value(1, 3), 128.0);
    QCOMPARE(saved.value(1, 28), 32000.0);

    // "Pfad ändern" fills the fields again, and they still show the file.
    m_dialogs->fileNames = {m_dir->filePath("other.cfg")};
    action("change")->trigger();
    QCOMPARE(state(), unchanged);

    QLineEdit *box = field(column);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, keys);
    QCOMPARE(box->text(), edited);
    QCOMPARE(m_window->table().value(1, column), stored);
    QVERIFY(rangeHint(box).isEmpty());
    // What the file held is what the tooltip tells now.
    QVERIFY(box->toolTip().contains(QStringLiteral("In der Datei: ") + shown));
}

void TestFields::lookingAtEveryEntryChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entries");

    QTest::newRow("earlier layout") << readAll(QStringLiteral(MORVELLA_FIXTURES "/old_layout.cfg")) << 4;

    // As large as the game's file, in blocks with the game's out-of-range values and the file's spellings.
    QByteArray text = ";  Erstellt mit Morvella V1.0\r\n\r\n;        visit me\r\n";
    for (int entry = 1; entry <= 90; ++entry) {
        QMap<int, QByteArray> values;
        for (int column = 0; column < 40; ++column)
            values[column] = QByteArray::number((entry * 3 + column) % 250) + (column % 4 == 1 ? ".50" : "");
        if (entry % 5 == 0)
            values[3] = "128";
        if (entry % 7 == 0)
            values[28] = "32000";
        if (entry % 11 == 0)
            values[0] = "300";
        values[9] = "1.000";
        text += entryLine("TYPE_" + QByteArray::number(entry), values);
        if (entry % 10 == 0)
            text += entry % 20 == 0 ? "\r\n" : " \t\r\n";
    }
    text += ";\r\n;the end\r\n";
    QVERIFY(text.size() > 10'000 && text.size() < 30'000);
    QTest::newRow("game-sized, blank lines") << text << 90;
}

// Opening a file, looking at every entry and saving it unedited gives back
// every name and value.
void TestFields::lookingAtEveryEntryChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, entries);

    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, bytes));
    const QByteArray before = readAll(path);
    load(path);
    QCOMPARE(m_window->windowTitle(), texts::countCaption(entries));
    auto *names = child<QComboBox>("Nameindex");
    names->setFocus();
    for (int entry = 1; entry < names->count(); ++entry)
        QTest::keyClick(names, Qt::Key_Down);
    QCOMPARE(names->currentIndex(), entries - 1);
    m_dialogs->answers = {Answer::No};
    action("speichern")->trigger();
    QCOMPARE(m_window->windowTitle(), texts::countCaption(entries));

    ParticleTable original, saved;
    Row originalBuffer{}, savedBuffer{};
    QVERIFY(!readParticleText(original, originalBuffer, before).failed);
    QVERIFY(!readParticleText(saved, savedBuffer, readAll(path)).failed);
    QCOMPARE(saved.entryCount(), original.entryCount());
    for (int slot = 1; slot <= original.entryCount(); ++slot) {
        QCOMPARE(saved.name(slot), original.name(slot));
        for (int column = 0; column < 40; ++column)
            QCOMPARE(saved.value(slot, column), original.value(slot, column));
    }
}

void TestFields::typingKeyByKey_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("texts"); // after each key
    QTest::addColumn<QList<double>>("stored"); // after each key

    using T = QStringList;
    using V = QList<double>;
    QTest::newRow("-255") << 12 << "-255" << T{"-", "-2", "-25", "-255"} << V{0, -2, -25, -255};
    QTest::newRow("-20000") << 8 << "-20000" << T{"-", "-2", "-20", "-200", "-2000", "-20000"}
                            << V{0, -2, -20, -200, -2000, -20000};
    QTest::newRow("-256") << 12 << "-256" << T{"-", "-2", "-25", "0"} << V{0, -2, -25, 0};
    QTest::newRow("1.5") << 8 << "1.5" << T{"1", "1.", "1.5"} << V{1, 1, 1.5};
    QTest::newRow("0.005") << 8 << "0.005" << T{"0", "0.", "0.0", "0.00", "0.005"} << V{0, 0, 0, 0, 0.005};
    QTest::newRow(",5") << 8 << ",5" << T{",", ",5"} << V{0, 0.5};
    QTest::newRow("-,5") << 8 << "-,5" << T{"-", "-,", "-,5"} << V{0, 0, -0.5};
    QTest::newRow("1,5") << 8 << "1,5" << T{"1", "1,", "1,5"} << V{1, 1, 1.5};
    QTest::newRow("256") << 4 << "256" << T{"2", "25", "0"} << V{2, 25, 0};
    QTest::newRow("a letter") << 8 << "1x" << T{"1", "0"} << V{1, 0};
    // An exponent waits for its digits, as a sign does.
    QTest::newRow("1E-05") << 8 << "1E-05" << T{"1", "1E", "1E-", "1E-0", "1E-05"} << V{1, 1, 1, 1, 1e-05};
    QTest::newRow("1e3") << 8 << "1e3" << T{"1", "1e", "1e3"} << V{1, 1, 1000};
    QTest::newRow("2,5E2") << 0 << "2,5E2" << T{"2", "2,", "2,5", "2,5E", "2,5E2"} << V{2, 2, 2.5, 2.5, 250};
    QTest::newRow("1E+2") << 8 << "1E+2" << T{"1", "1E", "1E+", "1E+2"} << V{1, 1, 1, 100};
    QTest::newRow("an exponent beyond the range") << 0 << "3E2" << T{"3", "3E", "0"} << V{3, 3, 0};
    QTest::newRow("a second E") << 8 << "1EE" << T{"1", "1E", "0"} << V{1, 1, 0};
}

void TestFields::typingKeyByKey()
{
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(QStringList, texts);
    QFETCH(QList<double>, stored);

    const QString path = copyFixture("two_entries.cfg");
    load(path);
    QLineEdit *box = field(column);
    box->selectAll();
    for (qsizetype k = 0; k < keys.size(); ++k) {
        QTest::keyClicks(box, keys.mid(k, 1));
        QCOMPARE(box->text(), texts[k]);
        QCOMPARE(m_window->table().value(1, column), stored[k]);
    }

    // The file gets the number in its own form.
    m_dialogs->answers = {Answer::No};
    action("speichern")->trigger();
    const QByteArrayList line = readAll(path).split('\n').value(3).trimmed().split('\t');
    QCOMPARE(line.value(0), QByteArray("FIRST_FX"));
    QCOMPARE(line.value(4 + 2 * column), setdata(stored.last()));
}

void TestFields::choosingAnotherEntry()
{
    load(copyFixture("two_entries.cfg"));
    auto *names = child<QComboBox>("Nameindex");
    QCOMPARE(names->count(), 2);
    QCOMPARE(names->itemText(0), QStringLiteral("FIRST_FX"));
    QCOMPARE(names->currentIndex(), 0);

    names->setFocus();
    QTest::keyClick(names, Qt::Key_Down);
    QCOMPARE(names->currentIndex(), 1);
    QCOMPARE(field(8)->text(), QStringLiteral("1,5"));
    QCOMPARE(field(12)->text(), QStringLiteral("-255"));
    QCOMPARE(field(39)->text(), QStringLiteral("8196"));

    // Edits now go to the second entry.
    field(0)->selectAll();
    QTest::keyClicks(field(0), "42");
    QCOMPARE(m_window->table().value(2, 0), 42.0);
    QCOMPARE(m_window->table().value(1, 0), 300.0);
}

void TestFields::editsWithNothingLoadedGoToSlotZero()
{
    QTest::keyClicks(field(8), "7");
    QCOMPARE(field(8)->text(), QStringLiteral("7"));
    QCOMPARE(m_window->table().entryCount(), 0);
    QCOMPARE(m_window->table().value(0, 8), 7.0);
}

void TestFields::namesAreDecodedOnlyForDisplay()
{
    const QString path = m_dir->filePath("particle.cfg");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xc4RGER_\x80 1\r\n");
    file.close();

    load(path);
    QCOMPARE(child<QComboBox>("Nameindex")->itemText(0), QStringLiteral("ÄRGER_€"));
    m_dialogs->answers = {Answer::No};
    action("speichern")->trigger();
    QVERIFY(readAll(path).contains("\r\n\xc4RGER_\x80\t"));
}

struct FindingMarkState
{
    bool shown;
    int level; // -1: none
    bool operator==(const FindingMarkState &) const = default;
};

static FindingMarkState markOf(QWidget *window, int column)
{
    auto *field = window->findChild<ValueField *>(QStringLiteral("dat(%1)").arg(column));
    if (!field)
        return {false, -2};
    return {field->findingLevel() != kNoFinding, field->findingLevel()};
}

void TestFields::gameFindingsMarkTheirFields()
{
    // SAND: 1.5 in a whole-number column (in range, so not red), 300 in an
    // 8-bit colour (out of range and wrapped by the game).
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, gameFileWith(5, {{0, "1.5"}, {1, "300"}})));
    load(path);
    auto *names = child<QComboBox>("Nameindex");
    names->setCurrentIndex(4);
    QTest::keyClick(names, Qt::Key_Down);
    QTest::keyClick(names, Qt::Key_Up);
    QCOMPARE(names->currentText(), QStringLiteral("SAND"));

    QCOMPARE(markOf(m_window.get(), 0), (FindingMarkState{true, int(Level::Warning)}));
    QCOMPARE(markOf(m_window.get(), 1), (FindingMarkState{true, int(Level::Warning)}));
    QCOMPARE(markOf(m_window.get(), 2), (FindingMarkState{false, -1}));
    const QString warning = QStringLiteral("Warnung: Das Spiel liest diese Zahl als ganze Zahl: aus 1,5 wird 1");
    QVERIFY2(field(0)->toolTip().startsWith(warning + "\nStartfarbe, Rotanteil"), qPrintable(field(0)->toolTip()));
    QVERIFY(rangeHint(field(0)).isEmpty());
    QCOMPARE(field(0)->accessibleDescription(), warning);
    // Out of range and found by the check: both marks, each of its own.
    QCOMPARE(rangeHint(field(1)), QStringLiteral("Außerhalb des Bereichs 0 bis 255"));
    QVERIFY(field(1)->toolTip().simplified().contains("aus 300 wird 44"));
    QVERIFY(field(1)->accessibleDescription().startsWith("Außerhalb des Bereichs 0 bis 255. Warnung:"));
    QVERIFY(field(2)->accessibleDescription().isEmpty());

    // Typing a whole number ends the finding at once.
    QLineEdit *box = field(0);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "2");
    QCOMPARE(markOf(m_window.get(), 0), (FindingMarkState{false, -1}));
    QCOMPARE(box->accessibleDescription(), texts::fileValueHint(1.5));
    QVERIFY(!box->toolTip().contains("Warnung"));

    // An entry without findings has no marks.
    names->setCurrentIndex(3);
    QTest::keyClick(names, Qt::Key_Up);
    QTest::keyClick(names, Qt::Key_Down);
    for (int column = 0; column < 40; ++column)
        QVERIFY(!markOf(m_window.get(), column).shown);
}

void TestFields::gameMarksInLightAndDarkPalettes_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The mark is drawn over the field's corner in a colour that stands apart
// from the field in either palette, and from the red of out-of-range text.
void TestFields::gameMarksInLightAndDarkPalettes()
{
    QFETCH(bool, dark);
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    if (dark) {
        QPalette palette = before;
        palette.setColor(QPalette::Base, QColor(0x20, 0x20, 0x24));
        palette.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
        palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x34));
        QApplication::setPalette(palette);
    }
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, gameFileWith(1, {{39, "516"}})));
    load(path);
    QVERIFY(markOf(m_window.get(), 39).shown);
    const QImage image = field(39)->grab().toImage();
    const QColor base = field(39)->palette().color(QPalette::Base);
    const QColor corner = image.pixelColor(image.width() - 5, 4);
    QVERIFY2(std::abs(corner.lightness() - base.lightness()) > 40 || std::abs(corner.hue() - base.hue()) > 30,
             qPrintable(corner.name() + " on " + base.name()));
    QVERIFY2(corner.red() > 200 && corner.green() > 120 && corner.blue() < 80, qPrintable(corner.name()));
    // The mark leaves the number readable.
    const QRect mark = m_window->findChild<ValueField *>("dat(39)")->markRect();
    QVERIFY(field(39)->fontMetrics().horizontalAdvance(QStringLiteral("-20000,5")) + 6 < mark.left());
}

void TestFields::everyFieldSaysWhatTheGameDoes()
{
    load(QStringLiteral(MORVELLA_FIXTURES "/vicecity_layout.cfg"));
    QCOMPARE(m_window->windowTitle(), texts::countCaption(83));
    for (int column = 0; column < 40; ++column) {
        // Long lines are wrapped for the screen.
        const QString tip = field(column)->toolTip().simplified();
        const ColumnInfo &info = viceCity().columnInfo(Col(column));
        QVERIFY2(tip.contains(QString::fromUtf8(info.help).simplified()), qPrintable(tip));
        for (const QString &line : field(column)->toolTip().split(QLatin1Char('\n')))
            QVERIFY2(line.size() <= 80, qPrintable(line));
        if (info.unit)
            QVERIFY(tip.contains(QStringLiteral("Einheit: ") + QString::fromUtf8(info.unit)));
        if (info.values)
            QVERIFY(tip.contains(QStringLiteral("Werte: ") + QString::fromUtf8(info.values)));
        const bool whole = info.read == GameRead::Whole;
        QVERIFY2(tip.contains(whole ? "als ganze Zahl (atoi)" : "als Dezimalzahl (atof)"), qPrintable(tip));
    }
    // SPARK has flags 20: DRAW_OPAQUE and SPEED_TRAIL.
    QCOMPARE(m_window->table().value(1, 39), 20.0);
    const QString flags = field(39)->toolTip().simplified();
    QVERIFY2(flags.contains("Gesetzt: DRAW_OPAQUE (4): ") && flags.contains("; SPEED_TRAIL (16): "), qPrintable(flags));
    QVERIFY(!flags.contains("ZCHECK_FIRST"));
    QLineEdit *box = field(39);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "0");
    QVERIFY(box->toolTip().endsWith("Kein Bit gesetzt."));
}

// A note is harmless: it stands in the tooltip and the description, without
// a corner mark, a list mark or a place in the count of "Befunde", and apart
// in the findings window.
void TestFields::notesAreToldNotMarked()
{
    // SAND drawn adding light, with alpha 200: the alpha is never seen.
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, gameFileWith(5, {{39, "0"}, {13, "200"}})));
    load(path);
    auto *names = child<QComboBox>("Nameindex");
    names->setCurrentIndex(4);
    QTest::keyClick(names, Qt::Key_Down);
    QTest::keyClick(names, Qt::Key_Up);
    QCOMPARE(names->currentText(), QStringLiteral("SAND"));

    const QString note = QStringLiteral("Hinweis: Ohne DRAW_OPAQUE und DRAW_DARK sieht man die Deckkraft nicht");
    QVERIFY2(field(13)->toolTip().simplified().startsWith(note), qPrintable(field(13)->toolTip()));
    QVERIFY(field(13)->accessibleDescription().startsWith(note));
    QCOMPARE(markOf(m_window.get(), 13), (FindingMarkState{false, -1}));
    QVERIFY(names->model()->data(names->model()->index(4, 0), Qt::DecorationRole).isNull());
    QVERIFY(names->model()->data(names->model()->index(4, 0), Qt::AccessibleDescriptionRole).isNull());

    QAction *findings = m_window->findChild<QAction *>("befunde");
    QCOMPARE(findings->text(), QStringLiteral("Befunde (0)"));
    QVERIFY(findings->isEnabled());
    findings->trigger();
    auto *list = qobject_cast<QAbstractItemView *>([] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "Befunde")
                return w;
        return static_cast<QWidget *>(nullptr);
    }());
    QVERIFY(list);
    const QAbstractItemModel *rows = list->model();
    QCOMPARE(rows->rowCount(), 2);
    QVERIFY(rows->index(0, 0).data().toString().startsWith(QStringLiteral("Hinweise:")));
    QVERIFY(!(rows->flags(rows->index(0, 0)) & Qt::ItemIsSelectable));
    QVERIFY(rows->index(1, 0).data().toString().contains(QStringLiteral("Eintrag 5 (SAND)")));
    QCOMPARE(rows->index(1, 0).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Hinweis"));
    list->close();

    // The type's help names what the game's code passes for SAND.
    QVERIFY2(field(8)->toolTip().simplified().contains(QStringLiteral("meist eine eigene Größe vor")),
             qPrintable(field(8)->toolTip()));
    QVERIFY2(names->toolTip().simplified().contains(QStringLiteral("An dieser Stelle liest das Spiel den Typ SAND.")),
             qPrintable(names->toolTip()));
}

void TestFields::listMarksEntriesWithFindings()
{
    // Entry 3 carries SPARK's name: the game reads it as WATER_SPARK.
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, gameFileWith(3, {{-1, "SPARK"}})));
    load(path);
    auto *names = child<QComboBox>("Nameindex");
    const auto marked = [names](int row) {
        return !names->model()->data(names->model()->index(row, 0), Qt::DecorationRole).isNull();
    };
    QVERIFY(marked(2));
    QVERIFY(!marked(1) && !marked(3));
    QCOMPARE(names->model()->data(names->model()->index(2, 0), Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("Warnung: das Spiel liest diesen Eintrag anders, als er hier steht"));
    QCOMPARE(names->itemText(2), QStringLiteral("SPARK"));

    // A value's finding marks its entry; mending the value takes the mark away.
    QVERIFY(writeFile(path, gameFileWith(7, {{27, "51"}})));
    load(path);
    QVERIFY(marked(6));
    QVERIFY(!marked(2));
    names->setCurrentIndex(6);
    QTest::keyClick(names, Qt::Key_Up);
    QTest::keyClick(names, Qt::Key_Down);
    QLineEdit *drag = field(27);
    drag->setFocus();
    drag->selectAll();
    QTest::keyClicks(drag, "50");
    QVERIFY(!marked(6));
    QTest::keyClick(drag, Qt::Key_Backspace);
    QVERIFY(marked(6));
}

static QPalette darkPalette()
{
    QPalette dark;
    for (const auto &[role, colour] : {std::pair{QPalette::Window, QColor(0x35, 0x35, 0x35)},
                                       std::pair{QPalette::WindowText, QColor(0xee, 0xee, 0xee)},
                                       std::pair{QPalette::Base, QColor(0x2a, 0x2a, 0x2a)},
                                       std::pair{QPalette::Text, QColor(0xee, 0xee, 0xee)},
                                       std::pair{QPalette::Highlight, QColor(0x2a, 0x82, 0xda)},
                                       std::pair{QPalette::Mid, QColor(0x60, 0x60, 0x60)}})
        dark.setColor(role, colour);
    return dark;
}

// The colour on screen at the right end of a field, where no digit stands.
static QColor backgroundOnScreen(QLineEdit *box)
{
    const QImage image = box->grab().toImage();
    return image.pixelColor(image.width() - 6, image.height() / 2);
}

static QString accessibleDescription(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Description) : QStringLiteral("<none>");
}

void TestFields::changedValuesAreMarked_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
}

void TestFields::changedValuesAreMarked()
{
    QFETCH(bool, dark);
    // A dark desktop gives the program its palette from the start.
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    if (dark) {
        m_window.reset();
        QApplication::setPalette(darkPalette());
        m_window = std::make_unique<MainWindow>(*m_dialogs);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    load(copyFixture("two_entries.cfg"));
    QLineEdit *box = field(4); // FIRST_FX holds 255 there
    QLineEdit *untouched = field(5);
    const QColor normalBase = untouched->palette().color(QPalette::Base);
    const QColor normalOnScreen = backgroundOnScreen(untouched);
    box->selectAll();
    QTest::keyClicks(box, "17");

    const auto marked = [&](QLineEdit *f) { return f->font().bold() && f->palette().color(QPalette::Base) != normalBase; };
    QVERIFY(marked(box));
    QVERIFY(!marked(untouched));
    // First in the tooltip, before what the game does with the number.
    QVERIFY2(box->toolTip().startsWith(QStringLiteral("In der Datei: 255\n")), qPrintable(box->toolTip()));
    QCOMPARE(accessibleDescription(box), QStringLiteral("In der Datei: 255"));
    QVERIFY(!untouched->toolTip().contains(QStringLiteral("In der Datei")));
    // Out-of-range values keep their own mark beside it.
    QCOMPARE(rangeHint(field(0)), QStringLiteral("Außerhalb des Bereichs 0 bis 255"));
    QVERIFY(!marked(field(0)));

    // On screen, and readable: the text stands out from the tint in either palette.
    const QColor tint = box->palette().color(QPalette::Base);
    QVERIFY(backgroundOnScreen(box) != normalOnScreen);
    QVERIFY(qAbs(backgroundOnScreen(box).lightness() - tint.lightness()) < 8);
    QVERIFY2(qAbs(box->palette().color(QPalette::Text).lightness() - tint.lightness()) > 120,
             qPrintable(tint.name()));
    QCOMPARE(tint.lightness() > 128, !dark);

    // The flags field tells its legend first, then what the file holds.
    QLineEdit *flags = field(39);
    const QString legend = accessibleDescription(flags);
    flags->selectAll();
    QTest::keyClicks(flags, "6");
    QVERIFY(accessibleDescription(flags).startsWith(legend + QStringLiteral(". In der Datei: 4")));

    // Another entry has no changes; back again, the marks are there.
    auto *names = child<QComboBox>("Nameindex");
    names->setFocus();
    QTest::keyClick(names, Qt::Key_Down);
    QCOMPARE(box->text(), QStringLiteral("50"));
    QVERIFY(!marked(box));
    QVERIFY(!box->toolTip().contains(QStringLiteral("In der Datei")));
    QVERIFY(!accessibleDescription(flags).contains(QStringLiteral("In der Datei")));
    QTest::keyClick(names, Qt::Key_Up);
    QCOMPARE(box->text(), QStringLiteral("17"));
    QVERIFY(marked(box));
    QVERIFY(box->toolTip().startsWith(QStringLiteral("In der Datei: 255\n")));

    // Typed back to what the file holds, the value is no change any more.
    box->selectAll();
    QTest::keyClicks(box, "255");
    QVERIFY(!marked(box));
    QVERIFY(!box->toolTip().contains(QStringLiteral("In der Datei")));
    QVERIFY(!accessibleDescription(box).contains(QStringLiteral("In der Datei")));
    QCOMPARE(backgroundOnScreen(box), normalOnScreen);
    QVERIFY(marked(flags));
}

void TestFields::changedEntriesAreMarkedInTheList()
{
    const QString path = copyFixture("two_entries.cfg");
    QVERIFY(QFile::copy(path, path + ".orig")); // no backup question
    load(path);
    auto *names = child<QComboBox>("Nameindex");
    const auto listMarks = [names] {
        QList<bool> marks;
        for (int row = 0; row < names->count(); ++row)
            marks.append(names->itemData(row, Qt::FontRole).value<QFont>().bold());
        return marks;
    };
    QCOMPARE(listMarks(), (QList<bool>{false, false}));
    QVERIFY(!names->font().bold());

    field(9)->selectAll();
    QTest::keyClicks(field(9), "2");
    QCOMPARE(listMarks(), (QList<bool>{true, false}));
    QVERIFY(names->itemData(0, Qt::AccessibleDescriptionRole).toString().startsWith(QStringLiteral("Geändert")));
    QVERIFY(!names->itemData(1, Qt::AccessibleDescriptionRole).toString().contains(QStringLiteral("Geändert")));
    // The closed list shows the mark of the entry chosen.
    QVERIFY(names->font().bold());
    // The names stay as they are, so typing one still finds it.
    QCOMPARE(names->itemText(0), QStringLiteral("FIRST_FX"));
    QCOMPARE(names->findText(QStringLiteral("FIRST_FX")), 0);

    names->setFocus();
    QTest::keyClick(names, Qt::Key_Down);
    QVERIFY(!names->font().bold());
    field(9)->setFocus();
    QTest::keyClick(field(9), Qt::Key_End);
    QTest::keyClicks(field(9), "5");
    QCOMPARE(listMarks(), (QList<bool>{true, true}));
    QVERIFY(names->font().bold());
    // The popup draws the mark as well.
    names->showPopup();
    auto *view = names->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QCOMPARE(view->model()->data(view->model()->index(1, 0), Qt::FontRole).value<QFont>().bold(), true);
    // The popup is a window of its own: the bold of the closed list does not reach its other rows.
    QVERIFY(!view->font().bold());
    names->hidePopup();

    // A failed save keeps every mark; a save clears them.
    m_dialogs->fileNames = {m_dir->filePath("missing-folder/particle.cfg")};
    action("saveas")->trigger();
    QCOMPARE(m_window->windowTitle(), texts::saveFailureCaption(FileError::FolderMissing));
    QCOMPARE(listMarks(), (QList<bool>{true, true}));
    QVERIFY(field(9)->font().bold());
    child<QLineEdit>("Pfad")->setText(path);
    action("speichern")->trigger();
    QCOMPARE(readAll(path), particleText(m_window->table()));
    QCOMPARE(listMarks(), (QList<bool>{false, false}));
    QVERIFY(!names->font().bold());
    QVERIFY(!field(9)->font().bold());
    QVERIFY(!field(9)->toolTip().contains(QStringLiteral("In der Datei")));
    QVERIFY(m_dialogs->asked.isEmpty());
}

void TestFields::undoAfterAReset_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("overAll"); // typed over the whole text, or at its end
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("before"); // what the field showed, and shows again after Ctrl+Z

    QTest::newRow("256 over a colour of 255") << 4 << true << "256" << "255";
    QTest::newRow("300 over a colour of 0") << 5 << true << "300" << "0";
    QTest::newRow("a letter after 0,5") << 8 << false << "x" << "0,5";
    QTest::newRow("20001 over 1500") << 28 << true << "20001" << "1500";
}

void TestFields::undoAfterAReset()
{
    QFETCH(int, column);
    QFETCH(bool, overAll);
    QFETCH(QString, keys);
    QFETCH(QString, before);

    load(copyFixture("two_entries.cfg"));
    QLineEdit *box = field(column);
    const double fileValue = m_window->table().value(1, column);
    QCOMPARE(box->text(), before);
    box->setFocus();
    if (overAll)
        box->selectAll();
    else
        QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, keys);
    QCOMPARE(box->text(), QStringLiteral("0"));
    QCOMPARE(m_window->table().value(1, column), 0.0);

    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), before);
    // The table follows the field, and the value is the file's again.
    QCOMPARE(m_window->table().value(1, column), fileValue);
    QVERIFY(!m_window->document().fileValue(1, column));
    QVERIFY(!box->font().bold());
    // Redone, the check runs again: the table never keeps what the field refuses.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    const std::optional<double> shown = parseFieldText(QStringView(box->text()));
    QVERIFY(shown);
    QCOMPARE(m_window->table().value(1, column), *shown);
    QVERIFY(*shown >= fieldRange(Col(column)).min && *shown <= fieldRange(Col(column)).max);
}

void TestFields::undoBringsBackTheFilesValue_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys"); // typed at the end of the field
    QTest::addColumn<QString>("edited");

    // The game ships colour variations of 128 %.
    QTest::newRow("variation 128, a digit taken away") << 3 << "\b" << "12";
    QTest::newRow("variation 128, a digit too many") << 3 << "5" << "0";
    QTest::newRow("colour 300, a digit taken away") << 0 << "\b" << "30";
    QTest::newRow("life span 32000, a digit taken away") << 28 << "\b" << "3200";
}

// Ctrl+Z after an edit of a value the file holds out of its range brings the
// file's own value back, and the save writes it.
void TestFields::undoBringsBackTheFilesValue()
{
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(QString, edited);

    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, entryLine("WATER_SPLASH", {{0, "300"}, {3, "128"}, {28, "32000"}}) + entryLine("CALM", {})));
    QVERIFY(writeFile(path + ".orig", {})); // no backup question
    load(path);
    QLineEdit *box = field(column);
    const QString shown = box->text();
    const double fileValue = m_window->table().value(1, column);
    const QString hint = rangeHint(box);
    QVERIFY(!hint.isEmpty());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, keys);
    QCOMPARE(box->text(), edited);

    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), shown);
    QCOMPARE(m_window->table().value(1, column), fileValue);
    QVERIFY(!m_window->document().isModified());
    QCOMPARE(rangeHint(box), hint);
    QVERIFY(!box->font().bold());
    action("speichern")->trigger();
    ParticleTable saved;
    Row rowBuffer{};
    QVERIFY(!readParticleText(saved, rowBuffer, readAll(path)).failed);
    QCOMPARE(saved.value(1, column), fileValue);
}

void TestFields::theSameValueIsNoChange_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("paste"); // from the clipboard, or typed key by key

    QTest::newRow("5E-3 pasted over 0,005") << 8 << "5E-3" << true;
    QTest::newRow("0.005 pasted over 0,005") << 8 << "0.005" << true;
    QTest::newRow("5e-3 typed over 0,005") << 8 << "5e-3" << false;
    QTest::newRow("1,50 typed over 1,5") << 9 << "1,50" << false;
    QTest::newRow("2.55E2 pasted over 255") << 0 << "2.55E2" << true;
}

// A value typed or pasted in another spelling than the field shows is the
// same value: no mark, and nothing to save.
void TestFields::theSameValueIsNoChange()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, paste);

    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, entryLine("GLOW", {{0, "255"}, {8, "0.005"}, {9, "1.5"}})));
    load(path);
    QLineEdit *box = field(column);
    box->setFocus();
    box->selectAll();
    if (paste) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(box, text);
    }
    QCOMPARE(box->text(), text);
    QVERIFY(!m_window->document().isModified());
    QVERIFY(!box->font().bold());
    QVERIFY(!box->toolTip().contains(QStringLiteral("In der Datei")));
    QVERIFY(!child<QComboBox>("Nameindex")->font().bold());
}

// A field whose mark came and went draws its text as every other field does.
void TestFields::markedFieldsKeepTheWindowsFont()
{
    load(copyFixture("two_entries.cfg"));
    QLineEdit *box = field(4); // FIRST_FX holds 255 there
    const QFont normal = field(5)->font();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "17");
    QVERIFY(box->font().bold());
    QCOMPARE(QFontInfo(box->font()).pixelSize(), QFontInfo(normal).pixelSize());
    box->selectAll();
    QTest::keyClicks(box, "255");
    QCOMPARE(box->font(), normal);
    auto *names = child<QComboBox>("Nameindex");
    names->setFocus();
    QTest::keyClick(names, Qt::Key_Down);
    QCOMPARE(box->font(), normal);
    QCOMPARE(names->font(), child<QLineEdit>("Pfad")->font());
}

// While the chosen entry is changed, the closed list shows its name in bold;
// the open list shows only the changed entries so.
void TestFields::openListShowsOnlyChangedEntriesInBold()
{
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, entryLine("CHANGED", {}) + entryLine("UNCHANGED", {})));
    load(path);
    auto *names = child<QComboBox>("Nameindex");
    // How far to the right each row's name is drawn in the open list.
    const auto drawnWidths = [names] {
        names->showPopup();
        QAbstractItemView *view = names->view();
        QList<int> widths;
        if (!QTest::qWaitForWindowExposed(view->window()))
            return widths;
        for (int row = 0; row < 2; ++row) {
            const QImage image = view->grab(view->visualRect(view->model()->index(row, 0))).toImage();
            const QColor background = image.pixelColor(image.width() - 1, image.height() / 2);
            int right = 0;
            for (int x = 0; x < image.width(); ++x)
                for (int y = 0; y < image.height(); ++y)
                    if (qAbs(image.pixelColor(x, y).lightness() - background.lightness()) > 60)
                        right = x;
            widths.append(right);
        }
        names->hidePopup();
        return widths;
    };
    const QList<int> before = drawnWidths();
    QCOMPARE(before.size(), 2);
    field(9)->selectAll();
    QTest::keyClicks(field(9), "2");
    QVERIFY(names->font().bold());
    const QList<int> after = drawnWidths();
    QCOMPARE(after.size(), 2);
    QVERIFY2(after[0] > before[0], qPrintable(QStringLiteral("%1 %2").arg(after[0]).arg(before[0])));
    QCOMPARE(after[1], before[1]);
}

void TestFields::loadsThatReadNoEntryEmptyTheFields_data()
{
    QTest::addColumn<QByteArray>("bytes"); // "<missing>": no file at all

    QTest::newRow("no file") << QByteArray("<missing>");
    QTest::newRow("stopped at the first entry") << QByteArray("; template\r\nBROKEN\t1\t{ALPHA}\t3\r\nA 1\r\n");
    QTest::newRow("comments only") << QByteArray("; nothing but a comment\r\n");
}

// After a load that read no entry, the fields show nothing, carry no mark,
// and take no input, since there is no entry to take it.
void TestFields::loadsThatReadNoEntryEmptyTheFields()
{
    QFETCH(QByteArray, bytes);

    const QString path = m_dir->filePath("particle.cfg");
    load(copyFixture("two_entries.cfg")); // 300 in field 0 is out of range
    QVERIFY(!rangeHint(field(0)).isEmpty());
    const QColor normal = field(1)->palette().color(QPalette::Active, QPalette::Text);
    if (bytes != "<missing>")
        QVERIFY(writeFile(path, bytes));
    load(path);
    QCOMPARE(m_window->table().entryCount(), 0);
    for (int column = 0; column < 40; ++column) {
        QLineEdit *box = field(column);
        QVERIFY2(box->text().isEmpty(), qPrintable(QString::number(column)));
        QVERIFY(rangeHint(box).isEmpty());
        QCOMPARE(box->palette().color(QPalette::Active, QPalette::Text), normal);
        QVERIFY(!box->accessibleDescription().contains(QStringLiteral("Außerhalb")));
    }
    QTest::keyClicks(field(8), "7");
    QVERIFY(field(8)->text().isEmpty());
    QCOMPARE(m_window->table().value(0, 8), 0.0);

    // A file with entries brings the fields back.
    load(copyFixture("two_entries.cfg"));
    field(8)->selectAll();
    QTest::keyClicks(field(8), "7");
    QCOMPARE(m_window->table().value(1, 8), 7.0);
}

void TestFields::fieldsFollowTheFilesGame_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("game");
    QTest::addColumn<bool>("gta3");

    QTest::newRow("GTA III") << "gta3_layout.cfg" << "GTA III" << true;
    QTest::newRow("Vice City") << "vicecity_layout.cfg" << "GTA Vice City" << false;
}

// The window says which game the file is for, to the eye and to a screen
// reader; the fields GTA III has no number for hold 0 and take nothing, and
// every field's help is that of the file's game.
void TestFields::fieldsFollowTheFilesGame()
{
    QFETCH(QString, fixture);
    QFETCH(QString, game);
    QFETCH(bool, gta3);

    auto *label = child<QLabel>("Spiel");
    QVERIFY(label->text().isEmpty());
    QCOMPARE(label->accessibleName(), QStringLiteral("Spiel"));
    load(copyFixture(qPrintable(fixture)));
    QCOMPARE(label->text(), "Spiel: " + game);
    QCOMPARE(label->accessibleName(), "Spiel: " + game);
    QVERIFY(label->isVisible());
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());

    for (const Col column : {Col::StretchX, Col::StretchY, Col::WindFactor}) {
        QLineEdit *box = field(index(column));
        QCOMPARE(box->isEnabled(), !gta3);
        if (!gta3)
            continue;
        QCOMPARE(box->text(), QStringLiteral("0"));
        const QString says = QStringLiteral("GTA III hat keinen solchen Wert");
        QVERIFY2(box->toolTip().simplified().startsWith(says), qPrintable(box->toolTip()));
        QVERIFY2(box->accessibleDescription().startsWith(says), qPrintable(box->accessibleDescription()));
    }
    for (const Col column : {Col::CreateRange, Col::Flags, Col::TrailLengthMultiplier})
        QVERIFY(field(index(column))->isEnabled());
    const QString spin = field(index(Col::Spin))->toolTip().simplified();
    QVERIFY2(spin.contains(gta3 ? QStringLiteral("Bogenmaß") : QStringLiteral("Grad je Bild")), qPrintable(spin));
    // The second entry's textures are its game's: GTA III's SPARK_SMALL, Vice City's WATER_SPARK.
    QTest::keyClick(child<QComboBox>("Nameindex"), Qt::Key_Down);
    const QString frame = field(index(Col::FirstFrame))->toolTip().simplified();
    QVERIFY2(frame.contains(gta3 ? QStringLiteral("Textur dieses Typs: rainsmall.") : QStringLiteral("Textur dieses Typs:")),
             qPrintable(frame));

    // A Vice City file after it makes all fields take values again.
    load(copyFixture("two_entries.cfg"));
    QCOMPARE(label->text(), QStringLiteral("Spiel: GTA Vice City"));
    for (const Col column : {Col::StretchX, Col::StretchY, Col::WindFactor})
        QVERIFY(field(index(column))->isEnabled());
}

void TestFields::flagBoxes_data()
{
    QTest::addColumn<QString>("typed"); // into "Value"
    QTest::addColumn<unsigned>("bit");  // the box then clicked
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("unknown"); // what the line right of the value says

    QTest::newRow("tick adds the bit") << "336" << 1u << 337.0 << QString();
    QTest::newRow("untick removes it") << "336" << 64u << 272.0 << QString();
    QTest::newRow("third column") << "0" << 8192u << 8192.0 << QString();
    QTest::newRow("512 stays") << "516" << 4u << 512.0 << "Dem Spiel unbekannte Bits: 512";
    QTest::newRow("bits above 16383 stay") << "16640" << 256u << 16384.0 << "Dem Spiel unbekannte Bits: 16384";
    QTest::newRow("both kinds") << "17920" << 1024u << 16896.0 << "Dem Spiel unbekannte Bits: 512 + 16384";
    // The game reads the flags with atoi.
    QTest::newRow("a decimal as the game reads it") << "4,5" << 1u << 5.0 << QString();
}

// Typing into "Value" ticks the boxes; a click on one is one edit of the
// value by its bit, which the field shows; bits the game does not know stay.
void TestFields::flagBoxes()
{
    QFETCH(QString, typed);
    QFETCH(unsigned, bit);
    QFETCH(double, value);
    QFETCH(QString, unknown);

    load(copyFixture("two_entries.cfg"));
    const QList<QCheckBox *> boxes = m_window->findChildren<QCheckBox *>(QRegularExpression("^Flag"));
    QCOMPARE(boxes.size(), 13);
    const auto ticked = [&boxes] {
        unsigned bits = 0;
        for (const QCheckBox *box : boxes)
            if (box->isChecked())
                bits |= box->text().section(QLatin1Char('='), 0, 0).toUInt();
        return bits;
    };
    auto *unknownLine = child<QLabel>("weitereBits");
    QCOMPARE(ticked(), 4u); // FIRST_FX's flags
    QVERIFY(unknownLine->text().isEmpty());

    QLineEdit *flags = field(kFlagsColumn);
    flags->selectAll();
    QTest::keyClicks(flags, typed);
    const unsigned before = unsigned(value) ^ bit;
    QCOMPARE(ticked(), before & viceCity().knownFlags());
    QCOMPARE(unknownLine->text(), unknown);

    QSignalSpy edits(&m_window->document(), &Document::valueChanged);
    QCheckBox *box = child<QCheckBox>(QStringLiteral("Flag%1").arg(bit));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QCOMPARE(edits.size(), 1);
    QCOMPARE(m_window->table().value(1, kFlagsColumn), value);
    QCOMPARE(flags->text(), formatDisplay(value));
    QVERIFY(flags->font().bold()); // marked as changed
    QCOMPARE(ticked(), unsigned(value) & viceCity().knownFlags());
    QCOMPARE(unknownLine->text(), unknown);

    // Another entry shows its own bits.
    QTest::keyClick(child<QComboBox>("Nameindex"), Qt::Key_Down);
    QCOMPARE(ticked(), 8196u & viceCity().knownFlags());
    QVERIFY(unknownLine->text().isEmpty());
}

void TestFields::colourSwatches_data()
{
    QTest::addColumn<QString>("swatch");
    QTest::addColumn<int>("first"); // the red column
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QString>("title");

    QTest::newRow("start colour") << "Farbe" << 0 << true << "Farbe wählen: Render Coluring";
    QTest::newRow("fade-to colour") << "Zielfarbe" << 4 << false << "Farbe wählen: Fade Destination Color";
}

// A swatch shows what its three fields hold, the start colour also scaled by
// the start intensity as the game draws it; a click asks for a colour, which
// lands as one edit of the three values, and Cancel changes nothing.
void TestFields::colourSwatches()
{
    QFETCH(QString, swatch);
    QFETCH(int, first);
    QFETCH(bool, drawn);
    QFETCH(QString, title);

    auto *patch = child<ColourSwatch>(swatch);
    QVERIFY(!patch->colour());
    QVERIFY(!patch->isEnabled());
    load(copyFixture("two_entries.cfg"));
    QVERIFY(patch->isEnabled());
    // FIRST_FX holds 300 for its red, which the game keeps in 8 bits: 44.
    if (first == 0)
        QCOMPARE(*patch->colour(), QColor(44, 128, 64));

    const auto type = [this](int column, const char *text) {
        field(column)->selectAll();
        QTest::keyClicks(field(column), QString::fromLatin1(text));
    };
    type(index(Col::FadeToBlackStart), "128");
    type(first, "200");
    type(first + 1, "100");
    type(first + 2, "51");
    QCOMPARE(*patch->colour(), QColor(200, 100, 51));
    QCOMPARE(patch->drawn(), drawn ? std::optional(QColor(100, 50, 25)) : std::nullopt);
    QVERIFY(patch->accessibleDescription().startsWith(QStringLiteral("R 200, G 100, B 51.")));

    m_dialogs->colours = {std::nullopt};
    QTest::mouseClick(patch, Qt::LeftButton);
    QCOMPARE(m_dialogs->colourRequests.size(), 1);
    QCOMPARE(m_dialogs->colourRequests[0].initial, (Dialogs::Colour{200, 100, 51}));
    QCOMPARE(m_dialogs->colourRequests[0].title, title);
    QCOMPARE(m_window->table().value(1, first), 200.0);

    // The first change told already finds all three values in the table.
    QList<std::array<double, 3>> seen;
    connect(&m_window->document(), &Document::valueChanged, this, [&](int, int) {
        const ParticleTable &table = m_window->table();
        seen.append({table.value(1, first), table.value(1, first + 1), table.value(1, first + 2)});
    });
    m_dialogs->colours = {Dialogs::Colour{10, 20, 30}};
    QTest::mouseClick(patch, Qt::LeftButton);
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen.first(), (std::array<double, 3>{10, 20, 30}));
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(field(first + c)->text(), QString::number(10 * (c + 1)));
        QVERIFY(field(first + c)->font().bold());
    }
    QCOMPARE(*patch->colour(), QColor(10, 20, 30));

    // OK on the colour the values hold is no edit.
    m_dialogs->colours = {Dialogs::Colour{10, 20, 30}};
    QTest::mouseClick(patch, Qt::LeftButton);
    QCOMPARE(seen.size(), 3);
}

void TestFields::ticksAndColoursReachTheGame_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("numbers"); // a line of the game

    QTest::newRow("Vice City") << "vicecity_layout.cfg" << 40;
    QTest::newRow("GTA III") << "gta3_layout.cfg" << 37;
}

// The game reads the saved file with exactly the ticked bit and the chosen
// colour changed, in its own line layout.
void TestFields::ticksAndColoursReachTheGame()
{
    QFETCH(QString, fixture);
    QFETCH(int, numbers);

    const QString path = copyFixture(qPrintable(fixture));
    const QList<GameEntry> before = readAsGame(readAll(path), numbers);
    load(path);
    QTest::keyClick(child<QComboBox>("Nameindex"), Qt::Key_Down);
    QTest::mouseClick(child<QCheckBox>("Flag64"), Qt::LeftButton, {}, QPoint(4, 6));
    m_dialogs->colours = {Dialogs::Colour{1, 2, 3}};
    QTest::mouseClick(child<ColourSwatch>("Zielfarbe"), Qt::LeftButton);
    m_dialogs->answers = {Answer::No}; // no backup
    action("speichern")->trigger();

    const QList<GameEntry> after = readAsGame(readAll(path), numbers);
    QCOMPARE(after.size(), before.size());
    QList<double> expected = before[1].numbers;
    const int flags = numbers - 1;
    expected[flags] = double(unsigned(expected[flags]) ^ 64u);
    expected[4] = 1;
    expected[5] = 2;
    expected[6] = 3;
    QCOMPARE(after[1].numbers, expected);
    for (int entry = 0; entry < before.size(); ++entry)
        if (entry != 1)
            QCOMPARE(after[entry].numbers, before[entry].numbers);
}

QTEST_MAIN(TestFields)
#include "tst_fields.moc"
