#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>

class QThread;

// Lets one copy of the program run per user. The running copy holds a lock on a file in the data
// folder for the whole run, so two copies never write the same files, and listens on a local
// socket that only this user can reach, from a thread of its own, so that it answers also while
// its windows' thread waits (its exit writing on a disk that does not answer). The system lets go
// of the lock when the process ends, however it ends. A later copy asks the running copy to come
// forward, or hears that it is ending, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // What a running copy answered when it was asked to come forward.
    struct Answer
    {
        // A copy answered: it has taken the request, or it is ending.
        bool reached = false;
        // It is ending (its exit has begun), still writing `files` (none: it ends otherwise).
        bool ending = false;
        QStringList files;
    };

    // `dataFolder` holds the lock file and, when its path is short enough, the socket.
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock. False when another copy runs: it has then been asked to activate its
    // toolbar, or it answered that it is ending (runningCopy). A running copy is asked first, on
    // its socket, since its answer needs nothing of the disk: a start never waits on a disk that
    // does not answer (the lock file is on it) while that copy writes its files. A copy that holds
    // the lock and does not listen yet is starting, and is asked again for a while. The lock file
    // left by a run that ended without releasing it (a crash) is taken over.
    bool acquire();
    // After acquire: listens, from a thread of its own (the program starts listening once its
    // toolbar is on the screen, or when its exit begins: kListenWaiting).
    void listen();

    // What the program leaves for after the first picture (platform::AfterFirstPicture).
    static constexpr std::string_view kListenWaiting = "single instance";

    // Lets go of the lock and the socket; called when the run ends.
    void release();

    bool isPrimary() const { return m_primary; }
    QString lockPath() const;
    QString serverName() const { return m_serverName; }
    // What the running copy answered when acquire gave false.
    const Answer& runningCopy() const { return m_answer; }

    // The only message a copy sends.
    static QByteArray activateMessage();

    // Asks the copy listening on `serverName` to activate its toolbar, trying `attempts` times
    // to reach it.
    static Answer ask(const QString& serverName, int attempts = 20);
    // ask(...).reached.
    static bool sendActivate(const QString& serverName, int attempts = 20);

signals:
    // Another copy asked this one to bring its toolbar forward.
    void activateRequested();

private:
    class Listener;

    // On this object's thread: the request of connection `id` is carried out.
    void activate(quint64 id);
    // Runs `run` on the listener's thread and waits for it.
    void onListenersThread(const std::function<void()>& run);

    QString m_folder;
    QString m_serverName;
    int m_lockFile = -1; // the open lock file, locked; -1 without the lock
    QThread* m_thread = nullptr;
    Listener* m_listener = nullptr; // lives in m_thread
    bool m_primary = false;
    Answer m_answer;
};
