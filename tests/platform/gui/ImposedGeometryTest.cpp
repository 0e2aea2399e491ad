#include "platform/gui/ImposedGeometry.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::ImposedGeometry;
using Verdict = ImposedGeometry::Verdict;

constexpr QSize kOwnSize(333, 20);
constexpr QPoint kPlace(500, 300);
constexpr QPoint kElsewhere(500, 9);

ImposedGeometry::Seen standing(const QPoint& at, const QSize& size = kOwnSize, bool windowManager = true)
{
    ImposedGeometry::Seen seen;
    seen.windowManager = windowManager;
    seen.managed = windowManager;
    seen.mapped = true;
    seen.client = QRect(at, size);
    return seen;
}

// What becomes of a window held to one size, as the X server shows it once the window manager
// (or, without one, the X server) has answered: an imposed size is undone, a move at its own size
// is where it stands, and only a window manager gets the place it refused asked of it again.
TEST(ImposedGeometryTest, JudgesWhatTheServerShows)
{
    const ImposedGeometry::Seen there = standing(kPlace);
    const ImposedGeometry::Seen sized = standing(kPlace, QSize(800, 100));
    ImposedGeometry::Seen fullScreen = there;
    fullScreen.takenOver = true;
    const ImposedGeometry::Seen moved = standing(kElsewhere);
    const ImposedGeometry::Seen movedAlone = standing(kElsewhere, kOwnSize, false);
    const ImposedGeometry::Asked nothing{};
    const ImposedGeometry::Asked aPlace{true, true, false};
    const ImposedGeometry::Asked aPlaceAndSize{true, true, true};
    const platform::x11::OtherProgramsAsked none{}, aSize{true, false}, aMove{false, true};
    const struct
    {
        const char* name;
        const ImposedGeometry::Seen& seen;
        std::optional<QPoint> belongs;
        ImposedGeometry::Asked asked;
        platform::x11::OtherProgramsAsked others;
        bool programPlaces;
        Verdict verdict;
        bool askedFor;
    } rows[] = {
        {"at its place and size", there, kPlace, aPlace, none, true, Verdict::Stands, false},
        {"sized by the window system", sized, kPlace, nothing, none, true, Verdict::Undo, false},
        {"full screen at its own size", fullScreen, kPlace, nothing, none, true, Verdict::Undo, false},
        {"moved in answer to another's size", moved, kPlace, nothing, aSize, true, Verdict::Undo, false},
        {"another program's size refused", there, kPlace, nothing, aSize, true, Verdict::Stands, false},
        {"no place known yet", moved, std::nullopt, nothing, none, false, Verdict::Learn, false},
        {"its place answered with another", moved, kPlace, aPlace, none, true, Verdict::MapAgain, false},
        {"its place elsewhere, no window manager", movedAlone, kPlace, aPlace, none, true, Verdict::Take,
         true},
        {"its place and size answered elsewhere", moved, kPlace, aPlaceAndSize, none, true, Verdict::Take,
         true},
        {"moved by the user or another", moved, kPlace, nothing, aMove, true, Verdict::Take, false},
        {"moved by another after its own ask", moved, kPlace, aPlace, aMove, true, Verdict::Take, false},
        {"a place not the program's, elsewhere", moved, kPlace, aPlace, none, false, Verdict::Take, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ImposedGeometry::Judgement j =
            ImposedGeometry::judge(row.seen, kOwnSize, row.belongs, row.asked, row.others, row.programPlaces);
        EXPECT_EQ(j.verdict, row.verdict);
        if (row.verdict == Verdict::Take) {
            EXPECT_EQ(j.askedFor, row.askedFor);
        }
    }
}

// A judgement waits while the window manager is still taking the window up; without one the X
// server maps the window itself, and the state a window manager that has gone wrote is no answer.
TEST(ImposedGeometryTest, WaitsOnlyForAWindowManagerThatRuns)
{
    const struct
    {
        const char* name;
        bool windowManager;
        bool managed;
        bool mapped;
        bool takingUp;
    } rows[] = {
        {"taken up", true, true, true, false},
        {"mapped, not yet named taken up", true, false, true, true},
        {"named taken up, not yet mapped", true, true, false, true},
        {"without a window manager, mapped", false, false, true, false},
        {"without a window manager, not mapped", false, false, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ImposedGeometry::Seen seen;
        seen.windowManager = row.windowManager;
        seen.managed = row.managed;
        seen.mapped = row.mapped;
        EXPECT_EQ(seen.takingUp(), row.takingUp);
    }
}

} // namespace
