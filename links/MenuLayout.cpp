/*
 * Places a menu window's rows in one downward pass over a tree node: links, then categories. The y
 * of the last rule carries over to place the categories header and the bottom edge. rowAt maps a
 * pointer y back to an index into the same rows.
 */
#include "links/MenuLayout.h"

#include <algorithm>

namespace {

constexpr int SeparatorBarWidth = 5;

// The totals are last indexes, not counts: 0 means one entry, a negative value none.
bool hasContent(const std::shared_ptr<LinksData>& node)
{
    return node && (node->Get_TotalLinks() >= 0 || node->Get_TotalCategories() >= 0);
}

} // namespace

int MenuLayout::rowAt(int y) const
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const MenuRowLayout& r = rows[i];
        // Separators and the spare row keep captionVisible false, so they are never hit. Row 0
        // spans y 24 to 44, row 1 48 to 68.
        if (r.captionVisible && r.captionTop <= y && y <= r.ruleY)
            return int(i);
    }
    return -1;
}

MenuLayout MenuLayout::build(const LinksData& node, const CaptionMeasure& measure)
{
    MenuLayout out;
    const qint32 L = node.Get_TotalLinks();
    const qint32 C = node.Get_TotalCategories();
    out.lastLink = L;
    out.lastCategory = C;
    // L = 2 and C = 1 give 6 rows: links 0 to 2, categories 3 and 4, the spare 5. An empty node
    // (both -1) gives 1.
    out.rows.resize(size_t(std::max(0, L + C + 3)));

    int widest = 0;
    // The y below which the next section starts: the rule (or bar) of the last row laid out.
    int lastRuleY = 0;
    for (qint32 i = 0; i <= L; ++i) {
        QString url, name, description;
        qint32 lastVisited = 0;
        quint8 startSize = 0;
        node.Get_LinkData(i, url, name, description, lastVisited, startSize);
        MenuRowLayout& row = out.rows[size_t(i)];
        row.caption = name;
        row.tooltip = description;
        row.captionTop = RowPitch * i + 24;
        row.captionWidth = measure(name);
        row.command = url;
        row.startSize = startSize;
        widest = std::max(widest, row.captionWidth);
        if (url != QLatin1String("-")) {
            row.ruleY = RowPitch * i + 44;
            row.ruleWidth = 1;
            row.ruleVisible = true;
            row.captionVisible = true;
        } else {
            // A separator takes the place of the rule above it; two in a row show as one bar.
            if (i > 0)
                out.rows[size_t(i - 1)].ruleVisible = false;
            // The bar sits 16 pixels above a rule's place, so whatever follows a trailing
            // separator moves up as well.
            row.ruleY = RowPitch * i + 28;
            row.ruleWidth = SeparatorBarWidth;
            row.ruleVisible = true;
        }
        lastRuleY = row.ruleY;
    }

    if (C >= 0) {
        out.categoriesHeaderVisible = true;
        // Three plain links end at y 92, which puts the header at 104.
        out.categoriesHeaderTop = L >= 0 ? lastRuleY + 12 : 0;
    }
    const int H = out.categoriesHeaderTop;
    for (qint32 k = 0; k <= C; ++k) {
        QString name;
        qint32 id = 0;
        std::shared_ptr<LinksData> child;
        node.Get_CategoryData(k, name, id, child);
        MenuRowLayout& row = out.rows[size_t(L + 1 + k)];
        row.categoryRow = true;
        row.categoryIndex = k;
        row.caption = name;
        row.childName = name;
        row.captionTop = H + 24 + RowPitch * k;
        row.captionWidth = measure(name);
        row.captionVisible = true;
        row.ruleY = H + 44 + RowPitch * k;
        row.ruleWidth = 1;
        row.ruleVisible = true;
        // A category without content keeps its row but gets no childNode.
        if (hasContent(child)) {
            row.hasChild = true;
            row.childNode = child;
        }
        widest = std::max(widest, row.captionWidth);
        lastRuleY = row.ruleY;
    }

    out.height = lastRuleY + 12;
    out.width = CaptionLeft + widest + 32;
    return out;
}
