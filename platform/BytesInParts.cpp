/*
 * Each write is copied into its own array, and writeTo replays them in order, stopping at the
 * first failure.
 */
#include "platform/BytesInParts.h"

namespace platform {

qint64 BytesInParts::writeData(const char* data, qint64 size)
{
    m_parts.emplace_back(data, static_cast<qsizetype>(size));
    return size;
}

bool BytesInParts::writeTo(QIODevice& device) const
{
    for (const QByteArray& part : m_parts) {
        if (device.write(part) != part.size())
            return false;
    }
    return true;
}

} // namespace platform
