#include "engine/ReminderBlock.h"

#include <algorithm>
#include <new>

ReminderBlock* ReminderBlock::make(std::size_t room)
{
    // Not advised for huge pages: fewer page faults, but start-up at 100,000 reminders took 12 ms
    // longer with the hint than without it (bench/startup.sh, 21 runs).
    void* memory = ::operator new (placesOffset() + room * (sizeof(ReminderClass) + kCountBytes),
                                   std::align_val_t{alignof(ReminderClass)});
    return ::new (memory) ReminderBlock(room);
}

void* ReminderBlock::takeCount()
{
    m_holders.fetch_add(1, std::memory_order_relaxed);
    return reinterpret_cast<char*>(places() + m_room) + m_used * kCountBytes;
}

std::shared_ptr<ReminderClass> ReminderBlock::place()
{
    ReminderClass* reminder = ::new (places() + m_used) ReminderClass();
    // The count in its place of the block: made in a heap block of its own, it took one heap
    // allocation of the four a reminder of a file costs. Should it fail to be made, the reminder
    // is destroyed at once.
    std::shared_ptr<ReminderClass> held(reminder, Destroy{}, CountAllocator<ReminderClass>(this));
    ++m_used;
    return held;
}

void ReminderBlock::release()
{
    if (m_holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        this->~ReminderBlock();
        ::operator delete (static_cast<void*>(this), std::align_val_t{alignof(ReminderClass)});
    }
}

ReminderBlocks::ReminderBlocks(std::size_t expected) : m_room(std::max(expected, kLeastRoom)) {}

ReminderBlocks::~ReminderBlocks()
{
    if (m_block)
        m_block->release();
}

std::shared_ptr<ReminderClass> ReminderBlocks::next()
{
    if (!m_block || m_block->full()) {
        if (m_block) {
            m_block->release();
            m_block = nullptr;
            m_room = std::max(m_room / 4, kLeastRoom);
        }
        m_block = ReminderBlock::make(m_room);
    }
    return m_block->place();
}
