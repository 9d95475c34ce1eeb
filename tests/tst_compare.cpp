/*
 * Drives the main window through its actions, fields and differences list, and checks what a
 * comparison shows and what its takes write into the table. Most tests derive their input files
 * from one fixture by swapping single tokens, write them into the test's folder, queue the answers
 * and file names in the fake dialogs, and then trigger an action. Results are read back from the
 * table, the comparison, the field marks, the name list and the rows of the differences window,
 * which have to agree. Slots count from 1 and columns from 0 throughout, while list rows and combo
 * box indexes count from 0.
 */
#include "codepage.h"
#include "comparison.h"
#include "numberforms.h"
#include "particlefile.h"
#include "testfiles.h"
#include "valuefield.h"
#include "windowharness.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <set>
#include <utility>

using namespace morvella;
using Answer = Dialogs::Answer;

// Lets Answer travel in a QVariant and in the typed columns of a data table, which addColumn and
// QFETCH in backupIsOfferedFirst rely on.
Q_DECLARE_METATYPE(Dialogs::Answer)

namespace {

using Cell = std::pair<int, int>; // slot, column
using Tokens = QMap<Cell, QByteArray>;

// The file with the tokens of `tokens` put in, as a text editor leaves it:
// the other tokens and lines as they were, one tab between the tokens of a line changed.
QByteArray withTokens(const QByteArray &bytes, const Tokens &tokens)
{
    // Splitting at the line feed alone leaves a carriage return at the end of each line of a CRLF
    // file, so joining with line feeds at the end restores untouched lines byte for byte.
    QByteArrayList lines = bytes.split('\n');
    int slot = 0;
    for (QByteArray &line : lines) {
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        // Blank lines and comment lines pass through unchanged and take no slot number, so slot 1
        // is the first entry line however many comments stand before it.
        if (text.trimmed().isEmpty() || text.startsWith(';'))
            continue;
        ++slot;
        // simplified() folds runs of tabs and spaces into one space, so no empty parts arise and
        // part 0 is the entry's name.
        QByteArrayList parts = text.simplified().split(' ');
        bool changed = false;
        for (auto it = tokens.begin(); it != tokens.end(); ++it)
            if (it.key().first == slot) {
                // Column 0 is the second part because the name comes first: key {2, 0} with "77"
                // replaces part 1 of the second entry line. The line must really have that many
                // parts, since the index is not checked.
                parts[it.key().second + 1] = it.value();
                changed = true;
            }
        // The line is rebuilt only when a token changed, to keep the spacing of the others.
        // simplified() dropped the carriage return from the parts, so it is put back if the old
        // line had one.
        if (changed)
            line = parts.join('\t') + (line.endsWith('\r') ? "\r" : "");
    }
    return lines.join('\n');
}

// Reads one token by the same slot and column numbers that withTokens takes, as the spelling in
// the file and not as a number. A slot or column that does not exist gives an empty array.
QByteArray token(const QByteArray &bytes, int slot, int column)
{
    int seen = 0;
    // The increment stands last in the condition so that short-circuiting skips it for blank and
    // comment lines; moved forward, it would count them as entries.
    for (const QByteArray &line : bytes.split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith(';') && ++seen == slot)
            return line.simplified().split(' ').value(column + 1);
    return QByteArray();
}

} // namespace

// Comparing the loaded file with another through the window: the marks, the
// window "Unterschiede" and its takes, the backup offered, a file dropped with
// Shift, and a mod's changes taken in. The other files are never written.
class TestCompare : public WindowHarness
{
    Q_OBJECT

private slots:
    void marksExactlyTheEditedFields_data();
    void marksExactlyTheEditedFields();
    void takesARowAnEntryAndAll();
    void backupIsOfferedFirst_data();
    void backupIsOfferedFirst();
    void droppedWithShift_data();
    void droppedWithShift();
    void mergeTakesTheModsChangesAndListsConflicts();
    void takesAreOneUndoStep_data();
    void takesAreOneUndoStep();
    void loadingAnotherFileComparesItAnew_data();
    void loadingAnotherFileComparesItAnew();

private:
    // Writes `name` in the test's folder, loads `edited` as "edited.cfg", and
    // compares with `other` through "Vergleichen mit …".
    QString compareEdited(const QByteArray &edited, const QByteArray &other);
    QWidget *differencesWindow() const;
    QAbstractItemModel *differences() const;
    // Returns null if the window has no such field; the callers here use the result unchecked, so
    // the column must be one from 0 to 39.
    ValueField *valueField(int column) const { return m_window->findChild<ValueField *>(QStringLiteral("dat(%1)").arg(column)); }
    void choose(int slot);
    // The marked fields of every entry, chosen one after the other.
    std::set<Cell> markedFields();
    // The entries the name list marks as differing, by slot.
    std::set<int> listedEntries() const;
};

QString TestCompare::compareEdited(const QByteArray &edited, const QByteArray &other)
{
    const QString otherPath = m_dir->filePath(QStringLiteral("particle.cfg"));
    const QString editedPath = m_dir->filePath(QStringLiteral("edited.cfg"));
    // QVERIFY contains a bare return and cannot stand in a function that returns a QString. qFail
    // records the failure but does not leave the function, so the steps below still run.
    if (!writeFile(otherPath, other) || !writeFile(editedPath, edited))
        QTest::qFail("could not write the files", __FILE__, __LINE__);
    // The file is loaded before the comparison starts, since the comparison is against the loaded
    // table. No "edited.cfg.orig" is written here, so no backup is offered and the action goes
    // straight to the file dialog, which takes its name from fileNames.
    load(editedPath);
    m_dialogs->fileNames = {otherPath};
    action("vergleichen")->trigger();
    return otherPath;
}

QWidget *TestCompare::differencesWindow() const
{
    // topLevelWidgets() lists hidden windows too, so the differences window is still found after a
    // comparison ends. Finding it therefore says nothing about whether it shows; tests check
    // isVisible() for that.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Unterschiede"))
            return w;
    return nullptr;
}

QAbstractItemModel *TestCompare::differences() const
{
    // Needs the differences window to exist, as the lookup is not checked for null. Call it only
    // after a comparison has been started.
    return differencesWindow()->findChild<QTableView *>(QStringLiteral("Liste"))->model();
}

// Picks an entry as a user does in the name list. setCurrentIndex does not emit activated, which
// Qt sends for a user's choice only, so the signal is emitted by hand. Slot 2 is index 1.
void TestCompare::choose(int slot)
{
    auto *names = child<QComboBox>("Nameindex");
    names->setCurrentIndex(slot - 1);
    emit names->activated(slot - 1);
}

std::set<Cell> TestCompare::markedFields()
{
    // The fields show one entry at a time, so each entry has to be chosen before its marks can be
    // read. This leaves the last entry chosen; a test that looks at a certain entry afterwards
    // must call choose() again.
    std::set<Cell> marked;
    for (int slot = 1; slot <= m_window->table().entryCount(); ++slot) {
        choose(slot);
        for (int column = 0; column < 40; ++column)
            if (valueField(column)->differs())
                marked.insert({slot, column});
    }
    return marked;
}

std::set<int> TestCompare::listedEntries() const
{
    // Reads the tool tips of the list's model and leaves the chosen entry alone, unlike
    // markedFields(). It matches only the start of the note, so the other file's name and the
    // count do not matter.
    std::set<int> listed;
    const QAbstractItemModel *names = child<QComboBox>("Nameindex")->model();
    for (int row = 0; row < names->rowCount(); ++row)
        if (names->index(row, 0).data(Qt::ToolTipRole).toString().contains(QStringLiteral("Anders als in")))
            listed.insert(row + 1);
    return listed;
}

// Qt Test calls the function with the suffix _data first and then runs the test once for each row,
// so all checks below hold for both files.
void TestCompare::marksExactlyTheEditedFields_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("shaped like the game's") << QStringLiteral(MORVELLA_FIXTURES "/vicecity_shipped_like.cfg");
    QTest::newRow("the example") << QStringLiteral(MORVELLA_EXAMPLES "/particle.cfg");
}

// Two values edited, and two respelled so that the game reads them as before:
// the two edited are marked, in the fields, the list and the window, and no other.
void TestCompare::marksExactlyTheEditedFields()
{
    QFETCH(QString, fixture);
    const QByteArray original = readAll(fixture);
    // Column 0 is read with atoi, column 8 with atof.
    const double radius = token(original, 1, 8).toDouble();
    // The last two replacements change the spelling alone. A radius of 0.5 would become
    // 5.000000000000E-01, the same number to atof, and a 255 in column 0 would become 255.7, where
    // atoi stops at the point and still gives 255. Comparing text instead of values would report
    // four differences here.
    const QByteArray edited = withTokens(original, {{{2, 0}, "77"},
                                                    {{3, 8}, "0.9125"},
                                                    {{1, 8}, QByteArray::number(radius, 'E', 12)},
                                                    {{4, 0}, token(original, 4, 0) + ".7"}});
    const QString otherPath = compareEdited(edited, original);

    QVERIFY(m_window->comparison().isActive());
    QCOMPARE(m_dialogs->fileRequests.last().title, QStringLiteral("Vergleichen mit …"));
    QCOMPARE(m_window->windowTitle(),
             QStringLiteral("Morvella V1.1   Vergleich mit particle.cfg: 2 Unterschiede in 2 Einträgen"));
    QCOMPARE(markedFields(), (std::set<Cell>{{2, 0}, {3, 8}}));

    // markedFields() left the last entry chosen, so entry 2 is chosen again before its fields are
    // looked at.
    choose(2);
    const QString hint = QStringLiteral("Im Vergleich (particle.cfg): ") + QString::fromLatin1(token(original, 2, 0));
    QVERIFY2(valueField(0)->toolTip().contains(hint), qPrintable(valueField(0)->toolTip()));
    QVERIFY(valueField(0)->accessibleDescription().contains(hint));
    QVERIFY(!valueField(1)->toolTip().contains(QStringLiteral("Im Vergleich")));

    // The list marks the two entries, and no other.
    const QAbstractItemModel *names = child<QComboBox>("Nameindex")->model();
    // Rows 1 and 2 are slots 2 and 3, the entries with a changed value. Comparing contains() with
    // the condition also fails when some other row carries the note.
    for (int row = 0; row < names->rowCount(); ++row) {
        const QString note = names->index(row, 0).data(Qt::ToolTipRole).toString();
        QCOMPARE(note.contains(QStringLiteral("Anders als in particle.cfg: 1 Wert")), row == 1 || row == 2);
    }

    QWidget *window = differencesWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Unterschiede"));
    QVERIFY(window->findChild<QLabel *>(QStringLiteral("Anzahl"))->text().startsWith(
        QStringLiteral("Verglichen mit particle.cfg: 2 Werte anders in 2 Einträgen; 0 Einträge nur in dieser Datei")));
    const QAbstractItemModel *rows = differences();
    // Each differing entry has a heading row followed by one row for each differing value: row 0
    // is entry 2, row 1 its column 0, row 2 entry 3 and row 3 its column 8.
    QCOMPARE(rows->rowCount(), 4);
    const QString name2 = fromWindows1252(m_window->table().name(2));
    QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("2 ") + name2);
    QCOMPARE(rows->index(0, 1).data().toString(), QStringLiteral("1 Wert anders"));
    // In a value's row, column 2 holds the loaded file's value and column 3 the other file's.
    QCOMPARE(rows->index(1, 2).data().toString(), QStringLiteral("77"));
    QCOMPARE(rows->index(1, 3).data().toString(), QString::fromLatin1(token(original, 2, 0)));
    QCOMPARE(rows->headerData(3, Qt::Horizontal).toString(), QStringLiteral("particle.cfg"));

    // An edit back to the other file's value ends its mark at once.
    choose(3);
    // With the old text selected, the first key replaces it, so the field takes the same road as a
    // user's typing.
    QLineEdit *radiusField = field(8);
    radiusField->selectAll();
    QTest::keyClicks(radiusField, formatDisplay(token(original, 3, 8).toDouble()));
    QVERIFY(!valueField(8)->differs());
    // Entry 3 had one difference, so its heading goes along with the value's row and four rows
    // become two. The model pointer fetched earlier is still the one in use.
    QCOMPARE(rows->rowCount(), 2);

    action("vergleichende")->trigger();
    QVERIFY(!m_window->comparison().isActive());
    // Ending the comparison hides the window but does not destroy it, which is why it can still be
    // looked up and asked.
    QVERIFY(!differencesWindow()->isVisible());
    QVERIFY(!action("vergleichende")->isEnabled());
    QCOMPARE(markedFields(), std::set<Cell>{});
    QCOMPARE(readAll(otherPath), original);
}

void TestCompare::takesARowAnEntryAndAll()
{
    const QByteArray original = readAll(QStringLiteral(MORVELLA_FIXTURES "/vicecity_shipped_like.cfg"));
    const QByteArray edited =
        withTokens(original, {{{2, 0}, "77"}, {{2, 1}, "78"}, {{3, 8}, "0.9125"}, {{5, 0}, "79"}});
    const QString otherPath = compareEdited(edited, original);
    // A reference, so each check below reads the table as it stands after the latest take.
    const ParticleTable &table = m_window->table();
    const auto originalValue = [&original](int slot, int column) { return token(original, slot, column).toDouble(); };
    auto *list = differencesWindow()->findChild<QTableView *>(QStringLiteral("Liste"));
    const auto press = [this](const char *name) {
        QTest::mouseClick(differencesWindow()->findChild<QPushButton *>(QString::fromLatin1(name)), Qt::LeftButton);
    };
    // Four values in three entries make 4 + 3 = 7 rows. Entry 2 takes rows 0 to 2, entry 3 rows 3
    // and 4, entry 5 rows 5 and 6.
    QCOMPARE(differences()->rowCount(), 7);

    // Choosing a row chooses its entry and field in the main window.
    list->setCurrentIndex(differences()->index(1, 0));
    QCOMPARE(child<QComboBox>("Nameindex")->currentIndex(), 1);
    QCOMPARE(m_window->focusWidget(), field(0));
    press("takeRow");
    QCOMPARE(table.value(2, 0), originalValue(2, 0));
    QCOMPARE(field(0)->text(), formatDisplay(originalValue(2, 0)));
    QVERIFY(!valueField(0)->differs());
    QVERIFY(valueField(1)->differs());
    QCOMPARE(m_window->comparison().differenceCount(), 3);
    // The row after it stands at its place: green of the same entry.
    QCOMPARE(list->currentIndex().row(), 1);
    // The role after Qt::UserRole gives the table column of a value's row. With column 0 taken,
    // column 1 of entry 2 has moved up from row 2 to row 1.
    QCOMPARE(list->currentIndex().data(Qt::UserRole + 1).toInt(), 1);

    // Works on the entry of the current row, which is entry 2 because the selection stayed there
    // after the first take. Its one remaining difference goes, leaving those of entries 3 and 5.
    press("takeEntry");
    QCOMPARE(table.value(2, 1), originalValue(2, 1));
    QCOMPARE(m_window->comparison().differenceCount(), 2);
    // The entry now agrees with the other file but no longer with the loaded one, which held 77
    // and 78, so it counts as changed.
    QVERIFY(m_window->document().entryChanged(2));

    press("takeAll");
    QCOMPARE(table.value(3, 8), originalValue(3, 8));
    QCOMPARE(table.value(5, 0), originalValue(5, 0));
    QCOMPARE(m_window->comparison().differenceCount(), 0);
    QCOMPARE(differences()->rowCount(), 0);
    QVERIFY(!differencesWindow()->findChild<QPushButton *>(QStringLiteral("takeAll"))->isEnabled());
    // Taken values are edits like typed ones: changed against the file loaded.
    QCOMPARE(m_window->document().fileValue(5, 0), std::optional(79.0));
    QCOMPARE(readAll(otherPath), original);
}

void TestCompare::backupIsOfferedFirst_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("compared"); // empty: none
    QTest::newRow("Ja: the backup") << Answer::Yes << QStringLiteral("edited.cfg.orig");
    QTest::newRow("Nein: the dialog") << Answer::No << QStringLiteral("particle.cfg");
    QTest::newRow("Abbrechen: nothing") << Answer::Cancel << QString();
}

void TestCompare::backupIsOfferedFirst()
{
    QFETCH(Answer, answer);
    QFETCH(QString, compared);
    const QByteArray original = readAll(QStringLiteral(MORVELLA_FIXTURES "/vicecity_shipped_like.cfg"));
    const QString editedPath = m_dir->filePath(QStringLiteral("edited.cfg"));
    const QString backup = editedPath + QStringLiteral(".orig"), other = m_dir->filePath(QStringLiteral("particle.cfg"));
    // The loaded file differs from the backup in entry 2 and from particle.cfg in entry 3, so
    // either choice gives a real comparison.
    QVERIFY(writeFile(editedPath, withTokens(original, {{{2, 0}, "77"}})));
    QVERIFY(writeFile(backup, original));
    QVERIFY(writeFile(other, withTokens(original, {{{2, 0}, "77"}, {{3, 0}, "78"}})));
    load(editedPath);
    m_dialogs->answers = {answer};
    // A file name is queued for every answer, but only Nein may lead to the file dialog; the count
    // of file requests below checks that Ja and Abbrechen leave it closed.
    m_dialogs->fileNames = {other};
    action("vergleichen")->trigger();

    QCOMPARE(m_dialogs->asked.size(), 1);
    QVERIFY(m_dialogs->asked.first().text.contains(QStringLiteral("„edited.cfg.orig“")));
    QCOMPARE(m_dialogs->asked.first().buttons, Dialogs::Buttons::YesNoCancel);
    QCOMPARE(m_dialogs->fileRequests.size(), answer == Answer::No ? 1 : 0);
    QCOMPARE(m_window->comparison().isActive(), !compared.isEmpty());
    // After Abbrechen no comparison is active and there is no other file to ask for its path.
    if (!compared.isEmpty())
        QCOMPARE(QFileInfo(m_window->comparison().other()->path).fileName(), compared);
    QCOMPARE(readAll(backup), original);
}

void TestCompare::droppedWithShift_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QString>("caption");
    QTest::newRow("of the same game") << QStringLiteral(MORVELLA_FIXTURES "/vicecity_shipped_like.cfg")
                                      << QStringLiteral("Morvella V1.1   Vergleich mit vicecity_shipped_like.cfg: 2 "
                                                        "Unterschiede in 2 Einträgen");
    QTest::newRow("of the other game") << QStringLiteral(MORVELLA_FIXTURES "/gta3_layout.cfg")
                                       << QStringLiteral("Morvella V1.1   Vergleich nicht möglich: die Datei ist für "
                                                         "GTA III, die geladene für GTA Vice City");
    QTest::newRow("that cannot be read") << QStringLiteral(MORVELLA_FIXTURES "/none.cfg")
                                         << QStringLiteral("Morvella V1.1   Vergleich nicht möglich: Datei nicht gefunden");
}

// A file dropped with Shift held is compared with, not loaded: the edits
// stay, and the one typed counts as a difference beside the file's.
void TestCompare::droppedWithShift()
{
    QFETCH(QString, dropped);
    QFETCH(QString, caption);
    const QByteArray original = readAll(QStringLiteral(MORVELLA_FIXTURES "/vicecity_shipped_like.cfg"));
    const QString editedPath = m_dir->filePath(QStringLiteral("edited.cfg"));
    QVERIFY(writeFile(editedPath, withTokens(original, {{{2, 0}, "77"}})));
    load(editedPath);
    // Adds an unsaved edit in the entry shown after the load. Together with the 77 in entry 2 it
    // makes the "2 Unterschiede in 2 Einträgen" of the first data row.
    field(9)->setText(QStringLiteral("0.02"));
    const QByteArray droppedBytes = readAll(dropped);

    // Both events only point to this object, so it has to outlive the two sendEvent calls.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    const QPoint at = m_window->rect().center();
    // The window must accept the drag on entering, and the Shift modifier is carried by both
    // events because each is sent directly, with no real keyboard state behind it.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(m_window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(m_window.get(), &drop);

    QCOMPARE(m_window->windowTitle(), caption);
    // Loading over an unsaved edit would ask first. No question, the old path and the document
    // still modified together show that nothing was loaded.
    QVERIFY(m_dialogs->asked.isEmpty());
    QCOMPARE(m_window->currentPath(), editedPath);
    QVERIFY(m_window->document().isModified());
    QCOMPARE(readAll(dropped), droppedBytes);
}

// The user's file has an edit of its own and one that the mod makes
// otherwise; the mod changes two more values. Its changes come in as one
// edit once the question said how many; the conflict is listed and taken by hand.
void TestCompare::mergeTakesTheModsChangesAndListsConflicts()
{
    const QByteArray original = readAll(QStringLiteral(MORVELLA_FIXTURES "/vicecity_shipped_like.cfg"));
    // Against the original, only the mod changes (2, 0) and (4, 8), only the user's file changes
    // (3, 0), and both change (6, 1), to 99 and 88. The first two are to be taken, the third kept,
    // and the last is the conflict.
    const QByteArray mod = withTokens(original, {{{2, 0}, "50"}, {{4, 8}, "0.77"}, {{6, 1}, "99"}});
    const QString minePath = m_dir->filePath(QStringLiteral("particle.cfg"));
    const QString backup = minePath + QStringLiteral(".orig"), modPath = m_dir->filePath(QStringLiteral("mod.cfg"));
    QVERIFY(writeFile(minePath, withTokens(original, {{{3, 0}, "33"}, {{6, 1}, "88"}})));
    QVERIFY(writeFile(backup, original));
    QVERIFY(writeFile(modPath, mod));
    load(minePath);
    m_dialogs->fileNames = {modPath};
    // The first Ja accepts the backup as the original, the second lets the changes in. With the
    // backup accepted, the dialog is opened only once, for the mod.
    m_dialogs->answers = {Answer::Yes, Answer::Yes};
    action("aenderungen")->trigger();

    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    QCOMPARE(m_dialogs->fileRequests.first().title, QStringLiteral("Änderungen übernehmen aus …"));
    QCOMPARE(m_dialogs->asked.size(), 2);
    QVERIFY(m_dialogs->asked[0].text.contains(QStringLiteral("„particle.cfg.orig“ als Original")));
    const QString question = m_dialogs->asked[1].text;
    // The count covers what will be set: the mod differs from the original in three values, but
    // the conflicting one is reported apart.
    QVERIFY2(question.startsWith(QStringLiteral("„mod.cfg“ ändert gegen das Original 2 Werte in 2 Einträgen")),
             qPrintable(question));
    QVERIFY(question.contains(QStringLiteral("1 Konflikt: ")));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   Aus mod.cfg übernommen: 2 Werte, 1 Konflikt"));

    const ParticleTable &table = m_window->table();
    QCOMPARE(table.value(2, 0), 50.0);
    QCOMPARE(table.value(4, 8), 0.77);
    QCOMPARE(table.value(3, 0), 33.0);
    QCOMPARE(table.value(6, 1), 88.0);

    // The conflict alone is listed and marked, and taken by hand.
    QVERIFY(differencesWindow()->isVisible());
    // An ordinary comparison with the mod would also mark (3, 0), where the user has 33 and the
    // mod the original's value. Restricted to conflicts, only (6, 1) remains.
    QVERIFY(m_window->comparison().onlyConflicts());
    QCOMPARE(differences()->rowCount(), 2);
    QCOMPARE(differences()->index(1, 2).data().toString(), QStringLiteral("88"));
    QCOMPARE(differences()->index(1, 3).data().toString(), QStringLiteral("99"));
    QCOMPARE(markedFields(), (std::set<Cell>{{6, 1}}));
    differencesWindow()->findChild<QTableView *>(QStringLiteral("Liste"))->setCurrentIndex(differences()->index(1, 0));
    QTest::mouseClick(differencesWindow()->findChild<QPushButton *>(QStringLiteral("takeRow")), Qt::LeftButton);
    QCOMPARE(table.value(6, 1), 99.0);
    QCOMPARE(differences()->rowCount(), 0);

    QCOMPARE(readAll(modPath), mod);
    QCOMPARE(readAll(backup), original);
}

void TestCompare::takesAreOneUndoStep_data()
{
    QTest::addColumn<QString>("take"); // a button of "Unterschiede", or "merge"
    // The starting point is four differences: one row taken leaves 3, entry 2 with its two values
    // leaves 2, and the last two leave none.
    QTest::addColumn<int>("left");     // differences after it
    QTest::newRow("Übernehmen") << "takeRow" << 3;
    QTest::newRow("Eintrag übernehmen") << "takeEntry" << 2;
    QTest::newRow("Alle übernehmen") << "takeAll" << 0;
    QTest::newRow("Änderungen übernehmen aus …") << "merge" << 0;
}

// A take is one step of the history however many values and entries it sets:
// Ctrl+Z in the differences window takes all of it back, Ctrl+Y sets it
// again, and the marks, the name list and the rows follow each.
void TestCompare::takesAreOneUndoStep()
{
    QFETCH(QString, take);
    QFETCH(int, left);
    const QByteArray original = readAll(QStringLiteral(MORVELLA_FIXTURES "/vicecity_shipped_like.cfg"));
    const QByteArray edited =
        withTokens(original, {{{2, 0}, "77"}, {{2, 1}, "78"}, {{3, 8}, "0.9125"}, {{5, 0}, "79"}});
    const std::set<Cell> allMarked = {{2, 0}, {2, 1}, {3, 8}, {5, 0}};
    // With the user's own file as the original, nothing counts as the user's change, so all four
    // of the mod's values come in without a conflict.
    if (take == QLatin1String("merge")) {
        // The mod sets back the four values the user's file has otherwise: the other file is the user's.
        const QString modPath = m_dir->filePath(QStringLiteral("mod.cfg"));
        const QString originalPath = m_dir->filePath(QStringLiteral("original.cfg"));
        QVERIFY(writeFile(modPath, original) && writeFile(originalPath, edited));
        compareEdited(edited, original);
        // Set after compareEdited(), which overwrites fileNames with its own. The mod is asked for
        // first and the original second, as there is no backup to offer; that leaves one question
        // to answer.
        m_dialogs->fileNames = {modPath, originalPath};
        m_dialogs->answers = {Answer::Yes};
        action("aenderungen")->trigger();
        QCOMPARE(m_dialogs->asked.size(), 1);
    } else {
        compareEdited(edited, original);
        auto *list = differencesWindow()->findChild<QTableView *>(QStringLiteral("Liste"));
        // Row 1 is column 0 of entry 2, so "takeRow" takes that value and "takeEntry" both values
        // of the entry.
        list->setCurrentIndex(differences()->index(1, 0));
        QTest::mouseClick(differencesWindow()->findChild<QPushButton *>(take), Qt::LeftButton);
    }
    // A copy, not a reference, because the undo below changes the document's table and the redo is
    // compared with this state.
    const ParticleTable after = m_window->table();
    QCOMPARE(m_window->comparison().differenceCount(), left);
    const std::set<Cell> markedAfter = markedFields();
    QCOMPARE(int(markedAfter.size()), left);
    std::set<int> entries;
    for (const Cell &cell : markedAfter)
        entries.insert(cell.first);
    // One row for each value left and one heading for each entry that still has any: after
    // "takeRow" 3 + 3 = 6, after "takeEntry" 2 + 2 = 4.
    QCOMPARE(differences()->rowCount(), left + int(entries.size()));
    QCOMPARE(listedEntries(), entries);

    // Keyboard shortcuts depend on the active window, so the differences window is activated and
    // waited for before each key. A failing QVERIFY in here leaves only the lambda, not the test.
    const auto press = [this](Qt::KeyboardModifiers modifiers, Qt::Key key) {
        differencesWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(differencesWindow()));
        QTest::keyClick(differencesWindow()->findChild<QTableView *>(QStringLiteral("Liste")), key, modifiers);
    };
    press(Qt::ControlModifier, Qt::Key_Z);
    // The expected table is read afresh from the edited bytes and both sides are written out by
    // the same function, so every value is compared and differences of spacing in the file do not
    // count.
    QCOMPARE(particleText(m_window->table()), particleText([&] {
                 ParticleTable t;
                 Row row{};
                 readParticleText(t, row, edited);
                 return t;
             }()));
    QVERIFY(!m_window->document().isModified());
    // One undo has emptied the history, which proves that the take was a single step and that
    // choosing entries in markedFields() added none.
    QVERIFY(!action("undo")->isEnabled());
    QCOMPARE(m_window->comparison().differenceCount(), 4);
    QCOMPARE(differences()->rowCount(), 7);
    QCOMPARE(markedFields(), allMarked);
    QCOMPARE(listedEntries(), (std::set<int>{2, 3, 5}));

    press(Qt::ControlModifier, Qt::Key_Y);
    QCOMPARE(particleText(m_window->table()), particleText(after));
    QCOMPARE(m_window->comparison().differenceCount(), left);
    QCOMPARE(markedFields(), markedAfter);
    QCOMPARE(differences()->rowCount(), left + int(entries.size()));
    QCOMPARE(listedEntries(), entries);
    QVERIFY(!action("redo")->isEnabled());
}

void TestCompare::loadingAnotherFileComparesItAnew_data()
{
    QTest::addColumn<bool>("merged"); // the comparison a merge's conflicts, or one chosen with "Vergleichen mit …"
    QTest::newRow("Vergleichen mit …") << false;
    QTest::newRow("a merge's conflicts") << true;
}

// "Go" on another file starts a history of its own. A comparison chosen by
// the user stays, against the table now loaded; a merge's conflicts belong
// to the table they were found in and end.
void TestCompare::loadingAnotherFileComparesItAnew()
{
    QFETCH(bool, merged);
    const QByteArray original = readAll(QStringLiteral(MORVELLA_FIXTURES "/vicecity_shipped_like.cfg"));
    const QByteArray edited = withTokens(original, {{{2, 0}, "77"}, {{6, 1}, "88"}});
    if (merged) {
        const QString modPath = m_dir->filePath(QStringLiteral("mod.cfg"));
        const QString originalPath = m_dir->filePath(QStringLiteral("original.cfg"));
        // The mod changes only (6, 1), which the user's file changes too, to another value. The
        // merge thus has nothing to take and ends with that conflict alone.
        QVERIFY(writeFile(modPath, withTokens(original, {{{6, 1}, "99"}})) && writeFile(originalPath, original));
        const QString editedPath = m_dir->filePath(QStringLiteral("edited.cfg"));
        QVERIFY(writeFile(editedPath, edited));
        load(editedPath);
        m_dialogs->fileNames = {modPath, originalPath};
        m_dialogs->answers = {Answer::Yes};
        action("aenderungen")->trigger();
        QVERIFY(m_window->comparison().onlyConflicts());
    } else {
        compareEdited(edited, original);
        field(3)->selectAll();
        QTest::keyClicks(field(3), QStringLiteral("5"));
        // The two values edited in the file and the one just typed.
        QVERIFY(m_window->comparison().differenceCount() == 3);
    }
    QVERIFY(differencesWindow()->isVisible());
    // Both cases now have an unsaved edit, so the load below has to ask and uses up the queued Ja.
    field(5)->selectAll();
    QTest::keyClicks(field(5), QStringLiteral("6"));
    m_dialogs->answers = {Answer::Yes}; // the edits may go
    const QString third = m_dir->filePath(QStringLiteral("third.cfg"));
    // Changes an entry that the earlier file left alone, so a mark left over from the old table
    // would show beside the new one.
    QVERIFY(writeFile(third, withTokens(original, {{{4, 0}, "44"}})));
    load(third);

    QCOMPARE(m_window->currentPath(), third);
    QVERIFY(!action("undo")->isEnabled() && !action("redo")->isEnabled());
    QCOMPARE(m_window->comparison().isActive(), !merged);
    QCOMPARE(differencesWindow()->isVisible(), !merged);
    QCOMPARE(action("vergleichende")->isEnabled(), !merged);
    if (merged) {
        QCOMPARE(markedFields(), std::set<Cell>{});
        QCOMPARE(listedEntries(), std::set<int>{});
        // The checks below need a comparison that is still running, which a merge's conflicts are
        // not after the load.
        return;
    }
    // The other file is still particle.cfg with the original bytes, so only the 44 differs; the
    // 77, the 88 and the typed values went with the old table.
    QCOMPARE(markedFields(), (std::set<Cell>{{4, 0}}));
    QCOMPARE(listedEntries(), std::set<int>{4});
    QCOMPARE(differences()->rowCount(), 2);
    QCOMPARE(differences()->index(1, 2).data().toString(), QStringLiteral("44"));
    QVERIFY(differencesWindow()->findChild<QLabel *>(QStringLiteral("Anzahl"))->text().startsWith(
        QStringLiteral("Verglichen mit particle.cfg: 1 Werte anders in 1 Einträgen")));
}

// Creates the QApplication that the windows and widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestCompare)
#include "tst_compare.moc"
