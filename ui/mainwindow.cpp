#include "mainwindow.h"

#include "codepage.h"
#include "infowindow.h"
#include "layout.h"
#include "numberforms.h"
#include "saveprotocol.h"
#include "texts.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>

namespace morvella {

namespace {

const QString kFileFilter = QStringLiteral("Particle.cfg (particle.cfg);;CFG-Dateien (*.cfg);;Alle Dateien (*)");
const QString kPathHint = QStringLiteral("GTA Vice City CFG-File (/data/particle.cfg)");

// The largest font, up to the desktop's own, in which every caption fits its
// label. Captions wrap, so a caption too wide for one line must fit in two.
QFont fittingFont(const QList<QLabel *> &labels)
{
    QFont font = QApplication::font();
    for (int pixels = QFontInfo(font).pixelSize(); pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        const bool fits = std::all_of(labels.begin(), labels.end(), [&metrics](const QLabel *label) {
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, label->text());
            return needed.width() <= label->width() && needed.height() <= label->height();
        });
        if (fits)
            break;
    }
    return font;
}

// Whether the table's fields accept `value` in `column` when the user types it.
bool inRange(int column, double value)
{
    const Column &range = kColumns[size_t(column)];
    return std::abs(value) <= kGeneralBound && value >= range.min && value <= range.max;
}

// The background of a changed field: the field's own, drawn a little toward
// the selection colour, so that it shows in light and dark palettes alike.
QColor changedTint(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base), highlight = palette.color(QPalette::Highlight);
    const auto mix = [](float a, float b) { return a * 0.7f + b * 0.3f; };
    return QColor::fromRgbF(mix(base.redF(), highlight.redF()), mix(base.greenF(), highlight.greenF()),
                            mix(base.blueF(), highlight.blueF()));
}

QFont boldFont(bool bold)
{
    // A font that sets nothing else takes the rest from the parent.
    QFont font;
    if (bold)
        font.setBold(true);
    return font;
}

} // namespace

QVariant NameListModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::FontRole && m_document.entryChanged(index.row() + 1))
        return boldFont(true);
    if (role == Qt::AccessibleDescriptionRole && m_document.entryChanged(index.row() + 1))
        return QStringLiteral("Geändert");
    return QStringListModel::data(index, role);
}

void NameListModel::marksChanged(int first, int last)
{
    if (first <= last)
        emit dataChanged(index(first), index(last), {Qt::FontRole, Qt::AccessibleDescriptionRole});
}

MainWindow::MainWindow(Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("dat"));
    setWindowIcon(QIcon(QStringLiteral(":/morvella/icon.png")));
    buildControls();
    buildMenu();
    installEventFilter(this);
    setFixedSize(sizeHint());
    setStatus(texts::title());
}

MainWindow::~MainWindow()
{
    delete m_info;
}

void MainWindow::buildControls()
{
    auto *client = new QWidget(this);
    client->setFixedSize(layout::toPixels(layout::kMainClient).size());
    setCentralWidget(client);
    QList<QLabel *> labels;

    m_names = new QComboBox(client);
    m_names->setObjectName(layout::kNameList.name);
    m_names->setGeometry(layout::toPixels(layout::kNameList.rect));
    m_names->setModel(&m_nameModel);
    m_names->setAccessibleName(QStringLiteral("Eintrag"));
    // Opening the list must not measure every name, or a long file stalls it:
    // the popup is a drop-down list (see the style sheet below), whose rows
    // all have one height.
    qobject_cast<QListView *>(m_names->view())->setUniformItemSizes(true);
    connect(m_names, &QComboBox::activated, this, &MainWindow::showSelectedEntry);

    m_path = new QLineEdit(kPathHint, client);
    m_path->setObjectName(layout::kPathBox.name);
    m_path->setGeometry(layout::toPixels(layout::kPathBox.rect));
    m_path->setAccessibleName(QStringLiteral("Pfad"));
    connect(m_path, &QLineEdit::textChanged, this, [this](const QString &text) { m_document.setPath(text); });
    connect(m_path, &QLineEdit::returnPressed, this, &MainWindow::reload);

    auto *go = new QPushButton(QStringLiteral("Go"), client);
    go->setObjectName(layout::kGoButton.name);
    go->setGeometry(layout::toPixels(layout::kGoButton.rect));
    // Outside a dialog a button takes Return only when told to.
    go->setAutoDefault(true);
    connect(go, &QPushButton::clicked, this, &MainWindow::reload);

    std::array<QGroupBox *, layout::kFrameCount> frames{};
    for (int k = 0; k < layout::kFrameCount; ++k) {
        // A frame's caption is the group of the columns it holds.
        const auto held = std::find_if(layout::kFields.begin(), layout::kFields.end(),
                                       [k](const layout::Field &field) { return field.frame == k + 1; });
        const char *group = kColumns[size_t(held - layout::kFields.begin())].group;
        auto *frame = new QGroupBox(QString::fromUtf8(group), client);
        frame->setObjectName(QStringLiteral("Frame%1").arg(k + 1));
        frame->setGeometry(layout::toPixels(layout::kFrames[size_t(k)]));
        frames[size_t(k)] = frame;
    }

    for (QWidget *control : std::initializer_list<QWidget *>{m_names, m_path, go})
        control->installEventFilter(this);

    QWidget *previous = go;
    setTabOrder(m_names, m_path);
    setTabOrder(m_path, go);
    for (int column = 0; column < kColumnCount; ++column) {
        const layout::Field &place = layout::kFields[size_t(column)];
        QGroupBox *frame = frames[size_t(place.frame - 1)];

        auto *field = new QLineEdit(frame);
        field->setObjectName(QStringLiteral("dat(%1)").arg(column));
        field->setGeometry(layout::toPixels({place.left, place.top, layout::kFieldWidth, layout::kFieldHeight}));
        connect(field, &QLineEdit::textChanged, this, [this, column] { fieldChanged(column); });
        field->installEventFilter(this);
        m_fields[size_t(column)] = field;
        setTabOrder(previous, field);
        previous = field;

        auto *label = new QLabel(QString::fromUtf8(kColumns[size_t(column)].caption), frame);
        label->setObjectName(place.label.name);
        label->setGeometry(layout::toPixels(place.label.rect));
        label->setAlignment((place.leftAligned ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        label->setWordWrap(true);
        label->setBuddy(field);
        labels.append(label);
        // The frame alone names three fields alike ("R :", "G :", "B :" of one colour).
        field->setAccessibleName(frame->title() + QLatin1Char(' ') + label->text());
    }

    QGroupBox *flags = frames[layout::kFlagsFrame - 1];
    QStringList legendTexts;
    for (size_t k = 0; k < layout::kLegendLabels.size(); ++k) {
        auto *legend = new QLabel(QString::fromLatin1(kFlagLegend[k]), flags);
        legend->setObjectName(layout::kLegendLabels[k].name);
        legend->setGeometry(layout::toPixels(layout::kLegendLabels[k].rect));
        legend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        legend->setWordWrap(true);
        labels.append(legend);
        legendTexts.append(legend->text());
    }
    // The legend tells what the bits of the flags value mean.
    m_flagsLegend = legendTexts.join(QStringLiteral(", "));
    m_fields[kColumnCount - 1]->setAccessibleDescription(m_flagsLegend);
    for (const layout::VerticalLine &line : layout::kLegendLines) {
        auto *separator = new QFrame(flags);
        separator->setObjectName(line.name);
        separator->setFrameShape(QFrame::VLine);
        separator->setFrameShadow(QFrame::Plain);
        const QRect rect = layout::toPixels({line.x, line.top, 0, line.bottom - line.top});
        separator->setGeometry(rect.left(), rect.top(), 1, rect.height());
    }

    client->setFont(fittingFont(labels));
    // The frame's line runs through the middle of its caption, so the fields
    // placed just below the caption stand inside the line.
    client->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; background: palette(window); }"
        "QComboBox { combobox-popup: 0; }"));
}

void MainWindow::buildMenu()
{
    // No access keys and no shortcuts; the blank items only make room in the bar.
    const auto action = [this](const char *name, const QString &text, void (MainWindow::*command)()) {
        auto *a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        if (command)
            connect(a, &QAction::triggered, this, command);
        return a;
    };
    const auto blank = [this](const char *name, bool enabled) {
        auto *a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(enabled);
        return a;
    };

    QMenu *file = menuBar()->addMenu(QStringLiteral("Datei"));
    file->setObjectName(QStringLiteral("Datei"));
    file->addAction(action("open", QStringLiteral("Öffnen"), &MainWindow::open));
    file->addAction(action("speichern", QStringLiteral("Speichern"), &MainWindow::save));
    file->addAction(action("saveas", QStringLiteral("Speichern unter"), &MainWindow::saveAs));
    file->addAction(blank("nix", false));
    file->addAction(action("end", QStringLiteral("Beenden"), &MainWindow::quit));
    menuBar()->addAction(action("change", QStringLiteral("Pfad ändern"), &MainWindow::changePath));
    menuBar()->addAction(blank("nix2", false));
    menuBar()->addAction(blank("nn", true));
    menuBar()->addAction(action("info", QStringLiteral("Info"), &MainWindow::showInfo));
}

void MainWindow::setStatus(const QString &text)
{
    setWindowTitle(text);
}

void MainWindow::Anzeige_aktual()
{
    const ParticleTable &table = m_document.table();
    QStringList names;
    names.reserve(table.entryCount());
    for (int slot = 1; slot <= table.entryCount(); ++slot)
        names.append(fromWindows1252(table.name(slot)));
    m_nameModel.setStringList(names);
    // With no entries nothing is selected and the fields keep what they show.
    if (!names.isEmpty()) {
        m_names->setCurrentIndex(0);
        showSelectedEntry();
    } else {
        showAllMarks();
    }
}

int MainWindow::currentSlot() const
{
    return m_names->currentIndex() + 1;
}

void MainWindow::showSelectedEntry()
{
    // Looking at an entry must not change it: the game's own file holds values
    // beyond the fields' ranges, which are shown as they are and marked. Only
    // an edit of the user's brings them into range.
    const QScopedValueRollback filling(m_filling, true);
    const int slot = currentSlot();
    for (int column = 0; column < kColumnCount; ++column) {
        m_fields[size_t(column)]->setText(formatDisplay(m_document.table().value(slot, column)));
        showMarks(column);
    }
    showSelectedEntryMark();
}

void MainWindow::showMarks(int column)
{
    QLineEdit *field = m_fields[size_t(column)];
    const int slot = currentSlot();
    // The table holds a value outside its range only as the file gave it: an edit brings it into range.
    const bool outside = !inRange(column, m_document.table().value(slot, column));
    const std::optional<double> fileValue = m_document.fileValue(slot, column);

    // The frame's colours, which no mark changes; an empty palette takes them again.
    const QPalette &normal = field->parentWidget()->palette();
    QPalette palette;
    if (outside) {
        const bool light = normal.color(QPalette::Base).lightness() > 128;
        palette.setColor(QPalette::Text, light ? QColor(0xc0, 0, 0) : QColor(0xff, 0x70, 0x70));
    }
    if (fileValue)
        palette.setColor(QPalette::Base, changedTint(normal));
    field->setPalette(palette);
    // A new font lays the field out again: only when the mark comes or goes.
    if (field->font().bold() != fileValue.has_value())
        field->setFont(boldFont(fileValue.has_value()));

    QStringList notes;
    if (outside) {
        const Column &range = kColumns[size_t(column)];
        notes.append(texts::outOfRangeHint(range.min, range.max));
    }
    if (fileValue)
        notes.append(texts::fileValueHint(*fileValue));
    field->setToolTip(notes.join(QLatin1Char('\n')));
    if (column == kColumnCount - 1)
        notes.prepend(m_flagsLegend);
    field->setAccessibleDescription(notes.join(QLatin1Char('\n')));
}

void MainWindow::showAllMarks()
{
    for (int column = 0; column < kColumnCount; ++column)
        showMarks(column);
    m_nameModel.marksChanged(0, m_nameModel.rowCount() - 1);
    showSelectedEntryMark();
}

void MainWindow::showSelectedEntryMark()
{
    const bool changed = m_document.entryChanged(currentSlot());
    if (m_names->font().bold() != changed)
        m_names->setFont(boldFont(changed));
}

void MainWindow::fieldChanged(int column)
{
    if (m_filling)
        return;
    QLineEdit *field = m_fields[size_t(column)];
    const int slot = currentSlot();
    const bool entryWasChanged = m_document.entryChanged(slot);
    // The refused edit is undone before "0" is put in as an edit of its own,
    // so that Ctrl+Z brings back what the field held before it, which passed
    // this check, instead of the refused text, which would be refused again.
    const auto resetToZero = [this, field, slot, column] {
        {
            const QScopedValueRollback quiet(m_filling, true);
            if (field->isUndoAvailable())
                field->undo();
            field->selectAll();
            field->insert(QStringLiteral("0"));
        }
        m_document.setValue(slot, column, 0);
    };
    // A sign or separator before the first digit is a number on its way in:
    // the field keeps it, and the table 0 until the digits follow.
    // The file writes its numbers with a point, so users type them so too.
    const auto value = isNumberStart(QStringView(field->text())) ? std::optional(0.0)
                                                                   : parseFieldText(QStringView(field->text()));
    if (!value || std::abs(*value) > kGeneralBound) {
        resetToZero();
    } else {
        m_document.setValue(slot, column, *value);
        const Column &range = kColumns[size_t(column)];
        if (*value < range.min || *value > range.max)
            resetToZero();
    }
    showMarks(column);
    if (m_document.entryChanged(slot) != entryWasChanged) {
        m_nameModel.marksChanged(slot - 1, slot - 1);
        showSelectedEntryMark();
    }
}

void MainWindow::reload()
{
    if (m_document.mayDiscardChanges(m_dialogs))
        load();
}

void MainWindow::load()
{
    const ReadResult result = m_document.load(*this);
    // A load that stopped early stays visible, or the next save would cut the file short unnoticed.
    setStatus(texts::countCaption(m_document.table().entryCount())
              + (result.failed ? texts::readFailureSuffix(result.failedLine, result.error) : QString()));
    // Nothing was read: the fields show no values that the table does not hold.
    if (m_document.held() == Document::Held::Nothing) {
        const QScopedValueRollback filling(m_filling, true);
        for (QLineEdit *field : m_fields)
            field->clear();
    }
    Anzeige_aktual();
}

QString MainWindow::currentFolder() const
{
    if (m_document.path().isEmpty())
        return QString();
    const QDir folder = QFileInfo(m_document.path()).dir();
    return folder.exists() ? folder.absolutePath() : QString();
}

std::optional<QString> MainWindow::chooseFile(Dialogs::Accept accept)
{
    m_filter = kFileFilter;
    return m_dialogs.openFileName(m_filter, currentFolder(), accept);
}

void MainWindow::open()
{
    // Kept edits stay with the file they came from: the path changes only once they may go.
    const std::optional<QString> name = chooseFile(Dialogs::Accept::ExistingFile);
    if (!name || !m_document.mayDiscardChanges(m_dialogs))
        return;
    m_path->setText(*name);
    load();
}

void MainWindow::changePath()
{
    // The loaded entries stay, so the next save writes them to the new path,
    // which may well name a file that does not exist yet.
    const std::optional<QString> name = chooseFile(Dialogs::Accept::AnyName);
    if (!name)
        return;
    m_path->setText(*name);
    setStatus(texts::countCaption(m_document.table().entryCount()));
    Anzeige_aktual();
}

void MainWindow::save()
{
    saveToCurrentPath();
}

bool MainWindow::saveToCurrentPath()
{
    const bool saved = m_document.save(m_dialogs, *this);
    if (saved)
        showSaved();
    return saved;
}

void MainWindow::showSaved()
{
    // The caption of an earlier failure would tell that these edits are not saved either.
    setStatus(texts::countCaption(m_document.table().entryCount()));
    showAllMarks();
}

void MainWindow::saveAs()
{
    const std::optional<QString> name = m_dialogs.saveFileName(m_filter, currentFolder());
    if (!name)
        return;
    m_path->setText(*name);
    if (m_document.saveAs(m_dialogs, *this))
        showSaved();
}

void MainWindow::quit()
{
    m_quitting = true;
    close();
}

void MainWindow::showInfo()
{
    if (m_info) {
        m_info->raise();
        return;
    }
    m_info = new InfoWindow;
    m_info->show();
    // In front, so that Escape reaches it.
    m_info->activateWindow();
}

void MainWindow::openFirstMenu()
{
    QAction *first = menuBar()->actions().constFirst();
    menuBar()->setActiveAction(first);
    if (QMenu *menu = first->menu(); menu && menu->isVisible())
        menu->setActiveAction(menu->actions().constFirst());
}

// Alt on its own or F10 opens "Datei" with its first item highlighted, as
// desktops do; Qt's Fusion style does neither. The items themselves keep
// having no access keys and no shortcuts. Watched on the window and on each
// control that takes the focus, since a line edit keeps the release of Alt.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        m_altAlone = key->key() == Qt::Key_Alt && !(key->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier));
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            openFirstMenu();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && m_altAlone) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Alt) {
            m_altAlone = false;
            openFirstMenu();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // A window larger than the screen keeps its title bar and menu on it.
    if (const QScreen *screen = this->screen())
        move(layout::placeOnScreen(frameGeometry().size(), screen->availableGeometry()));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_quitting) {
        const auto answer = m_dialogs.ask({texts::saveQuestion(), texts::saveQuestionTitle(),
                                           Dialogs::Buttons::YesNo, Dialogs::Icon::Question});
        // Left unanswered, the question neither saves nor loses anything: the editor stays.
        if (answer == Dialogs::Answer::Cancel) {
            event->ignore();
            return;
        }
        // A save the user asked for that did not happen keeps the window open,
        // with the reason in its title, instead of losing the edits.
        if (answer == Dialogs::Answer::Yes && !saveToCurrentPath()) {
            event->ignore();
            return;
        }
    }
    if (m_info)
        m_info->close();
    event->accept();
}

} // namespace morvella
