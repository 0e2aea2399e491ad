#pragma once

#include "editing/PageRefusal.h"

#include <QString>

class DateSetupPage;
class HoursSetupPage;
class ReminderClass;

namespace MessagePage {
struct State;
}
namespace SoundPage {
struct State;
}

// Loading a reminder into the editor's pages and committing the pages back into it. The commit
// builds and checks the whole reminder on a scratch copy and writes the fields the pages own
// into the reminder of the table only when every check passed, so a refused commit leaves the
// reminder exactly as it was (its per-day engine state is never touched).
namespace ReminderCommit {

// The category a commit stores for the category box's text: blanks trimmed and cut to one,
// "--" as no category, and a name typed all in lower case with every word capitalised.
QString commitCategoryName(const QString& comboText);

// What the category box shows for a stored category ("--" for none).
QString categoryBoxText(const QString& rs_Category);

// The text of the warning a reminder with the no longer supported every-X-months rule gives at
// every load until a commit clears the rule.
QString everyXMonthsWarning();

// Replaces the hour setups of `to` by those of `from`, keeping `to`'s engine state by place, so
// a setup that already fired today does not fire again.
void copyHourSetups(const ReminderClass& from, ReminderClass& to);

// Copies what the Message, Sound and Misc pages own (title, text, display mode, minimise
// choice, the action slots, sound, icon and, unless `keepCategory`, the category).
void copyMessageSoundMisc(const ReminderClass& from, ReminderClass& to, bool keepCategory);

// Everything the commit writes, apart from the Date Setup and Hours Setup pages.
struct OtherPages
{
    const MessagePage::State& message;
    const SoundPage::State& sound;
    // The Misc page: the category box's text and the trimmed name of the marked icon ("" none).
    QString categoryText;
    QString iconName;
};

struct Outcome
{
    bool ok = false;
    // The commit wrote a category that differs (case ignored) from the one the reminder had.
    bool categoryChanged = false;
    PageRefusal refusal;
};

// The commit of the pages into `live`: the Date Setup page, then the hour rows (the first
// failure ends it with its refusal), then the other pages, all on a copy; on success the page-owned fields
// are copied into `live` and the category list takes in any new category. `live` is untouched on failure.
Outcome commitPages(ReminderClass& live, const DateSetupPage& datePage, const HoursSetupPage& hoursPage,
                    const OtherPages& pages, bool keepCategory);

} // namespace ReminderCommit
