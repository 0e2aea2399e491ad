#pragma once

#include <QStringView>

#include <optional>

namespace platform {

// The number at the start of a text, as the number boxes read it: leading blanks skipped,
// an optional sign, digits with an optional fraction and exponent. 0 when the text does not start
// with a number ("12abc" gives 12, "abc" and "" give 0).
double leadingNumber(QStringView text);

// The whole text as a number (blanks around it allowed), or nothing when any of it is not part
// of one: "2.5" and " 7 " read, "7a", "" and "a" do not.
std::optional<double> wholeNumber(QStringView text);

} // namespace platform
