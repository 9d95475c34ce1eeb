#pragma once

#include "particleemitter.h"
#include "particlepainter.h"
#include "previewscale.h"

#include <QImage>
#include <QString>
#include <QTimer>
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
    // how far from the point they are made at all of a run reach in world
    // units, the most the picture ever holds.
    void setLook(std::vector<const SpriteLevels *> sprites, QStringList textureNames, Blend blend, float reach);
    void setDarkBackground(bool dark);
    bool darkBackground() const { return m_dark; }
    // No particle, and the picture's room set anew by the next frame.
    void startRun();
    // The particles of the next frame, `seconds` after the one before; the
    // canvas draws them at its next paint.
    void setParticles(const std::vector<ParticleEmitter::Live> &live, double seconds);
    // The scale of the picture in `image`: its pixels for one world unit.
    float pixelsPerUnit(const QImage &image) const;

    // The picture of this frame at `image`'s size (RGB32) and pixel ratio, as the widget shows it.
    void render(QImage &image) const;
    // What stands beside the oldest particle, as words.
    QString oldestLabel() const;
    // What a screen reader is told of the picture: the oldest particle's
    // frame and texture, which change far less often than the frames.
    QString spokenLabel() const;
    // Where those words stand in `image`, wrapped at its width.
    QRect labelRect(const QImage &image) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Where in `image` the point the particles are made at lies.
    QPointF origin(const QImage &image) const;
    // The oldest particle's frame and texture, in words.
    QString frameAndTexture() const;
    // Gives the spoken label to the accessible description, where its words
    // changed, at most every half second, so as not to flood a screen reader.
    void describe();

    std::vector<const SpriteLevels *> m_sprites;
    QStringList m_textureNames;
    Blend m_blend = Blend::Add;
    PreviewScale m_scale;
    bool m_dark = true;
    std::vector<ParticleEmitter::Live> m_live;
    QImage m_frame;
    QTimer m_describeAgain;
    bool m_describePending = false;
};

} // namespace morvella
