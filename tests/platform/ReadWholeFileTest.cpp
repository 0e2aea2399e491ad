#include "TempEnv.h"
#include "platform/SafeFile.h"

#include <QFile>

#include <optional>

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

// What a load reads of `path`, copied out while the load's bytes are held.
QByteArray loadedBytes(const QString& path, bool* ownMemory = nullptr)
{
    QByteArray got;
    platform::loadSettled(path, qint64(64) << 20, [&](const platform::DataFileBytes& read) {
        EXPECT_TRUE(read.bytes.has_value());
        if (read.bytes)
            got = QByteArray(read.bytes->constData(), read.bytes->size());
        if (ownMemory)
            *ownMemory = read.memory != nullptr;
        return true;
    });
    return got;
}

// A load reads a large file into memory of its own on huge-page boundaries: sizes around those
// boundaries come back byte for byte, and so do small files read into the heap.
TEST(ReadWholeFile, LoadsGetEverySizeWhole)
{
    testsupport::TempEnv env;
    const QString path = env.root() + "/large.dat";
    for (const qsizetype size :
         {qsizetype(100), qsizetype(2 << 20) - 1, qsizetype(2 << 20), qsizetype(2 << 20) + 1,
          qsizetype(4 << 20) - 1, qsizetype(6 << 20) + 4097, qsizetype(17 << 20) + 3}) {
        SCOPED_TRACE(size);
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char((i * 13 + i / 4093) & 0xFF);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), size);
        file.close();
        bool own = false;
        EXPECT_TRUE(loadedBytes(path, &own) == bytes);
        EXPECT_EQ(own, size >= qsizetype(2 << 20));
    }
}

// The memory of a large file's bytes lives as long as the load's bytes are held, in a copy of
// them too: what a load keeps is still the file's bytes after the load has returned.
TEST(ReadWholeFile, ALoadsMemoryLivesWithItsBytes)
{
    testsupport::TempEnv env;
    const QString path = env.root() + "/large.dat";
    QByteArray bytes(3 << 20, 'a');
    bytes.append("tail");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    std::optional<platform::DataFileBytes> kept;
    platform::loadSettled(path, qint64(64) << 20, [&](const platform::DataFileBytes& read) {
        kept = read;
        return true;
    });
    ASSERT_TRUE(kept && kept->bytes);
    EXPECT_TRUE(kept->memory);
    EXPECT_TRUE(*kept->bytes == bytes);
}

} // namespace
