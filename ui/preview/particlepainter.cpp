#include "particlepainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace morvella {

namespace {

constexpr uint32_t kDrawOpaque = 4;
constexpr uint32_t kDrawDark = 128;

inline int channel(uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xff);
}

// The four bytes of `a` and `b` added each on its own, those above 255 held at
// 255: the seven low bits of each add without reaching the next byte, the top
// bit and the overflow out of it follow from the carry into it.
inline uint32_t addSaturated(uint32_t a, uint32_t b)
{
    constexpr uint32_t kLow = 0x7f7f7f7fu, kTop = 0x80808080u;
    const uint32_t low = (a & kLow) + (b & kLow);
    const uint32_t tops = (a ^ b) & kTop;
    const uint32_t overflow = ((a & b) | (tops & low)) & kTop;
    return (low ^ tops) | (overflow >> 7) * 0xffu;
}

} // namespace

Blend blendOf(uint32_t flags)
{
    if (flags & kDrawOpaque)
        return Blend::Over;
    return flags & kDrawDark ? Blend::AddByAlpha : Blend::Add;
}

void drawSprite(QImage &target, const QImage &sprite, QPointF centre, float half, double degrees, Rgba colour,
                Blend blend)
{
    if (!(half > 0.01f) || !std::isfinite(half) || sprite.isNull() || target.isNull() || !std::isfinite(centre.x()) || !std::isfinite(centre.y()))
        return;
    if (blend == Blend::Add && colour.r == 0 && colour.g == 0 && colour.b == 0)
        return;
    if (blend != Blend::Add && colour.a == 0)
        return;
    const double radians = degrees * std::numbers::pi / 180;
    const double c = std::cos(radians), s = std::sin(radians);
    // The turned square's corners lie within this distance of the centre.
    const double extent = half * (std::abs(c) + std::abs(s));
    const int left = std::max(0, int(std::floor(centre.x() - extent)));
    const int right = std::min(target.width() - 1, int(std::ceil(centre.x() + extent)));
    const int top = std::max(0, int(std::floor(centre.y() - extent)));
    const int bottom = std::min(target.height() - 1, int(std::ceil(centre.y() + extent)));
    if (left > right || top > bottom)
        return;

    const int tw = sprite.width(), th = sprite.height();
    // Each texel once under the particle's colour, as the blend then takes it:
    // the light to add, or the colour with its alpha to blend over.
    thread_local std::vector<uint32_t> tinted;
    tinted.resize(size_t(tw) * size_t(th));
    const int cr = colour.r, cg = colour.g, cb = colour.b, ca = colour.a;
    for (int y = 0; y < th; ++y) {
        const uchar *texel = sprite.constScanLine(y);
        uint32_t *out = tinted.data() + size_t(y) * size_t(tw);
        for (int x = 0; x < tw; ++x, texel += 4) {
            int r = texel[0] * cr / 255, g = texel[1] * cg / 255, b = texel[2] * cb / 255;
            const int a = texel[3] * ca / 255;
            if (blend == Blend::AddByAlpha)
                r = r * a / 255, g = g * a / 255, b = b * a / 255;
            out[x] = uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
        }
    }

    const float toTexel = 1.0f / (2.0f * half);
    // Sprite coordinates (0 to 1) of a screen pixel: turned back about the
    // centre, stepped along the line.
    const auto ux = float(c) * toTexel, uy = float(s) * toTexel, vx = float(-s) * toTexel, vy = float(c) * toTexel;
    // Along the line the texel is stepped in fixed point, 16 bits below the
    // texel: a float to integer per pixel costs more than the blend itself.
    constexpr double kFixed = 65536;
    const int64_t endU = int64_t(tw) << 16, endV = int64_t(th) << 16;
    const auto stepU = int64_t(std::llround(double(ux) * tw * kFixed)),
               stepV = int64_t(std::llround(double(vx) * th * kFixed));
    for (int y = top; y <= bottom; ++y) {
        auto *line = reinterpret_cast<uint32_t *>(target.scanLine(y));
        const auto dy = float(y + 0.5 - centre.y());
        const auto dx0 = float(left + 0.5 - centre.x());
        const float u0 = dx0 * ux + dy * uy + 0.5f, v0 = dx0 * vx + dy * vy + 0.5f;
        // The pixels of this line that fall on the sprite: where both lie in 0 to 1.
        float first = 0, last = float(right - left);
        const auto within = [&first, &last](float start, float step) {
            if (step == 0) {
                if (start < 0 || start >= 1)
                    last = -1;
                return;
            }
            const float a = -start / step, b = (1 - start) / step;
            first = std::max(first, std::min(a, b));
            last = std::min(last, std::max(a, b));
        };
        within(u0, ux);
        within(v0, vx);
        if (first > last)
            continue;
        int from = left + int(std::ceil(first)), to = left + int(std::floor(last));
        const auto startU = int64_t(std::llround(double(u0) * tw * kFixed)) - stepU * left,
                   startV = int64_t(std::llround(double(v0) * th * kFixed)) - stepV * left;
        // The float bounds may be a pixel off at the rim; the fixed-point
        // coordinates at both ends decide, and in between they lie on the sprite.
        const auto onSprite = [&](int x) {
            const int64_t u = startU + stepU * x, v = startV + stepV * x;
            return u >= 0 && u < endU && v >= 0 && v < endV;
        };
        while (from <= to && !onSprite(from))
            ++from;
        while (to >= from && !onSprite(to))
            --to;
        int64_t u = startU + stepU * from, v = startV + stepV * from;
        if (blend == Blend::Over) {
            for (int x = from; x <= to; ++x, u += stepU, v += stepV) {
                const uint32_t t = tinted[size_t(v >> 16) * size_t(tw) + size_t(u >> 16)];
                const uint32_t d = line[x];
                int dr = channel(d, 16), dg = channel(d, 8), db = channel(d, 0);
                const int a = channel(t, 24);
                dr += (channel(t, 16) - dr) * a / 255;
                dg += (channel(t, 8) - dg) * a / 255;
                db += (channel(t, 0) - db) * a / 255;
                line[x] = 0xff000000u | uint32_t(dr) << 16 | uint32_t(dg) << 8 | uint32_t(db);
            }
        } else {
            for (int x = from; x <= to; ++x, u += stepU, v += stepV)
                line[x] = addSaturated(line[x], tinted[size_t(v >> 16) * size_t(tw) + size_t(u >> 16)]) | 0xff000000u;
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
                const auto value = uchar(std::lround(255 * falloff * falloff * (3 - 2 * falloff)));
                line[4 * x] = line[4 * x + 1] = line[4 * x + 2] = value;
                line[4 * x + 3] = value;
            }
        }
        return image;
    }();
    return sprite;
}

} // namespace morvella
