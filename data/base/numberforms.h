#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

// The two text forms of a value. The display form is what the fields show and
// take: German convention, decimal comma, no grouping. The file form is the
// display form with every comma turned into a point, as the game reads it.
//
// Nothing here goes through the process locale: Qt sets the C locale from the
// environment, and a German LC_NUMERIC would change what strtod or printf do.
namespace morvella {

// Longest text formatDisplayTo can produce, e.g. "-1,23456789012345E-308".
inline constexpr int kMaxNumberText = 32;

// Display form: the shortest text with at most 15 significant digits,
// exponent form "1E-05" / "1E+15" for very small and very large magnitudes.
// NaN is shown as "0", the infinities as the largest 15-digit numbers.
// Writes at most kMaxNumberText characters and returns the end.
char *formatDisplayTo(char *out, double value);
QString formatDisplay(double value);

// The file form of a value, made from the display form by exchanging the separator.
char *setdataTo(char *out, double value);
QByteArray setdata(double value);

// Display text to value: optional surrounding spaces, optional sign, digits with
// at most one "," (which may stand first or last: "1," and ",5" are numbers, so
// "1,5" can be typed one key at a time), optional exponent "E"/"e" with an
// optionally signed integer. Fails on anything else, and on values beyond the
// range of a double; values too small for a double become zero.
std::optional<double> parseDisplay(std::string_view text);
std::optional<double> parseDisplay(QStringView text);

// What a field takes from its user: display text in which "." stands for ","
// as well, since the particle file writes its numbers with a point, with
// blanks, tabs and line ends around it, as a pasted value brings them.
std::optional<double> parseFieldText(QStringView text);

// Whether `text` is what a number passes through on its way in, key by key,
// before its first digit: a sign, a separator or both ("-", "+", ",", "-,",
// "."), with blanks, tabs or line ends around them. It is no number yet, and
// no mistake either.
bool isNumberStart(QStringView text);

// A number token of the particle file: as display text, where "." stands for ",".
std::optional<double> parseFileToken(std::string_view token);

// Reads the token that starts at `p` and ends at the next space or tab or at
// `end`, as parseFileToken does, and moves `p` to the token's end.
std::optional<double> takeFileToken(const char *&p, const char *end);

} // namespace morvella
