#pragma once

#include "links/LinkRecord.h"

#include <QString>
#include <QtGlobal>

// One snapshot of the link list before its end marker, with the editor's selection at the time.
// It is written once, entry by entry from 0, and read at most once in the same order. A snapshot
// below a newer one on the undo stack keeps only the entries in which it differs from that one
// (keepChangesFrom): a stack of 51 whole copies of a list of 5,011 links held 20 MB.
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
    qint32 Get_LinksArray_Size() const
    {
        return m_changesOnly ? m_upperBound : static_cast<qint32>(m_links.size()) - 1;
    }
    // Reads the next entry; empty values once every entry was read.
    void GetLinkData(QString& URL, QString& LinkName, QString& Description, qint32& LastVisited,
                     quint8& StartSize);

    // The stored entries (tests): all of them unless only the changes are kept.
    const LinkArray& entries() const { return m_links; }

    // Keeps only the entries between those at the start and at the end that `newer` (a whole
    // snapshot) holds as well; restoreFrom(newer) gives the others back before any is read.
    void keepChangesFrom(const UndoClass& newer);
    // Makes this snapshot whole again from the same `newer` snapshot keepChangesFrom was given.
    void restoreFrom(const UndoClass& newer);

private:
    LinkArray m_links;
    // While only the changes are kept: how many entries at the start and at the end `newer`
    // holds in their place, and the upper bound of the whole snapshot.
    bool m_changesOnly = false;
    size_t m_sameStart = 0;
    size_t m_sameEnd = 0;
    qint32 m_upperBound = -1;
    size_t m_writePosition = 0;
    size_t m_readPosition = 0;
};
