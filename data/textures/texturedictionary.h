#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>

// The game's texture dictionaries (models/particle.txd): the Direct3D 8
// textures of the PC versions of GTA III and Vice City, level 0 of each as RGBA.
namespace morvella {

struct Texture
{
    QByteArray name; // the file's bytes up to the terminator, at most 32
    int width = 0;
    int height = 0;
    // width × height pixels of 4 bytes (R, G, B, A), rows from the top; empty when refused.
    QByteArray rgba;
    // Why the pixels could not be read (a format this reader does not know, or
    // damage in the texture); empty when they could.
    QString refusal;
};

struct TextureDictionary
{
    QList<Texture> textures; // in file order, the refused ones too
    // Why the file could not be read whole, or gave not a single texture;
    // empty otherwise. The textures read before a fault stay.
    QString error;

    // The first texture of that name, compared as the game does, without
    // regard to the case of ASCII letters; nullptr when there is none.
    const Texture *find(QByteArrayView name) const;
};

// Larger textures are refused: the biggest that Direct3D 9-class cards take
// (4096 × 4096) is 64 MiB as RGBA, far beyond any particle sprite, and a
// damaged size field must not become an allocation of gigabytes.
inline constexpr int64_t kMaxTexturePixels = int64_t(4096) * 4096;
// Larger files are not read at all; the game's own dictionaries are well
// under a megabyte, and even one of many high-resolution textures stays far below.
inline constexpr int64_t kMaxDictionaryBytes = int64_t(256) << 20;
// What all textures of one dictionary may take as RGBA together: a file within
// its limit could otherwise hold 31 DXT1 textures of 4096 × 4096, 2 GB once read.
// The textures beyond it are refused, and the dictionary says so.
inline constexpr int64_t kMaxDictionaryPixelBytes = int64_t(256) << 20;

// Reads a dictionary from its bytes. Never throws: a damaged or foreign file
// gives its reason in `error`, a texture it cannot show its own `refusal`.
TextureDictionary readTextureDictionary(QByteArrayView bytes);

} // namespace morvella
