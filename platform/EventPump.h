#pragma once

namespace platform {

// Waiting, letting pending window messages run, and ending the event loops. The test double
// advances the fake clock instead of sleeping and records the end instead of ending its loops.
class EventPump
{
public:
    virtual ~EventPump() = default;
    virtual void sleep(int ms) = 0;
    virtual void processEvents() = 0;
    // Ends the running event loops with `code` (the program's exit code from the main loop).
    virtual void exitLoops(int code) = 0;
};

} // namespace platform
