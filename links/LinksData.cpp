/*
 * Keeps one menu node's links and categories in two arrays that are larger than their contents.
 * Adding grows the array when the last used index is also its last slot, then writes at the next
 * index. The getters test against the array size, so an unused slot reads as a default entry and
 * not as an error.
 */
#include "links/LinksData.h"

namespace {

// Both arrays start with entries 0 to 30 and grow by 30 when full.
constexpr size_t InitialSize = 31;
constexpr size_t GrowStep = 30;

// With 31 slots, lastIndex 30 gives 31 >= 31 and the array grows to 61, while lastIndex 29 still
// leaves slot 30 free. An empty list (-1) needs no growth.
template <class T>
void makeRoom(std::vector<T>& array, qint32 lastIndex)
{
    if (lastIndex >= 0 && static_cast<size_t>(lastIndex) + 1 >= array.size())
        array.resize(array.size() + GrowStep);
}

} // namespace

LinksData::LinksData() : m_links(InitialSize), m_categories(InitialSize) {}

void LinksData::Add_Link(const QString& URL, const QString& LinkName, const QString& Description,
                         qint32 LastVisited, quint8 StartSize)
{
    makeRoom(m_links, m_lastLink);
    ++m_lastLink;
    m_links[static_cast<size_t>(m_lastLink)] = Link{URL, LinkName, Description, LastVisited, StartSize};
}

void LinksData::Add_Category(const QString& CategoryName, qint32 CategoryID,
                             const std::shared_ptr<LinksData>& CategoryClass)
{
    makeRoom(m_categories, m_lastCategory);
    ++m_lastCategory;
    m_categories[static_cast<size_t>(m_lastCategory)] =
        CategoryRecord{CategoryName, CategoryID, CategoryClass};
}

void LinksData::Get_LinkData(qint32 Index, QString& URL, QString& LinkName, QString& Description,
                             qint32& LastVisited, quint8& StartSize) const
{
    if (Index < 0 || static_cast<size_t>(Index) >= m_links.size()) {
        URL = LinkName = Description = QStringLiteral("- Error - ");
        return;
    }
    const Link& l = m_links[static_cast<size_t>(Index)];
    URL = l.URL;
    LinkName = l.LinkName;
    Description = l.Description;
    LastVisited = l.LastVisited;
    StartSize = l.StartSize;
}

void LinksData::Get_CategoryData(qint32 Index, QString& CategoryName, qint32& CategoryID,
                                 std::shared_ptr<LinksData>& CategoryClass) const
{
    // The bound is the array size, not m_lastCategory: a spare slot yields an empty name, ID 0 and
    // a null CategoryClass.
    if (Index < 0 || static_cast<size_t>(Index) >= m_categories.size()) {
        CategoryName = QStringLiteral("- Error -");
        CategoryID = 0;
        return;
    }
    const CategoryRecord& c = m_categories[static_cast<size_t>(Index)];
    CategoryName = c.CategoryName;
    CategoryID = c.CategoryID;
    CategoryClass = c.CategoryClass;
}
