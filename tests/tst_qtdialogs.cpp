/*
 * Drives the program's real Qt dialogs from inside their own modal event loops and checks what
 * reaches the caller, the window and the disk. A modal call such as `ask`, a triggered action or
 * `close()` blocks until its dialog ends. A dialog test therefore schedules the user's part on a
 * timer, makes the blocking call, and afterwards compares what the timer's code wrote into local
 * variables. Editor supplies a window with a loaded file, whenShown finds the dialog, and
 * FileDialogSeen carries observations out of it. A dialog that never came shows up as a record
 * still at its defaults.
 */
#include "colourswatch.h"
#include "mainwindow.h"
#include "qtdialogs.h"
#include "testfiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace morvella;
using Answer = Dialogs::Answer;
using Buttons = Dialogs::Buttons;

// QTest keeps the cells of its data tables as QVariants, so both enums must be known to the
// meta-type system before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(Dialogs::Answer)
Q_DECLARE_METATYPE(Dialogs::Buttons)

class TestQtDialogs : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void messageBox_data();
    void messageBox();
    void qtSpeaksGerman();

    void openNeedsAnExistingFile();
    void changePathTakesANewName_data();
    void changePathTakesANewName();
    void dialogsStartInTheFileFolder_data();
    void dialogsStartInTheFileFolder();
    void saveAsAddsTheSuffix_data();
    void saveAsAddsTheSuffix();
    void closeQuestion_data();
    void closeQuestion();
    void fileDialogsSayWhatTheyDo_data();
    void fileDialogsSayWhatTheyDo();
    void saveAsRightAfterGoAddsTheSuffix();
    void colourDialog_data();
    void colourDialog();
};

namespace {

// Runs `step` on the modal dialog of type T once it is shown, from inside its
// own event loop. Gives up after five seconds, or when `context` ends, so that
// a dialog that never came cannot catch a later one.
template<typename T>
void whenShown(const std::function<void(T *)> &step, QObject *context)
{
    // The context owns the timer, so a wait that is still pending when the context is destroyed
    // goes with it.
    auto *timer = new QTimer(context);
    // The count has to survive from tick to tick after this function has returned, so the lambda
    // shares it on the heap. `step` is captured by copy for the same reason.
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, step] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        // The counter rises only on a tick that finds no visible dialog of type T. The 500th such
        // tick falls through instead of returning: 500 ticks of 10 ms are the five seconds.
        if ((!dialog || !dialog->isVisible()) && ++*ticks < 500)
            return;
        // Stopped before `step` runs, because `step` may open a nested event loop in which a
        // running timer would tick again and handle the same dialog twice. The deletion is
        // deferred since this lambda is still being run by the timer's own signal.
        timer->stop();
        timer->deleteLater();
        // After giving up there is no dialog to hand over, so `step` is skipped and the test sees
        // its untouched variables.
        if (dialog && dialog->isVisible())
            step(dialog);
    });
    timer->start(10);
}

// The main window over the real dialogs, with a copy of a particle file loaded
// through its path box, as a user would type it.
struct Editor
{
    // Members are destroyed from the last to the first: the window goes before the dialogs it was
    // built on, and the folder is removed once both are gone.
    QTemporaryDir dir;
    QtDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    QString path;

    Editor()
    {
        path = dir.filePath(QStringLiteral("particle.cfg"));
        // The tests save over this file, so they work on a copy. qFail records the failure but
        // does not leave the constructor.
        if (!QFile::copy(QStringLiteral(MORVELLA_FIXTURES "/two_entries.cfg"), path))
            QTest::qFail("the fixture could not be copied", __FILE__, __LINE__);
        // QFile::copy also copies the permissions. A fixture from a read-only source tree would
        // otherwise give a copy that the save tests cannot write.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        window = std::make_unique<MainWindow>(dialogs);
        dialogs.setParent(window.get());
        window->show();
        // Widgets are looked up by object name, here and in the tests. Renaming one in the window
        // makes findChild return null.
        auto *box = window->findChild<QLineEdit *>(QStringLiteral("Pfad"));
        box->setText(path);
        // The click is delivered synchronously, so the constructor ends with the file already
        // loaded.
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Command3")), Qt::LeftButton);
    }
    // Triggers the action with this object name. When the action opens a modal dialog, this
    // returns after that dialog has ended, so whatever is to act in the dialog must be scheduled
    // before the call.
    void run(const char *command) { window->findChild<QAction *>(QString::fromLatin1(command))->trigger(); }
};

// Filled in while the dialog runs and read after `run` returns. The waiting code holds a reference
// to it, so it must outlive the dialog. A test that opens a second dialog assigns `{}` first, so
// that nothing from the first one is mistaken for news.
struct FileDialogSeen
{
    bool shown = false;
    QString folder;
    QString warning;      // a message box the dialog showed over itself
    bool refused = false; // still open after the name was confirmed, so it was cancelled
};

// Types `name` into the file dialog of `editor` once it is shown, picks the
// filter whose text starts with `filter` (if given) from its list with the
// keyboard, and confirms with Return.
void typeIntoFileDialog(Editor &editor, FileDialogSeen &seen, const QString &name, const QString &filter = QString())
{
    // `name` and `filter` are copied because this function returns before the dialog exists;
    // `seen` is a reference because the test reads it later.
    whenShown<QFileDialog>([&seen, name, filter](QFileDialog *dialog) {
        seen.shown = true;
        // The canonical form resolves symbolic links, so a temporary folder reached through a link
        // still compares equal to the test's own path.
        seen.folder = QDir(dialog->directory()).canonicalPath();
        if (!filter.isEmpty()) {
            // This and the name below are object names inside Qt's own file dialog. A native
            // platform dialog has no such child widgets.
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            types->setFocus();
            // Steps down until the text matches or the last filter is reached, so an absent filter
            // cannot loop forever. With "Particle.cfg" selected first, "CFG-Dateien" takes one key
            // press.
            while (types->currentIndex() < types->count() - 1 && !types->currentText().startsWith(filter))
                QTest::keyClick(types, Qt::Key_Down);
        }
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        edit->setFocus();
        edit->setText(name);
        // Scheduled before Return is pressed, because a message box opened by Return would block
        // inside that keyClick. The wait belongs to the file dialog and ends with it when no box
        // comes.
        whenShown<QMessageBox>([&seen](QMessageBox *box) {
            seen.warning = box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        }, dialog);
        QTest::keyClick(edit, Qt::Key_Return);
        // By now Return has been handled, along with any box it raised. A dialog still visible did
        // not take the name, and without this Escape the blocking `run` would not come back. An
        // empty name ends here too.
        if (dialog->isVisible()) {
            seen.refused = true;
            QTest::keyClick(edit, Qt::Key_Escape);
        }
    }, editor.window.get());
}

} // namespace

void TestQtDialogs::cleanup()
{
    // Objects handed to deleteLater wait for an event loop to delete them. Sending these events by
    // hand clears them out before the windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The list holds hidden windows as well, so a dialog that was closed but not deleted also
    // fails here.
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a window was left over");
}

// In the Alt rows the default differs from the expected answer, so a key that merely triggered the
// default button would fail. Alt+J, for example, expects Yes while the default is No.
void TestQtDialogs::messageBox_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<QString>("press"); // a button's text, "Escape" or "close" (the box's close button)
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Answer>("defaultAnswer");
    QTest::addColumn<bool>("warning"); // the icon of a box that tells of harm done; else as the buttons suggest

    QTest::newRow("Ja") << Buttons::YesNoCancel << "Ja" << Answer::Yes << Answer::Yes << false;
    QTest::newRow("Nein") << Buttons::YesNoCancel << "Nein" << Answer::No << Answer::Yes << false;
    QTest::newRow("Abbrechen") << Buttons::YesNoCancel << "Abbrechen" << Answer::Cancel << Answer::Yes << false;
    QTest::newRow("Escape with Abbrechen") << Buttons::YesNoCancel << "Escape" << Answer::Cancel << Answer::Yes << false;
    QTest::newRow("Ja of two") << Buttons::YesNo << "Ja" << Answer::Yes << Answer::Yes << false;
    // A box with two buttons has no Abbrechen, yet dismissing it must come back as Cancel and not
    // as No, so that the caller can tell a refusal from a box that was waved away.
    QTest::newRow("Escape of two") << Buttons::YesNo << "Escape" << Answer::Cancel << Answer::Yes << false;
    QTest::newRow("close button of two") << Buttons::YesNo << "close" << Answer::Cancel << Answer::Yes << false;
    // Return presses the default button, which is Nein where Ja destroys something.
    QTest::newRow("Return, Ja by default") << Buttons::YesNo << "Return" << Answer::Yes << Answer::Yes << false;
    QTest::newRow("Return, Nein by default") << Buttons::YesNo << "Return" << Answer::No << Answer::No << false;
    QTest::newRow("Return of three, Nein by default") << Buttons::YesNoCancel << "Return" << Answer::No << Answer::No << false;
    QTest::newRow("warning") << Buttons::YesNo << "Ja" << Answer::Yes << Answer::Yes << true;
    // Each button answers to Alt and its first letter, though no letter is underlined.
    QTest::newRow("Alt+J") << Buttons::YesNoCancel << "Alt+J" << Answer::Yes << Answer::No << false;
    QTest::newRow("Alt+N") << Buttons::YesNoCancel << "Alt+N" << Answer::No << Answer::Yes << false;
    QTest::newRow("Alt+A") << Buttons::YesNoCancel << "Alt+A" << Answer::Cancel << Answer::Yes << false;
    QTest::newRow("Alt+J of two") << Buttons::YesNo << "Alt+J" << Answer::Yes << Answer::No << false;
    QTest::newRow("Alt+N of two") << Buttons::YesNo << "Alt+N" << Answer::No << Answer::Yes << false;
}

void TestQtDialogs::messageBox()
{
    QFETCH(Buttons, buttons);
    QFETCH(QString, press);
    QFETCH(Answer, answer);
    QFETCH(Answer, defaultAnswer);
    QFETCH(bool, warning);

    QStringList seen;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool stillOpen = false;
    // The zero timer fires once an event loop runs, which first happens inside the blocking `ask`
    // below, when the box is already the active modal widget. Capturing by reference works because
    // `ask` returns before these locals end.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            seen.append(button->text());
        if (press == QLatin1String("Escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        if (press == QLatin1String("Return")) {
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        if (press == QLatin1String("close")) {
            box->close();
            return;
        }
        if (press.startsWith(QLatin1String("Alt+"))) {
            // The last character names the key: "Alt+J" gives the sequence J, whose first key is
            // passed on with the Alt modifier.
            const QKeySequence letter(press.back());
            // Through the box's window, where the system's keys arrive and shortcuts are looked up.
            QTest::keyClick(box->windowHandle(), Qt::Key(letter[0].key()), Qt::AltModifier);
            // A pressed button clicks a moment later; a key that answered
            // nothing leaves the box open, and Escape then ends the test.
            stillOpen = !QTest::qWaitFor([box] { return !box->isVisible(); }, 2000);
            if (stillOpen)
                QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *button : box->buttons())
            if (button->text() == press)
                button->click();
    });

    QtDialogs dialogs;
    // The title keeps its leading blank on purpose: the check below expects it back untrimmed. A
    // warning outranks the icon that the buttons suggest, so the "warning" row gives Warning
    // although it has YesNo buttons.
    const Answer given = dialogs.ask({QStringLiteral("Möchten Sie?"), QStringLiteral(" Speichern"), buttons,
                                      warning                      ? Dialogs::Icon::Warning
                                      : buttons == Buttons::YesNo ? Dialogs::Icon::Question
                                                                  : Dialogs::Icon::Information,
                                      defaultAnswer});

    QVERIFY(!stillOpen);
    QCOMPARE(given, answer);
    QCOMPARE(title, QStringLiteral(" Speichern"));
    QCOMPARE(text, QStringLiteral("Möchten Sie?"));
    QCOMPARE(icon, warning                      ? QMessageBox::Warning
                   : buttons == Buttons::YesNo ? QMessageBox::Question
                                               : QMessageBox::Information);
    // The order of the buttons on screen depends on the platform's style, so the texts are
    // compared sorted.
    seen.sort();
    const QStringList expected = buttons == Buttons::YesNo ? QStringList{"Ja", "Nein"}
                                                           : QStringList{"Abbrechen", "Ja", "Nein"};
    QCOMPARE(seen, expected);
}

void TestQtDialogs::qtSpeaksGerman()
{
    QVERIFY(installGermanQtTranslation());
    // The two contexts stand for two sources of text: the file dialog's own labels and the
    // standard buttons that other dialogs share.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Öffnen"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

void TestQtDialogs::openNeedsAnExistingFile()
{
    Editor editor;
    FileDialogSeen seen;
    typeIntoFileDialog(editor, seen, editor.dir.filePath(QStringLiteral("missing.cfg")));
    editor.run("open");
    QVERIFY(seen.shown);
    QVERIFY(seen.refused);
    // Compared without converting separators, since the text typed into the path box is still in
    // place. A path taken from a dialog comes back with native separators, hence the conversion
    // further down.
    QCOMPARE(editor.window->currentPath(), editor.path);

    const QString other = editor.dir.filePath(QStringLiteral("other.cfg"));
    QVERIFY(QFile::copy(editor.path, other));
    // The assignment resets the record and yields it as the argument, so `refused` from the first
    // dialog cannot leak into the second check.
    typeIntoFileDialog(editor, seen = {}, other);
    editor.run("open");
    QVERIFY(!seen.refused);
    QCOMPARE(editor.window->currentPath(), QDir::toNativeSeparators(other));
    QCOMPARE(editor.window->table().entryCount(), 2);
}

void TestQtDialogs::changePathTakesANewName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a new file") << "new.cfg";
    QTest::newRow("an existing file") << "particle.cfg";
}

void TestQtDialogs::changePathTakesANewName()
{
    QFETCH(QString, name);
    Editor editor;
    const QString target = editor.dir.filePath(name);
    FileDialogSeen seen;
    typeIntoFileDialog(editor, seen, target);
    editor.run("change");

    QVERIFY(seen.shown);
    QVERIFY2(!seen.refused, qPrintable(seen.warning));
    QVERIFY2(seen.warning.isEmpty(), qPrintable(seen.warning)); // nothing is written, so no overwrite question
    QCOMPARE(editor.window->currentPath(), QDir::toNativeSeparators(target));
    QCOMPARE(editor.window->table().entryCount(), 2);
    // Changing the path must not touch the disk: "new.cfg" must still be missing afterwards, while
    // "particle.cfg" exists because Editor put it there.
    QCOMPARE(QFile::exists(target), name == QLatin1String("particle.cfg"));
}

void TestQtDialogs::dialogsStartInTheFileFolder_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Öffnen") << "open";
    QTest::newRow("Pfad ändern") << "change";
    QTest::newRow("Speichern unter") << "saveas";
}

void TestQtDialogs::dialogsStartInTheFileFolder()
{
    QFETCH(QString, command);
    Editor editor;
    // The file's folder is not where the program runs.
    QVERIFY(QDir(editor.dir.path()).canonicalPath() != QDir::current().canonicalPath());

    FileDialogSeen seen;
    typeIntoFileDialog(editor, seen, QString()); // an empty name confirms nothing
    editor.run(qPrintable(command));
    QVERIFY(seen.shown);
    QCOMPARE(seen.folder, QDir(editor.dir.path()).canonicalPath());

    // A path whose folder is gone leaves the choice to Qt.
    editor.window->findChild<QLineEdit *>(QStringLiteral("Pfad"))->setText(editor.dir.filePath("gone/particle.cfg"));
    typeIntoFileDialog(editor, seen = {}, QString());
    editor.run(qPrintable(command));
    QVERIFY(seen.shown);
    QVERIFY(QDir(seen.folder).exists());
}

// The suffix is added where the chosen filter implies one and the typed name has none. So "neu"
// becomes "neu.cfg" under both cfg filters, "neu.txt" keeps its own suffix, and "neu" stays bare
// under "Alle Dateien".
void TestQtDialogs::saveAsAddsTheSuffix_data()
{
    QTest::addColumn<QString>("filter"); // chosen in the dialog
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");

    QTest::newRow("CFG-Dateien") << "CFG-Dateien" << "neu" << "neu.cfg";
    QTest::newRow("CFG-Dateien, own suffix") << "CFG-Dateien" << "neu.txt" << "neu.txt";
    QTest::newRow("Particle.cfg") << "Particle.cfg" << "neu" << "neu.cfg";
    QTest::newRow("Alle Dateien") << "Alle Dateien" << "neu" << "neu";
}

void TestQtDialogs::saveAsAddsTheSuffix()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);

    Editor editor;
    // The dialog gets its filter from "Öffnen"; cancelled, that changes nothing else.
    FileDialogSeen seen;
    typeIntoFileDialog(editor, seen, QString());
    editor.run("open");
    QVERIFY(seen.shown);

    typeIntoFileDialog(editor, seen = {}, typed, filter);
    editor.run("saveas");
    QVERIFY(seen.shown);
    QVERIFY(!seen.refused);
    const QString target = editor.dir.filePath(written);
    QCOMPARE(editor.window->currentPath(), QDir::toNativeSeparators(target));
    // The fixture's second entry on a line of its own, with CR LF before it and a tab after its
    // name, shows that the table was written and not just an empty file.
    QVERIFY(readAll(target).contains("\r\nSECOND_FX\t"));
}

// Escape and the close button mean the same: the window stays open and the file stays as it was.
// Nein closes without saving.
void TestQtDialogs::closeQuestion_data()
{
    QTest::addColumn<QString>("press"); // a button's text, "Escape" or "close"
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");

    QTest::newRow("Ja") << "Ja" << true << true;
    QTest::newRow("Nein") << "Nein" << true << false;
    QTest::newRow("Escape") << "Escape" << false << false;
    QTest::newRow("close button") << "close" << false << false;
}

void TestQtDialogs::closeQuestion()
{
    QFETCH(QString, press);
    QFETCH(bool, closed);
    QFETCH(bool, saved);

    Editor editor;
    const QByteArray before = readAll(editor.path);
    auto *field = editor.window->findChild<QLineEdit *>(QStringLiteral("dat(8)"));
    field->selectAll();
    // Typed keys replace the selected text and emit textEdited as a user's would, which setText
    // does not.
    QTest::keyClicks(field, "7");

    // An empty `backupAsked` after the call proves that the second question did not come, which is
    // what every row but Ja expects.
    QString asked, backupAsked;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        asked = box->text();
        if (press == QLatin1String("Escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (press == QLatin1String("close"))
            box->close();
        // Ja goes on to the backup question; no backup this time.
        if (press == QLatin1String("Ja"))
            whenShown<QMessageBox>([&backupAsked](QMessageBox *backup) {
                backupAsked = backup->windowTitle();
                backup->button(QMessageBox::No)->click();
            }, editor.window.get());
        // "Escape" and "close" match no button text, so this loop acts for Ja and Nein alone. The
        // click ends this box before the wait for the backup question gets its first tick, so that
        // wait cannot meet this box again.
        for (QAbstractButton *button : box->buttons())
            if (button->text() == press)
                button->click();
    }, editor.window.get());
    // Blocks through one or both questions, then tells whether the window accepted being closed.
    QCOMPARE(editor.window->close(), closed);

    QCOMPARE(asked, QStringLiteral("Möchten Sie alle Änderungen speichern ?"));
    QCOMPARE(editor.window->isVisible(), !closed);
    QCOMPARE(backupAsked, saved ? QStringLiteral("Achtung") : QString());
    const QByteArray after = readAll(editor.path);
    QCOMPARE(after != before, saved);
    if (saved)
        QVERIFY(after.contains("\r\nFIRST_FX\t"));
    // The backup question is answered with No, so even the saving row must leave no ".orig" file.
    QVERIFY(!QFile::exists(editor.path + ".orig"));
}

void TestQtDialogs::fileDialogsSayWhatTheyDo_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("button"); // the one that takes the name

    // Qt's own German texts, but for "Pfad ändern", which opens nothing.
    QTest::newRow("Öffnen") << "open" << "Öffnen" << "&Öffnen";
    // This dialog reads and writes no file, so its button must not promise to open one.
    QTest::newRow("Pfad ändern") << "change" << "Pfad ändern" << "Übernehmen";
    QTest::newRow("Speichern unter") << "saveas" << "Speichern unter" << "S&peichern";
}

void TestQtDialogs::fileDialogsSayWhatTheyDo()
{
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(QString, button);

    QVERIFY(installGermanQtTranslation());
    // Loaded through the path box, with no dialog before.
    Editor editor;
    QString seenTitle;
    QStringList seenButtons, filters;
    QString selectedFilter;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        seenTitle = dialog->windowTitle();
        for (const QAbstractButton *b : dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->buttons())
            seenButtons.append(b->text());
        filters = dialog->nameFilters();
        selectedFilter = dialog->selectedNameFilter();
        QTest::keyClick(dialog, Qt::Key_Escape);
    }, editor.window.get());
    editor.run(qPrintable(command));

    QCOMPARE(seenTitle, title);
    QVERIFY2(seenButtons.contains(button), qPrintable(seenButtons.join(" | ")));
    // The search leaves out the first letter, so it matches "Öffnen" as well as "öffnen". Such a
    // button is allowed for the "open" command alone.
    QVERIFY2(seenButtons.filter(QStringLiteral("ffnen")).isEmpty() || command == QLatin1String("open"),
             qPrintable(seenButtons.join(" | ")));
    QCOMPARE(filters, QStringList({"Particle.cfg (particle.cfg)", "CFG-Dateien (*.cfg)", "Alle Dateien (*)"}));
    QCOMPARE(selectedFilter, QStringLiteral("Particle.cfg (particle.cfg)"));
}

void TestQtDialogs::saveAsRightAfterGoAddsTheSuffix()
{
    // The file was typed into the path box; no dialog gave a filter before.
    Editor editor;
    FileDialogSeen seen;
    // The bare name is resolved against the folder the dialog starts in. The file must therefore
    // land beside the loaded one, which also relies on the dialog starting there.
    typeIntoFileDialog(editor, seen, QStringLiteral("neu"));
    editor.run("saveas");
    QVERIFY(seen.shown);
    QVERIFY(!seen.refused);
    const QString target = editor.dir.filePath(QStringLiteral("neu.cfg"));
    QCOMPARE(editor.window->currentPath(), QDir::toNativeSeparators(target));
    QVERIFY(readAll(target).contains("\r\nSECOND_FX\t"));
}

void TestQtDialogs::colourDialog_data()
{
    QTest::addColumn<bool>("ok");

    QTest::newRow("OK") << true;
    QTest::newRow("Abbrechen") << false;
}

// Qt's colour dialog, in German, starts at the swatch's colour; the colour
// typed into it lands as the three values on OK, and nothing changes on Abbrechen.
void TestQtDialogs::colourDialog()
{
    QFETCH(bool, ok);

    QVERIFY(installGermanQtTranslation());
    Editor editor;
    const ParticleTable &table = editor.window->table();
    // Slots count from 1 and columns from 0. Columns 4, 5 and 6 of the first entry hold red, green
    // and blue of the colour under test.
    QCOMPARE(table.value(1, 4), 255.0); // FIRST_FX fades to 255, 0, 0
    QString title;
    QStringList buttons;
    QColor initial;
    whenShown<QColorDialog>([&](QColorDialog *dialog) {
        title = dialog->windowTitle();
        initial = dialog->currentColor();
        for (QAbstractButton *button : dialog->findChild<QDialogButtonBox *>()->buttons())
            buttons.append(button->text());
        // The colour's HTML form, the one line of text that is no spin box's.
        for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
            if (!qobject_cast<QAbstractSpinBox *>(edit->parentWidget())) {
                // The hex pairs 0a, 14 and 1e are 10, 20 and 30, the values expected after OK. The
                // text is typed in both rows, so the Abbrechen row shows that a changed colour is
                // dropped.
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QStringLiteral("#0a141e"));
            }
        if (ok)
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    }, editor.window.get());
    // The click opens the modal dialog and returns after it has closed, so the checks below see
    // the finished state.
    QTest::mouseClick(editor.window->findChild<ColourSwatch *>(QStringLiteral("Zielfarbe")), Qt::LeftButton);

    QCOMPARE(title, QStringLiteral("Farbe wählen: Fade Destination Color"));
    QVERIFY2(buttons.contains(QStringLiteral("Abbrechen")), qPrintable(buttons.join(QLatin1Char(','))));
    QCOMPARE(initial, QColor(255, 0, 0));
    const QList<double> expected = ok ? QList<double>{10, 20, 30} : QList<double>{255, 0, 0};
    // The extra parentheses keep the commas of the braced list inside one macro argument.
    QCOMPARE((QList<double>{table.value(1, 4), table.value(1, 5), table.value(1, 6)}), expected);
    QCOMPARE(editor.window->document().isModified(), ok);
    // The field must follow the table: it shows column 6, the blue part, which is 30 after OK and
    // still 0 after Abbrechen.
    QCOMPARE(editor.window->findChild<QLineEdit *>(QStringLiteral("dat(6)"))->text(), ok ? "30" : "0");
}

// Widgets need a QApplication, which this main function creates. The moc output is included
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
