#pragma once

// What the tests of the writes after a change do: the timer two seconds after a change, with the
// writes it hands to their thread done, and a data file of the user folder as it is on disk.

#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Timer.h"
#include "shell/DataFiles.h"

#include <QByteArray>
#include <QString>

namespace autosavetest {

inline void fireAndFinish(platform::Timer* timer)
{
    timer->fire();
    DataFiles::finishWrites();
}

// The file's bytes; empty when it is missing.
inline QByteArray userFile(const QString& folder, const char* name)
{
    return platform::readWholeFile(platform::joinPath(folder, QString::fromLatin1(name)))
        .value_or(QByteArray());
}

} // namespace autosavetest
