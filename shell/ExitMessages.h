#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <string_view>

class ExitSignals;
class SingleInstance;

// What the user hears of an exit that waits on a disk that does not answer, or cannot write
// everything: from the ending program, from a start meanwhile, and from the next start.
namespace ExitMessages {

// How long the exit's writes wait before the ending program says what the disk holds up.
inline constexpr int kLongWaitMs = 3000;
// What the start leaves for after the first picture (platform::AfterFirstPicture): the last exit's
// note emptied once said, and its room reserved for this run, on a thread of their own.
inline constexpr std::string_view kNoteWaiting = "exit note";

// Lives while the exit takes and writes the files and shows what it could not write: a later
// start hears from now on that this copy is ending, and which files it still writes. Once the
// writes have waited kLongWaitMs, the files still being written are shown
// (Dialogs::showWhileWaiting) until they are written. What the exit says is heard before it is
// shown, so that an end of the display meanwhile keeps it for the next start.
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

// The exit was begun by a stop signal, or the display has ended: its messages reach nobody, so
// what it cannot write is kept for the next start (platform::ExitNote), and so is what it has said
// already and nobody answered (the display ended while its boxes were shown). The note is written
// once for each time the exit says what it could not write, both of its places side by side.
void beganByStopSignal();

// A start that found another copy running: when that copy answered that it is ending, says so,
// naming the files it still writes, and gives 1, the program's exit code; otherwise 0 (the copy
// comes forward). A stop signal ends the message unanswered.
int tellOfRunningCopy(const SingleInstance& instance, ExitSignals& stopSignals);

// At the start: says what the last exit begun by a stop signal could not write and which versions
// of other programs it kept beside the files. Reads the note only; once said, it is emptied and its
// room reserved for this run after the first picture (kNoteWaiting), so it is said once.
void tellWhatTheLastExitCouldNotWrite();

// The texts: what the ending program shows while the disk holds up `files`; what a start says
// meanwhile; what the next start says of the exit's messages: the failures and the kept versions.
QString stillWritingText(const QStringList& files);
QString startRefusedText(const QStringList& files);
QString lastExitText(const QStringList& failures, const QStringList& kept = {});

// Forgets the exit, once the start's work on the note has ended (tests).
void reset();

} // namespace ExitMessages
