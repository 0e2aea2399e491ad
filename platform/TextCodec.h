#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Texts in the data files: written as UTF-8; bytes that are not valid UTF-8 (data files written
// on Windows in its ANSI code page) are read as Windows-1252.
QByteArray encodeText(const QString& text);
QString decodeText(const QByteArray& bytes);
QString decodeWindows1252(const QByteArray& bytes);

} // namespace platform
