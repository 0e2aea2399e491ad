/*
 * Stores a list snapshot through one cursor for writing and another for reading, both set to 0 by
 * SetArraySize. keepChangesFrom cuts the snapshot down to its differing middle, and restoreFrom
 * joins that middle to the ends of the newer snapshot. The newer one must be whole and unchanged
 * at that point, since only the lengths of the shared ends are remembered here.
 */
#include "links/UndoClass.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

void UndoClass::SetArraySize(qint32 upperBound)
{
    // An upper bound of -1 gives no entries, 4 gives five.
    m_links.assign(static_cast<size_t>(std::max(upperBound + 1, 0)), LinkRecord{});
    m_writePosition = 0;
    m_readPosition = 0;
}

void UndoClass::SetLinkData(const QString& URL, const QString& LinkName, const QString& Description,
                            qint32 LastVisited, quint8 StartSize)
{
    if (m_writePosition >= m_links.size())
        return;
    m_links[m_writePosition++] = LinkRecord{URL, LinkName, Description, StartSize, LastVisited};
}

void UndoClass::GetLinkData(QString& URL, QString& LinkName, QString& Description, qint32& LastVisited,
                            quint8& StartSize)
{
    const LinkRecord e = m_readPosition < m_links.size() ? m_links[m_readPosition++] : LinkRecord{};
    URL = e.URL;
    LinkName = e.LinkName;
    Description = e.Description;
    LastVisited = e.LastVisited;
    StartSize = e.StartSize;
}

void UndoClass::keepChangesFrom(const UndoClass& newer)
{
    if (m_changesOnly || newer.m_changesOnly)
        return;
    const LinkArray& other = newer.m_links;
    const size_t most = std::min(m_links.size(), other.size());
    size_t start = 0;
    while (start < most && m_links[start] == other[start])
        ++start;
    // Limited to what the start left over, so no entry is counted twice: with A A against A A A,
    // start is 2 and end stays 0. With A B C D against A X C D, start is 1, end is 2 and only B is
    // kept.
    size_t end = 0;
    while (end < most - start && m_links[m_links.size() - 1 - end] == other[other.size() - 1 - end])
        ++end;
    // Taken before the erasing, so Get_LinksArray_Size goes on reporting the whole snapshot.
    m_upperBound = static_cast<qint32>(m_links.size()) - 1;
    m_links.erase(m_links.end() - static_cast<std::ptrdiff_t>(end), m_links.end());
    m_links.erase(m_links.begin(), m_links.begin() + static_cast<std::ptrdiff_t>(start));
    m_links.shrink_to_fit();
    m_sameStart = start;
    m_sameEnd = end;
    m_changesOnly = true;
}

void UndoClass::restoreFrom(const UndoClass& newer)
{
    if (!m_changesOnly)
        return;
    const LinkArray& other = newer.m_links;
    LinkArray whole;
    whole.reserve(m_sameStart + m_links.size() + m_sameEnd);
    // Copied, not moved: the newer snapshot keeps its own entries.
    whole.insert(whole.end(), other.begin(), other.begin() + static_cast<std::ptrdiff_t>(m_sameStart));
    whole.insert(whole.end(), std::make_move_iterator(m_links.begin()),
                 std::make_move_iterator(m_links.end()));
    whole.insert(whole.end(), other.end() - static_cast<std::ptrdiff_t>(m_sameEnd), other.end());
    m_links = std::move(whole);
    m_changesOnly = false;
}
