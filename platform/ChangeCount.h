#pragma once

#include <QtGlobal>

#include <functional>
#include <utility>

namespace platform {

// The count of changes of one table of the user's data, moved by the table's own write paths (so
// no caller has to say that it changed). Whoever writes the table's file compares the count with
// the one it wrote last.
class ChangeCount
{
public:
    quint64 value() const { return m_value; }
    // Moves the count. The first move after takeMoved calls the handler (the one watcher of every
    // count, installed by the program); further moves cost an increment.
    void move()
    {
        ++m_value;
        if (!s_moved) {
            s_moved = true;
            if (movedHandler())
                movedHandler()();
        }
    }

    // Installs what the first move of any count calls; an empty function installs none.
    static void setMovedHandler(std::function<void()> handler) { movedHandler() = std::move(handler); }
    // True when a count moved since the last call; the next move calls the handler again.
    static bool takeMoved() { return std::exchange(s_moved, false); }

private:
    static std::function<void()>& movedHandler()
    {
        static std::function<void()> handler;
        return handler;
    }

    quint64 m_value = 0;
    static inline bool s_moved = false;
};

} // namespace platform
