#include "numberforms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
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

// Most numbers are plain, such as "12", "-0,5" or "1E-05": std::from_chars
// reads them once the separator is a point. Whatever it does not take whole (a
// "+", a second separator, a value beyond a double's range, text that is no
// number) is left to the full parse below, which gives the verdict on it.
std::optional<double> parsePlain(std::string_view s, bool pointToo)
{
    char text[32];
    if (s.empty() || s.size() > sizeof text)
        return std::nullopt;
    for (size_t k = 0; k < s.size(); ++k) {
        if (s[k] == '.' && !pointToo)
            return std::nullopt;
        text[k] = s[k] == ',' ? '.' : s[k];
    }
    const size_t first = text[0] == '-' ? 1 : 0;
    if (first == s.size() || !(isDigit(text[first]) || text[first] == '.'))
        return std::nullopt;
    double value = 0;
    const auto [stop, error] = std::from_chars(text, text + s.size(), value);
    if (error != std::errc{} || stop != text + s.size())
        return std::nullopt;
    return value;
}

std::optional<double> parseNumber(std::string_view s, bool pointToo)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    if (const auto value = parsePlain(s, pointToo))
        return value;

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
        const long long magnitude = integerDigits - 1 - firstNonZero + exponent;
        if (magnitude >= 0)
            return std::nullopt;
        value = 0;
    } else if (error != std::errc{} || end != buffer + length) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// Field text is UTF-16; a number is ASCII, so anything else fails at once.
std::optional<double> parseText(QStringView text, bool pointToo)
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
        if (c > 0x7f)
            return std::nullopt;
        buffer[k] = char(c);
    }
    return parseNumber(std::string_view(buffer, size_t(text.size())), pointToo);
}

// The shortest digits that read back as `value`, as std::to_chars gives them
// in scientific form ("-1.25e-05"), laid out the way to_chars lays out 15
// significant digits in general form. False when they are more than 15 digits
// or `value` is subnormal: only then can rounding to 15 digits give other digits.
//
// A normal double lies within 2^-53 of its own magnitude of those shortest
// digits, far closer than the half unit of the 15th digit, so rounding it to
// 15 digits ends on the same digits.
bool formatShortTo(char *&out, double value, char separator)
{
    if (std::abs(value) < std::numeric_limits<double>::min())
        return false;
    char text[kMaxNumberText];
    const char *const end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    const char *p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[17];
    int count = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits[count++] = *p;
    if (count > 15)
        return false;
    const char *const exponentText = p + 1; // "+05", "-308"
    int exponent = 0;
    std::from_chars(exponentText + 1, end, exponent);
    if (*exponentText == '-')
        exponent = -exponent;

    char *w = out;
    if (negative)
        *w++ = '-';
    if (exponent < -4 || exponent >= 15) {
        *w++ = digits[0];
        if (count > 1) {
            *w++ = separator;
            w = std::copy(digits + 1, digits + count, w);
        }
        *w++ = 'E';
        w = std::copy(exponentText, end, w);
    } else if (exponent < 0) {
        *w++ = '0';
        *w++ = separator;
        w = std::fill_n(w, -exponent - 1, '0');
        w = std::copy(digits, digits + count, w);
    } else {
        const int integerDigits = exponent + 1;
        w = std::copy(digits, digits + std::min(count, integerDigits), w);
        if (count > integerDigits) {
            *w++ = separator;
            w = std::copy(digits + integerDigits, digits + count, w);
        } else {
            w = std::fill_n(w, integerDigits - count, '0');
        }
    }
    out = w;
    return true;
}

// Most values are decimals of a few places, such as 0,05 or -9,81. When the
// quotient of at most 15 digits by 10^places reads back as `value`, those digits
// are its 15-digit form: integer and power of ten are exact, so the division
// rounds the decimal itself.
bool formatDecimalTo(char *&out, double value, char separator)
{
    constexpr int kMostPlaces = 6; // beyond that the shortest digits are quicker
    const double magnitude = std::abs(value);
    if (magnitude < 1e-4 || magnitude >= 1e15) // the exponent form
        return false;
    double scale = 1;
    for (int places = 1; places <= kMostPlaces; ++places) {
        scale *= 10;
        const double scaled = std::round(magnitude * scale);
        if (scaled >= 1e15)
            return false;
        if (scaled / scale != magnitude)
            continue;
        char digits[16];
        const int count = int(std::to_chars(digits, digits + sizeof digits, static_cast<long long>(scaled)).ptr - digits);
        char *w = out;
        if (value < 0)
            *w++ = '-';
        if (count > places) {
            w = std::copy(digits, digits + count - places, w);
            *w++ = separator;
            w = std::copy(digits + count - places, digits + count, w);
        } else {
            *w++ = '0';
            *w++ = separator;
            w = std::fill_n(w, places - count, '0');
            w = std::copy(digits, digits + count, w);
        }
        out = w;
        return true;
    }
    return false;
}

char *formatTo(char *out, double value, char separator)
{
    // -0 is not shown as negative. NaN is no number a field or the file can
    // hold, and no text of it reads back: it is shown as 0.
    if (value == 0 || std::isnan(value)) {
        *out = '0';
        return out + 1;
    }
    // Rounded to 15 digits, the largest doubles would read back as an
    // overflow; they, and the infinities, are shown as the largest 15-digit
    // number a double holds.
    constexpr double kLargest15Digits = 1.79769313486231e308;
    if (std::abs(value) > kLargest15Digits)
        value = std::copysign(kLargest15Digits, value);
    // Colours, frames and flags: an integer of up to 15 digits is its own 15-digit form.
    if (std::abs(value) < 1e15 && value == std::trunc(value))
        return std::to_chars(out, out + kMaxNumberText, static_cast<long long>(value)).ptr;
    if (formatDecimalTo(out, value, separator) || formatShortTo(out, value, separator))
        return out;
    char *const end = std::to_chars(out, out + kMaxNumberText, value, std::chars_format::general, 15).ptr;
    for (char *c = out; c != end; ++c) {
        if (*c == '.')
            *c = separator;
        else if (*c == 'e')
            *c = 'E';
    }
    return end;
}

} // namespace

char *formatDisplayTo(char *out, double value)
{
    return formatTo(out, value, ',');
}

QString formatDisplay(double value)
{
    char text[kMaxNumberText];
    return QString::fromLatin1(text, formatDisplayTo(text, value) - text);
}

char *setdataTo(char *out, double value)
{
    return formatTo(out, value, '.');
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
    return parseText(text, false);
}

namespace {

// A value pasted from a spreadsheet cell brings a tab or a line end along.
QStringView withoutBlanks(QStringView text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text;
}

} // namespace

std::optional<double> parseFieldText(QStringView text)
{
    return parseText(withoutBlanks(text), true);
}

bool isNumberStart(QStringView text)
{
    text = withoutBlanks(text);
    if (text.isEmpty())
        return false; // a cleared field, which is no start of anything
    if (text.front() == u'-' || text.front() == u'+')
        text = text.sliced(1);
    if (!text.isEmpty() && (text.front() == u',' || text.front() == u'.'))
        text = text.sliced(1);
    return text.isEmpty();
}

std::optional<double> parseFileToken(std::string_view token)
{
    return parseNumber(token, true);
}

std::optional<double> takeFileToken(const char *&p, const char *end)
{
    // A plain token ("12", "-0.5", "1E-05") is read where it stands, in one pass.
    const char *const first = p != end && *p == '-' ? p + 1 : p;
    if (first != end && (isDigit(*first) || *first == '.')) {
        double value = 0;
        const auto [stop, error] = std::from_chars(p, end, value);
        if (error == std::errc{} && (stop == end || *stop == ' ' || *stop == '\t')) {
            p = stop;
            return value;
        }
    }
    const char *const begin = p;
    while (p != end && *p != ' ' && *p != '\t')
        ++p;
    return parseFileToken(std::string_view(begin, size_t(p - begin)));
}

} // namespace morvella
