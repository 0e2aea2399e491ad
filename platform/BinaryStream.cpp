/*
 * Turns fields and length-prefixed texts into little-endian bytes and reads them back from memory.
 * When writing, put appends to the gathered part or passes the bytes to the device; the text
 * writers try asciiText first, which builds the bytes directly in that part, and encode only when
 * it declines. When reading, take checks the bounds and moves the position, and one failure there
 * makes later takes fail too. TextPool stands between the reader and decodeText, so repeated bytes
 * are decoded once.
 */
#include "platform/BinaryStream.h"

#include "platform/TextCodec.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform {

void BinaryWriter::put(const char* data, qint64 size)
{
    if (!m_ok || size == 0)
        return;
    if (m_gathered) {
        if (m_filled + size <= kGatherPart) {
            std::memcpy(m_gathered.get() + m_filled, data, static_cast<size_t>(size));
            m_filled += static_cast<qsizetype>(size);
            return;
        }
        // These bytes do not fit in what is left of the part. The flush comes first to keep the
        // order; then kGatherPart bytes or more go straight to the device, and fewer start the new
        // part.
        if (!flush() || size >= kGatherPart) {
            if (m_ok && m_device.write(data, size) != size)
                m_ok = false;
            return;
        }
        std::memcpy(m_gathered.get(), data, static_cast<size_t>(size));
        m_filled = static_cast<qsizetype>(size);
        return;
    }
    if (m_device.write(data, size) != size)
        m_ok = false;
}

bool BinaryWriter::flush()
{
    if (m_ok && m_filled > 0 && m_device.write(m_gathered.get(), m_filled) != m_filled)
        m_ok = false;
    m_filled = 0;
    return m_ok;
}

bool BinaryWriter::asciiText(const QString& text, qsizetype limit, int lengthBytes)
{
    const qsizetype size = text.size();
    if (!m_gathered || size > limit || size + lengthBytes > kGatherPart)
        return false;
    // True here means handled, not written: it spares the caller from encoding a text that a
    // failed writer would drop.
    if (!m_ok)
        return true;
    if (m_filled + lengthBytes + size > kGatherPart && !flush())
        return true;
    // Narrowed into the part as it is looked at; kept only when every character was below 128.
    const char16_t* from = reinterpret_cast<const char16_t*>(text.constData());
    // Leaves room for the length field. m_filled moves only at the end, so a false return abandons
    // these bytes and the next write covers them.
    char* to = m_gathered.get() + m_filled + lengthBytes;
    qsizetype i = 0;
#ifdef __SSE2__
    __m128i any = _mm_setzero_si128();
    for (; i + 8 <= size; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        any = _mm_or_si128(any, units);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(units, units));
    }
    // In each 16-bit lane -128 is 0xFF80, so a bit survives only if some character was 128 or
    // above: 0xE9 leaves 0x80. A full mask means that no lane kept one.
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(any, _mm_set1_epi16(-128)), _mm_setzero_si128())) !=
        0xFFFF)
        return false;
#endif
    char16_t rest = 0;
    for (; i < size; ++i) {
        rest |= from[i];
        to[i] = static_cast<char>(from[i]);
    }
    if (rest >= 0x80)
        return false;
    // The low bytes come first, so two of the four are enough for a short length: 300 is 2C 01 00
    // 00 and gives 2C 01.
    const quint32 le = qToLittleEndian(static_cast<quint32>(size));
    std::memcpy(m_gathered.get() + m_filled, &le, static_cast<size_t>(lengthBytes));
    m_filled += lengthBytes + size;
    return true;
}

void BinaryWriter::text32(const QString& text)
{
    if (asciiText(text, std::numeric_limits<qint32>::max(), 4))
        return;
    QByteArray bytes = encodeText(text);
    i32(static_cast<qint32>(bytes.size()));
    raw(bytes);
}

void BinaryWriter::text16(const QString& text)
{
    if (asciiText(text, 32767, 2))
        return;
    const QByteArray bytes = encodeTextWithin(text, 32767);
    i16(static_cast<qint16>(bytes.size()));
    raw(bytes);
}

void BinaryWriter::textU16(const QString& text)
{
    if (asciiText(text, 65535, 2))
        return;
    const QByteArray bytes = encodeTextWithin(text, 65535);
    u16(static_cast<quint16>(bytes.size()));
    raw(bytes);
}

bool BinaryReader::raw(qsizetype size, QByteArray& out)
{
    const char* p = nullptr;
    if (!take(size, p))
        return false;
    out = QByteArray(p, size);
    return true;
}

bool BinaryReader::view(qsizetype size, QByteArrayView& out)
{
    const char* p = nullptr;
    if (!take(size, p))
        return false;
    out = QByteArrayView(p, size);
    return true;
}

bool BinaryReader::expect(const QByteArray& tag)
{
    // A mismatch leaves the position and ok() unchanged, so a caller can try another tag.
    if (!m_ok || remaining() < tag.size() || QByteArrayView(m_data.constData() + m_pos, tag.size()) != tag)
        return false;
    m_pos += tag.size();
    return true;
}

QString TextPool::text(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return decodeText(bytes);
    const auto found = m_texts.constFind(bytes);
    if (found != m_texts.constEnd())
        return *found;
    QString text = decodeText(bytes);
    m_texts.insert(bytes, text);
    return text;
}

bool BinaryReader::text(qint64 length, QString& out, TextPool* pool)
{
    out.clear();
    if (length < 0 || length > remaining()) {
        m_ok = false;
        return false;
    }
    const char* p = nullptr;
    if (!take(static_cast<qsizetype>(length), p))
        return false;
    const QByteArrayView bytes(p, static_cast<qsizetype>(length));
    out = pool ? pool->text(bytes) : decodeText(bytes);
    return true;
}

bool BinaryReader::text32(QString& out)
{
    return prefixedText<qint32>(out, nullptr);
}

bool BinaryReader::text16(QString& out)
{
    return prefixedText<qint16>(out, nullptr);
}

bool BinaryReader::sharedText32(QString& out)
{
    return prefixedText<qint32>(out, m_pool);
}

bool BinaryReader::sharedText16(QString& out)
{
    return prefixedText<qint16>(out, m_pool);
}

bool BinaryReader::textU16(QString& out)
{
    return prefixedText<quint16>(out, nullptr);
}

bool BinaryReader::canHold(qint64 count, qint64 itemSize) const
{
    if (!m_ok || count < 0 || itemSize < 0)
        return false;
    if (itemSize == 0)
        return true;
    // Dividing avoids the overflow that count * itemSize could hit: with 10 bytes left and 4-byte
    // items, 2 pass and 3 do not.
    return count <= remaining() / itemSize;
}

} // namespace platform
