/*
 * Checks the number forms of numberforms.h in both directions: doubles are written as display text
 * with a comma and as file text with a point, and texts are read back or refused. Table rows pin
 * chosen cases, while large generated sets are compared with an independent 15-digit reference
 * built on std::to_chars. Reading is tested separately for display text, file tokens and field
 * input, since they accept different separators and white space. Further tests cover a German
 * process locale, NaN, the infinities and the limit on bytes written.
 */
#include "numberforms.h"

#include <QTest>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace morvella;

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills the table
// for the slot of the same name without that ending, which then runs once per row, so both names
// have to change together. A failed QVERIFY or QCOMPARE returns from the slot at once, ending only
// the current row.
class TestNumberForms : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void formsOverManyValues_data();
    void formsOverManyValues();
    void parse_data();
    void parse();
    void parseRejects_data();
    void parseRejects();
    void fileToken_data();
    void fileToken();
    void fieldText_data();
    void fieldText();
    void parseIgnoresTheProcessLocale();
    void nonFiniteValues_data();
    void nonFiniteValues();
};

void TestNumberForms::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("display");
    // Streamed values have to match the column types in order. A bare literal is turned into a
    // QString, so the file text needs an explicit QByteArray.
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("255") << 255.0 << "255" << QByteArray("255");
    QTest::newRow("0") << 0.0 << "0" << QByteArray("0");
    // Negative zero loses its sign in both forms.
    QTest::newRow("minus zero") << -0.0 << "0" << QByteArray("0");
    QTest::newRow("0.5") << 0.5 << "0,5" << QByteArray("0.5");
    QTest::newRow("0.05") << 0.05 << "0,05" << QByteArray("0.05");
    QTest::newRow("-9.81") << -9.81 << "-9,81" << QByteArray("-9.81");
    QTest::newRow("-255") << -255.0 << "-255" << QByteArray("-255");
    // Fixed layout holds for decimal exponents from -4 to 14. So 0.0001 stays fixed and 0.00001
    // becomes 1E-05, with at least two exponent digits; likewise 1e14 has 15 digits and stays
    // fixed, while 1e15 would need 16.
    QTest::newRow("0.0001") << 0.0001 << "0,0001" << QByteArray("0.0001");
    QTest::newRow("0.00001") << 0.00001 << "1E-05" << QByteArray("1E-05");
    QTest::newRow("-0.000025") << -0.000025 << "-2,5E-05" << QByteArray("-2.5E-05");
    QTest::newRow("1e14") << 1e14 << "100000000000000" << QByteArray("100000000000000");
    QTest::newRow("1e15") << 1e15 << "1E+15" << QByteArray("1E+15");
    QTest::newRow("1e100") << 1e100 << "1E+100" << QByteArray("1E+100");
    QTest::newRow("0.1+0.2 rounds to 15 digits") << 0.1 + 0.2 << "0,3" << QByteArray("0.3");
    QTest::newRow("1/3") << 1.0 / 3 << "0,333333333333333" << QByteArray("0.333333333333333");
    QTest::newRow("large") << 123456789012345678.0 << "1,23456789012346E+17" << QByteArray("1.23456789012346E+17");
    // The shortest text that identifies this value is 5E-324, but the forms promise 15 significant
    // digits, so the longer text is expected.
    QTest::newRow("smallest") << std::numeric_limits<double>::denorm_min() << "4,94065645841247E-324"
                              << QByteArray("4.94065645841247E-324");
    // The largest double is about 1.7976931348623157E+308. Rounding to 15 digits would end in 232,
    // which lies above the double range and could not be read back, so the expected text ends in
    // 231.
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
    // Texts are compared, not values, because 15 digits can lose the last bits: 0.1 + 0.2 is shown
    // as 0,3 and reads back as 0.3, a different double with the same text.
    QCOMPARE(formatDisplay(*parsed), display);
}

// The display form as its definition gives it: 15 significant digits in the
// general form, without the shortcut through the shortest digits.
static QByteArray fifteenDigits(double value, char separator)
{
    // Catches -0.0 too, since it compares equal to 0; std::to_chars would otherwise write -0.
    if (value == 0)
        return "0";
    // The largest 15-digit decimal that is still a finite double. Clamping to it keeps the
    // reference readable for the top few doubles and for infinity, and copysign keeps the sign.
    constexpr double kLargest15Digits = 1.79769313486231e308;
    if (std::abs(value) > kLargest15Digits)
        value = std::copysign(kLargest15Digits, value);
    char text[kMaxNumberText];
    // std::to_chars writes no terminating zero, so the length comes from the returned end pointer.
    // It ignores the locale and drops trailing zeros in the general form.
    const char *const end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15).ptr;
    QByteArray result(text, end - text);
    result.replace('.', separator).replace('e', 'E');
    return result;
}

void TestNumberForms::formsOverManyValues_data()
{
    QTest::addColumn<QList<double>>("values");
    // The fixed seed repeats the same draws on every run of a build, so a failure can be
    // reproduced. The sets share this generator, so changing the draws of one shifts the values of
    // those after it.
    std::mt19937_64 random(7);
    // Adds a value with its direct neighbours, where a rounding or layout decision may flip. For a
    // nonzero value one neighbour appears twice, which does no harm; at zero the neighbours are
    // the smallest doubles of either sign.
    const auto around = [](QList<double> &values, double value) {
        values << value << std::nextafter(value, 0.0) << std::nextafter(value, HUGE_VAL)
               << std::nextafter(value, -HUGE_VAL);
    };

    QList<double> bits;
    // Random bits reach every exponent equally, unlike a uniform range of values. NaN and infinity
    // patterns are skipped and drawn again, so the set still reaches its full size.
    while (bits.size() < 300'000) {
        const uint64_t pattern = random();
        double value;
        std::memcpy(&value, &pattern, sizeof value);
        if (std::isfinite(value))
            bits << value;
    }
    QTest::newRow("random bit patterns") << bits;

    // Decimals of 1 to 17 digits at every magnitude: those of up to 15 digits
    // take the shortcut, the rest show how it hands over.
    QList<double> decimals;
    for (int k = 0; k < 300'000; ++k) {
        const int digits = 1 + int(random() % 17);
        std::string text;
        for (int d = 0; d < digits; ++d)
            text += char('0' + random() % 10);
        // Exponents run from -330 to 309, past both ends of the double range. Digits 123 with
        // exponent 5 give 123e5.
        text += 'e' + std::to_string(int(random() % 640) - 330);
        // std::from_chars leaves its target unchanged when the result is out of range, so such a
        // decimal enters the set as zero.
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        decimals << (random() % 2 ? -value : value);
    }
    QTest::newRow("decimals") << decimals;

    QList<double> typed; // as people type them: few digits, small exponents
    // Whole numbers from -1000000 to 1000000 are divided by a power of ten from 1 to 10000000, so
    // 12345 with exponent 2 becomes 123.45.
    for (int k = 0; k < 100'000; ++k)
        typed << double(int64_t(random() % 2'000'001) - 1'000'000) / std::pow(10.0, double(random() % 8));
    QTest::newRow("typed") << typed;

    QList<double> edges;
    // The lowest powers underflow to zero, which brings zero and its neighbours into the set.
    for (int exponent = -325; exponent <= 308; ++exponent)
        around(edges, std::pow(10.0, exponent));
    // Where the layout switches between fixed and exponent form.
    for (const double value : {0.0001, 0.00009999999999999999, 0.000099999999999999995, 999999999999999.0,
                               999999999999999.4, 999999999999999.5, 1e15, 123456789012345.0, 0.5, 1.0 / 3})
        around(edges, value);
    around(edges, std::numeric_limits<double>::min());
    around(edges, std::numeric_limits<double>::denorm_min());
    // The upper neighbour of the largest double is infinity, so this set also exercises the clamp.
    around(edges, std::numeric_limits<double>::max());
    around(edges, 1.79769313486231e308);
    // Powers of two from -496 to 496 in steps of 16. Below a power of two the doubles lie twice as
    // close as above it, an uneven gap that digit generation has to handle.
    for (int k = 1; k < 64; ++k)
        around(edges, std::ldexp(1.0, k * 16 - 512));
    for (int k = 0; k < 2000; ++k)
        edges << double(k) << -double(k) << double(k) / 1000;
    QTest::newRow("edges") << edges;
}

// The display form takes a shortcut through the shortest digits; it must give
// the 15-digit form byte for byte. Both forms read back as std::from_chars
// reads the file form, whichever way the parse takes.
void TestNumberForms::formsOverManyValues()
{
    QFETCH(QList<double>, values);
    for (const double value : values) {
        char text[kMaxNumberText];
        // The QByteArray copies the display text before the next call overwrites the shared
        // buffer. The writers return the end of the text, which gives its length.
        const QByteArray display(text, formatDisplayTo(text, value) - text);
        const QByteArray file(text, setdataTo(text, value) - text);
        double expected = 0;
        std::from_chars(file.data(), file.data() + file.size(), expected);
        const auto fromDisplay = parseDisplay(display.toStdString());
        const auto fromFile = parseFileToken(file.toStdString());
        // An exact comparison, which an empty optional fails too. The Qt checks run only after a
        // mismatch, which spares their cost for hundreds of thousands of values and still reports
        // both sides.
        if (display != fifteenDigits(value, ',') || file != fifteenDigits(value, '.') || fromDisplay != expected
            || fromFile != expected) {
            // Seventeen significant digits identify a double uniquely, so the logged value can be
            // turned into a row of its own.
            qWarning("value %.17g", value);
            QCOMPARE(display, fifteenDigits(value, ','));
            QCOMPARE(file, fifteenDigits(value, '.'));
            QCOMPARE(fromDisplay, std::optional<double>(expected));
            QCOMPARE(fromFile, std::optional<double>(expected));
        }
    }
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
    // Underflow is accepted as zero, whereas overflow is refused in parseRejects.
    QTest::newRow("too small becomes zero") << "1E-400" << 0.0;
    // The final digit is far too small to move the result away from the double nearest to 0.1.
    QTest::newRow("long fraction") << "0,1000000000000000000000000000000000000000000000000000000000000000000001" << 0.1;
}

void TestNumberForms::parse()
{
    QFETCH(QString, text);
    QFETCH(double, value);

    const auto parsed = parseDisplay(QStringView(text));
    QVERIFY(parsed);
    // QCOMPARE on doubles allows a small relative difference. The next check compares optionals,
    // so the UTF-16 and the narrow-text parse have to agree exactly.
    QCOMPARE(*parsed, value);
    QCOMPARE(parseDisplay(text.toStdString()), parsed);
}

void TestNumberForms::parseRejects_data()
{
    QTest::addColumn<QString>("text");

    // Several of these would pass a C parser: strtod takes inf, nan and 0x10, and reads 1x as 1 by
    // stopping early. The whole text has to be a decimal number. Display text also refuses the
    // point and the tab, both of which parseFieldText accepts.
    for (const char *text : {"", " ", "-", "+", ",", "-,", "abc", "x1", "1x", "inf", "-inf", "nan", "infinity",
                             "0x10", "1,2,3", "1,5,", "1.5", "1e", "1e+", "E5", "--1", "+-1", "1 2", "1e400",
                             "-1E400", "1\t"})
        QTest::newRow(text) << QString::fromLatin1(text);
    // An Arabic-Indic one, which Unicode classes as a digit, so a test such as QChar::isDigit
    // would let it through.
    QTest::newRow("non-ASCII digit") << QStringLiteral("\u0661");
    // Four hundred nines are about 1e400. Overflow has to be noticed from the magnitude, as there
    // is no exponent to look at.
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
    // File tokens may use either separator, but only one in a token, so 1.2,3 is refused.
    QTest::newRow("comma") << QByteArray("0,5") << true << 0.5;
    QTest::newRow("negative") << QByteArray("-255") << true << -255.0;
    QTest::newRow("exponent") << QByteArray("1E-05") << true << 0.00001;
    QTest::newRow("letters") << QByteArray("abc") << false << 0.0;
    QTest::newRow("point and comma") << QByteArray("1.2,3") << false << 0.0;
    QTest::newRow("two points") << QByteArray("1.2.3") << false << 0.0;
    QTest::newRow("nan") << QByteArray("nan") << false << 0.0;
    QTest::newRow("leading point") << QByteArray("-.5") << true << -0.5;
    QTest::newRow("trailing point") << QByteArray("5.") << true << 5.0;
    QTest::newRow("plus sign") << QByteArray("+1.5") << true << 1.5;
    QTest::newRow("plus and minus") << QByteArray("+-1") << false << 0.0;
    QTest::newRow("minus inf") << QByteArray("-inf") << false << 0.0;
    QTest::newRow("hexadecimal") << QByteArray("0x1p3") << false << 0.0;
    QTest::newRow("exponent without digits") << QByteArray("1.5e") << false << 0.0;
    QTest::newRow("overflow") << QByteArray("1e400") << false << 0.0;
    // The comparison treats -0.0 and 0.0 as equal, so this row leaves the sign of the zero open.
    QTest::newRow("underflow") << QByteArray("-1e-400") << true << 0.0;
}

void TestNumberForms::fileToken()
{
    QFETCH(QByteArray, token);
    QFETCH(bool, ok);
    QFETCH(double, value);

    const auto parsed = parseFileToken(token.toStdString());
    QCOMPARE(bool(parsed), ok);
    // A refused token has no value to dereference; the 0.0 in those rows only fills the column.
    if (ok)
        QCOMPARE(*parsed, value);
}

void TestNumberForms::fieldText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("start"); // a sign or separator before the first digit

    QTest::newRow("comma") << "1,5" << true << 1.5 << false;
    QTest::newRow("point") << "1.5" << true << 1.5 << false;
    QTest::newRow("small with a point") << "0.005" << true << 0.005 << false;
    QTest::newRow("leading point") << ".5" << true << 0.5 << false;
    QTest::newRow("negative leading point") << "-.5" << true << -0.5 << false;
    QTest::newRow("trailing point") << "1." << true << 1.0 << false;
    QTest::newRow("negative") << "-255" << true << -255.0 << false;
    QTest::newRow("point exponent") << "2.5E-05" << true << 0.000025 << false;
    QTest::newRow("point and comma") << "1.2,3" << false << 0.0 << false;
    QTest::newRow("two points") << "1..5" << false << 0.0 << false;
    QTest::newRow("letters") << "abc" << false << 0.0 << false;
    QTest::newRow("empty") << "" << false << 0.0 << false;
    QTest::newRow("spaces") << "  " << false << 0.0 << false;
    QTest::newRow("two minus signs") << "--" << false << 0.0 << false;
    QTest::newRow("exponent without digits") << "1e" << false << 0.0 << false;
    QTest::newRow("non-ASCII minus") << QStringLiteral("\u2212") << false << 0.0 << false;
    // As a value pasted from a spreadsheet cell comes.
    QTest::newRow("trailing line feed") << "255\n" << true << 255.0 << false;
    QTest::newRow("trailing CR LF") << "255\r\n" << true << 255.0 << false;
    QTest::newRow("tabs around") << "\t1,5\t" << true << 1.5 << false;
    // White space is dropped at the ends only. Removing it inside would turn 25 and 5 on two lines
    // into 255.
    QTest::newRow("line end inside") << "25\n5" << false << 0.0 << false;
    QTest::newRow("tab inside") << "1\t2" << false << 0.0 << false;
    QTest::newRow("line end alone") << "\r\n" << false << 0.0 << false;
    // Not numbers yet, but typing can complete them: a 5 after -, gives -0.5. White space around
    // them is ignored. Texts that are already numbers, empty ones and 1e, which has its digit, do
    // not count as starts.
    for (const char *start : {"-", "+", ",", ".", "-,", "+.", " - ", "-\n", "\t,"})
        QTest::addRow("start \"%s\"", start) << QString::fromLatin1(start) << false << 0.0 << true;
}

void TestNumberForms::fieldText()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    QFETCH(bool, start);

    const auto parsed = parseFieldText(QStringView(text));
    QCOMPARE(bool(parsed), ok);
    if (ok)
        QCOMPARE(*parsed, value);
    QCOMPARE(isNumberStart(QStringView(text)), start);
}

void TestNumberForms::parseIgnoresTheProcessLocale()
{
    // A German LC_NUMERIC makes strtod stop at the point and printf write a comma.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        QSKIP("no German locale installed");
    const auto parsed = parseFileToken("2.5");
    const QByteArray written = setdata(2.5);
    // The locale belongs to the whole process, so it is set to C before any check. A failing check
    // returns at once and would leave the German locale to the tests that follow.
    std::setlocale(LC_ALL, "C");
    QVERIFY(parsed);
    QCOMPARE(*parsed, 2.5);
    QCOMPARE(written, QByteArray("2.5"));
}

void TestNumberForms::nonFiniteValues_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("display");

    // No field or file holds them, but a routine that formats doubles must take every one.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QByteArray("0");
    QTest::newRow("negative NaN") << -std::numeric_limits<double>::quiet_NaN() << QByteArray("0");
    QTest::newRow("signalling NaN") << std::numeric_limits<double>::signaling_NaN() << QByteArray("0");
    // Infinity is shown as the largest 15-digit number and NaN as 0, so the text is always one
    // that the parser accepts.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QByteArray("1,79769313486231E+308");
    QTest::newRow("negative infinity") << -std::numeric_limits<double>::infinity()
                                       << QByteArray("-1,79769313486231E+308");
}

void TestNumberForms::nonFiniteValues()
{
    QFETCH(double, value);
    QFETCH(QByteArray, display);

    // A guard after the room the forms may take shows any byte written past it.
    constexpr char kGuard = '#';
    for (const bool fileForm : {false, true}) {
        char text[kMaxNumberText + 16];
        // Refilled for each form, so bytes left by the first cannot hide an overrun by the second.
        std::memset(text, kGuard, sizeof text);
        const char *const end = fileForm ? setdataTo(text, value) : formatDisplayTo(text, value);
        QVERIFY(end > text && end - text <= kMaxNumberText);
        QVERIFY(std::all_of(text + kMaxNumberText, text + sizeof text, [](char c) { return c == kGuard; }));
        // The replacement works on a copy, because display is needed with its comma after the
        // loop.
        QCOMPARE(QByteArray(text, end - text), fileForm ? QByteArray(display).replace(',', '.') : display);
    }
    QCOMPARE(formatDisplay(value), QString::fromLatin1(display));
    const auto back = parseDisplay(std::string_view(display.constData(), size_t(display.size())));
    QVERIFY(back && std::isfinite(*back));
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included at the end
// because the Q_OBJECT class is declared in this source and has to be complete before it.
QTEST_GUILESS_MAIN(TestNumberForms)
#include "tst_numberforms.moc"
