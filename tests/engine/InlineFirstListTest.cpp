#include "engine/InlineFirstList.h"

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

using List = InlineFirstList<Value>;

List listOf(int count)
{
    List list;
    list.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        list[static_cast<std::size_t>(i)] = Value{i + 1, 10 * (i + 1)};
    return list;
}

std::vector<Value> contents(const List& list)
{
    return std::vector<Value>(list.begin(), list.end());
}

// Every change of size between none, one (inside the list) and several (on the heap) keeps the
// values that remain, adds empty ones and leaves the values contiguous.
TEST(InlineFirstList, ResizeKeepsTheValuesThatRemain)
{
    for (int from : {0, 1, 2, 3}) {
        for (int to : {0, 1, 2, 3, 5}) {
            SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(to));
            List list = listOf(from);
            list.resize(static_cast<std::size_t>(to));
            ASSERT_EQ(list.size(), static_cast<std::size_t>(to));
            EXPECT_EQ(list.empty(), to == 0);
            std::vector<Value> expected = contents(listOf(std::min(from, to)));
            expected.resize(static_cast<std::size_t>(to));
            EXPECT_EQ(contents(list), expected);
            for (int i = 0; i < to; ++i)
                EXPECT_EQ(&list[static_cast<std::size_t>(i)], list.data() + i);
        }
    }
}

TEST(InlineFirstList, AValueLeftInsideAfterShrinkingIsNotCarriedIntoGrowth)
{
    // A list cut to none and grown again starts with empty values, inside and on the heap.
    List list = listOf(1);
    list.clear();
    list.resize(1);
    EXPECT_EQ(list[0], Value{});
    list = listOf(3);
    list.resize(0);
    list.resize(2);
    EXPECT_EQ(contents(list), (std::vector<Value>{{}, {}}));
}

TEST(InlineFirstList, CopiesAreIndependentAndMovesLeaveTheSourceEmpty)
{
    for (int count : {1, 3}) {
        SCOPED_TRACE(count);
        const List original = listOf(count);
        List copy = original;
        copy[0].a = 99;
        EXPECT_EQ(original[0].a, 1);
        EXPECT_EQ(contents(copy).size(), static_cast<std::size_t>(count));

        List source = listOf(count);
        List moved = std::move(source);
        EXPECT_EQ(contents(moved), contents(original));
        EXPECT_TRUE(source.empty()); // NOLINT(bugprone-use-after-move): the moved-from state is tested
        source.resize(1);
        EXPECT_EQ(source[0], Value{});

        List assigned;
        assigned = std::move(moved);
        EXPECT_EQ(contents(assigned), contents(original));
        EXPECT_TRUE(moved.empty()); // NOLINT(bugprone-use-after-move)
    }
}

} // namespace
