#include "platform/TextCodec.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>

namespace platform {

namespace {

// Windows-1252 characters 0x80 to 0x9F; the five unassigned ones map to the C1 control of
// the same value, as the system's conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The Windows-1252 bytes of `text`, or nothing when a character has none.
std::optional<QByteArray> encodeWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        const auto* at = std::find(std::begin(kCp1252High), std::end(kCp1252High), u);
        if (at == std::end(kCp1252High))
            return std::nullopt;
        out.append(static_cast<char>(0x80 + (at - std::begin(kCp1252High))));
    }
    return out;
}

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes); // decoding happens on conversion
    return !utf8.hasError();
}

} // namespace

QByteArray encodeText(const QString& text)
{
    return text.toUtf8();
}

QByteArray encodeTextWithin(const QString& text, qsizetype limit)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= limit)
        return bytes;
    // Windows-1252 takes one byte a character. It is read back as such only when its bytes are
    // not also valid UTF-8, which holds for any text of this length but a contrived one.
    if (text.size() <= limit) {
        if (std::optional<QByteArray> narrow = encodeWindows1252(text); narrow && !isUtf8(*narrow))
            return *narrow;
    }
    qsizetype cut = limit;
    // Step back over UTF-8 continuation bytes so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("");
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        *to++ = (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}

namespace {

// True when every byte is below 128, looked at eight at a time (a reminder's title and text are
// read through here at start-up).
bool isAscii(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    std::uint64_t any = 0;
    for (; end - p >= 8; p += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        any |= word;
    }
    for (; p < end; ++p)
        any |= static_cast<unsigned char>(*p);
    return (any & 0x8080808080808080u) == 0;
}

} // namespace

QString decodeText(QByteArrayView bytes)
{
    // An empty text is the shared static empty string: no allocation, and still not null.
    if (bytes.isEmpty())
        return QStringLiteral("");
    // Most texts are plain ASCII: widened in place into their one allocation.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(bytes);
}

} // namespace platform
