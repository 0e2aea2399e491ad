#include "engine/ReminderBlock.h"

#include <algorithm>
#include <new>

ReminderBlock* ReminderBlock::make(std::size_t room)
{
    void* memory = ::operator new (placesOffset() + room * sizeof(ReminderClass),
                                   std::align_val_t{alignof(ReminderClass)});
    return ::new (memory) ReminderBlock(room);
}

std::shared_ptr<ReminderClass> ReminderBlock::place()
{
    ReminderClass* reminder = ::new (places() + m_used) ReminderClass();
    ++m_used;
    m_holders.fetch_add(1, std::memory_order_relaxed);
    // Should the shared count fail to be made, the reminder is destroyed and let go at once.
    return std::shared_ptr<ReminderClass>(reminder, Release{this});
}

void ReminderBlock::release()
{
    if (m_holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        this->~ReminderBlock();
        ::operator delete (static_cast<void*>(this), std::align_val_t{alignof(ReminderClass)});
    }
}

void ReminderBlock::Release::operator()(ReminderClass* reminder) const
{
    reminder->~ReminderClass();
    block->release();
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
