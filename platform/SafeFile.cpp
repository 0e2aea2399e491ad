#include "platform/SafeFile.h"

#include "platform/AfterFirstPicture.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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

FileStamp stampOf(const struct stat& info)
{
    const auto nanoseconds = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {true,
            static_cast<quint64>(info.st_dev),
            static_cast<quint64>(info.st_ino),
            static_cast<qint64>(info.st_size),
            nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim)};
}

// The stamp of the open file; nothing when it cannot be told.
std::optional<FileStamp> stampOf(int fd)
{
    struct stat info
    {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return stampOf(info);
}

// A file is read for its digest in parts of this size, never whole.
constexpr size_t kDigestPart = 256 << 10;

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

// The system's words for errno `code`.
QString reasonOf(int code)
{
    return qt_error_string(code);
}

WriteHooks s_writeHooks;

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

// The temporary file as the writer sees it: every write goes to the file at once, whole (a short
// write is written on), and a failed one keeps its errno, which is the reason of the failure.
class TemporaryFile : public QIODevice
{
public:
    explicit TemporaryFile(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    int failure() const { return m_errno; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_errno != 0)
            return -1;
        for (qint64 done = 0; done < size;) {
            const ssize_t n = ::write(m_fd, data + done, static_cast<size_t>(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_errno = n < 0 ? errno : EIO;
                return -1;
            }
            done += n;
        }
        return size;
    }

private:
    int m_fd;
    int m_errno = 0;
};

// Hands every byte written to it on to `to`, and takes the hash of what it handed on.
class HashingDevice : public QIODevice
{
public:
    HashingDevice(QIODevice& to, QCryptographicHash::Algorithm algorithm) : m_to(to), m_hash(algorithm)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    QByteArray result() const { return m_hash.result(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        const qint64 written = m_to.write(data, size);
        if (written > 0)
            m_hash.addData(QByteArrayView(data, written));
        return written;
    }

private:
    QIODevice& m_to;
    QCryptographicHash m_hash;
};

// The innermost ReplaceCheck standing on this thread.
thread_local ReplaceCheck* t_replaceChecks = nullptr;

} // namespace

ReplaceCheck::ReplaceCheck(QString path, std::function<bool(QString* why)> check, QByteArray* digest)
    : m_path(std::move(path)), m_check(std::move(check)), m_digest(digest), m_outer(t_replaceChecks)
{
    t_replaceChecks = this;
}

ReplaceCheck::~ReplaceCheck()
{
    t_replaceChecks = m_outer;
}

ReplaceCheck* ReplaceCheck::standing(const QString& path)
{
    for (ReplaceCheck* check = t_replaceChecks; check; check = check->m_outer) {
        if (check->m_path == path)
            return check;
    }
    return nullptr;
}

bool ReplaceCheck::run(const QString& path, QString* why)
{
    const ReplaceCheck* check = standing(path);
    return !check || !check->m_check || check->m_check(why);
}

QByteArray* ReplaceCheck::digestWanted(const QString& path)
{
    const ReplaceCheck* check = standing(path);
    return check ? check->m_digest : nullptr;
}

QByteArray digestOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, kDigestAlgorithm);
}

void setWriteHooks(WriteHooks hooks)
{
    s_writeHooks = std::move(hooks);
}

int beforeSyncInPlace(const QString& target)
{
    return s_writeHooks.beforeSync ? s_writeHooks.beforeSync(target) : 0;
}

namespace {

// Makes the folder of `path`, a file to be written, again when it is gone (never the folder of a
// symbolic link's target: a drive that is not there, say).
void makeFolderWhenGone(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isSymLink())
        ensurePrivateDir(file.absolutePath());
}

// One attempt of writeFileSafely: the temporary beside `target` written, synced, checked and
// renamed over it. 0 when the new file is in place, otherwise the errno of the step that failed,
// or -1 when the check refused (its reason is then in `error`). `digest`, when given, gets the
// digest of the bytes written.
int writeAndReplace(const QString& path, const QString& target, const std::function<bool(QIODevice&)>& writer,
                    QByteArray* digest, QString* error)
{
    QByteArray temporary;
    const int fd = openTemporaryBeside(target, temporary);
    if (fd < 0)
        return errno;
    // Nothing of the new bytes may become the file unless all of them reached the disk: the
    // writer's result, every write and the sync are each checked before the rename.
    auto discard = [&](int code) {
        ::close(fd);
        ::unlink(temporary.constData());
        return code;
    };
    {
        TemporaryFile file(fd);
        bool wrote = false;
        if (digest) {
            HashingDevice through(file, kDigestAlgorithm);
            wrote = writer(through);
            *digest = through.result();
        } else {
            wrote = writer(file);
        }
        // A failed write counts also when the writer went on as if it had not.
        if (!wrote || file.failure() != 0)
            return discard(file.failure() != 0 ? file.failure() : EIO);
    }
    if (s_writeHooks.beforeSync) {
        if (const int code = s_writeHooks.beforeSync(target); code != 0)
            return discard(code);
    }
    if (::fsync(fd) != 0)
        return discard(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        return code;
    }
    if (QString why; !ReplaceCheck::run(path, &why)) {
        ::unlink(temporary.constData());
        failWith(error, why);
        return -1;
    }
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        return code;
    }
    syncFolder(QFileInfo(target).absolutePath());
    return 0;
}

} // namespace

bool writeFileSafely(const QString& path, const std::function<bool(QIODevice&)>& writer, QString* error)
{
    const QFileInfo existing(path);
    if (existing.isDir())
        return failWith(error, reasonOf(EISDIR));
    // A file its owner made read-only stays as it is.
    if (existing.exists() && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return failWith(error, reasonOf(errno));
    // A folder removed while the program ran is made again, so that the file is written back.
    makeFolderWhenGone(path);
    const QString target = writeTarget(path);
    QByteArray* const digest = ReplaceCheck::digestWanted(path);
    int code = writeAndReplace(path, target, writer, digest, error);
    // The folder went, and the temporary with it, while the temporary was written (another write
    // beside this one may have made the folder again since): the write is made once more, in the
    // folder made again.
    if (code == ENOENT) {
        makeFolderWhenGone(path);
        code = writeAndReplace(path, target, writer, digest, error);
    }
    if (code > 0)
        return failWith(error, reasonOf(code));
    return code == 0;
}

bool removeFileSafely(const QString& path, QString* error)
{
    if (QString why; !ReplaceCheck::run(path, &why))
        return failWith(error, why);
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return failWith(error, reasonOf(errno));
    return true;
}

bool writeFileSafely(const QString& path, const QByteArray& data, QString* error)
{
    return writeFileSafely(
        path, [&data](QIODevice& dev) { return dev.write(data) == data.size(); }, error);
}

QString whyNotReplaceable(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return reasonOf(EISDIR);
    if (info.exists() && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return reasonOf(errno);
    // The new file is made beside the one it replaces.
    const QString folder = QFileInfo(writeTarget(path)).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return reasonOf(errno);
    return QString();
}

std::optional<QByteArray> readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readAllFrom(file);
}

namespace {

// Reads the whole open file for a load: a large one into memory of its own, which `memory` then
// holds for as long as the bytes are read.
std::optional<QByteArray> readOpenFileForLoad(QFile& file, std::shared_ptr<const void>& memory)
{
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

// readOpenFileForLoad of `path`; `stamp` gets the file's stamp when it stood still while it was
// read.
std::optional<QByteArray> readWholeFileForLoad(const QString& path, std::shared_ptr<const void>& memory,
                                               std::optional<FileStamp>& stamp)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<FileStamp> opened = stampOf(file.handle());
    std::optional<QByteArray> data = readOpenFileForLoad(file, memory);
    if (data && opened && stampOf(file.handle()) == opened)
        stamp = opened;
    return data;
}

// Makes the digests of what loads read, one after another, on one thread of its own at the lowest
// priority, so that it takes no time the program's other threads could use. Started by the first
// digest and never ended: at the program's end it may be inside a digest, which nothing waits for
// (it touches only what its job holds).
class DigestThread
{
public:
    static DigestThread& instance()
    {
        static DigestThread* const thread = new DigestThread; // outlives every static of the program
        return *thread;
    }

    // Runs `job`, which makes `digest`, on the thread; when none can be started the digest stays
    // unknown.
    void add(const std::shared_ptr<ReadDigest>& digest, std::function<void()> job)
    {
        digest->begin();
        {
            const std::lock_guard lock(m_mutex);
            if (!m_started) {
                try {
                    std::thread([this] { run(); }).detach();
                    m_started = true;
                } catch (const std::system_error&) {
                }
            }
            if (m_started) {
                m_waiting.push_back(std::move(job));
                m_changed.notify_one();
                return;
            }
        }
        digest->made({});
    }

private:
    DigestThread() = default;

    [[noreturn]] void run()
    {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return !m_waiting.empty(); });
                job = std::move(m_waiting.front());
                m_waiting.pop_front();
            }
            job();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_waiting;
    bool m_started = false;
};

// Whether a DigestsAfterFirstPicture stands on this thread.
thread_local bool t_digestsAfterFirstPicture = false;

// What the reads of loadSettled took, by path, until takeLoadedBytes takes it.
std::mutex s_loadedMutex;
std::map<QString, BytesRead> s_loaded;

// The digest of what a load read of `path` at `stamp`: of the bytes it holds, at once; or, for a
// load of the start-up, of the file once the program is on the screen, as long as it stands so.
std::shared_ptr<ReadDigest> digestOfLoad(const QString& path, const FileStamp& stamp,
                                         const DataFileBytes& read)
{
    if (!t_digestsAfterFirstPicture) {
        // The job holds the bytes (a large file's in the memory of its own they lie in) until made.
        auto digest = std::make_shared<ReadDigest>(ReadDigest::Later::No);
        DigestThread::instance().add(
            digest, [digest, bytes = *read.bytes, memory = read.memory] { digest->made(digestOf(bytes)); });
        return digest;
    }
    auto digest = std::make_shared<ReadDigest>(ReadDigest::Later::Yes);
    AfterFirstPicture::leave("digest of " + path.toStdString(), [digest, path, stamp] {
        DigestThread::instance().add(digest, [digest, path, stamp] {
            const std::optional<FileDigest> now = digestOfFile(path);
            digest->made(now && now->stamp == stamp ? now->digest : QByteArray());
        });
    });
    return digest;
}

void keepLoadedBytes(const QString& path, const DataFileBytes& read, const std::optional<FileStamp>& stamp)
{
    std::optional<BytesRead> kept;
    if (read.bytes && stamp)
        kept = BytesRead{*stamp, digestOfLoad(path, *stamp, read)};
    const std::lock_guard lock(s_loadedMutex);
    if (kept)
        s_loaded[path] = std::move(*kept);
    else
        s_loaded.erase(path);
}

} // namespace

FileStamp fileStamp(const QString& path)
{
    struct stat info
    {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return stampOf(info);
}

std::optional<FileDigest> digestOfFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const std::optional<FileStamp> before = stampOf(fd);
    std::optional<FileDigest> found;
    if (before) {
        QCryptographicHash hash(kDigestAlgorithm);
        std::vector<char> part(kDigestPart);
        bool whole = false;
        for (;;) {
            const ssize_t n = ::read(fd, part.data(), part.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                whole = n == 0;
                break;
            }
            hash.addData(QByteArrayView(part.data(), n));
        }
        if (whole && stampOf(fd) == before)
            found = FileDigest{hash.result(), *before};
    }
    ::close(fd);
    return found;
}

namespace {

// A file that changed while it was read is read again once it has stayed the same for
// kQuietSteps pauses in a row, or after kMostSettleSteps pauses.
constexpr std::chrono::milliseconds kSettlePause{50};
constexpr int kQuietSteps = 10;
constexpr int kMostSettleSteps = 40;

SettleHooks s_settleHooks;

// Reads `path` for a load, keeps what it read for takeLoadedBytes and hands it to `load`.
bool readAndLoad(const QString& path, qint64 mostBytes, const std::function<bool(const DataFileBytes&)>& load)
{
    if (s_settleHooks.beforeRead)
        s_settleHooks.beforeRead(path);
    DataFileBytes read;
    std::optional<FileStamp> stamp;
    read.tooLarge = QFileInfo(path).size() > mostBytes;
    if (!read.tooLarge)
        read.bytes = readWholeFileForLoad(path, read.memory, stamp);
    // Grown past the limit while it was read.
    if (read.bytes && read.bytes->size() > mostBytes) {
        read.bytes.reset();
        read.tooLarge = true;
    }
    keepLoadedBytes(path, read, stamp);
    return load(read);
}

void waitUntilSettled(const QString& path)
{
    FileStamp last = fileStamp(path);
    int quiet = 0;
    for (int step = 0; step < kMostSettleSteps && quiet < kQuietSteps; ++step) {
        if (s_settleHooks.pause)
            s_settleHooks.pause(path);
        else
            std::this_thread::sleep_for(kSettlePause);
        const FileStamp now = fileStamp(path);
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
}

} // namespace

bool loadSettled(const QString& path, qint64 mostBytes, const std::function<bool(const DataFileBytes&)>& load)
{
    const FileStamp before = fileStamp(path);
    if (readAndLoad(path, mostBytes, load))
        return true;
    if (fileStamp(path) == before)
        return false;
    // Another program is writing the file: what was read may be a moment of its writing.
    waitUntilSettled(path);
    return readAndLoad(path, mostBytes, load);
}

ReadDigest::ReadDigest(QByteArray digest) : m_state(State::Made), m_digest(std::move(digest)) {}

ReadDigest::ReadDigest(Later later) : m_state(later == Later::Yes ? State::Later : State::Begun) {}

QByteArray ReadDigest::get() const
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_state != State::Begun; });
    return m_digest;
}

void ReadDigest::begin()
{
    const std::lock_guard lock(m_mutex);
    if (m_state == State::Later)
        m_state = State::Begun;
}

void ReadDigest::made(const QByteArray& digest)
{
    const std::lock_guard lock(m_mutex);
    m_digest = digest;
    m_state = State::Made;
    m_changed.notify_all();
}

void finishLoadDigests()
{
    // The thread makes them one after another: a mark behind them is made last.
    auto mark = std::make_shared<ReadDigest>(ReadDigest::Later::No);
    DigestThread::instance().add(mark, [mark] { mark->made({}); });
    mark->get();
}

DigestsAfterFirstPicture::DigestsAfterFirstPicture(bool stand) : m_outer(t_digestsAfterFirstPicture)
{
    t_digestsAfterFirstPicture = m_outer || stand;
}

DigestsAfterFirstPicture::~DigestsAfterFirstPicture()
{
    t_digestsAfterFirstPicture = m_outer;
}

std::optional<BytesRead> takeLoadedBytes(const QString& path)
{
    const std::lock_guard lock(s_loadedMutex);
    const auto it = s_loaded.find(path);
    if (it == s_loaded.end())
        return std::nullopt;
    BytesRead taken = std::move(it->second);
    s_loaded.erase(it);
    return taken;
}

QString bytesAfterRecordsReason(const QString& keptAs)
{
    const QString said =
        QStringLiteral("The file holds more than its count says. What it counts was loaded; ");
    if (keptAs.isEmpty())
        return said + QStringLiteral("no copy of the whole file could be kept, so it is not written over.");
    return said + QStringLiteral("the whole file was kept as ") + keptAs + QStringLiteral(".");
}

QString keptCopyReason(const QString& keptAs)
{
    if (keptAs.isEmpty())
        return QStringLiteral("No copy of it could be kept, so it is not written over.");
    return QStringLiteral("Its bytes were kept as ") + keptAs + QStringLiteral(".");
}

QString failedLoadMessage(const QString& error, qint32 result, const QString& instead, const QString& keptAs)
{
    if (result == 0)
        return error + QStringLiteral("\r\n") + bytesAfterRecordsReason(keptAs);
    const QString used = result == -2
                             ? instead.left(1).toUpper() + instead.mid(1) + QStringLiteral(" are used.")
                             : QStringLiteral("Invalid file: ") + instead + QStringLiteral(" are used.");
    return error + (result == -2 ? QStringLiteral(" (file version not supported)") : QString()) +
           QStringLiteral("\r\n") + used + QStringLiteral("\r\n") + keptCopyReason(keptAs);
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

namespace {

// Whether the folder of `to` has room for `bytes` more: a copy that cannot fit is not begun, so
// that a full disk costs no read of the file, and no write of it up to the last free block.
bool roomFor(const QString& to, qint64 bytes, QString* error)
{
    const QString folder = QFileInfo(writeTarget(to)).absolutePath();
    qint64 room = 0;
    if (s_writeHooks.freeBytes) {
        room = s_writeHooks.freeBytes(folder);
    } else {
        struct statvfs info
        {};
        if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
            return true; // not known: the copy finds out
        room = qint64(info.f_bavail) * qint64(info.f_frsize);
    }
    return room >= bytes || failWith(error, reasonOf(ENOSPC));
}

// copyFileSafely from a file open for reading, from its start.
bool copyOpenFile(QFile& in, const QString& to, QString* error)
{
    if (!in.seek(0))
        return failWith(error, in.errorString());
    if (!roomFor(to, in.size(), error))
        return false;
    return writeFileSafely(
        to,
        [&in](QIODevice& out) {
            // From the start each time it is called (a write made again in a folder made again).
            if (!in.seek(0))
                return false;
            for (;;) {
                const QByteArray part = in.read(kCopyPart);
                if (part.isEmpty())
                    return in.error() == QFileDevice::NoError;
                if (out.write(part) != part.size())
                    return false;
            }
        },
        error);
}

} // namespace

bool copyFileSafely(const QString& from, const QString& to, QString* error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return failWith(error, in.errorString());
    return copyOpenFile(in, to, error);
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

QString keepNumberedCopy(const QString& path, const QString& suffix, QString* error)
{
    if (QFile file(path); !file.open(QIODevice::ReadOnly)) {
        failWith(error, file.errorString());
        return QString();
    }
    for (int n = 1; n < kMostNumberedCopies; ++n) {
        const QString name = numberedName(path, suffix, n);
        const QFileInfo info(name);
        if (!info.exists() && !info.isSymLink())
            return copyFileSafely(path, name, error) ? name : QString();
        if (!info.isFile()) {
            // Something else stands there: nothing is guessed.
            failWith(error, info.fileName() + QStringLiteral(": ") + reasonOf(EEXIST));
            return QString();
        }
        if (sameBytes(path, name))
            return name;
    }
    failWith(error, reasonOf(EEXIST));
    return QString();
}

QString keepOthersVersion(const QString& path, QString* error)
{
    return keepNumberedCopy(path, QStringLiteral(".changed"), error);
}

bool keepAside(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    return !keepNumberedCopy(path, QStringLiteral(".unreadable")).isEmpty();
}

namespace {

// Whether `name` is that of a temporary file of a write of the file named `fileName`.
bool isTemporaryNameOf(QStringView name, QStringView fileName)
{
    return isTemporaryName(name) &&
           name.size() == 1 + fileName.size() + qsizetype(sizeof kTemporaryMark) - 1 + kTemporaryRandom &&
           name.sliced(1, fileName.size()) == fileName;
}

} // namespace

void removeStaleTemporaries(const QString& folder)
{
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& entry : entries) {
        const QString path = dir.filePath(entry);
        const QFileInfo info(path);
        if (info.isSymLink()) {
            // Its file is written beside the file it leads to, in another folder perhaps.
            const QFileInfo target(writeTarget(path));
            const QDir beside = target.absoluteDir();
            if (beside == dir.absolutePath())
                continue;
            const QString fileName = target.fileName();
            const QStringList there = beside.entryList(
                {QLatin1Char('.') + fileName + QLatin1String(kTemporaryMark) + QLatin1Char('*')},
                QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::NoSort);
            for (const QString& name : there) {
                if (isTemporaryNameOf(name, fileName))
                    QFile::remove(beside.filePath(name));
            }
        } else if (info.isFile() && isTemporaryName(entry)) {
            QFile::remove(path);
        }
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

// The fingerprint of what the open file holds, read from its start in parts; empty when it
// cannot be read.
QByteArray fingerprintOf(QFile& file)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.seek(0) || !hash.addData(&file) || file.error() != QFileDevice::NoError)
        return QByteArray();
    return hash.result().toHex();
}

// The name the last good copy of `path` waits under after the first picture.
std::string waitingCopyName(const QString& path)
{
    return "last good copy of " + path.toStdString();
}

// Copies `path` to its last good copy unless the copy is held for it. `opened` is called once
// the copy needs nothing more of the file's name: the file is open (what is copied is what was
// opened, whatever replaces the file from then on) and the hold has ended, or stands, for good.
void copyLastGood(const QString& path, const std::function<void()>& opened)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        opened();
        return;
    }
    const QString hold = FailedLoadGuard::holdName(path);
    const std::optional<QByteArray> held = readWholeFile(hold);
    // The file the program wrote since a failed load: the last good copy stays as it is.
    if (held && !held->isEmpty() && *held == fingerprintOf(in)) {
        opened();
        return;
    }
    // A file put in its place from elsewhere ends the hold, before a write of the file looks at it.
    if (held)
        QFile::remove(hold);
    opened();
    copyOpenFile(in, lastGoodName(path), nullptr);
}

// The last good copies left for after the first picture are made on threads of their own: on a
// disk whose syncs stall (a slow stick, a network file system that does not answer) the toolbar
// would otherwise wait through each sync of a copy, and deliver nothing meanwhile. Whatever
// replaces a file waits until its copy has opened it; a stalled copy costs it nothing more.
struct LastGoodCopy
{
    std::shared_future<void> opened;
    std::shared_future<void> made;
};
std::mutex s_copiesMutex;
std::map<QString, LastGoodCopy> s_copies;

void startLastGoodCopy(const QString& path)
{
    auto opened = std::make_shared<std::promise<void>>();
    LastGoodCopy copy{opened->get_future().share(), {}};
    try {
        copy.made = std::async(std::launch::async, [path, opened] {
                        copyLastGood(path, [&opened] { opened->set_value(); });
                    }).share();
    } catch (const std::system_error&) {
        copyLastGood(path, [] {}); // no thread: made here
        return;
    }
    const std::lock_guard lock(s_copiesMutex);
    s_copies[path] = std::move(copy);
}

// The last good copy of `path` under way, if any.
std::optional<LastGoodCopy> lastGoodCopyOf(const QString& path)
{
    const std::lock_guard lock(s_copiesMutex);
    const auto it = s_copies.find(path);
    if (it == s_copies.end())
        return std::nullopt;
    return it->second;
}

// Waits until the last good copy of `path` under way, if any, is made.
void waitForLastGoodCopy(const QString& path)
{
    if (const std::optional<LastGoodCopy> copy = lastGoodCopyOf(path))
        copy->made.wait();
}

// Waits until the last good copy of `path` under way, if any, has opened the file.
void waitUntilLastGoodCopyOpened(const QString& path)
{
    if (const std::optional<LastGoodCopy> copy = lastGoodCopyOf(path))
        copy->opened.wait();
}

} // namespace

void FailedLoadGuard::loadedWell(const QString& path, StartupBackup when)
{
    {
        const std::lock_guard lock(m_mutex);
        m_loadedWell = true;
    }
    waitForLastGoodCopy(path);
    if (when == StartupBackup::AfterShow) {
        AfterFirstPicture::leave(waitingCopyName(path), [path] { startLastGoodCopy(path); });
        return;
    }
    AfterFirstPicture::forget(waitingCopyName(path));
    copyLastGood(path, [] {});
}

void FailedLoadGuard::makeWaitingCopy(const QString& path)
{
    takeWaitingCopy(path);
    waitForLastGoodCopy(path);
}

void FailedLoadGuard::finishLastGoodCopies()
{
    std::map<QString, LastGoodCopy> copies;
    {
        const std::lock_guard lock(s_copiesMutex);
        copies.swap(s_copies);
    }
    for (const auto& [path, copy] : copies)
        copy.made.wait();
}

QString FailedLoadGuard::failedToLoad(const QString& path, const LoadFindings& found)
{
    AfterFirstPicture::forget(waitingCopyName(path));
    waitForLastGoodCopy(path);
    const std::lock_guard lock(m_mutex);
    m_failed = path;
    m_tooLarge = found.tooLarge;
    m_keptStamp.reset();
    m_keptAs.clear();
    m_keptOthers = false;
    m_loadedWell = false;
    const QString kept = keep(path);
    const QString hold = holdName(path);
    if (!QFileInfo::exists(hold))
        writeFileSafely(hold, QByteArray());
    return kept;
}

QString FailedLoadGuard::keep(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QString();
    // Kept already as it stands, and the copy still there (the user may remove it): not read
    // again.
    const FileStamp stamp = fileStamp(path);
    if (m_keptStamp == stamp && QFileInfo(m_keptAs).isFile())
        return m_keptAs;
    // Only touched (a time, a mode, a link), or put back with the same bytes: still kept.
    if (m_keptStamp && stamp.size == m_keptStamp->size && QFileInfo(m_keptAs).isFile() &&
        sameBytes(path, m_keptAs)) {
        m_keptStamp = stamp;
        return m_keptAs;
    }
    // Bytes written after the failed load are another program's, kept as every file another
    // program changes is (the save policy may have kept them already: the same copy serves).
    const bool others = m_keptStamp && (*m_keptStamp != stamp || m_keptOthers);
    const QString kept = m_tooLarge ? moveAside(path)
                         : others   ? keepOthersVersion(path, error)
                                    : keepNumberedCopy(path, QStringLiteral(".unreadable"), error);
    if (!kept.isEmpty() && !m_tooLarge) {
        m_keptStamp = stamp;
        m_keptAs = kept;
        m_keptOthers = others;
    }
    if (kept.isEmpty() && m_tooLarge)
        failWith(error, reasonOf(errno));
    return kept;
}

bool FailedLoadGuard::maySave(const QString& path)
{
    takeWaitingCopy(path);
    return mayReplace(path);
}

void FailedLoadGuard::takeWaitingCopy(const QString& path)
{
    // The last good copy comes before anything is written over the file it copies: begun here,
    // waited for by mayReplace.
    AfterFirstPicture::take(waitingCopyName(path));
}

bool FailedLoadGuard::mayReplace(const QString& path, QString* why)
{
    // The last good copy of the file as it loaded has opened it before anything replaces the
    // file: it copies what it opened.
    waitUntilLastGoodCopyOpened(path);
    const std::lock_guard lock(m_mutex);
    if (m_failed.isEmpty() || path != m_failed)
        return true;
    // Whatever the file holds now is kept first: the bytes kept at the load, or those another
    // program has written since. Nothing there (moved aside, or removed): nothing to keep.
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    QString error;
    if (!keep(path, &error).isEmpty())
        return true;
    return failWith(why,
                    QStringLiteral("It could not be read at the start, and no copy of it could be kept (") +
                        error + QStringLiteral("), so it is not written over."));
}

void FailedLoadGuard::saved(const QString& path, const QByteArray& fingerprint)
{
    const std::lock_guard lock(m_mutex);
    if (path == m_failed) {
        m_failed.clear();
        m_keptStamp.reset();
        m_keptAs.clear();
        m_keptOthers = false;
    }
    const QString hold = holdName(path);
    if (!fingerprint.isEmpty())
        writeFileSafely(hold, fingerprint);
}

WriteResult FailedLoadGuard::writeOver(const QString& path, const std::function<bool(QIODevice&)>& writer)
{
    WriteResult result;
    if (!mayReplace(path, &result.reason))
        return result;
    // The hold keeps the fingerprint of what the program wrote, taken of the bytes as they go out.
    const bool held = QFileInfo::exists(holdName(path));
    QByteArray fingerprint;
    result.written = writeFileSafely(
        path,
        [&](QIODevice& device) {
            if (!held)
                return writer(device);
            HashingDevice through(device, QCryptographicHash::Sha256);
            const bool ok = writer(through);
            fingerprint = through.result().toHex();
            return ok;
        },
        &result.reason);
    if (result.written) {
        result.reason.clear();
        saved(path, fingerprint);
    }
    return result;
}

} // namespace platform
