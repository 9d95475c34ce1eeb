/*
 * Draws the particles of the moment side-on into an image and puts the oldest one's frame and
 * texture beside them in words. setParticles and startRun replace m_live, adjust m_scale and ask
 * for a repaint; render later maps world to pixels through origin and pixelsPerUnit, which both
 * read the box of m_scale. describe runs beside the painting and hands the words to a screen
 * reader at its own slower pace.
 */
#include "previewcanvas.h"

#include "spritelevels.h"

#include <QPainter>

#include <algorithm>

namespace morvella {

namespace {

const QColor kDark(0x12, 0x14, 0x18);
const QColor kLight(0xd8, 0xd8, 0xd0);
constexpr int kLabelFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

PreviewCanvas::PreviewCanvas(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("vorschauBild"));
    setAccessibleName(QStringLiteral("Vorschau der Teilchen"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 160);
    m_describeAgain.setSingleShot(true);
    m_describeAgain.setInterval(500);
    // QTimer stops a single shot before it sends timeout, so isActive() is false here and
    // describe() takes the words as they are now.
    connect(&m_describeAgain, &QTimer::timeout, this, [this] {
        if (m_describePending)
            describe();
    });
    describe();
}

void PreviewCanvas::describe()
{
    // Changes within the half second are only noted. After words given at 0 ms, changes at 100 ms
    // and 300 ms lead to one more update at 500 ms, with the words of that moment.
    if (m_describeAgain.isActive()) {
        m_describePending = true;
        return;
    }
    m_describePending = false;
    const QString words = spokenLabel();
    if (words == accessibleDescription())
        return;
    setAccessibleDescription(words);
    m_describeAgain.start();
}

void PreviewCanvas::setLook(std::vector<const SpriteLevels *> sprites, QStringList textureNames, Blend blend,
                            float reach)
{
    // These are bare pointers the canvas does not own: the sprites must live until the next
    // setLook.
    m_sprites = std::move(sprites);
    m_textureNames = std::move(textureNames);
    m_blend = blend;
    m_scale.setMost(reach);
    update();
}

void PreviewCanvas::setDarkBackground(bool dark)
{
    m_dark = dark;
    update();
}

void PreviewCanvas::startRun()
{
    m_live.clear();
    m_scale.restart();
    describe();
    update();
}

void PreviewCanvas::setParticles(const std::vector<ParticleEmitter::Live> &live, double seconds)
{
    m_live = live;
    m_scale.follow(m_live, seconds);
    describe();
    update();
}

QPointF PreviewCanvas::origin(const QImage &image) const
{
    // The middle of the box the picture holds lies in the middle of the picture.
    const PreviewScale::Box &box = m_scale.box();
    // With a box from -1 to 3 and 50 pixels a unit, a picture 400 wide puts the origin at 200 - 50
    // = 150, so the box spans 100 to 300.
    const float unit = pixelsPerUnit(image);
    return {image.width() / 2.0 - (box.left + box.right) / 2 * unit,
            image.height() / 2.0 + (box.low + box.high) / 2 * unit};
}

void PreviewCanvas::render(QImage &image) const
{
    image.fill(m_dark ? kDark : kLight);
    const QPointF o = origin(image);
    const float unit = pixelsPerUnit(image);
    for (const ParticleEmitter::Live &p : m_live) {
        const ParticleState &s = p.state;
        const SpriteLevels *sprite = s.texture >= 0 && size_t(s.texture) < m_sprites.size() ? m_sprites[size_t(s.texture)]
                                                                                         : nullptr;
        const QPointF at(o.x() + s.position.x * unit, o.y() - s.position.z * unit);
        // A particle smaller than a pixel is still seen, as a pixel.
        drawSprite(image, sprite ? *sprite : softSprite(), at, std::max(s.size * unit, 1.f), s.spinDegrees,
                   s.drawn(), m_blend);
    }
    const QString label = oldestLabel();
    if (label.isEmpty())
        return;
    QPainter painter(&image);
    painter.setFont(font());
    painter.setPen(m_dark ? QColor(0xe0, 0xe0, 0xe0) : QColor(0x20, 0x20, 0x20));
    painter.drawText(labelRect(image), kLabelFlags, label);
}

float PreviewCanvas::pixelsPerUnit(const QImage &image) const
{
    // Small particles that do not move are still drawn large enough to see.
    constexpr float kMostPixelsPerUnit = 400;
    // A tenth of the picture stays free around the box.
    constexpr float kRoom = 0.9f, kLeast = 1e-3f;
    const PreviewScale::Box &box = m_scale.box();
    // The tighter side decides: 400 by 300 pixels and a box of 2 by 1 give min(180, 270) = 180.
    // kLeast keeps an empty box from dividing by zero.
    const float unit = std::min(kRoom * float(image.width()) / std::max(box.width(), kLeast),
                                kRoom * float(image.height()) / std::max(box.height(), kLeast));
    // The lower bound wins over fitting: a picture 400 wide cuts off a box wider than 720 units.
    return std::clamp(unit, 0.5f, kMostPixelsPerUnit * float(image.devicePixelRatio()));
}

QRect PreviewCanvas::labelRect(const QImage &image) const
{
    // A painter on an image with a pixel ratio works in logical units, unlike origin and
    // pixelsPerUnit, which count the image's own pixels.
    const QRect room = QRect(QPoint(0, 0), image.deviceIndependentSize().toSize()).adjusted(6, 4, -6, -4);
    return QFontMetrics(font(), &image).boundingRect(room, kLabelFlags, oldestLabel());
}

QString PreviewCanvas::oldestLabel() const
{
    if (m_live.empty())
        return QString();
    return QStringLiteral("Ältestes: %1 ms, %2").arg(qRound(m_live.front().state.ms)).arg(frameAndTexture());
}

QString PreviewCanvas::spokenLabel() const
{
    return m_live.empty() ? QStringLiteral("Keine Teilchen") : QStringLiteral("Ältestes: %1").arg(frameAndTexture());
}

QString PreviewCanvas::frameAndTexture() const
{
    const ParticleState &s = m_live.front().state;
    QString texture = QStringLiteral("keine eigene Textur");
    // An index past the end counts as missing only where the type has a set at all; without one,
    // or with a negative index, the first wording stays.
    if (s.texture >= m_textureNames.size() && !m_textureNames.isEmpty())
        texture = QStringLiteral("keine Textur für dieses Bild im Satz");
    else if (s.texture >= 0 && s.texture < m_textureNames.size())
        texture = m_textureNames[s.texture];
    return QStringLiteral("Bild %1, %2").arg(s.frame).arg(texture);
}

void PreviewCanvas::paintEvent(QPaintEvent *)
{
    const QSize pixels = size() * devicePixelRatioF();
    if (m_frame.size() != pixels)
        m_frame = QImage(pixels, QImage::Format_RGB32);
    // Drawn at the screen's pixels, so that a scaled desktop shows it sharp.
    m_frame.setDevicePixelRatio(devicePixelRatioF());
    render(m_frame);
    QPainter painter(this);
    painter.drawImage(0, 0, m_frame);
}

} // namespace morvella
