#include "targets.h"

#include "numberforms.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace morvella::fuzz {

namespace {

bool identical(std::optional<double> a, std::optional<double> b)
{
    return a.has_value() == b.has_value() && (!a || std::bit_cast<uint64_t>(*a) == std::bit_cast<uint64_t>(*b));
}

// Significant digits of the shortest text that reads back as the value.
int significantDigits(double value)
{
    char text[32];
    char *end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    return int(std::count_if(text, std::find(text, end, 'e'), [](char c) { return c >= '0' && c <= '9'; }));
}

void checkFormat(double value)
{
    char display[kMaxNumberText];
    const char *displayEnd = formatDisplayTo(display, value);
    const auto back = parseDisplay(std::string_view(display, size_t(displayEnd - display)));
    check(back.has_value(), "format made text that parse rejects");
    if (significantDigits(value) <= 15)
        check(*back == value, "parse(format(v)) is not v");

    char file[kMaxNumberText];
    const char *fileEnd = setdataTo(file, value);
    check(identical(parseFileToken(std::string_view(file, size_t(fileEnd - file))), back),
          "the file form reads other than the display form");
}

// NaN is shown as 0, an infinity as the largest 15-digit number of its sign:
// texts that fit the buffer (AddressSanitizer sees any byte past it) and read back.
void checkNonFinite(double value)
{
    char display[kMaxNumberText];
    const char *displayEnd = formatDisplayTo(display, value);
    const auto back = parseDisplay(std::string_view(display, size_t(displayEnd - display)));
    check(back.has_value() && std::isfinite(*back), "a value that is not finite is shown as text that does not read back");
    check(std::isnan(value) ? *back == 0 : std::signbit(*back) == std::signbit(value),
          "a value that is not finite is shown as another number than 0 or the largest of its sign");

    char file[kMaxNumberText];
    const char *fileEnd = setdataTo(file, value);
    check(identical(parseFileToken(std::string_view(file, size_t(fileEnd - file))), back),
          "the file form reads other than the display form");
}

} // namespace

void numberForms(const uint8_t *data, size_t size)
{
    // The input as text: whatever parses is a finite double, a file token
    // reads as its display text with "," for ".", and the field's text reads
    // as the same bytes do.
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto display = parseDisplay(text);
    check(!display || std::isfinite(*display), "parse gave a value that is not finite");
    std::string withCommas(text);
    std::replace(withCommas.begin(), withCommas.end(), '.', ',');
    check(identical(parseFileToken(text), parseDisplay(withCommas)), "a file token reads other than its display text");
    const QString field = QString::fromLatin1(text.data(), qsizetype(text.size()));
    check(identical(parseDisplay(QStringView(field)), display), "a field's text reads other than its bytes");
    // What the user types takes a point as a file token does, and drops the
    // tabs and line ends that a paste from a spreadsheet brings along; a
    // number's start is no number yet.
    std::string_view typed = text;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!typed.empty() && blank(typed.front()))
        typed.remove_prefix(1);
    while (!typed.empty() && blank(typed.back()))
        typed.remove_suffix(1);
    check(identical(parseFieldText(QStringView(field)), parseFileToken(typed)),
          "a typed point reads other than the file's");
    check(!isNumberStart(QStringView(field)) || !parseFieldText(QStringView(field)), "a number's start is a number");

    // The first eight bytes as a double: any one, NaN and the infinities too,
    // and a finite one cut to 1 to 15 significant digits, as a user types them
    // or a file holds them.
    if (size < sizeof(double))
        return;
    double value;
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value)) {
        checkNonFinite(value);
        return;
    }
    checkFormat(value);

    const int digits = size > sizeof value ? 1 + data[sizeof value] % 15 : 15;
    char cut[32];
    const char *cutEnd = std::to_chars(cut, cut + sizeof cut, value, std::chars_format::scientific, digits - 1).ptr;
    double shorter = 0;
    if (std::from_chars(cut, cutEnd, shorter).ec == std::errc{})
        checkFormat(shorter);
}

} // namespace morvella::fuzz
