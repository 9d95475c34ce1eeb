#include "fieldpanel.h"

#include "document.h"
#include "fieldhelp.h"
#include "findinggroups.h"
#include "layout.h"
#include "texts.h"
#include "valuefield.h"
#include "valuerules.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

namespace morvella {

namespace {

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

} // namespace

FieldPanel::FieldPanel(const Document &document, double scale, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("Felder"));
    build(scale);
    connect(&document, &Document::valueChanged, this, [this](int slot, int column) {
        if (slot != m_slot)
            return;
        // An undo or a paste shows in the fields too; typed text stays as it is.
        if (m_showsValues)
            m_fields[size_t(column)]->followValue(m_document.table().value(slot, column));
        showMarks();
    });
    connect(&document, &Document::saved, this, &FieldPanel::showMarks);
    // Before any entry is shown, the flags field tells its legend.
    m_fields[kFlagsColumn]->setAccessibleDescription(m_flagLegend);
}

void FieldPanel::build(double scale)
{
    setGeometry(layout::toPixels(layout::kMainClient, scale));
    QList<QLabel *> labels;

    std::array<QGroupBox *, layout::kFrameCount> frames{};
    for (int k = 0; k < layout::kFrameCount; ++k) {
        // A frame's caption is the group of the columns it holds.
        const auto held = std::find_if(layout::kFields.begin(), layout::kFields.end(),
                                       [k](const layout::Field &field) { return field.frame == k + 1; });
        const char *group = kColumns[size_t(held - layout::kFields.begin())].group;
        auto *frame = new QGroupBox(QString::fromUtf8(group), this);
        frame->setObjectName(QStringLiteral("Frame%1").arg(k + 1));
        frame->setGeometry(layout::toPixels(layout::kFrames[size_t(k)], scale));
        frames[size_t(k)] = frame;
    }

    for (int column = 0; column < kColumnCount; ++column) {
        const layout::Field &place = layout::kFields[size_t(column)];
        QGroupBox *frame = frames[size_t(place.frame - 1)];

        auto *field = new ValueField(column, frame);
        field->setGeometry(layout::toPixels({place.left, place.top, layout::kFieldWidth, layout::kFieldHeight}, scale));
        connect(field, &ValueField::valueEdited, this, &FieldPanel::valueEdited);
        m_fields[size_t(column)] = field;

        auto *label = new QLabel(QString::fromUtf8(kColumns[size_t(column)].caption), frame);
        label->setObjectName(place.label.name);
        label->setGeometry(layout::toPixels(place.label.rect, scale));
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
        legend->setGeometry(layout::toPixels(layout::kLegendLabels[k].rect, scale));
        legend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        legend->setWordWrap(true);
        labels.append(legend);
        legendTexts.append(legend->text());
    }
    // The legend tells what the bits of the flags value mean.
    m_flagLegend = legendTexts.join(QStringLiteral(", "));
    for (const layout::VerticalLine &line : layout::kLegendLines) {
        // Filled rather than drawn as a frame's line: a line one pixel wide
        // drawn at a fractional device pixel ratio falls between the device
        // pixels at some places, and a filled pixel never does.
        auto *separator = new QFrame(flags);
        separator->setObjectName(line.name);
        separator->setFrameShape(QFrame::NoFrame);
        separator->setBackgroundRole(QPalette::WindowText);
        separator->setAutoFillBackground(true);
        const QRect rect = layout::toPixels({line.x, line.top, 0, line.bottom - line.top}, scale);
        separator->setGeometry(rect.left(), rect.top(), 1, rect.height());
    }

    m_captionFont = fittingFont(labels, scale);
}

void FieldPanel::chainTabOrder(QWidget *previous)
{
    for (const int column : layout::kTabOrder) {
        setTabOrder(previous, m_fields[size_t(column)]);
        previous = m_fields[size_t(column)];
    }
}

void FieldPanel::showEntry(int slot)
{
    // Looking at an entry must not change it: the game's own file holds values
    // beyond the fields' ranges, which are shown as they are and marked. Only
    // an edit of the user's brings them into range.
    m_slot = slot;
    m_showsValues = true;
    for (int column = 0; column < kColumnCount; ++column)
        m_fields[size_t(column)]->showValue(m_document.table().value(slot, column));
    showMarks();
}

void FieldPanel::showNothing()
{
    m_slot = 0;
    m_showsValues = false;
    for (ValueField *field : m_fields)
        field->showNothing();
    showMarks();
}

void FieldPanel::setTakesInput(bool takes)
{
    // The columns the file's game has not hold 0, which no save writes.
    const Game &game = gameOf(m_document.game());
    for (int column = 0; column < kColumnCount; ++column)
        m_fields[size_t(column)]->setEnabled(takes && game.hasColumn(Col(column)));
}

void FieldPanel::showMarks()
{
    const ParticleTable &table = m_document.table();
    std::vector<Finding> findings;
    if (m_slot >= 1 && m_slot <= table.entryCount())
        checkEntry(table, m_slot, m_document.readFacts(), findings);
    const Game &game = gameOf(m_document.game());
    const EntryFindings found = groupByColumn(findings, game);
    for (int column = 0; column < kColumnCount; ++column) {
        const std::optional<double> fileValue = m_document.fileValue(m_slot, column);
        const double value = table.value(m_slot, column);
        ValueField::Marks marks;
        marks.outOfRange = m_showsValues && !inRange(column, value);
        marks.changed = fileValue.has_value();
        marks.findingLevel = found.columnLevels[size_t(column)];

        QStringList parts;
        if (marks.outOfRange) {
            const Column &range = kColumns[size_t(column)];
            parts.append(texts::outOfRangeHint(range.min, range.max));
        }
        if (fileValue)
            parts.append(texts::fileValueHint(*fileValue));
        parts.append(found.columnTexts[size_t(column)]);
        // The flags field's description starts with the legend beside it.
        QStringList description = parts;
        if (column == kFlagsColumn)
            description.prepend(m_flagLegend);
        if (!game.hasColumn(Col(column)))
            description.prepend(fieldhelp::gameHelp(game, column));
        marks.description = description.join(QStringLiteral(". "));
        parts.append(fieldhelp::gameHelp(game, column));
        if (const QString typeNote = fieldhelp::typeHelp(game, m_slot, column); !typeNote.isEmpty())
            parts.append(typeNote);
        if (column == kFlagsColumn)
            parts.append(fieldhelp::setFlagNames(game, value));
        marks.toolTip = fieldhelp::wrapped(parts);
        m_fields[size_t(column)]->setMarks(marks);
    }
}

} // namespace morvella
