#pragma once

#include "platform/Pointer.h"

namespace testsupport {

// A pointer that stays where the test puts it. Starts at (0, 0); fail() makes it unreadable.
// It is polled like a pointer that no event follows, unless a test calls follow(): then it
// behaves as a pointer followed from our windows' events, and move() is such an event.
class FakePointer : public platform::Pointer
{
public:
    std::optional<QPoint> position() const override
    {
        ++reads;
        return m_pos;
    }
    bool followed() const override { return m_followed; }
    platform::PointerEvents* events() override { return m_followed ? &m_events : nullptr; }

    void set(int x, int y) { m_pos = QPoint(x, y); }
    void set(const QPoint& p) { m_pos = p; }
    void fail() { m_pos.reset(); }

    void follow(bool on = true) { m_followed = on; }
    // An event of our windows at `p`, or the pointer leaving them; the watches that wait for
    // events hear of it once the posted events run.
    void move(const QPoint& p)
    {
        m_pos = p;
        emit m_events.moved();
    }
    void leave()
    {
        m_followed = false;
        emit m_events.moved();
    }

    mutable int reads = 0;

private:
    std::optional<QPoint> m_pos{QPoint(0, 0)};
    bool m_followed = false;
    platform::PointerEvents m_events;
};

} // namespace testsupport
