#pragma once

#include <QStringView>

#include <optional>

// What a value field makes of the text its user types: the rules of the edit,
// apart from any widget.
namespace morvella {

// Whether `column` takes `value` from its user: within the general bound and
// the column's own range.
bool inRange(int column, double value);

// The value that a field's text stands for while it is being typed, or
// nothing where the text is no number, nor one on its way in: the field is
// then reset to 0, as it is for a value that inRange() refuses. A number on its way in
// stands for what is typed of it so far: a sign or a separator before the
// first digit for 0, a mantissa whose exponent has no digit yet ("1E",
// "2,5E-") for the mantissa.
std::optional<double> typedValue(QStringView text);

} // namespace morvella
