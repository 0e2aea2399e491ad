#pragma once

#include "links/LinkRecord.h"

#include <QString>
#include <QtGlobal>

// One snapshot of the link list before its end marker, with the editor's selection at the time.
// It is written once, entry by entry from 0, and read at most once in the same order.
class UndoClass
{
public:
    // The selected entry when the snapshot was taken; -1 for none or an empty list.
    qint32 PropertiesWorkI = -1;
    // The list was empty; no entries are stored then.
    bool IsEmpty = false;

    // Re-creates the entries 0 to `upperBound`, all empty.
    void SetArraySize(qint32 upperBound);
    // Stores the next entry; nothing when the entries are full.
    void SetLinkData(const QString& URL, const QString& LinkName, const QString& Description,
                     qint32 LastVisited, quint8 StartSize);
    // The upper bound of the entries (-1 when there are none).
    qint32 Get_LinksArray_Size() const { return static_cast<qint32>(m_links.size()) - 1; }
    // Reads the next entry; empty values once every entry was read.
    void GetLinkData(QString& URL, QString& LinkName, QString& Description, qint32& LastVisited,
                     quint8& StartSize);

    // The stored entries (tests).
    const LinkArray& entries() const { return m_links; }

private:
    LinkArray m_links;
    size_t m_writePosition = 0;
    size_t m_readPosition = 0;
};
