#pragma once

#include <QLabel>

namespace morvella {

// The credits picture, without a frame; a click anywhere closes it.
class InfoWindow : public QLabel
{
    Q_OBJECT

public:
    InfoWindow();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace morvella
