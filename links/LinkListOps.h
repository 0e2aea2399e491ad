#pragma once

#include "links/LinkRecord.h"

#include <QString>
#include <QtGlobal>

// The edits of the links editor on a flat link list, in place. A header's URL starts with "@"
// and its depth digit; a link's (and a separator's) URL starts with its depth digit. The block of
// a header is the header and every later entry up to, not including, the next header of a depth
// not above its own, or the end marker. Every operation stays inside the array, treats the end
// marker and anything after it as "no entry", and never writes a depth of more than one digit.
namespace LinkListOps {

// Depths a header may have; links below the deepest header have depth MaxHeaderDepth + 1.
constexpr int MaxHeaderDepth = 8;
constexpr int MaxDepth = 9;
// What MoveLink returns when nothing moved.
constexpr int NothingMoved = -1000;
// Entries added at the end of the array when an insert needs room.
constexpr int RoomStep = 20;

// The value of an ASCII digit, 0 for anything else (digits of other scripts included).
int digitValue(QChar c);
bool isHeader(const LinkRecord& e);
// A link's first character, a header's second (0 when it has none or it is not a digit).
int depthOf(const LinkRecord& e);
// The same entry with its depth digit replaced by `depth` (0..9).
void setDepth(LinkRecord& e, int depth);

// Index of the end marker, list.size() when the array holds no empty entry.
int endOf(const LinkArray& list);
// The nearest header at i, i - 1, ... 0; -1 when none (or i is -1).
int enclosingHeader(const LinkArray& list, int i);
// One past the last entry of the block of header h.
int blockEnd(const LinkArray& list, int h);

// Grows the array by RoomStep empty entries when its last entry is in use or is the end marker,
// so that a shift down overwrites an empty spare entry only.
void makeRoom(LinkArray& list);
// Copies entries size - 2 ... j one place further; entry j is then free, the last entry is lost.
void shiftDown(LinkArray& list, int j);

// Inserts the link {depth + path, "New Link", "Put the site's description here"} behind
// `selected` (at the top for -1): its depth is the enclosing header's plus 1, or 0. Makes room
// first. Returns the new entry's index.
int insertLink(LinkArray& list, int selected, const QString& path);
// The depth of the category Add Category would make behind `selected`: the enclosing header's
// depth plus 1, or 0; above MaxHeaderDepth means refused.
int newCategoryDepth(const LinkArray& list, int selected);
// Inserts {"@" + depth + "Category", "New Category", ""} at the first header or end marker after
// `selected`. Makes room first, also when refused; returns its index, or -1 when refused.
int insertCategory(LinkArray& list, int selected);

// Moves entry i one place up (direction 0) or down (other values); returns its new index or
// NothingMoved.
int MoveLink(LinkArray& list, int i, int direction);
// Swaps the blocks of two headers of the same depth; returns where the earlier block now begins.
int SwapCategoryBlocks(LinkArray& list, int a, int b);
// The category a moves one level out, in front of its parent; returns its new index (a when
// nothing moved).
int MoveCategoryOut(LinkArray& list, int a);
// The category a becomes the first sub-category of the next category of its depth (or the
// nearest above); returns its new index (a when nothing moved).
int MoveCategoryIn(LinkArray& list, int a);
// Removes link a; the array keeps its size.
void DeleteLink(LinkArray& list, int a);
// Removes the block of header a; the array keeps its size, the entries behind the list are empty.
void DeleteCategoryBlock(LinkArray& list, int a);

} // namespace LinkListOps
