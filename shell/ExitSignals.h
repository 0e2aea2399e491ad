#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT into a Qt signal delivered by the event loop, so the program
// can save its data and end in an orderly way when it is asked to stop. The handler only writes
// the signal number into a socket pair (the self-pipe); the event loop reads it. The handlers
// stay while the program ends, so a further signal never cuts its writes short. One instance
// at a time; its destruction puts the earlier handlers back. The socket pair is made once and
// stays open until the process ends, so a handler still running on another thread as an
// instance goes never writes into a descriptor that has been given to something else.
class ExitSignals : public QObject
{
    Q_OBJECT

public:
    explicit ExitSignals(QObject* parent = nullptr);
    ~ExitSignals() override;
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

    // False when the handlers could not be installed (the signals then keep their defaults).
    bool isActive() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void onReadable();

    QSocketNotifier* m_notifier = nullptr;
};
