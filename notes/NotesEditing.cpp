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
    std::vector<std::pair<qint32, qint32>> pairs; // CreatedDay, slot
    for (size_t i = 0; i < notes.size(); ++i) {
        const NoteRecord& n = notes[i];
        if (n.InUse == -1 && int(n.NoteCategory) == category)
            pairs.emplace_back(n.CreatedDay, qint32(i));
    }
    // The oldest left goes to the end each round; ties keep the first one found.
    for (qsizetype e = qsizetype(pairs.size()) - 1; e >= 1; --e) {
        qsizetype p = 0;
        for (qsizetype j = 1; j <= e; ++j)
            if (pairs[size_t(j)].first < pairs[size_t(p)].first)
                p = j;
        if (p != e)
            std::swap(pairs[size_t(p)], pairs[size_t(e)]);
    }
    std::vector<qint32> order;
    order.reserve(pairs.size());
    for (const auto& pr : pairs)
        order.push_back(pr.second);
    return order;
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
