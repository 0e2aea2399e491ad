#pragma once

#include <functional>
#include <string>
#include <string_view>

// What the start-up leaves for after the toolbar's first picture (the links and notes files,
// the last good copies, the link tree, the hidden missed-reminders window), in one place: each
// piece of work is left under a name and runs once, either when the first road that needs it
// takes it or when the toolbar, once on the screen, takes all of them. Whatever reaches what a
// piece of work fills takes it first through the one accessor of that data, so no road finds it
// unread.
namespace platform {

// When the start-up makes the last good copy of a file that loaded well: at once, or once the
// program is on the screen (left with platform::AfterFirstPicture); a save makes it first.
enum class StartupBackup {
    Now,
    AfterShow,
};

} // namespace platform

namespace platform::AfterFirstPicture {

// Leaves `work` under `name`, in place of anything left under that name before; it runs on the
// first take of that name or at takeAll.
void leave(std::string name, std::function<void()> work);
// True while work is left under `name`.
bool waits(std::string_view name);

namespace detail {
extern int g_waiting;
void takeWaiting(std::string_view name);
} // namespace detail

// Runs what was left under `name`, once; nothing when nothing waits. The work is marked taken
// before it runs: a message box it shows runs the event loop, and whatever takes the same name
// meanwhile finds it done. Costs one comparison when nothing waits at all.
inline void take(std::string_view name)
{
    if (detail::g_waiting != 0)
        detail::takeWaiting(name);
}
// Runs everything left, in the order it was left, work left meanwhile included.
void takeAll();
// Drops what was left under `name`, unrun.
void forget(std::string_view name);
// Drops everything left, unrun (the toolbar that left it has gone; the reset for tests).
void forgetAll();

} // namespace platform::AfterFirstPicture
