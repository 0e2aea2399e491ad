#include "engine/InlineList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Value
{
    int a = 0;
    int b = 0;
    friend bool operator==(const Value&, const Value&) = default;
};

template <typename List>
class InlineListTest : public testing::Test
{
protected:
    static List listOf(int count)
    {
        List list;
        list.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            list[static_cast<std::size_t>(i)] = Value{i + 1, 10 * (i + 1)};
        return list;
    }

    static std::vector<Value> contents(const List& list)
    {
        return std::vector<Value>(list.begin(), list.end());
    }
};

// One value inside, and three (as the reminders' hour setups keep).
using Lists = testing::Types<InlineList<Value, 1>, InlineList<Value, 3>>;
TYPED_TEST_SUITE(InlineListTest, Lists);

// Every change of size between none, a few (inside the list) and more (on the heap) keeps the
// values that remain, adds empty ones and leaves the values contiguous.
TYPED_TEST(InlineListTest, ResizeKeepsTheValuesThatRemain)
{
    for (int from : {0, 1, 2, 3, 4}) {
        for (int to : {0, 1, 2, 3, 4, 6}) {
            SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(to));
            TypeParam list = this->listOf(from);
            list.resize(static_cast<std::size_t>(to));
            ASSERT_EQ(list.size(), static_cast<std::size_t>(to));
            EXPECT_EQ(list.empty(), to == 0);
            std::vector<Value> expected = this->contents(this->listOf(std::min(from, to)));
            expected.resize(static_cast<std::size_t>(to));
            EXPECT_EQ(this->contents(list), expected);
            for (int i = 0; i < to; ++i)
                EXPECT_EQ(&list[static_cast<std::size_t>(i)], list.data() + i);
        }
    }
}

TYPED_TEST(InlineListTest, AValueLeftInsideAfterShrinkingIsNotCarriedIntoGrowth)
{
    // A list cut shorter and grown again starts with empty values, inside and on the heap.
    TypeParam list = this->listOf(1);
    list.clear();
    list.resize(1);
    EXPECT_EQ(list[0], Value{});
    list = this->listOf(3);
    list.resize(0);
    list.resize(2);
    EXPECT_EQ(this->contents(list), (std::vector<Value>{{}, {}}));
    list = this->listOf(5);
    list.resize(1);
    list.resize(6);
    EXPECT_EQ(this->contents(list), (std::vector<Value>{{1, 10}, {}, {}, {}, {}, {}}));
}

TYPED_TEST(InlineListTest, CopiesAreIndependentAndMovesLeaveTheSourceEmpty)
{
    for (int count : {1, 3, 5}) {
        SCOPED_TRACE(count);
        const TypeParam original = this->listOf(count);
        TypeParam copy = original;
        copy[0].a = 99;
        EXPECT_EQ(original[0].a, 1);
        EXPECT_EQ(this->contents(copy).size(), static_cast<std::size_t>(count));
        copy = original;
        EXPECT_EQ(this->contents(copy), this->contents(original));

        TypeParam source = this->listOf(count);
        TypeParam moved = std::move(source);
        EXPECT_EQ(this->contents(moved), this->contents(original));
        EXPECT_TRUE(source.empty()); // NOLINT(bugprone-use-after-move): the moved-from state is tested
        source.resize(1);
        EXPECT_EQ(source[0], Value{});

        TypeParam assigned;
        assigned = std::move(moved);
        EXPECT_EQ(this->contents(assigned), this->contents(original));
        EXPECT_TRUE(moved.empty()); // NOLINT(bugprone-use-after-move)
    }
}

} // namespace
