#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

class QIODevice;

namespace platform {

// Little-endian writer for the binary data files. After the first failed write every further
// call does nothing and ok() stays false, so a caller may write a whole record and check once.
class BinaryWriter
{
public:
    explicit BinaryWriter(QIODevice& device) : m_device(device) {}

    void u8(quint8 v);
    void i16(qint16 v);
    void i32(qint32 v);
    void u32(quint32 v);
    // Bare bytes without a length (tags, versions).
    void raw(const QByteArray& bytes);
    // A signed 32-bit byte count followed by the text's UTF-8 bytes.
    void text32(const QString& text);
    // A signed 16-bit byte count followed by the text's bytes (encodeTextWithin 32767: UTF-8, or
    // Windows-1252 when only that fits, else cut at a character boundary).
    void text16(const QString& text);
    void u16(quint16 v);
    // An unsigned 16-bit byte count followed by the text's bytes as text16 writes them, within
    // 65535 bytes (the links and notes files).
    void textU16(const QString& text);

    bool ok() const { return m_ok; }

private:
    void put(const char* data, qint64 size);

    QIODevice& m_device;
    bool m_ok = true;
};

// Little-endian reader over a whole file held in memory. Every read checks the bytes left; a read
// past the end, or a negative length, fails and leaves the reader failed (ok() false). No read
// allocates more than the bytes that are really there.
class BinaryReader
{
public:
    // The reader keeps a reference to `data`, which must outlive it.
    explicit BinaryReader(const QByteArray& data) : m_data(data) {}
    explicit BinaryReader(QByteArray&&) = delete;

    bool u8(quint8& v);
    bool i16(qint16& v);
    bool i32(qint32& v);
    bool u32(quint32& v);
    bool raw(qsizetype size, QByteArray& out);
    // The next `size` bytes in place, without a copy (valid while the data lives).
    bool view(qsizetype size, QByteArrayView& out);
    // True when the next bytes are exactly `tag`; consumes them only then.
    bool expect(const QByteArray& tag);
    bool text32(QString& out);
    bool text16(QString& out);
    bool u16(quint16& v);
    bool textU16(QString& out);
    // True when `count` items of at least `itemSize` bytes each could still be in the file.
    bool canHold(qint64 count, qint64 itemSize) const;

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    qsizetype pos() const { return m_pos; }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    // Marks the reader failed (a caller found a value out of range).
    void fail() { m_ok = false; }

private:
    bool take(qsizetype size, const char*& out);
    bool text(qint64 length, QString& out);

    const QByteArray& m_data;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

} // namespace platform
