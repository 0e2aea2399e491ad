#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A list of small values that keeps a single value inside itself, so a list of one takes no heap
// block and is read where its owner is read; from two values on they all lie in one heap block.
// The values are contiguous either way. Values added by resize are T{}.
template <typename T>
class InlineFirstList
{
public:
    InlineFirstList() = default;
    InlineFirstList(const InlineFirstList&) = default;
    InlineFirstList& operator=(const InlineFirstList&) = default;
    InlineFirstList(InlineFirstList&& other) noexcept
        : m_size(std::exchange(other.m_size, 0)), m_first(std::exchange(other.m_first, T{})),
          m_more(std::exchange(other.m_more, {}))
    {}
    InlineFirstList& operator=(InlineFirstList&& other) noexcept
    {
        m_size = std::exchange(other.m_size, 0);
        m_first = std::exchange(other.m_first, T{});
        m_more = std::exchange(other.m_more, {});
        return *this;
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T* data() { return m_size <= 1 ? &m_first : m_more.data(); }
    const T* data() const { return m_size <= 1 ? &m_first : m_more.data(); }
    T* begin() { return data(); }
    T* end() { return data() + m_size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_size; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }

    // Keeps the first min(size(), n) values. A list cut to one value or none gives its heap
    // block back; a list of one that grows moves its value into a block of exactly n.
    void resize(std::size_t n)
    {
        if (n <= 1) {
            if (m_size > 1 && n == 1)
                m_first = m_more.front();
            else if (m_size == 0 || n == 0)
                m_first = T{};
            std::vector<T>().swap(m_more);
        } else if (m_size <= 1) {
            std::vector<T> more(n);
            if (m_size == 1)
                more.front() = m_first;
            m_more = std::move(more);
            m_first = T{};
        } else {
            m_more.resize(n);
        }
        m_size = static_cast<std::uint32_t>(n);
    }
    // Empties the list and gives its heap block back.
    void clear() { resize(0); }

private:
    std::uint32_t m_size = 0;
    T m_first{};
    std::vector<T> m_more; // every value while there are two or more, else empty
};
