#include "TempEnv.h"
#include "platform/SafeFile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Writes `size` bytes of a pattern to `path` and expects readWholeFile to give them back.
void expectReadBackWhole(const QString& path, qsizetype size, int step)
{
    SCOPED_TRACE(size);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * step + i / 4093) & 0xFF);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), size);
    file.close();
    const std::optional<QByteArray> read = platform::readWholeFile(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), size);
    EXPECT_TRUE(*read == bytes);
}

// Small files and large ones (read into memory that may use huge pages) come back
// byte for byte.
TEST(ReadWholeFile, EverySizeComesBackWhole)
{
    testsupport::TempEnv env;
    const QString path = env.root() + "/data.dat";
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(2 << 20) - 1, qsizetype(2 << 20),
                                 qsizetype(3 << 20), qsizetype(9 << 20) + 12345})
        expectReadBackWhole(path, size, 7);
    EXPECT_FALSE(platform::readWholeFile(env.root() + "/none.dat").has_value());
}

// Large files are read in parts on several threads that meet at huge-page places of the buffer:
// sizes around where the parts divide come back whole.
TEST(ReadWholeFile, LargeFilesReadInPartsComeBackWhole)
{
    testsupport::TempEnv env;
    const QString path = env.root() + "/large.dat";
    for (const qsizetype size :
         {qsizetype(4 << 20) - 1, qsizetype(4 << 20) + 1, qsizetype(6 << 20) + 4097, qsizetype(17 << 20) + 3})
        expectReadBackWhole(path, size, 13);
}

} // namespace
