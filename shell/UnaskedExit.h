#pragma once

#include <functional>

// Runs `end` when the process is ended by exit() on the thread that made the guard, while the
// guard lives: an end the program did not ask for. Qt's xcb platform ends the process so when the
// X server's connection breaks (the server ended with a session of a window manager alone, or it
// crashed): it calls exit(1) from the GUI thread's event loop. The C++ run time destroys the
// calling thread's thread-local objects before any object of static storage and before the
// functions given to atexit, so `end` runs while everything Qt and the program hold is whole,
// whatever order Qt's own teardown takes; it should end the process itself (std::_Exit), so that
// no teardown runs after it. One guard at a time, made and destroyed on one thread; an exit the
// program makes itself comes after its destruction.
class UnaskedExit
{
public:
    explicit UnaskedExit(std::function<void()> end);
    ~UnaskedExit();
    UnaskedExit(const UnaskedExit&) = delete;
    UnaskedExit& operator=(const UnaskedExit&) = delete;
};
