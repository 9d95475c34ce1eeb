/*
 * Draws one tinted, turned square sprite into a picture on the CPU. blendOf picks the way of
 * blending from an entry's flag bits, and drawSprite applies it. It walks the pixels of the target
 * and looks up a texel for each, so an enlarged or turned sprite leaves no holes. Sprites must
 * hold red, green, blue and alpha as four bytes in that order, as softSprite's do; the target
 * needs 32-bit pixels with red at bit 16.
 */
#include "particlepainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvella {

namespace {

constexpr uint32_t kDrawOpaque = 4;
constexpr uint32_t kDrawDark = 128;

inline int channel(uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xff);
}

} // namespace

// The opaque bit wins over the dark one: flags 132 (4 + 128) give Over, 128 alone AddByAlpha,
// neither bit Add.
Blend blendOf(uint32_t flags)
{
    if (flags & kDrawOpaque)
        return Blend::Over;
    return flags & kDrawDark ? Blend::AddByAlpha : Blend::Add;
}

void drawSprite(QImage &target, const QImage &sprite, QPointF centre, float half, double degrees, Rgba colour,
                Blend blend)
{
    // Written as a negation so that a NaN size is turned away too.
    if (!(half > 0.01f) || sprite.isNull() || target.isNull() || !std::isfinite(centre.x()) || !std::isfinite(centre.y()))
        return;
    // Adding black changes nothing, whereas Over with black still darkens and so goes on.
    if (blend == Blend::Add && colour.r == 0 && colour.g == 0 && colour.b == 0)
        return;
    if (blend != Blend::Add && colour.a == 0)
        return;
    const double radians = degrees * std::numbers::pi / 180;
    const double c = std::cos(radians), s = std::sin(radians);
    // The turned square's corners lie within this distance of the centre.
    const double extent = half * (std::abs(c) + std::abs(s));
    // With centre 10, half 4 and no turn, columns 6 to 14 are visited; column 14 then gives u =
    // 1.06 and is skipped in the loop.
    const int left = std::max(0, int(std::floor(centre.x() - extent)));
    const int right = std::min(target.width() - 1, int(std::ceil(centre.x() + extent)));
    const int top = std::max(0, int(std::floor(centre.y() - extent)));
    const int bottom = std::min(target.height() - 1, int(std::ceil(centre.y() + extent)));
    if (left > right || top > bottom)
        return;

    const int tw = sprite.width(), th = sprite.height();
    const double toTexel = 1.0 / (2.0 * half);
    // Sprite coordinates (0 to 1) of a screen pixel: turned back about the centre.
    const double ux = c * toTexel, uy = s * toTexel, vx = -s * toTexel, vy = c * toTexel;
    const int cr = colour.r, cg = colour.g, cb = colour.b, ca = colour.a;
    for (int y = top; y <= bottom; ++y) {
        auto *line = reinterpret_cast<uint32_t *>(target.scanLine(y));
        const double dy = y + 0.5 - centre.y();
        for (int x = left; x <= right; ++x) {
            const double dx = x + 0.5 - centre.x();
            const double u = dx * ux + dy * uy + 0.5, v = dx * vx + dy * vy + 0.5;
            // Excluding 1 keeps the texel indices below the sprite's width and height.
            if (u < 0 || u >= 1 || v < 0 || v >= 1)
                continue;
            const uchar *texel = sprite.constScanLine(int(v * th)) + 4 * int(u * tw);
            const int r = texel[0] * cr / 255, g = texel[1] * cg / 255, b = texel[2] * cb / 255;
            const int a = texel[3] * ca / 255;
            const uint32_t d = line[x];
            int dr = channel(d, 16), dg = channel(d, 8), db = channel(d, 0);
            switch (blend) {
            case Blend::Add:
                dr = std::min(255, dr + r);
                dg = std::min(255, dg + g);
                db = std::min(255, db + b);
                break;
            case Blend::AddByAlpha:
                dr = std::min(255, dr + r * a / 255);
                dg = std::min(255, dg + g * a / 255);
                db = std::min(255, db + b * a / 255);
                break;
            case Blend::Over:
                // The difference may be negative: from 200 towards 100 at alpha 128 is -50, giving
                // 150. Alpha 255 lands exactly on the sprite's colour.
                dr += (r - dr) * a / 255;
                dg += (g - dg) * a / 255;
                db += (b - db) * a / 255;
                break;
            }
            line[x] = 0xff000000u | uint32_t(dr) << 16 | uint32_t(dg) << 8 | uint32_t(db);
        }
    }
}

const QImage &softSprite()
{
    static const QImage sprite = [] {
        constexpr int kSize = 64;
        QImage image(kSize, kSize, QImage::Format_RGBA8888);
        for (int y = 0; y < kSize; ++y) {
            uchar *line = image.scanLine(y);
            for (int x = 0; x < kSize; ++x) {
                const double dx = (x + 0.5) / kSize * 2 - 1, dy = (y + 0.5) / kSize * 2 - 1;
                const double falloff = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
                // A smooth step, flat at the centre and the rim: falloff 0.5 gives 128.
                const auto value = uchar(std::lround(255 * falloff * falloff * (3 - 2 * falloff)));
                line[4 * x] = line[4 * x + 1] = line[4 * x + 2] = value;
                // Alpha equals the brightness, so AddByAlpha weighs the falloff twice: 128 in
                // white adds only 64.
                line[4 * x + 3] = value;
            }
        }
        return image;
    }();
    return sprite;
}

} // namespace morvella
