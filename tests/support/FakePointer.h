#pragma once

#include "platform/Pointer.h"

namespace testsupport {

// A pointer that stays where the test puts it. Starts at (0, 0); fail() makes it unreadable.
class FakePointer : public platform::Pointer
{
public:
    std::optional<QPoint> position() const override
    {
        ++reads;
        return m_pos;
    }

    void set(int x, int y) { m_pos = QPoint(x, y); }
    void set(const QPoint& p) { m_pos = p; }
    void fail() { m_pos.reset(); }

    mutable int reads = 0;

private:
    std::optional<QPoint> m_pos{QPoint(0, 0)};
};

} // namespace testsupport
