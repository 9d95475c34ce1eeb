// The preview window: opened from the menu and the keyboard, following the
// entry chosen and its edits, drawing the game's textures from a game folder
// or its soft sprite without them, and the dictionary chosen in Qt's dialog.
#include "windowharness.h"

#include "lifeplot.h"
#include "namelist.h"
#include "particlepainter.h"
#include "previewcanvas.h"
#include "previewplacement.h"
#include "previewdescription.h"
#include "previewtype.h"
#include "previewwindow.h"
#include "spritelevels.h"
#include "testfiles.h"
#include "txdbuilder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace morvella;

Q_DECLARE_METATYPE(morvella::Blend)
Q_DECLARE_METATYPE(QImage)

using Values = QMap<int, QByteArray>;

namespace {

// An entry that lives two seconds at rest and at full light: white, of
// radius 0.5, neither fading nor moving. `values` replaces columns.
QByteArray restingEntry(const QByteArray &name, const QMap<int, QByteArray> &values = {})
{
    QMap<int, QByteArray> all = {{0, "255"}, {1, "255"}, {2, "255"}, {3, "0"},  {4, "255"}, {5, "255"},
                                 {6, "255"}, {7, "0"},   {8, "0.5"}, {9, "0"},  {10, "255"}, {11, "0"},
                                 {12, "0"},  {13, "255"}, {14, "0"}, {15, "0"}, {16, "0"},  {17, "0"},
                                 {18, "0"},  {19, "0"},  {20, "0"},  {21, "0"}, {22, "0"},  {23, "0"},
                                 {24, "0"},  {25, "0"},  {26, "0"},  {27, "0"}, {28, "2000"}, {29, "0"},
                                 {30, "0"},  {31, "0"},  {32, "0"},  {33, "0"}, {34, "0"},  {35, "0"},
                                 {36, "0"},  {37, "0"},  {38, "0"},  {39, "0"}};
    for (auto it = values.begin(); it != values.end(); ++it)
        all[it.key()] = it.value();
    return entryLine(name, all);
}

// The first three of the game's types, as a file of a game folder begins.
QByteArray threeEntries(const QMap<int, QByteArray> &firstValues = {})
{
    return restingEntry("SPARK", firstValues) + restingEntry("SPARK_SMALL", {{8, "0.2"}})
           + restingEntry("WATER_SPARK", {{28, "500"}}) + ";the end\r\n";
}

// A dictionary of one 4 x 4 texture of one colour, opaque.
QByteArray oneColourDictionary(const QByteArray &name, QRgb colour)
{
    txd::NativeTexture texture;
    texture.name = name;
    texture.width = texture.height = 4;
    QByteArray pixels;
    for (int k = 0; k < 16; ++k) {
        // Direct3D keeps 8888 as B, G, R, A.
        pixels.append(char(qBlue(colour)));
        pixels.append(char(qGreen(colour)));
        pixels.append(char(qRed(colour)));
        pixels.append(char(0xff));
    }
    texture.levels = {pixels};
    return txd::dictionary({txd::nativeSection(texture)});
}

PreviewWindow *shownPreview()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *preview = qobject_cast<PreviewWindow *>(w); preview && preview->isVisible())
            return preview;
    return nullptr;
}

// The picture the preview shows now, at its canvas's size.
QImage pictureOf(PreviewWindow *preview)
{
    QImage image(preview->canvas()->size(), QImage::Format_RGB32);
    preview->canvas()->render(image);
    return image;
}

QRgb centreOf(const QImage &image)
{
    return image.pixel(image.width() / 2, image.height() / 2);
}

// The share of `picture`'s pixels that are not its background, outside the words.
double coveredShare(const QImage &picture, const QRect &words)
{
    const QRgb background = picture.pixel(picture.width() - 1, picture.height() - 1);
    qsizetype covered = 0, all = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (words.contains(x, y))
                continue;
            ++all;
            covered += picture.pixel(x, y) != background;
        }
    return double(covered) / double(all);
}

} // namespace

class TestPreview : public WindowHarness
{
    Q_OBJECT

private slots:
    void opens_data();
    void opens();
    void placesBesideTheEditor_data();
    void placesBesideTheEditor();
    void opensBesideTheEditorWithItsNameInTheTitle();
    void timeAxisLabelsFit_data();
    void timeAxisLabelsFit();
    void spokenWordsChangeWithTheirMeaningOnly();
    void followsTheEntryAndItsEdits();
    void showsTheTypeOfTheFilesGame();
    void pausedOrClosedItStands();
    void livesBeyondTheRun_data();
    void livesBeyondTheRun();
    void texturesOfAGameFolder_data();
    void texturesOfAGameFolder();
    void dictionaryChosenInQtsDialog();
    void wordsOnThePictureFit();
    void growingSmokeFillsThePicture_data();
    void growingSmokeFillsThePicture();
    void blendsAsTheGame_data();
    void blendsAsTheGame();
    void turnsAndClips_data();
    void turnsAndClips();
    void drawsOnlyTheTexelsThatShow_data();
    void drawsOnlyTheTexelsThatShow();
    void largeTextureDrawnSmallShowsItsMean();
    void wordsSayWhatIsNotShown_data();
    void wordsSayWhatIsNotShown();

private:
    // A game folder of the test's own: data/particle.cfg and, unless empty, models/particle.txd.
    QString gameFolder(const QByteArray &particles, const QByteArray &dictionary);
    PreviewWindow *openPreview();
};

QString TestPreview::gameFolder(const QByteArray &particles, const QByteArray &dictionary)
{
    QDir game(m_dir->path());
    game.mkpath(QStringLiteral("Vice City/data"));
    game.mkpath(QStringLiteral("Vice City/models"));
    const QString cfg = game.filePath(QStringLiteral("Vice City/data/particle.cfg"));
    if (!writeFile(cfg, particles))
        return QString();
    if (!dictionary.isEmpty() && !writeFile(game.filePath(QStringLiteral("Vice City/models/particle.txd")), dictionary))
        return QString();
    return cfg;
}

PreviewWindow *TestPreview::openPreview()
{
    action("vorschau")->trigger();
    PreviewWindow *preview = shownPreview();
    if (preview && !QTest::qWaitForWindowExposed(preview))
        return nullptr;
    return preview;
}

void TestPreview::opens_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("menu") << false;
    QTest::newRow("keyboard: F10, Left, Return") << true;
}

// Opened either way, it shows the entry chosen and runs; Escape closes it,
// and the next time the same window opens again.
void TestPreview::opens()
{
    QFETCH(bool, byKeyboard);
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, threeEntries()));
    load(path);
    QVERIFY(!shownPreview());

    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    if (byKeyboard) {
        QTest::keyClick(m_window.get(), Qt::Key_F10);
        QTRY_VERIFY(child<QMenu>("Datei")->isVisible());
        // Left goes round from "Datei" to the last item of the bar; the open
        // menu hands it on, and under Wine the bar may have the keys itself.
        QWidget *keys = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : m_window->menuBar();
        QTest::keyClick(keys, Qt::Key_Left);
        QCOMPARE(m_window->menuBar()->activeAction(), action("vorschau"));
        QTest::keyClick(m_window->menuBar(), Qt::Key_Return);
    } else {
        QMenuBar *bar = m_window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action("vorschau")).center());
    }
    QTRY_VERIFY(shownPreview());
    PreviewWindow *preview = shownPreview();
    QVERIFY(QTest::qWaitForWindowActive(preview));
    QCOMPARE(preview->windowTitle(), QStringLiteral("Vorschau – SPARK"));
    QVERIFY(preview->playing());
    QTRY_VERIFY(!preview->emitter().live().empty());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!preview->isVisible());
    action("vorschau")->trigger();
    QCOMPARE(shownPreview(), preview);
}

void TestPreview::placesBesideTheEditor_data()
{
    QTest::addColumn<QRect>("editor");
    QTest::addColumn<QRect>("fields");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("placed");

    // A desktop of 1920 x 1080 with a panel of 40 at the bottom.
    const QSize preview(700, 600);
    QTest::newRow("room on the right") << QRect(100, 100, 800, 600) << QRect(400, 150, 450, 500) << preview
                                       << QRect(900, 100, 700, 600);
    QTest::newRow("room on the left only") << QRect(1000, 100, 800, 600) << QRect(1300, 150, 450, 500) << preview
                                           << QRect(300, 100, 700, 600);
    QTest::newRow("room below only") << QRect(0, 0, 1920, 400) << QRect(960, 50, 900, 300) << preview
                                     << QRect(0, 400, 700, 600);
    // The editor fills the screen but for a strip; its fields are its right
    // column: the preview covers its left part, low down, and no field.
    QTest::newRow("no room: over none of the fields") << QRect(0, 0, 1400, 1000) << QRect(700, 50, 650, 900)
                                                      << preview << QRect(0, 440, 700, 600);
    // Its fields all over it: the least of them is covered past its right edge.
    QTest::newRow("no room: over the least of the fields") << QRect(0, 0, 1700, 1040) << QRect(20, 20, 1660, 1000)
                                                           << preview << QRect(1220, 0, 700, 600);
    QTest::newRow("larger than the screen") << QRect(100, 100, 800, 600) << QRect(400, 150, 450, 500)
                                            << QSize(2400, 1300) << QRect(0, 0, 1920, 1040);
    QTest::newRow("an editor partly off the screen") << QRect(1500, -50, 800, 600) << QRect(1600, 0, 600, 500)
                                                     << preview << QRect(800, 0, 700, 600);
}

// The preview's place on the desktop: beside the editor where there is
// room, else over the least of its fields, and always wholly on the screen.
void TestPreview::placesBesideTheEditor()
{
    QFETCH(QRect, editor);
    QFETCH(QRect, fields);
    QFETCH(QSize, frame);
    QFETCH(QRect, placed);

    const QRect screen(0, 0, 1920, 1040);
    const QRect place = previewPlacement(screen, editor, fields, frame);
    QCOMPARE(place, placed);
    QVERIFY(screen.contains(place));
}

// Opened from the editor, the preview stands on the screen, beside it on the
// test's desktop of 1920 x 1080, and its title decodes the entry's name as Windows-1252,
// as the list does: byte 0x80 is the euro sign, not a control character.
void TestPreview::opensBesideTheEditorWithItsNameInTheTitle()
{
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, restingEntry("SPARK\x80") + ";the end\r\n"));
    load(path);
    m_window->resize(900, 700);
    m_window->move(40, 40);
    QTRY_COMPARE(m_window->frameGeometry().topLeft(), QPoint(40, 40));
    PreviewWindow *preview = openPreview();
    QVERIFY(preview);
    QCOMPARE(preview->windowTitle(), QStringLiteral("Vorschau – SPARK€"));
    const QRect screen = m_window->screen()->availableGeometry();
    QVERIFY2(screen.contains(preview->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3 x %4")
                 .arg(preview->frameGeometry().x()).arg(preview->frameGeometry().y())
                 .arg(preview->frameGeometry().width()).arg(preview->frameGeometry().height())));
    // Beside it where the screen has room to the editor's right, as the
    // test's desktop has. Wine's display of 1024 x 768 has none for either
    // window's side: there the preview is kept wholly on the screen, and
    // where it goes then is previewPlacement's own test.
    const QRect editor = m_window->frameGeometry();
    if (screen.right() - editor.right() >= preview->frameGeometry().width())
        QVERIFY(!preview->frameGeometry().intersects(editor));
}

void TestPreview::timeAxisLabelsFit_data()
{
    QTest::addColumn<QByteArray>("life"); // of SPARK, in ms

    QTest::newRow("2000 ms, a mark at the end") << QByteArray("2000");
    QTest::newRow("333 ms") << QByteArray("333");
    QTest::newRow("30000 ms") << QByteArray("30000");
}

// The labels under the time axis stand wholly within the plot, the last one too.
void TestPreview::timeAxisLabelsFit()
{
    QFETCH(QByteArray, life);
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, threeEntries({{28, life}})));
    load(path);
    PreviewWindow *preview = openPreview();
    QVERIFY(preview);
    auto *plot = preview->findChild<LifePlot *>("vorschauVerlauf");
    plot->grab();
    QVERIFY(plot->timeLabels().size() >= 2);
    for (const QRectF &label : plot->timeLabels())
        QVERIFY2(QRectF(plot->rect()).contains(label),
                 qPrintable(QStringLiteral("%1 to %2 of %3").arg(label.left()).arg(label.right()).arg(plot->width())));
}

// A screen reader hears what the picture shows, the oldest particle's frame
// and texture, not its age at every frame; a change within half a second
// comes after it.
void TestPreview::spokenWordsChangeWithTheirMeaningOnly()
{
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, threeEntries()));
    load(path);
    PreviewWindow *preview = openPreview();
    QVERIFY(preview);
    preview->findChild<QPushButton *>("vorschauAbspielen")->click();
    preview->findChild<QPushButton *>("vorschauNeustart")->click();
    PreviewCanvas *canvas = preview->canvas();
    QTRY_COMPARE(canvas->accessibleDescription(), QStringLiteral("Keine Teilchen"));
    QTest::qWait(600);
    preview->step();
    QCOMPARE(canvas->accessibleDescription(), QStringLiteral("Ältestes: Bild 0, rainsmall"));
    const QString label = canvas->oldestLabel();
    for (int k = 0; k < 10; ++k)
        preview->step();
    QVERIFY(canvas->oldestLabel() != label);
    QCOMPARE(canvas->accessibleDescription(), QStringLiteral("Ältestes: Bild 0, rainsmall"));

    // At once after that change, the next waits its half second.
    preview->findChild<QPushButton *>("vorschauNeustart")->click();
    QCOMPARE(canvas->accessibleDescription(), QStringLiteral("Ältestes: Bild 0, rainsmall"));
    QTRY_COMPARE(canvas->accessibleDescription(), QStringLiteral("Keine Teilchen"));
}

// The entry chosen in the list and every edit of it show at once: in the
// title and the words, and in the next particle made.
void TestPreview::followsTheEntryAndItsEdits()
{
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, threeEntries()));
    load(path);
    PreviewWindow *preview = openPreview();
    QVERIFY(preview);
    auto *words = preview->findChild<QPlainTextEdit *>("vorschauText");
    QVERIFY2(words->toPlainText().contains(QStringLiteral("Lebt 2000 ms")), qPrintable(words->toPlainText()));

    child<NameList>("Nameindex")->choose(3);
    QCOMPARE(preview->windowTitle(), QStringLiteral("Vorschau – WATER_SPARK"));
    QVERIFY2(words->toPlainText().contains(QStringLiteral("Lebt 500 ms")), qPrintable(words->toPlainText()));
    QVERIFY(preview->findChild<QListWidget *>("vorschauTexturen")->item(0)->text().startsWith(QStringLiteral("Bild 0: spark")));

    // Life span 700 and red 17, typed into the main window's fields.
    QLineEdit *life = field(28);
    life->selectAll();
    QTest::keyClicks(life, QStringLiteral("700"));
    QVERIFY2(words->toPlainText().contains(QStringLiteral("Lebt 700 ms")), qPrintable(words->toPlainText()));
    QLineEdit *red = field(0);
    red->selectAll();
    QTest::keyClicks(red, QStringLiteral("17"));
    preview->findChild<QPushButton *>("vorschauAbspielen")->click();
    QVERIFY(!preview->playing());
    preview->step();
    QCOMPARE(preview->emitter().live().back().state.colour[0], uint8_t(17));
}

// A GTA III file's entry is the type GTA III reads at its place, with that
// game's textures: BOAT_WAKE, which Vice City has not, is entry 41.
void TestPreview::showsTheTypeOfTheFilesGame()
{
    load(copyFixture("gta3_layout.cfg"));
    PreviewWindow *preview = openPreview();
    QVERIFY(preview);
    child<NameList>("Nameindex")->choose(41);
    QCOMPARE(preview->windowTitle(), QStringLiteral("Vorschau – BOAT_WAKE"));
    auto *words = preview->findChild<QPlainTextEdit *>("vorschauText");
    QVERIFY2(words->toPlainText().startsWith(QStringLiteral("Typ BOAT_WAKE (Nummer 40 im Spiel)")),
             qPrintable(words->toPlainText()));
    auto *textures = preview->findChild<QListWidget *>("vorschauTexturen");
    QCOMPARE(textures->count(), 1);
    QVERIFY2(textures->item(0)->text().startsWith(QStringLiteral("Bild 0: wake_old")), qPrintable(textures->item(0)->text()));

    // WHEEL_DIRT has five textures in GTA III, one in Vice City.
    child<NameList>("Nameindex")->choose(3);
    QCOMPARE(preview->windowTitle(), QStringLiteral("Vorschau – WHEEL_DIRT"));
    QCOMPARE(textures->count(), 5);
}

// Paused, and closed, it makes no frame.
void TestPreview::pausedOrClosedItStands()
{
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, threeEntries()));
    load(path);
    PreviewWindow *preview = openPreview();
    QVERIFY(preview);
    QTRY_VERIFY(preview->emitter().framesDone() > 2);

    auto *play = preview->findChild<QPushButton *>("vorschauAbspielen");
    QTest::mouseClick(play, Qt::LeftButton);
    QCOMPARE(play->text(), QStringLiteral("Abspielen"));
    int frames = preview->emitter().framesDone();
    QTest::qWait(150);
    QCOMPARE(preview->emitter().framesDone(), frames);
    QTest::mouseClick(preview->findChild<QPushButton *>("vorschauWeiter"), Qt::LeftButton);
    QCOMPARE(preview->emitter().framesDone(), frames + 1);

    QTest::mouseClick(play, Qt::LeftButton);
    QTRY_VERIFY(preview->emitter().framesDone() > frames + 2);
    preview->close();
    frames = preview->emitter().framesDone();
    QTest::qWait(150);
    QCOMPARE(preview->emitter().framesDone(), frames);
}

void TestPreview::livesBeyondTheRun_data()
{
    QTest::addColumn<Values>("values"); // of SPARK, the first entry
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("why"); // the end said of those still there after the run

    const QString run = QStringLiteral("es nach zwei Minuten noch lebt (so weit folgt ihm die Vorschau)");
    QTest::newRow("within the run") << Values{} << "Lebt 2000 ms, als erstes" << QString();
    QTest::newRow("all beyond it") << Values{{28, "10000000"}} << "Lebt länger als 120 s, als erstes"
                                   << QStringLiteral("Es endet, weil %1.").arg(run);
    // A wide spread of the life span: some end within the two minutes, some after.
    QTest::newRow("some beyond it") << Values{{28, "1200"}, {33, "255"}} << " ms bis länger als 120 s, als erstes"
                                    << QStringLiteral("; oder weil %1 (").arg(run);
    // Gone at the first update, 33 ms on: the game still draws it once, as made.
    QTest::newRow("drawn once") << Values{{28, "25"}} << "nur einmal gezeichnet, so wie es entsteht" << QString();
}

// The run ends after two minutes; a particle still there then is said to live
// longer, not to end at the run's end.
void TestPreview::livesBeyondTheRun()
{
    QFETCH(Values, values);
    QFETCH(QString, said);
    QFETCH(QString, why);

    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, threeEntries(values)));
    load(path);
    PreviewWindow *preview = openPreview();
    QVERIFY(preview);
    const QString words = preview->findChild<QPlainTextEdit *>("vorschauText")->toPlainText();
    QVERIFY2(words.contains(said), qPrintable(words));
    QVERIFY2(why.isEmpty() ? !words.contains(QStringLiteral("Minute")) : words.contains(why), qPrintable(words));
    QVERIFY2(!words.contains(QStringLiteral("120000 ms,")), qPrintable(words));
}

void TestPreview::texturesOfAGameFolder_data()
{
    QTest::addColumn<QByteArray>("textureName"); // the dictionary's one texture; empty: no dictionary
    QTest::addColumn<bool>("damaged");           // the dictionary announces a second one it lacks
    QTest::addColumn<bool>("drawn");             // SPARK's "rainsmall" is drawn from it
    QTest::addColumn<QString>("state");          // what the preview says of its textures
    QTest::addColumn<QString>("listed");         // the set's line for frame 0

    QTest::newRow("the texture, in other letters") << QByteArray("RainSmall") << false << true
                                                   << "particle.txd (nur gelesen)" << "Bild 0: rainsmall";
    QTest::newRow("a dictionary without it") << QByteArray("smoke1") << false << false << "particle.txd (nur gelesen)"
                                             << "Bild 0: rainsmall – fehlt im Wörterbuch";
    const QString damage = QStringLiteral("(nur gelesen), nicht ganz: Datei beschädigt (2 Texturen angekündigt, 1 gefunden)");
    QTest::newRow("damaged after the texture") << QByteArray("rainsmall") << true << true << damage
                                               << "Bild 0: rainsmall";
    QTest::newRow("damaged, without it") << QByteArray("smoke1") << true << false << damage
                                         << "Bild 0: rainsmall – nicht im gelesenen Teil des Wörterbuchs";
    QTest::newRow("no dictionary") << QByteArray() << false << false << "keine particle.txd im Ordner models"
                                   << "Bild 0: rainsmall";
}

// In a game folder the preview draws the texture the type shows, tinted by
// the entry's colour: a green texture under white light stays green, where
// the soft sprite would be white.
void TestPreview::texturesOfAGameFolder()
{
    QFETCH(QByteArray, textureName);
    QFETCH(bool, damaged);
    QFETCH(bool, drawn);
    QFETCH(QString, state);
    QFETCH(QString, listed);

    QByteArray dictionary = textureName.isEmpty() ? QByteArray() : oneColourDictionary(textureName, qRgb(0, 255, 0));
    if (damaged)
        dictionary = txd::dictionary({dictionary.mid(txd::kDictionaryHead, dictionary.size() - txd::kDictionaryHead - 12)}, 2);
    const QString path = gameFolder(threeEntries(), dictionary);
    QVERIFY(!path.isEmpty());
    load(path);
    // The textures are those of the file loaded, not of what the path box holds since.
    QVERIFY(writeFile(m_dir->filePath("particle.cfg"), threeEntries()));
    child<QLineEdit>("Pfad")->setText(m_dir->filePath("particle.cfg"));
    PreviewWindow *preview = openPreview();
    QVERIFY(preview);
    const QString said = preview->findChild<QLabel *>("vorschauTexturStand")->text();
    QVERIFY2(said.contains(state), qPrintable(said));
    QCOMPARE(preview->findChild<QListWidget *>("vorschauTexturen")->item(0)->text(), listed);

    preview->findChild<QPushButton *>("vorschauAbspielen")->click();
    preview->step();
    const QRgb centre = centreOf(pictureOf(preview));
    QVERIFY2(qGreen(centre) > 240, qPrintable(QString::number(centre, 16)));
    QCOMPARE(qRed(centre) < 0x40, drawn);
}

// Outside a game folder the preview says why it has no textures and offers
// to choose a dictionary: in Qt's own file dialog, typed in as a user does.
void TestPreview::dictionaryChosenInQtsDialog()
{
    RealEditor editor;
    QVERIFY(QTest::qWaitForWindowExposed(&editor.window));
    const QString cfg = m_dir->filePath("particle.cfg");
    const QString dictionary = m_dir->filePath("textures.txd");
    QVERIFY(writeFile(cfg, threeEntries()));
    QVERIFY(writeFile(dictionary, oneColourDictionary("rainsmall", qRgb(0, 0, 255))));
    editor.load(cfg);
    editor.window.findChild<QAction *>("vorschau")->trigger();
    PreviewWindow *preview = shownPreview();
    QVERIFY(preview);
    auto *state = preview->findChild<QLabel *>("vorschauTexturStand");
    QVERIFY2(state->text().contains(QStringLiteral("nicht im Ordner data")), qPrintable(state->text()));

    QString title, filters;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QTRY_VERIFY(dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
        title = dialog->windowTitle();
        filters = dialog->nameFilters().join(QStringLiteral(";;"));
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        edit->setFocus();
        edit->setText(QDir::toNativeSeparators(dictionary));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::mouseClick(preview->findChild<QPushButton *>("vorschauTexturWahl"), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Texturen wählen"));
    QVERIFY(filters.contains(QStringLiteral("*.txd")));
    QVERIFY2(state->text().contains(QStringLiteral("textures.txd")), qPrintable(state->text()));

    preview->findChild<QPushButton *>("vorschauAbspielen")->click();
    preview->step();
    const QRgb centre = centreOf(pictureOf(preview));
    QVERIFY2(qBlue(centre) > 240 && qRed(centre) < 0x40, qPrintable(QString::number(centre, 16)));
}

// The words beside the oldest particle, at their longest, fit the picture at
// the window's first size: they wrap rather than run off its right edge.
void TestPreview::wordsOnThePictureFit()
{
    // SPARK's set has one texture; its frames 3 to 5 have none.
    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, threeEntries({{23, "3"}, {24, "5"}})));
    load(path);
    PreviewWindow *preview = openPreview();
    QVERIFY(preview);
    preview->findChild<QPushButton *>("vorschauAbspielen")->click();
    preview->step();
    const PreviewCanvas *canvas = preview->canvas();
    const QString label = canvas->oldestLabel();
    QVERIFY2(label.endsWith(QStringLiteral("Bild 3, keine Textur für dieses Bild im Satz")), qPrintable(label));

    const QImage picture = pictureOf(preview);
    const QRect words = canvas->labelRect(picture);
    QVERIFY2(picture.rect().contains(words),
             qPrintable(QStringLiteral("%1 x %2 of words on a picture of %3 x %4")
                            .arg(words.width()).arg(words.height()).arg(picture.width()).arg(picture.height())));
    // Where one line would run off the edge, they take two (with Linux's
    // fonts; Wine's narrower ones keep them on one line).
    const int lineHeight = canvas->fontMetrics().height();
    if (words.left() + canvas->fontMetrics().horizontalAdvance(label) > picture.width() - words.left())
        QVERIFY2(words.height() >= 2 * lineHeight, qPrintable(QString::number(words.height())));
}

void TestPreview::growingSmokeFillsThePicture_data()
{
    QTest::addColumn<Values>("values"); // of SPARK, the first entry
    QTest::addColumn<int>("frames");     // at 30 a second
    QTest::addColumn<double>("share");   // of the picture covered at least

    // Smoke as the game's: small at first, growing for half a minute.
    const Values smoke{{8, "0.05"}, {9, "0.005"}, {28, "30000"}};
    QTest::newRow("at rest, after 3 s") << smoke << 90 << 0.4;
    QTest::newRow("at rest, after 1 s") << smoke << 30 << 0.1;
    Values rising = smoke;
    rising[26] = "-0.002";
    QTest::newRow("rising, after 3 s") << rising << 90 << 0.1;
    // Each made somewhere else within a unit of the point: the scale follows them without a jump.
    Values scattered = smoke;
    scattered[29] = "1";
    QTest::newRow("made apart, after 3 s") << scattered << 90 << 0.2;
}

// A long-lived type that grows is seen from its first seconds: the picture
// holds what is there now, not the size it reaches at the end of its life.
// The scale follows without a jump and only ever takes more room within a
// run; a restart begins it anew, frame for frame as the first time.
void TestPreview::growingSmokeFillsThePicture()
{
    QFETCH(Values, values);
    QFETCH(int, frames);
    QFETCH(double, share);

    const QString path = m_dir->filePath("particle.cfg");
    QVERIFY(writeFile(path, threeEntries(values)));
    load(path);
    PreviewWindow *preview = openPreview();
    QVERIFY(preview);
    preview->findChild<QPushButton *>("vorschauAbspielen")->click();
    // From the first frame: while the window came up, its timer may have run
    // (under Wine it does), and the run after the restart below starts there.
    preview->findChild<QPushButton *>("vorschauNeustart")->click();
    PreviewCanvas *canvas = preview->canvas();
    QImage picture = pictureOf(preview);
    float scale = 0;
    for (int k = 0; k < frames; ++k) {
        preview->step();
        const float now = canvas->pixelsPerUnit(picture);
        QVERIFY2(k == 0 || (now <= scale && now >= scale / 1.1f),
                 qPrintable(QStringLiteral("frame %1: from %2 to %3 pixels a unit").arg(k + 1).arg(scale).arg(now)));
        scale = now;
    }
    picture = pictureOf(preview);
    const double covered = coveredShare(picture, canvas->labelRect(picture));
    QVERIFY2(covered >= share, qPrintable(QString::number(covered)));

    preview->findChild<QPushButton *>("vorschauNeustart")->click();
    for (int k = 0; k < frames; ++k)
        preview->step();
    QCOMPARE(pictureOf(preview), picture);
}

void TestPreview::blendsAsTheGame_data()
{
    QTest::addColumn<Blend>("blend");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<QColor>("colour"); // the particle's drawn colour and alpha
    QTest::addColumn<QRgb>("expected");

    const QRgb grey = qRgb(100, 100, 100);
    QTest::newRow("added light") << Blend::Add << grey << QColor(50, 20, 0, 10) << qRgb(150, 120, 100);
    QTest::newRow("added, black is invisible") << Blend::Add << grey << QColor(0, 0, 0, 255) << grey;
    QTest::newRow("added, bright ends at white") << Blend::Add << grey << QColor(200, 200, 200, 0) << qRgb(255, 255, 255);
    QTest::newRow("DRAW_DARK: light times alpha") << Blend::AddByAlpha << grey << QColor(204, 102, 0, 128)
                                                  << qRgb(202, 151, 100);
    QTest::newRow("DRAW_OPAQUE: half over") << Blend::Over << grey << QColor(0, 200, 0, 128) << qRgb(50, 150, 50);
    QTest::newRow("DRAW_OPAQUE: black covers") << Blend::Over << grey << QColor(0, 0, 0, 255) << qRgb(0, 0, 0);
}

// One opaque white texel under the particle's colour, blended onto one pixel.
void TestPreview::blendsAsTheGame()
{
    QFETCH(Blend, blend);
    QFETCH(QRgb, background);
    QFETCH(QColor, colour);
    QFETCH(QRgb, expected);

    QImage white(1, 1, QImage::Format_RGBA8888);
    white.fill(Qt::white);
    QImage target(1, 1, QImage::Format_RGB32);
    target.fill(background);
    drawSprite(target, SpriteLevels(white), {0.5, 0.5}, 1, 0,
               {uint8_t(colour.red()), uint8_t(colour.green()), uint8_t(colour.blue()), uint8_t(colour.alpha())}, blend);
    QCOMPARE(QColor(target.pixel(0, 0)), QColor(expected));
}

void TestPreview::turnsAndClips_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<QList<QRgb>>("quarters"); // top left, top right, bottom left, bottom right; 0: off the picture

    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
    const QPointF middle(10, 10);
    QTest::newRow("upright") << 0.0 << middle << QList<QRgb>{red, green, blue, white};
    QTest::newRow("a quarter turn") << 90.0 << middle << QList<QRgb>{blue, red, white, green};
    QTest::newRow("a half turn") << 180.0 << middle << QList<QRgb>{white, blue, green, red};
    QTest::newRow("a quarter turn back") << -90.0 << middle << QList<QRgb>{green, white, red, blue};
    QTest::newRow("half beyond the left edge") << 0.0 << QPointF(0, 10) << QList<QRgb>{0, green, 0, white};
    QTest::newRow("half beyond the bottom") << 0.0 << QPointF(10, 20) << QList<QRgb>{red, green, 0, 0};
}

// A sprite of four texels, drawn large and turned, or partly off the picture:
// each quarter shows its texel, and beside the sprite nothing is drawn.
void TestPreview::turnsAndClips()
{
    QFETCH(double, degrees);
    QFETCH(QPointF, centre);
    QFETCH(QList<QRgb>, quarters);

    QImage sprite(2, 2, QImage::Format_RGBA8888);
    sprite.setPixel(0, 0, qRgba(255, 0, 0, 255));
    sprite.setPixel(1, 0, qRgba(0, 255, 0, 255));
    sprite.setPixel(0, 1, qRgba(0, 0, 255, 255));
    sprite.setPixel(1, 1, qRgba(255, 255, 255, 255));
    QImage target(20, 20, QImage::Format_RGB32);
    target.fill(Qt::black);
    drawSprite(target, SpriteLevels(sprite), centre, 6, degrees, {255, 255, 255, 255}, Blend::Add);

    // Two and a half pixels from the centre, into each quarter.
    const QPoint c = centre.toPoint();
    const QList<QPoint> probes = {c + QPoint(-3, -3), c + QPoint(2, -3), c + QPoint(-3, 2), c + QPoint(2, 2)};
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(target.rect().contains(probes[k]), quarters[k] != 0);
        if (quarters[k])
            QCOMPARE(QColor(target.pixel(probes[k])), QColor(quarters[k]));
    }
    const QPoint beside = c + QPoint(7, 0);
    if (target.rect().contains(beside))
        QCOMPARE(QColor(target.pixel(beside)), QColor(Qt::black));
}

void TestPreview::drawsOnlyTheTexelsThatShow_data()
{
    QTest::addColumn<Blend>("blend");
    QTest::addColumn<double>("degrees");

    QTest::newRow("added, upright") << Blend::Add << 0.0;
    QTest::newRow("added, turned") << Blend::Add << 30.0;
    QTest::newRow("over, upright") << Blend::Over << 0.0;
    QTest::newRow("over, turned") << Blend::Over << 30.0;
    QTest::newRow("DRAW_DARK, turned") << Blend::AddByAlpha << 30.0;
}

// A texture of 8 x 8 whose middle 2 x 2 texels are white and opaque, the
// rest transparent black, drawn 16 pixels wide: the middle shows white, the
// margin leaves the grey picture as it was, also where the sprite is turned.
void TestPreview::drawsOnlyTheTexelsThatShow()
{
    QFETCH(Blend, blend);
    QFETCH(double, degrees);

    QImage sprite(8, 8, QImage::Format_RGBA8888);
    sprite.fill(Qt::transparent);
    for (const QPoint texel : {QPoint(3, 3), QPoint(4, 3), QPoint(3, 4), QPoint(4, 4)})
        sprite.setPixelColor(texel, Qt::white);
    const QRgb grey = qRgb(60, 60, 60);
    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(grey);
    drawSprite(target, SpriteLevels(sprite), {20, 20}, 8, degrees, {255, 255, 255, 255}, blend);
    QCOMPARE(QColor(target.pixel(20, 20)), QColor(Qt::white));
    int changed = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            changed += target.pixel(x, y) != grey;
    // The middle's 4 x 4 pixels, and a few more at its turned rim.
    QVERIFY2(changed >= 12 && changed <= 24, qPrintable(QString::number(changed)));
}

// A texture of 64 x 64 in a checker of red and blue texels, drawn 4 pixels
// wide, shows their mean, as the game's card samples its smaller levels,
// not one texel in sixteen.
void TestPreview::largeTextureDrawnSmallShowsItsMean()
{
    QImage checker(64, 64, QImage::Format_RGBA8888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checker.setPixelColor(x, y, (x + y) % 2 ? QColor(Qt::red) : QColor(Qt::blue));
    QImage target(4, 4, QImage::Format_RGB32);
    target.fill(Qt::black);
    drawSprite(target, SpriteLevels(checker), {2, 2}, 2, 0, {255, 255, 255, 255}, Blend::Over);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const QColor pixel(target.pixel(x, y));
            QVERIFY2(qAbs(pixel.red() - 128) <= 1 && pixel.green() == 0 && qAbs(pixel.blue() - 128) <= 1,
                     qPrintable(pixel.name()));
        }
}

void TestPreview::wordsSayWhatIsNotShown_data()
{
    QTest::addColumn<bool>("gta3");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("shown");

    const QString ownCode = QStringLiteral("mit eigenem Code");
    const QString height = QStringLiteral("auf Höhe 5 entstehen");
    QTest::newRow("WATERDROP moves by the game's code") << false << "WATERDROP" << ownCode << true;
    QTest::newRow("HEATHAZE too") << false << "HEATHAZE" << ownCode << true;
    QTest::newRow("SMOKE by its numbers") << false << "SMOKE" << ownCode << false;
    QTest::newRow("CAR_SPLASH made above the water") << false << "CAR_SPLASH" << height << true;
    QTest::newRow("BOAT_SPLASH too") << false << "BOAT_SPLASH" << height << true;
    QTest::newRow("GTA III's CAR_SPLASH does not sink") << true << "CAR_SPLASH" << height << false;
}

// What the preview does not compute as the game does, it says.
void TestPreview::wordsSayWhatIsNotShown()
{
    QFETCH(bool, gta3);
    QFETCH(QString, type);
    QFETCH(QString, said);
    QFETCH(bool, shown);

    const Game &game = gta3 ? morvella::gta3() : viceCity();
    const int index = game.typeIndex(type.toLatin1().constData());
    QVERIFY(index >= 0);
    Row row{};
    row[size_t(morvella::index(Col::FadeToBlackStart))] = 255;
    row[size_t(morvella::index(Col::AlphaStart))] = 255;
    row[size_t(morvella::index(Col::LifeSpan))] = 1000;
    row[size_t(morvella::index(Col::InitialRadius))] = 1;
    const ParticleParams params = paramsFromRow(row, game, index);
    const LifeBand band = lifeBand(params, game.rules(), Assumptions{}, 1, 4);
    const QString words = describeLife(game, previewType(game, index + 1), params, band, {}, Assumptions{})
                              .join(QLatin1Char('\n'));
    QVERIFY2(words.contains(said) == shown, qPrintable(words));
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
