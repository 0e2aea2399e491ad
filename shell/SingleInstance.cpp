#include "shell/SingleInstance.h"

#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A Unix socket path holds at most 107 bytes; longer data folders fall back to a name that Qt
// places in the temporary folder, still open to this user only.
constexpr int kMaxSocketPath = 100;

// A copy never reads more than this from a connection.
constexpr qint64 kMaxMessage = 64;

QString socketNameFor(const QString& folder)
{
    QString path = platform::joinPath(folder, QStringLiteral("tolvane.socket"));
    if (QFile::encodeName(path).size() <= kMaxSocketPath)
        return path;
    QByteArray hash = QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256);
    return QStringLiteral("tolvane-") + QString::fromLatin1(hash.toHex().left(24));
}

// Opens `path` (made mode 0600 when missing) and locks it for this copy alone. The open file, or
// -1: with `heldElsewhere` set when another copy holds the lock, otherwise when the file cannot
// be opened or locked.
int lockFile(const QString& path, bool& heldElsewhere)
{
    heldElsewhere = false;
    const QByteArray native = QFile::encodeName(path);
    // A copy that ends removes the file while holding its lock: a lock taken on the file it had
    // open is worth nothing, so the lock must be on the file that stands at the path.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            heldElsewhere = errno == EWOULDBLOCK;
            ::close(fd);
            return -1;
        }
        struct stat opened = {};
        struct stat standing = {};
        if (::fstat(fd, &opened) == 0 && ::stat(native.constData(), &standing) == 0 &&
            opened.st_dev == standing.st_dev && opened.st_ino == standing.st_ino)
            return fd;
        ::close(fd);
    }
    return -1;
}

} // namespace

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent), m_folder(dataFolder), m_serverName(socketNameFor(dataFolder))
{}

SingleInstance::~SingleInstance()
{
    release();
}

QByteArray SingleInstance::activateMessage()
{
    return QByteArrayLiteral("activate\n");
}

QString SingleInstance::lockPath() const
{
    return platform::joinPath(m_folder, QStringLiteral("tolvane.lock"));
}

bool SingleInstance::acquire()
{
    if (m_primary)
        return true;
    bool heldElsewhere = false;
    m_lockFile = lockFile(lockPath(), heldElsewhere);
    if (heldElsewhere) {
        sendActivate(m_serverName);
        return false;
    }
    // The lock cannot be made at all (for example a read-only folder). A copy that answers on
    // the socket is running; otherwise run without the lock.
    if (m_lockFile < 0 && sendActivate(m_serverName, 1))
        return false;
    m_primary = true;

    // Only the lock holder gets here, so a socket left behind by a crashed run can go.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    m_server->listen(m_serverName); // without the socket the program still runs, unreachable
    return true;
}

void SingleInstance::release()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lockFile >= 0) {
        // Removed while still locked: a copy that opened it meanwhile finds it gone and tries
        // again with a new one.
        QFile::remove(lockPath());
        ::close(m_lockFile);
        m_lockFile = -1;
    }
    m_primary = false;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
            received->append(socket->read(kMaxMessage - received->size()));
            if (!received->endsWith('\n') && received->size() < kMaxMessage)
                return; // the rest is still on its way
            socket->disconnectFromServer();
            if (*received == activateMessage())
                emit activateRequested();
        });
    }
}

bool SingleInstance::sendActivate(const QString& serverName, int attempts)
{
    // The running copy takes the lock just before it listens: give it a moment to start.
    for (int i = 0; i < attempts; ++i) {
        QLocalSocket socket;
        socket.connectToServer(serverName);
        if (socket.waitForConnected(500)) {
            socket.write(activateMessage());
            bool sent = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return sent;
        }
        if (i + 1 < attempts)
            QThread::msleep(100);
    }
    return false;
}
