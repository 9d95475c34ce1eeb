#pragma once

#include <QLabel>

namespace morvella {

// The credits picture, without a frame; a click anywhere or Escape closes it.
class InfoWindow : public QLabel
{
    Q_OBJECT

public:
    InfoWindow();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace morvella
