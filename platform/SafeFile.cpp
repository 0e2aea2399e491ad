#include "platform/SafeFile.h"

#include "platform/AfterFirstPicture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

// Files from this size on are read into memory that may be backed by huge pages, in parts on
// several threads, each into its own range of the buffer: the first touch of fresh memory costs
// several times the copy itself, and the threads pay it side by side (the reminders file of a
// large list).
constexpr qint64 kLargeRead = 2 << 20;
constexpr quintptr kHugePage = 2 << 20;
constexpr qint64 kLeastReadPart = 2 << 20;
constexpr unsigned kMostReadThreads = 8;

void adviseHugePages(QByteArray& buffer)
{
    const auto begin = reinterpret_cast<quintptr>(buffer.data());
    const quintptr first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const quintptr last = (begin + static_cast<quintptr>(buffer.size())) & ~(kHugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE); // a hint only
}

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

// Fills `data` from the start of the open file, in parts on up to kMostReadThreads threads; the
// parts meet at huge-page boundaries of the buffer. False on an error or when the file has become
// shorter than `data`.
bool readInParts(int fd, QByteArray& data)
{
    const qint64 size = data.size();
    const qint64 most = std::min<qint64>(kMostReadThreads, std::max(1u, std::thread::hardware_concurrency()));
    const qint64 parts = std::clamp<qint64>(size / kLeastReadPart, 1, most);
    const auto begin = reinterpret_cast<quintptr>(data.data());
    std::vector<qint64> bounds{0};
    for (qint64 k = 1; k < parts; ++k) {
        const quintptr at =
            (begin + static_cast<quintptr>(size * k / parts) + kHugePage - 1) & ~(kHugePage - 1);
        bounds.push_back(std::clamp<qint64>(static_cast<qint64>(at - begin), bounds.back(), size));
    }
    bounds.push_back(size);
    std::vector<char> good(static_cast<size_t>(parts), 0);
    auto readPart = [&](size_t k) { good[k] = readRange(fd, data.data(), bounds[k], bounds[k + 1]); };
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

constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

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

bool fail(QFileDevice& file, QString* error, const QString& fallback = QString())
{
    if (error)
        *error = file.error() != QFileDevice::NoError || fallback.isEmpty() ? file.errorString() : fallback;
    return false;
}

} // namespace

bool writeFileSafely(const QString& path, const std::function<bool(QIODevice&)>& writer, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file, error);
    // The temporary file is made with the umask's mode; the user's data is for the user alone.
    file.setPermissions(kPrivateFile);
    if (!writer(file)) {
        fail(file, error, QStringLiteral("write failed"));
        file.cancelWriting();
        return false;
    }
    // QSaveFile::commit() (Qt 6.4) replaces the file even when flushing its buffer failed (a full
    // disk, a file size limit), so the flush is checked here first; then the data goes to the
    // disk before the rename can make it the file.
    if (!file.flush() || file.error() != QFileDevice::NoError || ::fsync(file.handle()) != 0) {
        fail(file, error, QStringLiteral("flush failed"));
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return fail(file, error);
    syncFolder(QFileInfo(path).absolutePath());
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
    const qint64 size = file.size();
    if (size < kLargeRead || file.isSequential()) {
        QByteArray data = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        return data;
    }
    QByteArray data(size, Qt::Uninitialized);
    adviseHugePages(data);
    if (!readInParts(file.handle(), data)) {
        // The file changed while it was read: whatever it holds now, read as it comes.
        if (!file.seek(0))
            return std::nullopt;
        data = file.readAll();
    } else if (file.seek(size)) {
        // Whatever was added to the file meanwhile.
        data += file.readAll();
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

bool copyFileSafely(const QString& from, const QString& to)
{
    std::optional<QByteArray> data = readWholeFile(from);
    if (!data)
        return false;
    return writeFileSafely(to, *data);
}

QString asideName(const QString& path)
{
    return path + QStringLiteral(".unreadable");
}

bool keepNumberedCopy(const QString& path, const QString& suffix)
{
    const std::optional<QByteArray> data = readWholeFile(path);
    if (!data)
        return false;
    for (int n = 1; n < 10000; ++n) {
        const QString name = path + suffix + (n == 1 ? QString() : QStringLiteral(".%1").arg(n));
        const QFileInfo info(name);
        if (!info.exists() && !info.isSymLink())
            return writeFileSafely(name, *data);
        if (!info.isFile())
            return false; // something else stands there: nothing is guessed
        if (readWholeFile(name) == data)
            return true;
    }
    return false;
}

bool keepAside(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    return keepNumberedCopy(path, QStringLiteral(".unreadable"));
}

void removeStaleTemporaries(const QString& folder, const QStringList& names)
{
    // QSaveFile names its temporary file after the target with a dot and six random letters or
    // digits. The folder is listed once and each entry's name looked up, instead of a listing with
    // a pattern for each name (each listing reads the folder and builds its pattern anew). Names
    // compare as the patterns did, without regard to case.
    constexpr qsizetype kTail = 7;
    QSet<QString> targets;
    for (const QString& name : names)
        targets.insert(name.toCaseFolded());
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& entry : entries) {
        const qsizetype base = entry.size() - kTail;
        if (base <= 0 || entry[base] != QLatin1Char('.') ||
            !targets.contains(entry.left(base).toCaseFolded()))
            continue;
        const QStringView tail = QStringView(entry).sliced(base + 1);
        const bool random = std::all_of(tail.begin(), tail.end(),
                                        [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; });
        if (random)
            QFile::remove(dir.filePath(entry));
    }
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

void FailedLoadGuard::failedToLoad(const QString& path)
{
    AfterFirstPicture::forget(waitingCopyName(path));
    if (!keepAside(path))
        m_uncopied = path;
    const QString hold = holdName(path);
    if (!QFileInfo::exists(hold))
        writeFileSafely(hold, QByteArray());
}

bool FailedLoadGuard::maySave(const QString& path)
{
    // The last good copy comes before anything is written over the file it copies.
    AfterFirstPicture::take(waitingCopyName(path));
    if (m_uncopied.isEmpty() || path != m_uncopied)
        return true;
    if (!keepAside(path))
        return false;
    m_uncopied.clear();
    return true;
}

void FailedLoadGuard::saved(const QString& path)
{
    const QString hold = holdName(path);
    if (QFileInfo::exists(hold))
        writeFileSafely(hold, fingerprintOf(path));
}

} // namespace platform
