#include "colourswatch.h"
#include "layout.h"
#include "numberforms.h"
#include "testfiles.h"
#include "texts.h"
#include "windowharness.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

#include <optional>

using namespace morvella;

// The window by keyboard and for screen readers: the tab order, keys, the
// menu by keyboard, accessible names and descriptions, the captions as their
// fields' buddies, and values pasted with Ctrl+V.
class TestKeyboard : public WindowHarness
{
    Q_OBJECT

private slots:
    void thePathBoxHasTheFocusAtStart();
    void tabOrder();
    void keysRunGo_data();
    void keysRunGo();
    void keyboardOpensTheMenu_data();
    void keyboardOpensTheMenu();
    void menuBarByKeyboard_data();
    void menuBarByKeyboard();
    void escapeClosesTheInfoWindow();
    void spaceTicksAndChoosesColours();
    void accessibleNames_data();
    void accessibleNames();
    void labelsAreBuddiesOfTheirFields();
    void pastedValues_data();
    void pastedValues();
};

void TestKeyboard::thePathBoxHasTheFocusAtStart()
{
    // A player starts typing the path at once, as the window opens.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("Pfad"));
}

void TestKeyboard::tabOrder()
{
    // As the window reads: the top row, then the frames down the left column,
    // the middle one with the wide frames below it, and the right one.
    const QStringList frames = {"Render Coluring :", "Color Variation :", "Fade Destination Color :",
                                "Color Fade Time :", "Motion :", "Errors :",
                                "Color \"Fade-to-Black\" Options :", "Fade Alpha Options :", "Radius :", "Flags :",
                                "\"Z Rotation\" options :",
                                "Quality :", "Animations :", "Particles :"};
    QStringList expected = {"Pfad", "Command3", "Nameindex"};
    // Top to bottom, the left of a frame first: a colour's swatch before its
    // fields, the left half of a two-column frame before its right, and the
    // flags value above the legend's columns, each read down.
    const auto byColumns = [](const QWidget *a, const QWidget *b) {
        const auto place = [](const QWidget *w) {
            const QPoint at = w->mapTo(w->window(), QPoint());
            return std::pair(at.x(), at.y());
        };
        return place(a) < place(b);
    };
    for (const QString &title : frames) {
        QList<QWidget *> inFrame;
        for (QGroupBox *frame : m_window->findChildren<QGroupBox *>())
            if (frame->title() == title)
                for (QWidget *control : frame->findChildren<QWidget *>())
                    if (control->focusPolicy() & Qt::TabFocus)
                        inFrame.append(control);
        QVERIFY2(!inFrame.isEmpty(), qPrintable(title));
        const auto legend = std::stable_partition(inFrame.begin(), inFrame.end(),
                                                  [](const QWidget *w) { return !qobject_cast<const QCheckBox *>(w); });
        std::sort(inFrame.begin(), legend, byColumns);
        std::sort(legend, inFrame.end(), byColumns);
        for (const QWidget *control : inFrame)
            expected.append(control->objectName());
    }
    // The fields, the two swatches and the 13 flag boxes.
    QCOMPARE(expected.size(), 58);
    QCOMPARE(expected.mid(3, 4), (QStringList{"Farbe", "dat(0)", "dat(1)", "dat(2)"}));
    QCOMPARE(expected.mid(expected.indexOf("dat(39)"), 3), (QStringList{"dat(39)", "Flag1", "Flag2"}));

    // With the real Tab key, from the path box round to it again, and back
    // with Shift+Tab; with an entry shown, so that the swatches and boxes take the focus.
    load(copyFixture("two_entries.cfg"));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    child<QLineEdit>("Pfad")->setFocus();
    QStringList order;
    for (int step = 0; step < expected.size(); ++step) {
        order.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order, expected);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Pfad"));
    QStringList back;
    for (int step = 0; step < expected.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back.prepend(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(back, expected);

    // The table names every field once.
    QList<int> columns(layout::kTabOrder.begin(), layout::kTabOrder.end());
    std::sort(columns.begin(), columns.end());
    for (int column = 0; column < 40; ++column)
        QCOMPARE(columns[column], column);
}

void TestKeyboard::keysRunGo_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");

    QTest::newRow("Return in the path box") << "Pfad" << int(Qt::Key_Return);
    QTest::newRow("Enter in the path box") << "Pfad" << int(Qt::Key_Enter);
    QTest::newRow("Return on Go") << "Command3" << int(Qt::Key_Return);
    QTest::newRow("Space on Go") << "Command3" << int(Qt::Key_Space);
}

void TestKeyboard::keysRunGo()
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

void TestKeyboard::keyboardOpensTheMenu_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");

    QTest::newRow("Alt in a field") << "dat(5)" << int(Qt::Key_Alt);
    QTest::newRow("F10 in a field") << "dat(5)" << int(Qt::Key_F10);
    QTest::newRow("Alt in the name list") << "Nameindex" << int(Qt::Key_Alt);
    QTest::newRow("F10 on Go") << "Command3" << int(Qt::Key_F10);
}

void TestKeyboard::keyboardOpensTheMenu()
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
    QTRY_VERIFY(file->isVisible());
    QCOMPARE(m_window->menuBar()->activeAction(), file->menuAction());
    QCOMPARE(file->activeAction(), action("open"));

    // The highlighted item is the one Return chooses.
    m_dialogs->fileNames = {std::nullopt};
    QTest::keyClick(file, Qt::Key_Return);
    QTRY_VERIFY(!file->isVisible());
    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    QVERIFY(!m_dialogs->fileRequests.first().save);
}

void TestKeyboard::menuBarByKeyboard_data()
{
    QTest::addColumn<int>("key");          // Right or Left, pressed `presses` times
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("findings");    // a file with findings is loaded, so that "Befunde" is enabled
    QTest::addColumn<QString>("reached");  // the item then highlighted, which Return chooses

    QTest::newRow("Right: Bearbeiten") << int(Qt::Key_Right) << 1 << true << "Bearbeiten";
    QTest::newRow("Right, Right: Pfad ändern") << int(Qt::Key_Right) << 2 << true << "change";
    QTest::newRow("Right three times: Info") << int(Qt::Key_Right) << 3 << true << "info";
    QTest::newRow("Right four times: Befunde") << int(Qt::Key_Right) << 4 << true << "befunde";
    QTest::newRow("Right five times: Vorschau") << int(Qt::Key_Right) << 5 << true << "vorschau";
    QTest::newRow("Right six times: round to Datei") << int(Qt::Key_Right) << 6 << true << "Datei";
    QTest::newRow("Left: Vorschau") << int(Qt::Key_Left) << 1 << true << "vorschau";
    QTest::newRow("Left, Left: Befunde") << int(Qt::Key_Left) << 2 << true << "befunde";
    QTest::newRow("Left three times: Info") << int(Qt::Key_Left) << 3 << true << "info";
    QTest::newRow("Left four times: Pfad ändern") << int(Qt::Key_Left) << 4 << true << "change";
    QTest::newRow("Left five times: Bearbeiten") << int(Qt::Key_Left) << 5 << true << "Bearbeiten";
    QTest::newRow("Right three times, without findings: Info") << int(Qt::Key_Right) << 3 << false << "info";
    QTest::newRow("Right four times, without findings: Vorschau") << int(Qt::Key_Right) << 4 << false << "vorschau";
    QTest::newRow("Left, Left, without findings: Info") << int(Qt::Key_Left) << 2 << false << "info";
}

// F10 opens "Datei"; the arrow keys then reach every item of the menu bar
// that does something, and never the blank ones that only make room.
void TestKeyboard::menuBarByKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, presses);
    QFETCH(bool, findings);
    QFETCH(QString, reached);

    if (findings) {
        const QString path = m_dir->filePath("particle.cfg");
        QVERIFY(writeFile(path, gameFileWith(5, {{39, "4\t7"}})));
        load(path);
    }
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_F10);
    QMenuBar *bar = m_window->menuBar();
    auto *file = child<QMenu>("Datei");
    QTRY_VERIFY(file->isVisible());
    for (int press = 0; press < presses; ++press) {
        QWidget *focus = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : bar;
        QTest::keyClick(focus, Qt::Key(key));
        QAction *active = bar->activeAction();
        QVERIFY(active);
        QVERIFY2(!active->text().isEmpty(), qPrintable(QString::number(press)));
    }
    QAction *active = bar->activeAction();
    QCOMPARE(active->menu() ? active->menu()->objectName() : active->objectName(), reached);

    // Return chooses it.
    m_dialogs->fileNames = {std::nullopt};
    if (active->menu())
        QTRY_VERIFY(active->menu()->isVisible());
    QWidget *focus = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : bar;
    QTest::keyClick(focus, Qt::Key_Return);
    if (reached == QLatin1String("change")) {
        QCOMPARE(m_dialogs->fileRequests.size(), 1);
        QCOMPARE(m_dialogs->fileRequests.first().title, QStringLiteral("Pfad ändern"));
    } else if (reached == QLatin1String("info")) {
        QTRY_VERIFY(shownInfoWindow());
        shownInfoWindow()->close();
    } else if (reached == QLatin1String("vorschau")) {
        QWidget *window = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("vorschau"))
                window = w;
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
    } else if (reached == QLatin1String("befunde")) {
        QWidget *window = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Befunde"))
                window = w;
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
    } else if (reached == QLatin1String("Bearbeiten")) {
        // Nothing to undo yet: Return chooses the first item that does something, "Eintrag kopieren".
        QCOMPARE(m_window->windowTitle(), texts::copiedCaption(QString::fromLatin1(m_window->table().name(1))));
    } else {
        // On "Datei" Return chooses its first item, "Öffnen".
        QCOMPARE(m_dialogs->fileRequests.size(), 1);
        QVERIFY(!m_dialogs->fileRequests.first().save);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestKeyboard::escapeClosesTheInfoWindow()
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

// Space ticks a flag box, and opens the colour dialog on a swatch, each as one edit.
void TestKeyboard::spaceTicksAndChoosesColours()
{
    load(copyFixture("two_entries.cfg"));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto *box = child<QCheckBox>("Flag8");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(m_window->table().value(1, kFlagsColumn), 12.0);
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(m_window->table().value(1, kFlagsColumn), 4.0);

    auto *swatch = child<ColourSwatch>("Zielfarbe");
    swatch->setFocus();
    QCOMPARE(QApplication::focusWidget(), swatch);
    m_dialogs->colours = {Dialogs::Colour{7, 8, 9}};
    QTest::keyClick(swatch, Qt::Key_Space);
    QCOMPARE(m_dialogs->colourRequests.size(), 1);
    QCOMPARE(m_window->table().value(1, 4), 7.0);
    QCOMPARE(m_window->table().value(1, 6), 9.0);
}

void TestKeyboard::accessibleNames_data()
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
    // Each flag box by its legend line, with what the bit does.
    QTest::newRow("flag box, first column") << "Flag1" << "1=ZCHECK_FIRST"
                                            << "ZCHECK_FIRST (1): Bodentest beim Entstehen; ohne Boden entsteht der "
                                               "Partikel nicht. Am Boden reagieren nur RAINDROP, RAINDROP_SMALL, "
                                               "WHEEL_WATER, BLOOD und BLOOD_SMALL, andere fallen hindurch. Beim Fallen "
                                               "schaltet es ZCHECK_STEP und ZCHECK_BUMP ab";
    QTest::newRow("flag box, last column") << "Flag8192" << "8192=ZCHECK_BUMP_FIRST"
                                           << "ZCHECK_BUMP_FIRST (8192): Bodenhöhe beim Entstehen für ZCHECK_BUMP; "
                                              "allein bewirkt es nichts";
    // Before a file is loaded the swatches show no colour, and say none.
    QTest::newRow("start colour") << "Farbe" << "Render Coluring : Farbe" << QString();
    QTest::newRow("fade-to colour") << "Zielfarbe" << "Fade Destination Color : Farbe" << QString();
}

void TestKeyboard::accessibleNames()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(child<QWidget>(control));
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
}

void TestKeyboard::labelsAreBuddiesOfTheirFields()
{
    for (int column = 0; column < 40; ++column) {
        const QList<QLabel *> labels = field(column)->parentWidget()->findChildren<QLabel *>();
        const bool found = std::any_of(labels.begin(), labels.end(), [this, column](const QLabel *label) {
            return label->buddy() == field(column);
        });
        QVERIFY2(found, qPrintable(QString::number(column)));
    }
}

void TestKeyboard::pastedValues_data()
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

void TestKeyboard::pastedValues()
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

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
