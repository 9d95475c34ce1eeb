#include "particlepainter.h"

#include "game.h"
#include "spritelevels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace morvella {

namespace {

// x × y / 255 for every pair of bytes, as a texel is tinted by the particle's
// colour: looked up, as the divisions cost more than the rest of the tint.
const std::array<std::array<uint8_t, 256>, 256> &products()
{
    static const auto table = [] {
        std::array<std::array<uint8_t, 256>, 256> t{};
        for (int x = 0; x < 256; ++x)
            for (int y = 0; y < 256; ++y)
                t[size_t(x)][size_t(y)] = uint8_t(x * y / 255);
        return t;
    }();
    return table;
}

// `texel` (alpha, red, green, blue) over `pixel` by its alpha, each channel
// rounded once: (pixel × (255 − a) + texel × a) / 255. Red and blue share one
// multiplication in their own 16 bits, as neither product reaches 65536.
inline uint32_t over(uint32_t pixel, uint32_t texel)
{
    constexpr uint32_t kRedBlue = 0x00ff00ffu, kHalf = 0x00800080u;
    const uint32_t a = texel >> 24, rest = 255 - a;
    const auto divide = [](uint32_t lanes) { return (lanes + ((lanes >> 8) & kRedBlue)) >> 8 & kRedBlue; };
    const uint32_t rb = divide((pixel & kRedBlue) * rest + (texel & kRedBlue) * a + kHalf);
    const uint32_t g = divide(((pixel >> 8) & 0xff) * rest + ((texel >> 8) & 0xff) * a + 0x80);
    return 0xff000000u | rb | g << 8;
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

// The pixels `from` to `to` of one line of the picture, and where on the
// tinted texels they fall, in fixed point 16 bits below the texel.
struct Span
{
    uint32_t *line;
    int from, to;
    int64_t u, v, stepU, stepV;
    const uint32_t *texels;
    int width;

    // Blends each pixel with its texel by `blend(pixel, texel)`.
    template <typename Blend>
    void put(Blend blend) const
    {
        int64_t atU = u, atV = v;
        if (stepV == 0) {
            // Upright, the line runs along one row of texels.
            const uint32_t *row = texels + size_t(atV >> 16) * size_t(width);
            for (int x = from; x <= to; ++x, atU += stepU)
                blend(line[x], row[atU >> 16]);
            return;
        }
        for (int x = from; x <= to; ++x, atU += stepU, atV += stepV)
            blend(line[x], texels[size_t(atV >> 16) * size_t(width) + size_t(atU >> 16)]);
    }
};

} // namespace

Blend blendOf(uint32_t flags)
{
    if (flags & DrawOpaque)
        return Blend::Over;
    return flags & DrawDark ? Blend::AddByAlpha : Blend::Add;
}

void drawSprite(QImage &target, const SpriteLevels &levels, QPointF centre, float half, double degrees, Rgba colour,
                Blend blend)
{
    if (!(half > 0.01f) || !std::isfinite(half) || target.isNull() || !std::isfinite(centre.x()) || !std::isfinite(centre.y()))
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

    const SpriteLevels::Level &level = levels.levelFor(2 * half);
    const QImage &sprite = level.image;
    // Particle textures are mostly a shape on a transparent or black ground:
    // only the box of the texels that change the picture is drawn.
    const QRect box = level.shown[size_t(blend)];
    if (box.isEmpty())
        return;
    const int tw = sprite.width(), th = sprite.height();
    // Each texel of the box once under the particle's colour, as the blend
    // then takes it: the light to add, or the colour with its alpha to blend over.
    thread_local std::vector<uint32_t> tinted;
    tinted.resize(size_t(tw) * size_t(th));
    const auto &times = products();
    const auto &byRed = times[colour.r], &byGreen = times[colour.g], &byBlue = times[colour.b], &byAlpha = times[colour.a];
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar *texel = sprite.constScanLine(y) + 4 * box.left();
        uint32_t *out = tinted.data() + size_t(y) * size_t(tw);
        for (int x = box.left(); x <= box.right(); ++x, texel += 4) {
            uint32_t r = byRed[texel[0]], g = byGreen[texel[1]], b = byBlue[texel[2]];
            const uint32_t a = byAlpha[texel[3]];
            if (blend == Blend::AddByAlpha)
                r = times[r][a], g = times[g][a], b = times[b][a];
            out[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }

    const float toTexel = 1.0f / (2.0f * half);
    // Sprite coordinates (0 to 1) of a screen pixel: turned back about the
    // centre, stepped along the line.
    const auto ux = float(c) * toTexel, uy = float(s) * toTexel, vx = float(-s) * toTexel, vy = float(c) * toTexel;
    // Along the line the texel is stepped in fixed point, 16 bits below the
    // texel: a float to integer per pixel costs more than the blend itself.
    constexpr double kFixed = 65536;
    const int64_t beginU = int64_t(box.left()) << 16, endU = int64_t(box.right() + 1) << 16;
    const int64_t beginV = int64_t(box.top()) << 16, endV = int64_t(box.bottom() + 1) << 16;
    const auto stepU = int64_t(std::llround(double(ux) * tw * kFixed)),
               stepV = int64_t(std::llround(double(vx) * th * kFixed));
    for (int y = top; y <= bottom; ++y) {
        auto *line = reinterpret_cast<uint32_t *>(target.scanLine(y));
        const auto dy = float(y + 0.5 - centre.y());
        const auto dx0 = float(left + 0.5 - centre.x());
        const float u0 = dx0 * ux + dy * uy + 0.5f, v0 = dx0 * vx + dy * vy + 0.5f;
        // The pixels of this line that fall on the sprite's box: where both lie within it.
        float first = 0, last = float(right - left);
        const auto within = [&first, &last](float start, float step, float low, float high) {
            if (step == 0) {
                if (start < low || start >= high)
                    last = -1;
                return;
            }
            const float a = (low - start) / step, b = (high - start) / step;
            first = std::max(first, std::min(a, b));
            last = std::min(last, std::max(a, b));
        };
        within(u0, ux, float(box.left()) / float(tw), float(box.right() + 1) / float(tw));
        within(v0, vx, float(box.top()) / float(th), float(box.bottom() + 1) / float(th));
        if (first > last)
            continue;
        int from = left + int(std::ceil(first)), to = left + int(std::floor(last));
        const auto startU = int64_t(std::llround(double(u0) * tw * kFixed)) - stepU * left,
                   startV = int64_t(std::llround(double(v0) * th * kFixed)) - stepV * left;
        // The float bounds may be a pixel off at the rim; the fixed-point
        // coordinates at both ends decide, and in between they lie on the sprite.
        const auto onSprite = [&](int x) {
            const int64_t u = startU + stepU * x, v = startV + stepV * x;
            return u >= beginU && u < endU && v >= beginV && v < endV;
        };
        while (from <= to && !onSprite(from))
            ++from;
        while (to >= from && !onSprite(to))
            --to;
        const Span span{line, from, to, startU + stepU * from, startV + stepV * from, stepU, stepV, tinted.data(), tw};
        if (blend == Blend::Over) {
            span.put([](uint32_t &pixel, uint32_t t) {
                // Transparent texels leave the pixel, opaque ones replace it.
                if (t >= 0xff000000u)
                    pixel = t;
                else if (t >= 0x01000000u)
                    pixel = over(pixel, t);
            });
        } else {
            span.put([](uint32_t &pixel, uint32_t t) { pixel = addSaturated(pixel, t) | 0xff000000u; });
        }
    }
}

const SpriteLevels &softSprite()
{
    static const SpriteLevels sprite = [] {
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
        return SpriteLevels(image);
    }();
    return sprite;
}

} // namespace morvella
