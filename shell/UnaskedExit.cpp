#include "shell/UnaskedExit.h"

#include <utility>

namespace {

// Destroyed by exit() on its thread before anything static: then the armed end runs.
struct Armed
{
    std::function<void()> end;
    ~Armed()
    {
        if (end)
            std::exchange(end, {})();
    }
};

thread_local Armed t_armed;

} // namespace

UnaskedExit::UnaskedExit(std::function<void()> end)
{
    t_armed.end = std::move(end);
}

UnaskedExit::~UnaskedExit()
{
    t_armed.end = nullptr;
}
