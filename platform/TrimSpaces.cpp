/*
 * Moves both ends inwards past spaces and copies what lies between; a text of spaces alone comes
 * out empty.
 */
#include "platform/TrimSpaces.h"

namespace platform {

QString trimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace platform
