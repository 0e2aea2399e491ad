#pragma once

#include "platform/Autostart.h"

namespace testsupport {

// The autostart entry in memory; `refuse` makes enable() fail as a desktop without autostart.
class FakeAutostart : public platform::Autostart
{
public:
    std::optional<QString> command() const override { return entry; }
    bool enable(const QString& programPath) override
    {
        if (refuse)
            return false;
        entry = programPath;
        return true;
    }
    bool disable() override
    {
        entry.reset();
        return true;
    }

    std::optional<QString> entry;
    bool refuse = false;
};

} // namespace testsupport
