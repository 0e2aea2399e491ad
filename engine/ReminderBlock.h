#pragma once

#include "engine/ReminderClass.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>

// Reminders read from the file lie side by side in large blocks, in the order of the table: the
// once-a-second check walks the table in that order, so it sweeps through memory instead of
// visiting one scattered heap block per reminder. The shared counts of the reminders lie in the
// same block, after them, so a reminder read costs no heap block of its own. A block is given
// back when the last of its reminders and their counts are gone (and the reader that fills it has
// finished).
class ReminderBlock
{
public:
    // The room of one reminder's shared count.
    static constexpr std::size_t kCountBytes = 32;

    // A block with room for `room` reminders, held by the caller until release().
    static ReminderBlock* make(std::size_t room);

    bool full() const { return m_used == m_room; }

    // A new reminder in the next free place; the block must not be full. The reminder holds the
    // block until it is destroyed.
    std::shared_ptr<ReminderClass> place();

    // Lets go of one hold; the last one gives the memory back.
    void release();

private:
    // Ends a reminder; the count that held it lets go of the block when it goes itself.
    struct Destroy
    {
        void operator()(ReminderClass* reminder) const { reminder->~ReminderClass(); }
    };
    // Gives std::shared_ptr the place of the count of the reminder being placed.
    template <typename T>
    struct CountAllocator
    {
        using value_type = T;

        explicit CountAllocator(ReminderBlock* b) : block(b) {}
        template <typename U>
        CountAllocator(const CountAllocator<U>& other) : block(other.block)
        {}

        T* allocate(std::size_t n)
        {
            static_assert(sizeof(T) <= kCountBytes && alignof(T) <= alignof(std::max_align_t),
                          "a reminder's shared count fits its place");
            if (n != 1)
                throw std::bad_alloc();
            return static_cast<T*>(block->takeCount());
        }
        void deallocate(T*, std::size_t) { block->release(); }

        template <typename U>
        bool operator==(const CountAllocator<U>& other) const
        {
            return block == other.block;
        }

        ReminderBlock* block;
    };

    explicit ReminderBlock(std::size_t room) : m_room(room) {}

    static constexpr std::size_t placesOffset()
    {
        return (sizeof(ReminderBlock) + alignof(ReminderClass) - 1) / alignof(ReminderClass) *
               alignof(ReminderClass);
    }
    ReminderClass* places()
    {
        return reinterpret_cast<ReminderClass*>(reinterpret_cast<char*>(this) + placesOffset());
    }
    // The place of the count of the reminder being placed, held for it until the count goes.
    void* takeCount();

    std::atomic<std::size_t> m_holders{1};
    const std::size_t m_room;
    std::size_t m_used = 0;
};

// The blocks one reader fills, one after the other: the first with room for what it expects to
// read, each further one with a quarter of the room of the one before (at least 16). Holds the
// block it fills until it goes.
class ReminderBlocks
{
public:
    explicit ReminderBlocks(std::size_t expected);
    ~ReminderBlocks();
    ReminderBlocks(const ReminderBlocks&) = delete;
    ReminderBlocks& operator=(const ReminderBlocks&) = delete;

    // A new reminder in the next free place of the block being filled, or of a new one.
    std::shared_ptr<ReminderClass> next();

private:
    static constexpr std::size_t kLeastRoom = 16;

    std::size_t m_room;
    ReminderBlock* m_block = nullptr;
};
