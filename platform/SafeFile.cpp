#include "platform/SafeFile.h"

#include "platform/AfterFirstPicture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Files from this size on are read for a load into memory of their own: an anonymous mapping
// that starts on a huge-page boundary and is advised for huge pages before anything touches it.
// Reading the reminders file of 10,000 reminders (3.9 MB, bench/RemindersFileBench.cpp) took
// 3.55 ms and 476 page faults into a heap buffer (whose first pages Qt's header touches before
// the hint, so most of it stays on small pages), 1.55 ms and 2 faults into the aligned mapping,
// which also goes back whole when it is freed. A file of several parts of kReadPart bytes or more
// is read in up to kMostReadParts parts on threads: at 100,000 reminders (39 MB) one thread took
// 27.8 ms, two 16.2, four 7.6 and eight 12.8.
constexpr qint64 kLargeRead = 2 << 20;
constexpr size_t kHugePage = 2 << 20;
constexpr qint64 kReadPart = 8 << 20;
constexpr qint64 kMostReadParts = 4;

// Reads the bytes [from, to) of the open file into the same places of `data`. False on an error
// or when the file ends before `to`.
bool readRange(int fd, char* data, qint64 from, qint64 to)
{
    while (from < to) {
        const ssize_t n = ::pread(fd, data + from, static_cast<size_t>(to - from), static_cast<off_t>(from));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        from += n;
    }
    return true;
}

// Fills data[0, size) from the start of the open file, in parts on threads that meet at huge-page
// boundaries. False on an error or when the file has become shorter than `size`.
bool readInParts(int fd, char* data, qint64 size)
{
    const qint64 parts = std::clamp<qint64>(size / kReadPart, 1, kMostReadParts);
    std::vector<qint64> bounds{0};
    for (qint64 k = 1; k < parts; ++k)
        bounds.push_back(
            std::min<qint64>(size, (size * k / parts + qint64(kHugePage) - 1) & ~qint64(kHugePage - 1)));
    bounds.push_back(size);
    std::vector<char> good(static_cast<size_t>(parts), 0);
    auto readPart = [&](size_t k) { good[k] = readRange(fd, data, bounds[k], bounds[k + 1]); };
    {
        std::vector<std::jthread> threads;
        for (size_t k = 1; k < good.size(); ++k) {
            try {
                threads.emplace_back(readPart, k);
            } catch (const std::system_error&) {
                readPart(k); // no thread could be started: this one reads the part
            }
        }
        readPart(0);
    }
    return std::all_of(good.begin(), good.end(), [](char g) { return g != 0; });
}

// Memory of its own for a large file's bytes, on huge-page boundaries; unmapped when it goes.
class HugePageMemory
{
public:
    // Room for `bytes` bytes, or nothing (data() null) when it cannot be mapped.
    explicit HugePageMemory(size_t bytes)
    {
        const size_t length = (bytes + kHugePage - 1) & ~(kHugePage - 1);
        // Mapped one huge page larger, then cut to the boundaries.
        void* mapped =
            ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return;
        const auto at = reinterpret_cast<quintptr>(mapped);
        const quintptr begin = (at + kHugePage - 1) & ~quintptr(kHugePage - 1);
        if (begin > at)
            ::munmap(mapped, begin - at);
        if (const size_t tail = kHugePage - (begin - at); tail > 0)
            ::munmap(reinterpret_cast<void*>(begin + length), tail);
        m_data = reinterpret_cast<char*>(begin);
        m_length = length;
        ::madvise(m_data, m_length, MADV_HUGEPAGE); // a hint only
    }
    ~HugePageMemory()
    {
        if (m_data)
            ::munmap(m_data, m_length);
    }
    HugePageMemory(const HugePageMemory&) = delete;
    HugePageMemory& operator=(const HugePageMemory&) = delete;

    char* data() const { return m_data; }

private:
    char* m_data = nullptr;
    size_t m_length = 0;
};

// Whatever was added to the open file after its first `size` bytes were read, appended to `data`
// (a copy into the heap then). False on an error.
bool readAddedBytes(QFile& file, qint64 size, QByteArray& data)
{
    if (!file.seek(size))
        return false;
    const QByteArray added = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    if (!added.isEmpty())
        data += added;
    return true;
}

// Reads the whole open file as it comes, into the heap; nothing on an error.
std::optional<QByteArray> readAllFrom(QFile& file)
{
    if (!file.seek(0))
        return std::nullopt;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

// Flushes a folder's entries to the disk, so that a rename in it survives a power cut.
void syncFolder(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The temporary file of a write is named "." + the file's name + kTemporaryMark + six random
// letters or digits: a name nobody gives a file of their own, so that the start-up can clear
// what a run killed inside a write left behind without touching anything of the user's.
constexpr char kTemporaryMark[] = ".tolvane-unsaved-";
constexpr qsizetype kTemporaryRandom = 6;

bool failWith(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The file a write of `path` replaces: `path`, or the file its symbolic links lead to.
QString writeTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128; ++depth) {
        if (!info.isSymLink())
            return info.filePath();
        info.setFile(info.symLinkTarget());
    }
    return path; // a loop of links: the name itself is replaced
}

// A temporary file beside `target`, opened for writing, mode 0600; its name in `name`. -1 with
// errno on failure.
int openTemporaryBeside(const QString& target, QByteArray& name)
{
    const QFileInfo info(target);
    name =
        QFile::encodeName(QDir(info.absolutePath())
                              .filePath(QLatin1Char('.') + info.fileName() + QLatin1String(kTemporaryMark) +
                                        QString(kTemporaryRandom, QLatin1Char('X'))));
    return ::mkostemp(name.data(), O_CLOEXEC);
}

} // namespace

bool writeFileSafely(const QString& path, const std::function<bool(QIODevice&)>& writer, QString* error)
{
    const QFileInfo existing(path);
    if (existing.isDir())
        return failWith(error, QStringLiteral("Filename refers to a directory"));
    if (existing.exists() && !existing.isWritable())
        return failWith(error, QStringLiteral("Existing file %1 is not writable").arg(path));
    const QString target = writeTarget(path);
    QByteArray temporary;
    const int fd = openTemporaryBeside(target, temporary);
    if (fd < 0)
        return failWith(error, qt_error_string(errno));
    QFile file;
    // Nothing of the new bytes may become the file unless all of them reached the disk: the
    // writer's result, the flush of the buffer and the sync are each checked before the rename.
    auto discard = [&](const QString& fallback) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : fallback;
        file.close();
        ::close(fd);
        ::unlink(temporary.constData());
        return failWith(error, why);
    };
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return discard(QStringLiteral("open failed"));
    if (!writer(file))
        return discard(QStringLiteral("write failed"));
    if (!file.flush() || file.error() != QFileDevice::NoError || ::fsync(fd) != 0)
        return discard(QStringLiteral("flush failed"));
    file.close();
    if (::close(fd) != 0 || ::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        const QString why = qt_error_string(errno);
        ::unlink(temporary.constData());
        return failWith(error, why);
    }
    syncFolder(QFileInfo(target).absolutePath());
    return true;
}

bool writeFileSafely(const QString& path, const QByteArray& data, QString* error)
{
    return writeFileSafely(
        path, [&data](QIODevice& dev) { return dev.write(data) == data.size(); }, error);
}

std::optional<QByteArray> readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readAllFrom(file);
}

namespace {

// Reads the whole file for a load: a large one into memory of its own, which `memory` then holds
// for as long as the bytes are read.
std::optional<QByteArray> readWholeFileForLoad(const QString& path, std::shared_ptr<const void>& memory)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    if (size < kLargeRead || file.isSequential())
        return readAllFrom(file);
    auto own = std::make_shared<HugePageMemory>(static_cast<size_t>(size));
    if (!own->data() || !readInParts(file.handle(), own->data(), size)) {
        // No room of its own, or the file changed while it was read: whatever it holds now, read
        // as it comes.
        return readAllFrom(file);
    }
    QByteArray data = QByteArray::fromRawData(own->data(), size);
    if (!readAddedBytes(file, size, data))
        return std::nullopt;
    if (data.constData() == own->data())
        memory = std::move(own);
    return data;
}

} // namespace

namespace {

// What tells that another program is writing a file: its identity, size and times.
struct FileState
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0; // nanoseconds
    qint64 changed = 0;

    friend bool operator==(const FileState&, const FileState&) = default;
};

FileState stateOf(const QString& path)
{
    struct stat info
    {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    const auto nanoseconds = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {
        true, info.st_dev, info.st_ino, info.st_size, nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

// A file that changed while it was read is read again once it has stayed the same for
// kQuietSteps pauses in a row, or after kMostSettleSteps pauses.
constexpr std::chrono::milliseconds kSettlePause{50};
constexpr int kQuietSteps = 10;
constexpr int kMostSettleSteps = 40;

SettleHooks s_settleHooks;

DataFileBytes readForLoad(const QString& path, qint64 mostBytes)
{
    if (s_settleHooks.beforeRead)
        s_settleHooks.beforeRead(path);
    DataFileBytes read;
    read.tooLarge = QFileInfo(path).size() > mostBytes;
    if (!read.tooLarge)
        read.bytes = readWholeFileForLoad(path, read.memory);
    // Grown past the limit while it was read.
    if (read.bytes && read.bytes->size() > mostBytes) {
        read.bytes.reset();
        read.tooLarge = true;
    }
    return read;
}

void waitUntilSettled(const QString& path)
{
    FileState last = stateOf(path);
    int quiet = 0;
    for (int step = 0; step < kMostSettleSteps && quiet < kQuietSteps; ++step) {
        if (s_settleHooks.pause)
            s_settleHooks.pause(path);
        else
            std::this_thread::sleep_for(kSettlePause);
        const FileState now = stateOf(path);
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
}

} // namespace

bool loadSettled(const QString& path, qint64 mostBytes, const std::function<bool(const DataFileBytes&)>& load)
{
    const FileState before = stateOf(path);
    if (load(readForLoad(path, mostBytes)))
        return true;
    if (stateOf(path) == before)
        return false;
    // Another program is writing the file: what was read may be a moment of its writing.
    waitUntilSettled(path);
    return load(readForLoad(path, mostBytes));
}

QString bytesAfterRecordsReason(const QString& keptAs)
{
    const QString said =
        QStringLiteral("The file holds more than its count says. What it counts was loaded; ");
    if (keptAs.isEmpty())
        return said + QStringLiteral("no copy of the whole file could be kept, so it is not written over.");
    return said + QStringLiteral("the whole file was kept as ") + QFileInfo(keptAs).fileName() +
           QStringLiteral(".");
}

void setSettleHooks(SettleHooks hooks)
{
    s_settleHooks = std::move(hooks);
}

namespace {

// Files are copied and compared in parts of this size, so that no file is held whole.
constexpr qint64 kCopyPart = 1 << 20;

bool sameBytes(const QString& one, const QString& other)
{
    QFile a(one);
    QFile b(other);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    for (;;) {
        const QByteArray partA = a.read(kCopyPart);
        const QByteArray partB = b.read(kCopyPart);
        if (partA != partB)
            return false;
        if (partA.isEmpty())
            return a.error() == QFileDevice::NoError && b.error() == QFileDevice::NoError;
    }
}

} // namespace

bool copyFileSafely(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    return writeFileSafely(to, [&in](QIODevice& out) {
        for (;;) {
            const QByteArray part = in.read(kCopyPart);
            if (part.isEmpty())
                return in.error() == QFileDevice::NoError;
            if (out.write(part) != part.size())
                return false;
        }
    });
}

QString asideName(const QString& path)
{
    return path + QStringLiteral(".unreadable");
}

namespace {

QString numberedName(const QString& path, const QString& suffix, int n)
{
    return path + suffix + (n == 1 ? QString() : QStringLiteral(".%1").arg(n));
}

constexpr int kMostNumberedCopies = 10000;

// Moves `path` to the first free name "<path>.unreadable", ".2", ...; the name, or empty.
QString moveAside(const QString& path)
{
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1; n < kMostNumberedCopies; ++n) {
        const QString name = numberedName(path, QStringLiteral(".unreadable"), n);
        const QByteArray to = QFile::encodeName(name);
        // Never over a name that exists, however it came to be there; where the file system
        // cannot refuse that itself, the name is looked at first.
        int moved = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (moved != 0 && errno == EINVAL) {
            const QFileInfo there(name);
            if (there.exists() || there.isSymLink())
                continue;
            moved = ::rename(from.constData(), to.constData());
        }
        if (moved == 0) {
            syncFolder(QFileInfo(path).absolutePath());
            return name;
        }
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

} // namespace

QString keepNumberedCopy(const QString& path, const QString& suffix)
{
    if (!QFile(path).open(QIODevice::ReadOnly))
        return QString();
    for (int n = 1; n < kMostNumberedCopies; ++n) {
        const QString name = numberedName(path, suffix, n);
        const QFileInfo info(name);
        if (!info.exists() && !info.isSymLink())
            return copyFileSafely(path, name) ? name : QString();
        if (!info.isFile())
            return QString(); // something else stands there: nothing is guessed
        if (sameBytes(path, name))
            return name;
    }
    return QString();
}

bool keepAside(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    return !keepNumberedCopy(path, QStringLiteral(".unreadable")).isEmpty();
}

void removeStaleTemporaries(const QString& folder)
{
    const QDir dir(folder);
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::NoSort);
    for (const QString& entry : entries) {
        if (isTemporaryName(entry))
            QFile::remove(dir.filePath(entry));
    }
}

bool isTemporaryName(QStringView name)
{
    const QLatin1String mark(kTemporaryMark);
    const qsizetype at = name.size() - kTemporaryRandom - mark.size();
    if (at < 2 || name.front() != QLatin1Char('.') || name.sliced(at, mark.size()) != mark)
        return false;
    const QStringView random = name.sliced(at + mark.size());
    return std::all_of(random.begin(), random.end(),
                       [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
}

QString lastGoodName(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    return QDir(info.path()).filePath(base + QStringLiteral(".bak"));
}

QString FailedLoadGuard::holdName(const QString& path)
{
    return lastGoodName(path) + QStringLiteral(".hold");
}

namespace {

QByteArray fingerprintOf(const QString& path)
{
    const std::optional<QByteArray> data = readWholeFile(path);
    return data ? QCryptographicHash::hash(*data, QCryptographicHash::Sha256).toHex() : QByteArray();
}

} // namespace

namespace {

// The name the last good copy of `path` waits under after the first picture.
std::string waitingCopyName(const QString& path)
{
    return "last good copy of " + path.toStdString();
}

// Copies `path` to its last good copy unless the copy is held for it.
void copyLastGood(const QString& path)
{
    const QString hold = FailedLoadGuard::holdName(path);
    const std::optional<QByteArray> held = readWholeFile(hold);
    if (held && !held->isEmpty() && *held == fingerprintOf(path))
        return;
    if (copyFileSafely(path, lastGoodName(path)) && held)
        QFile::remove(hold);
}

} // namespace

void FailedLoadGuard::loadedWell(const QString& path, StartupBackup when)
{
    if (when == StartupBackup::AfterShow) {
        AfterFirstPicture::leave(waitingCopyName(path), [path] { copyLastGood(path); });
        return;
    }
    AfterFirstPicture::forget(waitingCopyName(path));
    copyLastGood(path);
}

QString FailedLoadGuard::failedToLoad(const QString& path, const LoadFindings& found)
{
    AfterFirstPicture::forget(waitingCopyName(path));
    const std::lock_guard lock(m_mutex);
    m_failed = path;
    m_tooLarge = found.tooLarge;
    const QString kept = keep(path);
    const QString hold = holdName(path);
    if (!QFileInfo::exists(hold))
        writeFileSafely(hold, QByteArray());
    return kept;
}

QString FailedLoadGuard::keep(const QString& path) const
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QString();
    return m_tooLarge ? moveAside(path) : keepNumberedCopy(path, QStringLiteral(".unreadable"));
}

bool FailedLoadGuard::maySave(const QString& path)
{
    takeWaitingCopy(path);
    return mayReplace(path);
}

void FailedLoadGuard::takeWaitingCopy(const QString& path)
{
    // The last good copy comes before anything is written over the file it copies.
    AfterFirstPicture::take(waitingCopyName(path));
}

bool FailedLoadGuard::mayReplace(const QString& path)
{
    const std::lock_guard lock(m_mutex);
    if (m_failed.isEmpty() || path != m_failed)
        return true;
    // Whatever the file holds now is kept first: the bytes kept at the load, or those another
    // program has written since. Nothing there (moved aside, or removed): nothing to keep.
    const QFileInfo info(path);
    return (!info.exists() && !info.isSymLink()) || !keep(path).isEmpty();
}

void FailedLoadGuard::saved(const QString& path)
{
    const std::lock_guard lock(m_mutex);
    if (path == m_failed)
        m_failed.clear();
    const QString hold = holdName(path);
    if (QFileInfo::exists(hold))
        writeFileSafely(hold, fingerprintOf(path));
}

bool FailedLoadGuard::writeOver(const QString& path, const std::function<bool(QIODevice&)>& writer)
{
    if (!mayReplace(path) || !writeFileSafely(path, writer))
        return false;
    saved(path);
    return true;
}

} // namespace platform
