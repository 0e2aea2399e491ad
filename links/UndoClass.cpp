#include "links/UndoClass.h"

#include <algorithm>

void UndoClass::SetArraySize(qint32 upperBound)
{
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
