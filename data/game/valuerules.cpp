#include "valuerules.h"

#include "game.h"
#include "numberforms.h"

#include <cmath>

namespace morvella {

namespace {

// The mantissa of a number whose exponent is still being typed: "1E", "1e-",
// "2,5E+"; empty where `text` has no such end.
QStringView mantissaBeforeExponent(QStringView text)
{
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t' || text.back() == u'\r' || text.back() == u'\n'))
        text.chop(1);
    if (!text.isEmpty() && (text.back() == u'-' || text.back() == u'+'))
        text.chop(1);
    if (text.isEmpty() || (text.back() != u'E' && text.back() != u'e'))
        return {};
    text.chop(1);
    return text;
}

} // namespace

bool inRange(int column, double value)
{
    const ValueRange range = fieldRange(Col(column));
    return std::abs(value) <= kGeneralBound && value >= range.min && value <= range.max;
}

std::optional<double> typedValue(QStringView text)
{
    if (isNumberStart(text))
        return 0.0;
    if (const QStringView mantissa = mantissaBeforeExponent(text); !mantissa.isEmpty())
        return parseFieldText(mantissa);
    return parseFieldText(text);
}

} // namespace morvella
