#include "engine/ReminderBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

using Held = std::vector<std::shared_ptr<ReminderClass>>;

Held take(ReminderBlocks& blocks, int count)
{
    Held held;
    for (int i = 0; i < count; ++i) {
        held.push_back(blocks.next());
        // Each reminder owns heap memory of its own, which must go with it.
        held.back()->rs_Title = QStringLiteral("Reminder number %1 with a title of some length").arg(i);
        held.back()->AddNewHourSetup(-1, qint16(i), qint16(i + 60), 5);
    }
    return held;
}

TEST(ReminderBlocks, AReadersRemindersLieSideBySideOnCacheLines)
{
    ReminderBlocks blocks(20);
    const Held held = take(blocks, 20 + 3);
    for (size_t i = 0; i < held.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(held[i].get()) % alignof(ReminderClass), 0u);
        if (i > 0 && i != 20) {
            EXPECT_EQ(held[i].get(), held[i - 1].get() + 1) << "in the order they were read";
        }
    }
}

#if defined(__SANITIZE_ADDRESS__)

// True when the memory at `p` has been given back (the address sanitizer marks it).
bool givenBack(const ReminderClass* p)
{
    return __asan_address_is_poisoned(p) != 0;
}

// A block goes when the last of its reminders goes and its reader no longer fills it, whatever
// order that happens in; until then every reminder in it stays whole.
TEST(ReminderBlocks, ABlockIsGivenBackWhenItsLastReminderGoes)
{
    // The reader goes first, then the reminders one by one.
    {
        Held held;
        {
            ReminderBlocks blocks(16);
            held = take(blocks, 5);
        }
        const ReminderClass* first = held.front().get();
        const ReminderClass* last = held.back().get();
        while (held.size() > 1) {
            held.erase(held.begin());
            EXPECT_FALSE(givenBack(first));
            EXPECT_EQ(held.back()->rs_Title, QStringLiteral("Reminder number 4 with a title of some length"));
        }
        held.clear();
        EXPECT_TRUE(givenBack(first));
        EXPECT_TRUE(givenBack(last));
    }
    // Every reminder goes while the reader may still fill the block: it stays until the reader
    // goes.
    {
        const ReminderClass* first = nullptr;
        {
            ReminderBlocks blocks(16);
            Held held = take(blocks, 3);
            first = held.front().get();
            held.clear();
            EXPECT_FALSE(givenBack(first));
        }
        EXPECT_TRUE(givenBack(first));
    }
    // A full block is let go by its reader as it moves to the next one: its reminders alone
    // hold it, and the next block lives on with the reader.
    {
        ReminderBlocks blocks(16);
        Held full = take(blocks, 16);
        const Held next = take(blocks, 1);
        const ReminderClass* first = full.front().get();
        full.clear();
        EXPECT_TRUE(givenBack(first));
        EXPECT_FALSE(givenBack(next.front().get()));
    }
}

#else

TEST(ReminderBlocks, ABlockIsGivenBackWhenItsLastReminderGoes)
{
    GTEST_SKIP() << "only the address sanitizer tells memory given back";
}

#endif

} // namespace
