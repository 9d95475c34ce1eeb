/*
 * Loads one texture dictionary into two tables keyed by lower-case name, one of pictures with
 * their halvings and one of reasons for refusal. A lookup lowers the name it is given in the same
 * way, so letter case makes no difference. load() and clear() both empty the tables, so a pointer
 * from sprite() must be fetched anew after either.
 */
#include "texturecache.h"

#include "texturefile.h"

#include <QDir>

namespace morvella {

namespace {

// The game's names are ASCII; other bytes stay as they are.
QString key(const QString &name)
{
    return name.toLower();
}

} // namespace

bool TextureCache::load(const QString &path)
{
    const TextureDictionary dictionary = loadTextureDictionary(path);
    m_images.clear();
    m_refusals.clear();
    m_path = path;
    m_reason = dictionary.error;
    for (const Texture &texture : dictionary.textures) {
        const QString name = key(QString::fromLatin1(texture.name));
        // The first texture of a name wins, even if it was refused: a later readable one does not
        // replace it.
        if (m_images.contains(name) || m_refusals.contains(name))
            continue;
        if (!texture.refusal.isEmpty()) {
            m_refusals.insert(name, texture.refusal);
            continue;
        }
        QImage image(reinterpret_cast<const uchar *>(texture.rgba.constData()), texture.width, texture.height,
                     texture.width * 4, QImage::Format_RGBA8888);
        // The image above only borrows the dictionary's bytes, which go when this function
        // returns; copy() gives the kept picture its own.
        m_images.insert(name, SpriteLevels(image.copy()));
    }
    if (m_images.isEmpty() && m_reason.isEmpty())
        m_reason = QStringLiteral("keine lesbare Textur in %1").arg(QDir::toNativeSeparators(path));
    return !m_images.isEmpty();
}

void TextureCache::clear(const QString &reason)
{
    m_images.clear();
    m_refusals.clear();
    m_path.clear();
    m_reason = reason;
}

const SpriteLevels *TextureCache::sprite(const QString &name) const
{
    const auto found = m_images.constFind(key(name));
    return found == m_images.constEnd() ? nullptr : &*found;
}

QString TextureCache::refusal(const QString &name) const
{
    return m_refusals.value(key(name));
}

} // namespace morvella
