/*
 * Converts doubles to text and back, in a display form with a decimal comma and a data form with a
 * decimal point. The parsers all end in parseNumber, whose flag decides whether a point is
 * accepted beside the comma. The writers all start from formatDisplayTo, and the data form only
 * swaps its comma for a point. The writers that take a buffer need room for kMaxNumberText
 * characters, add no terminating zero and return the end of the text.
 */
#include "numberforms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace morvella {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSign(char c)
{
    return c == '-' || c == '+';
}

// Checks the whole text against its own grammar before converting, so anything left over, such as
// a unit or an inner space, gives nullopt. Outer spaces are dropped, and a number needs at least
// one digit before any exponent.
std::optional<double> parseNumber(std::string_view s, bool pointToo)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);

    size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && isSign(s[0]))
        ++i;
    const size_t unsignedBegin = i;

    // The decimal exponent of the first non-zero digit tells an overflow from
    // an underflow when std::from_chars reports a value out of range.
    size_t separatorAt = std::string_view::npos;
    long long digits = 0;
    long long integerDigits = 0;
    long long firstNonZero = -1;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (isDigit(c)) {
            if (c != '0' && firstNonZero < 0)
                firstNonZero = digits;
            ++digits;
            if (separatorAt == std::string_view::npos)
                ++integerDigits;
        } else if (separatorAt == std::string_view::npos && (c == ',' || (pointToo && c == '.'))) {
            // Only the first separator is taken; a second one ends the scan and the text is
            // refused, as with "1.234,5".
            separatorAt = i;
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;

    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        const bool negativeExponent = i < s.size() && s[i] == '-';
        if (i < s.size() && isSign(s[i]))
            ++i;
        if (i == s.size() || !isDigit(s[i]))
            return std::nullopt;
        // The cap keeps a long run of exponent digits from overflowing the integer, and is still
        // far beyond any double's range.
        for (; i < s.size() && isDigit(s[i]); ++i)
            exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000LL);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != s.size())
        return std::nullopt;

    // std::from_chars takes no "+" and only "." as separator.
    char small[64];
    std::string large;
    const size_t length = s.size() - unsignedBegin;
    char *buffer = small;
    if (length > sizeof small) {
        large.resize(length);
        buffer = large.data();
    }
    for (size_t k = unsignedBegin; k < s.size(); ++k)
        buffer[k - unsignedBegin] = k == separatorAt ? '.' : s[k];

    double value = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + length, value);
    if (error == std::errc::result_out_of_range) {
        // For "12e400" this is 2 - 1 - 0 + 400 = 401, an overflow, which is refused; for
        // "0,05e-400" it is 1 - 1 - 2 - 400 = -402, an underflow, which becomes zero.
        const long long magnitude = integerDigits - 1 - firstNonZero + exponent;
        if (magnitude >= 0)
            return std::nullopt;
        value = 0;
    } else if (error != std::errc{} || end != buffer + length) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace

char *formatDisplayTo(char *out, double value)
{
    if (value == 0) { // -0 too: it is not shown as negative
        *out = '0';
        return out + 1;
    }
    // Rounded to 15 digits, the largest doubles would read back as an
    // overflow; they are shown as the largest 15-digit number a double holds.
    constexpr double kLargest15Digits = 1.79769313486231e308;
    // Infinities are caught here as well and keep their sign.
    if (std::abs(value) > kLargest15Digits)
        value = std::copysign(kLargest15Digits, value);
    // General format drops trailing zeros and turns to an exponent for large and small values: 0.1
    // + 0.2 gives "0,3", 1e15 gives "1E+15".
    char *const end = std::to_chars(out, out + kMaxNumberText, value, std::chars_format::general, 15).ptr;
    for (char *c = out; c != end; ++c) {
        if (*c == '.')
            *c = ',';
        else if (*c == 'e')
            *c = 'E';
    }
    return end;
}

QString formatDisplay(double value)
{
    char text[kMaxNumberText];
    return QString::fromLatin1(text, formatDisplayTo(text, value) - text);
}

char *setdataTo(char *out, double value)
{
    char *const end = formatDisplayTo(out, value);
    // The text has no digit grouping, so its only comma is the decimal one.
    std::replace(out, end, ',', '.');
    return end;
}

QByteArray setdata(double value)
{
    char text[kMaxNumberText];
    return QByteArray(text, setdataTo(text, value) - text);
}

std::optional<double> parseDisplay(std::string_view text)
{
    return parseNumber(text, false);
}

std::optional<double> parseDisplay(QStringView text)
{
    char small[64];
    std::string large;
    char *buffer = small;
    if (text.size() > qsizetype(sizeof small)) {
        large.resize(size_t(text.size()));
        buffer = large.data();
    }
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        // Checked before narrowing, since U+0131 cut to one byte would pass as the digit 1.
        if (c > 0x7f)
            return std::nullopt; // no number has such a character
        buffer[k] = char(c);
    }
    return parseNumber(std::string_view(buffer, size_t(text.size())), false);
}

std::optional<double> parseFileToken(std::string_view token)
{
    // Takes both "1.5" and "1,5", where parseDisplay refuses the first.
    return parseNumber(token, true);
}

} // namespace morvella
