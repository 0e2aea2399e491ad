#pragma once

#include <functional>
#include <memory>

namespace platform {
class Timer;
}

// A timer of a link menu window with the form toolkit's rules: while enabled it runs its tick
// every interval; enabling it while it runs keeps its schedule; disabling and enabling again
// starts a new interval.
class MenuTimer
{
public:
    virtual ~MenuTimer() = default;
    virtual void setEnabled(bool on) = 0;
    virtual bool isEnabled() const = 0;
    // A pointer check that found itself still needed: where the pointer is followed from our
    // windows' events, the timer waits for the next of them instead of its next tick.
    virtual void rest() {}
};

// Makes the menu windows' timers: real timers in the program, a fake clock's in tests.
class MenuTimerSource
{
public:
    virtual ~MenuTimerSource() = default;
    virtual std::unique_ptr<MenuTimer> makeTimer(int intervalMs, std::function<void()> tick) = 0;
};

// The program's timers (platform::Timer).
class PlatformMenuTimerSource : public MenuTimerSource
{
public:
    std::unique_ptr<MenuTimer> makeTimer(int intervalMs, std::function<void()> tick) override;
};
