/*
 * Ties one entry of the document to a moving preview, a plot and a description. refresh computes
 * everything that follows from the entry and the assumptions, namely type, parameters, band and
 * emitter, and hands it to the views; restart begins the run again, and step, called by the timer
 * or by hand, moves it on one frame. While the window is hidden refresh only marks it stale, and
 * showEvent catches up. The textures come from a dictionary found by the file's place or chosen by
 * the user.
 */
#include "previewwindow.h"

#include "dialogs.h"
#include "dictionarylocation.h"
#include "codepage.h"
#include "document.h"
#include "game.h"
#include "lifeplot.h"
#include "previewcanvas.h"
#include "previewdescription.h"
#include "previewplacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvella {

namespace {

const QString kDictionaryFilter = QStringLiteral("Texturwörterbuch (*.txd);;Alle Dateien (*)");

QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(text);
    return b;
}

// A screen reader hears of every change of an accessible text, also one to
// the same words: they are set only where they differ.
void setAccessibleNameIfNew(QWidget *widget, const QString &name)
{
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

QDoubleSpinBox *spinBox(const char *name, const QString &accessibleName, double low, double high, double step,
                        int decimals, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessibleName);
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setDecimals(decimals);
    box->setLocale(QLocale(QLocale::German));
    // valueChanged then comes once a number is entered, not at every key; each one computes the
    // band anew and restarts the run.
    box->setKeyboardTracking(false);
    return box;
}

// The game's code makes most types once a frame where it makes them, the car
// types every other frame; a long life would then fill the picture with
// hundreds of overlapping particles, which shows nothing more, so the preview
// makes them more rarely, with at most this many there at once.
constexpr int kMostAtOnce = 50;

// The interval is rounded up to a multiple of the type's own pace. A life of 120 frames needs (120
// + 49) / 50 = 3; at pace 1 that stays 3, at pace 2 it becomes (3 + 1) / 2 * 2 = 4, so about 30
// are there at once. An empty band gives the pace itself.
int emissionInterval(const PreviewType &type, const LifeBand &band)
{
    const int pace = type.everyOtherFrame ? 2 : 1;
    const int needed = (int(band.frames.size()) + kMostAtOnce - 1) / kMostAtOnce;
    return std::max(pace, (needed + pace - 1) / pace * pace);
}

} // namespace

// The document and the dialogs are held by reference and must outlive the window.
PreviewWindow::PreviewWindow(const Document &document, Dialogs &dialogs, QWidget *parent, const QWidget *fields)
    : QWidget(parent, Qt::Window)
    , m_document(document)
    , m_dialogs(dialogs)
    , m_fields(fields)
{
    setObjectName(QStringLiteral("vorschau"));
    setWindowTitle(QStringLiteral("Vorschau"));
    setAccessibleName(QStringLiteral("Vorschau"));
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &PreviewWindow::step);
    // The widgets come before the document's signals are connected, as the handlers below write to
    // them.
    build();
    connect(&document, &Document::valueChanged, this, [this](int slot, int) {
        if (slot == m_slot)
            refresh();
    });
    // The order counts: refresh shows the textures findDictionary has settled on and gives the
    // emitter the new entry, and only then does the run begin again.
    connect(&document, &Document::loaded, this, [this] {
        findDictionary();
        refresh();
        restart();
    });
    // A save leaves the raw file's findings behind, and one under another
    // name may put the file into a game folder; an edit may end or bring a finding.
    connect(&document, &Document::saved, this, [this] {
        findDictionary();
        refresh();
    });
    // Only the words are made anew, from the band already there. While stale, that band may belong
    // to older values, and the next refresh describes it anyway.
    connect(&document.findings(), &FindingsModel::entryFindingsChanged, this, [this](int slot) {
        if (slot == m_slot && !m_stale)
            describe();
    });
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    findDictionary();
}

void PreviewWindow::build()
{
    m_canvas = new PreviewCanvas(this);
    m_plot = new LifePlot(this);

    m_play = button("vorschauAbspielen", QStringLiteral("Anhalten"), this);
    auto *frameOn = button("vorschauWeiter", QStringLiteral("Ein Bild weiter"), this);
    auto *again = button("vorschauNeustart", QStringLiteral("Neu starten"), this);
    auto *seed = button("vorschauZufall", QStringLiteral("Neuer Zufall"), this);
    connect(m_play, &QPushButton::clicked, this, [this] { setPlaying(!m_playing); });
    // Pausing first stops the timer, so that one click is exactly one frame.
    connect(frameOn, &QPushButton::clicked, this, [this] {
        setPlaying(false);
        step();
    });
    connect(again, &QPushButton::clicked, this, &PreviewWindow::restart);
    connect(seed, &QPushButton::clicked, this, &PreviewWindow::newSeed);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_play, frameOn, again, seed})
        buttons->addWidget(b);

    m_rate = new QComboBox(this);
    m_rate->setObjectName(QStringLiteral("vorschauBildrate"));
    m_rate->setAccessibleName(QStringLiteral("Bilder je Sekunde"));
    // The rate is kept as the item's data, which assumptions() and the timer read. Filling the box
    // and choosing the default happen before the connect below, so neither sets off a refresh.
    for (const int rate : kFrameRates)
        m_rate->addItem(QString::number(rate), rate);
    m_rate->setCurrentIndex(m_rate->findData(kDefaultFrameRate));
    connect(m_rate, &QComboBox::currentIndexChanged, this, [this] {
        refresh();
        restart();
    });
    m_light = new QCheckBox(QStringLiteral("Heller Hintergrund"), this);
    m_light->setObjectName(QStringLiteral("vorschauHell"));
    connect(m_light, &QCheckBox::toggled, this, [this](bool light) { m_canvas->setDarkBackground(!light); });

    auto *assumed = new QGroupBox(QStringLiteral("Annahmen (nicht in der Datei)"), this);
    m_direction = spinBox("vorschauRichtung", QStringLiteral("Richtung der Startgeschwindigkeit in Grad, 0 nach oben"),
                          -180, 180, 15, 0, assumed);
    m_speed = spinBox("vorschauTempo", QStringLiteral("Startgeschwindigkeit in Einheiten je fünfzigstel Sekunde"), 0,
                      10, 0.01, 3, assumed);
    m_wind = spinBox("vorschauWind", QStringLiteral("Wind des Wetters, 0 bis 1"), 0, 1, 0.05, 2, assumed);
    auto *form = new QFormLayout(assumed);
    form->addRow(QStringLiteral("Richtung (Grad, 0 = oben):"), m_direction);
    form->addRow(QStringLiteral("Geschwindigkeit:"), m_speed);
    form->addRow(QStringLiteral("Wind:"), m_wind);
    // QFormLayout makes a label the buddy of its field only where it is given the text; a label
    // built by hand needs it set.
    auto *rateLabel = new QLabel(QStringLiteral("Bilder je Sekunde:"), this);
    rateLabel->setBuddy(m_rate);
    form->insertRow(0, rateLabel, m_rate);
    for (QDoubleSpinBox *box : {m_direction, m_speed, m_wind})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
            refresh();
            restart();
        });

    auto *left = new QVBoxLayout;
    left->addWidget(m_canvas, 1);
    left->addLayout(buttons);
    left->addWidget(m_light);
    left->addWidget(assumed);

    auto *textures = new QGroupBox(QStringLiteral("Texturen"), this);
    m_textureState = new QLabel(textures);
    m_textureState->setObjectName(QStringLiteral("vorschauTexturStand"));
    m_textureState->setWordWrap(true);
    m_textureState->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto *choose = button("vorschauTexturWahl", QStringLiteral("Texturen wählen …"), textures);
    connect(choose, &QPushButton::clicked, this, &PreviewWindow::chooseDictionary);
    m_textureList = new QListWidget(textures);
    m_textureList->setObjectName(QStringLiteral("vorschauTexturen"));
    m_textureList->setAccessibleName(QStringLiteral("Texturen des Typs mit ihren Bildnummern"));
    auto *textureLayout = new QVBoxLayout(textures);
    textureLayout->addWidget(m_textureState);
    textureLayout->addWidget(m_textureList);
    textureLayout->addWidget(choose, 0, Qt::AlignLeft);

    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("vorschauText"));
    m_description->setAccessibleName(QStringLiteral("Das Leben des Teilchens in Worten"));
    m_description->setReadOnly(true);
    m_description->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_description->setTabChangesFocus(true);

    auto *right = new QVBoxLayout;
    right->addWidget(m_plot, 2);
    right->addWidget(textures, 1);
    right->addWidget(m_description, 1);

    auto *columns = new QHBoxLayout(this);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    // Each call puts the second widget behind the first, so the chain has to be built from front
    // to back.
    setTabOrder(m_play, frameOn);
    setTabOrder(frameOn, again);
    setTabOrder(again, seed);
    setTabOrder(seed, m_light);
    setTabOrder(m_light, m_rate);
    setTabOrder(m_rate, m_direction);
    setTabOrder(m_direction, m_speed);
    setTabOrder(m_speed, m_wind);
    setTabOrder(m_wind, m_textureList);
    setTabOrder(m_textureList, choose);
    setTabOrder(choose, m_description);
}

void PreviewWindow::open()
{
    // Placed once, the window keeps wherever the user has moved it.
    if (!m_placed)
        placeBesideEditor();
    show();
    raise();
    activateWindow();
    m_play->setFocus();
}

void PreviewWindow::placeBesideEditor()
{
    // Without a visible editor there is nothing to stand beside; m_placed stays false, so the next
    // open() tries again.
    QWidget *editor = parentWidget();
    if (!editor || !editor->isVisible())
        return;
    m_placed = true;
    // Before the first show the size is not yet that of the layout, and size() below relies on it.
    adjustSize();
    // The preview's frame is known only once it is shown; the editor's has the same margins.
    const QRect editorFrame = editor->frameGeometry();
    // If the editor's frame starts at 100 and its content at 131, the top margin is 31, the height
    // of the title bar.
    const QMargins margins(editor->geometry().left() - editorFrame.left(), editor->geometry().top() - editorFrame.top(),
                           editorFrame.right() - editor->geometry().right(),
                           editorFrame.bottom() - editor->geometry().bottom());
    const QRect fieldsRect = m_fields ? QRect(m_fields->mapToGlobal(QPoint(0, 0)), m_fields->size()) : editorFrame;
    const QRect place = previewPlacement(editor->screen()->availableGeometry(), editorFrame, fieldsRect,
                                         size().grownBy(margins));
    // The place includes the frame: resize wants the content alone, so the margins come off again,
    // while move takes the frame's corner. The smallest usable size wins even where the place is
    // tighter.
    resize(place.size().shrunkBy(margins).expandedTo(minimumSizeHint()));
    move(place.topLeft());
}

void PreviewWindow::showEntry(int slot)
{
    // The same entry is passed over so that its run goes on, unless a change was missed while
    // hidden.
    if (slot == m_slot && !m_stale)
        return;
    m_slot = slot;
    refresh();
    restart();
}

void PreviewWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // isVisible() is already true in the show event, so this refresh does the work that was put
    // off.
    if (m_stale) {
        refresh();
        restart();
    }
    startOrStopTimer();
}

void PreviewWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // startOrStopTimer goes by isVisible(), so a closed preview makes no frames, while m_playing
    // is kept for the next show.
    startOrStopTimer();
}

void PreviewWindow::setPlaying(bool playing)
{
    m_playing = playing;
    // The button names what the next click does, not the present state.
    m_play->setText(playing ? QStringLiteral("Anhalten") : QStringLiteral("Abspielen"));
    setAccessibleNameIfNew(m_play, m_play->text());
    startOrStopTimer();
}

void PreviewWindow::startOrStopTimer()
{
    // 50 frames a second give 20 ms, 30 give 33 ms. Starting a running timer only sets its new
    // interval, which is how a changed rate takes hold.
    if (m_playing && isVisible())
        m_timer.start(qRound(1000.0 / m_rate->currentData().toInt()));
    else
        m_timer.stop();
}

void PreviewWindow::step()
{
    // Each step is one frame of the assumed rate, whatever time has really passed: a late timer
    // slows the run down and skips nothing.
    m_emitter.advance();
    m_canvas->setParticles(m_emitter.live(), 1.0 / m_emitter.assumptions().framesPerSecond);
}

void PreviewWindow::restart()
{
    // The seed stays the same, so the run begins again from the same randomness; newSeed is what
    // changes it.
    m_emitter.restart(m_seed);
    m_canvas->startRun();
}

void PreviewWindow::newSeed()
{
    m_seed = QRandomGenerator::global()->generate64();
    // The band is computed from the seed too, so plot and words have to follow before the run
    // starts.
    refresh();
    restart();
}

Assumptions PreviewWindow::assumptions() const
{
    Assumptions a;
    a.framesPerSecond = m_rate->currentData().toInt();
    // 0 degrees is straight up and 90 is along x: a speed of 0.2 at 90 degrees gives x = 0.2 and z
    // about 0. y stays 0, as the picture does not show depth.
    const double radians = m_direction->value() * std::numbers::pi / 180;
    a.velocity = {float(std::sin(radians) * m_speed->value()), 0, float(std::cos(radians) * m_speed->value())};
    a.wind = float(m_wind->value());
    return a;
}

void PreviewWindow::refresh()
{
    // Computing a band nobody sees is put off; m_stale makes showEvent do it.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    // The frame rate may be what changed, so the timer is set anew.
    startOrStopTimer();
    const ParticleTable &table = m_document.table();
    // Entries count from 1. Without one the members go back to their defaults, and the type's
    // empty texture list makes showTextures clear the list and the canvas's sprites.
    if (m_slot < 1 || m_slot > table.entryCount()) {
        setWindowTitle(QStringLiteral("Vorschau"));
        m_type = PreviewType();
        m_emitter = ParticleEmitter();
        m_band = LifeBand();
        m_plot->setBand(nullptr);
        m_canvas->startRun();
        m_description->setPlainText(QStringLiteral("Kein Eintrag gewählt."));
        showTextures();
        return;
    }
    // The file's game reads the entry, gives its type and the rules it lives by.
    const Game &game = gameOf(m_document.game());
    // Each step needs the one before: the parameters need the type's index, the band the
    // parameters, and the interval both the type and the length of the band.
    m_type = previewType(game, m_slot);
    m_params = paramsFromRow(table.row(m_slot), game, m_type.index);
    const Assumptions assumed = assumptions();
    m_band = lifeBand(m_params, game.rules(), assumed, m_seed);
    m_emitter.setEntry(m_params, game, emissionInterval(m_type, m_band));
    m_emitter.setAssumptions(assumed);
    // The address is the same each time but the content is new, so the plot is told on every
    // refresh.
    m_plot->setBand(&m_band);

    const QString name = fromWindows1252(table.name(m_slot));
    setWindowTitle(QStringLiteral("Vorschau – %1").arg(name));
    describe();
    showTextures();
}

// Words the entry from m_type, m_params and m_band as the last refresh left them. It also runs
// alone when only the findings change.
void PreviewWindow::describe()
{
    const Game &game = gameOf(m_document.game());
    const std::vector<Finding> &findings = m_document.findings().entryFindings(m_slot);
    QStringList words = describeLife(game, m_type, m_params, m_band, findings, assumptions());
    const int interval = emissionInterval(m_type, m_band);
    words.append(interval == 1 ? QStringLiteral("Die Vorschau macht ein Teilchen je Bild.")
                               : QStringLiteral("Die Vorschau macht ein Teilchen alle %1 Bilder.").arg(interval));
    const QString text = words.join(QLatin1Char('\n'));
    // Set only when the words change, so that a screen reader is not told the same again.
    if (m_description->toPlainText() != text)
        m_description->setPlainText(text);
    if (m_plot->accessibleDescription() != text)
        m_plot->setAccessibleDescription(text);
}

// Fills the list and the canvas from the same texture set, so that the place in the list, the
// sprite's index and the frame number agree.
void PreviewWindow::showTextures()
{
    std::vector<const SpriteLevels *> sprites;
    m_textureList->clear();
    const bool dictionary = m_textures.hasTextures();
    for (qsizetype frame = 0; frame < m_type.textures.size(); ++frame) {
        const QString &name = m_type.textures[frame];
        const SpriteLevels *image = m_textures.sprite(name);
        // A missing sprite is added as null: left out, it would shift all later ones to the wrong
        // frame.
        sprites.push_back(image);
        QString line = QStringLiteral("Bild %1: %2").arg(frame).arg(name);
        // A refused texture has its own reason. Otherwise a reason for the whole dictionary means
        // it was read only in part, so the name may stand in the rest; without one it is missing.
        // With no dictionary at all the label below says so once.
        if (dictionary && !image) {
            const QString refusal = m_textures.refusal(name);
            if (!refusal.isEmpty())
                line += QStringLiteral(" – nicht lesbar: ") + refusal;
            else if (!m_textures.reason().isEmpty())
                line += QStringLiteral(" – nicht im gelesenen Teil des Wörterbuchs");
            else
                line += QStringLiteral(" – fehlt im Wörterbuch");
        }
        m_textureList->addItem(line);
    }
    // The index tells a type without a texture from no type at all, which gets no line here.
    if (m_type.index >= 0 && m_type.textures.isEmpty())
        m_textureList->addItem(QStringLiteral("Keine eigene Textur: der Typ zeigt die des zuvor gezeichneten Typs"));
    else if (m_type.textures.size() > 1 && m_params.lastFrame == 0)
        m_textureList->addItem(QStringLiteral("Spalte %1 ist 0: jedes Teilchen zeigt Bild 0")
                                   .arg(gameOf(m_document.game()).columnInfo(Col::LastFrame).position));

    // Textures together with a reason mean a dictionary read in part.
    if (dictionary && !m_textures.reason().isEmpty())
        m_textureState->setText(QStringLiteral("Texturen aus %1 (nur gelesen), nicht ganz: %2")
                                    .arg(QDir::toNativeSeparators(m_textures.path()), m_textures.reason()));
    else if (dictionary)
        m_textureState->setText(QStringLiteral("Texturen aus %1 (nur gelesen)").arg(QDir::toNativeSeparators(m_textures.path())));
    else
        m_textureState->setText(QStringLiteral("Ohne die Texturen des Spiels (%1): gezeichnet wird ein weiches Rund.")
                                    .arg(m_textures.reason()));
    setAccessibleNameIfNew(m_textureState, m_textureState->text());
    // The lower bound leaves the picture some room even for a band whose particles reach nowhere.
    m_canvas->setLook(std::move(sprites), m_type.textures, blendOf(m_params.flags), std::max(m_band.reach, 0.05f));
}

// Settles which dictionary is loaded but shows nothing; the callers refresh afterwards.
void PreviewWindow::findDictionary()
{
    // The folder of the file the table came from, not what the path box holds now.
    const DictionaryLocation location = findParticleDictionary(m_document.tablePath());
    if (!location.path.isEmpty()) {
        // One found by the file's place replaces a chosen one, and one already loaded is not read
        // again. If none is found a chosen one stays; otherwise the reason is kept for
        // showTextures.
        if (location.path != m_textures.path() || !m_textures.hasTextures()) {
            m_dictionaryChosen = false;
            m_textures.load(location.path);
        }
    } else if (!m_dictionaryChosen) {
        m_textures.clear(location.reason);
    }
}

void PreviewWindow::chooseDictionary()
{
    // The dialog starts where the present dictionary lies, else beside the table, and gets an
    // empty folder if that one does not exist.
    const QString folder = m_textures.path().isEmpty() ? QFileInfo(m_document.tablePath()).absolutePath()
                                                       : QFileInfo(m_textures.path()).absolutePath();
    const std::optional<QString> path = m_dialogs.openFileName(kDictionaryFilter, QDir(folder).exists() ? folder : QString(),
                                                               Dialogs::Accept::ExistingFile,
                                                               QStringLiteral("Texturen wählen"));
    // No path means the user cancelled, and the textures stay as they are.
    if (!path)
        return;
    m_dictionaryChosen = true;
    m_textures.load(*path);
    // No refresh follows here, so the list and the canvas's sprite pointers are renewed directly;
    // band and run stay.
    showTextures();
}

} // namespace morvella
