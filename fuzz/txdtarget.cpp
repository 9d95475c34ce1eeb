#include "targets.h"

#include "texturedictionary.h"

namespace morvella::fuzz {

void textureDictionary(const uint8_t *data, size_t size)
{
    const TextureDictionary dictionary =
        readTextureDictionary(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    int64_t decodedBytes = 0;
    bool anyDecoded = false;
    for (const Texture &texture : dictionary.textures) {
        check(texture.name.size() <= 32 && !texture.name.contains('\0'), "a name beyond its field or its terminator");
        if (!texture.refusal.isEmpty()) {
            check(texture.rgba.isEmpty(), "pixels of a refused texture");
            continue;
        }
        anyDecoded = true;
        const int64_t pixels = int64_t(texture.width) * texture.height;
        check(texture.width > 0 && texture.height > 0, "a decoded texture without a size");
        check(pixels <= kMaxTexturePixels, "a decoded texture beyond the cap");
        check(texture.rgba.size() == pixels * 4, "pixels that do not match the size");
        check(dictionary.find(texture.name) != nullptr, "a texture not found by its own name");
        decodedBytes += texture.rgba.size();
    }
    // DXT1 takes half a byte a pixel, the least of any layout: every decoded
    // pixel has its bytes in the file, so nothing grows beyond them.
    check(decodedBytes <= 8 * int64_t(size), "more pixels than the file has bytes for");
    check(anyDecoded || !dictionary.error.isEmpty(), "a file without a texture and without a reason");
}

} // namespace morvella::fuzz
