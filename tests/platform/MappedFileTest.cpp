#include "platform/MappedFile.h"
#include "TempEnv.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 4093) & 0xFF);
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every size comes back byte for byte, from the file's own pages where it has any; a missing
// file is not read.
TEST(MappedFile, GivesTheFileAsItIs)
{
    testsupport::TempEnv env;
    const QString path = env.root() + "/data.dat";
    for (const qsizetype size :
         {qsizetype(0), qsizetype(1), qsizetype(4095), qsizetype(4097), qsizetype(3 << 20)}) {
        SCOPED_TRACE(size);
        const QByteArray bytes = pattern(size);
        writeFile(path, bytes);
        const platform::MappedFile file(path);
        ASSERT_TRUE(file.ok());
        EXPECT_EQ(file.mapped(), size > 0);
        EXPECT_TRUE(file.bytes() == bytes);
        EXPECT_FALSE(file.changedWhileRead());
    }
    const platform::MappedFile none(env.root() + "/none.dat");
    EXPECT_FALSE(none.ok());
    EXPECT_TRUE(none.bytes().isEmpty());
}

// A second file while one is mapped is read into memory, with the same bytes.
TEST(MappedFile, ASecondFileAtTheSameTimeIsReadIntoMemory)
{
    testsupport::TempEnv env;
    writeFile(env.root() + "/one.dat", pattern(10000));
    writeFile(env.root() + "/two.dat", pattern(20000));
    const platform::MappedFile one(env.root() + "/one.dat");
    const platform::MappedFile two(env.root() + "/two.dat");
    ASSERT_TRUE(one.ok() && two.ok());
    EXPECT_TRUE(one.mapped());
    EXPECT_FALSE(two.mapped());
    EXPECT_TRUE(two.bytes() == pattern(20000));
}

// Another program cuts the file shorter while it is mapped: reading the bytes that are gone
// gives zeros instead of ending the program, and the reader learns that the file changed.
TEST(MappedFile, AFileCutShorterWhileMappedReadsAsZerosAndSaysSo)
{
    testsupport::TempEnv env;
    const QString path = env.root() + "/cut.dat";
    const QByteArray bytes = pattern(5 * 4096 + 100);
    writeFile(path, bytes);
    const platform::MappedFile file(path);
    ASSERT_TRUE(file.mapped());
    ASSERT_TRUE(QFile::resize(path, 4096));

    const QByteArray seen(file.bytes().constData(), file.bytes().size()); // reads every byte
    EXPECT_TRUE(file.changedWhileRead());
    EXPECT_EQ(seen.left(4096), bytes.left(4096));
    EXPECT_EQ(seen.mid(4096), QByteArray(bytes.size() - 4096, '\0'));
}

} // namespace
