#include "fieldpanel.h"

#include "colourswatch.h"
#include "comparetexts.h"
#include "comparison.h"
#include "document.h"
#include "fieldhelp.h"
#include "findinggroups.h"
#include "flagboxes.h"
#include "layout.h"
#include "texts.h"
#include "valuefield.h"
#include "valuerules.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace morvella {

namespace {

// A text and the box it must fit, wrapped.
struct Caption
{
    QString text;
    QSize size;
};

// The largest font, up to the desktop's own at the window's scale, in which
// every caption fits its label. Captions wrap, so a caption too wide for one
// line must fit in two. A window drawn smaller on a scaled screen may need
// fonts of few logical pixels, which are still as many device pixels as
// the desktop's small print.
QFont fittingFont(const QList<Caption> &captions, double scale)
{
    QFont font = QApplication::font();
    for (int pixels = layout::toPixels(QFontInfo(font).pixelSize(), scale); pixels > 4; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        const bool fits = std::all_of(captions.begin(), captions.end(), [&metrics](const Caption &caption) {
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, caption.size.width(), 10000), Qt::TextWordWrap, caption.text);
            return needed.width() <= caption.size.width() && needed.height() <= caption.size.height();
        });
        if (fits)
            break;
    }
    return font;
}

// A colour value as the game keeps it: a whole number of 8 bits.
int channel(const Game &game, Col column, double value)
{
    const double kept = game.gameValue(column, value);
    return std::isfinite(kept) ? int(kept) : 0;
}

// The frame's caption without its colon: "Render Coluring".
QString colourName(const QGroupBox *frame)
{
    QString name = frame->title();
    name.remove(QRegularExpression(QStringLiteral("\\s*:\\s*$")));
    return name;
}

} // namespace

FieldPanel::FieldPanel(const Document &document, Dialogs &dialogs, double scale, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Felder"));
    build(scale);
    connect(&document, &Document::valueChanged, this, [this](int slot, int column) {
        if (slot != m_slot)
            return;
        // A tick, a colour, an undo or a paste shows in the fields too; typed text stays as it is.
        if (m_showsValues)
            m_fields[size_t(column)]->followValue(m_document.table().value(slot, column));
        showColoursAndFlags();
        showMarks();
    });
    // A save ends the marks of changed values, and leaves the raw file's findings behind.
    connect(&document, &Document::saved, this, &FieldPanel::showMarks);
    connect(&document.findings(), &FindingsModel::entryFindingsChanged, this, [this](int slot) {
        if (slot == m_slot)
            showMarks();
    });
    // Before any entry is shown, the flags field tells its legend.
    m_fields[kFlagsColumn]->setAccessibleDescription(m_flagLegend);
}

void FieldPanel::build(double scale)
{
    setGeometry(layout::toPixels(layout::kMainClient, scale));
    QList<Caption> captions;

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
        captions.append({label->text(), label->size()});
        // The frame alone names three fields alike ("R :", "G :", "B :" of one colour).
        field->setAccessibleName(frame->title() + QLatin1Char(' ') + label->text());
    }

    QGroupBox *flags = frames[layout::kFlagsFrame - 1];
    m_flagBoxes = new FlagBoxes(flags, scale);
    connect(m_flagBoxes, &FlagBoxes::valueEdited, this, [this](double value) { emit valueEdited(kFlagsColumn, value); });
    QStringList legendTexts;
    for (size_t k = 0; k < layout::kLegendLabels.size(); ++k) {
        legendTexts.append(flagLegend()[k]);
        // The captions keep the font they had beside the legend as text.
        captions.append({legendTexts.back(), layout::toPixels(layout::kLegendLabels[k].rect, scale).size()});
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

    for (size_t k = 0; k < layout::kColourSwatches.size(); ++k) {
        const layout::ColourSwatch &place = layout::kColourSwatches[k];
        QGroupBox *frame = frames[size_t(place.frame - 1)];
        auto *swatch = new ColourSwatch(frame);
        swatch->setObjectName(place.name);
        swatch->setGeometry(layout::toPixels(place.rect, scale));
        swatch->setAccessibleName(frame->title() + QStringLiteral(" Farbe"));
        connect(swatch, &ColourSwatch::clicked, this, [this, k] { chooseColour(k); });
        m_swatches[k] = swatch;
    }

    m_captionFont = fittingFont(captions, scale);
    m_flagBoxes->fitFont(m_captionFont);
    showColoursAndFlags();
}

void FieldPanel::chainTabOrder(QWidget *previous)
{
    const auto next = [&previous](QWidget *widget) {
        setTabOrder(previous, widget);
        previous = widget;
    };
    for (const int column : layout::kTabOrder) {
        // A swatch stands left of its colour's fields.
        for (size_t k = 0; k < layout::kColourSwatches.size(); ++k)
            if (index(layout::kColourSwatches[k].first) == column)
                next(m_swatches[k]);
        next(m_fields[size_t(column)]);
        // The legend lies below the flags value, read column by column.
        if (column == kFlagsColumn)
            for (QCheckBox *box : m_flagBoxes->boxes())
                next(box);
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
    showColoursAndFlags();
    showMarks();
}

void FieldPanel::showNothing()
{
    m_slot = 0;
    m_showsValues = false;
    for (ValueField *field : m_fields)
        field->showNothing();
    showColoursAndFlags();
    showMarks();
}

void FieldPanel::setTakesInput(bool takes)
{
    // The columns the file's game has not hold 0, which no save writes.
    const Game &game = gameOf(m_document.game());
    for (int column = 0; column < kColumnCount; ++column)
        m_fields[size_t(column)]->setEnabled(takes && game.hasColumn(Col(column)));
    m_takesInput = takes;
    showColoursAndFlags();
}

void FieldPanel::followComparison(const Comparison &comparison)
{
    m_comparison = &comparison;
    connect(&comparison, &Comparison::reset, this, &FieldPanel::showMarks);
    connect(&comparison, &Comparison::entryChanged, this, [this](int slot) {
        if (slot == m_slot)
            showMarks();
    });
}

void FieldPanel::showColoursAndFlags()
{
    const Game &game = gameOf(m_document.game());
    const ParticleTable &table = m_document.table();
    m_flagBoxes->setTakesInput(m_takesInput);
    m_flagBoxes->showValue(game, m_showsValues ? std::optional(table.value(m_slot, kFlagsColumn)) : std::nullopt);

    const int intensity = channel(game, Col::FadeToBlackStart, table.value(m_slot, index(Col::FadeToBlackStart)));
    for (size_t k = 0; k < layout::kColourSwatches.size(); ++k) {
        const layout::ColourSwatch &place = layout::kColourSwatches[k];
        ColourSwatch *swatch = m_swatches[k];
        // With no entry shown there is no colour to change.
        swatch->setEnabled(m_takesInput && m_showsValues);
        if (!m_showsValues) {
            swatch->showColour(std::nullopt);
            swatch->setToolTip(QString());
            swatch->setAccessibleDescription(QString());
            continue;
        }
        std::array<int, 3> rgb{};
        for (int c = 0; c < 3; ++c)
            rgb[size_t(c)] = channel(game, Col(index(place.first) + c), table.value(m_slot, index(place.first) + c));
        const auto values = [](const std::array<int, 3> &v) {
            return QStringLiteral("R %1, G %2, B %3").arg(v[0]).arg(v[1]).arg(v[2]);
        };
        QStringList parts = {values(rgb)};
        std::optional<QColor> drawn;
        if (place.drawn) {
            // The game draws each channel times the intensity / 256.
            std::array<int, 3> scaled{};
            for (size_t c = 0; c < 3; ++c)
                scaled[c] = rgb[c] * intensity / 256;
            drawn = QColor(scaled[0], scaled[1], scaled[2]);
            parts.append(QStringLiteral("Darunter, wie das Spiel sie mit der Anfangsintensität %1 zeichnet: %2")
                             .arg(intensity)
                             .arg(values(scaled)));
        }
        parts.append(QStringLiteral("Klick oder Leertaste: eine andere Farbe wählen"));
        swatch->showColour(QColor(rgb[0], rgb[1], rgb[2]), drawn);
        swatch->setToolTip(fieldhelp::wrapped({parts.join(QStringLiteral(".\n")) + QLatin1Char('.')}));
        swatch->setAccessibleDescription(parts.join(QStringLiteral(". ")) + QLatin1Char('.'));
    }
}

void FieldPanel::chooseColour(size_t swatch)
{
    if (!m_showsValues || m_slot < 1)
        return;
    const layout::ColourSwatch &place = layout::kColourSwatches[swatch];
    const Game &game = gameOf(m_document.game());
    const int first = index(place.first);
    const auto value = [this, first](int c) { return m_document.table().value(m_slot, first + c); };
    const Dialogs::Colour now{channel(game, Col(first), value(0)), channel(game, Col(first + 1), value(1)),
                              channel(game, Col(first + 2), value(2))};
    const QString name = colourName(qobject_cast<QGroupBox *>(m_swatches[swatch]->parentWidget()));
    const std::optional<Dialogs::Colour> chosen = m_dialogs.chooseColour(now, QStringLiteral("Farbe wählen: ") + name);
    if (!chosen)
        return;
    // OK on the colour that the three values hold already is no edit.
    if (value(0) == chosen->red && value(1) == chosen->green && value(2) == chosen->blue)
        return;
    emit valuesEdited({{first, chosen->red}, {first + 1, chosen->green}, {first + 2, chosen->blue}});
}

void FieldPanel::showMarks()
{
    const ParticleTable &table = m_document.table();
    const Game &game = gameOf(m_document.game());
    const EntryFindings found = groupByColumn(m_document.findings().entryFindings(m_slot), game);
    for (int column = 0; column < kColumnCount; ++column) {
        const std::optional<double> fileValue = m_document.fileValue(m_slot, column);
        const double value = table.value(m_slot, column);
        ValueField::Marks marks;
        marks.outOfRange = m_showsValues && !inRange(column, value);
        marks.changed = fileValue.has_value();
        marks.findingLevel = found.columnLevels[size_t(column)];
        marks.differs = m_showsValues && m_comparison && m_comparison->differs(m_slot, column);

        QStringList parts;
        if (marks.outOfRange) {
            const ValueRange range = fieldRange(Col(column));
            parts.append(texts::outOfRangeHint(range.min, range.max));
        }
        if (fileValue)
            parts.append(texts::fileValueHint(*fileValue));
        if (marks.differs)
            parts.append(comparetexts::otherValueHint(QFileInfo(m_comparison->other()->path).fileName(),
                                                      *m_comparison->otherValue(m_slot, column)));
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
