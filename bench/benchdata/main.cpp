// Writes the data files of a user folder for the start-up and idle scripts in bench/: a reminders
// file of reminders of every date rule, and optionally a links file and a notes file, all through
// the program's own writers.
//
//   tolvane_benchdata FOLDER REMINDERS [LINKS] [NOTES] [DUE] [ONCE]
//
// LINKS is the number of entries of the link list (headers included) and NOTES the number of
// notes; 0 (the default) writes no such file. So that a measured run shows what a user sees on a
// quiet day, no reminder is due or missed while the scripts measure: every reminder counts as
// delivered today, and its hour setups lie at minutes of the day at which they are neither due nor
// missed for kQuietMinutes after the write, past midnight too. DUE (default 0) more reminders, for
// bench/day_of_use.sh, are due every minute or every two minutes from the next minute on, also
// past midnight, shown on the toolbar's line, in a window beside the toolbar and in the centred
// window in turn. ONCE, when given, makes the first reminder due once, ONCE minutes after
// the clock's present minute, as a toolbar line (bench/write_stall.sh).

#include "../BenchTable.h"

#include "engine/ReminderClass.h"
#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "links/Module1_Links.h"
#include "notes/Module1_Notes.h"
#include "notes/NotesModule.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

int fail(const char* what)
{
    std::fprintf(stderr, "tolvane_benchdata: %s\n", what);
    return 1;
}

// Longer than any script under bench/ runs.
constexpr qint32 kQuietMinutes = 16 * 60;

// Keeps the reminders' date rules and gives them hour setups that are neither due nor missed from
// `now` (a minute of today) for kQuietMinutes: each one at a minute of the day from
// kQuietMinutes after `now` round to six minutes before it (a timed setup is due for five minutes
// from its time), which passes midnight when `now` is early in the day. Today those minutes are
// behind `now` or more than kQuietMinutes ahead; tomorrow they come only after kQuietMinutes; a
// setup whose time is behind is not missed, since the reminder counts as delivered today.
void quietenHourSetups(qint32 today, qint32 now)
{
    static_assert(kQuietMinutes + 7 < 1440, "the quiet minutes leave no room for a setup");
    const qint32 first = (now + kQuietMinutes + 1) % 1440;
    const qint32 last = (now + 1440 - 6) % 1440;
    const qint32 length = (last - first + 1440) % 1440 + 1;
    for (size_t s = 0; s < RemindersModule::ReminderTable.size(); ++s) {
        if (!RemindersModule::ReminderTable[s].Reminder)
            continue;
        ReminderClass& r = *RemindersModule::reminderForChange(static_cast<qint32>(s));
        r.rs_LastExecutedDate = today;
        for (qint32 i = 0; i <= r.HourSetupList_Size; ++i) {
            qint16 enabled = 0, start = 0, end = 0, every = 0;
            r.GetHourSetup(i, enabled, start, end, every);
            const qint32 at = (first + (std::max<qint32>(start, 0) + 37 * i) % length) % 1440;
            // A setup never passes midnight: one in the evening part of the minutes ends by 23:59.
            const qint32 partEnd = first > last && at >= first ? 1439 : last;
            // A repeating setup ends after its start, as the reminder editor requires.
            if (every > 0)
                end = static_cast<qint16>(std::min(partEnd, std::max<qint32>(end, at + every)));
            r.SetHourSetup(i, enabled, static_cast<qint16>(at), end, every);
        }
    }
}

// Adds `count` reminders of every day, due from the minute after `now` (a minute of today) every
// one or two minutes, in the three ways of showing a reminder in turn: until midnight, and from
// midnight on by a second setup that ends just before the first begins.
void addDueReminders(int count, qint32 today, qint32 now)
{
    std::vector<RemindersModule::ReminderSlot>& table = RemindersModule::ReminderTable;
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        while (at < table.size() && table[at].Reminder)
            ++at;
        if (at == table.size())
            table.resize(table.size() + 1);
        auto r = std::make_shared<ReminderClass>();
        r->rs_Enabled = -1;
        r->rs_REveryDay = -1;
        r->rs_ID = 900000 + i;
        r->rs_ID2 = 950000 + i;
        r->rs_Reminder_Type = static_cast<quint8>(i % 3);
        r->rs_Title = QStringLiteral("Due reminder %1").arg(i);
        r->rs_Text = QStringLiteral("Stand up and stretch, number %1").arg(i);
        r->rs_Category = QStringLiteral("Work");
        r->rs_Icon = QStringLiteral("Write");
        r->rs_LastExecutedDate = today;
        r->rs_DayCreated = today;
        const auto every = static_cast<qint16>(1 + i % 2);
        r->AddNewHourSetup(-1, static_cast<qint16>(std::min(now + 1, 1439)), 1439, every);
        if (now > 0)
            r->AddNewHourSetup(-1, 0, static_cast<qint16>(now - 1), every);
        table[at] = {-1, 0, std::move(r)};
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.size() > 7)
        return fail("usage: tolvane_benchdata FOLDER REMINDERS [LINKS] [NOTES] [DUE] [ONCE]");
    bool ok = true;
    const QString folder = args[1];
    const int reminders = args[2].toInt(&ok);
    const int links = args.size() > 3 ? args[3].toInt() : 0;
    const int notes = args.size() > 4 ? args[4].toInt() : 0;
    const int due = args.size() > 5 ? args[5].toInt() : 0;
    const int once = args.size() > 6 ? args[6].toInt() : 0;
    if (!ok || reminders < 0 || links < 0 || notes < 0 || due < 0 || once < 0)
        return fail("the counts must be numbers from 0 up");
    if (!QDir().mkpath(folder))
        return fail("cannot make the folder");

    bench::BenchServices services;
    const QTime time = QTime::currentTime();
    bench::fillTableOfEveryRule(reminders);
    const qint32 today = TimeRoutines::DateToDayNumber(
        static_cast<qint32>(QDate::currentDate().toJulianDay() - TimeRoutines::kDateSerialZeroJulianDay));
    const qint32 minute = time.hour() * 60 + time.minute();
    quietenHourSetups(today, minute);
    addDueReminders(due, today, minute);
    if (once > 0 && reminders > 0) {
        ReminderClass& r = *RemindersModule::reminderForChange(0);
        r.rs_Enabled = -1;
        r.rs_DateType_Used = 0;
        r.rs_REveryDay = -1;
        r.rs_DisabledForToday = 0;
        r.rs_ActivationDay = 0;
        r.rs_Reminder_Type = 0;
        r.HourSetupList_Size = -1;
        r.AddNewHourSetup(-1, static_cast<qint16>(std::min(minute + once, 1439)), 0, 0);
    }
    if (!Module1::Save_Reminders(QDir(folder).filePath(QString::fromLatin1(Module1::kRemindersFileName))))
        return fail("cannot write the reminders file");

    if (links > 0) {
        // Ten categories of ten sub-categories for a list that holds them, one of one for a short one.
        if (links >= 111)
            bench::fillLinks(10, 10, links);
        else
            bench::fillLinks(1, 1, std::max(links, 2));
        const qint32 last = static_cast<qint32>(Module1::linkListEnd(Module1::Global_LinkArray())) - 1;
        if (!platform::writeFileSafely(
                QDir(folder).filePath(QStringLiteral("links.dat")), [last](QIODevice& device) {
                    return Module1::writeLinksFile(device, Module1::Global_LinkArray(), last);
                }))
            return fail("cannot write the links file");
    }
    if (notes > 0) {
        bench::fillNotes(notes);
        const qint32 last = Module1::compactNotes(NotesModule::archive().Notes);
        if (!platform::writeFileSafely(
                QDir(folder).filePath(QStringLiteral("notes.dat")), [last](QIODevice& device) {
                    return Module1::writeNotesFile(device, NotesModule::archive().NoteCategories,
                                                   NotesModule::archive().Notes, last);
                }))
            return fail("cannot write the notes file");
    }
    return 0;
}
