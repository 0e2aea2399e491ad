#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// Readable failure messages for Qt values in GoogleTest: texts as UTF-8 in quotes, bytes in hex.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QByteArray& b, std::ostream* os)
{
    *os << b.size() << " bytes: " << b.toHex(' ').toStdString();
}
