/*
 * Compares the real window with tables of expected numbers and texts, using Qt Test. A slot ending
 * in _data fills a table, and Qt Test then runs the slot of the same name once per row, which
 * fetches the cells by column name and type. The window, the lookup of its controls by object name
 * and the dialogs that record what was asked come from the base class. fittingScale() is the one
 * check that leaves the window alone: it hands made-up screens straight to the layout functions
 * and tests the scale they give from both sides.
 */
#include "layout.h"
#include "windowharness.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace morvella;

// The window as drawn: each control, frame, field and caption at its place
// and size, the menu, the window's frame and icon, the info window, and the
// scale that fits the window to a screen.
class TestLayout : public WindowHarness
{
    Q_OBJECT

private slots:
    // Qt Test finds the table for controls() by this name with _data added, so the two slots of a
    // pair have to be renamed together; the same holds for the two other pairs.
    void controls_data();
    void controls();
    void fieldsAndLabels_data();
    void fieldsAndLabels();
    void menu();
    void windowFrame();
    void infoWindow();
    void fittingScale_data();
    void fittingScale();
};

// The rectangles are compared with QWidget::geometry(), which counts from the parent widget's
// corner. A frame's numbers therefore start at the window's inner area, while those of Label2 to
// Label4 start inside Frame14, the parent that controls() asks of them.
void TestLayout::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Nameindex") << "Nameindex" << px(120, 120, 3135, 315) << QString();
    QTest::newRow("Pfad") << "Pfad" << px(3360, 120, 6375, 285) << "GTA Vice City / GTA III CFG-File (/data/particle.cfg)";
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
    // The place in the array gives the frame its number: index 0 becomes Frame1 and index 13
    // becomes Frame14. Rows must stay in that order, and the bound is written out, so another
    // frame needs the 14 raised as well.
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
    // The two lines are given in pixels straight away, 1 wide and 64 high, unlike the rows above.
    QTest::newRow("Line1(0)") << "Line1(0)" << QRect(120, 48, 1, 64) << QString();
    QTest::newRow("Line1(1)") << "Line1(1)" << QRect(240, 48, 1, 64) << QString();
}

// The widget's class decides where the caption is read: text() for a line edit, button or label,
// title() for a group box. A control of another class is checked for its place and size alone, so
// the caption in its row is not looked at.
void TestLayout::controls()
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
        // The mask drops the vertical part of the alignment, which this test leaves open.
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QVERIFY(label->wordWrap());
        QCOMPARE(label->parentWidget()->objectName(), QStringLiteral("Frame14"));
    }
}

// A row's place in this table is the number of its field. The label numbers do not run along with
// it: column 1 belongs to Label1(2) and column 2 to Label1(1). Moving a row would therefore
// compare a field with its neighbour's caption and frame.
void TestLayout::fieldsAndLabels_data()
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
    // The loop counts the 40 fields, not the rows, so the table needs exactly one row for each of
    // the numbers 0 to 39. The field's size is the same in each row and is put in here.
    for (int column = 0; column < 40; ++column) {
        const auto &r = rows[column];
        QTest::addRow("%d", column) << column << QStringLiteral("Frame%1").arg(r.frame) << px(r.x, r.y, 1215, 375)
                                    << r.label << px(r.lx, r.ly, r.lw, r.lh) << r.caption;
    }
}

void TestLayout::fieldsAndLabels()
{
    QFETCH(int, column);
    QFETCH(QString, frame);
    QFETCH(QRect, field);
    QFETCH(QString, label);
    QFETCH(QRect, labelRect);
    QFETCH(QString, caption);

    // The fetched rectangle is called field too and hides the method, hence the this->.
    QLineEdit *box = this->field(column);
    QVERIFY(box);
    QCOMPARE(box->parentWidget()->objectName(), frame);
    QCOMPARE(box->geometry(), field);
    QVERIFY(box->text().isEmpty());

    QLabel *text = child<QLabel>(label);
    QVERIFY(text);
    QCOMPARE(text->parentWidget()->objectName(), frame);
    QCOMPARE(text->geometry(), labelRect);
    QCOMPARE(text->text(), caption);
    // The last column, 39, has Label5 on its left and is the one whose caption is aligned to the
    // left.
    QCOMPARE(text->alignment() & Qt::AlignHorizontal_Mask, column == 39 ? Qt::AlignLeft : Qt::AlignRight);
    // On the field's row, to its left.
    QVERIFY(text->geometry().left() < field.left() && text->geometry().right() <= field.left());
    // The label's middle has to lie within the field's height, as the two need not start at the
    // same height. In column 11 the label starts at 600 and is 495 high, so its middle is near
    // 847, within the field's 720 to 1095.
    QVERIFY(text->geometry().center().y() >= field.top() && text->geometry().center().y() <= field.bottom());
}

// Describes the menu bar and the first menu as two tables in display order. A row of two empty
// strings stands for an item with neither name nor text, as a separator has.
void TestLayout::menu()
{
    const struct
    {
        const char *name;
        const char *text;
        bool enabled;
    } bar[] = {{"Datei", "Datei", true}, {"Bearbeiten", "Bearbeiten", true}, {"change", "Pfad ändern", true}, {"nix2", "", false},
               {"nn", "", true}, {"info", "Info", true}, {"befunde", "Befunde (0)", false},
               {"vorschau", "Vorschau", true}},
      file[] = {{"open", "Öffnen", true},
                {"speichern", "Speichern", true},
                {"saveas", "Speichern unter", true},
                {"", "", true},
                {"vergleichen", "Vergleichen mit …", true},
                {"unterschiede", "Unterschiede anzeigen", false},
                {"vergleichende", "Vergleich beenden", false},
                {"aenderungen", "Änderungen übernehmen aus …", true},
                {"", "", true},
                {"nix", "", false},
                {"end", "Beenden", true}};

    // Taking the table by reference to auto keeps it an array, so std::size() works for both
    // lengths. A failing QCOMPARE returns from the lambda alone: the failure is recorded, but
    // menu() itself runs on.
    const auto check = [](const QList<QAction *> &actions, const auto &expected) {
        QCOMPARE(actions.size(), qsizetype(std::size(expected)));
        for (size_t k = 0; k < std::size(expected); ++k) {
            QAction *a = actions[qsizetype(k)];
            // An item that opens a menu is known by the object name of that menu, a plain item by
            // its own.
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
    QVERIFY(m_dialogs->asked.isEmpty() && m_dialogs->fileRequests.isEmpty());
}

void TestLayout::windowFrame()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("dat"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Morvella V1.1"));
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(m_window->windowType(), Qt::Window);
    // Equal smallest and largest sizes are what makes the window impossible to resize.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QCOMPARE(m_window->centralWidget()->size(), QSize(679, 656));
    QVERIFY(!m_window->windowIcon().isNull());
}

// Opens the info window twice, to see it go once by a click on it and once with the editor.
void TestLayout::infoWindow()
{
    QVERIFY(!shownInfoWindow());
    action("info")->trigger();
    // A QPointer turns null when its object is deleted, which is how the checks below see that the
    // window is really gone and not just hidden.
    QPointer<QLabel> info = shownInfoWindow();
    QVERIFY(info);
    QVERIFY(QTest::qWaitForWindowExposed(info));
    QVERIFY(info->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(info->size(), QSize(425, 169));
    QCOMPARE(info->pixmap().size(), QSize(425, 169));
    QVERIFY(!info->isModal());

    QTest::mouseClick(info, Qt::LeftButton, {}, QPoint(200, 80));
    // No event loop runs between the lines of a test, so an object waiting for deleteLater() would
    // still exist. Sending the deferred deletes by hand carries them out now.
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

void TestLayout::fittingScale_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("fixed"); // the menu bar and the frame
    QTest::addColumn<double>("scale");

    // The client is 679 × 656 as drawn.
    QTest::newRow("room to spare") << QRect(0, 0, 1920, 1080) << QSize(8, 58) << 1.0;
    // 679 + 8 = 687 and 656 + 58 = 714, so the window as drawn fills this screen to the last pixel
    // and the scale stays 1.
    QTest::newRow("just fits") << QRect(0, 0, 687, 714) << QSize(8, 58) << 1.0;
    // 713 - 58 leaves 655 of the 656 pixels needed; 655 / 656 = 0.9985, cut to 0.998.
    QTest::newRow("one pixel short") << QRect(0, 0, 687, 713) << QSize(8, 58) << 0.998;
    // The height decides: 614 - 58 = 556, and 556 / 656 = 0.8476. The expected 0.847 shows that
    // the scale is cut to thousandths and not rounded, which would give 0.848.
    QTest::newRow("1366 x 768 at 125 %") << QRect(0, 0, 1093, 614) << QSize(8, 58) << 0.847;
    // Here the width decides: 400 - 8 = 392, and 392 / 679 = 0.5773.
    QTest::newRow("too narrow") << QRect(0, 0, 400, 1000) << QSize(8, 58) << 0.577;
}

// Tests the scale three ways: against the table, by checking that the scaled client fits with the
// menu bar and frame added, and by checking that a slightly larger one does not.
void TestLayout::fittingScale()
{
    QFETCH(QRect, available);
    QFETCH(QSize, fixed);
    QFETCH(double, scale);

    const double fitting = layout::fittingScale(fixed, available);
    // Both numbers become whole thousandths first, so the tiny error of a double such as 0.847
    // does not matter.
    QCOMPARE(qRound(fitting * 1000), qRound(scale * 1000));
    const QSize client = layout::toPixels(layout::kMainClient, fitting).size();
    QVERIFY(client.width() + fixed.width() <= available.width());
    QVERIFY(client.height() + fixed.height() <= available.height());
    // A thousandth more would not fit, unless the window fits as drawn.
    if (fitting < 1) {
        // The probe goes up by 0.002. In the 1093 x 614 row that gives 0.849 × 656 = 556.9, which
        // comes to more than the 556 pixels left. At a scale of 1 there is no upper bound to test,
        // as the window is not enlarged to fill a big screen.
        const QSize larger = layout::toPixels(layout::kMainClient, fitting + 0.002).size();
        QVERIFY(larger.width() + fixed.width() > available.width() || larger.height() + fixed.height() > available.height());
    }
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
