#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// Texts in the data files: written as UTF-8; bytes that are not valid UTF-8 (data files written
// on Windows in its ANSI code page) are read as Windows-1252.
QByteArray encodeText(const QString& text);
// The bytes of a text whose length field holds at most `limit`: UTF-8 when it fits; else its
// Windows-1252 form when that fits (so a text read from such a file is never cut by a save);
// else its UTF-8 form cut at a character boundary.
QByteArray encodeTextWithin(const QString& text, qsizetype limit);
// Decodes straight from the bytes, with one allocation for a non-empty text and none for an
// empty one (every empty text shares one static empty string).
QString decodeText(QByteArrayView bytes);
QString decodeWindows1252(QByteArrayView bytes);

} // namespace platform
