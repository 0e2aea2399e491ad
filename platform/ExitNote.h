#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// What an exit could not write where its own messages reached nobody (an exit begun by a stop
// signal: a logout, a shutdown), kept for the next start to say once. It is kept where the case
// that made it cannot lose it as well: in the data folder, in a file whose room each start
// reserves and the exit writes over in place, so that a full disk needs no new block for it; and,
// when the session has one, in its runtime folder ($XDG_RUNTIME_DIR, in memory), for a data folder
// that takes nothing at all (removed, or on a file system that needs new room for every write).
class ExitNote
{
public:
    // The room reserved in the data folder.
    static constexpr qsizetype kRoom = 16 * 1024;

    explicit ExitNote(const QString& dataFolder);

    // At the start: what the last exit kept, each text once, from both places. It only reads: the
    // note is emptied once its texts have been said (empty), so a start that is killed before
    // leaves them for the next one.
    QStringList read() const;
    // At the start, once what read gave has been said: the note is emptied in both places, so
    // that it is said once. Waits for the disk.
    void empty() const;
    // At the start, after empty: the room of the note in the data folder, made when missing. Waits
    // for the disk.
    void reserve() const;
    // At the exit: `texts` are added to what the next start says, written to both places side by
    // side, so that a stalled disk holds them up for one stall. True when a place holds them.
    bool keep(const QStringList& texts);

    QString path() const;
    // Empty without a runtime folder.
    QString runtimePath() const;

private:
    QString m_folder;
    QStringList m_texts;
};

} // namespace platform
