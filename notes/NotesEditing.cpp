#include "notes/NotesEditing.h"
#include "platform/TrimSpaces.h"

#include <algorithm>
#include <utility>

namespace NotesEditing {

namespace {

constexpr size_t kGrowBy = 50;

bool isBlank(const QString& text)
{
    for (QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

} // namespace

int rowsThatFit(int panelHeight)
{
    int r = 0;
    while ((r + 1) * 19 + 21 <= panelHeight)
        ++r;
    return r;
}

std::vector<qint32> sortedSlots(const std::vector<NoteRecord>& notes, int category)
{
    std::vector<qint32> days;
    std::vector<qint32> collected;
    for (size_t i = 0; i < notes.size(); ++i) {
        const NoteRecord& n = notes[i];
        if (n.InUse == -1 && int(n.NoteCategory) == category) {
            days.push_back(n.CreatedDay);
            collected.push_back(qint32(i));
        }
    }
    std::vector<qint32> listed;
    listed.reserve(collected.size());
    for (qint32 position : selectionOrder(days))
        listed.push_back(collected[size_t(position)]);
    return listed;
}

// A selection sort that moves the oldest day left in positions 0..e to position e (the first one
// found among equal days), for e from the last position down to 1, swapping it with the day at e.
// The first oldest of the positions still unsorted is kept in a tournament tree over the
// positions, so each round costs a walk up the tree instead of a scan of the unsorted part; a
// round swaps the same two positions the scan would, so the order is the scan's, ties included.
std::vector<qint32> selectionOrder(const std::vector<qint32>& days)
{
    const size_t k = days.size();
    std::vector<qint32> at(k); // at[position] = index into days of what the position holds
    for (size_t i = 0; i < k; ++i)
        at[i] = qint32(i);
    if (k < 2)
        return at;
    size_t leaves = 1;
    while (leaves < k)
        leaves *= 2;
    constexpr qint32 kNone = -1;
    // tree[leaves + position] = the position while it is unsorted, else kNone; an inner node
    // holds the first position with the oldest day below it.
    std::vector<qint32> tree(2 * leaves, kNone);
    std::vector<qint32> dayAt = days; // dayAt[position] = the day the position holds
    auto day = [&](qint32 position) { return dayAt[size_t(position)]; };
    auto better = [&](qint32 a, qint32 b) {
        if (a == kNone)
            return b;
        if (b == kNone)
            return a;
        // Equal days: the earlier position wins, as the scan keeps the first it found.
        return day(b) < day(a) ? b : a;
    };
    auto refresh = [&](size_t position) {
        for (size_t node = (leaves + position) / 2; node >= 1; node /= 2)
            tree[node] = better(tree[2 * node], tree[2 * node + 1]);
    };
    for (size_t i = 0; i < k; ++i)
        tree[leaves + i] = qint32(i);
    for (size_t node = leaves - 1; node >= 1; --node)
        tree[node] = better(tree[2 * node], tree[2 * node + 1]);
    for (size_t e = k - 1; e >= 1; --e) {
        const auto p = size_t(tree[1]);
        if (p != e) {
            std::swap(at[p], at[e]);
            std::swap(dayAt[p], dayAt[e]);
        }
        tree[leaves + e] = kNone;
        refresh(e);
        if (p != e)
            refresh(p);
    }
    return at;
}

NotePage notePage(int count, int firstRow, int rowsPerPage)
{
    NotePage page;
    const int lastFirst = std::max(0, count - rowsPerPage);
    page.firstRow = std::clamp(firstRow, 0, lastFirst);
    page.rows = std::clamp(count - page.firstRow, 0, rowsPerPage);
    if (page.rows < count) {
        page.scrollEnabled = true;
        page.scrollMax = count - page.rows;
    }
    return page;
}

int noteCount(const std::vector<NoteRecord>& notes, int category)
{
    return int(std::count_if(notes.begin(), notes.end(), [category](const NoteRecord& n) {
        return n.InUse == -1 && int(n.NoteCategory) == category;
    }));
}

bool SaveNote(NoteRecord& n, const QString& title, const QString& text, qint32 day, qint32 minute)
{
    if (n.NoteText == text && n.NoteTitle == title)
        return false;
    n.ModifiedDay = day;
    n.ModifiedMinutes = minute;
    n.NoteText = text;
    n.NoteTitle = title;
    return true;
}

qint32 AddNewNote(std::vector<NoteRecord>& notes, quint8 category, qint32 day, qint32 minute)
{
    auto free = std::find_if(notes.begin(), notes.end(), [](const NoteRecord& n) { return n.InUse == 0; });
    size_t slot = size_t(free - notes.begin());
    if (free == notes.end()) {
        slot = notes.size();
        notes.resize(notes.size() + kGrowBy);
    }
    NoteRecord& n = notes[slot];
    n.NoteCategory = category;
    n.CreatedDay = day;
    n.ModifiedDay = day;
    n.ModifiedMinutes = minute;
    n.NoteText = QLatin1String(NewNoteText);
    n.NoteTitle = QLatin1String(NewNoteTitle);
    n.InUse = -1;
    return qint32(slot);
}

int firstFreeCategory(const NotesModule::NoteCategoryNames& names)
{
    for (int i = 0; i < NotesModule::NoteCategoryCount; ++i)
        if (names[size_t(i)].isEmpty())
            return i;
    return -1;
}

int categoryCount(const NotesModule::NoteCategoryNames& names)
{
    const int free = firstFreeCategory(names);
    return free < 0 ? NotesModule::NoteCategoryCount : free;
}

QString addCategoryName(const QString& answer)
{
    if (answer.isEmpty())
        return {};
    const QString name = platform::trimSpaces(answer);
    return name.isEmpty() ? QString::fromLatin1(NewCategoryName) : name;
}

int addCategory(NotesModule::NoteCategoryNames& names, const QString& name)
{
    const int index = firstFreeCategory(names);
    if (index >= 0 && !name.isEmpty())
        names[size_t(index)] = name;
    return name.isEmpty() ? -1 : index;
}

bool renameCategory(NotesModule::NoteCategoryNames& names, int index, const QString& text)
{
    if (index < 0 || index >= NotesModule::NoteCategoryCount || isBlank(text))
        return false;
    names[size_t(index)] = text;
    return true;
}

void DeleteCategory(std::vector<NoteRecord>& notes, NotesModule::NoteCategoryNames& names, int index)
{
    if (index < 0 || index >= NotesModule::NoteCategoryCount)
        return;
    for (NoteRecord& n : notes) {
        if (n.InUse != -1)
            continue;
        if (int(n.NoteCategory) == index)
            n.InUse = 0;
        else if (int(n.NoteCategory) > index)
            n.NoteCategory = quint8(n.NoteCategory - 1);
    }
    bool copiedEmpty = false;
    for (int i = index + 1; i < NotesModule::NoteCategoryCount; ++i) {
        names[size_t(i - 1)] = names[size_t(i)];
        if (names[size_t(i)].isEmpty()) {
            copiedEmpty = true;
            break;
        }
    }
    if (!copiedEmpty)
        names[NotesModule::NoteCategoryCount - 1].clear();
}

QString toBoxText(const QString& stored)
{
    QString text = stored;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

QString fromBoxText(const QString& boxText)
{
    QString text = toBoxText(boxText);
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

} // namespace NotesEditing
