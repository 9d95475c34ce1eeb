/*
 * Tests the reading of TXD texture dictionaries: decoding of pixel formats, refusal of unsupported
 * or damaged input, loading from disk and the search for the dictionary that belongs to a particle
 * file. Most tests describe a texture in a NativeTexture, turn it into bytes with nativeData,
 * nativeSection and txd::dictionary, and pass them to readTextureDictionary. Failures show at two
 * levels: `error` speaks for the whole file, while `refusal` speaks for one texture and leaves its
 * neighbours readable. The tests share no state, so each can run alone.
 */
#include "dictionarylocation.h"
#include "dxtblocks.h"
#include "testfiles.h"
#include "texturedictionary.h"
#include "texturefile.h"
#include "txdbuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#ifdef MORVELLA_HAVE_SQUISH
#include <squish.h>
#endif

using namespace morvella;
using namespace morvella::txd;

// Qt Test runs the private slots as tests. A slot whose name ends in `_data` is no test itself: it
// fills the table for the slot of the same name without the ending, which then runs once for each
// row. Renaming one of such a pair without the other leaves the test without its rows.
class TestTxd : public QObject
{
    Q_OBJECT

private slots:
    void decodesEachFormat_data();
    void decodesEachFormat();
    void readsEveryTextureOfTheDictionary();
    void dictionaryHeadsOfOlderFiles_data();
    void dictionaryHeadsOfOlderFiles();
    void nameFillingItsField();
    void refusesWhatItCannotShow_data();
    void refusesWhatItCannotShow();
    void fileForAnotherPlatform();
    void damagedTexture_data();
    void damagedTexture();
    void damagedFile_data();
    void damagedFile();
    void largestTexture();
    void loadsFromFile();
    void findsTheDictionaryBesideTheDataFolder_data();
    void findsTheDictionaryBesideTheDataFolder();
    void exactSpellingWinsWhereItHoldsTheDictionary();
    void blocksMatchAnIndependentDecoder();
};

namespace {

// Entry k of an n-entry palette: R k, G 255 - k, B k / 2, A 7.
QByteArray rampPalette(int entries)
{
    QByteArray palette;
    // With at most 256 entries, k fits in one byte and no two entries are alike, so a wrong index
    // shows as a wrong colour: entry 128 is 80 7f 40 07. Alpha 7 is neither 0 nor 255, which tells
    // an alpha taken from the palette from one that was filled in.
    for (int k = 0; k < entries; ++k) {
        palette.append(char(k));
        palette.append(char(255 - k));
        palette.append(char(k / 2));
        palette.append(char(7));
    }
    return palette;
}

QByteArray hex(const char *text)
{
    // fromHex skips characters that are not hex digits, so a typing error here shortens the data
    // instead of failing. Callers split long strings into adjacent literals, one per pixel, row or
    // block, which the compiler joins.
    return QByteArray::fromHex(text);
}

// One 1 × 1 texture in 8888 of the given name and colour (B, G, R, A in the file).
QByteArray pixelTexture(const QByteArray &name, const char *bgra)
{
    // Size and raster format are left at the defaults of NativeTexture, so this helper and the
    // tests that use it depend on those being 1 × 1 and 8888.
    NativeTexture texture;
    texture.name = name;
    texture.levels = {hex(bgra)};
    return nativeSection(texture);
}

} // namespace

void TestTxd::decodesEachFormat_data()
{
    // The values streamed into a row must have exactly the types of these columns, in this order,
    // and QFETCH must ask for the same types. `level` holds the bytes as the file stores them;
    // `rgba` is the expected result, four bytes a pixel in the order R, G, B, A.
    QTest::addColumn<uint>("rasterFormat");
    QTest::addColumn<int>("compression");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QByteArray>("palette");
    QTest::addColumn<QByteArray>("level");
    QTest::addColumn<QByteArray>("rgba");

    // 16-bit words are little-endian; 5 and 6 bits widen by repeating their top bits.
    QTest::newRow("1555") << kFormat1555 << 0 << 2 << 1 << QByteArray() << hex("00fc0002")
                          << hex("ff0000ff" "00840000");
    // 01 84 is the word 0x8401: red 16 becomes 16 * 8 + 16 / 4 = 132 (84), green 32 becomes 32 * 4
    // + 32 / 16 = 130 (82), blue 1 becomes 8. The different widening of five and six bits shows
    // only with such middle values; the ends 0 and ffff would pass with other formulas too.
    QTest::newRow("565") << kFormat565 << 0 << 2 << 1 << QByteArray() << hex("0184ffff")
                         << hex("848208ff" "ffffffff");
    // 34 12 is the word 0x1234, with alpha in the top four bits: A 1, R 2, G 3, B 4. Each digit is
    // doubled, so 2 becomes 22, and alpha moves to the end.
    QTest::newRow("4444") << kFormat4444 << 0 << 2 << 1 << QByteArray() << hex("34120ff0")
                          << hex("22334411" "0000ffff");
    // Rows take whole multiples of 4 bytes, as Direct3D stores them: the
    // bytes after a narrow row's pixels (ee here) are not read.
    QTest::newRow("LUM8") << kFormatLum8 << 0 << 2 << 1 << QByteArray() << hex("0080eeee")
                          << hex("000000ff" "808080ff");
    // The file holds B, G, R, A, so the first and third bytes change places: 01 02 03 04 is read
    // as 03 02 01 04.
    QTest::newRow("8888") << kFormat8888 << 0 << 2 << 1 << QByteArray() << hex("01020304" "ffeeddcc")
                          << hex("03020104" "ddeeffcc");
    // The fourth bytes are 00 and 99, and both pixels must come out with alpha ff.
    QTest::newRow("888 ignores its fourth byte") << kFormat888 << 0 << 2 << 1 << QByteArray()
                                                 << hex("01020300" "ffeedd99") << hex("030201ff" "ddeeffff");
    // The first word is 0xfc00 with the top bit set, the second 0x001f with it clear. Both must be
    // opaque, where 1555 would make the second transparent.
    QTest::newRow("555 ignores its top bit") << kFormat555 << 0 << 2 << 1 << QByteArray() << hex("00fc1f00")
                                             << hex("ff0000ff" "0000ffff");
    QTest::newRow("2 x 2 rows from the top") << kFormatLum8 << 0 << 2 << 2 << QByteArray() << hex("1020eeee" "3040eeee")
                                             << hex("101010ff" "202020ff" "303030ff" "404040ff");
    // Four pixels of one byte already fill a multiple of 4. A reader that added padding regardless
    // would start the second row too late.
    QTest::newRow("LUM8, 4 wide: no bytes between rows") << kFormatLum8 << 0 << 4 << 2 << QByteArray()
                                                         << hex("10203040" "50607080")
                                                         << hex("101010ff" "202020ff" "303030ff" "404040ff"
                                                                "505050ff" "606060ff" "707070ff" "808080ff");
    // One pixel takes 2 bytes and the row is filled up to 4, so the second row starts at byte 4.
    QTest::newRow("565, 1 wide: 2 bytes after each row") << kFormat565 << 0 << 1 << 2 << QByteArray()
                                                         << hex("00f8eeee" "1f00eeee") << hex("ff0000ff" "0000ffff");
    // Each pixel byte is an index into the ramp: 80 is entry 128, whose R, G, B, A are 80 7f 40
    // 07. The palette is stored in the order R, G, B, A, unlike the pixels of 8888, so nothing is
    // swapped here.
    QTest::newRow("PAL8") << (kPal8 | kFormat8888) << 0 << 3 << 1 << rampPalette(256) << hex("00ff80ee")
                          << hex("00ff0007" "ff007f07" "807f4007");
    QTest::newRow("PAL8, 3 wide, two rows") << (kPal8 | kFormat8888) << 0 << 3 << 2 << rampPalette(256)
                                            << hex("00ff80ee" "800000ee")
                                            << hex("00ff0007" "ff007f07" "807f4007" "807f4007" "00ff0007" "00ff0007");
    // Index 1f is 31, the last of the 32 entries. The padding bytes ee would be index 238, far
    // outside the palette, so this row also requires that only the bytes of real pixels are
    // checked against the palette size.
    QTest::newRow("PAL4, 32 entries, a byte a pixel") << (kPal4 | kFormat8888) << 0 << 2 << 1 << rampPalette(32)
                                                      << hex("001feeee") << hex("00ff0007" "1fe00f07");
    // A palette of a format without alpha is opaque, whatever its fourth bytes say.
    QTest::newRow("PAL8 of 888 is opaque") << (kPal8 | kFormat888) << 0 << 2 << 1 << rampPalette(256)
                                           << hex("00ffeeee") << hex("00ff00ff" "ff007fff");
    QTest::newRow("PAL4 of 888 is opaque") << (kPal4 | kFormat888) << 0 << 2 << 1 << rampPalette(32)
                                           << hex("001feeee") << hex("00ff00ff" "1fe00fff");
    // The counterpart of the two rows above: 1555 has an alpha bit, so the palette's own alpha of
    // 7 is kept, at its full eight bits.
    QTest::newRow("PAL8 of 1555 keeps its alpha") << (kPal8 | kFormat1555) << 0 << 1 << 1 << rampPalette(256)
                                                  << hex("ffeeeeee") << hex("ff007f07");

    // One 4 x 4 block of red (F800) and blue (001F); indices 0, 1, 2, 3 on
    // the top row, which is all a texture one pixel high shows.
    QTest::newRow("DXT1, four colours") << kFormat565 << 1 << 4 << 1 << QByteArray() << hex("00f81f00e4000000")
                                        << hex("ff0000ff" "0000ffff" "aa0055ff" "5500aaff");
    // c0 <= c1: the mean, then black.
    QTest::newRow("DXT1, three colours and 1-bit alpha")
        << kFormat1555 << 1 << 4 << 1 << QByteArray() << hex("1f0000f8e4000000")
        << hex("0000ffff" "ff0000ff" "7f007fff" "00000000");
    // The same block as in the row before. Only the raster format differs, and it decides whether
    // index 3 is transparent black (1555) or opaque black (565).
    QTest::newRow("DXT1, three colours without alpha")
        << kFormat565 << 1 << 4 << 1 << QByteArray() << hex("1f0000f8e4000000")
        << hex("0000ffff" "ff0000ff" "7f007fff" "000000ff");
    // The index byte cc reads, two bits at a time from the lowest, as 0, 3, 0, 3. With equal
    // colours the four-colour rule would make index 3 red again; transparent black proves that
    // equality counts as the three-colour case.
    QTest::newRow("DXT1, equal colours are three-colour blocks")
        << kFormat1555 << 1 << 2 << 1 << QByteArray() << hex("00f800f8cc000000") << hex("ff0000ff" "00000000");
    // Alpha 0, 5, 10, 15 on the top row; the colours of a DXT3 block are
    // always four, whatever their order.
    QTest::newRow("DXT3") << kFormat4444 << 3 << 4 << 1 << QByteArray()
                          << hex("50fa000000000000" "1f0000f8e4000000")
                          << hex("0000ff00" "ff000055" "5500aaaa" "aa0055ff");
    // Alpha from 255 to 0 in eight steps (indices 0, 1, 2, 7 on the top row,
    // 3 bits each from the lowest), then from 40 to 200 in six with the
    // fully transparent and opaque ends (indices 0, 6, 7, 2).
    QTest::newRow("DXT5, eight alpha steps") << kFormat4444 << 5 << 4 << 1 << QByteArray()
                                             << hex("ff00880e00000000" "1f0000f8e4000000")
                                             << hex("0000ffff" "ff000000" "5500aada" "aa005524");
    // The bytes f0 05 form 0x05f0, which gives the indices 0, 6, 7, 2 from its lowest bits. The
    // first alpha, 40, is not above the second, 200, so index 2 is (4 * 40 + 200) / 5 = 72 (48),
    // while 6 and 7 stand for 0 and 255. In the row before, index 2 is 6 * 255 / 7 = 218 (da).
    QTest::newRow("DXT5, six alpha steps and both ends") << kFormat4444 << 5 << 4 << 1 << QByteArray()
                                                         << hex("28c8f00500000000" "1f0000f8e4000000")
                                                         << hex("0000ff28" "ff000000" "5500aaff" "aa005548");
    // A block of red, then one of green: left to right, cut at the right edge.
    QTest::newRow("DXT1, blocks left to right") << kFormat565 << 1 << 5 << 1 << QByteArray()
                                                << hex("00f800f800000000" "e007e00700000000")
                                                << hex("ff0000ff" "ff0000ff" "ff0000ff" "ff0000ff" "00ff00ff");
    // Of each 4 × 4 block only the left column is inside the texture. The fifth pixel comes from
    // the second block, so the block row must advance after four pixel rows.
    QTest::newRow("DXT1, blocks top to bottom") << kFormat565 << 1 << 1 << 5 << QByteArray()
                                                << hex("00f800f800000000" "e007e00700000000")
                                                << hex("ff0000ff" "ff0000ff" "ff0000ff" "ff0000ff" "00ff00ff");
}

void TestTxd::decodesEachFormat()
{
    QFETCH(uint, rasterFormat);
    QFETCH(int, compression);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QByteArray, palette);
    QFETCH(QByteArray, level);
    QFETCH(QByteArray, rgba);

    NativeTexture texture;
    texture.rasterFormat = rasterFormat;
    texture.compression = compression;
    texture.width = width;
    texture.height = height;
    texture.palette = palette;
    texture.levels = {level};
    // `txd::` is needed here: the variable being declared is already in scope in its own
    // initialiser, so a plain `dictionary` would name the variable and not the builder function.
    const TextureDictionary dictionary = readTextureDictionary(txd::dictionary({nativeSection(texture)}));
    QCOMPARE(dictionary.error, QString());
    QCOMPARE(dictionary.textures.size(), 1);
    const Texture &read = dictionary.textures.first();
    // Checked before the pixels, so that a texture refused by mistake fails with its reason
    // instead of with empty data.
    QCOMPARE(read.refusal, QString());
    QCOMPARE(read.width, width);
    QCOMPARE(read.height, height);
    // Compared as hex text because a failed QCOMPARE then prints readable bytes.
    QCOMPARE(read.rgba.toHex(), rgba.toHex());
}

void TestTxd::readsEveryTextureOfTheDictionary()
{
    // With mipmaps stored, level 0 comes first; the smaller levels and the
    // extension's content are passed over.
    NativeTexture mipmapped;
    // A 2 × 2 level in LUM8 takes 8 bytes with its padding, and the 1 × 1 level after it takes 4.
    // Only the first may show up in `rgba`.
    mipmapped.name = "smoke2";
    mipmapped.maskName = "smoke2m";
    mipmapped.rasterFormat = kFormatLum8 | kMipmaps;
    mipmapped.width = 2;
    mipmapped.height = 2;
    mipmapped.levels = {hex("0102eeee" "0304eeee"), hex("05eeeeee")};
    // Put together by hand to give the extension some content. Its 5 bytes are not a multiple of
    // 4, so the third texture is found only if the reader goes on by the size each section states.
    const QByteArray withExtension =
        section(kNativeTexture, section(kStruct, nativeData(mipmapped)) + section(kExtension, hex("0102030405")));
    // `smoke1` and `SMOKE1` differ only in case and in colour. Both must stay in the list, in file
    // order, which is what the lookups below build on.
    const QByteArray bytes = txd::dictionary({pixelTexture("smoke1", "0000ffff"), withExtension,
                                              pixelTexture("SMOKE1", "00ff00ff")});

    const TextureDictionary dictionary = readTextureDictionary(bytes);
    QCOMPARE(dictionary.error, QString());
    QCOMPARE(dictionary.textures.size(), 3);
    QCOMPARE(dictionary.textures[0].name, QByteArray("smoke1"));
    QCOMPARE(dictionary.textures[1].name, QByteArray("smoke2"));
    QCOMPARE(dictionary.textures[1].rgba.toHex(), hex("010101ff" "020202ff" "030303ff" "040404ff").toHex());
    QCOMPARE(dictionary.textures[2].name, QByteArray("SMOKE1"));

    // Names are found as the game finds them, without regard to case; of two
    // alike, the first.
    QCOMPARE(dictionary.find("Smoke2"), &dictionary.textures[1]);
    // Compares addresses, since the names alone could not tell which of the two alike was found.
    // `dictionary` is const, so indexing the list does not detach it and the pointers stay
    // comparable.
    QCOMPARE(dictionary.find("SMOKE1"), &dictionary.textures[0]);
    // A part of a name must not match, nor, in the next line, a name with something added.
    QCOMPARE(dictionary.find("smoke"), nullptr);
    QCOMPARE(dictionary.find("smoke22"), nullptr);
}

void TestTxd::dictionaryHeadsOfOlderFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray texture = pixelTexture("smoke1", "00000000");
    const QByteArray extension = section(kExtension, {});
    QByteArray count;
    // Little-endian 01 00 00 00, so the lower 16 bits alone give 1 as well.
    appendU32(count, 1);
    QTest::newRow("32-bit count, bare version stamp")
        << section(kDictionary, section(kStruct, count, 0x310) + texture + extension, 0x310);
    // The same four bytes split in two: the count 1, then the device id 8. Read as one 32-bit
    // number they would be 8 * 65536 + 1 = 524289 textures, and the file would be reported as
    // lacking nearly all of them.
    QByteArray withDevice;
    appendU16(withDevice, 1);
    appendU16(withDevice, 8);
    QTest::newRow("device id after the count") << section(kDictionary, section(kStruct, withDevice) + texture + extension);
    QTest::newRow("a section of another kind before the texture")
        << section(kDictionary, section(kStruct, count) + section(0x02, "abc") + texture + extension);
}

void TestTxd::dictionaryHeadsOfOlderFiles()
{
    QFETCH(QByteArray, bytes);

    const TextureDictionary dictionary = readTextureDictionary(bytes);
    QCOMPARE(dictionary.error, QString());
    QCOMPARE(dictionary.textures.size(), 1);
    QCOMPARE(dictionary.textures.first().name, QByteArray("smoke1"));
}

void TestTxd::nameFillingItsField()
{
    // No terminator: the name ends with its 32 bytes, not in the mask name after it.
    NativeTexture texture;
    // Exactly 32 characters, 26 letters and 6 digits, so no room is left for a closing zero byte.
    texture.name = "abcdefghijklmnopqrstuvwxyz012345";
    texture.maskName = "maskname";
    const TextureDictionary dictionary = readTextureDictionary(txd::dictionary({nativeSection(texture)}));
    QCOMPARE(dictionary.textures.size(), 1);
    QCOMPARE(dictionary.textures.first().name, texture.name);
    QCOMPARE(dictionary.find("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"), &dictionary.textures.first());
}

void TestTxd::refusesWhatItCannotShow_data()
{
    QTest::addColumn<uint>("platform");
    QTest::addColumn<uint>("rasterFormat");
    QTest::addColumn<int>("compression");
    QTest::addColumn<QString>("reason");

    // The `u` is needed because the column is a uint and a plain 8 would be an int. String
    // literals go into a QString column as they are, as Qt Test converts them.
    QTest::newRow("DXT2") << 8u << kFormat4444 << 2 << "Format DXT2 nicht unterstützt, nur DXT1, DXT3 und DXT5";
    QTest::newRow("DXT4") << 8u << kFormat4444 << 4 << "Format DXT4 nicht unterstützt, nur DXT1, DXT3 und DXT5";
    QTest::newRow("unknown compression") << 8u << kFormat565 << 9 << "unbekannte Kompression 9";
    QTest::newRow("San Andreas") << 9u << kFormat8888 << 0
                                 << "Plattform 9 (Direct3D 9, GTA San Andreas) nicht unterstützt, nur die "
                                    "PC-Fassungen von GTA III und Vice City";
    QTest::newRow("Xbox") << 5u << kFormat8888 << 0
                          << "Plattform 5 (Xbox) nicht unterstützt, nur die PC-Fassungen von GTA III und Vice City";
    // The message shows an unnamed platform in decimal: 0x325350 is 3298128.
    QTest::newRow("PlayStation 2") << 0x00325350u << kFormat8888 << 0
                                   << "Plattform 3298128 nicht unterstützt, nur die PC-Fassungen von GTA III und "
                                      "Vice City";
    QTest::newRow("24-bit depth format") << 8u << 0x0800u << 0 << "Pixelformat 0x0800 nicht unterstützt";
    QTest::newRow("default format") << 8u << 0u << 0 << "Pixelformat 0x0000 nicht unterstützt";
    // Palette flags and pixel format share one number, which the message shows whole in hex, so
    // the flags can be told from it. For a plain pixel format the message says Pixelformat instead
    // of Rasterformat.
    QTest::newRow("both palettes") << 8u << (kPal8 | kPal4 | kFormat8888) << 0
                                   << "Rasterformat 0x6500 nicht unterstützt";
    QTest::newRow("palette and DXT1") << 8u << (kPal8 | kFormat565) << 1
                                      << "Rasterformat 0x2200 mit Kompression nicht unterstützt";
}

void TestTxd::refusesWhatItCannotShow()
{
    QFETCH(uint, platform);
    QFETCH(uint, rasterFormat);
    QFETCH(int, compression);
    QFETCH(QString, reason);

    NativeTexture refused;
    refused.name = "flame1";
    refused.platform = platform;
    refused.rasterFormat = rasterFormat;
    refused.compression = compression;
    refused.width = 4;
    refused.height = 4;
    // 64 bytes are enough for 4 × 4 pixels at 32 bits and more than a compressed block needs. The
    // refusal can therefore not come from missing data.
    refused.levels = {QByteArray(64, '\x7f')};
    // The texture after the refused one is read all the same.
    const TextureDictionary dictionary =
        readTextureDictionary(txd::dictionary({nativeSection(refused), pixelTexture("smoke1", "01020304")}));
    QCOMPARE(dictionary.error, QString());
    // A refused texture keeps its place in the list, so positions still match the order in the
    // file.
    QCOMPARE(dictionary.textures.size(), 2);
    QCOMPARE(dictionary.textures[0].refusal, reason);
    QVERIFY(dictionary.textures[0].rgba.isEmpty());
    QCOMPARE(dictionary.textures[1].rgba.toHex(), QByteArray("03020104"));
}

void TestTxd::fileForAnotherPlatform()
{
    // A file in which no texture can be shown is refused as a whole, with the reason of its first.
    NativeTexture texture;
    texture.platform = 9;
    const TextureDictionary dictionary =
        readTextureDictionary(txd::dictionary({nativeSection(texture), nativeSection(texture)}));
    QCOMPARE(dictionary.textures.size(), 2);
    QCOMPARE(dictionary.error, dictionary.textures.first().refusal);
    QVERIFY(dictionary.error.contains(QLatin1String("GTA San Andreas")));

    // With no texture there is no first refusal to pass on, so the empty dictionary has a message
    // of its own.
    QCOMPARE(readTextureDictionary(txd::dictionary({})).error, QStringLiteral("keine Texturen in der Datei"));
}

void TestTxd::damagedTexture_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");

    NativeTexture lum;
    lum.rasterFormat = kFormatLum8;
    lum.width = 2;
    lum.height = 2;
    lum.levels = {hex("0102eeee" "0304eeee")};
    // The undamaged data that the cuts below start from: a header of 88 bytes, then the level's
    // size, then its 8 bytes of pixels.
    const QByteArray good = nativeData(lum);

    QTest::newRow("header cut short") << good.left(87) << "Textur beschädigt (Kopf unvollständig)";
    QTest::newRow("no platform") << good.left(3) << "Textur beschädigt (Kopf unvollständig)";
    QTest::newRow("no level size") << good.left(88) << "Textur beschädigt (keine Bilddaten)";
    // The size field still says 8, but only 7 bytes follow it.
    QTest::newRow("level larger than what is left") << good.chopped(1)
                                                    << "Textur beschädigt (Bilddaten kürzer als angegeben)";
    // Here size field and data agree on 7 bytes, but two rows of 4 need 8. The missing byte is
    // only padding, and the level is refused all the same.
    NativeTexture shortLevel = lum;
    shortLevel.levels = {hex("0102eeee" "0304ee")};
    QTest::newRow("level too small for the size")
        << nativeData(shortLevel) << "Textur beschädigt (Bilddaten zu kurz für 2 × 2 Bildpunkte)";
    NativeTexture noLevels = lum;
    noLevels.levels = {};
    QTest::newRow("no level") << nativeData(noLevels) << "Textur beschädigt (keine Bilddaten)";
    NativeTexture shortDxt = lum;
    shortDxt.rasterFormat = kFormat565;
    shortDxt.compression = 1;
    // At 5 × 2 the blocks are counted by rounding up: two across and one down, 16 bytes, of which
    // the level has 8.
    shortDxt.width = 5; // two blocks
    shortDxt.levels = {QByteArray(8, '\0')};
    QTest::newRow("DXT1 level of one block for two")
        << nativeData(shortDxt) << "Textur beschädigt (Bilddaten zu kurz für 5 × 2 Bildpunkte)";
    NativeTexture zero = lum;
    zero.height = 0;
    QTest::newRow("height 0") << nativeData(zero) << "Textur beschädigt (Breite oder Höhe 0)";
    NativeTexture pal4 = lum;
    pal4.rasterFormat = kPal4 | kFormat8888;
    // 32 entries of 4 bytes are 128 bytes right after the header. Cutting at 88 + 127 leaves the
    // palette one byte short.
    pal4.palette = rampPalette(32);
    pal4.levels = {hex("0102eeee" "031feeee")};
    QTest::newRow("palette cut short") << nativeData(pal4).left(88 + 127)
                                       << "Textur beschädigt (Palette unvollständig)";
    // 20 is index 32, the first one past the end. The level above used 1f, index 31, which is
    // still allowed.
    pal4.levels = {hex("0102eeee" "2003eeee")};
    QTest::newRow("PAL4 index beyond its 32 entries")
        << nativeData(pal4) << "Textur beschädigt (Farbindex 32 außerhalb der Palette)";
    // Both sizes come with only 8 bytes of pixels, yet the message must name the size. So the
    // limit has to be checked before the data, and before memory is set aside for the pixels:
    // 65535 × 65535 × 4 bytes would not even fit in 32 bits.
    NativeTexture huge = lum;
    huge.width = 4097;
    huge.height = 4096;
    QTest::newRow("too large, the data missing")
        << nativeData(huge) << "Textur zu groß (4097 × 4096 Bildpunkte, höchstens 4096 × 4096)";
    huge.width = 65535;
    huge.height = 65535;
    QTest::newRow("largest size fields")
        << nativeData(huge) << "Textur zu groß (65535 × 65535 Bildpunkte, höchstens 4096 × 4096)";
}

void TestTxd::damagedTexture()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);

    // nativeSection is given the damaged bytes themselves and wraps them in a section that is
    // intact. The damage stays inside one texture, which is why `error` must be empty and the next
    // texture readable.
    const TextureDictionary dictionary =
        readTextureDictionary(txd::dictionary({nativeSection(data), pixelTexture("smoke1", "01020304")}));
    QCOMPARE(dictionary.error, QString());
    QCOMPARE(dictionary.textures.size(), 2);
    QCOMPARE(dictionary.textures[0].refusal, reason);
    QVERIFY(dictionary.textures[0].rgba.isEmpty());
    QCOMPARE(dictionary.textures[1].refusal, QString());
}

void TestTxd::damagedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QByteArrayList>("read"); // the textures that were decoded all the same

    const QByteArray first = pixelTexture("first", "01020304");
    const QByteArray second = pixelTexture("second", "05060708");
    const QByteArray whole = txd::dictionary({first, second});

    QTest::newRow("empty") << QByteArray() << "keine Texturdatei (TXD)" << QByteArrayList();
    QTest::newRow("a particle file") << QByteArray("SPARK 255 255 255 0 0 0\r\n") << "keine Texturdatei (TXD)"
                                     << QByteArrayList();
    QTest::newRow("a header only") << whole.left(12)
                                   << "Datei beschädigt oder gekürzt (Abschnitt bei Byte 0 reicht über sein Ende hinaus)"
                                   << QByteArrayList();
    QTest::newRow("no count") << section(kDictionary, section(kExtension, {}))
                              << "Datei beschädigt (Anzahl der Texturen fehlt)" << QByteArrayList();

    QByteArray longSecond = whole;
    // Where the second texture's section begins. Its size is the little-endian number in bytes 4
    // to 7 of the section header, so the two changes below set the lowest and the highest byte and
    // give a size above 0x7f000000.
    const qsizetype secondAt = kDictionaryHead + first.size();
    longSecond[secondAt + 4] = char(0xff);
    longSecond[secondAt + 7] = char(0x7f);
    QTest::newRow("section size beyond the file")
        << longSecond
        << QStringLiteral("Datei beschädigt oder gekürzt (Abschnitt bei Byte %1 reicht über sein Ende hinaus)")
               .arg(secondAt)
        << QByteArrayList{"first", "second"};

    QByteArray hugeOuter = whole;
    // All bits set, the largest size the field can state. Both textures must still be read from
    // the bytes that are there, and the size must not overflow when it is added to a position.
    hugeOuter[4] = hugeOuter[5] = hugeOuter[6] = hugeOuter[7] = char(0xff);
    QTest::newRow("largest size of the dictionary")
        << hugeOuter << "Datei beschädigt oder gekürzt (Abschnitt bei Byte 0 reicht über sein Ende hinaus)"
        << QByteArrayList{"first", "second"};

    // Cut in the second texture's pixels: the first stays, the second is refused.
    QTest::newRow("cut short")
        << whole.left(kDictionaryHead + first.size() + second.size() - 14)
        << "Datei beschädigt oder gekürzt (Abschnitt bei Byte 0 reicht über sein Ende hinaus)"
        << QByteArrayList{"first"};

    // The second argument replaces the true count in the head, so the number announced and the
    // number present can be set apart.
    QTest::newRow("fewer textures than announced")
        << txd::dictionary({first, second}, 3) << "Datei beschädigt (3 Texturen angekündigt, 2 gefunden)"
        << QByteArrayList{"first", "second"};
    // The game reads as many as the count says.
    QTest::newRow("more textures than announced") << txd::dictionary({first, second}, 1) << QString()
                                                  << QByteArrayList{"first"};
}

void TestTxd::damagedFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(QByteArrayList, read);

    const TextureDictionary dictionary = readTextureDictionary(bytes);
    QCOMPARE(dictionary.error, error);
    // Names of refused textures are left out, so the `read` column lists what was truly decoded
    // and not what was merely found. In the row `cut short`, `second` is thus missing.
    QByteArrayList decoded;
    for (const Texture &texture : dictionary.textures) {
        if (texture.refusal.isEmpty())
            decoded.append(texture.name);
    }
    QCOMPARE(decoded, read);
}

void TestTxd::largestTexture()
{
    // At the cap the texture is read, in a DXT1 file of 8 MiB.
    NativeTexture texture;
    texture.rasterFormat = kFormat565;
    texture.compression = 1;
    texture.width = 4096;
    texture.height = 4096;
    // 1024 × 1024 blocks of 8 bytes, 8 MiB. Unpacked, each texture takes 4096 × 4096 × 4 bytes, 64
    // MiB, eight times as much.
    texture.levels = {QByteArray(4096 / 4 * 4096 / 4 * kDxt1BlockBytes, '\0')};
    const QByteArray largest = nativeSection(texture);
    TextureDictionary dictionary = readTextureDictionary(txd::dictionary({largest}));
    QCOMPARE(dictionary.error, QString());
    QCOMPARE(dictionary.textures.first().rgba.size(), qsizetype(4096) * 4096 * 4);

    // Four of them are all a dictionary may unpack (256 MiB); a fifth, and
    // the small one after it, are refused, and the dictionary says from where.
    dictionary = readTextureDictionary(
        txd::dictionary({largest, largest, largest, largest, largest, pixelTexture("smoke1", "01020304")}));
    QCOMPARE(dictionary.error,
             QStringLiteral("Texturen zu groß (zusammen mehr als 256 MiB entpackt, ab Textur 5 nicht gelesen)"));
    // All six stay in the list although the budget is used up after four: 4 * 64 MiB is exactly
    // 256 MiB, which is still allowed. The message counts from 1, so its Textur 5 is index 4
    // below. This test needs several hundred MiB of memory.
    QCOMPARE(dictionary.textures.size(), 6);
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(dictionary.textures[k].refusal, QString());
        QCOMPARE(dictionary.textures[k].rgba.size(), qsizetype(4096) * 4096 * 4);
    }
    for (int k = 4; k < 6; ++k) {
        QCOMPARE(dictionary.textures[k].refusal, QStringLiteral("Texturen zu groß (zusammen mehr als 256 MiB entpackt)"));
        QVERIFY(dictionary.textures[k].rgba.isEmpty());
    }
}

void TestTxd::loadsFromFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("particle.txd");
    const QByteArray bytes = txd::dictionary({pixelTexture("smoke1", "01020304")});
    QVERIFY(writeFile(path, bytes));

    const TextureDictionary dictionary = loadTextureDictionary(path);
    QCOMPARE(dictionary.error, QString());
    QCOMPARE(dictionary.textures.first().rgba.toHex(), QByteArray("03020104"));
    // Loading must leave the file as it was.
    QCOMPARE(readAll(path), bytes);

    QCOMPARE(loadTextureDictionary(folder.filePath("missing.txd")).error, QStringLiteral("Datei nicht gefunden"));
    QCOMPARE(loadTextureDictionary(folder.path()).error, QStringLiteral("keine gewöhnliche Datei"));
}

void TestTxd::findsTheDictionaryBesideTheDataFolder_data()
{
    // The paths in `folders`, `files` and `particleFile` are relative to a fresh game folder. An
    // empty `found` means the search must fail with `reason`; otherwise `reason` is empty.
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("particleFile");
    QTest::addColumn<QString>("found"); // relative to the game folder
    QTest::addColumn<QString>("reason");

    QTest::newRow("as the game installs it") << QStringList{"data", "models"} << QStringList{"models/particle.txd"}
                                             << "data/particle.cfg" << "models/particle.txd" << QString();
    QTest::newRow("other letter cases") << QStringList{"Data", "MODELS"} << QStringList{"MODELS/Particle.TXD"}
                                        << "Data/particle.cfg" << "MODELS/Particle.TXD" << QString();
    // Windows drops the dots at a name's end: a folder made there as `data.` is `data`.
    QTest::newRow("data. as Windows spells it") << QStringList{"data.", "models"} << QStringList{"models/particle.txd"}
                                                << "data./particle.cfg" << "models/particle.txd" << QString();
    QTest::newRow("a copy of the particle file in data")
        << QStringList{"data", "models"} << QStringList{"models/particle.txd"} << "data/particle-test.cfg"
        << "models/particle.txd" << QString();
    QTest::newRow("not in a data folder") << QStringList{"mods", "models"} << QStringList{"models/particle.txd"}
                                          << "mods/particle.cfg" << QString()
                                          << "Partikeldatei nicht im Ordner data eines Spiels";
    QTest::newRow("no models folder") << QStringList{"data"} << QStringList{} << "data/particle.cfg" << QString()
                                      << "kein Ordner models neben dem Ordner data";
    QTest::newRow("models holds no dictionary")
        << QStringList{"data", "Models"} << QStringList{"Models/generic.txd"} << "data/particle.cfg" << QString()
        << "keine particle.txd im Ordner Models";
    // The folder models exists and holds an entry of the right name, but a folder cannot be the
    // dictionary. The search has to look at the kind of the entry, not only at its name.
    QTest::newRow("a folder named like the dictionary")
        << QStringList{"data", "models", "models/particle.txd"} << QStringList{} << "data/particle.cfg"
        << QString() << "keine particle.txd im Ordner models";
    // The reverse case: the entry models exists but is a file, and counts as no models folder at
    // all.
    QTest::newRow("models is a file") << QStringList{"data"} << QStringList{"models"} << "data/particle.cfg"
                                      << QString() << "kein Ordner models neben dem Ordner data";
}

void TestTxd::findsTheDictionaryBesideTheDataFolder()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(QString, particleFile);
    QFETCH(QString, found);
    QFETCH(QString, reason);

    QTemporaryDir game;
    QVERIFY(game.isValid());
    // Folders come first, as the files are written into them. mkpath also makes missing parents,
    // such as models for models/particle.txd.
    for (const QString &folder : folders)
        QVERIFY(QDir(game.path()).mkpath(folder));
    for (const QString &file : files)
        QVERIFY(writeFile(game.filePath(file), "txd"));
    QVERIFY(writeFile(game.filePath(particleFile), "SPARK\r\n"));

    const DictionaryLocation location = findParticleDictionary(game.filePath(particleFile));
    QCOMPARE(location.reason, reason);
    // The path must carry the spelling found on disk, such as MODELS/Particle.TXD, and not the one
    // searched for.
    QCOMPARE(location.path, found.isEmpty() ? QString() : game.filePath(found));
    for (const QString &file : files)
        QCOMPARE(readAll(game.filePath(file)), QByteArray("txd"));
}

void TestTxd::exactSpellingWinsWhereItHoldsTheDictionary()
{
    QTemporaryDir game;
    QVERIFY(game.isValid());
    QVERIFY(QDir(game.path()).mkpath("data"));
    QVERIFY(QDir(game.path()).mkpath("MODELS"));
    // Where case is ignored, mkdir fails because MODELS already answers to models. The two folders
    // this test compares cannot exist side by side there, so it is skipped.
    if (!QDir(game.path()).mkdir("models") || !QDir(game.path()).exists("MODELS/"))
        QSKIP("This file system ignores the case of names");
    // Three candidates: one with the wrong folder case, one with the wrong file case, one exact.
    // The exact spelling must win at both steps, whatever order the file system lists them in.
    QVERIFY(writeFile(game.filePath("MODELS/particle.txd"), "upper"));
    QVERIFY(writeFile(game.filePath("models/PARTICLE.TXD"), "lower"));
    QVERIFY(writeFile(game.filePath("models/particle.txd"), "exact"));
    QCOMPARE(findParticleDictionary(game.filePath("data/particle.cfg")).path, game.filePath("models/particle.txd"));

    // An empty `models` beside the `MODELS` that holds the dictionary does not hide it.
    QVERIFY(QFile::remove(game.filePath("models/particle.txd")) && QFile::remove(game.filePath("models/PARTICLE.TXD")));
    QCOMPARE(findParticleDictionary(game.filePath("data/particle.cfg")).path, game.filePath("MODELS/particle.txd"));
}

void TestTxd::blocksMatchAnIndependentDecoder()
{
#ifdef MORVELLA_HAVE_SQUISH
    // The fixed seed gives the same blocks on every run, so a failure can be repeated.
    QRandomGenerator random(28);
    for (int round = 0; round < 20000; ++round) {
        uint8_t block[kDxt3BlockBytes];
        random.fillRange(reinterpret_cast<uint32_t *>(block), sizeof block / 4);
        // Equal colours, the three-colour case that random words seldom meet.
        if (round % 8 == 0) {
            // Bytes 8 to 11 hold the two colours of a DXT3 or DXT5 block, bytes 0 to 3 those of
            // the same data read as DXT1. Copying the first colour over the second in both places
            // covers both readings.
            block[8 + 2] = block[8];
            block[8 + 3] = block[8 + 1];
            block[2] = block[0];
            block[3] = block[1];
        }
        uint8_t ours[64];
        uint8_t theirs[64];
        decodeDxt1Block(block, true, ours);
        squish::Decompress(theirs, block, squish::kDxt1);
        QVERIFY2(std::equal(ours, ours + 64, theirs), QByteArray(reinterpret_cast<char *>(block), 8).toHex());
        // Without alpha only the fourth byte of a pixel may change. `theirs` still holds the DXT1
        // result from above, so setting its alpha to 255 gives the expected value; this has to
        // happen before the DXT3 call overwrites it.
        decodeDxt1Block(block, false, ours);
        for (int pixel = 0; pixel < 16; ++pixel)
            theirs[4 * pixel + 3] = 255;
        QVERIFY2(std::equal(ours, ours + 64, theirs), QByteArray(reinterpret_cast<char *>(block), 8).toHex());
        decodeDxt3Block(block, ours);
        squish::Decompress(theirs, block, squish::kDxt3);
        QVERIFY2(std::equal(ours, ours + 64, theirs), QByteArray(reinterpret_cast<char *>(block), 16).toHex());
        // Half the alpha pairs in each order: six steps where the first is not above the second.
        if ((round % 2 == 0) == (block[0] > block[1]))
            std::swap(block[0], block[1]);
        // After the swap, even rounds have the first alpha not above the second (six steps) and
        // odd rounds have it above (eight steps), unless the two are equal. In round 3 with 10 and
        // 200, both sides of the condition are false, so they are swapped to 200 and 10.
        decodeDxt5Block(block, ours);
        squish::Decompress(theirs, block, squish::kDxt5);
        QVERIFY2(std::equal(ours, ours + 64, theirs), QByteArray(reinterpret_cast<char *>(block), 16).toHex());
    }
#else
    // Reported as skipped rather than passed, so a build without the library does not look as if
    // the comparison had been made.
    QSKIP("Built without libsquish, the independent S3TC decoder");
#endif
}

// Runs the tests with a QCoreApplication, so no display is needed. The class with Q_OBJECT is
// defined in this source file and not in a header, so moc's output has to be included below, after
// the class.
QTEST_GUILESS_MAIN(TestTxd)
#include "tst_txd.moc"
