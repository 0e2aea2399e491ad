#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// One entry of the link list, of the program's command category, of a tree node and of an undo
// snapshot. In the flat lists `URL` starts with the depth prefix: a digit d before a link ("0-"
// is a separator at depth 0), or "@" and a digit d before the header of a category at depth d.
struct LinkRecord
{
    QString URL;
    QString LinkName;
    QString Description;
    // 0 normal, 1 minimised, 2 maximised; any other value starts the program hidden.
    quint8 StartSize = 0;
    // Carried through every copy and the file; nothing gives it a meaning.
    qint32 LastVisited = 0;

    bool operator==(const LinkRecord&) const = default;
};

// A flat list of entries, addressed from 0; its upper bound is size() - 1. The list it holds ends
// at the first entry whose URL is empty (the end marker), or at the end of the array.
using LinkArray = std::vector<LinkRecord>;
