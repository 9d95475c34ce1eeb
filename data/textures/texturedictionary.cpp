/*
 * Reads a texture dictionary from memory into RGBA textures. readTextureDictionary walks the
 * nested sections with a SectionWalk and hands each texture's struct to readNativeTexture, which
 * checks the header, asks layoutOf how the pixels are stored, measures level 0 with levelBytes and
 * then lets decodeLevel convert it. The decoding loops do not check the level's length themselves,
 * so that order has to stay. A fault in one texture goes to its `refusal` and leaves the others
 * readable, while faults of the stream go to the dictionary's `error`. One pixel budget runs
 * through all textures.
 */
#include "texturedictionary.h"

#include "dxtblocks.h"

#include <algorithm>
#include <optional>

namespace morvella {

namespace {

// Every section of a RenderWare stream starts with its type, the size of
// what follows the header, and the library stamp, which no layout here
// depends on.
constexpr qsizetype kSectionHeaderBytes = 12;
constexpr uint32_t kStructSection = 0x01;
constexpr uint32_t kNativeTextureSection = 0x15;
constexpr uint32_t kDictionarySection = 0x16;

// The Direct3D 8 texture of the PC versions, before its palette and levels.
constexpr uint32_t kD3D8Platform = 8;
// The fixed part of the struct, required in full before a field at one of the offsets below is
// read. They count from the start of the payload; the palette, if there is one, follows directly.
constexpr qsizetype kNativeHeaderBytes = 88;
constexpr qsizetype kNameOffset = 8;
constexpr qsizetype kNameBytes = 32;
constexpr qsizetype kRasterFormatOffset = 72;
constexpr qsizetype kWidthOffset = 80;
constexpr qsizetype kHeightOffset = 82;
constexpr qsizetype kLevelCountOffset = 85;
constexpr qsizetype kCompressionOffset = 87;

// The palette flags lie outside this mask, so 0x2500 splits into PAL8 and pixel format 0x0500.
constexpr uint32_t kPixelFormatMask = 0x0F00;
constexpr uint32_t kPal8 = 0x2000;
constexpr uint32_t kPal4 = 0x4000;
constexpr uint32_t k565 = 0x0200;
// Files written for the PC store a PAL4 palette with 32 entries, and one byte
// for each pixel as with PAL8.
constexpr int kPal8Entries = 256;
constexpr int kPal4Entries = 32;

// Puts the value together byte by byte, which gives little-endian order on every machine and lets
// `at` be unaligned. The caller makes sure that 4 bytes are there.
uint32_t u32(QByteArrayView bytes, qsizetype at)
{
    const auto *b = reinterpret_cast<const uint8_t *>(bytes.data() + at);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint16_t u16(QByteArrayView bytes, qsizetype at)
{
    const auto *b = reinterpret_cast<const uint8_t *>(bytes.data() + at);
    return uint16_t(b[0] | b[1] << 8);
}

uint8_t u8(QByteArrayView bytes, qsizetype at)
{
    // The cast keeps a byte above 127 from becoming negative where char is signed.
    return uint8_t(bytes[at]);
}

QString damaged(const QString &what)
{
    return QStringLiteral("Textur beschädigt (%1)").arg(what);
}

// --- the pixel layouts ---

int widen5(int value)
{
    // The top bits come back at the bottom so that full scale reaches 255: 16 gives 128 | 4 = 132,
    // and 31 gives 248 | 7 = 255.
    return value << 3 | value >> 2;
}

int widen6(int value)
{
    return value << 2 | value >> 4;
}

void put(uint8_t *out, int r, int g, int b, int a)
{
    out[0] = uint8_t(r);
    out[1] = uint8_t(g);
    out[2] = uint8_t(b);
    out[3] = uint8_t(a);
}

void from1555(const uint8_t *in, uint8_t *out)
{
    const int w = in[0] | in[1] << 8;
    // From the top bit down: one of alpha, then five each of red, green and blue. 0xFC00 is opaque
    // red.
    put(out, widen5(w >> 10 & 0x1F), widen5(w >> 5 & 0x1F), widen5(w & 0x1F), w & 0x8000 ? 255 : 0);
}

void from555(const uint8_t *in, uint8_t *out)
{
    const int w = in[0] | in[1] << 8;
    put(out, widen5(w >> 10 & 0x1F), widen5(w >> 5 & 0x1F), widen5(w & 0x1F), 255);
}

void from565(const uint8_t *in, uint8_t *out)
{
    const int w = in[0] | in[1] << 8;
    put(out, widen5(w >> 11), widen6(w >> 5 & 0x3F), widen5(w & 0x1F), 255);
}

void from4444(const uint8_t *in, uint8_t *out)
{
    const int w = in[0] | in[1] << 8;
    // Times 17 stretches 0..15 to 0..255. Alpha is the top nibble, so 0x8F00 is full red with
    // alpha 136.
    put(out, (w >> 8 & 0xF) * 17, (w >> 4 & 0xF) * 17, (w & 0xF) * 17, (w >> 12) * 17);
}

void fromLum8(const uint8_t *in, uint8_t *out)
{
    put(out, in[0], in[0], in[0], 255);
}

void from8888(const uint8_t *in, uint8_t *out)
{
    // Blue comes first in the file, so bytes 0 and 2 change places.
    put(out, in[2], in[1], in[0], in[3]);
}

void from888(const uint8_t *in, uint8_t *out)
{
    // The fourth byte is skipped, though the pixel still takes 4 bytes in the table below.
    put(out, in[2], in[1], in[0], 255);
}

// An uncompressed pixel format. `convert` turns one stored pixel into 4 bytes of RGBA and knows
// nothing of rows or their padding.
struct RawFormat
{
    uint32_t code;
    int bytesPerPixel;
    void (*convert)(const uint8_t *in, uint8_t *out);
    bool opaque; // the format has no alpha
};

// Palettes use this table too, but just for `opaque`, which decides whether the fourth byte of an
// entry counts.
constexpr RawFormat kRawFormats[] = {
    {0x0100, 2, from1555, false}, {0x0200, 2, from565, true},  {0x0300, 2, from4444, false},
    {0x0400, 1, fromLum8, true},  {0x0500, 4, from8888, false}, {0x0600, 4, from888, true},
    {0x0A00, 2, from555, true},
};

// The result points into the static table and needs no owner; nullptr means that the table lacks
// the format.
const RawFormat *rawFormat(uint32_t rasterFormat)
{
    for (const RawFormat &format : kRawFormats) {
        if (format.code == (rasterFormat & kPixelFormatMask))
            return &format;
    }
    return nullptr;
}

// How level 0 of a texture is laid out, or why it cannot be read.
struct Layout
{
    enum Kind { Raw, Palette, Dxt1, Dxt3, Dxt5 } kind = Raw;
    // Set for Raw alone, where rowBytes and decodeLevel use it without a check; layoutOf gives a
    // refusal where it would be null.
    const RawFormat *raw = nullptr;
    // Stays 0 without a palette, so that the palette's size in bytes comes out as 0 as well.
    int paletteEntries = 0;
    // A palette's fourth bytes are its alpha only where the raster format has one.
    bool paletteAlpha = true;
    bool oneBitAlpha = false;
    // When this is not empty, the other fields do not describe a readable level.
    QString refusal;
};

QString hex(uint32_t value)
{
    return QStringLiteral("0x%1").arg(value, 4, 16, QLatin1Char('0'));
}

// Compression is looked at before the palette flags. Compression 1 with raster format 0x0200 gives
// DXT1 without alpha; compression 0 with 0x2500 gives a palette of 256 entries whose alpha counts.
Layout layoutOf(uint32_t rasterFormat, int compression)
{
    Layout layout;
    const bool palette = rasterFormat & (kPal8 | kPal4);
    if (compression != 0) {
        if (compression == 1 || compression == 3 || compression == 5) {
            layout.kind = compression == 1 ? Layout::Dxt1 : compression == 3 ? Layout::Dxt3 : Layout::Dxt5;
            // DXT1 stored as 565 has no alpha; as 1555 (or anything else) its
            // three-colour blocks have a transparent entry.
            layout.oneBitAlpha = (rasterFormat & kPixelFormatMask) != k565;
        } else if (compression >= 2 && compression <= 5) {
            // Just 2 and 4 arrive here, as the branch before has taken 1, 3 and 5.
            layout.refusal = QStringLiteral("Format DXT%1 nicht unterstützt, nur DXT1, DXT3 und DXT5").arg(compression);
        } else {
            layout.refusal = QStringLiteral("unbekannte Kompression %1").arg(compression);
        }
        // An unsupported compression keeps its own reason; this one is for a supported compression
        // combined with a palette flag.
        if (palette && layout.refusal.isEmpty())
            layout.refusal = QStringLiteral("Rasterformat %1 mit Kompression nicht unterstützt").arg(hex(rasterFormat));
        return layout;
    }
    if (palette) {
        // With both flags set, the number of palette entries would be ambiguous.
        if ((rasterFormat & kPal8) && (rasterFormat & kPal4)) {
            layout.refusal = QStringLiteral("Rasterformat %1 nicht unterstützt").arg(hex(rasterFormat));
            return layout;
        }
        layout.kind = Layout::Palette;
        layout.paletteEntries = rasterFormat & kPal8 ? kPal8Entries : kPal4Entries;
        const RawFormat *entryFormat = rawFormat(rasterFormat);
        // A pixel format missing from the table does not refuse a palette: its entries are read as
        // 4 bytes in either case, and their alpha then counts.
        layout.paletteAlpha = !entryFormat || !entryFormat->opaque;
        return layout;
    }
    layout.raw = rawFormat(rasterFormat);
    if (!layout.raw)
        layout.refusal = QStringLiteral("Pixelformat %1 nicht unterstützt").arg(hex(rasterFormat & kPixelFormatMask));
    return layout;
}

QString platformRefusal(uint32_t platform)
{
    QString which;
    if (platform == 9)
        which = QStringLiteral(" (Direct3D 9, GTA San Andreas)");
    else if (platform == 5)
        which = QStringLiteral(" (Xbox)");
    return QStringLiteral("Plattform %1%2 nicht unterstützt, nur die PC-Fassungen von GTA III und Vice City")
        .arg(platform)
        .arg(which);
}

// Bytes from one row of an uncompressed level to the next: Direct3D keeps
// rows at whole multiples of 4 bytes, so that a texture narrower than 4
// pixels has bytes after each row.
int64_t rowBytes(const Layout &layout, int width)
{
    const int64_t bytes = int64_t(width) * (layout.kind == Layout::Raw ? layout.raw->bytesPerPixel : 1);
    // Three pixels of 2 bytes take 6 bytes, and (6 + 3) / 4 * 4 gives a row of 8.
    return (bytes + 3) / 4 * 4;
}

// Bytes that level 0 takes.
int64_t levelBytes(const Layout &layout, int width, int height)
{
    // Partial blocks count as whole ones: 5 × 3 pixels take 2 × 1 blocks, which is 16 bytes in
    // DXT1.
    const int64_t blocks = int64_t((width + 3) / 4) * ((height + 3) / 4);
    switch (layout.kind) {
    case Layout::Raw:
    case Layout::Palette:
        return rowBytes(layout, width) * height;
    case Layout::Dxt1:
        return blocks * kDxt1BlockBytes;
    case Layout::Dxt3:
    case Layout::Dxt5:
        return blocks * kDxt3BlockBytes;
    }
    return 0;
}

// Needs levelBytes() bytes at `in` and width × height × 4 at `out`. Blocks follow each other from
// left to right, then downwards; each is unpacked into `block` first, because its four rows lie a
// whole texture row apart in `out`.
void decodeBlocks(const Layout &layout, const uint8_t *in, int width, int height, uint8_t *out)
{
    uint8_t block[64];
    for (int top = 0; top < height; top += 4) {
        for (int left = 0; left < width; left += 4) {
            if (layout.kind == Layout::Dxt1) {
                decodeDxt1Block(in, layout.oneBitAlpha, block);
                in += kDxt1BlockBytes;
            } else if (layout.kind == Layout::Dxt3) {
                decodeDxt3Block(in, block);
                in += kDxt3BlockBytes;
            } else {
                decodeDxt5Block(in, block);
                in += kDxt5BlockBytes;
            }
            // Blocks at the right and lower edge reach past the texture.
            for (int y = 0; y < 4 && top + y < height; ++y) {
                for (int x = 0; x < 4 && left + x < width; ++x) {
                    const uint8_t *from = block + 4 * (4 * y + x);
                    uint8_t *to = out + 4 * (int64_t(top + y) * width + left + x);
                    to[0] = from[0];
                    to[1] = from[1];
                    to[2] = from[2];
                    to[3] = from[3];
                }
            }
        }
    }
}

// Fills `texture.rgba` from level 0, or gives the reason it cannot.
QString decodeLevel(const Layout &layout, QByteArrayView palette, QByteArrayView level, Texture &texture)
{
    const int64_t pixels = int64_t(texture.width) * texture.height;
    // The buffer starts with undefined bytes, so each case below has to write every pixel or
    // return before the buffer reaches the texture.
    QByteArray rgba(qsizetype(pixels * 4), Qt::Uninitialized);
    const auto *in = reinterpret_cast<const uint8_t *>(level.data());
    auto *out = reinterpret_cast<uint8_t *>(rgba.data());
    const int64_t stride = rowBytes(layout, texture.width);
    switch (layout.kind) {
    case Layout::Raw:
        // `in` moves on by the padded row, while `out` runs on without gaps because the result has
        // no padding.
        for (int y = 0; y < texture.height; ++y, in += stride)
            for (int x = 0; x < texture.width; ++x, out += 4)
                layout.raw->convert(in + x * layout.raw->bytesPerPixel, out);
        break;
    case Layout::Palette: {
        const auto *entries = reinterpret_cast<const uint8_t *>(palette.data());
        for (int y = 0; y < texture.height; ++y, in += stride)
            for (int x = 0; x < texture.width; ++x, out += 4) {
                // A PAL4 palette has 32 entries but its indices are whole bytes, so 32 to 255
                // would read past it. With 256 entries every index fits.
                if (in[x] >= layout.paletteEntries)
                    return damaged(QStringLiteral("Farbindex %1 außerhalb der Palette").arg(in[x]));
                const uint8_t *entry = entries + 4 * in[x];
                put(out, entry[0], entry[1], entry[2], layout.paletteAlpha ? entry[3] : 255);
            }
        break;
    }
    case Layout::Dxt1:
    case Layout::Dxt3:
    case Layout::Dxt5:
        decodeBlocks(layout, in, texture.width, texture.height, out);
        break;
    }
    // Set last, so that a texture refused over a bad index keeps its `rgba` empty.
    texture.rgba = rgba;
    return QString();
}

// Serves as a mark as well as a text: readTextureDictionary compares a refusal with it to tell
// that the budget ran out.
QString beyondBudget()
{
    return QStringLiteral("Texturen zu groß (zusammen mehr als %1 MiB entpackt)").arg(kMaxDictionaryPixelBytes >> 20);
}

// Reads the Direct3D 8 texture in `data`, the payload of a texture's struct,
// if its pixels take no more than `budget` bytes, which they then use up.
Texture readNativeTexture(QByteArrayView data, int64_t &budget)
{
    Texture texture;
    if (data.size() < 4) {
        texture.refusal = damaged(QStringLiteral("Kopf unvollständig"));
        return texture;
    }
    // The platform is judged before the full header length, so that a texture for another platform
    // is reported as such even if its header is shorter.
    const uint32_t platform = u32(data, 0);
    if (platform != kD3D8Platform) {
        texture.refusal = platformRefusal(platform);
        return texture;
    }
    if (data.size() < kNativeHeaderBytes) {
        texture.refusal = damaged(QStringLiteral("Kopf unvollständig"));
        return texture;
    }
    // A name that fills all its bytes has no terminator; it ends with the field.
    const QByteArrayView nameField = data.sliced(kNameOffset, kNameBytes);
    const qsizetype nameEnd = nameField.indexOf('\0');
    // The copy lets the name outlive the file's bytes. Name and size are set before the checks
    // that follow, so a texture refused there still carries them.
    texture.name = nameField.first(nameEnd < 0 ? kNameBytes : nameEnd).toByteArray();
    texture.width = u16(data, kWidthOffset);
    texture.height = u16(data, kHeightOffset);
    if (texture.width == 0 || texture.height == 0) {
        texture.refusal = damaged(QStringLiteral("Breite oder Höhe 0"));
        return texture;
    }
    // Multiplied in 64 bits, since 65535 × 65535 does not fit an int. The limit is on the product,
    // not on each side: 8192 × 2048 passes.
    if (int64_t(texture.width) * texture.height > kMaxTexturePixels) {
        texture.refusal = QStringLiteral("Textur zu groß (%1 × %2 Bildpunkte, höchstens 4096 × 4096)")
                              .arg(texture.width)
                              .arg(texture.height);
        return texture;
    }
    const Layout layout = layoutOf(u32(data, kRasterFormatOffset), u8(data, kCompressionOffset));
    if (!layout.refusal.isEmpty()) {
        texture.refusal = layout.refusal;
        return texture;
    }
    qsizetype at = kNativeHeaderBytes;
    const qsizetype paletteBytes = 4 * layout.paletteEntries;
    if (data.size() - at < paletteBytes) {
        texture.refusal = damaged(QStringLiteral("Palette unvollständig"));
        return texture;
    }
    const QByteArrayView palette = data.sliced(at, paletteBytes);
    at += paletteBytes;
    // Level 0 is the one that gets read, so a count of 1 is enough; the 4 bytes are that level's
    // size field.
    if (u8(data, kLevelCountOffset) == 0 || data.size() - at < 4) {
        texture.refusal = damaged(QStringLiteral("keine Bilddaten"));
        return texture;
    }
    const uint32_t levelSize = u32(data, at);
    at += 4;
    // `at` cannot be past the end after the check above, so the difference is not negative and the
    // cast keeps its value.
    if (levelSize > uint64_t(data.size() - at)) {
        texture.refusal = damaged(QStringLiteral("Bilddaten kürzer als angegeben"));
        return texture;
    }
    const int64_t needed = levelBytes(layout, texture.width, texture.height);
    // More bytes than the pixels need are accepted and the surplus is left unread; fewer would let
    // the decoder run past the level.
    if (levelSize < needed) {
        texture.refusal = damaged(QStringLiteral("Bilddaten zu kurz für %1 × %2 Bildpunkte")
                                      .arg(texture.width)
                                      .arg(texture.height));
        return texture;
    }
    const int64_t decoded = int64_t(texture.width) * texture.height * 4;
    // Tested before the pixel buffer is allocated. A texture that does not fit leaves the budget
    // untouched, so a smaller one after it can still be read.
    if (decoded > budget) {
        texture.refusal = beyondBudget();
        return texture;
    }
    budget -= decoded;
    texture.refusal = decodeLevel(layout, palette, data.sliced(at, qsizetype(needed)), texture);
    return texture;
}

// Both offsets count from the start of the whole stream, and `end` is one past the payload.
// Children are walked from `begin` to `end`, and the next sibling starts at `end`.
struct Section
{
    uint32_t type = 0;
    qsizetype begin = 0; // the payload, after the header
    qsizetype end = 0;
};

// Walks the sections of the stream. A section that claims more bytes than
// its parent has left is read as far as it goes, and the first such fault
// becomes the error.
class SectionWalk
{
public:
    // Holds a view and a reference, so the bytes and the error string must outlive the walk.
    SectionWalk(QByteArrayView bytes, QString &error) : m_bytes(bytes), m_error(error) {}

    // Expects at <= limit <= the size of the stream. Fewer than 12 bytes left give nullopt without
    // noting damage, since that is also how a walk ends normally.
    std::optional<Section> at(qsizetype at, qsizetype limit)
    {
        if (limit - at < kSectionHeaderBytes)
            return std::nullopt;
        Section section{u32(m_bytes, at), at + kSectionHeaderBytes, 0};
        const uint32_t size = u32(m_bytes, at + 4);
        // Compared with what is left instead of added to the start, so a huge size cannot
        // overflow. With the payload at 12 and a limit of 100, a size of 88 fits, while 89 is
        // noted and cut to end at 100.
        if (size > uint64_t(limit - section.begin)) {
            noteDamage(QStringLiteral("Datei beschädigt oder gekürzt (Abschnitt bei Byte %1 reicht über sein Ende hinaus)")
                           .arg(at));
            section.end = limit;
        } else {
            section.end = section.begin + qsizetype(size);
        }
        return section;
    }

    // The next section of `type` from `from` on, skipping any other, as the game looks for them.
    std::optional<Section> find(uint32_t type, qsizetype from, qsizetype limit)
    {
        // Even an empty section moves `from` on by its 12 header bytes, so the loop comes to an
        // end.
        while (const std::optional<Section> section = at(from, limit)) {
            if (section->type == type)
                return section;
            from = section->end;
        }
        return std::nullopt;
    }

    void noteDamage(const QString &reason)
    {
        // Parents are read before their children, so when a shortened file makes several nested
        // sections overrun, the outermost one is reported.
        if (m_error.isEmpty())
            m_error = reason;
    }

private:
    QByteArrayView m_bytes;
    QString &m_error;
};

bool sameNameIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k) {
        // Folds A to Z without a locale; a byte above 127 has to match exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[k]) != lower(b[k]))
            return false;
    }
    return true;
}

} // namespace

// Finds refused textures too, so `refusal` has to be looked at before the pixels are used. The
// pointer goes into `textures` and lasts until that list changes.
const Texture *TextureDictionary::find(QByteArrayView name) const
{
    for (const Texture &texture : textures) {
        if (sameNameIgnoringCase(texture.name, name))
            return &texture;
    }
    return nullptr;
}

TextureDictionary readTextureDictionary(QByteArrayView bytes)
{
    TextureDictionary dictionary;
    SectionWalk walk(bytes, dictionary.error);
    const std::optional<Section> top = walk.at(0, bytes.size());
    if (!top || top->type != kDictionarySection) {
        // Replaces what the walk may have noted: bytes of another file type, read as a header, can
        // claim a size that overruns, and the wrong type is the more useful reason.
        dictionary.error = QStringLiteral("keine Texturdatei (TXD)");
        return dictionary;
    }
    const std::optional<Section> info = walk.find(kStructSection, top->begin, top->end);
    if (!info || info->end - info->begin < 4) {
        walk.noteDamage(QStringLiteral("Datei beschädigt (Anzahl der Texturen fehlt)"));
        return dictionary;
    }
    // Older files have a 32-bit count here; its high half is 0 and reads the
    // same. The game ignores the device id after the count.
    const int count = u16(bytes, info->begin);
    qsizetype from = info->end;
    int64_t budget = kMaxDictionaryPixelBytes;
    for (int k = 0; k < count; ++k) {
        const std::optional<Section> native = walk.find(kNativeTextureSection, from, top->end);
        if (!native) {
            // k is the number found so far: with 10 announced and 7 present, the eighth search
            // fails at k = 7.
            walk.noteDamage(QStringLiteral("Datei beschädigt (%1 Texturen angekündigt, %2 gefunden)").arg(count).arg(k));
            break;
        }
        // The search stops at the end of this texture's section, so a missing struct is not taken
        // from the next texture.
        const std::optional<Section> data = walk.find(kStructSection, native->begin, native->end);
        if (data) {
            dictionary.textures.append(readNativeTexture(bytes.sliced(data->begin, data->end - data->begin), budget));
            // The reading goes on after this. Later notes are dropped, so the number, counted from
            // 1, stays that of the first texture beyond the budget.
            if (dictionary.textures.last().refusal == beyondBudget())
                walk.noteDamage(QStringLiteral("Texturen zu groß (zusammen mehr als %1 MiB entpackt, ab Textur %2 nicht gelesen)")
                                    .arg(kMaxDictionaryPixelBytes >> 20)
                                    .arg(k + 1));
        } else {
            Texture texture;
            texture.refusal = damaged(QStringLiteral("keine Texturdaten"));
            // The placeholder keeps positions in the list in step with the textures in the file.
            dictionary.textures.append(texture);
        }
        // The next search starts behind the whole section, whatever was wrong inside it.
        from = native->end;
    }
    const bool anyRead = std::any_of(dictionary.textures.cbegin(), dictionary.textures.cend(),
                                     [](const Texture &texture) { return texture.refusal.isEmpty(); });
    // If every texture was refused, the first refusal stands for the file. One readable texture is
    // enough to leave `error` empty, unless the walk has noted damage.
    if (dictionary.error.isEmpty() && !anyRead)
        dictionary.error = dictionary.textures.isEmpty() ? QStringLiteral("keine Texturen in der Datei")
                                                         : dictionary.textures.first().refusal;
    return dictionary;
}

} // namespace morvella
