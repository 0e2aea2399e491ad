#pragma once

#include "FakeClock.h"
#include "platform/EventPump.h"

namespace testsupport {

// sleep() advances the fake clock instead of waiting; both calls are counted.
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
    void processEvents() override { ++pumps; }

    int sleeps = 0;
    int pumps = 0;

private:
    FakeClock& m_clock;
};

} // namespace testsupport
