#include "codepage.h"
#include "colourswatch.h"
#include "columns.h"
#include "entryedits.h"
#include "gamecheck.h"
#include "gamereader.h"
#include "numberforms.h"
#include "particlefile.h"
#include "testfiles.h"
#include "texts.h"
#include "valuefield.h"
#include "windowharness.h"

#include <QAccessible>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>

#include <cmath>

using namespace morvella;
using Answer = morvella::Dialogs::Answer;

// The menu "Bearbeiten" through the window: its history over typed values,
// pastes and values taken from another entry, across entries; copying an
// entry's line and pasting lines as mods share them; the dialog that takes
// over another entry's values; and what the game reads of the saved file.
class TestEditing : public WindowHarness
{
    Q_OBJECT

private slots:
    void theMenu();
    void undoAndRedoAcrossEntries();
    void pasteOntoAnotherEntry_data();
    void pasteOntoAnotherEntry();
    void badLinesChangeNothing_data();
    void badLinesChangeNothing();
    void takeOneGroupFromAnotherEntry();
    void undoAndRedoFollowEveryView_data();
    void undoAndRedoFollowEveryView();
    void pastesAndTakesAreChanges_data();
    void pastesAndTakesAreChanges();
    void undoLeavesTheNoticeOfAnotherProgram();

private:
    QComboBox *names() const { return child<QComboBox>("Nameindex"); }
    // Loads a copy of the window tests' two entries, with a backup there already, and makes the window active.
    QString loadTwoEntries();
    // The entry in `slot` as the game reads the file at `path`.
    QList<double> gameRead(const QString &path, int slot) const;
    // The values of `slot` in the game's line order, as the editor holds them.
    QList<double> lineValues(int slot) const;
    // Those values as the game takes them from the file: whole numbers where it reads with atoi.
    static QList<double> asGameReads(QList<double> values);
    void typeInto(int column, const QString &text);
    // What the views show of the first entry: the fields of the colour, the
    // radius and the flags with their marks, the ticked boxes, the swatch,
    // "Befunde (N)" and the rows of the findings window.
    QStringList shown() const;
};

QString TestEditing::loadTwoEntries()
{
    const QString path = copyFixture("two_entries.cfg");
    if (!writeFile(path + ".orig", {}))
        qWarning("no backup written");
    load(path);
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qWarning("the window is not active");
    return path;
}

QList<double> TestEditing::gameRead(const QString &path, int slot) const
{
    const QList<GameEntry> entries = readAsGame(readAll(path), 40);
    return slot <= entries.size() ? entries[slot - 1].numbers : QList<double>();
}

QList<double> TestEditing::lineValues(int slot) const
{
    QList<double> values;
    for (const Col column : viceCity().lineColumns())
        values.append(m_window->table().value(slot, index(column)));
    return values;
}

QList<double> TestEditing::asGameReads(QList<double> values)
{
    const char *const kinds = gamereader::readKinds(40);
    for (qsizetype n = 0; n < values.size(); ++n)
        if (kinds[n] == 'W')
            values[n] = std::trunc(values[n]);
    return values;
}

void TestEditing::typeInto(int column, const QString &text)
{
    QLineEdit *box = field(column);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

QStringList TestEditing::shown() const
{
    QStringList views;
    for (const int column : {0, 1, 2, 8, kFlagsColumn}) {
        const auto *box = m_window->findChild<ValueField *>(QStringLiteral("dat(%1)").arg(column));
        views.append(QStringLiteral("%1: %2%3, finding %4")
                         .arg(column)
                         .arg(box->text(), box->font().bold() ? QStringLiteral(" changed") : QString())
                         .arg(box->findingLevel()));
    }
    QStringList ticked;
    for (const QCheckBox *box : m_window->findChildren<QCheckBox *>())
        if (box->objectName().startsWith(QLatin1String("Flag")) && box->isChecked())
            ticked.append(box->objectName());
    views.append(ticked.join(QLatin1Char(' ')));
    views.append(child<ColourSwatch>("Farbe")->colour().value_or(QColor()).name());
    views.append(action("befunde")->text());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Befunde"))
            for (int row = 0; row < qobject_cast<QAbstractItemView *>(w)->model()->rowCount(); ++row)
                views.append(qobject_cast<QAbstractItemView *>(w)->model()->index(row, 0).data().toString());
    return views;
}

void TestEditing::theMenu()
{
    const QList<QAction *> bar = m_window->menuBar()->actions();
    QCOMPARE(bar[1]->text(), QStringLiteral("Bearbeiten"));
    const QStringList texts = {"Rückgängig", "Wiederherstellen", "", "Eintrag kopieren", "Einfügen",
                               "Werte übernehmen von …"};
    QStringList shown;
    for (const QAction *a : bar[1]->menu()->actions())
        shown.append(a->text());
    QCOMPARE(shown, texts);
    QCOMPARE(action("undo")->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
    QCOMPARE(action("redo")->shortcuts(),
             (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
    // Nothing to do before a file is loaded.
    for (const char *name : {"undo", "redo", "kopieren", "einfuegen", "uebernehmen"})
        QVERIFY2(!action(name)->isEnabled(), name);
    loadTwoEntries();
    QVERIFY(!action("undo")->isEnabled() && !action("redo")->isEnabled());
    QVERIFY(action("kopieren")->isEnabled() && action("einfuegen")->isEnabled() && action("uebernehmen")->isEnabled());
}

// Three edits, each of another kind and across both entries, undone with
// Ctrl+Z in a field and redone with Ctrl+Y and Ctrl+Shift+Z, in order; the
// entry each changes is shown, its fields with their values.
void TestEditing::undoAndRedoAcrossEntries()
{
    loadTwoEntries();
    const QList<double> first = lineValues(1), second = lineValues(2);
    // Typed key by key: one step.
    typeInto(8, QStringLiteral("0,75"));
    QCOMPARE(m_window->table().value(1, 8), 0.75);
    action("kopieren")->trigger();
    names()->setFocus();
    QTest::keyClick(names(), Qt::Key_Down);
    QCOMPARE(names()->currentIndex(), 1);
    typeInto(0, QStringLiteral("99"));
    // Ctrl+V where no field has the focus pastes the line copied from the first entry.
    names()->setFocus();
    m_dialogs->answers = {Answer::Yes};
    QTest::keyClick(names(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_dialogs->asked.size(), 1);
    QCOMPARE(lineValues(2), lineValues(1));
    QVERIFY(action("undo")->isEnabled() && !action("redo")->isEnabled());

    // The field's own undo would take back the "99" typed there; the window's takes back the paste.
    QLineEdit *box = field(0);
    box->setFocus();
    const auto press = [&box](Qt::KeyboardModifiers modifiers, Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, key, modifiers);
    };
    press(Qt::ControlModifier, Qt::Key_Z);
    QList<double> expected = second;
    expected[0] = 99;
    QCOMPARE(lineValues(2), expected);
    QCOMPARE(names()->currentIndex(), 1);
    QCOMPARE(box->text(), QStringLiteral("99"));
    press(Qt::ControlModifier, Qt::Key_Z);
    QCOMPARE(lineValues(2), second);
    QCOMPARE(box->text(), QStringLiteral("10"));
    QVERIFY(!box->font().bold());
    press(Qt::ControlModifier, Qt::Key_Z);
    QCOMPARE(lineValues(1), first);
    QCOMPARE(names()->currentIndex(), 0);
    QCOMPARE(field(8)->text(), QStringLiteral("0,5"));
    QVERIFY(!m_window->document().isModified());
    QVERIFY(!action("undo")->isEnabled() && action("redo")->isEnabled());
    // Nothing left to undo: the key changes nothing, in the field neither.
    press(Qt::ControlModifier, Qt::Key_Z);
    QCOMPARE(lineValues(1), first);
    QCOMPARE(box->text(), QStringLiteral("300"));

    press(Qt::ControlModifier, Qt::Key_Y);
    QCOMPARE(m_window->table().value(1, 8), 0.75);
    QCOMPARE(field(8)->text(), QStringLiteral("0,75"));
    QVERIFY(field(8)->font().bold());
    press(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    QCOMPARE(names()->currentIndex(), 1);
    QCOMPARE(box->text(), QStringLiteral("99"));
    press(Qt::ControlModifier, Qt::Key_Y);
    QCOMPARE(lineValues(2), lineValues(1));
    QVERIFY(!action("redo")->isEnabled());
    QCOMPARE(m_window->document().changedEntryCount(), 2);
}

void TestEditing::pasteOntoAnotherEntry_data()
{
    QTest::addColumn<QString>("text"); // empty: the second entry's line, copied with "Eintrag kopieren"
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QList<double>>("values"); // the first entry's numbers in the line's order afterwards

    const QList<double> second = {10, 20, 30, 40, 50, 60, 70, 80, 1.5, 0.25, 90, 2, -255, 100, 4, 5, 1023, 6, 7, 8,
                                  9, 10, 0.2, 1, 2, 0.1, -1, 0.5, 800, 0.01, 0.02, 0.03, 0.04, 255, 1, 2, 2, 0.25, 50,
                                  8196};
    QTest::newRow("a line copied from the other entry") << QString() << true << second;
    // From a spreadsheet: tabs, comma decimals, CR LF; named after the other entry.
    QList<double> sheet = second;
    sheet[8] = 2.75;
    sheet[37] = 0.125;
    QStringList cells = {"SECOND_FX"};
    for (const double v : sheet)
        cells.append(QString::number(v).replace(QLatin1Char('.'), QLatin1Char(',')));
    QTest::newRow("a spreadsheet row") << cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n") << true << sheet;
    // From a forum post: the entry's own name, spaces, comments and blank lines around it.
    QList<double> post = {300, 128, 64, 101, 255, 0, 0, 20, 0.5, 0.01, 255, 1, -256, 200, 2, 3, 1024, 1, 1, 0,
                          0, 0, 0.1, 0, 3, 0, -9.81, 0.98, 1500, 0.2, 0.3, 0.4, 0.5, 256, 256, 1, 1, 0.5, 100, 4};
    post[9] = 0.05;
    post[28] = 2000;
    QStringList numbers;
    for (const double v : post)
        numbers.append(QString::number(v));
    QTest::newRow("a forum post") << QStringLiteral("; thicker fire, longer life:\n\n  FIRST_FX   ")
                                         + numbers.join(QStringLiteral("  ")) + QStringLiteral("\n\n; enjoy\n")
                                  << false << post;
}

// The first entry takes the pasted numbers, exactly those values change and
// are marked, the second entry stays; one Ctrl+Z takes the paste back; the
// game reads the saved file with exactly those changes.
void TestEditing::pasteOntoAnotherEntry()
{
    QFETCH(QString, text);
    QFETCH(bool, asked);
    QFETCH(QList<double>, values);

    const QString path = loadTwoEntries();
    const QList<double> first = lineValues(1), second = lineValues(2);
    if (text.isEmpty()) {
        names()->setFocus();
        QTest::keyClick(names(), Qt::Key_Down);
        action("kopieren")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), fromWindows1252(entryLineText(m_window->table(), 2)));
        QCOMPARE(m_window->windowTitle(), texts::copiedCaption("SECOND_FX"));
        // The line is the one a save writes.
        QVERIFY(particleText(m_window->table()).contains(QGuiApplication::clipboard()->text().toLatin1() + "\r\n"));
        QTest::keyClick(names(), Qt::Key_Up);
    } else {
        QGuiApplication::clipboard()->setText(text);
    }
    QCOMPARE(names()->currentIndex(), 0);
    m_dialogs->answers = {Answer::Yes};
    action("einfuegen")->trigger();
    QCOMPARE(m_dialogs->asked.size(), asked ? 1 : 0);
    if (asked) {
        QVERIFY(m_dialogs->asked.first().text.contains(QStringLiteral("Zeile für FIRST_FX übernehmen?")));
        QCOMPARE(m_dialogs->asked.first().defaultAnswer, Answer::Yes);
    }
    QCOMPARE(lineValues(1), values);
    QCOMPARE(lineValues(2), second);
    int changed = 0;
    const auto columns = viceCity().lineColumns();
    for (qsizetype n = 0; n < values.size(); ++n) {
        const int column = index(columns[size_t(n)]);
        const bool differs = values[n] != first[n];
        changed += differs;
        QCOMPARE(m_window->document().fileValue(1, column).has_value(), differs);
        QCOMPARE(field(column)->font().bold(), differs);
        QCOMPARE(field(column)->text(), formatDisplay(values[n]));
    }
    QCOMPARE(m_window->windowTitle(), texts::pastedCaption(changed, 1));
    QVERIFY(names()->font().bold());

    action("speichern")->trigger();
    QCOMPARE(gameRead(path, 1), asGameReads(values));
    QCOMPARE(gameRead(path, 2), asGameReads(second));
    // After the save, one undo takes the whole paste back.
    action("undo")->trigger();
    QCOMPARE(lineValues(1), first);
    QVERIFY(!action("undo")->isEnabled());
}

void TestEditing::badLinesChangeNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");

    const QString numbers37 = QStringLiteral(" 1").repeated(37);
    QTest::newRow("a GTA III line") << QStringLiteral("FIRST_FX") + numbers37
                                    << texts::pasteOtherGame(1, 37, "GTA III", "GTA Vice City", 40);
    QTest::newRow("too few numbers") << QStringLiteral("FIRST_FX 1 2 3") << texts::pasteWrongCount(1, 3, 40);
    QTest::newRow("a bad number on the second line")
        << QStringLiteral("FIRST_FX") + numbers37 + QStringLiteral(" 1 1 1\nSECOND_FX 1,2,3") + numbers37
               + QStringLiteral(" 1 1")
        << texts::pasteBadNumber(2, "1,2,3");
    QTest::newRow("several lines, one of an unknown name")
        << QStringLiteral("FIRST_FX") + numbers37 + QStringLiteral(" 1 1 1\nSMOKE") + numbers37 + QStringLiteral(" 1 1 1")
        << texts::pasteUnknownName(2, "SMOKE");
    QTest::newRow("no entry line") << QStringLiteral("; just a comment\n\n") << texts::pasteNoLine();
}

void TestEditing::badLinesChangeNothing()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);

    loadTwoEntries();
    const ParticleTable before = m_window->table();
    QGuiApplication::clipboard()->setText(text);
    names()->setFocus();
    QTest::keyClick(names(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_window->windowTitle(), reason);
    QVERIFY(m_dialogs->asked.isEmpty());
    QCOMPARE(lineValues(1), [&before] {
        QList<double> v;
        for (const Col c : viceCity().lineColumns())
            v.append(before.value(1, index(c)));
        return v;
    }());
    QVERIFY(!m_window->document().isModified());
    QVERIFY(!action("undo")->isEnabled());
}

// "Werte übernehmen von …" by keyboard: the other entry is chosen, Tab goes
// to the groups, a typed name finds "Radius", Return takes it over.
void TestEditing::takeOneGroupFromAnotherEntry()
{
    const QString path = loadTwoEntries();
    const QList<double> first = lineValues(1), second = lineValues(2);

    // Abbrechen changes nothing.
    action("uebernehmen")->trigger();
    QPointer<QDialog> dialog = m_window->findChild<QDialog *>("WerteUebernehmen");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->focusWidget(), dialog->findChild<QListWidget *>("VonEintrag"));
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog);
    QCOMPARE(lineValues(1), first);

    action("uebernehmen")->trigger();
    dialog = m_window->findChild<QDialog *>("WerteUebernehmen");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Werte übernehmen für FIRST_FX"));
    auto *entries = dialog->findChild<QListWidget *>("VonEintrag");
    auto *groups = dialog->findChild<QComboBox *>("Wertegruppe");
    QVERIFY(entries && groups);
    // Screen readers read both by their names.
    QCOMPARE(QAccessible::queryAccessibleInterface(entries)->text(QAccessible::Name), QStringLiteral("Werte übernehmen von"));
    // A combo box tells its current text as its name on Linux, and its label through the label's relation.
    QCOMPARE(groups->accessibleName(), QStringLiteral("Welche Werte"));
    QStringList buddies;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        buddies.append(label->buddy() ? label->buddy()->objectName() : QString());
    QCOMPARE(buddies, (QStringList{"VonEintrag", "Wertegruppe"}));
    QCOMPARE(entries->count(), 1);
    QCOMPARE(entries->currentItem()->text(), QStringLiteral("SECOND_FX"));
    QStringList groupTexts;
    for (int k = 0; k < groups->count(); ++k)
        groupTexts.append(groups->itemText(k));
    QCOMPARE(groupTexts.size(), 15);
    QCOMPARE(groupTexts.first(), QStringLiteral("Alle Werte"));
    QVERIFY(groupTexts.contains(QStringLiteral("Color \"Fade-to-Black\" Options")));
    QCOMPARE(dialog->focusWidget(), entries);
    QTest::keyClick(entries, Qt::Key_Tab);
    QCOMPARE(dialog->focusWidget(), groups);
    QTest::keyClicks(groups, QStringLiteral("Rad"));
    QCOMPARE(groups->currentText(), QStringLiteral("Radius"));
    QTest::keyClick(groups, Qt::Key_Return);
    QTRY_VERIFY(!dialog->isVisible());

    QList<double> expected = first;
    expected[8] = second[8];
    expected[9] = second[9];
    QCOMPARE(lineValues(1), expected);
    QCOMPARE(lineValues(2), second);
    QVERIFY(field(8)->font().bold() && field(9)->font().bold() && !field(10)->font().bold());
    QCOMPARE(field(8)->text(), QStringLiteral("1,5"));
    QCOMPARE(m_window->windowTitle(), texts::takenCaption("SECOND_FX", 2));
    action("speichern")->trigger();
    QCOMPARE(gameRead(path, 1), asGameReads(expected));
    QCOMPARE(gameRead(path, 2), asGameReads(second));
    action("undo")->trigger();
    QCOMPARE(lineValues(1), first);
}

void TestEditing::undoAndRedoFollowEveryView_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("mended"); // findings fewer after it
    QTest::newRow("a typed value mending the 1,5") << "typed" << 1;
    QTest::newRow("a flag ticked") << "tick" << 0;
    QTest::newRow("a colour chosen") << "colour" << 0;
}

// FIRST_FX's radius reads "1,5", which the game takes as 1. Each kind of
// edit, undone with Ctrl+Z and redone with Ctrl+Y, shows in every view as
// it was before and after it: fields and their marks, flag boxes, swatch,
// "Befunde (N)" and the findings window.
void TestEditing::undoAndRedoFollowEveryView()
{
    QFETCH(QString, edit);
    QFETCH(int, mended);
    const QString path = m_dir->filePath(QStringLiteral("particle.cfg"));
    QByteArray bytes = readAll(QStringLiteral(MORVELLA_FIXTURES "/two_entries.cfg"));
    bytes.replace(" 0.5 0.01 ", " 1,5 0.01 ");
    QVERIFY(writeFile(path, bytes));
    load(path);
    action("befunde")->trigger();
    const QStringList before = shown();
    const auto count = [](const QStringList &views) { return views[7].section('(', 1).chopped(1).toInt(); };
    QVERIFY(before.contains(QStringLiteral("8: 1,5, finding %1").arg(int(Level::Warning))));
    QVERIFY2(before.filter(QStringLiteral("(1 statt 1,5)")).size() == 1, qPrintable(before.join('\n')));

    if (edit == QLatin1String("typed")) {
        typeInto(8, QStringLiteral("2"));
    } else if (edit == QLatin1String("tick")) {
        auto *box = child<QCheckBox>("Flag1");
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    } else {
        m_dialogs->colours = {Dialogs::Colour{10, 20, 30}};
        QTest::mouseClick(child<ColourSwatch>("Farbe"), Qt::LeftButton);
    }
    const QStringList after = shown();
    QVERIFY(after != before);
    QCOMPARE(count(after), count(before) - mended);
    QCOMPARE(after.filter(QStringLiteral("(1 statt 1,5)")).size(), 1 - mended);

    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    names()->setFocus();
    QTest::keyClick(names(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown(), before);
    QVERIFY(!m_window->document().isModified());
    QTest::keyClick(names(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(shown(), after);
    QVERIFY(m_window->document().isModified());
}

void TestEditing::pastesAndTakesAreChanges_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("SECOND_FX's line pasted") << "paste";
    QTest::newRow("its values taken over") << "take";
    QTest::newRow("taken from a file compared with") << "compare";
}

// Each sets FIRST_FX's life to 800 ms: the preview tells it otherwise, and
// the close question offers Ja; undone, the preview tells what it did at
// first and the question offers Nein, since nothing is left to save.
void TestEditing::pastesAndTakesAreChanges()
{
    QFETCH(QString, edit);
    const QString path = loadTwoEntries();
    action("vorschau")->trigger();
    auto *words = m_window->findChild<QPlainTextEdit *>(QStringLiteral("vorschauText"));
    QVERIFY(words);
    const QString described = words->toPlainText();
    QVERIFY(described.startsWith(QStringLiteral("Typ SPARK")));

    if (edit == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(fromWindows1252(entryLineText(m_window->table(), 2)));
        m_dialogs->answers = {Answer::Yes};
        action("einfuegen")->trigger();
    } else if (edit == QLatin1String("take")) {
        action("uebernehmen")->trigger();
        auto *dialog = m_window->findChild<QDialog *>("WerteUebernehmen");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QComboBox *>("Wertegruppe")->currentText(), QStringLiteral("Alle Werte"));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!dialog->isVisible());
    } else {
        QByteArray other = readAll(path);
        other.replace(" 1500 ", " 800 ");
        const QString otherPath = m_dir->filePath(QStringLiteral("other.cfg"));
        QVERIFY(writeFile(otherPath, other));
        m_dialogs->answers = {Answer::No}; // not the backup: the dialog
        m_dialogs->fileNames = {otherPath};
        action("vergleichen")->trigger();
        QCOMPARE(m_window->comparison().differenceCount(), 1);
        QWidget *differences = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Unterschiede"))
                differences = w;
        QTest::mouseClick(differences->findChild<QPushButton *>(QStringLiteral("takeAll")), Qt::LeftButton);
    }
    QCOMPARE(m_window->table().value(1, 28), 800.0);
    QVERIFY(words->toPlainText().startsWith(QStringLiteral("Typ SPARK")));
    QVERIFY(words->toPlainText() != described);
    m_dialogs->asked.clear();
    QVERIFY(!m_window->close()); // left unanswered: the editor stays
    QCOMPARE(m_dialogs->asked.size(), 1);
    QCOMPARE(m_dialogs->asked.first().text, texts::saveQuestion());
    QCOMPARE(m_dialogs->asked.first().defaultAnswer, Answer::Yes);

    action("undo")->trigger();
    QCOMPARE(m_window->table().value(1, 28), 1500.0);
    QCOMPARE(words->toPlainText(), described);
    QVERIFY(!m_window->close());
    QCOMPARE(m_dialogs->asked.size(), 2);
    QCOMPARE(m_dialogs->asked.last().defaultAnswer, Answer::No);
}

// Another program changes the file while the user edits it: an undo back
// to the values loaded keeps the caption's notice, and "Speichern" still asks
// before it writes over that program's file.
void TestEditing::undoLeavesTheNoticeOfAnotherProgram()
{
    const QString path = loadTwoEntries();
    typeInto(8, QStringLiteral("2"));
    QByteArray theirs = readAll(path);
    theirs.replace(" 1500 ", " 1600 ");
    QVERIFY(replaceFile(path, theirs));
    QTRY_VERIFY(m_window->windowTitle().endsWith(texts::changedFileNotice()));
    action("undo")->trigger();
    QVERIFY(!m_window->document().isModified());
    QVERIFY(m_window->windowTitle().endsWith(texts::changedFileNotice()));
    action("redo")->trigger();
    QVERIFY(m_window->windowTitle().endsWith(texts::changedFileNotice()));

    m_dialogs->answers = {Answer::No};
    action("speichern")->trigger();
    QCOMPARE(m_dialogs->asked.size(), 1);
    QCOMPARE(m_dialogs->asked.first().text, texts::changedFileQuestion());
    QCOMPARE(m_dialogs->asked.first().defaultAnswer, Answer::No);
    QCOMPARE(readAll(path), theirs);
    // The edit and its history stay.
    QCOMPARE(m_window->table().value(1, 8), 2.0);
    action("undo")->trigger();
    QCOMPARE(m_window->table().value(1, 8), 0.5);
    QVERIFY(m_window->windowTitle().endsWith(texts::changedFileNotice()));
}

QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
