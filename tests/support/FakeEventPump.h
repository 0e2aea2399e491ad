#pragma once

#include "FakeClock.h"
#include "platform/EventPump.h"

#include <functional>

namespace testsupport {

// sleep() advances the fake clock instead of waiting; exitLoops() only records the code, so later
// waits in the same test process still wait. `onProcessEvents`, when set, runs at each
// processEvents() as the events that arrive during a wait. Every call is counted.
class FakeEventPump : public platform::EventPump
{
public:
    explicit FakeEventPump(FakeClock& clock) : m_clock(clock) {}
    void sleep(int ms) override
    {
        ++sleeps;
        if (ms > 0)
            m_clock.advanceMs(ms);
    }
    void processEvents() override
    {
        ++pumps;
        if (onProcessEvents)
            onProcessEvents();
    }
    void exitLoops(int code) override
    {
        ++exits;
        exitCode = code;
    }

    int sleeps = 0;
    int pumps = 0;
    int exits = 0;
    int exitCode = -1;
    std::function<void()> onProcessEvents;

private:
    FakeClock& m_clock;
};

} // namespace testsupport
