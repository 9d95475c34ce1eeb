/*
 * Drives the editor's real window with key presses and clicks and checks what the fields, the
 * table behind them, the title and the file on disk hold afterwards. init() builds a fresh folder,
 * a set of fake dialogs and a window for every test or data row, and cleanup() takes them down in
 * the order their references demand. The fake dialogs hand out answers and file names queued
 * beforehand and record each question, so a test queues its answers first, triggers the command
 * next and reads the record last. Some tests put up real message boxes instead, answered by a
 * timer, and a few start another process or limit this one.
 */
#include "childprocess.h"
#include "columns.h"
#include "fakedialogs.h"
#include "gamecheck.h"
#include "layout.h"
#include "mainwindow.h"
#include "numberforms.h"
#include "particlefile.h"
#include "qtdialogs.h"
#include "texts.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace morvella;
using Answer = Dialogs::Answer;

namespace {

// Whether Qt can load the platform plugin `name` (such as "offscreen").
bool hasPlatformPlugin(const QString &name)
{
    // A plugin's file name carries a prefix and an ending that differ by platform, so the name is
    // looked for anywhere in it. The first folder with a match is enough.
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        if (!QDir(folder + QStringLiteral("/platforms")).entryList({QStringLiteral("*") + name + QStringLiteral("*")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

} // namespace

// One object serves the whole run, but the three pointers at its end are renewed for each test, so
// nothing a test does to its window or folder reaches the next.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() by name around each test function, and around each row
    // where there is a table, which is why the tests can count on an empty window at the start.
    void init();
    void cleanup();

    // A slot with _data at the end fills the table for the slot of the same name; renaming one
    // without the other would leave the test without its rows.
    void controls_data();
    void controls();
    void fieldsAndLabels_data();
    void fieldsAndLabels();
    void everythingFitsInTheWindow();
    void menu();
    void tabOrder();
    void windowFrame();
    void infoWindow();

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

    void goWithTheHintText();
    void goWithATypedPath();
    void failedLoadStaysVisible();
    void saveAfterAPartialLoad_data();
    void saveAfterAPartialLoad();
    void partialLoadGuardEnds_data();
    void partialLoadGuardEnds();
    void partialSaveInARealMessageBox_data();
    void partialSaveInARealMessageBox();
    void open();
    void cancelledDialogsChangeNothing_data();
    void cancelledDialogsChangeNothing();
    void changePathThenSave();
    void saveAs();
    void quitWithoutQuestion();
    void closeAsksToSave_data();
    void closeAsksToSave();
    void failedSaveOnCloseKeepsTheWindow();
    void fileFilter();

    void keysRunGo_data();
    void keysRunGo();
    void keyboardOpensTheMenu_data();
    void keyboardOpensTheMenu();
    void escapeClosesTheInfoWindow();
    void accessibleNames_data();
    void accessibleNames();
    void labelsAreBuddiesOfTheirFields();
    void windowTopLeftStaysOnTheScreen();
    void placeOnScreen_data();
    void placeOnScreen();
    void windowOnScaledScreens_data();
    void windowOnScaledScreens();
    void fileDialogsStartInTheFileFolder_data();
    void fileDialogsStartInTheFileFolder();
    void onlyOpenNeedsAnExistingFile();
    void unansweredCloseQuestionKeepsTheWindow();
    void failedSaveKeepsTheFile_data();
    void failedSaveKeepsTheFile();
    void goWithWhatIsNoFile_data();
    void goWithWhatIsNoFile();
    void gameFindingsMarkTheirFields();
    void gameMarksInLightAndDarkPalettes_data();
    void gameMarksInLightAndDarkPalettes();
    void everyFieldSaysWhatTheGameDoes();
    void listMarksEntriesWithFindings();
    void saveAsksBeforeAGameError_data();
    void saveAsksBeforeAGameError();
    void gameErrorQuestionInARealMessageBox();
    void fileFindingsWindow();
    void wholeWindowOnTheScreen();
    void fittingScale_data();
    void fittingScale();
    void pastedPaths_data();
    void pastedPaths();
    void chosenPathsShowTheSystemsSeparators();
    void pastedValues_data();
    void pastedValues();
    void dialogsSayWhatTheyDo();

    void changedValuesAreMarked_data();
    void changedValuesAreMarked();
    void changedEntriesAreMarkedInTheList();
    void loadAsksBeforeDroppingEdits_data();
    void loadAsksBeforeDroppingEdits();
    void discardQuestionInARealMessageBox_data();
    void discardQuestionInARealMessageBox();
    void undoAfterAReset_data();
    void undoAfterAReset();
    void saveOverWhatWasNotRead_data();
    void saveOverWhatWasNotRead();
    void saveOverAnUnreadableFile();
    void twoReturnsAtTheCloseQuestion();

private:
    // Finds a control by its object name and class. A missing name gives a warning and null, so a
    // test that goes on to use the pointer stops with the name in its log just before.
    template<typename T>
    T *child(const QString &name) const
    {
        T *found = m_window->findChild<T *>(name);
        if (!found)
            qWarning("no control named %s", qPrintable(name));
        return found;
    }
    // The fields are named dat(0) to dat(39), by their column in the table.
    QLineEdit *field(int column) const { return child<QLineEdit>(QStringLiteral("dat(%1)").arg(column)); }
    QAction *action(const char *name) const { return child<QAction>(QString::fromLatin1(name)); }
    void load(const QString &path);
    QString copyFixture(const char *name) const;

    // The window is built with a reference to the dialogs, so they are declared before it and
    // outlive it when the members are destroyed in reverse order.
    std::unique_ptr<FakeDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Turns a rectangle in twips into pixels at 15 twips to the pixel, the ratio at 96 dots per inch.
// Adding 7 before the division rounds to the nearest pixel: 265 gives 272 / 15 = 18, where plain
// division would give 17. Meant for numbers from zero up, as integer division rounds towards zero.
static QRect px(int left, int top, int width, int height)
{
    const auto p = [](int twips) { return (twips + 7) / 15; };
    return QRect(p(left), p(top), p(width), p(height));
}

// The out-of-range hint that opens a field's tooltip, or nothing; the game's
// help for the number follows it.
static QString rangeHint(const QLineEdit *field)
{
    // The hint is the tooltip's first line when there is one. A field without it starts with some
    // other text, which must not be taken for a hint, hence the check of the first word.
    const QString first = field->toolTip().section(QLatin1Char('\n'), 0, 0);
    return first.startsWith(QStringLiteral("Außerhalb")) ? first : QString();
}

// A file that cannot be opened gives the same empty result as an empty one, so tests that care
// about the difference also ask QFile::exists().
static QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The window has to be on screen before keys and clicks are sent to it, so each test starts after
// it has been exposed.
void TestMainWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_dialogs = std::make_unique<FakeDialogs>();
    m_window = std::make_unique<MainWindow>(*m_dialogs);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// The window goes first, since it refers to the dialogs, and the folder last. The deferred deletes
// are sent by hand because no event loop runs here; without that, a window closed through
// deleteLater() would still be counted as left over.
void TestMainWindow::cleanup()
{
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Catches a test, or the editor itself, that leaves a top-level window behind; such a window
    // could take the focus in later tests.
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a window was left over");
    m_dialogs.reset();
    m_dir.reset();
}

// Copies a fixture into the test's own folder, so that saving does not touch the original. Copying
// takes over the permissions, and a source tree may be read-only, so the copy is made writable.
// Returns the path even if the copy failed; the load that follows then shows it.
QString TestMainWindow::copyFixture(const char *name) const
{
    const QString path = m_dir->filePath(QString::fromLatin1(name));
    QFile::copy(QStringLiteral(MORVELLA_FIXTURES "/") + QString::fromLatin1(name), path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

// Loads a file as a user would: types the path over the old one and clicks Go. With changed values
// in the table this puts up the question about losing them, so a test with edits has to queue an
// answer first.
void TestMainWindow::load(const QString &path)
{
    QLineEdit *box = child<QLineEdit>("Pfad");
    box->selectAll();
    QTest::keyClicks(box, path);
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
}

// Expected geometry counts from the parent's corner, as QWidget::geometry() does: the frames from
// the window's inner area, the three legend labels from inside Frame14.
void TestMainWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Nameindex") << "Nameindex" << px(120, 120, 3135, 315) << QString();
    QTest::newRow("Pfad") << "Pfad" << px(3360, 120, 6375, 285) << "GTA Vice City CFG-File (/data/particle.cfg)";
    QTest::newRow("Command3") << "Command3" << px(9720, 120, 375, 300) << "Go";

    const struct
    {
        int left, top, width, height;
        const char *caption;
    } frames[] = {
        {120, 600, 2295, 1455, "Render Coluring :"},
        {120, 2160, 2295, 735, "Color Variation :"},
        {120, 3000, 2295, 1575, "Fade Destination Color :"},
        {120, 4680, 2295, 735, "Color Fade Time :"},
        {2520, 3960, 3735, 1215, "Radius :"},
        {2520, 600, 3735, 1695, "Color \"Fade-to-Black\" Options :"},
        {2520, 2400, 3735, 1455, "Fade Alpha Options :"},
        {3720, 7200, 6375, 1455, "\"Z Rotation\" options :"},
        {6360, 2400, 3735, 1455, "Animations :"},
        {120, 5520, 3735, 1575, "Motion :"},
        {6360, 3960, 3735, 735, "Particles :"},
        {120, 7200, 3495, 2535, "Errors :"},
        {6360, 600, 3735, 1815, "Quality :"},
        {3960, 5280, 6135, 1815, "Flags :"},
    };
    // Index k stands for Frame k + 1, so the order of the rows above is part of the data. The
    // bound 14 has to grow with the table.
    for (int k = 0; k < 14; ++k) {
        const auto &f = frames[k];
        const QString name = QStringLiteral("Frame%1").arg(k + 1);
        QTest::newRow(qPrintable(name)) << name << px(f.left, f.top, f.width, f.height) << f.caption;
    }

    QTest::newRow("Label2") << "Label2" << px(120, 720, 1455, 855)
                            << "1=ZCHECK_FIRST, 2=ZCHECK_STEP, 4=DRAW_OPAQUE, 8=SCREEN_TRAIL";
    QTest::newRow("Label3") << "Label3" << px(1920, 720, 1575, 975)
                            << "16=SPEED_TRAIL, 32=RAND_VERT_V, 64=CYCLE_ANIM, 128=DRAW_DARK, 256=VERT_TRAIL";
    QTest::newRow("Label4") << "Label4" << px(3720, 720, 2295, 855)
                            << "1024=DRAWTOP2D, 2048=CLIPOUT2D, 4096=ZCHECK_BUMP, 8192=ZCHECK_BUMP_FIRST";
    QTest::newRow("Line1(0)") << "Line1(0)" << QRect(120, 48, 1, 64) << QString();
    QTest::newRow("Line1(1)") << "Line1(1)" << QRect(240, 48, 1, 64) << QString();
}

// The class of the widget tells where its caption is found. A control that is none of the four
// classes, such as the combo box Nameindex, has just its rectangle checked.
void TestMainWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(QString, caption);

    QWidget *control = child<QWidget>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), rect);
    if (auto *box = qobject_cast<QLineEdit *>(control))
        QCOMPARE(box->text(), caption);
    else if (auto *button = qobject_cast<QPushButton *>(control))
        QCOMPARE(button->text(), caption);
    else if (auto *frame = qobject_cast<QGroupBox *>(control))
        QCOMPARE(frame->title(), caption);
    else if (auto *label = qobject_cast<QLabel *>(control)) {
        QCOMPARE(label->text(), caption);
        // Masking leaves the horizontal part of the alignment; the vertical part is not tested.
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QVERIFY(label->wordWrap());
        QCOMPARE(label->parentWidget()->objectName(), QStringLiteral("Frame14"));
    }
}

// The row's position is the column number of the field. Label numbers jump: column 1 has
// Label1(2), column 2 has Label1(1). The frame, place and caption come from the row as a whole, so
// rows may not be swapped.
void TestMainWindow::fieldsAndLabels_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QRect>("field");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QRect>("labelRect");
    QTest::addColumn<QString>("caption");

    const struct
    {
        int frame, x, y;
        const char *label;
        int lx, ly, lw, lh;
        const char *caption;
    } rows[] = {
        {1, 840, 240, "Label1(0)", 240, 300, 495, 255, "R :"},
        {1, 840, 600, "Label1(2)", 120, 660, 615, 255, "G :"},
        {1, 840, 960, "Label1(1)", 240, 1020, 495, 255, "B :"},
        {2, 840, 240, "Label1(3)", 240, 300, 495, 255, "In % :"},
        {3, 840, 240, "Label1(4)", 240, 300, 495, 255, "R :"},
        {3, 840, 600, "Label1(6)", 240, 660, 495, 255, "G :"},
        {3, 840, 960, "Label1(5)", 240, 1020, 495, 255, "B :"},
        {4, 840, 240, "Label1(7)", 240, 265, 495, 255, "Time :"},
        {5, 2280, 240, "Label1(9)", 1080, 300, 1095, 375, "Initial Radius :"},
        {5, 2280, 600, "Label1(8)", 960, 660, 1215, 255, "Expansion Rate :"},
        {6, 2280, 240, "Label1(10)", 720, 300, 1455, 255, "Initial Intensity :"},
        {6, 2280, 720, "Label1(12)", 120, 600, 2055, 495, "Fade Time (time between fade steps in frames) :"},
        {6, 2280, 1080, "Label1(11)", 840, 1150, 1335, 255, "Fade Amount :"},
        {7, 2280, 240, "Label1(13)", 1080, 240, 1095, 255, "Initial Intensity :"},
        {7, 2280, 600, "Label1(15)", 1080, 660, 1095, 255, "Fade Time :"},
        {7, 2280, 960, "Label1(14)", 1080, 1020, 1095, 255, "Fade Amount :"},
        {8, 1680, 240, "Label1(16)", 600, 300, 975, 255, "Initial Angle :"},
        {8, 1680, 600, "Label1(18)", 480, 660, 1095, 255, "Change Time :"},
        {8, 1680, 960, "Label1(17)", 120, 1020, 1455, 255, "Angle Change Am. :"},
        {8, 4800, 240, "Label1(19)", 3000, 300, 1695, 255, "Initial Z Radius :"},
        {8, 4800, 600, "Label1(21)", 3000, 660, 1695, 255, "Change Time :"},
        {8, 4800, 960, "Label1(20)", 3000, 1020, 1695, 255, "Z Radius Change Am. :"},
        {9, 2280, 240, "Label1(22)", 480, 300, 1695, 255, "Animation Speed :"},
        {9, 2280, 600, "Label1(24)", 480, 660, 1695, 255, "Start Animation Frame :"},
        {9, 2280, 960, "Label1(23)", 480, 1020, 1695, 255, "Final Animation Frame :"},
        {10, 2280, 240, "Label1(25)", 720, 300, 1455, 255, "Rotation Speed :"},
        {10, 2280, 600, "Label1(27)", 240, 660, 1935, 255, "Gravitational Acceleration :"},
        {10, 2280, 960, "Label1(26)", 120, 1020, 2055, 255, "Drag/Friction Decceleration :"},
        {11, 2280, 240, "Label1(28)", 120, 300, 2055, 255, "Default Life-Span of Particle :"},
        {12, 2040, 240, "Label1(29)", 120, 300, 1695, 255, "Position Random Error :"},
        {12, 2040, 600, "Label1(31)", 120, 660, 1695, 255, "Velocity Random Error :"},
        // Each caption of these four stands on the row of the field whose value it names.
        {12, 2040, 960, "Label1(30)", 120, 1020, 1695, 255, "Expansion Rate Error :"},
        {12, 2040, 1320, "Label1(32)", 360, 1380, 1455, 255, "Rotation Rate Error :"},
        {12, 2040, 1680, "Label1(34)", 120, 1740, 1695, 255, "Life-Span Error Shape :"},
        {12, 2040, 2040, "Label1(33)", 120, 2100, 1695, 255, "Trail Length Multiplier :"},
        {13, 2280, 240, "Label1(35)", 120, 300, 2055, 255, "Stretch value of texture in X :"},
        {13, 2280, 600, "Label1(37)", 120, 660, 2055, 255, "Stretch value of texture in Y :"},
        {13, 2280, 960, "Label1(36)", 1080, 1020, 1095, 255, "Wind factor :"},
        {13, 2280, 1320, "Label1(38)", 480, 1380, 1695, 255, "Particle Create Range :"},
        {14, 720, 240, "Label5", 120, 300, 615, 255, "Value :"},
    };
    // Every field has the same size, 1215 x 375 twips or 81 x 25 pixels, so it is given here once
    // and not in the table.
    for (int column = 0; column < 40; ++column) {
        const auto &r = rows[column];
        QTest::addRow("%d", column) << column << QStringLiteral("Frame%1").arg(r.frame) << px(r.x, r.y, 1215, 375)
                                    << r.label << px(r.lx, r.ly, r.lw, r.lh) << r.caption;
    }
}

void TestMainWindow::fieldsAndLabels()
{
    QFETCH(int, column);
    QFETCH(QString, frame);
    QFETCH(QRect, field);
    QFETCH(QString, label);
    QFETCH(QRect, labelRect);
    QFETCH(QString, caption);

    // The rectangle fetched above hides the method of the same name, so the call needs this->.
    QLineEdit *box = this->field(column);
    QVERIFY(box);
    QCOMPARE(box->parentWidget()->objectName(), frame);
    QCOMPARE(box->geometry(), field);
    // No file is loaded in this test, and a field without an entry shows nothing, not a zero.
    QVERIFY(box->text().isEmpty());

    QLabel *text = child<QLabel>(label);
    QVERIFY(text);
    QCOMPARE(text->parentWidget()->objectName(), frame);
    QCOMPARE(text->geometry(), labelRect);
    QCOMPARE(text->text(), caption);
    // Column 39, the flags value, has the one caption aligned to the left.
    QCOMPARE(text->alignment() & Qt::AlignHorizontal_Mask, column == 39 ? Qt::AlignLeft : Qt::AlignRight);
    // On the field's row, to its left.
    QVERIFY(text->geometry().left() < field.left() && text->geometry().right() <= field.left());
    // Compares the label's middle with the field's height, since the tops often differ. In column
    // 11 the label covers pixels 40 to 72 with its middle at 56, and the field covers 48 to 72.
    QVERIFY(text->geometry().center().y() >= field.top() && text->geometry().center().y() <= field.bottom());
}

// Looks for anything cut off, at whatever scale the window has: controls outside the window or
// their parent, labels whose wrapped text needs more room than they have, and frame titles wider
// than the frame. windowOnScaledScreens() runs it again in a child process on small screens.
void TestMainWindow::everythingFitsInTheWindow()
{
    const QRect client = m_window->centralWidget()->rect();
    auto controls = m_window->centralWidget()->findChildren<QWidget *>();
    // Only the editor's own controls; Qt's inner parts of a combo box or line edit have no name.
    controls.removeIf([](const QWidget *w) { return w->objectName().isEmpty() || w->objectName().startsWith("qt_"); });
    // Guards the loop below against passing because the search found next to nothing.
    QVERIFY(controls.size() > 100);
    for (const QWidget *control : controls) {
        const QRect inWindow(control->mapTo(m_window->centralWidget(), QPoint(0, 0)), control->size());
        // The first check uses the place in the whole window, the second the place within the
        // parent. Both are needed: a control can lie inside the window and still be clipped by its
        // frame.
        QVERIFY2(client.contains(inWindow), qPrintable(control->objectName()));
        QVERIFY2(control->parentWidget()->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }
    for (const QLabel *label : m_window->centralWidget()->findChildren<QLabel *>()) {
        // The text is laid out in the label's real width but with 10000 pixels of height, so the
        // result tells how tall the wrapped text would like to be.
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap,
                                                               label->text());
        QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                 qPrintable(label->objectName() + " is cut off"));
    }
    for (const QGroupBox *frame : m_window->centralWidget()->findChildren<QGroupBox *>())
        QVERIFY2(frame->fontMetrics().horizontalAdvance(frame->title()) < frame->width(),
                 qPrintable(frame->objectName()));
}

// Compares the menu bar and the first menu with two tables, item by item in the order shown,
// including the blank items and whether each can be chosen.
void TestMainWindow::menu()
{
    const struct
    {
        const char *name;
        const char *text;
        bool enabled;
    } bar[] = {{"Datei", "Datei", true}, {"change", "Pfad ändern", true}, {"nix2", "", false},
               {"nn", "", true}, {"info", "Info", true}, {"befunde", "Befunde (0)", false}},
      file[] = {{"open", "Öffnen", true},
                {"speichern", "Speichern", true},
                {"saveas", "Speichern unter", true},
                {"nix", "", false},
                {"end", "Beenden", true}};

    // The table arrives as a reference to an array, so std::size() knows its length. A failed
    // check inside leaves the lambda and not the test, so a wrong menu bar is reported and the
    // first menu is still compared.
    const auto check = [](const QList<QAction *> &actions, const auto &expected) {
        QCOMPARE(actions.size(), qsizetype(std::size(expected)));
        for (size_t k = 0; k < std::size(expected); ++k) {
            QAction *a = actions[qsizetype(k)];
            // Items that open a menu are recognised by the menu's object name.
            const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
            QCOMPARE(name, QString::fromLatin1(expected[k].name));
            QCOMPARE(a->text(), QString::fromUtf8(expected[k].text));
            QCOMPARE(a->isEnabled(), expected[k].enabled);
            QVERIFY(a->shortcut().isEmpty());
            QVERIFY(!a->text().contains(QLatin1Char('&')));
        }
    };
    const QList<QAction *> top = m_window->menuBar()->actions();
    check(top, bar);
    QVERIFY(top.first()->menu());
    check(top.first()->menu()->actions(), file);

    // The blank item that is enabled does nothing when chosen.
    const QString caption = m_window->windowTitle();
    action("nn")->trigger();
    QCOMPARE(m_window->windowTitle(), caption);
    // Neither a question nor a file dialog was recorded, so the item did not quietly start a
    // command.
    QVERIFY(m_dialogs->asked.isEmpty() && m_dialogs->fileRequests.isEmpty());
}

// Works the expected order out from the frames' titles and the places of their fields, then walks
// it with Tab forwards and Shift+Tab backwards. The layout table of the order is checked
// separately at the end.
void TestMainWindow::tabOrder()
{
    // As the window reads: the top row, then the frames down the left column,
    // the middle one with the wide frames below it, and the right one.
    const QStringList frames = {"Render Coluring :", "Color Variation :", "Fade Destination Color :",
                                "Color Fade Time :", "Motion :", "Errors :",
                                "Color \"Fade-to-Black\" Options :", "Fade Alpha Options :", "Radius :", "Flags :",
                                "\"Z Rotation\" options :",
                                "Quality :", "Animations :", "Particles :"};
    QStringList expected = {"Pfad", "Command3", "Nameindex"};
    for (const QString &title : frames) {
        QList<QLineEdit *> inFrame;
        for (QGroupBox *frame : m_window->findChildren<QGroupBox *>())
            if (frame->title() == title)
                inFrame = frame->findChildren<QLineEdit *>(QRegularExpression("^dat"));
        // A title that matches no frame would silently shorten the expected list, so it fails here
        // with its name.
        QVERIFY2(!inFrame.isEmpty(), qPrintable(title));
        // Top to bottom, the left half of a two-column frame first.
        std::sort(inFrame.begin(), inFrame.end(), [](const QLineEdit *a, const QLineEdit *b) {
            return std::pair(a->x(), a->y()) < std::pair(b->x(), b->y());
        });
        for (const QLineEdit *f : inFrame)
            expected.append(f->objectName());
    }
    // The three controls of the top row and 40 fields.
    QCOMPARE(expected.size(), 43);

    // With the real Tab key, from the path box round to it again, and back with Shift+Tab.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    child<QLineEdit>("Pfad")->setFocus();
    QStringList order;
    // The focus is noted before Tab is pressed, so the list starts with the path box; after 43
    // presses the focus must be back there.
    for (int step = 0; step < expected.size(); ++step) {
        order.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order, expected);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Pfad"));
    QStringList back;
    // Here the key comes first and the name is put at the front. The first press goes from the
    // path box to the last field, the final one returns to the path box, and the list ends up in
    // forward order.
    for (int step = 0; step < expected.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back.prepend(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(back, expected);

    // The table names every field once.
    QList<int> columns(layout::kTabOrder.begin(), layout::kTabOrder.end());
    // Sorted, the table has to read 0, 1, 2 and so on to 39: a column named twice would push out
    // another and show up as a mismatch.
    std::sort(columns.begin(), columns.end());
    for (int column = 0; column < 40; ++column)
        QCOMPARE(columns[column], column);
}

// The window has a title bar and a close button but none to minimise or maximise it.
void TestMainWindow::windowFrame()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("dat"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1"));
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(m_window->windowType(), Qt::Window);
    // A smallest size equal to the largest fixes the window's size, whatever it is on this screen;
    // the next check then expects the size as drawn.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QCOMPARE(m_window->centralWidget()->size(), QSize(679, 656));
    QVERIFY(!m_window->windowIcon().isNull());
}

// Finds the info window among the program's top-level windows by its object name, as it is not
// looked for among the editor's children. Hidden ones do not count, so null also means that it is
// not on show.
static QLabel *shownInfoWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Form1") && w->isVisible())
            return qobject_cast<QLabel *>(w);
    return nullptr;
}

// Opens the info window twice: the first goes with a click on it, the second with the editor.
void TestMainWindow::infoWindow()
{
    QVERIFY(!shownInfoWindow());
    action("info")->trigger();
    // The QPointer becomes null when the label is destroyed, so the checks further down prove
    // deletion and not mere hiding.
    QPointer<QLabel> info = shownInfoWindow();
    QVERIFY(info);
    QVERIFY(QTest::qWaitForWindowExposed(info));
    QVERIFY(info->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(info->size(), QSize(425, 169));
    QCOMPARE(info->pixmap().size(), QSize(425, 169));
    QVERIFY(!info->isModal());

    QTest::mouseClick(info, Qt::LeftButton, {}, QPoint(200, 80));
    // A deleteLater() waits for an event loop, and none runs between these lines, so the pending
    // deletes are sent here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!info);

    action("info")->trigger();
    info = shownInfoWindow();
    QVERIFY(info);
    // Ending the editor takes the info window with it.
    action("end")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!info);
}

// Rows for the check that runs while typing. It runs after every key, so a row's result can come
// from a rejected key in the middle: for "1.2.3" the second point turns "1.2." into "0", and the 3
// typed after it gives "03", which is 3. A value past the limit becomes 0, not the nearest limit:
// 256 in column 4 gives "0".
void TestMainWindow::typing_data()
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

// Types over the first value of the loaded entry and compares both the text and the number stored.
void TestMainWindow::typing()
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
    // Slot 0 belongs to no entry: entries count from 1. The edit must land in slot 1 and leave
    // slot 0 alone.
    QCOMPARE(m_window->table().value(0, column), 0.0);
}

// Follows a typed number through to the saved file: the field keeps the comma that was typed, the
// table holds 1.5 and the file gets a point.
void TestMainWindow::typedValueReachesTheFile()
{
    const QString path = copyFixture("two_entries.cfg");
    load(path);
    QLineEdit *box = field(8);
    box->selectAll();
    // Each string is the text expected so far, and its last character is the next key to press.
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

    // The copied file has no backup yet, so saving asks about one; No lets the save go on without
    // it.
    m_dialogs->answers = {Answer::No};
    action("speichern")->trigger();
    // The first entry stands on the fourth line of a saved file, so index 3. In the split line the
    // first number is at index 4 and the others follow at every second index, so column 8 is at 4
    // + 2 × 8 = 20.
    const QByteArrayList line = readAll(path).split('\n').value(3).trimmed().split('\t');
    QCOMPARE(line.value(0), QByteArray("FIRST_FX"));
    QCOMPARE(line.value(4 + 2 * 8), QByteArray("1.5"));
}

// Values outside the allowed range are shown and stored as the file has them, with a mark; the
// check that turns them into 0 belongs to typing. The second half moves to an entry without such
// values, where the marks have to go.
void TestMainWindow::selectingKeepsOutOfRangeValues()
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
    // Column 1 is within its range, so its text colour serves as the unmarked one.
    const QColor normal = field(1)->palette().color(QPalette::Text);
    for (const auto &e : expected) {
        QLineEdit *box = field(e.column);
        QCOMPARE(box->text(), QString::fromLatin1(e.shown));
        QCOMPARE(m_window->table().value(1, e.column), e.stored);
        QCOMPARE(rangeHint(box), QString::fromUtf8(e.hint));
        // The two sides are compared as booleans: the colour differs from the normal one exactly
        // where the row has a hint.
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
    // Showing another entry must not write the fields back into the first one, which still holds
    // its 300.
    QCOMPARE(m_window->table().value(1, 0), 300.0);
}

// Writes the bytes unchanged and returns the path, so that a call can stand inside load(). A
// failure is only logged, and the test then fails where it reads the file.
static QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

// An entry line of 40 values, 1 where `values` names no other.
static QByteArray entryLine(const QByteArray &name, const QMap<int, QByteArray> &values)
{
    QByteArray line = name;
    for (int column = 0; column < 40; ++column)
        line += '\t' + values.value(column, "1");
    return line + "\r\n";
}

// Each row edits a value at its end. A 0 after 300 makes 3000, still too large, so the field falls
// to "0"; a backspace in 128 leaves 12, which the range up to 100 allows and which therefore
// stays.
void TestMainWindow::outOfRangeValuesUntilEdited_data()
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
void TestMainWindow::outOfRangeValuesUntilEdited()
{
    QFETCH(int, column);
    QFETCH(QString, shown);
    QFETCH(QString, hint);
    QFETCH(QString, keys);
    QFETCH(QString, edited);
    QFETCH(double, stored);

    const QString path = writeFile(m_dir->filePath("particle.cfg"),
                                   "; splashes\r\n" + entryLine("WATER_SPLASH", {{0, "300"}, {3, "128"}, {28, "32000"}})
                                       + entryLine("CALM", {}));
    load(path);
    // What the field shows, its tooltip and what the table holds.
    const auto state = [&] {
        return QStringList{field(column)->text(), rangeHint(field(column)),
                           QString::number(m_window->table().value(1, column))};
    };
    const QStringList unchanged = {shown, hint, shown};
    QCOMPARE(state(), unchanged);
    // Has the fields filled again from the table, which must not count as typing: if it did, the
    // range check would turn 300 into 0.
    m_window->Anzeige_aktual();
    QCOMPARE(state(), unchanged);
    auto *names = child<QComboBox>("Nameindex");
    names->setFocus();
    QTest::keyClick(names, Qt::Key_Down);
    // The second entry has 1 in every column, which no range here refuses, so the hint has to be
    // gone in between.
    QVERIFY(rangeHint(field(column)).isEmpty());
    QTest::keyClick(names, Qt::Key_Up);
    QCOMPARE(state(), unchanged);

    m_dialogs->answers = {Answer::No};
    action("speichern")->trigger();
    // The saved file is read back with the program's own reader, so the comparison is of numbers
    // and not of how they are written.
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

// The first row uses a file in an earlier layout; the second builds one of about the size of the
// game's, with out-of-range values, several spellings of a number and blank lines between the
// blocks.
void TestMainWindow::lookingAtEveryEntryChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entries");

    QTest::newRow("earlier layout") << readAll(QStringLiteral(MORVELLA_FIXTURES "/old_layout.cfg")) << 4;

    // As large as the game's file, in blocks with the game's out-of-range values and the file's spellings.
    QByteArray text = ";  Erstellt mit Morvella V1.0\r\n\r\n;        visit me\r\n";
    for (int entry = 1; entry <= 90; ++entry) {
        QMap<int, QByteArray> values;
        // Gives each entry other numbers and every fourth column a trailing ".50": entry 1 has 3
        // in column 0 and 4.50 in column 1. The lines below then put in the out-of-range values at
        // intervals of 5, 7 and 11 entries, so that they meet in different combinations.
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
        // A blank line follows every tenth entry, in turn one with a blank and a tab and one that
        // is empty.
        if (entry % 10 == 0)
            text += entry % 20 == 0 ? "\r\n" : " \t\r\n";
    }
    text += ";\r\n;the end\r\n";
    QVERIFY(text.size() > 10'000 && text.size() < 30'000);
    QTest::newRow("game-sized, blank lines") << text << 90;
}

// Opening a file, looking at every entry and saving it unedited gives back
// every name and value.
void TestMainWindow::lookingAtEveryEntryChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, entries);

    const QString path = writeFile(m_dir->filePath("particle.cfg"), bytes);
    const QByteArray before = readAll(path);
    load(path);
    QCOMPARE(m_window->windowTitle(), texts::countCaption(entries));
    auto *names = child<QComboBox>("Nameindex");
    names->setFocus();
    // Down goes through the real selection of an entry, which refills the fields; if that wrote
    // anything back, the comparison at the end would find it. One press fewer than there are
    // entries, as the first is already shown.
    for (int entry = 1; entry < names->count(); ++entry)
        QTest::keyClick(names, Qt::Key_Down);
    QCOMPARE(names->currentIndex(), entries - 1);
    m_dialogs->answers = {Answer::No};
    action("speichern")->trigger();
    QCOMPARE(m_window->windowTitle(), texts::countCaption(entries));

    // Compares two readings, that of the bytes before and that of the file after, so changed
    // spacing or spelling is allowed and a changed name or number is not.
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

// The texts and numbers after each key, for values that are not yet numbers halfway. A lone "-" or
// "," has to stay in the field and counts as 0, otherwise -255 or ,5 could not be typed at all.
void TestMainWindow::typingKeyByKey_data()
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
    // The third digit takes -25 to -256, below the limit of -255, so both the text and the number
    // fall to 0.
    QTest::newRow("-256") << 12 << "-256" << T{"-", "-2", "-25", "0"} << V{0, -2, -25, 0};
    QTest::newRow("1.5") << 8 << "1.5" << T{"1", "1.", "1.5"} << V{1, 1, 1.5};
    QTest::newRow("0.005") << 8 << "0.005" << T{"0", "0.", "0.0", "0.00", "0.005"} << V{0, 0, 0, 0, 0.005};
    QTest::newRow(",5") << 8 << ",5" << T{",", ",5"} << V{0, 0.5};
    QTest::newRow("-,5") << 8 << "-,5" << T{"-", "-,", "-,5"} << V{0, 0, -0.5};
    QTest::newRow("1,5") << 8 << "1,5" << T{"1", "1,", "1,5"} << V{1, 1, 1.5};
    QTest::newRow("256") << 4 << "256" << T{"2", "25", "0"} << V{2, 25, 0};
    QTest::newRow("a letter") << 8 << "1x" << T{"1", "0"} << V{1, 0};
}

// Checks the text and the table after each single key, then saves and looks for the last number in
// the file.
void TestMainWindow::typingKeyByKey()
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
    // The number stands at index 4 + 2 × column, as there are empty parts between the tabs, and in
    // the form setdata() gives it.
    QCOMPARE(line.value(4 + 2 * column), setdata(stored.last()));
}

// Rows of the list count from 0 and slots of the table from 1, so the list's row 1 is slot 2.
void TestMainWindow::choosingAnotherEntry()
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

// With no entry to belong to, a typed value goes to slot 0, and the number of entries stays 0: no
// entry is made by typing.
void TestMainWindow::editsWithNothingLoadedGoToSlotZero()
{
    QTest::keyClicks(field(8), "7");
    QCOMPARE(field(8)->text(), QStringLiteral("7"));
    QCOMPARE(m_window->table().entryCount(), 0);
    QCOMPARE(m_window->table().value(0, 8), 7.0);
}

// The two bytes outside ASCII are Ä and € in Windows-1252. The list shows them decoded, while the
// save must write the very same bytes; turning them into UTF-8 would change the name for the game.
void TestMainWindow::namesAreDecodedOnlyForDisplay()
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

// Five entries, of which a template's placeholder on line 4 lets only two be read.
static const QByteArray kPartialFile = "; template\r\nA 1\r\nB 2\r\nC {RED} 3\r\nD 4\r\nE 5\r\n";

// Saves by command and by the question on closing, with both answers for each.
void TestMainWindow::saveAfterAPartialLoad_data()
{
    QTest::addColumn<QString>("command"); // "speichern", or "close" for the question at the end
    QTest::addColumn<Answer>("answer");

    QTest::newRow("Speichern, Nein") << "speichern" << Answer::No;
    QTest::newRow("Speichern, Ja") << "speichern" << Answer::Yes;
    QTest::newRow("closing, Nein") << "close" << Answer::No;
    QTest::newRow("closing, Ja") << "close" << Answer::Yes;
}

// Saving a table that holds two of five entries would drop the rest of the file, so a question
// comes first. The file must be the old one after Nein and the table's text after Ja.
void TestMainWindow::saveAfterAPartialLoad()
{
    QFETCH(QString, command);
    QFETCH(Answer, answer);

    const QString path = writeFile(m_dir->filePath("particle.cfg"), kPartialFile);
    writeFile(path + ".orig", kPartialFile); // no backup question in between
    load(path);
    QCOMPARE(m_window->windowTitle(),
             QStringLiteral("Morvella V1.1   2 Einträge gefunden  Fehler beim Öffnen der Datei (Zeile 4)"));

    const bool closing = command == QLatin1String("close");
    for (int round = 0; round < 2; ++round) {
        m_dialogs->asked.clear();
        // Closing asks twice: whether to save, answered Ja here, and then whether to save in spite
        // of the missing entries, which gets the row's answer.
        m_dialogs->answers = closing ? QList<Answer>{Answer::Yes, answer} : QList<Answer>{answer};
        if (closing)
            QCOMPARE(m_window->close(), answer == Answer::Yes);
        else
            action("speichern")->trigger();

        QCOMPARE(m_dialogs->asked.size(), closing ? 2 : 1);
        const Dialogs::Question &q = m_dialogs->asked.last();
        QCOMPARE(q.text, QStringLiteral("Die Datei wurde nur bis Zeile 4 gelesen. Beim Speichern gehen alle Einträge "
                                        "ab dieser Zeile verloren. Trotzdem speichern ?"));
        QCOMPARE(q.title, QStringLiteral("Achtung"));
        QCOMPARE(q.buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(q.icon, Dialogs::Icon::Information);
        QCOMPARE(readAll(path), answer == Answer::Yes ? particleText(m_window->table()) : kPartialFile);
        if (closing)
            break;
        // Saving again asks again: the table still holds only part of the file.
    }
    QCOMPARE(m_window->isVisible(), !(closing && answer == Answer::Yes));
}

// Each row does one thing after a partial load and tells whether the warning still comes. Changing
// or saving to another path leaves the table as incomplete as before, so the warning must survive
// it.
void TestMainWindow::partialLoadGuardEnds_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("asks"); // whether saving to the partly read file asks afterwards

    // Only a load that succeeds ends the question: saving elsewhere leaves
    // the table as it was, just as short of the file's entries.
    QTest::newRow("a successful load") << "load" << false;
    QTest::newRow("Speichern unter elsewhere") << "saveas" << true;
    QTest::newRow("Pfad ändern to a new name") << "change" << true;
    QTest::newRow("Pfad ändern to the same file") << "change to same" << true;
    QTest::newRow("Speichern to a typed path") << "save typed" << true;
    QTest::newRow("a load that fails again") << "load partial" << true;
}

void TestMainWindow::partialLoadGuardEnds()
{
    QFETCH(QString, step);
    QFETCH(bool, asks);

    const QString path = writeFile(m_dir->filePath("particle.cfg"), kPartialFile);
    writeFile(path + ".orig", kPartialFile);
    const QString other = m_dir->filePath("other.cfg");
    writeFile(other + ".orig", QByteArray());
    load(path);

    if (step == QLatin1String("load")) {
        load(writeFile(other, "GOOD 1\r\n"));
    } else if (step == QLatin1String("load partial")) {
        load(path);
    } else if (step == QLatin1String("saveas")) {
        m_dialogs->fileNames = {other};
        action("saveas")->trigger();
        QVERIFY(QFile::exists(other));
    } else if (step == QLatin1String("change")) {
        m_dialogs->fileNames = {other};
        action("change")->trigger();
    } else if (step == QLatin1String("change to same")) {
        // The "./" spells the same file in a different way. A comparison of the bare texts would
        // take it for another file and lose the warning.
        m_dialogs->fileNames = {QDir(m_dir->path()).filePath("./particle.cfg")};
        action("change")->trigger();
    } else if (step == QLatin1String("save typed")) {
        child<QLineEdit>("Pfad")->setText(other);
        action("speichern")->trigger();
        QVERIFY(QFile::exists(other));
    }
    QVERIFY(m_dialogs->asked.isEmpty());

    // Back to the partly read file: does saving over it ask?
    child<QLineEdit>("Pfad")->setText(path);
    // Where no question is due, this answer is left over and the save overwrites the file; that is
    // why the bytes still equal the old ones exactly where the question came.
    m_dialogs->answers = {Answer::No};
    action("speichern")->trigger();
    QCOMPARE(m_dialogs->asked.size(), asks ? 1 : 0);
    QCOMPARE(readAll(path) == kPartialFile, asks);
}

// The question in a real message box, answered with a click on its button.
void TestMainWindow::partialSaveInARealMessageBox_data()
{
    QTest::addColumn<QString>("press");
    QTest::newRow("Nein") << "Nein";
    QTest::newRow("Ja") << "Ja";
    // A reflexive Return must not cut the file: Nein is the default.
    QTest::newRow("Return") << "Return";
}

// Builds a window of its own on real dialogs, because the fake ones never show a message box. The
// window is declared after the dialogs and so is destroyed before them.
void TestMainWindow::partialSaveInARealMessageBox()
{
    QFETCH(QString, press);

    const QString path = writeFile(m_dir->filePath("particle.cfg"), kPartialFile);
    writeFile(path + ".orig", kPartialFile);
    QtDialogs dialogs;
    MainWindow window(dialogs);
    dialogs.setParent(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *box = window.findChild<QLineEdit *>("Pfad");
    box->selectAll();
    QTest::keyClicks(box, path);
    QTest::mouseClick(window.findChild<QPushButton *>("Command3"), Qt::LeftButton);

    QString title, text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // A timer of this test's own, so that it cannot fire after the test if no box came up.
    QTimer answering;
    answering.setSingleShot(true);
    // Runs while the message box is open: it copies what the box shows into the test's variables,
    // then clicks the button with the row's text or, when none has it, presses a key. Without a
    // box it does nothing, and the empty title fails the checks below.
    connect(&answering, &QTimer::timeout, [&] {
        auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!shown)
            return;
        title = shown->windowTitle();
        text = shown->text();
        icon = shown->icon();
        QAbstractButton *chosen = nullptr;
        for (QAbstractButton *button : shown->buttons()) {
            buttons.append(button->text());
            if (button->text() == press)
                chosen = button;
        }
        if (chosen)
            QTest::mouseClick(chosen, Qt::LeftButton);
        else
            QTest::keyClick(shown, press == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
    });
    // Started before the command, as trigger() does not return until the box is answered. The box
    // runs an event loop of its own, and there the timer fires.
    answering.start(0);
    window.findChild<QAction *>("speichern")->trigger();

    QCOMPARE(title, QStringLiteral("Achtung"));
    QCOMPARE(text, texts::partialSaveQuestion(4));
    QCOMPARE(icon, QMessageBox::Information);
    // The order of the buttons depends on the platform's style, so they are sorted before they are
    // compared.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Ja", "Nein"}));
    QCOMPARE(readAll(path), press == QLatin1String("Ja") ? particleText(window.table()) : kPartialFile);
}

// Until something changes the path box, its hint text must not be used as a file name. Go then
// reports a missing name, and no attempt is made to open a file called like the hint.
void TestMainWindow::goWithTheHintText()
{
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(m_window->currentPath(), QString()); // the hint is not a path until the box changes
    QCOMPARE(m_window->windowTitle(),
             QStringLiteral("Morvella V1.1   0 Einträge gefunden  Fehler beim Öffnen der Datei (kein Dateiname)"));
    QCOMPARE(child<QComboBox>("Nameindex")->count(), 0);
}

void TestMainWindow::goWithATypedPath()
{
    const QString path = copyFixture("two_entries.cfg");
    load(path);
    QCOMPARE(m_window->currentPath(), path);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   2 Einträge gefunden"));
    QCOMPARE(m_window->table().entryCount(), 2);
    QCOMPARE(field(1)->text(), QStringLiteral("128"));

    // Go again reads the file afresh instead of appending.
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    // Still 2 and not 4: the table is cleared before the second reading.
    QCOMPARE(m_window->table().entryCount(), 2);
}

void TestMainWindow::failedLoadStaysVisible()
{
    QByteArray text = "; twelve good entries, then a bad one\r\n";
    for (int k = 1; k <= 12; ++k)
        text += "FX" + QByteArray::number(k) + " 1 2 3\r\n";
    text += "BROKEN 1 x2 3\r\nNEVER 4\r\n";
    const QString path = m_dir->filePath("particle.cfg");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();

    load(path);
    QCOMPARE(m_window->windowTitle(),
             QStringLiteral("Morvella V1.1   12 Einträge gefunden  Fehler beim Öffnen der Datei (Zeile 14)"));
    QCOMPARE(child<QComboBox>("Nameindex")->count(), 12);

    load(copyFixture("two_entries.cfg"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   2 Einträge gefunden"));
}

// The chosen path goes into the box and the file is loaded at once, without a click on Go.
void TestMainWindow::open()
{
    const QString path = copyFixture("two_entries.cfg");
    m_dialogs->fileNames = {path};
    action("open")->trigger();

    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    QVERIFY(!m_dialogs->fileRequests.first().save);
    QCOMPARE(child<QLineEdit>("Pfad")->text(), QDir::toNativeSeparators(path));
    QCOMPARE(m_window->currentPath(), QDir::toNativeSeparators(path));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   2 Einträge gefunden"));
    QCOMPARE(field(1)->text(), QStringLiteral("128"));
}

void TestMainWindow::cancelledDialogsChangeNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Öffnen") << "open";
    QTest::newRow("Pfad ändern") << "change";
    QTest::newRow("Speichern unter") << "saveas";
}

// Makes an edit first, so that there is something to lose, then cancels the dialog. The path, the
// title, the table, the field and the file must be as they were, and no question may come.
void TestMainWindow::cancelledDialogsChangeNothing()
{
    QFETCH(QString, command);
    const QString path = copyFixture("two_entries.cfg");
    const QByteArray before = readAll(path);
    load(path);
    field(8)->selectAll();
    QTest::keyClicks(field(8), "3");
    const QString caption = m_window->windowTitle();

    // An empty optional plays the part of a dialog closed without a choice.
    m_dialogs->fileNames = {std::nullopt};
    action(qPrintable(command))->trigger();

    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    QCOMPARE(child<QLineEdit>("Pfad")->text(), path);
    QCOMPARE(m_window->currentPath(), path);
    QCOMPARE(m_window->windowTitle(), caption);
    QCOMPARE(m_window->table().entryCount(), 2);
    QCOMPARE(m_window->table().value(1, 8), 3.0);
    QCOMPARE(field(8)->text(), QStringLiteral("3"));
    QCOMPARE(readAll(path), before);
    QVERIFY(m_dialogs->asked.isEmpty());
}

// The command moves the table to another path without loading or writing anything: the entries
// stay, and the new file does not exist until the save.
void TestMainWindow::changePathThenSave()
{
    load(copyFixture("two_entries.cfg"));
    child<QComboBox>("Nameindex")->setCurrentIndex(1);
    const QString newPath = m_dir->filePath("new.cfg");
    m_dialogs->fileNames = {newPath};
    action("change")->trigger();

    QVERIFY(!m_dialogs->fileRequests.first().save);
    QCOMPARE(m_window->currentPath(), QDir::toNativeSeparators(newPath));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   2 Einträge gefunden"));
    QCOMPARE(child<QComboBox>("Nameindex")->currentIndex(), 0); // the first entry is shown again
    QCOMPARE(field(1)->text(), QStringLiteral("128"));
    QVERIFY(!QFile::exists(newPath));

    // A new file has nothing to back up: "Speichern" asks nothing and writes it.
    action("speichern")->trigger();
    QVERIFY(m_dialogs->asked.isEmpty());
    QCOMPARE(readAll(newPath), particleText(m_window->table()));
    QVERIFY(readAll(newPath).contains("\r\nSECOND_FX\t"));
    QVERIFY(!QFile::exists(newPath + ".orig"));
}

// Saves to a new file, then to a target that cannot be written, then to the good one again, and
// follows the title through the three.
void TestMainWindow::saveAs()
{
    load(copyFixture("two_entries.cfg"));
    const QString target = m_dir->filePath("copy.cfg");
    m_dialogs->fileNames = {target};
    action("saveas")->trigger();

    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    QVERIFY(m_dialogs->fileRequests.first().save);
    // Loaded through the path box, with no "Öffnen" before: the filters are offered all the same.
    QCOMPARE(m_dialogs->fileRequests.first().filter, QStringLiteral("Particle.cfg (particle.cfg);;CFG-Dateien (*.cfg);;Alle Dateien (*)"));
    QCOMPARE(child<QLineEdit>("Pfad")->text(), QDir::toNativeSeparators(target));
    QCOMPARE(readAll(target), particleText(m_window->table()));
    QVERIFY(m_dialogs->asked.isEmpty()); // no backup question
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   2 Einträge gefunden"));

    // A failed write says so in the title, with its reason; the next good one ends it.
    m_dialogs->fileNames = {m_dir->path()};
    action("saveas")->trigger();
    QCOMPARE(m_window->windowTitle(),
             QStringLiteral("Morvella V1.1 - Fehler beim Speichern der Datei (keine gewöhnliche Datei)"));
    m_dialogs->fileNames = {target};
    action("saveas")->trigger();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   2 Einträge gefunden"));
}

// The menu's command ends the editor straight away; the question about saving belongs to closing
// the window.
void TestMainWindow::quitWithoutQuestion()
{
    action("end")->trigger();
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_dialogs->asked.isEmpty());
}

// The first answer is for the question about saving, the second for the one about a backup, which
// comes after a Yes alone.
void TestMainWindow::closeAsksToSave_data()
{
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("backup");

    QTest::newRow("no") << QList<Answer>{Answer::No} << false << false;
    QTest::newRow("yes, with a backup") << QList<Answer>{Answer::Yes, Answer::Yes} << true << true;
    QTest::newRow("yes, without a backup") << QList<Answer>{Answer::Yes, Answer::No} << true << false;
}

// The question comes even though nothing was edited here. With a backup, the .orig file has to
// hold the bytes from before the save.
void TestMainWindow::closeAsksToSave()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, written);
    QFETCH(bool, backup);

    const QString path = copyFixture("two_entries.cfg");
    const QByteArray before = readAll(path);
    load(path);
    m_dialogs->answers = answers;
    QVERIFY(m_window->close());

    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_dialogs->asked.size(), answers.size());
    const Dialogs::Question &q = m_dialogs->asked.first();
    QCOMPARE(q.text, QStringLiteral("Möchten Sie alle Änderungen speichern ?"));
    QCOMPARE(q.title, QStringLiteral(" Speichern"));
    QCOMPARE(q.buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(q.icon, Dialogs::Icon::Question);
    QCOMPARE(readAll(path), written ? particleText(m_window->table()) : before);
    QCOMPARE(QFile::exists(path + ".orig"), backup);
    if (backup)
        QCOMPARE(readAll(path + ".orig"), before);
}

// A close that cannot finish the save has to be given up, or the edits would be lost with the
// window. The two causes tried are a folder that does not exist and a cancelled backup question.
void TestMainWindow::failedSaveOnCloseKeepsTheWindow()
{
    const QString path = copyFixture("two_entries.cfg");
    load(path);
    m_dialogs->fileNames = {m_dir->filePath("missing-folder/particle.cfg")};
    action("change")->trigger();
    m_dialogs->answers = {Answer::Yes};
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->windowTitle(), texts::saveFailureCaption(FileError::FolderMissing));

    // Cancelling the backup question after Yes also keeps the edits on screen.
    m_dialogs->fileNames = {path};
    action("change")->trigger();
    m_dialogs->answers = {Answer::Yes, Answer::Cancel};
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible());
}

void TestMainWindow::fileFilter()
{
    m_dialogs->fileNames = {std::nullopt};
    action("open")->trigger();
    const QString filter = m_dialogs->fileRequests.value(0).filter;
    QCOMPARE(filter, QStringLiteral("Particle.cfg (particle.cfg);;CFG-Dateien (*.cfg);;Alle Dateien (*)"));

    // "Alle Dateien" takes every file, with or without a dot.
    const QString all = filter.section(QStringLiteral(";;"), 2).section(QLatin1Char('('), 1).chopped(1);
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(all));
    for (const char *name : {"particle.cfg", "README", "particle.cfg.orig", ".hidden"})
        QVERIFY2(pattern.match(QString::fromLatin1(name)).hasMatch(), name);

    // "Speichern unter" offers the same.
    m_dialogs->fileNames = {std::nullopt};
    action("saveas")->trigger();
    QCOMPARE(m_dialogs->fileRequests.value(1).filter, filter);
}

void TestMainWindow::keysRunGo_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");

    QTest::newRow("Return in the path box") << "Pfad" << int(Qt::Key_Return);
    QTest::newRow("Enter in the path box") << "Pfad" << int(Qt::Key_Enter);
    QTest::newRow("Return on Go") << "Command3" << int(Qt::Key_Return);
    QTest::newRow("Space on Go") << "Command3" << int(Qt::Key_Space);
}

// Sends the key to the control that has the focus, so the window has to be active first: in an
// inactive one focusWidget() would not be the target.
void TestMainWindow::keysRunGo()
{
    QFETCH(QString, focus);
    QFETCH(int, key);

    const QString path = copyFixture("two_entries.cfg");
    child<QLineEdit>("Pfad")->setText(path);
    QWidget *target = child<QWidget>(focus);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key(key));

    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   2 Einträge gefunden"));
    QCOMPARE(field(1)->text(), QStringLiteral("128"));
}

void TestMainWindow::keyboardOpensTheMenu_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");

    QTest::newRow("Alt in a field") << "dat(5)" << int(Qt::Key_Alt);
    QTest::newRow("F10 in a field") << "dat(5)" << int(Qt::Key_F10);
    QTest::newRow("Alt in the name list") << "Nameindex" << int(Qt::Key_Alt);
    QTest::newRow("F10 on Go") << "Command3" << int(Qt::Key_F10);
}

// Opens the menu with Alt or F10 from several kinds of control, since each might keep the key for
// itself, and then uses it with Return.
void TestMainWindow::keyboardOpensTheMenu()
{
    QFETCH(QString, focus);
    QFETCH(int, key);

    // Whatever style the platform gives: Fusion on Linux desktops without a
    // theme of their own, the Windows style on Windows.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QWidget *target = child<QWidget>(focus);
    target->setFocus();
    if (key == Qt::Key_Alt) {
        // Alt alone: pressed and released with no other key between.
        QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(target, Qt::Key_Alt, Qt::NoModifier);
    } else {
        QTest::keyClick(target, Qt::Key(key));
    }

    auto *file = child<QMenu>("Datei");
    // The menu opens through events, so the check is repeated for a while and not made just once.
    QTRY_VERIFY(file->isVisible());
    QCOMPARE(m_window->menuBar()->activeAction(), file->menuAction());
    // The first item has to be highlighted already; otherwise the first Return would do nothing.
    QCOMPARE(file->activeAction(), action("open"));

    // The highlighted item is the one Return chooses.
    m_dialogs->fileNames = {std::nullopt};
    QTest::keyClick(file, Qt::Key_Return);
    QTRY_VERIFY(!file->isVisible());
    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    QVERIFY(!m_dialogs->fileRequests.first().save);
}

// Sends Escape to whichever window is active, not to the info window directly, which proves that
// it has taken the keyboard. The editor behind it must stay open.
void TestMainWindow::escapeClosesTheInfoWindow()
{
    action("info")->trigger();
    QPointer<QLabel> info = shownInfoWindow();
    QVERIFY(info);
    // It comes to the front, so the keyboard reaches it as a click would.
    QVERIFY(QTest::qWaitForWindowActive(info));
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!info);
    QVERIFY(m_window->isVisible());
}

// A field's name for screen readers is the frame's title, a blank and the label's caption, so that
// the three fields labelled "R :" or alike can be told apart: "Render Coluring : R :" and "Fade
// Destination Color : R :". The flags field also has its legend as a description.
void TestMainWindow::accessibleNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("name list") << "Nameindex" << "Eintrag" << QString();
    QTest::newRow("path box") << "Pfad" << "Pfad" << QString();
    QTest::newRow("Go") << "Command3" << "Go" << QString();
    QTest::newRow("R") << "dat(0)" << "Render Coluring : R :" << QString();
    QTest::newRow("G") << "dat(1)" << "Render Coluring : G :" << QString();
    QTest::newRow("B") << "dat(2)" << "Render Coluring : B :" << QString();
    QTest::newRow("destination R") << "dat(4)" << "Fade Destination Color : R :" << QString();
    QTest::newRow("fade time") << "dat(11)"
                               << "Color \"Fade-to-Black\" Options : Fade Time (time between fade steps in frames) :"
                               << QString();
    QTest::newRow("Z radius") << "dat(19)" << "\"Z Rotation\" options : Initial Z Radius :" << QString();
    QTest::newRow("life-span error") << "dat(33)" << "Errors : Life-Span Error Shape :" << QString();
    QTest::newRow("flags") << "dat(39)" << "Flags : Value :"
                           << "1=ZCHECK_FIRST, 2=ZCHECK_STEP, 4=DRAW_OPAQUE, 8=SCREEN_TRAIL, "
                              "16=SPEED_TRAIL, 32=RAND_VERT_V, 64=CYCLE_ANIM, 128=DRAW_DARK, 256=VERT_TRAIL, "
                              "1024=DRAWTOP2D, 2048=CLIPOUT2D, 4096=ZCHECK_BUMP, 8192=ZCHECK_BUMP_FIRST";
}

// Asks through QAccessible, as a screen reader would, and not through the widget's own properties.
void TestMainWindow::accessibleNames()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(child<QWidget>(control));
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
}

// A label with a buddy is what ties a caption to its field. Looking among the labels of the
// field's own frame also rules out a tie across frames.
void TestMainWindow::labelsAreBuddiesOfTheirFields()
{
    for (int column = 0; column < 40; ++column) {
        const QList<QLabel *> labels = field(column)->parentWidget()->findChildren<QLabel *>();
        const bool found = std::any_of(labels.begin(), labels.end(), [this, column](const QLabel *label) {
            return label->buddy() == field(column);
        });
        QVERIFY2(found, qPrintable(QString::number(column)));
    }
}

// The corner with the title bar's left end has to stay within reach even if the window is larger
// than the screen. Centred left to right, when the width allows it.
void TestMainWindow::windowTopLeftStaysOnTheScreen()
{
    // Qt's offscreen screen is smaller than the window, as a scaled laptop screen is.
    const QRect available = m_window->screen()->availableGeometry();
    const QRect frame = m_window->frameGeometry();
    QVERIFY2(available.contains(frame.topLeft()),
             qPrintable(QStringLiteral("window at %1,%2 on a screen of %3 x %4")
                            .arg(frame.left()).arg(frame.top()).arg(available.width()).arg(available.height())));
    if (frame.width() <= available.width())
        QCOMPARE(frame.center().x(), available.center().x());
}

// The expected points follow from centring a frame of 680 x 720 and stopping at the top and left
// edges. At 1366 x 768 and 125 % the screen is 1092 x 614: (1092 - 680) / 2 = 206, and 614 is less
// than 720, so y is 0.
void TestMainWindow::placeOnScreen_data()
{
    QTest::addColumn<QSize>("screen"); // in device pixels
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("panel"); // a task bar along the top, in device pixels
    QTest::addColumn<QPoint>("expected");

    // The window with its frame: 679 × 656 inside, the menu bar and a title bar of about 30 pixels.
    QTest::newRow("1366 x 768 at 125 %") << QSize(1366, 768) << 1.25 << 0 << QPoint(206, 0);
    // The panel is 40 / 1.25 = 32 high, and the window, too tall for the rest, starts right below
    // it.
    QTest::newRow("1366 x 768 at 125 %, panel") << QSize(1366, 768) << 1.25 << 40 << QPoint(206, 32);
    QTest::newRow("1600 x 1200 at 200 %") << QSize(1600, 1200) << 2.0 << 0 << QPoint(60, 0);
    // Halved, the screen is 640 wide, less than the 680 of the frame, so the left edge is kept and
    // the right one runs off.
    QTest::newRow("1280 x 1024 at 200 %") << QSize(1280, 1024) << 2.0 << 0 << QPoint(0, 0);
    QTest::newRow("1920 x 1080 at 100 %") << QSize(1920, 1080) << 1.0 << 0 << QPoint(620, 180);
    QTest::newRow("1024 x 768 at 100 %") << QSize(1024, 768) << 1.0 << 0 << QPoint(172, 24);
    // 1080 / 1.5 = 720 is just the frame's height, so it fits with y at 0.
    QTest::newRow("1920 x 1080 at 150 %") << QSize(1920, 1080) << 1.5 << 0 << QPoint(300, 0);
}

void TestMainWindow::placeOnScreen()
{
    QFETCH(QSize, screen);
    QFETCH(double, scale);
    QFETCH(int, panel);
    QFETCH(QPoint, expected);

    const QSize frame(680, 720);
    const QRect available(0, int(panel / scale), int(screen.width() / scale), int((screen.height() - panel) / scale));
    QCOMPARE(layout::placeOnScreen(frame, available), expected);

    // On a second screen to the right the same holds, shifted.
    const QPoint shift(1920, 0);
    // Shifts the available area by 1920 and expects the same shift in the result. An answer
    // counted from 0 and not from the area's own corner would fail here.
    QCOMPARE(layout::placeOnScreen(frame, available.translated(shift)), expected + shift);
}

// Screens in device pixels with their scale. The last column follows from the size after scaling:
// 1920 x 1080 at 150 % leaves 1280 x 720 and takes the window as drawn, 1366 x 768 at 125 % leaves
// about 1092 x 614 and does not.
void TestMainWindow::windowOnScaledScreens_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("drawnSize"); // the window fits as drawn, at 679 × 656 inside

    QTest::newRow("1366 x 768 at 100 %") << 1366 << 768 << "1" << true;
    QTest::newRow("1366 x 768 at 125 %") << 1366 << 768 << "1.25" << false;
    QTest::newRow("1366 x 768 at 150 %") << 1366 << 768 << "1.5" << false;
    QTest::newRow("1280 x 720 at 100 %") << 1280 << 720 << "1" << true;
    QTest::newRow("1024 x 768 at 100 %") << 1024 << 768 << "1" << true;
    QTest::newRow("800 x 600 at 100 %") << 800 << 600 << "1" << false;
    QTest::newRow("1600 x 1200 at 200 %") << 1600 << 1200 << "2" << false;
    QTest::newRow("1280 x 1024 at 200 %") << 1280 << 1024 << "2" << false;
    QTest::newRow("1920 x 1080 at 100 %") << 1920 << 1080 << "1" << true;
    QTest::newRow("1920 x 1080 at 150 %") << 1920 << 1080 << "1.5" << true;
}

// The screen is fixed when the application starts, so this program is started again with the
// wanted screen in its environment, limited to three of its own tests.
void TestMainWindow::windowOnScaledScreens()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, scale);
    QFETCH(bool, drawnSize);

    // Qt's offscreen screen takes its size from a file; the scale is Qt's own.
    // This test program then checks the real window on that screen.
    if (!hasPlatformPlugin(QStringLiteral("offscreen")))
        QSKIP("needs Qt's offscreen platform, whose screen size can be set; the Windows ZIP has none");
    const QString config = m_dir->filePath("screen.json");
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({"screens": [{"name": "laptop", "width": %1, "height": %2}]})")
                   .arg(width).arg(height).toUtf8());
    file.close();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    environment.insert("QT_SCALE_FACTOR", scale);
    // Tells wholeWindowOnTheScreen() in the child whether the window should have the size as
    // drawn.
    environment.insert("MORVELLA_TEST_DRAWN_SIZE", drawnSize ? "1" : "0");
    child.setProcessEnvironment(environment);
    const QStringList checks = {"windowTopLeftStaysOnTheScreen", "wholeWindowOnTheScreen", "everythingFitsInTheWindow"};
    // The names after the program are what Qt Test runs; without them the child would start this
    // test again, and so on.
    child.start(QCoreApplication::applicationFilePath(), checks);
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    // A skipped test also ends with exit code 0, so the output has to name each of the three as
    // passed.
    for (const QString &check : checks)
        QVERIFY2(output.contains(("PASS   : TestMainWindow::" + check + "()").toUtf8()), output.constData());
}

void TestMainWindow::fileDialogsStartInTheFileFolder_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("path"); // in the test's folder; "hint" keeps the path box's hint
    QTest::addColumn<bool>("inFolder");

    for (const char *command : {"open", "change", "saveas"}) {
        QTest::addRow("%s, file in a folder", command) << command << "particle.cfg" << true;
        QTest::addRow("%s, new name in a folder", command) << command << "new.cfg" << true;
        QTest::addRow("%s, folder gone", command) << command << "gone/particle.cfg" << false;
        QTest::addRow("%s, no path yet", command) << command << "hint" << false;
    }
}

// A dialog starts in the folder of the path in the box, and the file itself need not exist. If the
// folder is missing or the box still has its hint, the dialog gets an empty folder.
void TestMainWindow::fileDialogsStartInTheFileFolder()
{
    QFETCH(QString, command);
    QFETCH(QString, path);
    QFETCH(bool, inFolder);

    if (path != QLatin1String("hint"))
        child<QLineEdit>("Pfad")->setText(m_dir->filePath(path));
    m_dialogs->fileNames = {std::nullopt};
    action(qPrintable(command))->trigger();
    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    QCOMPARE(m_dialogs->fileRequests.first().folder, inFolder ? m_dir->path() : QString());
}

// Opening needs a file that is there, while "Pfad ändern" may name one that the next save creates.
void TestMainWindow::onlyOpenNeedsAnExistingFile()
{
    m_dialogs->fileNames = {std::nullopt, std::nullopt};
    action("open")->trigger();
    action("change")->trigger();
    QCOMPARE(m_dialogs->fileRequests.size(), 2);
    QCOMPARE(m_dialogs->fileRequests[0].accept, Dialogs::Accept::ExistingFile);
    QCOMPARE(m_dialogs->fileRequests[1].accept, Dialogs::Accept::AnyName);
}

// Closing the question without an answer must not count as No, which would end the editor and drop
// the edit. The window stays, the 7 is still in the table and the file is untouched.
void TestMainWindow::unansweredCloseQuestionKeepsTheWindow()
{
    const QString path = copyFixture("two_entries.cfg");
    const QByteArray before = readAll(path);
    load(path);
    field(8)->selectAll();
    QTest::keyClicks(field(8), "7");

    m_dialogs->answers = {Answer::Cancel};
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_dialogs->asked.size(), 1);
    QCOMPARE(m_dialogs->asked.first().title, QStringLiteral(" Speichern"));
    QCOMPARE(readAll(path), before);
    QCOMPARE(m_window->table().value(1, 8), 7.0);
    QVERIFY(!QFile::exists(path + ".orig"));
}

#ifdef Q_OS_UNIX
namespace {

// A file shaped like the game's: a block of comments naming the columns, then
// one line per particle type with its 40 numbers two tabs apart, CR LF line
// ends; 13 KB, and so is the text a save writes: it fits in one write buffer.
QByteArray gameShapedFile()
{
    QByteArray text = ";  particle.cfg\r\n;\r\n";
    for (const char *comment : {"; name\t\trender colour\tvariation\tfade\tradius\t...", "; all values as the game reads them"})
        text += QByteArray(comment) + "\r\n";
    // Adds entries until the text passes 13 × 1024 bytes, so the number of entries follows from
    // the size. Entry 1 has 7 in column 0 and 8.5 in column 1: every column not divisible by 3
    // gets ".5".
    for (int entry = 1; text.size() < 13 * 1024; ++entry) {
        text += "FX_" + QByteArray::number(entry) + "\t\t";
        for (int column = 0; column < kColumnCount; ++column)
            text += QByteArray::number((entry * 7 + column) % 100) + (column % 3 ? ".5" : "") + "\t\t";
        text += "\r\n";
        if (entry % 10 == 0)
            text += ";\r\n";
    }
    return text;
}

// Lowers this process's file size limit, so that a write past it fails with
// EFBIG as on a full disk, for as long as it lives.
class FileSizeLimit
{
public:
    // SIGXFSZ has to be ignored first: by default a write past the limit ends the process, and
    // ignored, the write returns an error that the program can report. Just the soft limit is
    // lowered, since an ordinary process may raise it again up to the hard one.
    explicit FileSizeLimit(qsizetype bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = rlim_t(bytes);
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // Puts back the limit before the signal's handler, so that there is no moment with the low
    // limit and the default handler.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the limit a second time, perhaps after another change, so copying is
    // ruled out.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False when the system refused the limit; the test checks it, as the save would then succeed
    // and prove nothing.
    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

// Should a reader still wait for a writer of `fifo`, opens it for writing after
// one second, so that the test fails instead of hanging.
class FifoWatchdog
{
public:
    // The thread starts in the constructor's body, when the mutex, the condition and both flags
    // exist already. The path is encoded here so that the thread needs nothing from outside the
    // object.
    explicit FifoWatchdog(const QString &fifo) : m_fifo(QFile::encodeName(fifo))
    {
        m_thread = std::thread([this] {
            std::unique_lock lock(m_mutex);
            // Returns the value of the flag: true when stop() came first, false when the second is
            // over. Testing the flag and not the mere wake-up covers a stop() called before the
            // thread began to wait.
            if (m_stop.wait_for(lock, std::chrono::seconds(1), [this] { return m_stopped; }))
                return;
            m_fired = true;
            // Opening the writing end releases a reader blocked in open(), and closing it at once
            // gives that reader an end of file. With O_NONBLOCK the call fails if no one is
            // reading, so the watchdog cannot hang itself.
            const int fd = ::open(m_fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
    }
    ~FifoWatchdog() { stop(); }
    FifoWatchdog(const FifoWatchdog &) = delete;
    FifoWatchdog &operator=(const FifoWatchdog &) = delete;

    // True when the reader had to be let go.
    bool stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_stop.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        return m_fired;
    }

private:
    QByteArray m_fifo;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopped = false;
    bool m_fired = false;
    std::thread m_thread;
};

} // namespace
#endif

// An empty list of answers stands for a backup that exists already, so no question comes. The test
// builds the old backup from that.
void TestMainWindow::failedSaveKeepsTheFile_data()
{
    QTest::addColumn<QList<Answer>>("answers"); // to the backup question; none: a backup exists

    QTest::newRow("without a backup") << QList<Answer>{Answer::No};
    QTest::newRow("backup first") << QList<Answer>{Answer::Yes};
    QTest::newRow("beside an old backup") << QList<Answer>{};
}

// A save that breaks off halfway must leave the old file, and an old backup, byte for byte, and
// the next try must succeed with the edit still in the table.
void TestMainWindow::failedSaveKeepsTheFile()
{
#ifdef Q_OS_UNIX
    QFETCH(QList<Answer>, answers);

    const QString path = m_dir->filePath("particle.cfg");
    const QByteArray before = gameShapedFile();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
    file.close();
    const QByteArray oldBackup = "; the first backup\r\n";
    const bool backupExists = answers.isEmpty();
    if (backupExists) {
        QFile backup(path + ".orig");
        QVERIFY(backup.open(QIODevice::WriteOnly) && backup.write(oldBackup) == oldBackup.size());
    }

    load(path);
    QCOMPARE(m_window->windowTitle(), texts::countCaption(m_window->table().entryCount()));
    field(8)->selectAll();
    QTest::keyClicks(field(8), "1,5");
    m_dialogs->answers = answers;
    {
        // The disk is full after 4 KB: neither the file nor its backup fits.
        const FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        action("speichern")->trigger();
    }
    QCOMPARE(m_window->windowTitle(), texts::saveFailureCaption(FileError::FileTooLarge));
    QCOMPARE(readAll(path), before);
    QCOMPARE(QFile::exists(path + ".orig"), backupExists);
    if (backupExists)
        QCOMPARE(readAll(path + ".orig"), oldBackup);
    // Hidden files count too, so a half-written helper file left in the folder would be noticed.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), backupExists ? 2 : 1);

    // With room again, the same command saves the edit in full.
    m_dialogs->answers = answers;
    // The answers are set anew because the first try may have used them up.
    action("speichern")->trigger();
    QCOMPARE(readAll(path), particleText(m_window->table()));
    QCOMPARE(m_window->table().value(1, 8), 1.5);
    QCOMPARE(m_window->windowTitle(), texts::countCaption(m_window->table().entryCount()));
    // The backup now has the bytes from before the first attempt: the failed save changed nothing
    // that it could have copied.
    if (answers == QList<Answer>{Answer::Yes})
        QCOMPARE(readAll(path + ".orig"), before);
#else
    QSKIP("a file size limit needs POSIX's setrlimit(); Windows has none");
#endif
}

void TestMainWindow::goWithWhatIsNoFile_data()
{
    QTest::addColumn<bool>("fifo"); // a FIFO that no one writes; otherwise the character device /dev/null

    QTest::newRow("FIFO without a writer") << true;
    QTest::newRow("character device") << false;
}

// Loads a good file first, so that the empty table and list afterwards are the work of the refused
// path and not the state at the start.
void TestMainWindow::goWithWhatIsNoFile()
{
#ifdef Q_OS_UNIX
    QFETCH(bool, fifo);

    load(copyFixture("two_entries.cfg"));
    QString path = QStringLiteral("/dev/null");
    if (fifo) {
        path = m_dir->filePath("particle.cfg");
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    QLineEdit *box = child<QLineEdit>("Pfad");
    box->selectAll();
    QTest::keyClicks(box, path);
    // An optional, because a watchdog is wanted for the FIFO alone. It starts right before the
    // click, so that its second is not spent on typing the path.
    std::optional<FifoWatchdog> watchdog;
    if (fifo)
        watchdog.emplace(path);
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    // Reading a FIFO used to freeze the window until some program wrote into it.
    if (watchdog)
        QVERIFY2(!watchdog->stop(), "the window waited for a writer of the FIFO");

    QCOMPARE(m_window->windowTitle(),
             QStringLiteral("Morvella V1.1   0 Einträge gefunden  Fehler beim Öffnen der Datei (keine gewöhnliche Datei)"));
    QCOMPARE(m_window->table().entryCount(), 0);
    QCOMPARE(child<QComboBox>("Nameindex")->count(), 0);
#else
    QSKIP("FIFOs are POSIX's; Windows has none");
#endif
}

// The game's 83 types as the game lays them out, with one token changed; column -1 is the name.
static QByteArray gameFileWith(int slot, const QMap<int, QByteArray> &tokens)
{
    QByteArrayList lines = readAll(QStringLiteral(MORVELLA_FIXTURES "/vicecity_layout.cfg")).split('\n');
    int seen = 0;
    for (QByteArray &line : lines) {
        // The count goes up in the last condition, which is reached just for lines that are
        // neither empty nor a comment.
        if (line.startsWith(';') || line.isEmpty() || ++seen != slot)
            continue;
        // Splitting at the line feed leaves a carriage return at the end, which would stick to the
        // last number; it is cut here and put back below.
        QByteArrayList parts = line.chopped(1).split('\t');
        for (auto it = tokens.begin(); it != tokens.end(); ++it)
            parts[it.key() + 1] = it.value();
        line = parts.join('\t') + '\r';
    }
    return lines.join('\n');
}

// What a test wants to know of a field's mark, as a value that QCOMPARE can compare in one go.
struct FindingMarkState
{
    bool shown;
    int level; // -1: none
    bool operator==(const FindingMarkState &) const = default;
};

// Three answers are kept apart: level -2 means there is no mark widget at all, -1 one without a
// level, and any other number is the level it carries. Expecting {false, -1} therefore also proves
// that the widget exists.
static FindingMarkState markOf(QWidget *window, int column)
{
    QWidget *mark = window->findChild<QWidget *>(QStringLiteral("mark(%1)").arg(column));
    if (!mark)
        return {false, -2};
    return {mark->isVisible(), mark->property("level").isValid() ? mark->property("level").toInt() : -1};
}

// Separates the two kinds of mark: the red one for a number outside the field's range and the
// corner mark for what the game makes of the number. A value can have either or both: 1.5 has the
// second alone, 300 has both.
void TestMainWindow::gameFindingsMarkTheirFields()
{
    // SAND: 1.5 in a whole-number column (in range, so not red), 300 in an
    // 8-bit colour (out of range and wrapped by the game).
    load(writeFile(m_dir->filePath("particle.cfg"), gameFileWith(5, {{0, "1.5"}, {1, "300"}})));
    auto *names = child<QComboBox>("Nameindex");
    names->setCurrentIndex(4);
    // Setting the index in code is not a user's choice and does not emit activated(). Going down
    // and up again with the keys chooses the entry as a user would.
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
    // 300 does not fit in 8 bits: 300 - 256 = 44 is left.
    QVERIFY(field(1)->toolTip().simplified().contains("aus 300 wird 44"));
    QVERIFY(field(1)->accessibleDescription().startsWith("Außerhalb des Bereichs 0 bis 255. Warnung:"));
    QVERIFY(field(2)->accessibleDescription().isEmpty());

    // Typing a whole number ends the finding at once.
    QLineEdit *box = field(0);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "2");
    QCOMPARE(markOf(m_window.get(), 0), (FindingMarkState{false, -1}));
    // With the finding gone, the description is left with the value from the file, since 2 is a
    // change from 1.5.
    QCOMPARE(box->accessibleDescription(), texts::fileValueHint(1.5));
    QVERIFY(!box->toolTip().contains("Warnung"));

    // An entry without findings has no marks.
    names->setCurrentIndex(3);
    QTest::keyClick(names, Qt::Key_Up);
    QTest::keyClick(names, Qt::Key_Down);
    for (int column = 0; column < 40; ++column)
        QVERIFY(!markOf(m_window.get(), column).shown);
}

void TestMainWindow::gameMarksInLightAndDarkPalettes_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The mark is drawn over the field's corner in a colour that stands apart
// from the field in either palette, and from the red of out-of-range text.
void TestMainWindow::gameMarksInLightAndDarkPalettes()
{
    QFETCH(bool, dark);
    const QPalette before = QApplication::palette();
    // Restores the application's palette however the test ends; a failed check returns early, and
    // the dark colours would otherwise reach the tests that follow.
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    if (dark) {
        QPalette palette = before;
        palette.setColor(QPalette::Base, QColor(0x20, 0x20, 0x24));
        palette.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
        palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x34));
        QApplication::setPalette(palette);
    }
    // 516 is 512 + 4, and the legend in the window goes from 256 to 1024 without a name for 512.
    load(writeFile(m_dir->filePath("particle.cfg"), gameFileWith(1, {{39, "516"}})));
    QVERIFY(markOf(m_window.get(), 39).shown);
    const QImage image = field(39)->grab().toImage();
    const QColor base = field(39)->palette().color(QPalette::Base);
    // A pixel near the upper right corner of the field, where the mark is drawn.
    const QColor corner = image.pixelColor(image.width() - 5, 4);
    // Either a clear difference in lightness or one in hue will do, as a single one of them might
    // not tell the two colours apart in both palettes.
    QVERIFY2(std::abs(corner.lightness() - base.lightness()) > 40 || std::abs(corner.hue() - base.hue()) > 30,
             qPrintable(corner.name() + " on " + base.name()));
    QVERIFY2(corner.red() > 200 && corner.green() > 120 && corner.blue() < 80, qPrintable(corner.name()));
    // The mark leaves the number readable.
    const QWidget *mark = m_window->findChild<QWidget *>("mark(39)");
    // The widest number, with 6 pixels to spare, has to end before the mark begins.
    QVERIFY(field(39)->fontMetrics().horizontalAdvance(QStringLiteral("-20000,5")) + 6 < mark->geometry().left());
}

// Checks all 40 tooltips against the table of meanings: what the number does, its unit and how the
// game reads it. simplified() joins the wrapped lines again, so that a sentence broken across two
// lines is found.
void TestMainWindow::everyFieldSaysWhatTheGameDoes()
{
    load(QStringLiteral(MORVELLA_FIXTURES "/vicecity_layout.cfg"));
    QCOMPARE(m_window->windowTitle(), texts::countCaption(83));
    for (int column = 0; column < 40; ++column) {
        // Long lines are wrapped for the screen.
        const QString tip = field(column)->toolTip().simplified();
        QVERIFY2(tip.contains(QString::fromUtf8(kColumnMeanings[size_t(column)].meaning)), qPrintable(tip));
        // The wrapping itself is checked on the raw text, at 80 characters to a line.
        for (const QString &line : field(column)->toolTip().split(QLatin1Char('\n')))
            QVERIFY2(line.size() <= 80, qPrintable(line));
        QVERIFY(tip.contains(QStringLiteral("Einheit: ") + QString::fromUtf8(kColumnMeanings[size_t(column)].unit)));
        const bool whole = kColumnMeanings[size_t(column)].read == GameRead::Whole;
        QVERIFY2(tip.contains(whole ? "als ganze Zahl (atoi)" : "als Dezimalzahl (atof)"), qPrintable(tip));
    }
    // SPARK has flags 20: DRAW_OPAQUE and SPEED_TRAIL.
    QCOMPARE(m_window->table().value(1, 39), 20.0);
    const QString flags = field(39)->toolTip().simplified();
    // 20 is 16 + 4, so two names are due, the smaller bit first.
    QVERIFY2(flags.contains("Gesetzt: DRAW_OPAQUE (4): ") && flags.contains("; SPEED_TRAIL (16): "), qPrintable(flags));
    QVERIFY(!flags.contains("ZCHECK_FIRST"));
    QLineEdit *box = field(39);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "0");
    QVERIFY(box->toolTip().endsWith("Kein Bit gesetzt."));
}

// The list marks an entry with an icon and with a description for screen readers, and leaves the
// name alone. Row r of the list is entry r + 1.
void TestMainWindow::listMarksEntriesWithFindings()
{
    // Entry 3 carries SPARK's name: the game reads it as WATER_SPARK.
    load(writeFile(m_dir->filePath("particle.cfg"), gameFileWith(3, {{-1, "SPARK"}})));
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
    load(writeFile(m_dir->filePath("particle.cfg"), gameFileWith(7, {{27, "51"}})));
    QVERIFY(marked(6));
    QVERIFY(!marked(2));
    names->setCurrentIndex(6);
    QTest::keyClick(names, Qt::Key_Up);
    QTest::keyClick(names, Qt::Key_Down);
    QLineEdit *drag = field(27);
    drag->setFocus();
    drag->selectAll();
    // 50 is accepted and 51 was not. The backspace then leaves 5, which is again a finding, so the
    // mark has to come back at once and not just at the next load.
    QTest::keyClicks(drag, "50");
    QVERIFY(!marked(6));
    QTest::keyClick(drag, Qt::Key_Backspace);
    QVERIFY(marked(6));
}

// Three ways to save, each with both answers.
void TestMainWindow::saveAsksBeforeAGameError_data()
{
    QTest::addColumn<QString>("command"); // "speichern", "saveas" or "close"
    QTest::addColumn<bool>("yes");

    for (const char *command : {"speichern", "saveas", "close"}) {
        QTest::addRow("%s, Nein", command) << command << false;
        QTest::addRow("%s, Ja", command) << command << true;
    }
}

// A name of 20 bytes runs into the game's next field: saving asks first, and
// Nein writes nothing.
void TestMainWindow::saveAsksBeforeAGameError()
{
    QFETCH(QString, command);
    QFETCH(bool, yes);

    const QByteArray original = gameFileWith(5, {{-1, "SAND_WITH_A_LONG_NAM"}});
    const QString path = writeFile(m_dir->filePath("particle.cfg"), original);
    writeFile(path + ".orig", original); // no backup question
    load(path);
    QCOMPARE(m_window->table().name(5), "SAND_WITH_A_LONG_NAM");
    // "Speichern unter" gets a new file, which must not appear at all after Nein; the other two go
    // to the loaded file.
    const QString target = command == "saveas" ? m_dir->filePath("other.cfg") : path;
    m_dialogs->fileNames = {target};
    // Closing first asks whether to save, so a Yes for that question goes before the row's answer.
    m_dialogs->answers = command == "close" ? QList<Answer>{Answer::Yes} : QList<Answer>{};
    m_dialogs->answers.append(yes ? Answer::Yes : Answer::No);

    if (command == "close")
        m_window->close();
    else
        action(qPrintable(command))->trigger();

    const Dialogs::Question &asked = m_dialogs->asked.back();
    QCOMPARE(asked.title, QStringLiteral("Achtung"));
    QCOMPARE(asked.defaultAnswer, Answer::No);
    QCOMPARE(asked.buttons, Dialogs::Buttons::YesNo);
    QVERIFY2(asked.text.startsWith("Das Spiel liest die gespeicherte Datei falsch: Eintrag 5 (SAND_WITH_A_LONG_NAM): "
                                   "Der Name hat 20 Bytes; das Spiel hat Platz für 19"),
             qPrintable(asked.text));
    QVERIFY(asked.text.endsWith(". Trotzdem speichern ?"));
    if (yes)
        QCOMPARE(readAll(target), particleText(m_window->table()));
    else
        QCOMPARE(readAll(target), command == "saveas" ? QByteArray() : original);
    // Nein to the question at the end keeps the editor open, with nothing lost.
    QCOMPARE(m_window->isVisible(), command != "close" || !yes);
}

// The fixture's 83 types and one more make 84, a finding about the file as a whole. Return must
// choose Nein and leave the file alone.
void TestMainWindow::gameErrorQuestionInARealMessageBox()
{
    QByteArray text = readAll(QStringLiteral(MORVELLA_FIXTURES "/vicecity_layout.cfg"));
    text.replace(";the end", "EXTRA\t1\r\n;the end");
    const QString path = writeFile(m_dir->filePath("particle.cfg"), text);
    writeFile(path + ".orig", text);
    QtDialogs dialogs;
    MainWindow window(dialogs);
    dialogs.setParent(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *box = window.findChild<QLineEdit *>("Pfad");
    box->selectAll();
    QTest::keyClicks(box, path);
    QTest::mouseClick(window.findChild<QPushButton *>("Command3"), Qt::LeftButton);
    QCOMPARE(window.table().entryCount(), 84);

    QString shownText;
    QStringList buttons;
    QTimer answering;
    answering.setSingleShot(true);
    connect(&answering, &QTimer::timeout, [&] {
        auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!shown)
            return;
        shownText = shown->text();
        for (QAbstractButton *button : shown->buttons())
            buttons.append(button->text());
        // Return takes the default button.
        QTest::keyClick(shown, Qt::Key_Return);
    });
    // The timer has to be running before trigger(), which blocks in the box's own event loop until
    // the box is answered.
    answering.start(0);
    window.findChild<QAction *>("speichern")->trigger();

    QVERIFY2(shownText.startsWith("Das Spiel liest die gespeicherte Datei falsch: Datei: 84 Einträge"),
             qPrintable(shownText));
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Ja", "Nein"}));
    QCOMPARE(readAll(path), text);
}

// The raw file's findings, which no field shows, are listed in a window of
// their own that "Befunde" opens, by mouse or from the keyboard.
void TestMainWindow::fileFindingsWindow()
{
    // The token holds a tab, so it becomes two numbers in the file: 4 for the last column and a 7
    // too many.
    QByteArray text = gameFileWith(5, {{39, "4\t7"}});
    text.replace(";\r\n;the end", ";\r\n \t\r\n;the end");
    const QString path = writeFile(m_dir->filePath("particle.cfg"), text);
    QAction *findings = action("befunde");
    QVERIFY(!findings->isEnabled());
    load(path);
    QCOMPARE(findings->text(), QStringLiteral("Befunde (2)"));
    QVERIFY(findings->isEnabled());

    // From the keyboard: F10 opens the menu bar, Left goes round to the last item.
    QTest::keyClick(m_window.get(), Qt::Key_F10);
    QMenu *file = m_window->menuBar()->actions().first()->menu();
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_Left);
    QTRY_COMPARE(m_window->menuBar()->activeAction(), findings);
    QTest::keyClick(m_window->menuBar(), Qt::Key_Return);
    // Finds the window by its object name among the top-level ones. The cast in the last return
    // gives both returns the same type, which a lambda without a stated one needs.
    auto *list = qobject_cast<QListWidget *>(
        [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == "Befunde")
                    return w;
            return static_cast<QWidget *>(nullptr);
        }());
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->windowTitle(), QStringLiteral("Befunde der Datei"));
    QCOMPARE(list->count(), 2);
    QVERIFY2(list->item(0)->text().contains("Die Zeile enthält nur Leerzeichen oder Tabulatoren"),
             qPrintable(list->item(0)->text()));
    QVERIFY2(list->item(1)->text().contains("Eintrag 5 (SAND)") && list->item(1)->text().contains("weiteren Eintrag"),
             qPrintable(list->item(1)->text()));
    QVERIFY(!list->isModal());

    // Choosing a finding with an entry shows that entry.
    list->setCurrentRow(1);
    // Sends the signal that a double click or Return on the row would give.
    emit list->itemActivated(list->item(1));
    QCOMPARE(child<QComboBox>("Nameindex")->currentText(), QStringLiteral("SAND"));

    // A save writes the game's layout: the raw file's findings are gone.
    writeFile(path + ".orig", text);
    action("speichern")->trigger();
    QCOMPARE(m_dialogs->asked.size(), 0);
    QCOMPARE(findings->text(), QStringLiteral("Befunde (0)"));
    // The list is still open and has to follow the save, not just the menu item.
    QCOMPARE(list->count(), 0);
}

// Demands more than windowTopLeftStaysOnTheScreen(): the whole frame, the menu bar and each named
// control have to be on the screen, and the fields must still be usable at the reduced scale.
void TestMainWindow::wholeWindowOnTheScreen()
{
    // Run on each screen of windowOnScaledScreens, which tells whether the
    // window fits there as drawn; on the test's own screen it does.
    const QByteArray drawn = qEnvironmentVariable("MORVELLA_TEST_DRAWN_SIZE", "1").toLatin1();
    QCOMPARE(m_window->centralWidget()->size() == QSize(679, 656), drawn == "1");

    const QRect available = m_window->screen()->availableGeometry();
    // Works in global coordinates, so a control inside a frame is judged by where it really
    // stands. An empty text means that it fits; otherwise the text is the message for the failed
    // check.
    const auto onScreen = [&available](const QWidget *w) {
        const QRect rect(w->mapToGlobal(QPoint(0, 0)), w->size());
        return available.contains(rect) ? QString()
                                        : QStringLiteral("%1 at %2,%3 %4 x %5 is off the screen of %6 x %7")
                                              .arg(w->objectName()).arg(rect.x()).arg(rect.y()).arg(rect.width())
                                              .arg(rect.height()).arg(available.width()).arg(available.height());
    };
    const QRect frame = m_window->frameGeometry();
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("the window's frame, %1 x %2, is off the screen")
                                                      .arg(frame.width()).arg(frame.height())));
    QList<QWidget *> controls = m_window->centralWidget()->findChildren<QWidget *>();
    controls.removeIf([](const QWidget *w) { return w->objectName().isEmpty() || w->objectName().startsWith("qt_"); });
    controls.append(m_window->menuBar());
    for (const QWidget *control : controls) {
        const QString off = onScreen(control);
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }
    // Every field still takes a value and shows it whole.
    for (int column = 0; column < 40; ++column) {
        QLineEdit *f = field(column);
        QVERIFY(f->height() >= f->fontMetrics().height());
        // "-20000,5" stands for the longest text a field normally has to show.
        QVERIFY(f->width() > f->fontMetrics().horizontalAdvance(QStringLiteral("-20000,5")));
    }
}

// Screens for the scale, with 8 x 58 pixels that do not shrink. The client gets what is left: on
// 687 x 713 the height is 655 of 656, so 0.9985, cut to 0.998. On 1093 x 614 it is 556 / 656 =
// 0.8476, cut to 0.847, as rounding up could make the window too tall.
void TestMainWindow::fittingScale_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("fixed"); // the menu bar and the frame
    QTest::addColumn<double>("scale");

    // The client is 679 × 656 as drawn.
    QTest::newRow("room to spare") << QRect(0, 0, 1920, 1080) << QSize(8, 58) << 1.0;
    QTest::newRow("just fits") << QRect(0, 0, 687, 714) << QSize(8, 58) << 1.0;
    QTest::newRow("one pixel short") << QRect(0, 0, 687, 713) << QSize(8, 58) << 0.998;
    QTest::newRow("1366 x 768 at 125 %") << QRect(0, 0, 1093, 614) << QSize(8, 58) << 0.847;
    // The width limits this one: 392 / 679 = 0.5773.
    QTest::newRow("too narrow") << QRect(0, 0, 400, 1000) << QSize(8, 58) << 0.577;
}

// A scale passes if it agrees with the table to a thousandth, the window fits with it, and a scale
// 0.002 larger would be too big in one direction at least.
void TestMainWindow::fittingScale()
{
    QFETCH(QRect, available);
    QFETCH(QSize, fixed);
    QFETCH(double, scale);

    const double fitting = layout::fittingScale(fixed, available);
    // Compared as whole thousandths, so that the binary form of 0.847 plays no part.
    QCOMPARE(qRound(fitting * 1000), qRound(scale * 1000));
    const QSize client = layout::toPixels(layout::kMainClient, fitting).size();
    QVERIFY(client.width() + fixed.width() <= available.width());
    QVERIFY(client.height() + fixed.height() <= available.height());
    // A thousandth more would not fit, unless the window fits as drawn.
    if (fitting < 1) {
        const QSize larger = layout::toPixels(layout::kMainClient, fitting + 0.002).size();
        QVERIFY(larger.width() + fixed.width() > available.width() || larger.height() + fixed.height() > available.height());
    }
}

// What may come along with a path: quotes, blanks, tabs and line ends, outside or inside the
// quotes. Texts with a line end are pasted, since a typed one would act as the Return key.
void TestMainWindow::pastedPaths_data()
{
    QTest::addColumn<QString>("around"); // %1 stands for the file's path
    QTest::addColumn<bool>("paste");     // from the clipboard, or typed

    QTest::newRow("Explorer's quotes") << "\"%1\"" << true;
    QTest::newRow("leading blank") << " %1" << false;
    QTest::newRow("trailing blank") << "%1 " << false;
    QTest::newRow("quotes and a trailing blank") << "\"%1\" " << false;
    QTest::newRow("blanks inside the quotes") << "\" %1 \"" << true;
    QTest::newRow("trailing line feed") << "%1\n" << true;
    QTest::newRow("CR LF") << "%1\r\n" << true;
    QTest::newRow("quotes and a line end") << "\"%1\"\r\n" << true;
    QTest::newRow("tabs") << "\t%1\t" << true;
    QTest::newRow("as it is") << "%1" << false;
}

// Whatever surrounds the path, Go and saving must use the bare one. A name with a blank or quote
// left in it would make the save create a second file beside the real one, so the folder's
// contents are compared as a whole.
void TestMainWindow::pastedPaths()
{
    QFETCH(QString, around);
    QFETCH(bool, paste);

    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(QFile::copy(QStringLiteral(MORVELLA_EXAMPLES "/particle.cfg"), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString text = around.arg(QDir::toNativeSeparators(path));

    QLineEdit *box = child<QLineEdit>("Pfad");
    box->selectAll();
    if (paste) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(box, text);
    }
    // Until it is used, the box shows what came in, a line end too.
    QCOMPARE(box->text(), text);

    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   6 Einträge gefunden"));
    QCOMPARE(box->text(), QDir::toNativeSeparators(path));

    // The save writes the real file and its backup, and no file beside them.
    QTest::keyClicks(field(0), QStringLiteral("7"));
    m_dialogs->answers = {Answer::Yes};
    action("speichern")->trigger();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1   6 Einträge gefunden"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({"particle.cfg", "particle.cfg.orig"}));
    QCOMPARE(readAll(path), particleText(m_window->table()));
    // The backup is the example file as it was before the save.
    QCOMPARE(readAll(path + ".orig"), readAll(QStringLiteral(MORVELLA_EXAMPLES "/particle.cfg")));

    // Pasted again without "Go", the save alone tidies the path too.
    box->selectAll();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // The backup exists by now, so this save asks nothing and needs no answer.
    action("speichern")->trigger();
    QCOMPARE(box->text(), QDir::toNativeSeparators(path));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({"particle.cfg", "particle.cfg.orig"}));
}

// The dialogs give paths with forward slashes, as Qt does; the box must show them in the system's
// form. Elsewhere than on Windows the two forms are the same, and the test compares equal texts.
void TestMainWindow::chosenPathsShowTheSystemsSeparators()
{
    const QString path = copyFixture("two_entries.cfg");
    const QString forward = QDir::fromNativeSeparators(path);
    m_dialogs->fileNames = {forward, forward, m_dir->filePath("copy.cfg")};
    QLineEdit *box = child<QLineEdit>("Pfad");
    for (const char *command : {"open", "change", "saveas"}) {
        action(command)->trigger();
        // On Windows backslashes, as Explorer shows the path.
        QCOMPARE(box->text(), QDir::toNativeSeparators(box->text()));
        QCOMPARE(QDir::fromNativeSeparators(box->text()), QDir::fromNativeSeparators(m_dialogs->fileRequests.last().save
                                                                                   ? m_dir->filePath("copy.cfg")
                                                                                   : forward));
    }
    QCOMPARE(m_window->table().entryCount(), 2);
    QCOMPARE(readAll(m_dir->filePath("copy.cfg")), particleText(m_window->table()));
}

// White space around a single number is dropped, while two numbers, or one out of range, give 0.
// That 12 and 13 are not joined to 1213, nor cut to 12, is the point of the rows with two cells.
void TestMainWindow::pastedValues_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<double>("value");

    // A spreadsheet cell comes with a line end; several cells with tabs between them.
    QTest::newRow("cell with a line feed") << 0 << "255\n" << 255.0;
    QTest::newRow("cell with CR LF") << 0 << "255\r\n" << 255.0;
    QTest::newRow("cell with a tab") << 0 << "255\t" << 255.0;
    QTest::newRow("blanks and tabs around") << 8 << " \t12,5 \t" << 12.5;
    QTest::newRow("negative with a point") << 8 << "-0.25\n" << -0.25;
    QTest::newRow("two cells") << 0 << "12\t13" << 0.0;
    QTest::newRow("two lines") << 0 << "12\n13" << 0.0;
    QTest::newRow("out of range, with a line end") << 0 << "256\n" << 0.0;
    QTest::newRow("a sign alone, with a line end") << 8 << "-\n" << 0.0;
}

// Pastes over the selected text, so the whole of it reaches the check in one change and not key by
// key.
void TestMainWindow::pastedValues()
{
    QFETCH(int, column);
    QFETCH(QString, pasted);
    QFETCH(double, value);

    load(copyFixture("two_entries.cfg"));
    QLineEdit *f = field(column);
    f->setFocus();
    f->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_window->table().value(1, column), value);
    if (value != 0)
        QCOMPARE(parseFieldText(QStringView(f->text())), std::optional(value));
}

// Asks for the three dialogs in an order where "Speichern unter" comes first: its filters may not
// depend on an earlier "Öffnen".
void TestMainWindow::dialogsSayWhatTheyDo()
{
    const QString filters = QStringLiteral("Particle.cfg (particle.cfg);;CFG-Dateien (*.cfg);;Alle Dateien (*)");
    m_dialogs->fileNames = {std::nullopt, std::nullopt, std::nullopt};
    // "Speichern unter" first of all, before any other dialog.
    action("saveas")->trigger();
    action("change")->trigger();
    action("open")->trigger();
    QCOMPARE(m_dialogs->fileRequests.size(), 3);
    for (const FakeDialogs::FileRequest &request : m_dialogs->fileRequests)
        QCOMPARE(request.filter, filters);
    QCOMPARE(m_dialogs->fileRequests[1].title, QStringLiteral("Pfad ändern"));
    QCOMPARE(m_dialogs->fileRequests[2].title, QString()); // Qt's own "Öffnen"
}

// 80 entries in the game's shape, about 15 KB, after two comment lines; line
// `badLine` (from 1), if any, holds a template's placeholder where a number
// belongs, so that the entries before it are read.
static QByteArray gameSizedFile(int badLine = 0)
{
    QByteArray text = ";  particle.cfg\r\n; name\tcolour\t...\r\n";
    for (int entry = 1; entry <= 80; ++entry) {
        QMap<int, QByteArray> values;
        for (int column = 0; column < 40; ++column)
            values[column] = QByteArray::number((entry * 7 + column) % 100) + (column % 3 ? ".5" : "");
        text += entryLine("FX_" + QByteArray::number(entry), values);
    }
    if (badLine > 0) {
        QByteArrayList lines = text.split('\n');
        lines[badLine - 1] = "BROKEN\t1\t{ALPHA}\t3\r";
        text = lines.join('\n');
    }
    return text;
}

// A fixed set of dark colours, so that the test does not depend on the desktop it runs on. Roles
// not named here keep the default.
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

void TestMainWindow::changedValuesAreMarked_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
}

// A value that differs from the file has a bold font and a tinted background, and its tooltip and
// description tell the file's value. The mark depends on that difference, not on whether the field
// was touched, so typing the old value again removes it.
void TestMainWindow::changedValuesAreMarked()
{
    QFETCH(bool, dark);
    // A dark desktop gives the program its palette from the start.
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    if (dark) {
        // The window is built anew after the palette is set, so that it meets the dark colours at
        // its start, as on a dark desktop. The old one goes first, as top-level windows must not
        // pile up.
        m_window.reset();
        QApplication::setPalette(darkPalette());
        m_window = std::make_unique<MainWindow>(*m_dialogs);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    load(copyFixture("two_entries.cfg"));
    QLineEdit *box = field(4); // FIRST_FX holds 255 there
    QLineEdit *untouched = field(5);
    // Field 5 is left unedited and gives the colours to compare with, in whichever palette is in
    // use.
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
    // 300 in field 0 is out of range but came from the file, so it has the red text and not the
    // mark of a change.
    QVERIFY(!marked(field(0)));

    // On screen, and readable: the text stands out from the tint in either palette.
    const QColor tint = box->palette().color(QPalette::Base);
    QVERIFY(backgroundOnScreen(box) != normalOnScreen);
    // The tint seen on screen may differ slightly from the one in the palette, but by less than 8
    // steps of lightness.
    QVERIFY(qAbs(backgroundOnScreen(box).lightness() - tint.lightness()) < 8);
    QVERIFY2(qAbs(box->palette().color(QPalette::Text).lightness() - tint.lightness()) > 120,
             qPrintable(tint.name()));
    // The tint has to follow the palette, light in a light one and dark in a dark one; a fixed
    // light tint would make light text unreadable.
    QCOMPARE(tint.lightness() > 128, !dark);

    // The flags field tells its legend first, then what the file holds.
    QLineEdit *flags = field(39);
    // The legend is taken before the edit, so that the check proves the file's value was added
    // behind it and did not replace it.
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

// The list shows changed entries in bold, both in its rows and, for the chosen entry, in the
// closed box. Follows the marks through edits in two entries, a failed save and a good one.
void TestMainWindow::changedEntriesAreMarkedInTheList()
{
    const QString path = copyFixture("two_entries.cfg");
    QFile::copy(path, path + ".orig"); // no backup question
    load(path);
    auto *names = child<QComboBox>("Nameindex");
    // Reads the font from the list's data, row by row. A row with no font of its own gives a
    // default one, which is not bold.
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
    // The failed save has changed the path, so the good one is put back before saving.
    child<QLineEdit>("Pfad")->setText(path);
    action("speichern")->trigger();
    QCOMPARE(readAll(path), particleText(m_window->table()));
    // After the save the file holds what the table holds, so nothing counts as changed any more.
    QCOMPARE(listMarks(), (QList<bool>{false, false}));
    QVERIFY(!names->font().bold());
    QVERIFY(!field(9)->font().bold());
    QVERIFY(!field(9)->toolTip().contains(QStringLiteral("In der Datei")));
    QVERIFY(m_dialogs->asked.isEmpty());
}

// Three ways to load and three answers; Escape comes back from the dialogs as Cancel and has to
// work like Nein.
void TestMainWindow::loadAsksBeforeDroppingEdits_data()
{
    QTest::addColumn<QString>("command"); // "Go", "Return" in the path box or "Öffnen"
    QTest::addColumn<Answer>("answer");

    for (const char *command : {"Go", "Return", "Öffnen"}) {
        QTest::addRow("%s, Ja", command) << QString::fromUtf8(command) << Answer::Yes;
        QTest::addRow("%s, Nein", command) << QString::fromUtf8(command) << Answer::No;
        QTest::addRow("%s, Escape", command) << QString::fromUtf8(command) << Answer::Cancel;
    }
}

// Loading replaces the table, so with changed entries the editor asks first and names their
// number. Anything but Ja keeps the table, the marks and the title.
void TestMainWindow::loadAsksBeforeDroppingEdits()
{
    QFETCH(QString, command);
    QFETCH(Answer, answer);

    const QString path = copyFixture("two_entries.cfg");
    const QString other = writeFile(m_dir->filePath("other.cfg"), gameSizedFile());
    load(path);
    // Loading with no edits asks nothing.
    load(path);
    QVERIFY(m_dialogs->asked.isEmpty());
    field(0)->selectAll();
    QTest::keyClicks(field(0), "42");
    auto *names = child<QComboBox>("Nameindex");
    names->setCurrentIndex(1);
    // Setting the index does not emit activated(), the signal of a user's choice, so it is sent by
    // hand. Without it the 43 below would go to the first entry and the question would speak of
    // one entry.
    emit names->activated(1);
    field(1)->selectAll();
    QTest::keyClicks(field(1), "43");

    QLineEdit *box = child<QLineEdit>("Pfad");
    m_dialogs->answers = {answer};
    if (command == QLatin1String("Öffnen")) {
        // A cancelled file dialog asks nothing.
        m_dialogs->fileNames = {std::nullopt, other};
        action("open")->trigger();
        QVERIFY(m_dialogs->asked.isEmpty());
        action("open")->trigger();
    } else {
        box->selectAll();
        QTest::keyClicks(box, other);
        if (command == QLatin1String("Go"))
            QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key_Return);
    }

    QCOMPARE(m_dialogs->asked.size(), 1);
    const Dialogs::Question &q = m_dialogs->asked.first();
    QCOMPARE(q.text, QStringLiteral("Die Änderungen an 2 Einträgen gehen verloren. Trotzdem laden ?"));
    QCOMPARE(q.title, QStringLiteral("Achtung"));
    QCOMPARE(q.buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(q.defaultAnswer, Answer::No);
    if (answer == Answer::Yes) {
        QCOMPARE(m_window->table().entryCount(), 80);
        QCOMPARE(m_window->currentPath(), other);
        QVERIFY(!m_window->document().isModified());
        QVERIFY(!field(0)->font().bold());
        QCOMPARE(m_window->windowTitle(), texts::countCaption(80));
    } else {
        // The edits stay, with their marks; "Öffnen" leaves the path with them.
        QCOMPARE(m_window->table().entryCount(), 2);
        QCOMPARE(m_window->table().value(1, 0), 42.0);
        QCOMPARE(m_window->table().value(2, 1), 43.0);
        QCOMPARE(field(1)->text(), QStringLiteral("43"));
        QVERIFY(field(1)->font().bold());
        QCOMPARE(m_window->document().changedEntryCount(), 2);
        if (command == QLatin1String("Öffnen")) {
            // The path has to stay with its table. If the chosen one were taken over after a Nein,
            // the next save would write the old entries over the other file.
            QCOMPARE(box->text(), path);
            QCOMPARE(m_window->currentPath(), path);
        }
        QCOMPARE(m_window->windowTitle(), texts::countCaption(2));
    }
}

// A real message box answers the question before a load, and Return keeps the edits.
void TestMainWindow::discardQuestionInARealMessageBox_data()
{
    // "Escape" and "Return" match no button's text, so the timer's function presses those keys
    // instead of clicking.
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("Ja") << "Ja" << true;
    QTest::newRow("Nein") << "Nein" << false;
    QTest::newRow("Escape") << "Escape" << false;
    QTest::newRow("Return") << "Return" << false;
}

// Loads the file, changes one value and loads the same file again, so the field shows by itself
// what happened: 9,5 from the file or the typed 99.
void TestMainWindow::discardQuestionInARealMessageBox()
{
    QFETCH(QString, press);
    QFETCH(bool, loaded);

    const QString path = writeFile(m_dir->filePath("particle.cfg"), gameSizedFile());
    QtDialogs dialogs;
    MainWindow window(dialogs);
    dialogs.setParent(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *box = window.findChild<QLineEdit *>("Pfad");
    box->selectAll();
    QTest::keyClicks(box, path);
    auto *go = window.findChild<QPushButton *>("Command3");
    QTest::mouseClick(go, Qt::LeftButton);
    auto *value = window.findChild<QLineEdit *>("dat(2)");
    value->selectAll();
    QTest::keyClicks(value, "99");

    QString title, text;
    QStringList buttons;
    QTimer answering;
    answering.setSingleShot(true);
    // Copies the box's texts while it is open and then answers it; the checks can run after the
    // load has returned.
    connect(&answering, &QTimer::timeout, [&] {
        auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!shown)
            return;
        title = shown->windowTitle();
        text = shown->text();
        QAbstractButton *chosen = nullptr;
        for (QAbstractButton *button : shown->buttons()) {
            buttons.append(button->text());
            if (button->text() == press)
                chosen = button;
        }
        if (chosen)
            QTest::mouseClick(chosen, Qt::LeftButton);
        else
            QTest::keyClick(shown, press == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
    });
    // Has to be started before the click, which does not return while the question is open.
    answering.start(0);
    QTest::mouseClick(go, Qt::LeftButton);

    QCOMPARE(title, QStringLiteral("Achtung"));
    QCOMPARE(text, QStringLiteral("Die Änderungen an 1 Eintrag gehen verloren. Trotzdem laden ?"));
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Ja", "Nein"}));
    QCOMPARE(value->text(), loaded ? QStringLiteral("9,5") : QStringLiteral("99"));
    QCOMPARE(window.document().isModified(), !loaded);
    QCOMPARE(value->font().bold(), !loaded);
}

// Values that the check turns into 0, with what the field showed before. Undo must lead back to
// that text, though the program itself wrote the 0 in between.
void TestMainWindow::undoAfterAReset_data()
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

// The 0 put in by the check must not wipe out the field's undo history, and undoing must reach the
// table as well as the text.
void TestMainWindow::undoAfterAReset()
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
    // No file value is reported for a column that equals the file, so the undone edit has left no
    // change behind.
    QVERIFY(!m_window->document().fileValue(1, column));
    QVERIFY(!box->font().bold());
    // Redone, the check runs again: the table never keeps what the field refuses.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    const std::optional<double> shown = parseFieldText(QStringView(box->text()));
    QVERIFY(shown);
    QCOMPARE(m_window->table().value(1, column), *shown);
    // It does not matter which text the redo brings back, but it has to be a number within the
    // column's limits and the same as in the table.
    QVERIFY(*shown >= kColumns[size_t(column)].min && *shown <= kColumns[size_t(column)].max);
}

// Four ways to have a path in the box whose file is not, or not fully, in the table, each tried
// with three ways to save.
void TestMainWindow::saveOverWhatWasNotRead_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("command"); // "speichern", "saveas" onto the file, or "close" answered Ja
    QTest::addColumn<bool>("partial"); // the file stops at a bad line; otherwise it reads in full

    for (const char *command : {"speichern", "saveas", "close"}) {
        QTest::addRow("mistyped path, the right one typed back, %s", command) << "typed back" << command << false;
        QTest::addRow("mistyped path, restored with Ctrl+Z, %s", command) << "undo" << command << false;
        QTest::addRow("partial load, %s", command) << "partial" << command << true;
        QTest::addRow("partial load, Pfad ändern away and back, %s", command) << "away and back" << command << true;
    }
}

// Each road to a save over a file whose entries are not all in the table ends
// in a question that defaults to Nein, and Nein leaves the file as it was.
void TestMainWindow::saveOverWhatWasNotRead()
{
    QFETCH(QString, road);
    QFETCH(QString, command);
    QFETCH(bool, partial);

    const QByteArray bytes = gameSizedFile(partial ? 47 : 0);
    const QString path = writeFile(m_dir->filePath("particle.cfg"), bytes);
    load(path);
    QCOMPARE(m_window->table().entryCount(), partial ? 44 : 80);

    QLineEdit *box = child<QLineEdit>("Pfad");
    if (road == QLatin1String("typed back") || road == QLatin1String("undo")) {
        // One key too many or too few: here the last letter is gone.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        // The shortened name belongs to no file, so Go empties the table.
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
        QCOMPARE(m_window->table().entryCount(), 0);
        // Nothing was read, and the fields show nothing that is not in the table.
        for (int column = 0; column < 40; ++column)
            QVERIFY(field(column)->text().isEmpty());
        if (road == QLatin1String("undo")) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        } else {
            box->selectAll();
            QTest::keyClicks(box, path);
        }
        QCOMPARE(box->text(), path);
    } else if (road == QLatin1String("away and back")) {
        m_dialogs->fileNames = {m_dir->filePath("new.cfg"), path};
        action("change")->trigger();
        action("change")->trigger();
        QCOMPARE(box->text(), path);
    }
    QVERIFY(m_dialogs->asked.isEmpty());

    m_dialogs->answers = {Answer::No};
    if (command == QLatin1String("close")) {
        // Closing asks about saving first; that Yes goes before the No for the warning, and the No
        // has to keep the window open.
        m_dialogs->answers.prepend(Answer::Yes);
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isVisible());
    } else if (command == QLatin1String("saveas")) {
        m_dialogs->fileNames = {path};
        action("saveas")->trigger();
    } else {
        action("speichern")->trigger();
    }
    QCOMPARE(m_dialogs->asked.size(), command == QLatin1String("close") ? 2 : 1);
    const Dialogs::Question &q = m_dialogs->asked.last();
    // A file read in part is named with the line where it stopped; one that was not read since the
    // path changed gets the other text.
    QCOMPARE(q.text, partial ? texts::partialSaveQuestion(47) : texts::unreadSaveQuestion());
    QCOMPARE(q.title, QStringLiteral("Achtung"));
    QCOMPARE(q.buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(q.defaultAnswer, Answer::No);
    QCOMPARE(readAll(path), bytes);
    // Nein comes before any backup is made, so the save has left no trace in the folder.
    QVERIFY(!QFile::exists(path + ".orig"));
}

// A file that could not be read leaves an empty table with its path in the box. Writing would
// still work, so without a question the save would replace 80 entries by none.
void TestMainWindow::saveOverAnUnreadableFile()
{
    SKIP_WITHOUT_CHILD_PROCESSES();
    // Writable but not readable, like a file another program holds open on Windows.
    const QByteArray bytes = gameSizedFile();
    const QString path = writeFile(m_dir->filePath("particle.cfg"), bytes);
    const QString other = writeFile(m_dir->filePath("other.cfg"), gameSizedFile(30));
    // Qt writes permissions as four groups of hexadecimal digits for owner, user, group and
    // others. 0x7777 opens the folder to everyone, so that another user can work in it; 0x6666
    // allows reading and writing the other file.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::Permissions(0x7777)));
    QVERIFY(QFile::setPermissions(other, QFileDevice::Permissions(0x6666)));
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));

    // As another user when the tests run as root, so that the file really cannot be read.
    const int result = runUnprivileged([this, &path, &other] {
        load(other);
        if (m_window->table().entryCount() != 27)
            return 1;
        load(path);
        if (m_window->table().entryCount() != 0 || !field(8)->text().isEmpty())
            return 2;
        m_dialogs->answers = {Answer::No};
        action("speichern")->trigger();
        if (m_dialogs->asked.size() != 1 || m_dialogs->asked.first().text != texts::unreadSaveQuestion()
            || m_dialogs->asked.first().defaultAnswer != Answer::No)
            return 3;
        return 0;
    });
    // The file has to be readable again before its bytes can be compared.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(result, 0);
    QCOMPARE(readAll(path), bytes);
    QVERIFY(!QFile::exists(path + ".orig"));
}

// Return, Return: Ja to the close question, and the default Nein to the one
// that follows, so the partly read file is not cut and the editor stays.
void TestMainWindow::twoReturnsAtTheCloseQuestion()
{
    const QByteArray bytes = gameSizedFile(47);
    const QString path = writeFile(m_dir->filePath("particle.cfg"), bytes);
    QtDialogs dialogs;
    MainWindow window(dialogs);
    dialogs.setParent(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *box = window.findChild<QLineEdit *>("Pfad");
    box->selectAll();
    QTest::keyClicks(box, path);
    QTest::mouseClick(window.findChild<QPushButton *>("Command3"), Qt::LeftButton);
    QCOMPARE(window.table().entryCount(), 44);

    QStringList asked;
    QTimer answering;
    // Fires every 20 ms while the boxes are open. A box already answered may still be there at the
    // next tick, so one with the text noted last is left alone; otherwise a second Return could go
    // to it and the list would have a double.
    connect(&answering, &QTimer::timeout, [&] {
        auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!shown || (!asked.isEmpty() && asked.last() == shown->text()))
            return;
        asked.append(shown->text());
        QTest::keyClick(shown, Qt::Key_Return);
    });
    answering.start(20);
    QVERIFY(!window.close());
    // Stopped before the checks, as its function uses the test's own variables and has nothing
    // more to answer.
    answering.stop();

    QCOMPARE(asked, (QStringList{texts::saveQuestion(), texts::partialSaveQuestion(47)}));
    QVERIFY(window.isVisible());
    QCOMPARE(readAll(path), bytes);
    QVERIFY(!QFile::exists(path + ".orig"));
    // Ends the editor by the command that asks nothing; closing it would put up the question
    // again, with no timer left to answer it.
    window.findChild<QAction *>("end")->trigger();
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
