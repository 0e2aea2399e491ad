#pragma once

#include <QFont>
#include <QString>

// The fonts the windows are designed with, on the fonts the program installs: "MS Sans Serif"
// and "Arial" are Liberation Sans, "Times New Roman" is Liberation Serif, at the same point size.
namespace widgets {

// The installed face that stands for a design face name; other names are kept as they are.
QString mappedFace(const QString& designFace);

// A font of a design face at a point size (8.25 is the dialogs' "8"), optionally bold.
QFont designFont(const QString& designFace = QStringLiteral("MS Sans Serif"), double pointSize = 8.25,
                 bool bold = false);

} // namespace widgets
