#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

// A list of small values that keeps up to N values inside itself, so a short list takes no heap
// block and is read where its owner is read; beyond N they all lie in one heap block of exactly
// their number. The values are contiguous either way. Values added by resize are T{}.
template <typename T, std::size_t N>
class InlineList
{
    static_assert(N >= 1);

public:
    InlineList() = default;
    InlineList(const InlineList& other) : m_size(other.m_size), m_inside(other.m_inside)
    {
        if (other.m_more) {
            m_more = std::make_unique<T[]>(m_size);
            std::copy(other.m_more.get(), other.m_more.get() + m_size, m_more.get());
        }
    }
    InlineList& operator=(const InlineList& other)
    {
        if (this != &other)
            *this = InlineList(other);
        return *this;
    }
    InlineList(InlineList&& other) noexcept
        : m_size(std::exchange(other.m_size, 0)), m_inside(std::exchange(other.m_inside, {})),
          m_more(std::move(other.m_more))
    {}
    InlineList& operator=(InlineList&& other) noexcept
    {
        m_size = std::exchange(other.m_size, 0);
        m_inside = std::exchange(other.m_inside, {});
        m_more = std::move(other.m_more);
        return *this;
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // True while the values lie inside the list.
    bool inside() const { return m_size <= N; }
    T* data() { return inside() ? m_inside.data() : m_more.get(); }
    const T* data() const { return inside() ? m_inside.data() : m_more.get(); }
    T* begin() { return data(); }
    T* end() { return data() + m_size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_size; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }

    // Keeps the first min(size(), n) values. A list cut to N values or fewer gives its heap block
    // back; one that grows beyond N moves its values into a block of exactly n.
    void resize(std::size_t n)
    {
        const std::size_t kept = std::min<std::size_t>(m_size, n);
        if (n <= N) {
            if (!inside())
                std::copy(m_more.get(), m_more.get() + kept, m_inside.begin());
            // The places inside beyond the list stay empty, so growing again finds T{} there.
            std::fill(m_inside.begin() + static_cast<std::ptrdiff_t>(kept), m_inside.end(), T{});
            m_more.reset();
        } else {
            auto more = std::make_unique<T[]>(n);
            std::copy(data(), data() + kept, more.get());
            m_inside = {};
            m_more = std::move(more);
        }
        m_size = static_cast<std::uint32_t>(n);
    }
    // Empties the list and gives its heap block back.
    void clear() { resize(0); }

private:
    std::uint32_t m_size = 0;
    std::array<T, N> m_inside{};
    std::unique_ptr<T[]> m_more; // every value while there are more than N, else empty
};
