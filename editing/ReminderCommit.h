#pragma once

#include <QString>

class ReminderClass;

// Loading a reminder into the editor's pages and committing the pages back into it. The commit
// builds and checks the whole reminder on a scratch copy and, only when every check passed,
// copies the fields the pages own into the reminder of the table, so a refused commit leaves
// the reminder exactly as it was and its per-day engine state is never touched.
namespace ReminderCommit {

// The text of the warning a reminder with the no longer supported every-X-months rule gives at
// every load until a commit clears the rule.
QString everyXMonthsWarning();

// Replaces the hour setups of `to` by those of `from`, keeping `to`'s engine state by place, so
// a setup that already fired today does not fire again.
void copyHourSetups(const ReminderClass& from, ReminderClass& to);

// The editor's pages, each the owner of some fields of a reminder.
enum class Page { DateSetup, HoursSetup, Message, Sound, Misc };
inline constexpr Page kPages[] = {Page::DateSetup, Page::HoursSetup, Page::Message, Page::Sound, Page::Misc};

// Copies the fields page `page` owns from `from` into `to`: the date rule with its start date and
// anchors; the hour setups (copyHourSetups); title, text, display mode, minimise choice and the
// four action slots; sound; icon and category.
void copyPageFields(Page page, const ReminderClass& from, ReminderClass& to);

// Copies every field the editor's pages own from the checked scratch copy `from` into `to`: the
// date rule and start date with their anchors, the hour setups, title, text, display mode,
// minimise choice, the four action slots, sound, icon and, unless `keepCategory`, the category.
// Enabled, "Disable for today", the id pair, the last run, the creation day and the engine's
// per-day state of `to` stay as they are.
void copyPageOwnedFields(const ReminderClass& from, ReminderClass& to, bool keepCategory);

} // namespace ReminderCommit
