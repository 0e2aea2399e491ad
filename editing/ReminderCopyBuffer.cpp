#include "editing/ReminderCopyBuffer.h"

#include "engine/ReminderRecord.h"
#include "platform/Paths.h"

#include <QFileInfo>

namespace ReminderCopyBuffer {

bool ReminderCopied = false;

QString bufferPath()
{
    return platform::joinPath(platform::dataDir(), QLatin1String(kFileName));
}

bool Copy(const ReminderClass& reminder, QString* error)
{
    const QString dir = platform::dataDir();
    if (!platform::ensurePrivateDir(dir)) {
        if (error)
            *error = dir;
        return false;
    }
    if (!ReminderRecord::SaveData_To_File(reminder, bufferPath())) {
        if (error)
            *error = bufferPath();
        return false;
    }
    ReminderCopied = true;
    return true;
}

bool HasCopy()
{
    return ReminderCopied && QFileInfo(bufferPath()).isFile();
}

qint32 Read(ReminderClass& into)
{
    return ReminderRecord::LoadData_From_File(into, bufferPath());
}

void resetCopyBuffer()
{
    ReminderCopied = false;
}

} // namespace ReminderCopyBuffer
