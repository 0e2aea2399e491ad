#include "platform/BinaryStream.h"

#include "platform/TextCodec.h"

#include <QIODevice>
#include <QtEndian>

namespace platform {

void BinaryWriter::put(const char* data, qint64 size)
{
    if (!m_ok || size == 0)
        return;
    if (m_device.write(data, size) != size)
        m_ok = false;
}

void BinaryWriter::u8(quint8 v)
{
    put(reinterpret_cast<const char*>(&v), 1);
}

void BinaryWriter::i16(qint16 v)
{
    qint16 le = qToLittleEndian(v);
    put(reinterpret_cast<const char*>(&le), 2);
}

void BinaryWriter::i32(qint32 v)
{
    qint32 le = qToLittleEndian(v);
    put(reinterpret_cast<const char*>(&le), 4);
}

void BinaryWriter::u32(quint32 v)
{
    quint32 le = qToLittleEndian(v);
    put(reinterpret_cast<const char*>(&le), 4);
}

void BinaryWriter::raw(const QByteArray& bytes)
{
    put(bytes.constData(), bytes.size());
}

void BinaryWriter::text32(const QString& text)
{
    QByteArray bytes = encodeText(text);
    i32(static_cast<qint32>(bytes.size()));
    raw(bytes);
}

void BinaryWriter::text16(const QString& text)
{
    const QByteArray bytes = encodeTextWithin(text, 32767);
    i16(static_cast<qint16>(bytes.size()));
    raw(bytes);
}

void BinaryWriter::u16(quint16 v)
{
    quint16 le = qToLittleEndian(v);
    put(reinterpret_cast<const char*>(&le), 2);
}

void BinaryWriter::textU16(const QString& text)
{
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
    return count <= remaining() / itemSize;
}

} // namespace platform
