// The notes editor's rules on the tables alone: list order, paging, storing an edit and the
// note and category operations.
#include "notes/NotesEditing.h"

#include "TestServices.h"
#include "engine/TimeRoutines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using NotesModule::NoteCategoryNames;

// Makes a note in use with an empty text; the modified stamp is left at its default, so tests that
// look at it set it themselves.
NoteRecord note(const char* title, qint32 created, quint8 category = 0)
{
    NoteRecord n;
    n.InUse = -1;
    n.NoteTitle = QLatin1String(title);
    n.CreatedDay = created;
    n.NoteCategory = category;
    return n;
}

// Turns a list of slot numbers into titles, so that a failed comparison shows names instead of
// indexes.
std::vector<std::string> titlesOf(const std::vector<NoteRecord>& notes, const std::vector<qint32>& order)
{
    std::vector<std::string> out;
    for (qint32 slot : order)
        out.push_back(notes[size_t(slot)].NoteTitle.toStdString());
    return out;
}

NoteCategoryNames namesOf(std::initializer_list<const char*> used)
{
    NoteCategoryNames names;
    int i = 0;
    for (const char* n : used)
        names[size_t(i++)] = QString::fromUtf8(n);
    return names;
}

std::vector<std::string> usedNames(const NoteCategoryNames& names)
{
    std::vector<std::string> out;
    for (const QString& n : names)
        out.push_back(n.toStdString());
    // Cuts empty names from the end alone. One left between two used names stays in the result, so
    // a gap after a deletion would be noticed.
    while (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

// ---- Order ---------------------------------------------------------------------------------------

struct OrderCase
{
    const char* name;
    std::vector<NoteRecord> notes;
    int category;
    std::vector<std::string> listed;
};

class ListOrder : public ::testing::TestWithParam<OrderCase>
{};

// The order is fixed down to the ties: notes of the same day come out in the order the selection
// sort leaves them in, which is neither table order nor its reverse.
TEST_P(ListOrder, NewestFirstWithTheSelectionSortsTies)
{
    const OrderCase& c = GetParam();
    EXPECT_EQ(titlesOf(c.notes, NotesEditing::sortedSlots(c.notes, c.category)), c.listed);
}

// A free slot that still holds a title and a day, so a listing that forgot to check InUse would
// show it by name.
NoteRecord freeNote(const char* title, qint32 created)
{
    NoteRecord n = note(title, created);
    n.InUse = 0;
    return n;
}

// Days3757 traced: A3 B7 C5 D7 starts with the smallest, A, swapped with the last, giving D B C A.
// C is already in place at position 2. D and B tie, so the first of them is swapped back, giving B
// D C A.
INSTANTIATE_TEST_SUITE_P(
    Notes, ListOrder,
    ::testing::Values(
        OrderCase{"ThreeOfOneDay", {note("A", 5), note("B", 5), note("C", 5)}, 0, {"B", "C", "A"}},
        OrderCase{
            "Days3757", {note("A", 3), note("B", 7), note("C", 5), note("D", 7)}, 0, {"B", "D", "C", "A"}},
        OrderCase{
            "PlainNewestFirst", {note("old", 1), note("new", 9), note("mid", 4)}, 0, {"new", "mid", "old"}},
        OrderCase{"OnlyItsCategoryAndInUse",
                  {note("other", 9, 1), freeNote("freed", 8), note("mine", 2), note("other2", 3, 2)},
                  0,
                  {"mine"}},
        OrderCase{"TheEmptyListCategory", {note("A", 1)}, NotesEditing::NoCategory, {}}),
    [](const ::testing::TestParamInfo<OrderCase>& row) { return std::string(row.param.name); });

// The editor's selection sort as a plain scan, for comparison: for e from the last position down
// to 1, the first position of 0..e with the smallest day is swapped with e.
std::vector<qint32> scannedOrder(std::vector<std::pair<qint32, qint32>> pairs)
{
    // Three notes A B C of one day become C B A in the first pass and B C A in the second. The
    // signed index matters for an empty list: the loop starts at -1 and does not run, where an
    // unsigned one would wrap round.
    for (qsizetype e = qsizetype(pairs.size()) - 1; e >= 1; --e) {
        qsizetype p = 0;
        // The strict comparison keeps the first of several equal days. Taking the last one instead
        // would change the order of ties.
        for (qsizetype j = 1; j <= e; ++j)
            if (pairs[size_t(j)].first < pairs[size_t(p)].first)
                p = j;
        if (p != e)
            std::swap(pairs[size_t(p)], pairs[size_t(e)]);
    }
    std::vector<qint32> order;
    for (const auto& pr : pairs)
        order.push_back(pr.second);
    return order;
}

// Checks the quick sort order against the plain scan above on random lists. Equal days are where
// the two could drift apart, so the inputs are made to have many of them.
TEST(ListOrderProperty, TheFastOrderIsTheScansOrderForEveryInput)
{
    // A fixed seed gives the same lists in every run, so a failing round can be repeated.
    std::mt19937 random(20260318);
    // Few distinct days make many ties; sizes cover the tree's powers of two and their neighbours.
    for (int round = 0; round < 3000; ++round) {
        // The first 300 rounds go through the sizes 0 to 39 in turn, so empty and very short lists
        // are certain to occur; later rounds take a random size up to 699.
        const int size = round < 300 ? round % 40 : int(random() % 700);
        // Every third round draws from at most three different days and the others from at most
        // forty.
        const int distinctDays = 1 + int(random() % (round % 3 == 0 ? 3 : 40));
        std::vector<qint32> days;
        std::vector<std::pair<qint32, qint32>> pairs;
        for (int i = 0; i < size; ++i) {
            // Every fifth round moves the days down by 2, which brings in zero and negative day
            // numbers.
            const qint32 day = qint32(random() % unsigned(distinctDays)) - (round % 5 == 0 ? 2 : 0);
            days.push_back(day);
            pairs.emplace_back(day, i);
        }
        ASSERT_EQ(NotesEditing::selectionOrder(days), scannedOrder(pairs)) << "round " << round;
    }
}

// Adds the filter to the comparison: sortedSlots has to skip free slots and other categories and
// still return numbers that index the whole table, not the filtered part.
TEST(ListOrderProperty, SortedSlotsFollowTheScanOverAMixedTable)
{
    std::mt19937 random(7);
    std::vector<NoteRecord> notes(2000);
    for (NoteRecord& n : notes) {
        // About one slot in four is free, scattered through the table.
        n.InUse = random() % 4 == 0 ? 0 : -1;
        n.NoteCategory = quint8(random() % 3);
        n.CreatedDay = qint32(random() % 30);
    }
    for (int category = 0; category < 3; ++category) {
        std::vector<std::pair<qint32, qint32>> pairs;
        // The pair keeps the slot number i, not the note's place among the matches, since that is
        // what the list must give back.
        for (size_t i = 0; i < notes.size(); ++i)
            if (notes[i].InUse == -1 && notes[i].NoteCategory == category)
                pairs.emplace_back(notes[i].CreatedDay, qint32(i));
        EXPECT_EQ(NotesEditing::sortedSlots(notes, category), scannedOrder(pairs)) << "category " << category;
    }
}

// ---- Paging --------------------------------------------------------------------------------------

TEST(NotePaging, EighteenRowsFitTheListPanel)
{
    // Without an argument the panel's own height is used. The other two lines fix the rounding:
    // 382 is the smallest height with room for a nineteenth row, and one pixel less gives 18,
    // since a partly visible row does not count.
    EXPECT_EQ(NotesEditing::rowsThatFit(), 18);
    EXPECT_EQ(NotesEditing::rowsThatFit(382), 19);
    EXPECT_EQ(NotesEditing::rowsThatFit(381), 18);
}

// One call of notePage: the note count and the wanted first row go in, and the rest is what must
// come out.
struct PageCase
{
    const char* name;
    int count, firstRow;
    int shownFirst, rows;
    bool scroll;
    int scrollMax;
};

class NotePaging : public ::testing::TestWithParam<PageCase>
{};

TEST_P(NotePaging, RowsAndScrollBar)
{
    const PageCase& c = GetParam();
    const NotesEditing::NotePage page = NotesEditing::notePage(c.count, c.firstRow);
    EXPECT_EQ(page.firstRow, c.shownFirst);
    EXPECT_EQ(page.rows, c.rows);
    EXPECT_EQ(page.scrollEnabled, c.scroll);
    // While the bar is disabled its maximum has no meaning, so it is left unchecked.
    if (c.scroll) {
        EXPECT_EQ(page.scrollMax, c.scrollMax);
    }
}

// The maximum is the count less the 18 visible rows: 19 notes give 1, 30 give 12 and 51 give 33.
// The wanted first row is held to that, so 20 notes with first row 12 start at 2, and a list that
// fits starts at 0.
INSTANTIATE_TEST_SUITE_P(
    Notes, NotePaging,
    ::testing::Values(
        PageCase{"None", 0, 0, 0, 0, false, 0}, PageCase{"Seventeen", 17, 0, 0, 17, false, 0},
        PageCase{"Eighteen", 18, 0, 0, 18, false, 0}, PageCase{"Nineteen", 19, 0, 0, 18, true, 1},
        PageCase{"NineteenScrolled", 19, 1, 1, 18, true, 1}, PageCase{"Thirty", 30, 0, 0, 18, true, 12},
        PageCase{"ThirtyAtTheEnd", 30, 12, 12, 18, true, 12}, PageCase{"FiftyOne", 51, 0, 0, 18, true, 33},
        PageCase{"FiftyOneMiddle", 51, 20, 20, 18, true, 33},
        PageCase{"FiftyOneAtTheEnd", 51, 33, 33, 18, true, 33},
        // The notes of the last page went: the list moves back to the last full page.
        PageCase{"EmptyLastPageMovesBack", 20, 12, 2, 18, true, 2},
        PageCase{"AllButOneGoneMovesToTheTop", 1, 12, 0, 1, false, 0},
        PageCase{"EverythingGone", 0, 12, 0, 0, false, 0}),
    [](const ::testing::TestParamInfo<PageCase>& row) { return std::string(row.param.name); });

// ---- Storing an edit -----------------------------------------------------------------------------

TEST(SaveNote, AChangeStampsTheNoteWithTheFakeClockAndAnUnchangedNoteKeepsItsStamp)
{
    testsupport::TestServices services;
    // The clock is set before the time routines start, so that the day and minute read below
    // belong to this fixed moment.
    services.clock.set(2005, 4, 5, 18, 45);
    TimeRoutines::InitTimeRoutines();
    const qint32 today = TimeRoutines::GetTodayDayNumber();
    const qint32 now = TimeRoutines::GetCurrentMinute();
    EXPECT_EQ(now, 18 * 60 + 45);

    NoteRecord n = note("Title", 100);
    n.NoteText = QStringLiteral("Line one\r\nLine two");
    n.ModifiedDay = 200;
    n.ModifiedMinutes = 300;

    // Title and text equal to the stored ones return false and leave the stamp alone, so looking
    // at a note does not make it appear modified.
    EXPECT_FALSE(NotesEditing::SaveNote(n, QStringLiteral("Title"), QStringLiteral("Line one\r\nLine two"),
                                        today, now));
    EXPECT_EQ(n.ModifiedDay, 200);
    EXPECT_EQ(n.ModifiedMinutes, 300);

    // Case and spaces count; nothing is trimmed.
    EXPECT_TRUE(NotesEditing::SaveNote(n, QStringLiteral("title "), n.NoteText, today, now));
    EXPECT_EQ(n.NoteTitle, QStringLiteral("title "));
    EXPECT_EQ(n.ModifiedDay, today);
    EXPECT_EQ(n.ModifiedMinutes, now);
    // An edit moves the modified stamp and never the day of creation, which decides the note's
    // place in the list.
    EXPECT_EQ(n.CreatedDay, 100);

    services.clock.advanceMinutes(1);
    // Emptying the text is a change like any other: it is stored and stamped one minute later,
    // 1126 instead of 1125.
    EXPECT_TRUE(NotesEditing::SaveNote(n, n.NoteTitle, QString(), today, TimeRoutines::GetCurrentMinute()));
    EXPECT_EQ(n.NoteText, QString());
    EXPECT_EQ(n.ModifiedMinutes, now + 1);
    TimeRoutines::resetTimeRoutines();
}

TEST(NoteText, LineBreaksAreCrLfStoredAndPlainInTheBox)
{
    EXPECT_EQ(NotesEditing::toBoxText(QStringLiteral("a\r\nb\r\n")), QStringLiteral("a\nb\n"));
    EXPECT_EQ(NotesEditing::fromBoxText(QStringLiteral("a\nb\n")), QStringLiteral("a\r\nb\r\n"));
    // Going to the box and back must give the same text. Otherwise SaveNote would see a change in
    // a note that nobody edited.
    EXPECT_EQ(NotesEditing::fromBoxText(NotesEditing::toBoxText(QStringLiteral("x\r\ny"))),
              QStringLiteral("x\r\ny"));
}

// ---- Adding a note -------------------------------------------------------------------------------

TEST(AddNewNote, TakesTheFirstFreeSlotOrGrowsByFifty)
{
    // Every slot is filled first and then two are freed, so the expected slots are known: 7, then
    // 9, then 51, the first one past the old end.
    std::vector<NoteRecord> notes(51);
    for (NoteRecord& n : notes)
        n = note("used", 1);
    notes[7].InUse = 0;
    notes[9].InUse = 0;
    EXPECT_EQ(NotesEditing::AddNewNote(notes, 3, 900, 61), 7);
    const NoteRecord& added = notes[7];
    EXPECT_EQ(added.InUse, -1);
    EXPECT_EQ(added.NoteTitle, QStringLiteral("New Note"));
    EXPECT_EQ(added.NoteText, QStringLiteral("Additional text (Click to change)"));
    EXPECT_EQ(added.NoteCategory, 3);
    EXPECT_EQ(added.CreatedDay, 900);
    EXPECT_EQ(added.ModifiedDay, 900);
    EXPECT_EQ(added.ModifiedMinutes, 61);

    EXPECT_EQ(NotesEditing::AddNewNote(notes, 0, 900, 61), 9);
    EXPECT_EQ(NotesEditing::AddNewNote(notes, 0, 900, 61), 51);
    // Growth adds fifty slots to the present size and does not round up: 51 becomes 101, and the
    // three slots below become 53.
    EXPECT_EQ(notes.size(), 101u);
    EXPECT_EQ(notes[50].NoteTitle, QStringLiteral("used")) << "the old notes stay";

    std::vector<NoteRecord> loaded{note("a", 1), note("b", 1), note("c", 1)};
    EXPECT_EQ(NotesEditing::AddNewNote(loaded, 0, 5, 5), 3);
    EXPECT_EQ(loaded.size(), 53u);
}

// ---- Categories ----------------------------------------------------------------------------------

struct AnswerCase
{
    const char* name;
    const char* answer;
    const char* stored;
};

class AddCategoryAnswer : public ::testing::TestWithParam<AnswerCase>
{};

TEST_P(AddCategoryAnswer, GivesTheName)
{
    // An empty answer, which is also what cancelling gives, stays empty and so means no category.
    // An answer of spaces alone gets the default name, and any other loses its outer spaces but
    // keeps the inner ones.
    EXPECT_EQ(NotesEditing::addCategoryName(QString::fromUtf8(GetParam().answer)),
              QString::fromUtf8(GetParam().stored));
}

INSTANTIATE_TEST_SUITE_P(Notes, AddCategoryAnswer,
                         ::testing::Values(AnswerCase{"EmptyOrCancel", "", ""},
                                           AnswerCase{"ThreeSpaces", "   ", "New Category"},
                                           AnswerCase{"SpacesAroundAWord", "  word  ", "word"},
                                           AnswerCase{"InnerSpacesKept", " two  words ", "two  words"},
                                           AnswerCase{"MarkupIsPlainText", "<b>bold</b>", "<b>bold</b>"}),
                         [](const ::testing::TestParamInfo<AnswerCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(Categories, AddingFillsTheFirstEmptyNameAndRefusesAnEighteenth)
{
    NoteCategoryNames names = namesOf({"A", "B"});
    EXPECT_EQ(NotesEditing::addCategory(names, QStringLiteral("C")), 2);
    EXPECT_EQ(usedNames(names), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(NotesEditing::categoryCount(names), 3);

    // Adds the names at index 3 to 16, which leaves 17 as the last free place.
    for (int i = 3; i < 17; ++i)
        EXPECT_EQ(NotesEditing::addCategory(names, QStringLiteral("N%1").arg(i)), i);
    EXPECT_EQ(NotesEditing::firstFreeCategory(names), 17);
    EXPECT_EQ(NotesEditing::addCategory(names, QStringLiteral("Eighteenth")), 17);
    EXPECT_EQ(NotesEditing::firstFreeCategory(names), -1);
    EXPECT_EQ(NotesEditing::categoryCount(names), 18);
    // A copy of the full table shows that the refused nineteenth name changes nothing besides
    // returning -1.
    const NoteCategoryNames full = names;
    EXPECT_EQ(NotesEditing::addCategory(names, QStringLiteral("Nineteenth")), -1);
    EXPECT_EQ(names, full);
}

struct RenameCase
{
    const char* name;
    int index;
    const char* text;
    bool stored;
    const char* result;
};

class renameCategory : public ::testing::TestWithParam<RenameCase>
{};

// Text made of spaces alone is refused, but accepted text is stored untrimmed, unlike the name of
// a new category. A name already in use is allowed, and index -1 for no category is refused
// without touching the table.
TEST_P(renameCategory, StoresTheTextAsTyped)
{
    const RenameCase& c = GetParam();
    NoteCategoryNames names = namesOf({"Work", "Home"});
    EXPECT_EQ(NotesEditing::renameCategory(names, c.index, QString::fromUtf8(c.text)), c.stored);
    EXPECT_EQ(names[1], QString::fromUtf8(c.result));
    EXPECT_EQ(names[0], QStringLiteral("Work"));
}

INSTANTIATE_TEST_SUITE_P(Notes, renameCategory,
                         ::testing::Values(RenameCase{"LeadingSpacesKept", 1, "  Garden", true, "  Garden"},
                                           RenameCase{"BlankKeepsTheOldName", 1, "   ", false, "Home"},
                                           RenameCase{"EmptyKeepsTheOldName", 1, "", false, "Home"},
                                           RenameCase{"ToAnExistingName", 1, "Work", true, "Work"},
                                           RenameCase{"NoCategory", -1, "X", false, "Home"}),
                         [](const ::testing::TestParamInfo<RenameCase>& row) {
                             return std::string(row.param.name);
                         });

// Notes of the deleted category 2 are freed, and notes in use above it move down by one with their
// names: D goes from 3 to 2 and E from 4 to 3. A note that kept its old number would turn up under
// the next category's name.
TEST(Categories, DeletingOneWithNotesFreesThemAndMovesTheLaterOnesDown)
{
    NoteCategoryNames names = namesOf({"A", "B", "C", "D", "E"});
    std::vector<NoteRecord> notes{note("a", 1, 0),  note("c1", 1, 2), note("d", 1, 3),
                                  note("c2", 1, 2), note("e", 1, 4),  note("b", 1, 1)};
    // A free slot with a category above the deleted one, to show that renumbering passes it by.
    NoteRecord freed = note("old", 1, 4);
    freed.InUse = 0;
    notes.push_back(freed);

    NotesEditing::DeleteCategory(notes, names, 2);
    EXPECT_EQ(usedNames(names), (std::vector<std::string>{"A", "B", "D", "E"}));
    for (int i = 4; i < 18; ++i)
        EXPECT_TRUE(names[size_t(i)].isEmpty()) << i;
    EXPECT_EQ(notes[1].InUse, 0);
    EXPECT_EQ(notes[3].InUse, 0);
    EXPECT_EQ(notes[0].NoteCategory, 0);
    EXPECT_EQ(notes[5].NoteCategory, 1);
    EXPECT_EQ(notes[2].NoteCategory, 2);
    EXPECT_EQ(notes[4].NoteCategory, 3);
    EXPECT_EQ(notes[6].NoteCategory, 4) << "a free slot keeps what it held";
    // The freed c1 and c2 still stand in the table but no longer count. Category 2 now holds d
    // alone.
    EXPECT_EQ(NotesEditing::noteCount(notes, 2), 1);
    EXPECT_EQ(NotesEditing::noteCount(notes, 3), 1);
}

// The last place has no later name to move into it, so it must simply become empty, and the
// seventeen names before it stay.
TEST(Categories, DeletingTheEighteenthOfAFullListEmptiesOnlyIt)
{
    NoteCategoryNames names;
    for (int i = 0; i < 18; ++i)
        names[size_t(i)] = QStringLiteral("C%1").arg(i);
    const NoteCategoryNames before = names;
    std::vector<NoteRecord> notes{note("last", 1, 17), note("first", 1, 0)};
    NotesEditing::DeleteCategory(notes, names, 17);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(names[size_t(i)], before[size_t(i)]);
    EXPECT_TRUE(names[17].isEmpty());
    EXPECT_EQ(notes[0].InUse, 0);
    EXPECT_EQ(notes[1].InUse, -1);
}

// The longest possible move: all seventeen later names shift by one, the last place is emptied,
// and a note of category 17 ends up in 16.
TEST(Categories, DeletingTheFirstOfAFullListMovesEveryNameUp)
{
    NoteCategoryNames names;
    for (int i = 0; i < 18; ++i)
        names[size_t(i)] = QStringLiteral("C%1").arg(i);
    std::vector<NoteRecord> notes{note("n17", 1, 17)};
    NotesEditing::DeleteCategory(notes, names, 0);
    EXPECT_EQ(names[0], QStringLiteral("C1"));
    EXPECT_EQ(names[16], QStringLiteral("C17"));
    EXPECT_TRUE(names[17].isEmpty());
    EXPECT_EQ(notes[0].NoteCategory, 16);
}

// With no notes to free, deleting still has to renumber: the note in C goes from 2 to 1 and both
// notes remain in use.
TEST(Categories, DeletingAnEmptyCategoryLeavesTheNotes)
{
    NoteCategoryNames names = namesOf({"A", "Empty", "C"});
    std::vector<NoteRecord> notes{note("a", 1, 0), note("c", 1, 2)};
    NotesEditing::DeleteCategory(notes, names, 1);
    EXPECT_EQ(usedNames(names), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(notes[0].InUse, -1);
    EXPECT_EQ(notes[1].InUse, -1);
    EXPECT_EQ(notes[1].NoteCategory, 1);
}

} // namespace
