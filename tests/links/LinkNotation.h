#pragma once

#include "links/LinkListOps.h"
#include "links/LinkRecord.h"
#include "links/LinksData.h"

#include <QString>
#include <QStringList>

// Link lists written as the URLs of their entries separated by blanks ("0a @0A 1x"). A link is
// named after the text behind its digit, a header after the text behind "@d".
namespace linknotation {

inline LinkRecord entry(const QString& url)
{
    return LinkRecord{url, url.startsWith('@') ? url.mid(2) : url.mid(1), "about " + url, 0, 0};
}

// The list followed by `spare` empty entries.
inline LinkArray list(const QString& notation, int spare = 5)
{
    LinkArray out;
    for (const QString& url : notation.split(' ', Qt::SkipEmptyParts))
        out.push_back(entry(url));
    out.resize(out.size() + static_cast<size_t>(spare));
    return out;
}

// The URLs up to the end marker.
inline QString urls(const LinkArray& l)
{
    QStringList out;
    for (int i = 0; i < LinkListOps::endOf(l); ++i)
        out << l[static_cast<size_t>(i)].URL;
    return out.join(' ');
}

// The title of link `index` of a tree node.
inline QString linkName(const LinksData& node, qint32 index)
{
    QString url, name, description;
    qint32 visited = 0;
    quint8 size = 0;
    node.Get_LinkData(index, url, name, description, visited, size);
    return name;
}

} // namespace linknotation
