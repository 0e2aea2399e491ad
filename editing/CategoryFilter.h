#pragma once

#include <QString>
#include <QStringList>

// The two category boxes of the reminder editor: the filter above the card list ("Show
// Category:") and the category box of the Misc page, and the rules that depend on the filter.
namespace CategoryFilter {

inline constexpr auto kAll = "-- (All)";
inline constexpr auto kNoCategory = "-- (No category)";
// What the category box shows for "no category".
inline constexpr auto kNone = "--";

// The message for a category name that holds the categories file's separator.
inline constexpr auto kSeparatorMessage = "A category name cannot contain \";\". Please choose another name.";

// The filter's items: "-- (All)" and "-- (No category)" first, whatever a category is called,
// then the category names of CategoryTable (up to the first empty one), sorted without regard
// to case.
QStringList filterItems();
// The category box's items: the category names, sorted the same way.
QStringList categoryItems();

// Sorts names as the boxes do: without regard to case, ties in their original case order.
void sortNames(QStringList& names);

// The index of the first item equal to `text` without regard to case; -1 when none.
int findItem(const QStringList& items, const QString& text);

// True for the filter items that are no category: "-- (All)" and "-- (No category)", case
// ignored (compared whole, so a category "-- (all) x" is a category).
bool isAll(const QString& filterText);
bool isNoCategory(const QString& filterText);

// The category a reminder made under this filter gets: the filter's text exactly as shown, but
// "" under "-- (All)" and "-- (No category)".
QString categoryForNew(const QString& filterText);

// Whether the card list shows a reminder of category `category` under the filter: every
// reminder under "-- (All)"; the empty category under "-- (No category)"; otherwise the
// category equal to the filter's text without regard to case (not trimmed).
bool listedUnder(const QString& filterText, const QString& category);

// The refresh after a commit changed the selected reminder's category keeps a card when its
// category, trimmed and case ignored, equals the filter's (trimmed) text; "-- (No category)"
// stands for the empty category. Every card is kept under "-- (All)".
bool keptByRefresh(const QString& filterText, const QString& category);

// False for a name the categories file cannot keep (it holds ";").
bool nameAcceptable(const QString& name);

} // namespace CategoryFilter
