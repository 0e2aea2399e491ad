#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The eighteen reminder icons, known by name. rs_Icon and a category's Icon hold one of these
// names (in any case, "" for none); every lookup trims the name and ignores case.
namespace ReminderIcons {

inline constexpr int kCount = 18;

// Picker index i: its name (the picture's Tag) and its tool tip.
struct IconInfo
{
    const char* name;
    const char* toolTip;
    int left; // the panel's place on the Misc page, in pixels
    int top;
};

// In picker order 0 .. 17.
const std::array<IconInfo, kCount>& icons();

// The names of the grey set, in its own order ("TV" stands for the picker's "Tv").
const std::array<const char*, kCount>& greyNames();

// The name compared the way every lookup compares it: trimmed and in lower case.
QString key(const QString& name);

// The picker index of the first icon whose name equals `name` (trimmed, case ignored); -1 for
// "" and for a name that is no icon.
int pickerIndex(const QString& name);

// The grey-set index of the first grey twin of `name`; -1 when none.
int greyIndex(const QString& name);

} // namespace ReminderIcons
