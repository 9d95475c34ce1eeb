#include "numberforms.h"

#include <QTest>

#include <clocale>
#include <limits>

using namespace morvella;

class TestNumberForms : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void parse_data();
    void parse();
    void parseRejects_data();
    void parseRejects();
    void fileToken_data();
    void fileToken();
    void parseIgnoresTheProcessLocale();
};

void TestNumberForms::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("255") << 255.0 << "255" << QByteArray("255");
    QTest::newRow("0") << 0.0 << "0" << QByteArray("0");
    QTest::newRow("minus zero") << -0.0 << "0" << QByteArray("0");
    QTest::newRow("0.5") << 0.5 << "0,5" << QByteArray("0.5");
    QTest::newRow("0.05") << 0.05 << "0,05" << QByteArray("0.05");
    QTest::newRow("-9.81") << -9.81 << "-9,81" << QByteArray("-9.81");
    QTest::newRow("-255") << -255.0 << "-255" << QByteArray("-255");
    QTest::newRow("0.0001") << 0.0001 << "0,0001" << QByteArray("0.0001");
    QTest::newRow("0.00001") << 0.00001 << "1E-05" << QByteArray("1E-05");
    QTest::newRow("-0.000025") << -0.000025 << "-2,5E-05" << QByteArray("-2.5E-05");
    QTest::newRow("1e14") << 1e14 << "100000000000000" << QByteArray("100000000000000");
    QTest::newRow("1e15") << 1e15 << "1E+15" << QByteArray("1E+15");
    QTest::newRow("1e100") << 1e100 << "1E+100" << QByteArray("1E+100");
    QTest::newRow("0.1+0.2 rounds to 15 digits") << 0.1 + 0.2 << "0,3" << QByteArray("0.3");
    QTest::newRow("1/3") << 1.0 / 3 << "0,333333333333333" << QByteArray("0.333333333333333");
    QTest::newRow("large") << 123456789012345678.0 << "1,23456789012346E+17" << QByteArray("1.23456789012346E+17");
    QTest::newRow("smallest") << std::numeric_limits<double>::denorm_min() << "4,94065645841247E-324"
                              << QByteArray("4.94065645841247E-324");
    QTest::newRow("largest") << std::numeric_limits<double>::max() << "1,79769313486231E+308"
                             << QByteArray("1.79769313486231E+308");
    QTest::newRow("most negative") << -std::numeric_limits<double>::max() << "-1,79769313486231E+308"
                                   << QByteArray("-1.79769313486231E+308");
}

void TestNumberForms::format()
{
    QFETCH(double, value);
    QFETCH(QString, display);
    QFETCH(QByteArray, file);

    QCOMPARE(formatDisplay(value), display);
    QCOMPARE(setdata(value), file);
    // What the fields show reads back as what they showed.
    const auto parsed = parseDisplay(QStringView(display));
    QVERIFY(parsed);
    QCOMPARE(formatDisplay(*parsed), display);
}

void TestNumberForms::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("integer") << "255" << 255.0;
    QTest::newRow("decimal comma") << "1,5" << 1.5;
    QTest::newRow("surrounding spaces") << "  -9,81 " << -9.81;
    QTest::newRow("plus sign") << "+3" << 3.0;
    QTest::newRow("trailing comma") << "1," << 1.0;
    QTest::newRow("leading comma") << ",5" << 0.5;
    QTest::newRow("negative leading comma") << "-,5" << -0.5;
    QTest::newRow("exponent") << "1E3" << 1000.0;
    QTest::newRow("lower-case exponent") << "1,5e-2" << 0.015;
    QTest::newRow("signed exponent") << "1E+15" << 1e15;
    QTest::newRow("leading zeros") << "000123" << 123.0;
    QTest::newRow("too small becomes zero") << "1E-400" << 0.0;
    QTest::newRow("long fraction") << "0,1000000000000000000000000000000000000000000000000000000000000000000001" << 0.1;
}

void TestNumberForms::parse()
{
    QFETCH(QString, text);
    QFETCH(double, value);

    const auto parsed = parseDisplay(QStringView(text));
    QVERIFY(parsed);
    QCOMPARE(*parsed, value);
    QCOMPARE(parseDisplay(text.toStdString()), parsed);
}

void TestNumberForms::parseRejects_data()
{
    QTest::addColumn<QString>("text");

    for (const char *text : {"", " ", "-", "+", ",", "-,", "abc", "x1", "1x", "inf", "-inf", "nan", "infinity",
                             "0x10", "1,2,3", "1,5,", "1.5", "1e", "1e+", "E5", "--1", "+-1", "1 2", "1e400",
                             "-1E400", "1\t"})
        QTest::newRow(text) << QString::fromLatin1(text);
    QTest::newRow("non-ASCII digit") << QStringLiteral("\u0661");
    QTest::newRow("overflow without exponent") << QString(400, QLatin1Char('9'));
}

void TestNumberForms::parseRejects()
{
    QFETCH(QString, text);
    QVERIFY(!parseDisplay(QStringView(text)));
}

void TestNumberForms::fileToken_data()
{
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    QTest::newRow("1.000") << QByteArray("1.000") << true << 1.0;
    QTest::newRow("point") << QByteArray("0.5") << true << 0.5;
    QTest::newRow("comma") << QByteArray("0,5") << true << 0.5;
    QTest::newRow("negative") << QByteArray("-255") << true << -255.0;
    QTest::newRow("exponent") << QByteArray("1E-05") << true << 0.00001;
    QTest::newRow("letters") << QByteArray("abc") << false << 0.0;
    QTest::newRow("point and comma") << QByteArray("1.2,3") << false << 0.0;
    QTest::newRow("two points") << QByteArray("1.2.3") << false << 0.0;
    QTest::newRow("nan") << QByteArray("nan") << false << 0.0;
}

void TestNumberForms::fileToken()
{
    QFETCH(QByteArray, token);
    QFETCH(bool, ok);
    QFETCH(double, value);

    const auto parsed = parseFileToken(token.toStdString());
    QCOMPARE(bool(parsed), ok);
    if (ok)
        QCOMPARE(*parsed, value);
}

void TestNumberForms::parseIgnoresTheProcessLocale()
{
    // A German LC_NUMERIC makes strtod stop at the point and printf write a comma.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        QSKIP("no German locale installed");
    const auto parsed = parseFileToken("2.5");
    const QByteArray written = setdata(2.5);
    std::setlocale(LC_ALL, "C");
    QVERIFY(parsed);
    QCOMPARE(*parsed, 2.5);
    QCOMPARE(written, QByteArray("2.5"));
}

QTEST_GUILESS_MAIN(TestNumberForms)
#include "tst_numberforms.moc"
