#include "mainwindow.h"

#include "codepage.h"
#include "gamehelp.h"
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
#include <QListWidget>
#include <QPainter>
#include <QScopeGuard>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>

namespace morvella {

namespace {

const QString kFileFilter = QStringLiteral("Particle.cfg (particle.cfg);;CFG-Dateien (*.cfg);;Alle Dateien (*)");
const QString kPathHint = QStringLiteral("GTA Vice City CFG-File (/data/particle.cfg)");

// The largest font, up to the desktop's own at the window's scale, in which
// every caption fits its label. Captions wrap, so a caption too wide for one
// line must fit in two. A window drawn smaller on a scaled screen may need
// fonts of few logical pixels, which are still as many device pixels as
// the desktop's small print.
QFont fittingFont(const QList<QLabel *> &labels, double scale)
{
    QFont font = QApplication::font();
    for (int pixels = layout::toPixels(QFontInfo(font).pixelSize(), scale); pixels > 4; --pixels) {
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

// The path in `typed` as people paste it: without the blanks and line ends
// around it, and without one pair of double quotes around it (Explorer's
// "Als Pfad kopieren" adds them). A file name cannot hold '"' on Windows,
// and no particle file's path ends in a blank, while a path with one would
// make a second file beside the real one.
QString usablePath(const QString &typed)
{
    QString path = typed.trimmed();
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.sliced(1, path.size() - 2).trimmed();
    return path;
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

constexpr int kNoFinding = -1;

int levelOf(const Finding &finding)
{
    return int(ruleInfo(finding.rule).level);
}

// Amber for a warning, crimson for an error: both stand out on a light and a
// dark field, and a dark outline keeps them apart from either.
QColor levelColour(int level)
{
    return level == int(Level::Error) ? QColor(0xd0, 0x10, 0x50) : QColor(0xf0, 0xa0, 0x00);
}

QString levelWord(int level)
{
    return level == int(Level::Error)     ? QStringLiteral("Fehler")
           : level == int(Level::Warning) ? QStringLiteral("Warnung")
                                          : QStringLiteral("Hinweis");
}

// Notes are told, never marked.
bool isMarked(const Finding &finding)
{
    return ruleInfo(finding.rule).level != Level::Note;
}

// A corner triangle, as spreadsheets mark a cell with a note.
void paintMark(QPainter &painter, const QRect &box, int level)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    painter.setBrush(levelColour(level));
    const QPolygon triangle({box.topLeft(), box.topRight(), box.bottomRight()});
    painter.drawPolygon(triangle);
}

QIcon levelIcon(int level)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintMark(painter, QRect(1, 1, 10, 10), level);
    return QIcon(pixmap);
}

// The game check's mark on a field: drawn over its top right corner, and
// transparent for the mouse, so the field takes clicks and hovering as before.
class FindingMark : public QWidget
{
public:
    explicit FindingMark(QWidget *field)
        : QWidget(field)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    void setLevel(int level)
    {
        m_level = level;
        setProperty("level", level);
        setVisible(level != kNoFinding);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintMark(painter, rect().adjusted(0, 0, -1, -1), m_level);
    }

private:
    int m_level = kNoFinding;
};

// What the game does with each column's number, for its field's tooltip.
const std::array<QString, kColumnCount> &gameHelp()
{
    static const std::array<QString, kColumnCount> help = [] {
        std::array<QString, kColumnCount> texts;
        for (int column = 0; column < kColumnCount; ++column)
            texts[size_t(column)] = columnHelp(viceCity(), Col(column));
        return texts;
    }();
    return help;
}

// Tooltips are plain text, which Qt does not wrap: long lines are broken at
// spaces, so that a tooltip stays on a laptop's screen.
QString wrapped(const QStringList &lines)
{
    constexpr qsizetype kWidth = 80;
    QStringList out;
    for (const QString &line : lines.join(QLatin1Char('\n')).split(QLatin1Char('\n'))) {
        QString rest = line;
        while (rest.size() > kWidth) {
            qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), kWidth);
            if (cut <= 0)
                cut = kWidth;
            out.append(rest.left(cut));
            rest = rest.mid(cut).trimmed();
        }
        out.append(rest);
    }
    return out.join(QLatin1Char('\n'));
}

// The set bits of a flags value by name: "Gesetzt: DRAW_OPAQUE (4), CYCLE_ANIM (64)".
QString setFlagNames(double value)
{
    const auto flags = unsigned(viceCity().gameValue(Col::Flags, value));
    QStringList names;
    for (const FlagBit &bit : viceCity().flagBits())
        if (flags & bit.value)
            names.append(QStringLiteral("%1 (%2): %3").arg(QString::fromLatin1(bit.name)).arg(bit.value).arg(QString::fromUtf8(bit.meaning)));
    return names.isEmpty() ? QStringLiteral("Kein Bit gesetzt.") : QStringLiteral("Gesetzt: ") + names.join(QStringLiteral("; "));
}

} // namespace

QVariant NameListModel::data(const QModelIndex &index, int role) const
{
    const bool changed = m_document.entryChanged(index.row() + 1);
    if (role == Qt::FontRole)
        return changed ? QVariant(boldFont(true)) : QVariant();
    if (role != Qt::DecorationRole && role != Qt::ToolTipRole && role != Qt::AccessibleDescriptionRole)
        return QStringListModel::data(index, role);
    const int level = size_t(index.row()) < levels.size() ? levels[size_t(index.row())] : kNoFinding;
    QStringList notes;
    if (changed && role != Qt::DecorationRole)
        notes.append(QStringLiteral("Geändert"));
    if (level != kNoFinding) {
        if (role == Qt::DecorationRole) {
            static const QIcon icons[] = {QIcon(), levelIcon(int(Level::Warning)), levelIcon(int(Level::Error))};
            return icons[level];
        }
        notes.append(levelWord(level) + QStringLiteral(": das Spiel liest diesen Eintrag anders, als er hier steht"));
    }
    return notes.isEmpty() ? QVariant() : QVariant(notes.join(QStringLiteral(". ")));
}

void NameListModel::changesShown(int first, int last)
{
    if (first <= last)
        emit dataChanged(index(first), index(last), {Qt::FontRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
}

MainWindow::MainWindow(Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("dat"));
    setWindowIcon(QIcon(QStringLiteral(":/morvella/icon.png")));
    buildMenu();
    // A screen too small for the window as drawn gets all of it, smaller.
    if (const QScreen *screen = this->screen()) {
        const QMargins frame = layout::kFrameEstimate;
        const QSize fixed(frame.left() + frame.right(), frame.top() + frame.bottom() + menuBar()->sizeHint().height());
        m_scale = layout::fittingScale(fixed, screen->availableGeometry());
    }
    buildControls();
    installEventFilter(this);
    setFixedSize(sizeHint());
    setStatus(texts::title());
}

MainWindow::~MainWindow()
{
    delete m_info;
    delete m_findingsWindow;
}

void MainWindow::buildControls()
{
    auto *client = new QWidget(this);
    client->setFixedSize(layout::toPixels(layout::kMainClient, m_scale).size());
    setCentralWidget(client);
    QList<QLabel *> labels;

    m_names = new QComboBox(client);
    m_names->setObjectName(layout::kNameList.name);
    m_names->setGeometry(layout::toPixels(layout::kNameList.rect, m_scale));
    m_names->setModel(&m_nameModel);
    m_names->setAccessibleName(QStringLiteral("Eintrag"));
    // Opening the list must not measure every name, or a long file stalls it:
    // the popup is a drop-down list (see the style sheet below), whose rows
    // all have one height.
    qobject_cast<QListView *>(m_names->view())->setUniformItemSizes(true);
    connect(m_names, &QComboBox::activated, this, &MainWindow::showSelectedEntry);

    m_path = new QLineEdit(kPathHint, client);
    m_path->setObjectName(layout::kPathBox.name);
    m_path->setGeometry(layout::toPixels(layout::kPathBox.rect, m_scale));
    m_path->setAccessibleName(QStringLiteral("Pfad"));
    connect(m_path, &QLineEdit::textChanged, this, [this](const QString &text) { m_document.setPath(text); });
    connect(m_path, &QLineEdit::returnPressed, this, &MainWindow::reload);

    auto *go = new QPushButton(QStringLiteral("Go"), client);
    go->setObjectName(layout::kGoButton.name);
    go->setGeometry(layout::toPixels(layout::kGoButton.rect, m_scale));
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
        frame->setGeometry(layout::toPixels(layout::kFrames[size_t(k)], m_scale));
        frames[size_t(k)] = frame;
    }

    for (QWidget *control : std::initializer_list<QWidget *>{m_names, m_path, go})
        control->installEventFilter(this);

    for (int column = 0; column < kColumnCount; ++column) {
        const layout::Field &place = layout::kFields[size_t(column)];
        QGroupBox *frame = frames[size_t(place.frame - 1)];

        auto *field = new QLineEdit(frame);
        field->setObjectName(QStringLiteral("dat(%1)").arg(column));
        field->setGeometry(layout::toPixels({place.left, place.top, layout::kFieldWidth, layout::kFieldHeight}, m_scale));
        connect(field, &QLineEdit::textChanged, this, [this, column] { fieldChanged(column); });
        field->installEventFilter(this);
        m_fields[size_t(column)] = field;
        auto *mark = new FindingMark(field);
        mark->setObjectName(QStringLiteral("mark(%1)").arg(column));
        // Inside the field's frame, clear of its text, which starts at the left.
        mark->setGeometry(field->width() - 12, 1, 11, 11);
        m_marks[size_t(column)] = mark;

        auto *label = new QLabel(QString::fromUtf8(kColumns[size_t(column)].caption), frame);
        label->setObjectName(place.label.name);
        label->setGeometry(layout::toPixels(place.label.rect, m_scale));
        label->setAlignment((place.leftAligned ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        label->setWordWrap(true);
        label->setBuddy(field);
        labels.append(label);
        // The frame alone names three fields alike ("R :", "G :", "B :" of one colour).
        field->setAccessibleName(frame->title() + QLatin1Char(' ') + label->text());
    }

    setTabOrder(m_path, go);
    setTabOrder(go, m_names);
    QWidget *previous = m_names;
    for (const int column : layout::kTabOrder) {
        setTabOrder(previous, m_fields[size_t(column)]);
        previous = m_fields[size_t(column)];
    }

    QGroupBox *flags = frames[layout::kFlagsFrame - 1];
    QStringList legendTexts;
    for (size_t k = 0; k < layout::kLegendLabels.size(); ++k) {
        auto *legend = new QLabel(QString::fromLatin1(kFlagLegend[k]), flags);
        legend->setObjectName(layout::kLegendLabels[k].name);
        legend->setGeometry(layout::toPixels(layout::kLegendLabels[k].rect, m_scale));
        legend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        legend->setWordWrap(true);
        labels.append(legend);
        legendTexts.append(legend->text());
    }
    // The legend tells what the bits of the flags value mean.
    m_flagLegend = legendTexts.join(QStringLiteral(", "));
    m_fields[kColumnCount - 1]->setAccessibleDescription(m_flagLegend);
    for (const layout::VerticalLine &line : layout::kLegendLines) {
        auto *separator = new QFrame(flags);
        separator->setObjectName(line.name);
        separator->setFrameShape(QFrame::VLine);
        separator->setFrameShadow(QFrame::Plain);
        const QRect rect = layout::toPixels({line.x, line.top, 0, line.bottom - line.top}, m_scale);
        separator->setGeometry(rect.left(), rect.top(), 1, rect.height());
    }

    client->setFont(fittingFont(labels, m_scale));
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
    m_findingsAction = action("befunde", QStringLiteral("Befunde (0)"), &MainWindow::showFileFindings);
    m_findingsAction->setEnabled(false);
    menuBar()->addAction(m_findingsAction);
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
        showFindings();
        showSelectedEntryMark();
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
        const double value = m_document.table().value(slot, column);
        m_fields[size_t(column)]->setText(formatDisplay(value));
        markOutOfRange(column, !inRange(column, value));
    }
    showFindings();
    showSelectedEntryMark();
}

void MainWindow::markOutOfRange(int column, bool outside)
{
    m_fields[size_t(column)]->setProperty("outOfRange", outside);
}

void MainWindow::showFindings()
{
    const ParticleTable &table = m_document.table();
    const int slot = currentSlot();
    std::vector<Finding> findings;
    const bool loaded = slot >= 1 && slot <= table.entryCount();
    if (loaded)
        checkEntry(table, slot, m_facts.entries.empty() ? nullptr : &m_facts, findings);
    std::array<QStringList, kColumnCount + 1> texts; // the last: the entry's name and line
    std::array<int, kColumnCount + 1> levels;
    levels.fill(kNoFinding);
    int worst = kNoFinding;
    for (const Finding &f : findings) {
        const size_t at = f.column >= 0 ? size_t(f.column) : kColumnCount;
        texts[at].append(levelWord(levelOf(f)) + QStringLiteral(": ") + findingText(f));
        if (!isMarked(f))
            continue;
        levels[at] = std::max(levels[at], levelOf(f));
        worst = std::max(worst, levelOf(f));
    }
    for (int column = 0; column < kColumnCount; ++column)
        markField(column, m_fields[size_t(column)]->property("outOfRange").toBool(), texts[size_t(column)],
                  levels[size_t(column)]);
    m_names->setToolTip(wrapped(loaded ? texts[kColumnCount] + QStringList(typeHelp(viceCity(), slot - 1))
                                       : texts[kColumnCount]));
    m_names->setAccessibleDescription(texts[kColumnCount].join(QStringLiteral(". ")));
    if (loaded && size_t(slot) <= m_nameModel.levels.size() && m_nameModel.levels[size_t(slot - 1)] != worst) {
        m_nameModel.levels[size_t(slot - 1)] = static_cast<signed char>(worst);
        const QModelIndex index = m_nameModel.index(slot - 1);
        emit m_nameModel.dataChanged(index, index);
    }
}

// One field's marks and help: the range it is out of, what the game check
// found and what the game does with the number, in the tooltip and for
// screen readers alike.
void MainWindow::markField(int column, bool outside, const QStringList &findings, int level)
{
    QLineEdit *field = m_fields[size_t(column)];
    const std::optional<double> fileValue = m_document.fileValue(currentSlot(), column);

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

    QStringList parts;
    if (outside) {
        const Column &range = kColumns[size_t(column)];
        parts.append(texts::outOfRangeHint(range.min, range.max));
    }
    if (fileValue)
        parts.append(texts::fileValueHint(*fileValue));
    parts.append(findings);
    QStringList help = {gameHelp()[size_t(column)]};
    if (const QString typeNote = typeColumnHelp(viceCity(), currentSlot() - 1, Col(column)); !typeNote.isEmpty())
        help.append(typeNote);
    if (column == kFlagsColumn)
        help.append(setFlagNames(m_document.table().value(currentSlot(), column)));
    parts.append(help);
    field->setToolTip(wrapped(parts));
    static_cast<FindingMark *>(m_marks[size_t(column)])->setLevel(level);
    // The flags field's description starts with the legend beside it.
    QStringList description = findings;
    if (fileValue)
        description.prepend(texts::fileValueHint(*fileValue));
    if (outside)
        description.prepend(parts.front());
    if (column == kFlagsColumn)
        description.prepend(m_flagLegend);
    field->setAccessibleDescription(description.join(QStringLiteral(". ")));
}

void MainWindow::showChangedEntries()
{
    m_nameModel.changesShown(0, m_nameModel.rowCount() - 1);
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
    // From here on the field holds the user's text, which is checked below.
    markOutOfRange(column, false);
    QLineEdit *field = m_fields[size_t(column)];
    const int slot = currentSlot();
    const bool entryWasChanged = m_document.entryChanged(slot);
    // The typed value replaces the file's token: its comma or E is gone.
    if (slot >= 1 && size_t(slot) <= m_facts.entries.size()) {
        EntryFacts &entry = m_facts.entries[size_t(slot - 1)];
        entry.commaTokens &= ~(uint64_t(1) << column);
        entry.exponentTokens &= ~(uint64_t(1) << column);
    }
    const auto refresh = qScopeGuard([this, slot, entryWasChanged] {
        showFindings();
        if (m_document.entryChanged(slot) != entryWasChanged) {
            m_nameModel.changesShown(slot - 1, slot - 1);
            showSelectedEntryMark();
        }
    });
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
        return;
    }
    m_document.setValue(slot, column, *value);
    const Column &range = kColumns[size_t(column)];
    if (*value < range.min || *value > range.max)
        resetToZero();
}

void MainWindow::usePathBox()
{
    // The box shows what was typed until it is used, and then what was used.
    const QString path = usablePath(m_document.path());
    if (path != m_document.path())
        m_path->setText(path);
}

void MainWindow::showChosenPath(const QString &path)
{
    m_path->setText(QDir::toNativeSeparators(path));
}

void MainWindow::reload()
{
    if (m_document.mayDiscardChanges(m_dialogs))
        load();
    else
        m_path->setText(m_document.tablePath()); // the edits stay, and the box names their file again
}

void MainWindow::load()
{
    usePathBox();
    const ReadResult result = m_document.load(*this, &m_facts);
    // A load that stopped early stays visible, or the next save would cut the file short unnoticed.
    setStatus(texts::countCaption(m_document.table().entryCount())
              + (result.failed ? texts::readFailureSuffix(result.failedLine, result.error) : QString()));
    // Nothing was read: the fields show no values that the table does not hold.
    if (m_document.held() == Document::Held::Nothing) {
        const QScopedValueRollback filling(m_filling, true);
        for (QLineEdit *field : m_fields)
            field->clear();
    }
    checkWholeTable();
    Anzeige_aktual();
}

void MainWindow::checkWholeTable()
{
    const ParticleTable &table = m_document.table();
    // After a save the table is the file; after a load that found no file there is nothing to tell.
    const bool fromFile = m_facts.read || m_document.held() == Document::Held::Nothing;
    const std::vector<Finding> findings = checkTable(table, fromFile ? &m_facts : nullptr);
    m_nameModel.levels.assign(size_t(table.entryCount()), kNoFinding);
    m_fileFindings.clear();
    qsizetype counted = 0;
    for (const Finding &f : findings) {
        if (f.slot >= 1 && isMarked(f))
            m_nameModel.levels[size_t(f.slot - 1)] = std::max(m_nameModel.levels[size_t(f.slot - 1)],
                                                              static_cast<signed char>(levelOf(f)));
        if (!isMarked(f) || f.slot == 0 || ruleInfo(f.rule).fromFile) {
            m_fileFindings.push_back(f);
            counted += isMarked(f);
        }
    }
    // The notes follow the findings, apart.
    std::stable_partition(m_fileFindings.begin(), m_fileFindings.end(), isMarked);
    m_findingsAction->setText(QStringLiteral("Befunde (%1)").arg(counted));
    m_findingsAction->setEnabled(!m_fileFindings.empty());
    if (m_findingsWindow)
        showFileFindings();
    else if (m_nameModel.rowCount() > 0)
        emit m_nameModel.dataChanged(m_nameModel.index(0), m_nameModel.index(m_nameModel.rowCount() - 1));
}

// A list of its own, open beside the editor: the findings of the file as a
// whole and of its raw lines, which no field shows. Choosing one with a
// place in the table shows that entry.
void MainWindow::showFileFindings()
{
    const ParticleTable &table = m_document.table();
    if (!m_findingsWindow) {
        m_findingsWindow = new QListWidget;
        m_findingsWindow->setObjectName(QStringLiteral("Befunde"));
        m_findingsWindow->setWindowTitle(QStringLiteral("Befunde der Datei"));
        m_findingsWindow->setAccessibleName(QStringLiteral("Befunde der Datei"));
        m_findingsWindow->setWordWrap(true);
        m_findingsWindow->resize(640, 320);
        connect(m_findingsWindow, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
            const int slot = item->data(Qt::UserRole).toInt();
            if (slot < 1 || slot > m_document.table().entryCount())
                return;
            m_names->setCurrentIndex(slot - 1);
            showSelectedEntry();
            activateWindow();
        });
    }
    m_findingsWindow->clear();
    bool notesBegun = false;
    for (const Finding &f : m_fileFindings) {
        if (!isMarked(f) && !notesBegun) {
            notesBegun = true;
            auto *heading = new QListWidgetItem(QStringLiteral("Hinweise: harmlos, im Spiel ohne sichtbare Wirkung"),
                                                m_findingsWindow);
            QFont font = heading->font();
            font.setBold(true);
            heading->setFont(font);
            heading->setFlags(Qt::ItemIsEnabled);
            heading->setData(Qt::UserRole, 0);
        }
        auto *item = new QListWidgetItem(isMarked(f) ? levelIcon(levelOf(f)) : QIcon(),
                                         findingPlace(table, f) + QStringLiteral(": ") + findingText(f),
                                         m_findingsWindow);
        item->setData(Qt::UserRole, f.slot);
        item->setData(Qt::AccessibleDescriptionRole, levelWord(levelOf(f)));
    }
    if (m_findingsWindow->count() > 0)
        m_findingsWindow->setCurrentRow(0);
    m_findingsWindow->show();
    m_findingsWindow->raise();
    m_findingsWindow->activateWindow();
}

bool MainWindow::confirmSaveWithGameErrors()
{
    const ParticleTable &table = m_document.table();
    const std::vector<Finding> errors = saveErrors(table);
    if (errors.empty())
        return true;
    const QString first = findingPlace(table, errors.front()) + QStringLiteral(": ") + findingText(errors.front());
    const auto answer = m_dialogs.ask({texts::gameErrorSaveQuestion(first, int(errors.size()) - 1),
                                       texts::partialSaveQuestionTitle(), Dialogs::Buttons::YesNo,
                                       Dialogs::Icon::Information, Dialogs::Answer::No});
    return answer == Dialogs::Answer::Yes;
}

QString MainWindow::currentFolder() const
{
    const QString path = usablePath(m_document.path());
    if (path.isEmpty())
        return QString();
    const QDir folder = QFileInfo(path).dir();
    return folder.exists() ? folder.absolutePath() : QString();
}

std::optional<QString> MainWindow::chooseFile(Dialogs::Accept accept, const QString &title)
{
    return m_dialogs.openFileName(kFileFilter, currentFolder(), accept, title);
}

void MainWindow::open()
{
    // Qt's open dialog is titled "Öffnen" already. Kept edits stay with the
    // file they came from: the path changes only once they may go.
    const std::optional<QString> name = chooseFile(Dialogs::Accept::ExistingFile, QString());
    if (!name || !m_document.mayDiscardChanges(m_dialogs))
        return;
    showChosenPath(*name);
    load();
}

void MainWindow::changePath()
{
    // The loaded entries stay, so the next save writes them to the new path,
    // which may well name a file that does not exist yet.
    const std::optional<QString> name = chooseFile(Dialogs::Accept::AnyName, QStringLiteral("Pfad ändern"));
    if (!name)
        return;
    showChosenPath(*name);
    setStatus(texts::countCaption(m_document.table().entryCount()));
    Anzeige_aktual();
}

void MainWindow::save()
{
    saveToCurrentPath();
}

bool MainWindow::saveToCurrentPath()
{
    usePathBox();
    if (!m_document.maySave(m_dialogs, *this) || !confirmSaveWithGameErrors()
        || !mayDropLinesAfterEnd(m_facts, m_document.path(), m_dialogs) || !m_document.save(m_dialogs, *this))
        return false;
    showSaved();
    return true;
}

// The caption of an earlier failure would tell that these edits are not saved
// either. The file now holds the table in the layout the game reads: the raw
// file's findings are gone, and no value counts as changed.
void MainWindow::showSaved()
{
    setStatus(texts::countCaption(m_document.table().entryCount()));
    m_facts = {};
    checkWholeTable();
    showFindings();
    showChangedEntries();
}

void MainWindow::saveAs()
{
    // The filters come first, so that a name typed without a suffix gets ".cfg".
    const std::optional<QString> name = m_dialogs.saveFileName(kFileFilter, currentFolder());
    if (!name)
        return;
    showChosenPath(*name);
    if (m_document.maySaveAs(m_dialogs, *this) && confirmSaveWithGameErrors()
        && mayDropLinesAfterEnd(m_facts, m_document.path(), m_dialogs) && m_document.saveAs(m_dialogs, *this))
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
    // Where the window manager frames the window only once it is shown (X11),
    // its frame is not known yet and Qt places the window's inside where the
    // frame was meant to go, so the title bar would stand above the screen:
    // the estimated frame stands in for it, around the inside.
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    if (frameGeometry().size() != size()) {
        move(layout::placeOnScreen(frameGeometry().size(), screen->availableGeometry()));
        return;
    }
    const QMargins frame = layout::kFrameEstimate;
    move(layout::placeOnScreen(size().grownBy(frame), screen->availableGeometry()) + QPoint(frame.left(), frame.top()));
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
    if (m_findingsWindow)
        m_findingsWindow->close();
    event->accept();
}

} // namespace morvella
