#include "spritelevels.h"

#include <algorithm>
#include <climits>
#include <numbers>

namespace morvella {

namespace {

// Each texel the mean of the two by two below it (or of fewer at an odd edge).
QImage halved(const QImage &image)
{
    const int w = std::max(1, image.width() / 2), h = std::max(1, image.height() / 2);
    QImage half(w, h, QImage::Format_RGBA8888);
    for (int y = 0; y < h; ++y) {
        const int y0 = std::min(2 * y, image.height() - 1), y1 = std::min(2 * y + 1, image.height() - 1);
        const uchar *rows[2] = {image.constScanLine(y0), image.constScanLine(y1)};
        uchar *out = half.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, image.width() - 1), x1 = std::min(2 * x + 1, image.width() - 1);
            for (int c = 0; c < 4; ++c) {
                const int sum = rows[0][4 * x0 + c] + rows[0][4 * x1 + c] + rows[1][4 * x0 + c] + rows[1][4 * x1 + c];
                out[4 * x + c] = uchar((sum + 2) / 4);
            }
        }
    }
    return half;
}

// The least and the most column and row of the texels given.
struct Bounds
{
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;

    void add(int x, int y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = y;
    }
    QRect rect() const { return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom)); }
};

} // namespace

SpriteLevels::SpriteLevels(const QImage &sprite)
{
    QImage image = sprite.convertToFormat(QImage::Format_RGBA8888);
    for (;;) {
        std::array<Bounds, 3> shown; // by Blend
        for (int y = 0; y < image.height(); ++y) {
            const uchar *texel = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x, texel += 4) {
                const bool light = texel[0] | texel[1] | texel[2], alpha = texel[3] != 0;
                if (light)
                    shown[size_t(Blend::Add)].add(x, y);
                if (light && alpha)
                    shown[size_t(Blend::AddByAlpha)].add(x, y);
                if (alpha)
                    shown[size_t(Blend::Over)].add(x, y);
            }
        }
        Level level{image, {}};
        for (size_t k = 0; k < shown.size(); ++k)
            level.shown[k] = shown[k].rect();
        m_levels.push_back(level);
        if (image.width() == 1 && image.height() == 1)
            break;
        image = halved(image);
    }
}

const SpriteLevels::Level &SpriteLevels::levelFor(float pixels) const
{
    // A texel may cover up to √2 pixels across: nearest sampling shows no
    // difference, and a level a quarter the size is half the work on average.
    const float least = pixels / std::numbers::sqrt2_v<float>;
    size_t k = 0;
    while (k + 1 < m_levels.size() && m_levels[k + 1].image.width() >= least && m_levels[k + 1].image.height() >= least)
        ++k;
    return m_levels[k];
}

} // namespace morvella
