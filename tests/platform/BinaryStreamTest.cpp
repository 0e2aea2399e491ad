/*
 * Checks the binary reader and writer, and the text codec under them, by the exact bytes they
 * exchange. Most stream cases let the write helper collect a BinaryWriter's output in memory,
 * compare those bytes or their count, and hand them to a BinaryReader. The bytes carry no type
 * marks, so the reader has to take the fields in the order they were written. Other cases feed
 * hand-made bytes to the reader or call the codec directly, for invalid UTF-8, overlong text,
 * impossible lengths and a device that refuses data.
 */
#include "platform/BinaryStream.h"
#include "FailDevice.h"
#include "platform/TextCodec.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <limits>

using platform::BinaryReader;
using platform::BinaryWriter;

namespace {

// Runs f on a writer over a fresh buffer and returns the bytes. A failed writer is reported
// without ending the test, so the caller's comparisons still run and show how far it came.
QByteArray write(const std::function<void(BinaryWriter&)>& f)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BinaryWriter w(buffer);
    f(w);
    EXPECT_TRUE(w.ok());
    return bytes;
}

TEST(BinaryStream, NumbersAreLittleEndian)
{
    QByteArray bytes = write([](BinaryWriter& w) {
        w.u8(0xAB);
        // In two's complement -2 is 0xFFFE, so the low byte fe comes first and then ff.
        w.i16(-2);
        w.i32(0x01020304);
        w.u32(4294967295u);
        // Raw text goes out as its four characters alone, with neither a length before it nor a
        // NUL after it.
        w.raw("rObj");
    });
    EXPECT_EQ(bytes, QByteArray::fromHex("ab"
                                         "feff"
                                         "04030201"
                                         "ffffffff"
                                         "724f626a"));

    BinaryReader r(bytes);
    quint8 a = 0;
    qint16 b = 0;
    qint32 c = 0;
    quint32 d = 0;
    ASSERT_TRUE(r.u8(a) && r.i16(b) && r.i32(c) && r.u32(d));
    EXPECT_EQ(a, 0xAB);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, 0x01020304);
    EXPECT_EQ(d, 4294967295u);
    EXPECT_TRUE(r.expect("rObj"));
    EXPECT_TRUE(r.atEnd());
}

TEST(BinaryStream, TextsRoundTripAsUtf8WithByteLengths)
{
    const QString text = QStringLiteral("Zahnärzt € – 日本");
    QByteArray bytes = write([&](BinaryWriter& w) {
        w.text32(text);
        w.text16(text);
        w.text32(QString());
    });
    const QByteArray utf8 = text.toUtf8();
    // Both lengths count UTF-8 bytes, not characters: the text has 15 UTF-16 units but 24 bytes,
    // and the empty text is a bare zero length, so the sum is 4 + 24 + 2 + 24 + 4 = 58.
    EXPECT_EQ(bytes.size(), 4 + utf8.size() + 2 + utf8.size() + 4);
    BinaryReader r(bytes);
    // The stale value shows that reading an empty text clears the target.
    QString a, b, c = QStringLiteral("stale");
    ASSERT_TRUE(r.text32(a) && r.text16(b) && r.text32(c));
    EXPECT_EQ(a, text);
    EXPECT_EQ(b, text);
    EXPECT_TRUE(c.isEmpty());
}

// E9 opens a three-byte sequence in UTF-8 and the space after it cannot continue one, so the whole
// text is taken as Windows-1252. The literal is split before the 5 because the hex escape would
// otherwise swallow that digit.
TEST(BinaryStream, BytesThatAreNotUtf8AreReadAsWindows1252)
{
    // "Café €5" as a file written in the Windows-1252 code page holds it.
    QByteArray bytes = QByteArray::fromHex("07000000") + QByteArray("Caf\xE9 \x80"
                                                                    "5",
                                                                    7);
    BinaryReader r(bytes);
    QString s;
    ASSERT_TRUE(r.text32(s));
    EXPECT_EQ(s, QStringLiteral("Café €5"));
    EXPECT_EQ(platform::decodeWindows1252(QByteArray("\x93q\x94", 3)), QStringLiteral("“q”"));
}

// Plain ASCII texts take a quicker road than the others: a single byte above 127 anywhere in a
// text, in any of its words of eight bytes or in the bytes after the last whole one, takes the
// text off it.
TEST(BinaryStream, OneByteAbove127AnywhereDecodesTheTextAsItIs)
{
    struct Row
    {
        const char* name;
        QByteArray encoded; // in place of one ASCII letter
        QString decoded;
    };
    const Row rows[] = {
        {"UTF-8", QByteArray("\xC3\xA9"), QStringLiteral("\u00e9")},
        {"Windows-1252", QByteArray("\x80"), QStringLiteral("\u20ac")},
    };
    for (const Row& row : rows) {
        // The lengths lie around whole words of eight: 7 has only loose bytes, 8 is one word, 31
        // is three words and seven bytes. The UTF-8 row adds one byte, so its 7 becomes a full
        // word.
        for (qsizetype length : {1, 7, 8, 9, 16, 23, 24, 31}) {
            for (qsizetype at = 0; at < length; ++at) {
                QByteArray bytes(length, 'a');
                QString text(length, QLatin1Char('a'));
                bytes.replace(at, 1, row.encoded);
                text.replace(at, 1, row.decoded);
                EXPECT_EQ(platform::decodeText(bytes), text) << row.name << " at " << at << " of " << length;
            }
        }
    }
}

TEST(BinaryStream, Text16CutsOverlongTextAtACharacterBoundary)
{
    QString longText(20000, QChar(0x0101)); // 40000 UTF-8 bytes, and none in Windows-1252
    QByteArray bytes = write([&](BinaryWriter& w) { w.text16(longText); });
    BinaryReader r(bytes);
    QString s;
    ASSERT_TRUE(r.text16(s));
    // 16383 characters of two bytes make 32766 bytes; one more would make 32768, which a signed
    // 16-bit length cannot hold.
    EXPECT_EQ(s, QString(16383, QChar(0x0101)));
    EXPECT_TRUE(r.atEnd());
}

// A text whose UTF-8 form passes the length field is written in Windows-1252 when that fits, so
// it is read back whole; otherwise it is cut.
TEST(BinaryStream, LongTextsFallBackToWindows1252)
{
    struct Row
    {
        const char* name;
        QString text;
        qsizetype limit;
        QByteArray expected;
    };
    // In the second row the UTF-8 form takes 2 + 3 + 2 = 7 bytes against a limit of 4, while
    // Windows-1252 takes 3. In the last, the four Windows-1252 bytes would fit in 5 but read back
    // as two accented letters, so the UTF-8 form is cut to 4 bytes.
    const Row rows[] = {
        {"fits in UTF-8", QStringLiteral("caf\u00e9"), 10, QByteArray("caf\xc3\xa9")},
        {"only Windows-1252 fits", QStringLiteral("\u00e9\u20ac\u00e9"), 4, QByteArray("\xe9\x80\xe9")},
        {"neither fits", QStringLiteral("\u00e9\u0101\u00e9"), 4, QByteArray("\xc3\xa9\xc4\x81")},
        {"too long either way", QStringLiteral("\u00e9\u00e9\u00e9"), 2, QByteArray("\xc3\xa9")},
        // Windows-1252 bytes that also read as UTF-8 would come back as other text: cut instead.
        {"ambiguous", QStringLiteral("\u00c3\u00a9\u00c3\u00a9"), 5, QByteArray("\xc3\x83\xc2\xa9")},
    };
    for (const Row& row : rows) {
        const QByteArray bytes = platform::encodeTextWithin(row.text, row.limit);
        EXPECT_EQ(bytes, row.expected) << row.name;
        // Only a text kept whole in UTF-8 has its full UTF-8 size, so cut texts are not expected
        // to read back equal.
        if (bytes.size() <= row.limit && bytes.size() == row.text.toUtf8().size()) {
            EXPECT_EQ(platform::decodeText(bytes), row.text) << row.name;
        }
        if (row.name == std::string("only Windows-1252 fits")) {
            EXPECT_EQ(platform::decodeText(bytes), row.text) << row.name;
        }
    }
}

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
struct BadLength
{
    const char* name;
    QByteArray bytes;
};

class BinaryReaderRejects : public ::testing::TestWithParam<BadLength>
{};

TEST_P(BinaryReaderRejects, LengthBeyondTheBytesLeft)
{
    BinaryReader r(GetParam().bytes);
    QString s = QStringLiteral("stale");
    EXPECT_FALSE(r.text32(s));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(s.isEmpty());
    // Once failed, the reader stays failed.
    qint32 v = 0;
    EXPECT_FALSE(r.i32(v));
}

INSTANTIATE_TEST_SUITE_P(Cases, BinaryReaderRejects,
                         ::testing::Values(BadLength{"truncated_length", QByteArray::fromHex("0500")},
                                           BadLength{"truncated_text",
                                                     QByteArray::fromHex("05000000") + "abc"},
                                           BadLength{"negative", QByteArray::fromHex("ffffffff") + "abc"},
                                           BadLength{"int_max", QByteArray::fromHex("ffffff7f") + "abc"},
                                           BadLength{"empty", QByteArray()}),
                         [](const auto& row) { return std::string(row.param.name); });

// Ten items of 8 bytes fill the 80 exactly. The largest count times 8 would wrap to -8 in 32 bits
// and seem to fit, so the check must not rely on such a product.
TEST(BinaryStream, CanHoldGuardsCountsAgainstTheBytesLeft)
{
    QByteArray bytes(80, '\0');
    BinaryReader r(bytes);
    EXPECT_TRUE(r.canHold(10, 8));
    EXPECT_FALSE(r.canHold(11, 8));
    EXPECT_FALSE(r.canHold(std::numeric_limits<qint32>::max(), 8));
    EXPECT_FALSE(r.canHold(-1, 8));
}

TEST(BinaryStream, WriterReportsAFailedDevice)
{
    testsupport::FailDevice dev(6);
    BinaryWriter w(dev);
    w.i32(1);
    EXPECT_TRUE(w.ok());
    w.i32(2);
    EXPECT_FALSE(w.ok());
    w.i16(3); // ignored after the failure
    // The second i32 would have brought the device to 8 bytes. The i16 would only reach 6, so a
    // count still at 4 shows that the writer itself drops it.
    EXPECT_EQ(dev.written(), 4);
}

} // namespace
