#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// Lets one copy of the program run per user. The running copy holds a lock on a file in the data
// folder for the whole run, so two copies never write the same files, and listens on a local
// socket that only this user can reach. The system lets go of the lock when the process ends,
// however it ends. A later copy finds the lock taken, asks the running
// copy to come forward and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // `dataFolder` holds the lock file and, when its path is short enough, the socket.
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and starts listening. False when another copy holds the lock (or answers
    // on the socket); that copy has then been asked to activate its toolbar. The lock file left
    // by a run that ended without releasing it (a crash) is taken over.
    bool acquire();

    // Lets go of the lock and the socket; called when the run ends.
    void release();

    bool isPrimary() const { return m_primary; }
    QString lockPath() const;
    QString serverName() const { return m_serverName; }

    // The only message a copy sends.
    static QByteArray activateMessage();

    // Asks the copy listening on `serverName` to activate its toolbar. True when the message
    // was delivered.
    static bool sendActivate(const QString& serverName, int attempts = 20);

signals:
    // Another copy asked this one to bring its toolbar forward.
    void activateRequested();

private:
    void onNewConnection();

    QString m_folder;
    QString m_serverName;
    int m_lockFile = -1; // the open lock file, locked; -1 without the lock
    QLocalServer* m_server = nullptr;
    bool m_primary = false;
};
