#include "widgets/WheelArrows.h"

#include <gtest/gtest.h>

#include <vector>

// Wheel turns become whole arrow clicks; what is left of a notch waits for the next turn.
TEST(WheelArrows, TurnsAddUpToWholeNotches)
{
    const struct
    {
        const char* name;
        std::vector<int> turns;
        std::vector<int> clicks; // after each turn; positive scrolls up
    } rows[] = {
        {"one notch down", {-120}, {-1}},
        {"one notch up", {120}, {1}},
        {"three notches at once", {-360}, {-3}},
        {"half notches", {60, 60, 60}, {0, 1, 0}},
        {"a notch and a bit", {130, 110}, {1, 1}},
        {"small steps down", {-40, -40, -40}, {0, 0, -1}},
        {"back before a whole notch", {90, -90}, {0, 0}},
    };
    for (const auto& r : rows) {
        int rest = 0;
        for (size_t i = 0; i < r.turns.size(); ++i)
            EXPECT_EQ(WheelArrows::notches(r.turns[i], rest), r.clicks[i]) << r.name << " turn " << i;
    }
}
