/*
 * Drives one sound file through the platform's sound service, with AliasName as the handle: a
 * successful open leaves it set, and playing and closing reach the service only while it is
 * non-empty.
 */
#include "shell/MCIClass.h"

#include "platform/Services.h"

#include <QFileInfo>

namespace MessageWinRoutines {
qint32 MCIAliasCounter = 0;
} // namespace MessageWinRoutines

MCIClass::~MCIClass()
{
    CloseAudioFile();
}

qint32 MCIClass::OpenAudioFile(const QString& FileName)
{
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return -1;
    AliasName = QStringLiteral("a%1").arg(MessageWinRoutines::MCIAliasCounter);
    // Raised before the open is tried, so if a0 fails, the next file gets a1.
    ++MessageWinRoutines::MCIAliasCounter;
    if (platform::services().sound->open(AliasName, FileName))
        return 0;
    AliasName.clear();
    return -1;
}

void MCIClass::Play(qint32 lPosition)
{
    if (AliasName.isEmpty())
        return;
    platform::services().sound->play(AliasName, lPosition);
}

void MCIClass::CloseAudioFile()
{
    if (!AliasName.isEmpty() && IsClosed == 0)
        platform::services().sound->close(AliasName);
    IsClosed = -1;
}
