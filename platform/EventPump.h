#pragma once

namespace platform {

// Waiting and letting pending window messages run. The test double advances the fake clock
// instead of sleeping.
class EventPump
{
public:
    virtual ~EventPump() = default;
    virtual void sleep(int ms) = 0;
    virtual void processEvents() = 0;
};

} // namespace platform
