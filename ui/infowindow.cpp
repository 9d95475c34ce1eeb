/*
 * Shows a picture from the resources, centred on the screen's available area, until a mouse press
 * closes it.
 */
#include "infowindow.h"

#include "layout.h"

#include <QScreen>

namespace morvella {

InfoWindow::InfoWindow()
    : QLabel(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    // Closing also deletes the window, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setPixmap(QPixmap(QStringLiteral(":/morvella/info.png")));
    setFixedSize(layout::toPixels(layout::kInfoWindow).size());
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void InfoWindow::mousePressEvent(QMouseEvent *)
{
    close();
}

} // namespace morvella
