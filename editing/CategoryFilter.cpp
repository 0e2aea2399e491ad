/*
 * Builds the item lists of the category boxes from CategoryTable and decides which reminders a
 * filter text admits. The lists are read from the table anew on each call. The filter rules work
 * on the strings passed in alone, testing for the two special items before a text is taken as a
 * category name.
 */
#include "editing/CategoryFilter.h"

#include "engine/RemindersModule.h"

#include <algorithm>

namespace CategoryFilter {

namespace {

QStringList categoryNames()
{
    QStringList names;
    for (const RemindersModule::CategoryEntry& e : RemindersModule::CategoryTable) {
        if (e.Name.isEmpty())
            break;
        names.append(e.Name);
    }
    return names;
}

} // namespace

void sortNames(QStringList& names)
{
    // "Work" and "work" compare equal here, so the stable sort leaves them in the order they came
    // in.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

QStringList categoryItems()
{
    QStringList names = categoryNames();
    sortNames(names);
    return names;
}

QStringList filterItems()
{
    // The two fixed items stay out of the sort; a category named "!x" would otherwise come before
    // them.
    QStringList items{QLatin1String(kAll), QLatin1String(kNoCategory)};
    items.append(categoryItems());
    return items;
}

int findItem(const QStringList& items, const QString& text)
{
    for (int i = 0; i < items.size(); ++i)
        if (QString::compare(items[i], text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool isAll(const QString& filterText)
{
    return QString::compare(filterText, QLatin1String(kAll), Qt::CaseInsensitive) == 0;
}

bool isNoCategory(const QString& filterText)
{
    return QString::compare(filterText, QLatin1String(kNoCategory), Qt::CaseInsensitive) == 0;
}

QString categoryForNew(const QString& filterText)
{
    if (isAll(filterText) || isNoCategory(filterText))
        return QString();
    return filterText;
}

bool listedUnder(const QString& filterText, const QString& category)
{
    if (isAll(filterText))
        return true;
    if (isNoCategory(filterText))
        return category.isEmpty();
    // Spaces count here: "Work " is not listed under "Work", though keptByRefresh would keep it.
    return QString::compare(category, filterText, Qt::CaseInsensitive) == 0;
}

bool keptByRefresh(const QString& filterText, const QString& category)
{
    const QString w = filterText.trimmed();
    if (isAll(w))
        return true;
    const QString wanted = isNoCategory(w) ? QString() : w;
    return QString::compare(category.trimmed(), wanted, Qt::CaseInsensitive) == 0;
}

bool nameAcceptable(const QString& name)
{
    return !name.contains(QLatin1Char(';'));
}

} // namespace CategoryFilter
