#pragma once

#include "spritelevels.h"
#include "texturedictionary.h"

#include <QHash>
#include <QImage>
#include <QString>

namespace morvella {

// The game's particle textures as pictures, read from one dictionary, which
// is only ever read: where it came from, or why there is none.
class TextureCache
{
public:
    // Reads the dictionary at `path`; false, with the reason, when it gave no texture.
    bool load(const QString &path);
    // No textures, for `reason`.
    void clear(const QString &reason);

    bool hasTextures() const { return !m_images.isEmpty(); }
    const QString &path() const { return m_path; }
    // Why there are no textures, or what the dictionary could not read.
    const QString &reason() const { return m_reason; }

    // The texture of that name, in any letter case as the game looks it up;
    // nullptr where the dictionary lacks it or could not read it.
    const SpriteLevels *sprite(const QString &name) const;
    // Why a texture the dictionary holds could not be read; empty otherwise.
    QString refusal(const QString &name) const;

private:
    QString m_path;
    QString m_reason;
    QHash<QString, SpriteLevels> m_images; // by name in lower case
    QHash<QString, QString> m_refusals; // the same
};

} // namespace morvella
