/*
 * Edits a tree of links and categories kept as a flat array, in which the depth is a digit inside
 * URL: "@", digit and text for a category header, digit and path for a link. The first entry with
 * an empty URL marks the end of the list. Small edits shift or swap entries in place, while moves
 * of whole categories assemble the new order in a second array that refill copies back at the old
 * size. Inserting calls makeRoom first, the one routine that enlarges the array.
 */
#include "links/LinkListOps.h"

#include <algorithm>

namespace LinkListOps {

namespace {

// Signed, so that sums such as sizeOf(list) - 2 go below zero on a short list instead of wrapping
// round.
int sizeOf(const LinkArray& list)
{
    return static_cast<int>(list.size());
}

LinkRecord& at(LinkArray& list, int i)
{
    return list[static_cast<size_t>(i)];
}

const LinkRecord& at(const LinkArray& list, int i)
{
    return list[static_cast<size_t>(i)];
}

// Re-creates the array with its size kept: `entries` from 0, every other entry empty.
void refill(LinkArray& list, const LinkArray& entries)
{
    LinkArray fresh(list.size());
    std::copy_n(entries.begin(), std::min(entries.size(), fresh.size()), fresh.begin());
    list = std::move(fresh);
}

void append(LinkArray& to, const LinkArray& from, int first, int last)
{
    for (int k = first; k < last; ++k)
        to.push_back(at(from, k));
}

// Whether every entry of [first, last) can take `delta` on its depth and stay one digit.
bool depthsFit(const LinkArray& list, int first, int last, int delta)
{
    // Asked before a move inwards, because shiftDepths would clamp an entry that is too deep and
    // so silently change its place in the tree.
    for (int k = first; k < last; ++k) {
        const int d = depthOf(at(list, k)) + delta;
        if (d > MaxDepth)
            return false;
    }
    return true;
}

void shiftDepths(LinkArray& entries, size_t first, size_t last, int delta)
{
    for (size_t k = first; k < last; ++k)
        setDepth(entries[k], std::clamp(depthOf(entries[k]) + delta, 0, MaxDepth));
}

} // namespace

int digitValue(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
}

bool isHeader(const LinkRecord& e)
{
    return e.URL.startsWith(QLatin1Char('@'));
}

int depthOf(const LinkRecord& e)
{
    // The digit stands behind the "@" of a header and first in a link: "@2Tools" has depth 2,
    // "1notes.txt" depth 1. A missing or non-digit character counts as 0.
    if (isHeader(e))
        return e.URL.size() > 1 ? digitValue(e.URL[1]) : 0;
    return e.URL.isEmpty() ? 0 : digitValue(e.URL[0]);
}

void setDepth(LinkRecord& e, int depth)
{
    const QChar digit(static_cast<char16_t>(u'0' + std::clamp(depth, 0, MaxDepth)));
    if (isHeader(e)) {
        if (e.URL.size() > 1)
            e.URL[1] = digit;
        else
            e.URL.append(digit);
    } else if (!e.URL.isEmpty()) {
        // An entry with an empty URL is left alone, since writing a digit there would remove the
        // end marker.
        e.URL[0] = digit;
    }
}

int endOf(const LinkArray& list)
{
    for (int i = 0; i < sizeOf(list); ++i) {
        if (at(list, i).URL.isEmpty())
            return i;
    }
    return sizeOf(list);
}

int enclosingHeader(const LinkArray& list, int i)
{
    // The search starts at i itself, so a header is its own enclosing header. -1 means the top
    // level, which is also the result for a negative i or an empty list.
    for (int k = std::min(i, endOf(list) - 1); k >= 0; --k) {
        if (isHeader(at(list, k)))
            return k;
    }
    return -1;
}

int blockEnd(const LinkArray& list, int h)
{
    const int end = endOf(list);
    if (h < 0 || h >= end)
        return h;
    const int depth = depthOf(at(list, h));
    int k = h + 1;
    // Deeper headers belong to the block, and the depth of links plays no part. In "@0A", "1a",
    // "@1B", "2b", "@0C" the blocks of @0A and @1B both end at index 4.
    while (k < end && !(isHeader(at(list, k)) && depthOf(at(list, k)) <= depth))
        ++k;
    return k;
}

void makeRoom(LinkArray& list)
{
    // Also grows when the end marker sits in the last slot, since an insertion would use that slot
    // up and leave no marker behind the list.
    if (list.empty() || !list.back().URL.isEmpty() || endOf(list) == sizeOf(list) - 1)
        list.resize(list.size() + RoomStep);
}

void shiftDown(LinkArray& list, int j)
{
    // Runs from the back so that no entry is overwritten before it has been copied. The last entry
    // is lost, which is why makeRoom has to come first, and slot j keeps its old content until the
    // caller replaces it.
    for (int k = sizeOf(list) - 2; k >= j && k >= 0; --k)
        at(list, k + 1) = at(list, k);
}

int insertLink(LinkArray& list, int selected, const QString& path)
{
    makeRoom(list);
    const int end = endOf(list);
    // A selection on or behind the end marker counts as the list's last entry.
    const int sel = std::min(selected, end - 1);
    const int header = enclosingHeader(list, sel);
    // A link lies one level below its header. In an empty list sel is -1, no header is found, and
    // the link goes to index 0 with depth 0.
    const int depth = header < 0 ? 0 : std::min(depthOf(at(list, header)) + 1, MaxDepth);
    const int index = sel + 1;
    shiftDown(list, index);
    LinkRecord& e = at(list, index);
    e = LinkRecord{};
    e.URL = QString::number(depth) + path;
    e.LinkName = QStringLiteral("New Link");
    e.Description = QStringLiteral("Put the site's description here");
    return index;
}

int newCategoryDepth(const LinkArray& list, int selected)
{
    const int header = enclosingHeader(list, std::min(selected, endOf(list) - 1));
    return header < 0 ? 0 : depthOf(at(list, header)) + 1;
}

int insertCategory(LinkArray& list, int selected)
{
    makeRoom(list);
    const int depth = newCategoryDepth(list, selected);
    // Refuses a header that would be too deep; at this point the array may have grown, but its
    // entries are unchanged.
    if (depth > MaxHeaderDepth)
        return -1;
    const int end = endOf(list);
    int j = std::min(selected, end - 1) + 1;
    // Goes past the links that follow, which would otherwise end up under the new header: with
    // "@0A", "1a", "1b" and index 0 selected, the category is placed at index 3.
    while (j < end && !isHeader(at(list, j)))
        ++j;
    shiftDown(list, j);
    LinkRecord& e = at(list, j);
    e = LinkRecord{};
    e.URL = QStringLiteral("@") + QString::number(depth) + QStringLiteral("Category");
    e.LinkName = QStringLiteral("New Category");
    return j;
}

int MoveLink(LinkArray& list, int i, int direction)
{
    const int end = endOf(list);
    if (i < 0 || i >= end)
        return NothingMoved;
    LinkRecord& entry = at(list, i);
    if (!isHeader(entry)) {
        if (direction != 0) {
            if (i + 1 >= end)
                return NothingMoved;
            const LinkRecord& next = at(list, i + 1);
            if (!isHeader(next)) {
                std::swap(entry, at(list, i + 1));
                return i + 1;
            }
            // Going down past a header takes the link into that category, so its depth becomes the
            // header's plus one.
            const int depth = depthOf(next) + 1;
            if (depth > MaxDepth)
                return NothingMoved;
            std::swap(entry, at(list, i + 1));
            setDepth(at(list, i + 1), depth);
            return i + 1;
        }
        if (i == 0)
            return NothingMoved;
        if (!isHeader(at(list, i - 1))) {
            std::swap(entry, at(list, i - 1));
            return i - 1;
        }
        // Going up past a header takes the link out of that category and into the one that
        // encloses the entry above it: "2b" right below "@1B" becomes "1b" if "@0A" encloses that
        // entry, and depth 0 if nothing does.
        const int above = enclosingHeader(list, i - 2);
        const int depth = above < 0 ? 0 : depthOf(at(list, above)) + 1;
        if (depth > MaxDepth)
            return NothingMoved;
        std::swap(entry, at(list, i - 1));
        setDepth(at(list, i - 1), depth);
        return i - 1;
    }

    // "@" and the depth digit, so the search finds the nearest header of the same depth. Headers
    // of other depths do not stop it, so the partner may lie under another parent.
    const QString h = entry.URL.left(2);
    if (direction != 0) {
        for (int k = i + 1; k < end; ++k) {
            if (at(list, k).URL.startsWith(h))
                return SwapCategoryBlocks(list, i, k);
        }
        return NothingMoved;
    }
    for (int k = i - 1; k >= 0; --k) {
        if (at(list, k).URL.startsWith(h)) {
            // The block moved is the later of the two here and lands at k, while the return value
            // gives the new start of the earlier one.
            SwapCategoryBlocks(list, i, k);
            return k;
        }
    }
    return NothingMoved;
}

int SwapCategoryBlocks(LinkArray& list, int a, int b)
{
    const int end = endOf(list);
    const int first = std::min(a, b);
    const int second = std::max(a, b);
    if (first < 0 || second >= end || first == second)
        return first;
    // A block never reaches into the other one, even in a list that is not well formed.
    const int firstEnd = std::min(blockEnd(list, first), second);
    const int secondEnd = blockEnd(list, second);
    const int tail = std::min(end + 1, sizeOf(list)); // the end marker included

    LinkArray order;
    order.reserve(list.size());
    // The new order is what lies before, the second block, the entries between, the first block
    // and the rest. "@0A", "1a", "@0B", "1b" becomes "@0B", "1b", "@0A", "1a", and 2 is returned
    // as the new start of @0A.
    append(order, list, 0, first);
    append(order, list, second, secondEnd);
    append(order, list, firstEnd, second);
    const int movedStart = static_cast<int>(order.size());
    append(order, list, first, firstEnd);
    append(order, list, secondEnd, tail);
    refill(list, order);
    return movedStart;
}

int MoveCategoryOut(LinkArray& list, int a)
{
    const int end = endOf(list);
    if (a < 0 || a >= end || !isHeader(at(list, a)))
        return a;
    const int depth = depthOf(at(list, a));
    if (depth == 0)
        return a;
    int parent = -1;
    for (int k = a; k >= 0; --k) {
        if (isHeader(at(list, k)) && depthOf(at(list, k)) < depth) {
            parent = k;
            break;
        }
    }
    if (parent < 0)
        return a;
    const int aEnd = blockEnd(list, a);

    LinkArray order;
    order.reserve(list.size());
    // The block goes in front of its former parent. Left where it was, one level up, it would take
    // over the parent's entries that follow it.
    append(order, list, 0, parent);
    append(order, list, a, aEnd);
    // Has to come before the next append: now the block is the tail of order, so the range from
    // parent to the end covers the block and nothing else.
    shiftDepths(order, static_cast<size_t>(parent), order.size(), -1);
    append(order, list, parent, a);
    append(order, list, aEnd, end);
    refill(list, order);
    return parent;
}

int MoveCategoryIn(LinkArray& list, int a)
{
    const int end = endOf(list);
    if (a < 0 || a >= end || !isHeader(at(list, a)))
        return a;
    const int depth = depthOf(at(list, a));
    const int aEnd = blockEnd(list, a);
    // Any header in the block that is already at the deepest header level stops the whole move, so
    // the block keeps its shape.
    for (int k = a; k < aEnd; ++k) {
        if (isHeader(at(list, k)) && depthOf(at(list, k)) >= MaxHeaderDepth)
            return a;
    }
    if (!depthsFit(list, a, aEnd, 1))
        return a;

    int target = -1;
    // The new parent is the next header of the same depth below or, failing that, the nearest one
    // above. Headers inside the block are deeper and cannot match.
    for (int k = a + 1; k < end && target < 0; ++k) {
        if (isHeader(at(list, k)) && depthOf(at(list, k)) == depth)
            target = k;
    }
    for (int k = a - 1; k >= 0 && target < 0; --k) {
        if (isHeader(at(list, k)) && depthOf(at(list, k)) == depth)
            target = k;
    }
    if (target < 0)
        return a;
    // The block becomes the first subcategory, behind the target's own links. insertAt cannot fall
    // inside the block, because the scan from a target above stops at the header a at the latest.
    int insertAt = target + 1;
    while (insertAt < end && !isHeader(at(list, insertAt)))
        ++insertAt;

    LinkArray order;
    order.reserve(list.size());
    for (int k = 0; k < insertAt; ++k) {
        if (k < a || k >= aEnd)
            order.push_back(at(list, k));
    }
    // Where the block starts after the move: for index 0 of "@0A", "1a", "@0B", "1b" this is 2,
    // and the list becomes "@0B", "1b", "@1A", "2a".
    const int moved = static_cast<int>(order.size());
    append(order, list, a, aEnd);
    shiftDepths(order, static_cast<size_t>(moved), order.size(), +1);
    for (int k = insertAt; k < end; ++k) {
        if (k < a || k >= aEnd)
            order.push_back(at(list, k));
    }
    refill(list, order);
    return moved;
}

void DeleteLink(LinkArray& list, int a)
{
    const int end = endOf(list);
    if (a < 0 || a >= end)
        return;
    // Copies up to and including the end marker, so the list gets one shorter. Depths stay as they
    // are.
    for (int k = a; k + 1 < sizeOf(list) && k < end; ++k)
        at(list, k) = at(list, k + 1);
    // A full array has no end marker to copy up: its last entry becomes the new one.
    if (end == sizeOf(list))
        list.back() = LinkRecord{};
}

void DeleteCategoryBlock(LinkArray& list, int a)
{
    const int end = endOf(list);
    if (a < 0 || a >= end)
        return;
    // Meant for a header index; from a link the block would run on to the next header of the
    // link's depth or less. The marker need not be copied, as refill leaves the freed slots empty.
    const int aEnd = blockEnd(list, a);
    LinkArray order;
    order.reserve(list.size());
    append(order, list, 0, a);
    append(order, list, aEnd, end);
    refill(list, order);
}

} // namespace LinkListOps
