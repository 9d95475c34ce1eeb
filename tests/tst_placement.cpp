#include "layout.h"
#include "windowharness.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTest>

using namespace morvella;

// Where the window stands and whether it fits: placed on screens of many
// sizes and scales, top left always on the screen, every control inside it.
// windowOnScaledScreens runs the other three checks again in child processes
// on smaller and scaled screens, so they live here beside it.
class TestPlacement : public WindowHarness
{
    Q_OBJECT

private slots:
    void everythingFitsInTheWindow();
    void windowTopLeftStaysOnTheScreen();
    void placeOnScreen_data();
    void placeOnScreen();
    void windowOnScaledScreens_data();
    void windowOnScaledScreens();
    void wholeWindowOnTheScreen();
    void legendLinesAreDrawn();
};

namespace {

// Whether Qt can load the platform plugin `name` (such as "offscreen").
bool hasPlatformPlugin(const QString &name)
{
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        if (!QDir(folder + QStringLiteral("/platforms")).entryList({QStringLiteral("*") + name + QStringLiteral("*")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

} // namespace

void TestPlacement::everythingFitsInTheWindow()
{
    const QRect client = m_window->centralWidget()->rect();
    auto controls = m_window->centralWidget()->findChildren<QWidget *>();
    // Only the editor's own controls; Qt's inner parts of a combo box or line edit have no name.
    controls.removeIf([](const QWidget *w) { return w->objectName().isEmpty() || w->objectName().startsWith("qt_"); });
    QVERIFY(controls.size() > 100);
    for (const QWidget *control : controls) {
        const QRect inWindow(control->mapTo(m_window->centralWidget(), QPoint(0, 0)), control->size());
        QVERIFY2(client.contains(inWindow), qPrintable(control->objectName()));
        QVERIFY2(control->parentWidget()->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }
    for (const QLabel *label : m_window->centralWidget()->findChildren<QLabel *>()) {
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap,
                                                               label->text());
        QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                 qPrintable(label->objectName() + " is cut off"));
    }
    for (const QGroupBox *frame : m_window->centralWidget()->findChildren<QGroupBox *>())
        QVERIFY2(frame->fontMetrics().horizontalAdvance(frame->title()) < frame->width(),
                 qPrintable(frame->objectName()));
}

void TestPlacement::windowTopLeftStaysOnTheScreen()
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

void TestPlacement::placeOnScreen_data()
{
    QTest::addColumn<QSize>("screen"); // in device pixels
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("panel"); // a task bar along the top, in device pixels
    QTest::addColumn<QPoint>("expected");

    // The window with its frame: 679 × 656 inside, the menu bar and a title bar of about 30 pixels.
    QTest::newRow("1366 x 768 at 125 %") << QSize(1366, 768) << 1.25 << 0 << QPoint(206, 0);
    QTest::newRow("1366 x 768 at 125 %, panel") << QSize(1366, 768) << 1.25 << 40 << QPoint(206, 32);
    QTest::newRow("1600 x 1200 at 200 %") << QSize(1600, 1200) << 2.0 << 0 << QPoint(60, 0);
    QTest::newRow("1280 x 1024 at 200 %") << QSize(1280, 1024) << 2.0 << 0 << QPoint(0, 0);
    QTest::newRow("1920 x 1080 at 100 %") << QSize(1920, 1080) << 1.0 << 0 << QPoint(620, 180);
    QTest::newRow("1024 x 768 at 100 %") << QSize(1024, 768) << 1.0 << 0 << QPoint(172, 24);
    QTest::newRow("1920 x 1080 at 150 %") << QSize(1920, 1080) << 1.5 << 0 << QPoint(300, 0);
}

void TestPlacement::placeOnScreen()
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
    QCOMPARE(layout::placeOnScreen(frame, available.translated(shift)), expected + shift);
}

void TestPlacement::windowOnScaledScreens_data()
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

void TestPlacement::windowOnScaledScreens()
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
    environment.insert("MORVELLA_TEST_DRAWN_SIZE", drawnSize ? "1" : "0");
    child.setProcessEnvironment(environment);
    const QStringList checks = {"windowTopLeftStaysOnTheScreen", "wholeWindowOnTheScreen", "everythingFitsInTheWindow",
                                "legendLinesAreDrawn"};
    child.start(QCoreApplication::applicationFilePath(), checks);
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    for (const QString &check : checks)
        QVERIFY2(output.contains(("PASS   : TestPlacement::" + check + "()").toUtf8()), output.constData());
}

void TestPlacement::wholeWindowOnTheScreen()
{
    // Run on each screen of windowOnScaledScreens, which tells whether the
    // window fits there as drawn; on the test's own screen it does.
    const QByteArray drawn = qEnvironmentVariable("MORVELLA_TEST_DRAWN_SIZE", "1").toLatin1();
    QCOMPARE(m_window->centralWidget()->size() == QSize(679, 656), drawn == "1");

    const QRect available = m_window->screen()->availableGeometry();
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
        QVERIFY(f->width() > f->fontMetrics().horizontalAdvance(QStringLiteral("-20000,5")));
    }
}

// Both lines between the columns of the flag legend show on screen, at any
// scale: somewhere along each line's place its frame has pixels of the line's colour.
void TestPlacement::legendLinesAreDrawn()
{
    auto *flags = child<QGroupBox>("Frame14");
    const QImage image = flags->grab().toImage();
    const double ratio = image.devicePixelRatio();
    const QColor background = image.pixelColor(int(10 * ratio), int(flags->height() * ratio / 2));
    for (const char *name : {"Line1(0)", "Line1(1)"}) {
        const QWidget *line = child<QWidget>(QString::fromLatin1(name));
        QVERIFY(line);
        const int y = int((line->y() + line->height() / 2) * ratio);
        bool drawn = false;
        for (int x = int(line->x() * ratio) - 1; x <= int((line->x() + line->width()) * ratio) + 1; ++x)
            drawn = drawn || qAbs(image.pixelColor(x, y).lightness() - background.lightness()) > 40;
        QVERIFY2(drawn, name);
    }
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
