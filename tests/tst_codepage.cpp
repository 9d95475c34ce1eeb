/*
 * Checks the decoding of Windows-1252 bytes to text, row by row, with no window or display needed.
 */
#include "codepage.h"

#include <QTest>

using namespace morvella;

class TestCodepage : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
};

void TestCodepage::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << QByteArray("SMOKE_1") << QStringLiteral("SMOKE_1");
    QTest::newRow("umlauts") << QByteArray("\xc4\xd6\xdc\xe4\xf6\xfc\xdf") << QStringLiteral("ÄÖÜäöüß");
    QTest::newRow("euro and quotes") << QByteArray("\x80\x84\x93\x94\x99") << QStringLiteral("€„“”™");
    // Windows-1252 assigns these five bytes no character; each must become the code point of the
    // same number, 0x81 giving U+0081, rather than a replacement character.
    QTest::newRow("unused bytes") << QByteArray("\x81\x8d\x8f\x90\x9d") << QStringLiteral("\u0081\u008d\u008f\u0090\u009d");
    // 0x9F is remapped, to U+0178; from 0xA0 on, byte and code point are equal.
    QTest::newRow("last of the block") << QByteArray("\x9f\xa0\xff") << QStringLiteral("Ÿ\u00a0ÿ");
}

void TestCodepage::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(fromWindows1252(bytes), text);
}

QTEST_GUILESS_MAIN(TestCodepage)
#include "tst_codepage.moc"
