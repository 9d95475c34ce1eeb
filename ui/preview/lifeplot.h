#pragma once

#include "lifeband.h"

#include <QList>
#include <QRectF>
#include <QWidget>

namespace morvella {

// One life over time in milliseconds: the size, the intensity, the alpha,
// the colour as a strip and the animation frame, each with the band between
// which the random draws put the particles, and marks at the shortest and
// the longest life.
class LifePlot : public QWidget
{
    Q_OBJECT

public:
    explicit LifePlot(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {360, 290}; }
    void setBand(const LifeBand *band);
    // Where the last paint put the labels of the time axis.
    const QList<QRectF> &timeLabels() const { return m_timeLabels; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const LifeBand *m_band = nullptr;
    QList<QRectF> m_timeLabels;
};

} // namespace morvella
