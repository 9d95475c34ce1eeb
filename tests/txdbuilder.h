#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

// Writes texture dictionaries section by section, as the PC versions of the
// games store them, so that tests and benchmarks make their own files.
namespace morvella::txd {

inline constexpr uint32_t kStruct = 0x01;
inline constexpr uint32_t kExtension = 0x03;
inline constexpr uint32_t kNativeTexture = 0x15;
inline constexpr uint32_t kDictionary = 0x16;
// The library stamp of Vice City's files.
inline constexpr uint32_t kViceCityStamp = 0x1003FFFF;

inline constexpr uint32_t kFormat1555 = 0x0100;
inline constexpr uint32_t kFormat565 = 0x0200;
inline constexpr uint32_t kFormat4444 = 0x0300;
inline constexpr uint32_t kFormatLum8 = 0x0400;
inline constexpr uint32_t kFormat8888 = 0x0500;
inline constexpr uint32_t kFormat888 = 0x0600;
inline constexpr uint32_t kFormat555 = 0x0A00;
inline constexpr uint32_t kPal8 = 0x2000;
inline constexpr uint32_t kPal4 = 0x4000;
inline constexpr uint32_t kMipmaps = 0x8000;

inline void appendU32(QByteArray &bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char(value >> shift));
}

inline void appendU16(QByteArray &bytes, uint16_t value)
{
    bytes.append(char(value));
    bytes.append(char(value >> 8));
}

inline QByteArray section(uint32_t type, const QByteArray &payload, uint32_t stamp = kViceCityStamp)
{
    QByteArray bytes;
    appendU32(bytes, type);
    appendU32(bytes, uint32_t(payload.size()));
    appendU32(bytes, stamp);
    return bytes + payload;
}

struct NativeTexture
{
    QByteArray name = "smoke1";
    QByteArray maskName;
    uint32_t platform = 8;
    uint32_t rasterFormat = kFormat8888;
    int width = 1;
    int height = 1;
    int compression = 0; // 1 DXT1, 3 DXT3
    QByteArray palette;  // 4 bytes an entry, R G B A
    QList<QByteArray> levels = {QByteArray(4, '\0')};
};

// The texture's struct payload: the 88-byte header, the palette, then each
// level with its size before it.
inline QByteArray nativeData(const NativeTexture &texture)
{
    QByteArray bytes;
    appendU32(bytes, texture.platform);
    appendU32(bytes, 0x1102); // linear filter, wrap, wrap
    bytes.append(texture.name.left(32).leftJustified(32, '\0'));
    bytes.append(texture.maskName.left(32).leftJustified(32, '\0'));
    appendU32(bytes, texture.rasterFormat);
    appendU32(bytes, texture.rasterFormat & 0x0F00 ? 1 : 0);
    appendU16(bytes, uint16_t(texture.width));
    appendU16(bytes, uint16_t(texture.height));
    const bool palette = texture.rasterFormat & (kPal8 | kPal4);
    const bool wide = (texture.rasterFormat & 0x0F00) == kFormat8888 || (texture.rasterFormat & 0x0F00) == kFormat888;
    bytes.append(char(palette ? 8 : texture.compression ? 16 : wide ? 32 : 16));
    bytes.append(char(texture.levels.size()));
    bytes.append(char(4)); // a texture raster
    bytes.append(char(texture.compression));
    bytes.append(texture.palette);
    for (const QByteArray &level : texture.levels) {
        appendU32(bytes, uint32_t(level.size()));
        bytes.append(level);
    }
    return bytes;
}

inline QByteArray nativeSection(const QByteArray &data)
{
    return section(kNativeTexture, section(kStruct, data) + section(kExtension, {}));
}

inline QByteArray nativeSection(const NativeTexture &texture)
{
    return nativeSection(nativeData(texture));
}

// A dictionary of the given texture sections; `count` is what its struct
// announces, by default as many as there are.
inline QByteArray dictionary(const QList<QByteArray> &natives, int count = -1)
{
    QByteArray info;
    appendU16(info, uint16_t(count < 0 ? natives.size() : count));
    appendU16(info, 0); // device id
    QByteArray payload = section(kStruct, info);
    for (const QByteArray &native : natives)
        payload += native;
    return section(kDictionary, payload + section(kExtension, {}));
}

// The bytes before the first texture section of a dictionary.
inline constexpr qsizetype kDictionaryHead = 12 + 12 + 4;

} // namespace morvella::txd
