#include "TempEnv.h"
#include "platform/SafeFile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Small files and large ones (read in one piece into memory that may use huge pages) come back
// byte for byte.
TEST(ReadWholeFile, EverySizeComesBackWhole)
{
    testsupport::TempEnv env;
    const QString path = env.root() + "/data.dat";
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(2 << 20) - 1, qsizetype(2 << 20),
                                 qsizetype(3 << 20), qsizetype(9 << 20) + 12345}) {
        SCOPED_TRACE(size);
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char((i * 7 + i / 4093) & 0xFF);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), size);
        file.close();
        const std::optional<QByteArray> read = platform::readWholeFile(path);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size(), size);
        EXPECT_TRUE(*read == bytes);
    }
    EXPECT_FALSE(platform::readWholeFile(env.root() + "/none.dat").has_value());
}

// Large files are read in parts on several threads that meet at huge-page places of the buffer:
// sizes around where the parts divide come back whole.
TEST(ReadWholeFile, LargeFilesReadInPartsComeBackWhole)
{
    testsupport::TempEnv env;
    const QString path = env.root() + "/large.dat";
    for (const qsizetype size : {qsizetype(4 << 20) - 1, qsizetype(4 << 20) + 1, qsizetype(6 << 20) + 4097,
                                 qsizetype(17 << 20) + 3}) {
        SCOPED_TRACE(size);
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char((i * 13 + i / 65521) & 0xFF);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), size);
        file.close();
        const std::optional<QByteArray> read = platform::readWholeFile(path);
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(read->size(), size);
        EXPECT_TRUE(*read == bytes);
    }
}

} // namespace
