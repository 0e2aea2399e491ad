#pragma once

#include "links/LinksData.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

// The width in pixels of a row caption's text in the row font.
using CaptionMeasure = std::function<int(const QString&)>;

// One row of a link menu window: a link, a separator or a category, in window pixels.
struct MenuRowLayout
{
    QString caption;      // the link's or category's name
    QString tooltip;      // the link's description; categories have none
    int captionTop = 0;   // the caption's top; the caption starts at x 32 and is 14 high
    int captionWidth = 0; // the caption's text width
    bool captionVisible = false;
    int ruleY = 0;     // the y of the rule under the row, or of a separator's bar
    int ruleWidth = 1; // 1 for a rule, 5 for a separator's bar
    bool ruleVisible = false;
    bool categoryRow = false; // a category row: it has a ">" marker at captionTop
    bool hasChild = false;    // a category row whose node has content (it gets a child window)
    qint32 categoryIndex = -1;
    QString command; // a link's URL without its prefix ("-" for a separator)
    quint8 startSize = 0;
    QString childName;                    // a category's name, the caption of its child window
    std::shared_ptr<LinksData> childNode; // the node of a category with content
};

// Where everything of one link menu window goes, computed from its tree node: captions and rules
// 24 pixels apart under the "Links" header, a "Categories" header after the last link, a ">"
// marker on each category row, the window sized to the widest caption.
struct MenuLayout
{
    static constexpr int StripWidth = 29; // the left strip; pointer moves on it change nothing
    static constexpr int CaptionLeft = 32;
    static constexpr int CaptionHeight = 14;
    static constexpr int RuleLeft = 28;
    static constexpr int RowPitch = 24;
    static constexpr int HighlightHeight = 24;
    static constexpr int HighlightLeft = 28;
    static constexpr int HeaderHeight = 17; // both header bars
    static constexpr int HeaderCaptionLeft = 8;
    static constexpr int HeaderCaptionWidth = 77;
    static constexpr int MarkerSize = 13;
    static constexpr int MarkerFromRight = 14;

    // Rows 0 to lastLink are the links, then one per category, then one spare (empty) row.
    std::vector<MenuRowLayout> rows;
    qint32 lastLink = -1;
    qint32 lastCategory = -1;
    bool categoriesHeaderVisible = false;
    int categoriesHeaderTop = 0;
    int width = 64;
    int height = 12;

    int markerLeft() const { return width - MarkerFromRight; }
    int highlightWidth() const { return width - 29; }
    // The highlight bar's top when it marks `row`.
    int highlightTopFor(int row) const { return rows[size_t(row)].captionTop - 4; }
    bool isRow(int row) const { return row >= 0 && size_t(row) < rows.size(); }

    // The row a pointer at window y `y` is over: the first whose caption is shown and whose band
    // runs from its caption's top to its rule's y, both included; -1 for none (separators and the
    // 3-pixel gaps between bands).
    int rowAt(int y) const;

    // Lays out `node`; `measure` gives caption widths.
    static MenuLayout build(const LinksData& node, const CaptionMeasure& measure);
};
