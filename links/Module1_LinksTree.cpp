#include "links/Module1_LinksTree.h"

#include "links/Module1_Links.h"

#include <array>

namespace Module1 {

std::shared_ptr<LinksData> Links_Root;

namespace {

// The value of an ASCII digit; anything else (digits of other scripts included) counts as 0.
int depthOf(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
}

// The open level an entry of depth `depth` joins: that level when it is open, else the nearest
// shallower one (level 0, the root, is always open).
LinksData& openLevel(const std::array<std::shared_ptr<LinksData>, 11>& levels, int depth)
{
    for (int d = depth; d > 0; --d) {
        if (levels[static_cast<size_t>(d)])
            return *levels[static_cast<size_t>(d)];
    }
    return *levels[0];
}

} // namespace

void Build_LinksTree()
{
    Links_Root = std::make_shared<LinksData>();
    // Never cleared during the walk: an entry joins the latest header one depth above it,
    // wherever that header stands.
    std::array<std::shared_ptr<LinksData>, 11> levels;
    levels[0] = Links_Root;

    const size_t end = static_cast<size_t>(linkListEnd(Global_LinkArray()));
    const size_t systemCount = Global_SystemLinks.size();
    Global_LinkArray().resize(end + systemCount + 1);
    for (size_t k = 0; k < systemCount; ++k)
        Global_LinkArray()[end + k] = Global_SystemLinks[k];
    Global_LinkArray()[end + systemCount].URL.clear();

    qint32 nextId = 0;
    for (const LinkRecord& e : Global_LinkArray()) {
        if (e.URL.isEmpty())
            break;
        if (e.URL.front() != QLatin1Char('@')) {
            LinksData& node = openLevel(levels, depthOf(e.URL.front()));
            node.Add_Link(e.URL.mid(1), e.LinkName, e.Description, e.LastVisited, e.StartSize);
        } else {
            const int depth = e.URL.size() > 1 ? depthOf(e.URL[1]) : 0;
            auto child = std::make_shared<LinksData>();
            LinksData& parent = openLevel(levels, depth);
            levels[static_cast<size_t>(depth) + 1] = child;
            parent.Add_Category(e.LinkName, nextId, child);
            child->ThisCategoryID = nextId;
            ++nextId;
        }
    }

    Global_LinkArray()[end].URL.clear();
}

} // namespace Module1
