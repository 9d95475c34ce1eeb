#include "colourswatch.h"

#include <QPainter>

namespace morvella {

ColourSwatch::ColourSwatch(QWidget *parent)
    : QAbstractButton(parent)
{
    // A button by the keyboard as by the mouse, though it shows no text.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void ColourSwatch::showColour(std::optional<QColor> colour, std::optional<QColor> drawn)
{
    m_colour = colour;
    m_drawn = colour ? drawn : std::nullopt;
    update();
}

QSize ColourSwatch::sizeHint() const
{
    return {20, 40};
}

void ColourSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The focus shows as the frame in the selection colour, which a dotted
    // focus line over a colour might hide.
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.fillRect(rect(), palette().color(group, hasFocus() ? QPalette::Highlight : QPalette::WindowText));
    const int line = hasFocus() ? 2 : 1;
    const QRect inner = rect().adjusted(line, line, -line, -line);
    painter.fillRect(inner, palette().color(group, QPalette::Window));
    if (!m_colour)
        return;
    QRect top = inner;
    if (m_drawn) {
        // The two patches apart by a line of the frame's colour, as they may look alike.
        top.setHeight(inner.height() / 2);
        painter.fillRect(inner.adjusted(0, top.height(), 0, 0), palette().color(group, QPalette::WindowText));
        painter.fillRect(inner.adjusted(0, top.height() + 1, 0, 0), *m_drawn);
    }
    painter.fillRect(top, *m_colour);
}

} // namespace morvella
