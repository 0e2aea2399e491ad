/*
 * Finds a decimal number in a text by hand, then lets Qt convert exactly that stretch. Both public
 * functions skip blanks and measure the number the same way; they differ only in what they accept
 * after it.
 */
#include "platform/LeadingNumber.h"

#include <QString>

namespace platform {

namespace {

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Length of the number that starts at `from` (sign, digits, fraction, exponent); 0 when none.
qsizetype numberLength(QStringView text, qsizetype from)
{
    qsizetype i = from;
    const qsizetype n = text.size();
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // A sign or a point alone is no number, but "5." and ".5" are, as one digit on either side is
    // enough.
    if (digits == 0)
        return 0;
    // The exponent counts only when a digit follows it: "12e" and "12e+" give length 2, "12e+3"
    // gives 5.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i - from;
}

qsizetype skipBlanks(QStringView text, qsizetype i)
{
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    return i;
}

} // namespace

double leadingNumber(QStringView text)
{
    qsizetype start = skipBlanks(text, 0);
    qsizetype len = numberLength(text, start);
    if (len == 0)
        return 0.0;
    return text.mid(start, len).toString().toDouble();
}

std::optional<double> wholeNumber(QStringView text)
{
    qsizetype start = skipBlanks(text, 0);
    qsizetype len = numberLength(text, start);
    // For "7a" the number ends at 1 while the text ends at 2, so it is refused; for " 7 " both are
    // 3.
    if (len == 0 || skipBlanks(text, start + len) != text.size())
        return std::nullopt;
    return text.mid(start, len).toString().toDouble();
}

} // namespace platform
