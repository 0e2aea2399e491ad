/*
 * Holds two tables of the same eighteen icons in different orders and finds a name's position in
 * either. Both searches put the wanted name and the table names through the same key function, so
 * case and outer spaces do not matter. An index from one table means nothing in the other; the
 * name is what links them.
 */
#include "editing/ReminderIcons.h"

namespace ReminderIcons {

const std::array<IconInfo, kCount>& icons()
{
    // Columns at 24, 75, 126, 176, 227, 278; rows at 152, 203, 252.
    static const std::array<IconInfo, kCount> table = {{
        {"Mobile", "Mobile", 24, 152},
        {"Laptop", "Laptop", 75, 152},
        {"Cup and saucer", "Cup and saucer", 126, 152},
        {"Gift", "Gift", 176, 152},
        {"Sofa", "Sofa", 227, 152},
        {"Cart", "Cart", 24, 203},
        {"Music symbol", "Music symbol", 75, 203},
        {"Write", "Write", 126, 203},
        {"Affiliate", "Affiliate", 176, 203},
        {"Home", "Home", 227, 203},
        {"Boy", "Boy", 227, 252},
        {"Walk machine", "Walk machine", 176, 252},
        {"Planner", "Planner", 126, 252},
        {"Credit card", "Credit card", 75, 252},
        {"Tv", "TV", 24, 252},
        {"Girl", "Girl", 278, 252},
        {"Pills", "Pills", 278, 203},
        {"Flower pot", "Flower pot", 278, 152},
    }};
    return table;
}

const std::array<const char*, kCount>& greyNames()
{
    static const std::array<const char*, kCount> names = {
        "Credit card",  "Laptop", "Cup and saucer", "Gift",         "Sofa", "Flower pot",
        "Music symbol", "Cart",   "Write",          "Affiliate",    "Home", "Pills",
        "TV",           "Mobile", "Planner",        "Walk machine", "Boy",  "Girl"};
    return names;
}

QString key(const QString& name)
{
    return name.trimmed().toLower();
}

// " TV " becomes "tv" and matches the entry "Tv" at index 14; a blank name gives -1 before the
// search starts.
int pickerIndex(const QString& name)
{
    const QString k = key(name);
    if (k.isEmpty())
        return -1;
    for (int i = 0; i < kCount; ++i)
        if (key(QLatin1String(icons()[static_cast<size_t>(i)].name)) == k)
            return i;
    return -1;
}

// The order differs from the picker's: "Tv" is 12 here, and "Mobile" is 13 here but 0 in the
// picker.
int greyIndex(const QString& name)
{
    const QString k = key(name);
    if (k.isEmpty())
        return -1;
    for (int i = 0; i < kCount; ++i)
        if (key(QLatin1String(greyNames()[static_cast<size_t>(i)])) == k)
            return i;
    return -1;
}

} // namespace ReminderIcons
