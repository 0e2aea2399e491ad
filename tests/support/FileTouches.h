#pragma once

#include "platform/SafeFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// A way another program goes over a file: a sync client, a backup restore, an editor that saves
// unchanged, a chmod.
struct FileTouch
{
    const char* name;
    // Goes over `path`, which held `bytes` before; each call leaves the file as one call does.
    std::function<void(const QString& path, const QByteArray& bytes)> touch;
    // Whether the file holds the same bytes afterwards.
    bool sameBytes;
};

// Goes over `path` as `way` does, once more while the file's stamp has not moved yet (its times
// come from a clock of a few milliseconds' steps), so that only its bytes can tell.
inline void touchUntilItShows(const QString& path, const FileTouch& way)
{
    const platform::FileStamp before = platform::fileStamp(path);
    const QByteArray bytes = platform::readWholeFile(path).value_or(QByteArray());
    for (int i = 0; i < 100000 && platform::fileStamp(path) == before; ++i)
        way.touch(path, bytes);
    ASSERT_NE(platform::fileStamp(path), before) << way.name;
}

// Writes `bytes` into the file itself, as a copy or a sync tool does (no new file renamed over it).
inline void writeInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The ways of going over a file that leave its bytes as they are, and one that changes them
// without changing its size.
inline std::vector<FileTouch> fileTouches()
{
    const auto encoded = [](const QString& path) { return QFile::encodeName(path); };
    return {
        {"touched",
         [encoded](const QString& path, const QByteArray&) {
             const timespec times[2] = {{978307200, 0}, {978307200, 0}}; // 1 January 2001
             ASSERT_EQ(::utimensat(AT_FDCWD, encoded(path).constData(), times, 0), 0);
         },
         true},
        {"chmod-ed",
         [encoded](const QString& path, const QByteArray&) {
             ASSERT_EQ(::chmod(encoded(path).constData(), 0644), 0);
         },
         true},
        {"given another hard link",
         [encoded](const QString& path, const QByteArray&) {
             const QByteArray link = encoded(path + QStringLiteral(".link"));
             ::unlink(link.constData());
             ASSERT_EQ(::link(encoded(path).constData(), link.constData()), 0);
         },
         true},
        {"put back with the same bytes under a new inode",
         [encoded](const QString& path, const QByteArray& bytes) {
             const QString copy = path + QStringLiteral(".synced");
             ASSERT_TRUE(platform::writeFileSafely(copy, bytes));
             ASSERT_EQ(::rename(encoded(copy).constData(), encoded(path).constData()), 0);
         },
         true},
        {"written again in place with the same bytes",
         [](const QString& path, const QByteArray& bytes) { writeInPlace(path, bytes); }, true},
        {"written over in place with other bytes of the same size",
         [](const QString& path, const QByteArray& bytes) {
             ASSERT_FALSE(bytes.isEmpty());
             QByteArray other = bytes;
             other[0] = char(other[0] ^ 0x20);
             writeInPlace(path, other);
         },
         false},
    };
}

} // namespace testsupport
