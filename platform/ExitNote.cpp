#include "platform/ExitNote.h"

#include "platform/Paths.h"
#include "platform/SafeFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <future>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A note holds this line, then each text in UTF-8 ended by a NUL, up to an empty one; NULs fill
// the rest of its room. Without the line (emptied, or torn by a crash) it holds nothing.
const QByteArray kMark = QByteArrayLiteral("Tolvane exit note\n");

QByteArray bytesOf(const QStringList& texts)
{
    QByteArray bytes = kMark;
    for (const QString& text : texts) {
        const QByteArray b = text.toUtf8() + '\0';
        if (bytes.size() + b.size() >= ExitNote::kRoom)
            break; // the earlier texts stay whole
        bytes += b;
    }
    return bytes + '\0';
}

QStringList textsOf(const std::optional<QByteArray>& bytes)
{
    if (!bytes || !bytes->startsWith(kMark))
        return {};
    QStringList texts;
    for (const QByteArray& text : bytes->mid(kMark.size()).split('\0')) {
        if (text.isEmpty())
            break;
        texts << QString::fromUtf8(text);
    }
    return texts;
}

// Writes `bytes` over the beginning of the file at `path` (not a link), which is large enough to
// hold them: the disk needs no block the file does not have already. The note may be torn by a
// crash meanwhile, which its mark tells.
bool writeInPlace(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st = {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= bytes.size();
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? n : 0;
    }
    ok = ok && beforeSyncInPlace(path) == 0 && ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

} // namespace

ExitNote::ExitNote(const QString& dataFolder) : m_folder(dataFolder) {}

QString ExitNote::path() const
{
    return joinPath(m_folder, QStringLiteral("tolvane.exitnote"));
}

QString ExitNote::runtimePath() const
{
    // The session's own: a folder of this user's alone, as the base directory rules ask of it.
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo info(folder);
    constexpr QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (folder.isEmpty() || !info.isDir() || info.ownerId() != ::geteuid() || (info.permissions() & others))
        return {};
    // The runtime folder is the session's: one note per data folder, as one copy runs per folder.
    const QByteArray hash = QCryptographicHash::hash(
        QFile::encodeName(QFileInfo(m_folder).absoluteFilePath()), QCryptographicHash::Sha256);
    return joinPath(folder, QStringLiteral("tolvane-") + QString::fromLatin1(hash.toHex().left(24)) +
                                QStringLiteral(".exitnote"));
}

void ExitNote::reserve() const
{
    const QFileInfo info(path());
    if (!info.isSymLink() && info.isFile() && info.size() == kRoom)
        return;
    writeFileSafely(path(), QByteArray(kRoom, '\0'));
}

bool ExitNote::keep(const QStringList& texts)
{
    m_texts << texts;
    const QByteArray bytes = bytesOf(m_texts);
    // The runtime folder's copy on a thread of its own, beside the data folder's note.
    const QString runtime = runtimePath();
    std::future<bool> inRuntime;
    if (!runtime.isEmpty()) {
        try {
            inRuntime =
                std::async(std::launch::async, [runtime, bytes] { return writeFileSafely(runtime, bytes); });
        } catch (const std::system_error&) {
            // No thread: written here after the data folder's note.
        }
    }
    bool kept = writeInPlace(path(), bytes);
    // No room was reserved (the disk was full at the start): made now, when the disk takes it.
    if (!kept && !QFileInfo::exists(path()))
        kept = writeFileSafely(path(), bytes + QByteArray(kRoom - bytes.size(), '\0'));
    if (!runtime.isEmpty())
        kept = (inRuntime.valid() ? inRuntime.get() : writeFileSafely(runtime, bytes)) || kept;
    return kept;
}

QStringList ExitNote::read() const
{
    QStringList texts = textsOf(readWholeFile(path()));
    if (const QString runtime = runtimePath(); !runtime.isEmpty()) {
        for (const QString& text : textsOf(readWholeFile(runtime))) {
            if (!texts.contains(text))
                texts << text;
        }
    }
    return texts;
}

void ExitNote::empty() const
{
    if (!textsOf(readWholeFile(path())).isEmpty())
        writeInPlace(path(), QByteArray(1, '\0'));
    if (const QString runtime = runtimePath(); !runtime.isEmpty())
        QFile::remove(runtime);
}

} // namespace platform
