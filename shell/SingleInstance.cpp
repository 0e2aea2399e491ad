#include "shell/SingleInstance.h"

#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <memory>

#include <sys/stat.h>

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
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Never give up a lock because of its age: only a lock whose process is gone is stale.
    m_lock->setStaleLockTime(0);
    // The lock file is the user's alone, whatever the umask (the program runs single-threaded
    // here, so the process-wide mask is put back before anything else can create a file).
    const mode_t previousMask = ::umask(077);
    const bool locked = m_lock->tryLock(0);
    ::umask(previousMask);
    if (!locked) {
        QLockFile::LockError error = m_lock->error();
        m_lock.reset();
        if (error == QLockFile::LockFailedError) {
            sendActivate(m_serverName);
            return false;
        }
        // The lock cannot be made at all (for example a read-only folder). A copy that answers
        // on the socket is running; otherwise run without the lock.
        if (sendActivate(m_serverName, 1))
            return false;
    }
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
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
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
