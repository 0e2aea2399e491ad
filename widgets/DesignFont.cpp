/*
 * Builds fonts from design face names, first swapping the known names, matched without regard to
 * case, for their Liberation counterparts.
 */
#include "widgets/DesignFont.h"

namespace widgets {

QString mappedFace(const QString& designFace)
{
    if (designFace.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0 ||
        designFace.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (designFace.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    return designFace;
}

QFont designFont(const QString& designFace, double pointSize, bool bold)
{
    QFont f(mappedFace(designFace));
    // The fractional setter is needed: sizes such as 8.25 do not fit the integer one.
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

} // namespace widgets
