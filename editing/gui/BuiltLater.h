#pragma once

#include <array>
#include <cstddef>
#include <utility>

namespace editinggui {

// A control of a window that builds some of its controls later (after its first picture): reads
// like a pointer to the control and, while the control is not made yet, first has the window
// build the rest of its controls (Owner::buildLaterControls, which does nothing once they are
// made). A control that is never made reads as nullptr.
template <typename T, typename Owner>
class BuiltLater
{
public:
    explicit BuiltLater(Owner* owner) : m_owner(owner) {}
    BuiltLater& operator=(T* control)
    {
        m_control = control;
        return *this;
    }

    T* get() const
    {
        if (!m_control)
            m_owner->buildLaterControls();
        return m_control;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }

private:
    Owner* m_owner;
    T* m_control = nullptr;
};

// N controls of the same kind, built later.
template <typename T, std::size_t N, typename Owner>
std::array<BuiltLater<T, Owner>, N> builtLaterArray(Owner* owner)
{
    return [owner]<std::size_t... I>(std::index_sequence<I...>)
    {
        return std::array<BuiltLater<T, Owner>, N>{((void)I, BuiltLater<T, Owner>(owner))...};
    }
    (std::make_index_sequence<N>{});
}

} // namespace editinggui
