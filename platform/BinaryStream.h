#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QtEndian>
#include <QtGlobal>

#include <cstring>
#include <memory>

class QIODevice;

namespace platform {

// Little-endian writer for the binary data files. After the first failed write every further
// call does nothing and ok() stays false, so a caller may write a whole record and check once.
class BinaryWriter
{
public:
    // Gather::Parts gathers the bytes and hands them to the device in parts of kGatherPart: a
    // write to the device for each field costs many times the field itself (a reminders file of
    // 100,000 reminders is about three million fields). The caller then ends with flush().
    enum class Gather {
        No,
        Parts,
    };
    static constexpr qsizetype kGatherPart = 256 * 1024;

    explicit BinaryWriter(QIODevice& device, Gather gather = Gather::No) : m_device(device)
    {
        if (gather == Gather::Parts)
            m_gathered = std::make_unique<char[]>(kGatherPart);
    }
    // Hands over what is still gathered (a caller that wants to know whether it was written calls
    // flush first).
    ~BinaryWriter() { flush(); }
    BinaryWriter(const BinaryWriter&) = delete;
    BinaryWriter& operator=(const BinaryWriter&) = delete;

    void u8(quint8 v) { fixed(v); }
    void i16(qint16 v) { fixed(qToLittleEndian(v)); }
    void i32(qint32 v) { fixed(qToLittleEndian(v)); }
    void u32(quint32 v) { fixed(qToLittleEndian(v)); }
    // Bare bytes without a length (tags, versions).
    void raw(const QByteArray& bytes) { put(bytes.constData(), bytes.size()); }
    void raw(const char* data, qsizetype size) { put(data, size); }
    // A signed 32-bit byte count followed by the text's UTF-8 bytes.
    void text32(const QString& text);
    // A signed 16-bit byte count followed by the text's bytes (encodeTextWithin 32767: UTF-8, or
    // Windows-1252 when only that fits, else cut at a character boundary).
    void text16(const QString& text);
    void u16(quint16 v) { fixed(qToLittleEndian(v)); }
    // An unsigned 16-bit byte count followed by the text's bytes as text16 writes them, within
    // 65535 bytes (the links and notes files).
    void textU16(const QString& text);

    // True while no write has failed (gathered bytes count as written until they are handed over).
    bool ok() const { return m_ok; }
    // Hands the gathered bytes to the device; true when every write succeeded.
    bool flush();

private:
    // A field of a fixed size, in its file byte order already.
    template <typename T>
    void fixed(T v)
    {
        if (m_gathered && m_filled + qsizetype(sizeof(T)) <= kGatherPart) {
            std::memcpy(m_gathered.get() + m_filled, &v, sizeof(T));
            m_filled += qsizetype(sizeof(T));
            return;
        }
        put(reinterpret_cast<const char*>(&v), qint64(sizeof(T)));
    }
    void put(const char* data, qint64 size);
    // A text whose characters are all below 128 (its UTF-8 bytes are its characters), with a
    // length field of `lengthBytes` bytes when it holds at most `limit` of them; false for any
    // other text, with nothing written.
    bool asciiText(const QString& text, qsizetype limit, int lengthBytes);

    QIODevice& m_device;
    // The part being gathered (none without Gather::Parts) and how much of it is filled.
    std::unique_ptr<char[]> m_gathered;
    qsizetype m_filled = 0;
    bool m_ok = true;
};

// Texts that repeat across the records of one file (categories, icons, sounds, action buttons):
// each distinct text is decoded once and every later reading of the same bytes shares that copy.
// The keys point into the data being read, so a pool lives no longer than that data.
class TextPool
{
public:
    QString text(QByteArrayView bytes);

private:
    QHash<QByteArrayView, QString> m_texts;
};

// Little-endian reader over a whole file held in memory. Every read checks the bytes left; a read
// past the end, or a negative length, fails and leaves the reader failed (ok() false). No read
// allocates more than the bytes that are really there.
class BinaryReader
{
public:
    // The reader keeps a reference to `data`, which must outlive it.
    explicit BinaryReader(const QByteArray& data) : m_data(data) {}
    // A reader that starts `start` bytes into `data` (clamped to its size).
    BinaryReader(const QByteArray& data, qsizetype start)
        : m_data(data), m_pos(qBound(qsizetype(0), start, data.size()))
    {}
    BinaryReader(QByteArray&&, qsizetype) = delete;
    explicit BinaryReader(QByteArray&&) = delete;

    bool u8(quint8& v)
    {
        const char* p = nullptr;
        if (!take(1, p))
            return false;
        v = static_cast<quint8>(*p);
        return true;
    }
    bool i16(qint16& v) { return fixed(v); }
    bool i32(qint32& v) { return fixed(v); }
    bool u32(quint32& v) { return fixed(v); }
    bool raw(qsizetype size, QByteArray& out);
    // The next `size` bytes in place, without a copy (valid while the data lives).
    bool view(qsizetype size, QByteArrayView& out);
    // True when the next bytes are exactly `tag`; consumes them only then.
    bool expect(const QByteArray& tag);
    bool text32(QString& out);
    bool text16(QString& out);
    // text32 and text16 through the pool set by shareTexts, if any: a text read before comes
    // back as the same shared copy.
    bool sharedText32(QString& out);
    bool sharedText16(QString& out);
    // The pool that sharedText32 and sharedText16 use (nullptr: none); it must outlive the
    // readings and live no longer than the data.
    void shareTexts(TextPool* pool) { m_pool = pool; }
    bool u16(quint16& v) { return fixed(v); }
    bool textU16(QString& out);
    // Steps over `size` bytes, or over a text32 or text16 without decoding it; fails as the
    // reading would.
    bool skip(qsizetype size)
    {
        const char* p = nullptr;
        return take(size, p);
    }
    bool skipText32()
    {
        qint32 length = 0;
        return i32(length) && skip(length);
    }
    bool skipText16()
    {
        qint16 length = 0;
        return i16(length) && skip(length);
    }
    // True when `count` items of at least `itemSize` bytes each could still be in the file.
    bool canHold(qint64 count, qint64 itemSize) const;

    bool ok() const { return m_ok; }
    const QByteArray& data() const { return m_data; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    qsizetype pos() const { return m_pos; }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    // Marks the reader failed (a caller found a value out of range).
    void fail() { m_ok = false; }

private:
    bool take(qsizetype size, const char*& out)
    {
        if (!m_ok || size < 0 || size > remaining()) {
            m_ok = false;
            return false;
        }
        out = m_data.constData() + m_pos;
        m_pos += size;
        return true;
    }
    template <typename T>
    bool fixed(T& v)
    {
        const char* p = nullptr;
        if (!take(sizeof(T), p))
            return false;
        v = qFromLittleEndian<T>(p);
        return true;
    }
    bool text(qint64 length, QString& out, TextPool* pool);
    // A text after its byte count of type Length.
    template <typename Length>
    bool prefixedText(QString& out, TextPool* pool)
    {
        Length length = 0;
        if (!fixed(length)) {
            out.clear();
            return false;
        }
        return text(length, out, pool);
    }

    const QByteArray& m_data;
    qsizetype m_pos = 0;
    bool m_ok = true;
    TextPool* m_pool = nullptr;
};

} // namespace platform
