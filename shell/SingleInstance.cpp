#include "shell/SingleInstance.h"

#include "platform/ExitProgress.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <functional>
#include <map>
#include <memory>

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
// What the running copy answers at once: it has taken the request (the connection closes once the
// toolbar has come forward), or it is ending, followed by the files it still writes, each ended
// by a NUL (the connection then closes).
const QByteArray kTaken = QByteArrayLiteral("taken\n");
const QByteArray kEnding = QByteArrayLiteral("ending\n");
constexpr qint64 kMaxAnswer = 64 * 1024;
// How long a later copy waits for the answer, which the running copy's listening thread gives at
// once; a copy of before this answer closes without one once it has taken the request.
constexpr int kAnswerWaitMs = 5000;
// How often a later copy asks a copy that holds the lock and does not listen yet, about 100 ms
// apart: one that is starting listens once its toolbar is on the screen.
constexpr int kStartingCopyAttempts = 100;

QString socketNameFor(const QString& folder)
{
    QString path = platform::joinPath(folder, QStringLiteral("tolvane.socket"));
    if (QFile::encodeName(path).size() <= kMaxSocketPath)
        return path;
    QByteArray hash = QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256);
    return QStringLiteral("tolvane-") + QString::fromLatin1(hash.toHex().left(24));
}

// False when nothing can be listening on `serverName`: a socket path where no file stands. A
// start without a running copy then opens no connection (the network library's first use would
// cost the first picture its time).
bool mayListen(const QString& serverName)
{
    struct stat info = {};
    return !serverName.startsWith(QLatin1Char('/')) ||
           ::lstat(QFile::encodeName(serverName).constData(), &info) == 0 || errno != ENOENT;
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

// Listens on the socket, on a thread of its own. An activate message is answered at once; the
// toolbar comes forward on the owner's thread, and only then is the connection closed (a copy that
// asks can tell that the owner's thread runs its events). Once the exit has begun, the answer says
// so, with the files still being written.
class SingleInstance::Listener : public QObject
{
public:
    Listener(SingleInstance* owner, const QString& name) : m_owner(owner), m_name(name) {}

    // These run on the listener's thread.
    void listen()
    {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &Listener::onNewConnection);
        m_server->listen(m_name); // without the socket the program still runs, unreachable
    }
    void stop()
    {
        if (!m_server)
            return;
        for (QLocalSocket* socket : m_server->findChildren<QLocalSocket*>())
            socket->disconnect(this);
        delete m_server; // with its connections
        m_server = nullptr;
        m_waiting.clear();
    }
    // The request of connection `id` has been carried out.
    void done(quint64 id)
    {
        if (const auto it = m_waiting.find(id); it != m_waiting.end())
            it->second->disconnectFromServer();
    }

private:
    void onNewConnection()
    {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            const quint64 id = ++m_lastId;
            connect(socket, &QLocalSocket::disconnected, this, [this, socket, id] {
                m_waiting.erase(id);
                socket->deleteLater();
            });
            auto received = std::make_shared<QByteArray>();
            connect(socket, &QLocalSocket::readyRead, this, [this, socket, received, id] {
                received->append(socket->read(kMaxMessage - received->size()));
                if (!received->endsWith('\n') && received->size() < kMaxMessage)
                    return; // the rest is still on its way
                answer(*socket, *received, id);
            });
        }
    }

    void answer(QLocalSocket& socket, const QByteArray& message, quint64 id)
    {
        if (message != activateMessage()) {
            socket.disconnectFromServer();
            return;
        }
        if (platform::ExitProgress::hasBegun()) {
            QByteArray ending = kEnding;
            for (const QString& file : platform::ExitProgress::filesBeingWritten())
                ending += file.toUtf8() + '\0';
            socket.write(ending);
            socket.disconnectFromServer(); // once it is written
            return;
        }
        socket.write(kTaken);
        socket.flush();
        m_waiting[id] = &socket;
        QMetaObject::invokeMethod(
            m_owner, [owner = m_owner, id] { owner->activate(id); }, Qt::QueuedConnection);
    }

    SingleInstance* const m_owner; // outlives the listener's thread
    const QString m_name;
    QLocalServer* m_server = nullptr;
    // The connections whose request the owner has still to carry out.
    std::map<quint64, QLocalSocket*> m_waiting;
    quint64 m_lastId = 0;
};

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
    m_answer = ask(m_serverName, 1);
    if (m_answer.reached)
        return false;
    bool heldElsewhere = false;
    m_lockFile = lockFile(lockPath(), heldElsewhere);
    if (heldElsewhere) {
        m_answer = ask(m_serverName, kStartingCopyAttempts);
        return false;
    }
    // Without the lock (it cannot be made at all, for example in a read-only folder) the
    // program runs all the same, since no copy answered.
    m_primary = true;
    return true;
}

void SingleInstance::listen()
{
    if (!m_primary || m_thread)
        return;
    // Only the lock holder gets here, so a socket left behind by a crashed run can go.
    QLocalServer::removeServer(m_serverName);
    m_listener = new Listener(this, m_serverName);
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("single instance"));
    m_thread->start();
    // Without a thread of its own, this thread's events answer (not while the exit waits).
    if (m_thread->isRunning())
        m_listener->moveToThread(m_thread);
    onListenersThread([listener = m_listener] { listener->listen(); });
}

void SingleInstance::onListenersThread(const std::function<void()>& run)
{
    if (m_listener->thread() == QThread::currentThread())
        run();
    else
        QMetaObject::invokeMethod(m_listener, run, Qt::BlockingQueuedConnection);
}

void SingleInstance::release()
{
    if (m_thread) {
        onListenersThread([listener = m_listener] { listener->stop(); });
        m_thread->quit();
        m_thread->wait();
        delete m_listener;
        m_listener = nullptr;
        delete m_thread;
        m_thread = nullptr;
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

void SingleInstance::activate(quint64 id)
{
    emit activateRequested();
    if (m_listener)
        QMetaObject::invokeMethod(
            m_listener, [listener = m_listener, id] { listener->done(id); }, Qt::QueuedConnection);
}

SingleInstance::Answer SingleInstance::ask(const QString& serverName, int attempts)
{
    for (int i = 0; i < attempts; ++i) {
        if (!mayListen(serverName)) {
            if (i + 1 < attempts)
                QThread::msleep(100);
            continue;
        }
        QLocalSocket socket;
        socket.connectToServer(serverName);
        if (socket.waitForConnected(500)) {
            socket.write(activateMessage());
            if (!socket.waitForBytesWritten(1000))
                return {};
            QByteArray received;
            while (received.size() < kMaxAnswer && !received.startsWith(kTaken) &&
                   socket.waitForReadyRead(kAnswerWaitMs))
                received += socket.read(kMaxAnswer - received.size());
            received += socket.read(kMaxAnswer - received.size());
            socket.disconnectFromServer();
            Answer answer;
            answer.reached = true;
            if (received.startsWith(kEnding)) {
                answer.ending = true;
                for (const QByteArray& file : received.mid(kEnding.size()).split('\0')) {
                    if (!file.isEmpty())
                        answer.files << QString::fromUtf8(file);
                }
            }
            return answer;
        }
        if (i + 1 < attempts)
            QThread::msleep(100);
    }
    return {};
}

bool SingleInstance::sendActivate(const QString& serverName, int attempts)
{
    return ask(serverName, attempts).reached;
}
