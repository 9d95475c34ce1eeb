/*
 * Shows a picture in a window of fixed size, placed on the screen once its size is set, and closes
 * it on a click or Escape.
 */
#include "infowindow.h"

#include "layout.h"

#include <QKeyEvent>
#include <QScreen>

namespace morvella {

InfoWindow::InfoWindow()
    : QLabel(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    // Closing also deletes the object, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setPixmap(QPixmap(QStringLiteral(":/morvella/info.png")));
    setFixedSize(layout::toPixels(layout::kInfoWindow).size());
    if (const QScreen *screen = this->screen())
        move(layout::placeOnScreen(size(), screen->availableGeometry()));
}

void InfoWindow::mousePressEvent(QMouseEvent *)
{
    close();
}

void InfoWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QLabel::keyPressEvent(event);
}

} // namespace morvella
