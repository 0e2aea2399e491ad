#pragma once

#include "platform/Sound.h"

#include <QSet>
#include <QStringList>

namespace testsupport {

// Records what was opened, played, closed and beeped as lines such as "OPEN /x.wav ALIAS a0",
// "PLAY a0 FROM 0", "CLOSE a0", "BEEP". Paths in `unplayable` fail to open.
class FakeSound : public platform::Sound
{
public:
    bool open(const QString& alias, const QString& path) override
    {
        if (unplayable.contains(path)) {
            log.append(QStringLiteral("OPEN FAILED %1").arg(path));
            return false;
        }
        log.append(QStringLiteral("OPEN %1 ALIAS %2").arg(path, alias));
        return true;
    }
    void play(const QString& alias, qint64 fromMs) override
    {
        log.append(QStringLiteral("PLAY %1 FROM %2").arg(alias).arg(fromMs));
    }
    void close(const QString& alias) override { log.append(QStringLiteral("CLOSE %1").arg(alias)); }
    void beep() override { log.append(QStringLiteral("BEEP")); }

    QStringList log;
    QSet<QString> unplayable;
};

} // namespace testsupport
