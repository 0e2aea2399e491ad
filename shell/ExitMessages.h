#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

class ExitSignals;
class SingleInstance;

// What the user hears of an exit that waits on a disk that does not answer, or cannot write
// everything: from the ending program, from a start meanwhile, and from the next start.
namespace ExitMessages {

// How long the exit's writes wait before the ending program says what the disk holds up.
inline constexpr int kLongWaitMs = 3000;

// Lives while the exit takes and writes the files: a later start hears from now on that this copy
// is ending, and which files it still writes. Once the writes have waited kLongWaitMs, the files
// still being written are shown (Dialogs::showWhileWaiting) until they are written.
class Watch
{
public:
    Watch();
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    void onWait(const QStringList& files);

    QElapsedTimer m_since;
    bool m_shown = false;
};

// The exit was begun by a stop signal: its messages reach nobody, so what it cannot write is kept
// for the next start (platform::ExitNote).
void beganByStopSignal();

// A start that found another copy running: when that copy answered that it is ending, says so,
// naming the files it still writes, and gives 1, the program's exit code; otherwise 0 (the copy
// comes forward). A stop signal ends the message unanswered.
int tellOfRunningCopy(const SingleInstance& instance, ExitSignals& stopSignals);

// At the start: says once what the last exit begun by a stop signal could not write and which
// versions of other programs it kept beside the files, and reserves the note's room for this run.
void tellWhatTheLastExitCouldNotWrite();

// The texts: what the ending program shows while the disk holds up `files`; what a start says
// meanwhile; what the next start says of the exit's messages: the failures and the kept versions.
QString stillWritingText(const QStringList& files);
QString startRefusedText(const QStringList& files);
QString lastExitText(const QStringList& failures, const QStringList& kept = {});

// Forgets the exit (tests).
void reset();

} // namespace ExitMessages
