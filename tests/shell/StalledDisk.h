#pragma once

#include "platform/SafeFile.h"
#include "platform/SettingsFiles.h"
#include "shell/DataFiles.h"

#include <QString>

#include <condition_variable>
#include <mutex>

namespace autosavetest {

// A disk on which every write waits in its sync until the test lets it go, as a stalled disk or
// network file system does; counts the writes that came to wait. At its end the writes go on and
// are waited for.
class StalledDisk
{
public:
    StalledDisk()
    {
        platform::WriteHooks hooks;
        hooks.beforeSync = [this](const QString&) {
            std::unique_lock lock(m_mutex);
            ++m_waiting;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_free; });
            return 0;
        };
        platform::setWriteHooks(hooks);
    }
    ~StalledDisk()
    {
        release();
        DataFiles::finishWrites();
        platform::SettingsFiles::finishWrites();
        platform::setWriteHooks({});
    }
    StalledDisk(const StalledDisk&) = delete;
    StalledDisk& operator=(const StalledDisk&) = delete;

    void waitUntilAWriteWaits()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting > 0; });
    }
    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_free = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_waiting = 0;
    bool m_free = false;
};

} // namespace autosavetest
