/*
 * Turns a flat link list into pixel positions, without drawing. Nesting comes only from the header
 * entries: rows walks the list once, carrying y and indent along, and listHeight and hoverRow work
 * on its result. The other functions depend on their arguments alone.
 */
#include "links/LinksOutline.h"

#include "links/LinkListOps.h"

#include <cmath>

namespace LinksOutline {

namespace {

constexpr int ListFrameLeft = 2;
constexpr int ListFrameTop = 36;

} // namespace

Icon GetLinkIcon(const LinkRecord& entry, bool StripPrefix)
{
    const QString text = (StripPrefix ? entry.URL.mid(1) : entry.URL).toLower();
    // An http address ending in .exe is Web, since the prefixes are tested before the extension.
    if (text.startsWith(QLatin1String("www.")) || text.startsWith(QLatin1String("http")) ||
        text.startsWith(QLatin1String("ftp")))
        return Icon::Web;
    if (text.endsWith(QLatin1String(".exe")))
        return Icon::Program;
    return Icon::Document;
}

std::vector<Row> rows(const LinkArray& list)
{
    std::vector<Row> out;
    int top = 6;
    int indent = 0;
    bool toggle = false;
    const int end = LinkListOps::endOf(list);
    for (int i = 0; i < end; ++i) {
        const LinkRecord& e = list[static_cast<size_t>(i)];
        Row r;
        r.index = i;
        if (!LinkListOps::isHeader(e)) {
            r.icon = GetLinkIcon(e, true);
            r.iconPos = QPoint(indent, top);
            r.captionPos = QPoint(indent + 20, top + 2);
            r.ruleLeft = indent;
            r.ruleY = top + 18;
            top += 22;
        } else {
            // The second character gives the depth, 0 when it is missing. Depth 1 puts the bar at
            // x 26, the caption at 46 and the links that follow at 52.
            const int d = e.URL.size() > 1 ? LinkListOps::digitValue(e.URL[1]) : 0;
            indent = 26 * (d + 1);
            // After a link at y 6, a header lands at 26 and the next link at 48.
            top -= 2;
            toggle = !toggle;
            r.category = true;
            r.icon = Icon::Folder;
            r.captionPos = QPoint(26 * d + 20, top + 2);
            r.captionColor = toggle ? CategoryColorA : CategoryColorB;
            r.iconPos = QPoint(26 * d + 2, top);
            r.barLeft = 26 * d;
            top += 22;
        }
        out.push_back(r);
    }
    return out;
}

int listHeight(const std::vector<Row>& rows, int emptyHeight)
{
    if (rows.empty())
        return emptyHeight;
    return rows.back().iconPos.y() + IconSize + 5;
}

int hoverRow(const std::vector<Row>& rows, const QPoint& p, int captionHeight)
{
    int found = -1;
    for (const Row& r : rows) {
        if (p.y() > r.captionPos.y() && p.y() < r.captionPos.y() + captionHeight && p.x() > r.iconPos.x())
            found = r.index;
    }
    return found;
}

ScrollRange scrollRange(int frameHeight, int listHeight)
{
    // Equal heights still give an enabled range, with maximum 4.
    if (frameHeight > listHeight)
        return {};
    return {true, listHeight - frameHeight + 4};
}

std::vector<int> headerGradient(int n)
{
    std::vector<int> out;
    float v = 240.0f;
    // n = 2 steps by 7.5 and gives 240, 248, 255. n = 0 gives 240 alone, without dividing by zero.
    const float step = n > 0 ? 15.0f / static_cast<float>(n) : 0.0f;
    for (int i = 0; i <= n; ++i) {
        out.push_back(static_cast<int>(std::nearbyint(v)));
        v += step;
    }
    return out;
}

Layout layoutFor(int W, int H)
{
    Layout l;
    if (W < 450 || H < 100)
        return l;
    l.valid = true;
    l.headerWidth = W - 3;
    l.saveLeft = W - 78;
    // Above 700 the panel takes all the extra width and the list frame stays 433 wide; at 700 both
    // formulas give 260.
    l.panelWidth = W > 700 ? W - 440 : 260;
    l.panelLeft = W - l.panelWidth;
    l.listFrameHeight = H - ListFrameTop;
    l.listFrameWidth = l.panelLeft - ListFrameLeft - 5;
    return l;
}

int gripAt(const QPoint& p, int W, int H)
{
    const bool right = p.x() >= W - 4 && p.x() <= W;
    const bool bottom = p.y() >= H - 4 && p.y() <= H;
    // The corner lies in both edge bands, so it must be tested first.
    if (right && bottom)
        return 3;
    if (right)
        return 2;
    if (bottom)
        return 1;
    return 0;
}

} // namespace LinksOutline
