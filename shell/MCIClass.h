#pragma once

#include <QString>
#include <QtGlobal>

// One sound file opened as a device of its own, under an alias a0, a1, a2 … that is never used
// twice in a run. Destroying the instance closes the device, which stops a sound still playing.
class MCIClass
{
public:
    MCIClass() = default;
    ~MCIClass();
    MCIClass(const MCIClass&) = delete;
    MCIClass& operator=(const MCIClass&) = delete;

    // 0 when the file is open under a new alias; -1 when it does not exist or cannot be opened.
    qint32 OpenAudioFile(const QString& FileName);
    // Closes the device once; later calls do nothing.
    void CloseAudioFile();
    // Starts the opened sound at `lPosition` milliseconds and returns at once.
    void Play(qint32 lPosition);

    QString AliasName;
    qint16 IsClosed = 0;
};

namespace MessageWinRoutines {
// Raised for every sound file found on disk; the next alias is "a" followed by it.
extern qint32 MCIAliasCounter;
} // namespace MessageWinRoutines
