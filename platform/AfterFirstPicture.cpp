/*
 * Holds named pieces of work in one list and runs each at most once. New work goes to the end;
 * takeWaiting removes one by name and takeAll empties the list from the front, both taking the
 * work off before calling it. The inline take looks only at g_waiting, so counted must follow
 * every change to the list.
 */
#include "platform/AfterFirstPicture.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::AfterFirstPicture {

namespace {

struct Left
{
    std::string name;
    std::function<void()> work;
};

// In the order it was left.
std::vector<Left>& leftWork()
{
    static std::vector<Left> left;
    return left;
}

std::vector<Left>::iterator find(std::string_view name)
{
    std::vector<Left>& left = leftWork();
    return std::find_if(left.begin(), left.end(), [name](const Left& l) { return l.name == name; });
}

void counted()
{
    detail::g_waiting = static_cast<int>(leftWork().size());
}

} // namespace

namespace detail {

int g_waiting = 0;

void takeWaiting(std::string_view name)
{
    const auto found = find(name);
    if (found == leftWork().end())
        return;
    // Moved out first: erasing destroys the entry, and with it the function about to be called.
    std::function<void()> work = std::move(found->work);
    leftWork().erase(found);
    counted();
    work();
}

} // namespace detail

void leave(std::string name, std::function<void()> work)
{
    // Leaving A, B and then A again gives the order B, A: the newer work goes to the end.
    forget(name);
    leftWork().push_back({std::move(name), std::move(work)});
    counted();
}

bool waits(std::string_view name)
{
    return find(name) != leftWork().end();
}

void takeAll()
{
    while (!leftWork().empty()) {
        std::function<void()> work = std::move(leftWork().front().work);
        leftWork().erase(leftWork().begin());
        counted();
        work();
    }
}

void forget(std::string_view name)
{
    const auto found = find(name);
    if (found == leftWork().end())
        return;
    leftWork().erase(found);
    counted();
}

void forgetAll()
{
    leftWork().clear();
    counted();
}

} // namespace platform::AfterFirstPicture
