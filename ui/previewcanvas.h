#pragma once

#include "particleemitter.h"
#include "particlepainter.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <vector>

namespace morvella {

// The particles of one entry as the game draws them, seen from the side
// (height up), over a dark or a light background, with the frame and the
// texture of the oldest one beside it.
class PreviewCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewCanvas(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {360, 300}; }

    // What each particle draws: the sprite by its texture index (a missing
    // one draws the soft sprite), the names of the set, how it blends, and
    // how far from the point they are made at they reach in world units,
    // which the picture holds at any size.
    void setLook(std::vector<const QImage *> sprites, QStringList textureNames, Blend blend, float reach);
    void setDarkBackground(bool dark);
    bool darkBackground() const { return m_dark; }
    // The particles of this frame; the canvas draws them at its next paint.
    void setParticles(const std::vector<ParticleEmitter::Live> &live);

    // The picture of this frame at `image`'s size (RGB32) and pixel ratio, as the widget shows it.
    void render(QImage &image) const;
    // What stands beside the oldest particle, as words.
    QString oldestLabel() const;
    // Where those words stand in `image`, wrapped at its width.
    QRect labelRect(const QImage &image) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointF origin(const QImage &image) const;

    std::vector<const QImage *> m_sprites;
    QStringList m_textureNames;
    Blend m_blend = Blend::Add;
    float m_reach = 1;
    bool m_dark = true;
    std::vector<ParticleEmitter::Live> m_live;
    QImage m_frame;
};

} // namespace morvella
