#include "shell/Module1_Settings.h"

#include "engine/TimeRoutines.h"
#include "platform/Services.h"

namespace Module1 {

namespace {

// The date routines fill the first "dd", "mm" and "yyyy" or "yy" of the format, so a locale
// pattern with longer runs of those letters (month names "MMM", week days "dddd") or with other
// letters would show garbled dates; such a pattern is not used as the default.
bool onlyNumericFields(const QString& format)
{
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        i += run;
        if (!c.isLetter())
            continue;
        if (c == QLatin1Char('d') || c == QLatin1Char('m')) {
            if (run > 2)
                return false;
        } else if (c == QLatin1Char('y')) {
            if (run != 2 && run != 4)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

QString Get_WindowsUserName()
{
    return platform::services().account->userName();
}

QString Get_Default_DateFormat()
{
    QString pattern = platform::services().account->shortDatePattern().toLower();
    const qsizetype nul = pattern.indexOf(QChar(0));
    if (nul >= 0)
        pattern.truncate(nul);
    if (TimeRoutines::IsReadableDateFormat(pattern) && onlyNumericFields(pattern))
        return pattern;
    return QString::fromLatin1(TimeRoutines::DefaultDateFormat);
}

QString Get_WindowsVersion_Name()
{
    return QStringLiteral("Windows XP");
}

} // namespace Module1
