#include "valuefield.h"

#include "markpainter.h"
#include "numberforms.h"
#include "valuerules.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>

namespace morvella {

ValueField::ValueField(int column, QWidget *parent)
    : QLineEdit(parent)
    , m_column(column)
{
    setObjectName(QStringLiteral("dat(%1)").arg(column));
    connect(this, &QLineEdit::textChanged, this, &ValueField::takeText);
}

void ValueField::showValue(double value)
{
    const QScopedValueRollback quiet(m_quiet, true);
    m_shown = value;
    setText(formatDisplay(value));
}

void ValueField::followValue(double value)
{
    if (typedValue(QStringView(text())) != value)
        showValue(value);
}

void ValueField::showNothing()
{
    const QScopedValueRollback quiet(m_quiet, true);
    m_shown.reset();
    clear();
}

void ValueField::takeText()
{
    if (m_quiet)
        return;
    const std::optional<double> value = typedValue(QStringView(text()));
    if (!value) {
        resetToZero();
        return;
    }
    // Text that only Ctrl+Z brings back, while Ctrl+Shift+Z could still go
    // forward: the value the field was filled with stands again, as the file holds it.
    const bool undoneToShown = isRedoAvailable() && m_shown && *value == *m_shown;
    if (!undoneToShown && !inRange(m_column, *value)) {
        resetToZero();
        return;
    }
    emit valueEdited(m_column, *value);
}

// The refused edit is undone before "0" is put in as an edit of its own, so
// that Ctrl+Z brings back what the field held before it, which passed the
// check, instead of the refused text, which would be refused again.
void ValueField::resetToZero()
{
    {
        const QScopedValueRollback quiet(m_quiet, true);
        if (isUndoAvailable())
            undo();
        selectAll();
        insert(QStringLiteral("0"));
    }
    emit valueEdited(m_column, 0);
}

void ValueField::setMarks(const Marks &marks)
{
    // The frame's colours, which no mark changes; an empty palette takes them again.
    const QPalette &normal = parentWidget()->palette();
    QPalette palette;
    if (marks.outOfRange)
        palette.setColor(QPalette::Text, MarkPainter::outOfRangeText(normal));
    if (marks.changed)
        palette.setColor(QPalette::Base, MarkPainter::changedTint(normal));
    setPalette(palette);
    // The frame's font, bold or not: a font of the field's own that set only
    // the weight would take its size from the application, not from the
    // window, which fits its font to its captions.
    QFont font = parentWidget()->font();
    font.setBold(marks.changed);
    // A new font lays the field out again: only when the mark comes or goes.
    if (font != this->font())
        setFont(font);
    setToolTip(marks.toolTip);
    setAccessibleDescription(marks.description);
    const bool cornerChanged = marks.findingLevel != m_marks.findingLevel || marks.differs != m_marks.differs;
    m_marks = marks;
    if (cornerChanged)
        update();
}

QRect ValueField::markRect() const
{
    return MarkPainter::cornerOf(size());
}

QRect ValueField::differenceRect() const
{
    return MarkPainter::differenceOf(size());
}

void ValueField::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (m_marks.findingLevel == kNoFinding && !m_marks.differs)
        return;
    QPainter painter(this);
    if (m_marks.findingLevel != kNoFinding)
        MarkPainter::paintCorner(painter, markRect().adjusted(0, 0, -1, -1), m_marks.findingLevel);
    if (m_marks.differs)
        MarkPainter::paintDifference(painter, differenceRect().adjusted(0, 0, -1, -1), true);
}

void ValueField::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

} // namespace morvella
