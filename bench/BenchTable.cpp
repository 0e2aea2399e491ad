/*
 * Builds the data the benchmarks run on: services with a hand-set clock, and the program's global
 * tables of reminders, links and notes. Each fill function resets the global it writes and derives
 * every record from its index, so the same arguments give the same content on each run.
 * fillTableOfEveryRule and fillNotes date their records from 18 March 2026, the day BenchServices
 * sets its clock to, so these dates belong together.
 */
#include "BenchTable.h"

#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "links/Module1_Links.h"
#include "links/Module1_LinksTree.h"
#include "notes/NotesModule.h"

#include <QTemporaryDir>

#include <array>

namespace bench {

BenchServices::BenchServices()
{
    auto services = std::make_unique<platform::Services>();
    auto c = std::make_unique<BenchClock>();
    // Taken before the move, which leaves c null. The member does not own the clock; ownership
    // passes to the services.
    clock = c.get();
    services->clock = std::move(c);
    m_guard = std::make_unique<platform::ScopedServices>(std::move(services));
    // Set before the time routines are initialised, so they start with this clock installed and
    // already at the benchmark's day.
    clock->set(QDateTime(QDate(2026, 3, 18), QTime(10, 30)));
    TimeRoutines::InitTimeRoutines();
}

BenchServices::~BenchServices()
{
    // This body runs before m_guard is destroyed, so the time routines are reset while the bench
    // services are still held.
    TimeRoutines::resetTimeRoutines();
}

void fillTable(int count, int setups)
{
    // The table gets spare slots behind the reminders, which the loop leaves as the reset made
    // them.
    RemindersModule::resetReminderTable(count + RemindersModule::kSpareSlotsAfterLoad);
    for (int i = 0; i < count; ++i) {
        auto r = std::make_shared<ReminderClass>();
        r->rs_Enabled = -1;
        r->rs_REveryDay = -1;
        r->rs_ID = i;
        r->rs_ID2 = 100000 + i;
        r->rs_Reminder_Type = 1;
        r->rs_Title = QStringLiteral("Reminder number %1").arg(i);
        r->rs_Text = QStringLiteral("Call the dentist about the appointment\r\non Friday, before 10:00");
        r->rs_PlaySound = -1;
        r->rs_SoundPath = QStringLiteral("/home/user/sounds/ding.wav");
        r->SetFuncion(0, -1, 1, QStringLiteral("https://mail.example.com/"), QStringLiteral("Check E-mail"),
                      0);
        // Times are minutes after midnight: 540 is 09:00 and 1020 is 17:00. Adding s gives each
        // later setup its own start.
        for (int s = 0; s < setups; ++s) {
            if (s == 0)
                r->AddNewHourSetup(-1, 540, 0, 0);
            else
                r->AddNewHourSetup(-1, static_cast<qint16>(600 + s), 1020, 30);
        }
        r->rs_Category = QStringLiteral("Work");
        r->rs_Icon = QStringLiteral("Write");
        r->rs_DayCreated = 8000 + i % 1000;
        RemindersModule::ReminderTable[static_cast<size_t>(i)] = {-1, 0, std::move(r)};
    }
}

// Goes through a real file: build, save, reset, load. The temporary directory lives until the
// return, so the file still exists while it is read.
bool loadTableOfEveryRule(int count)
{
    fillTableOfEveryRule(count);
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reminders.dat"));
    const bool saved = Module1::Save_Reminders(path, false);
    // Drops the reminders made one by one, so that what the table holds afterwards comes from the
    // file. After a failed save the load is skipped and the table stays as this reset left it.
    RemindersModule::resetReminderTable();
    return saved && Module1::Load_Reminders(path) == 0;
}

void fillTableOfEveryRule(int count)
{
    static const std::array<const char*, 10> categories = {
        "Work", "Home", "Birthdays", "Health", "Finance", "Travel", "Family", "Garden", "Car", "Hobby"};
    static const std::array<const char*, 6> icons = {"Write", "Phone", "Cake", "Doctor", "Money", "Plane"};
    const qint32 today = TimeRoutines::DayNumberFromDate(18, 3, 2026);
    RemindersModule::resetReminderTable(count + RemindersModule::kSpareSlotsAfterLoad);
    for (int i = 0; i < count; ++i) {
        auto r = std::make_shared<ReminderClass>();
        // Here -1 is on and 0 is off: one reminder in 23 is disabled, the first at i = 22.
        r->rs_Enabled = i % 23 == 22 ? 0 : -1;
        r->rs_ID = i;
        r->rs_ID2 = 100000 + i;
        r->rs_Reminder_Type = static_cast<quint8>(i % 3);
        r->rs_Title = QStringLiteral("Reminder number %1 about something to do").arg(i);
        r->rs_Text = QStringLiteral("Call the dentist about the appointment\r\non Friday, before 10:00, and "
                                    "ask whether the bill of the last visit has been paid\r\nNumber %1")
                         .arg(i);
        r->rs_PlaySound = i % 2 == 0 ? -1 : 0;
        r->rs_SoundPath = QStringLiteral("/home/user/sounds/ding.wav");
        r->SetFuncion(0, -1, 1, QStringLiteral("https://mail.example.com/"), QStringLiteral("Check E-mail"),
                      0);
        // Start dates: most behind today, some ahead of it.
        r->rs_ActivationDay = i % 7 == 3 ? today + 1 + i % 200 : (i % 5 == 0 ? 0 : today - 1 - i % 900);
        // The remainder spreads the date rules evenly, except that 5 and 6 both reach the default,
        // so monthly reminders are twice as frequent as each other kind.
        switch (i % 7) {
        case 0:
            r->rs_DateType_Used = 0;
            r->rs_REveryDay = -1;
            break;
        case 1: {
            r->rs_DateType_Used = 1;
            r->rs_ReWeeks = static_cast<qint16>(1 + i % 2);
            std::array<quint8, 8> days{};
            days[static_cast<size_t>(i % 7)] = 1;
            days[static_cast<size_t>((i + 3) % 7)] = 1;
            r->Set_Rs_Rdays(days);
            break;
        }
        case 2:
            r->rs_DateType_Used = 2;
            r->rs_ReDays = static_cast<qint16>(2 + i % 30);
            break;
        case 3: // an exact date, behind or ahead
            r->rs_DateType_Used = 3;
            // Days stop at 28, so each day and month pair is a real date in every year.
            r->rs_SRDay = static_cast<quint8>(1 + i % 28);
            r->rs_SRMonth = static_cast<quint8>(1 + i % 12);
            r->rs_SRYear = static_cast<qint16>(2025 + i % 3);
            r->rs_SRLongday = TimeRoutines::DayNumberFromDate(r->rs_SRDay, r->rs_SRMonth, r->rs_SRYear);
            break;
        case 4: // a yearly date
            r->rs_DateType_Used = 3;
            r->rs_SRDay = static_cast<quint8>(1 + i % 28);
            r->rs_SRMonth = static_cast<quint8>(1 + i % 12);
            // Year 0 is what sets a yearly date apart from the exact one above, which has the same
            // date type.
            r->rs_SRYear = 0;
            break;
        default:
            r->rs_DateType_Used = 4;
            // Runs from 1 to 31, so some reminders name a day that the shorter months lack.
            r->rs_REDayOfMonth = 1 + i % 31;
            break;
        }
        // One to three setups. The first is at -1 for every fourth reminder, otherwise between 480
        // and 1079 (08:00 to 17:59). The second starts at 660 with a step of 15, the third at 720
        // with a step of 30, both until 1020.
        const int setups = 1 + i % 3;
        for (int s = 0; s < setups; ++s) {
            if (s == 0)
                r->AddNewHourSetup(-1, static_cast<qint16>(i % 4 == 0 ? -1 : 480 + i % 600), 0, 0);
            else
                r->AddNewHourSetup(-1, static_cast<qint16>(600 + 60 * s), 1020, static_cast<qint16>(15 * s));
        }
        r->rs_Category = QString::fromLatin1(categories[static_cast<size_t>(i % 10)]);
        r->rs_Icon = QString::fromLatin1(icons[static_cast<size_t>(i % 6)]);
        r->rs_DayCreated = today - i % 2000;
        RemindersModule::ReminderTable[static_cast<size_t>(i)] = {-1, 0, std::move(r)};
    }
}

void fillLinks(int categories, int subcategories, int total)
{
    Module1::resetLinkGlobals();
    // Each category has its own header and one per sub-category. With the defaults that is 10 * 11
    // = 110 headers, leaving 4,901 links for 100 groups. The total has to cover at least the
    // headers, as the array is sized from it.
    const int headers = categories * (1 + subcategories);
    const int links = std::max(0, total - headers);
    const int groups = std::max(1, categories * subcategories);
    Module1::Global_LinkArray().assign(static_cast<size_t>(total + 1), LinkRecord{});
    size_t at = 0;
    int made = 0;
    for (int c = 0; c < categories; ++c) {
        LinkRecord& h = Module1::Global_LinkArray()[at++];
        // The digit is the level in the tree, and a leading @ marks a header: @0 for a category,
        // @1 for a sub-category, a plain 2 for the links below.
        h.URL = QStringLiteral("@0Category %1").arg(c + 1);
        h.LinkName = QStringLiteral("Category %1").arg(c + 1);
        for (int s = 0; s < subcategories; ++s) {
            LinkRecord& sh = Module1::Global_LinkArray()[at++];
            sh.URL = QStringLiteral("@1Sub-category %1.%2").arg(c + 1).arg(s + 1);
            sh.LinkName = QStringLiteral("Sub-category %1.%2").arg(c + 1).arg(s + 1);
            const int group = c * subcategories + s;
            // The remainder goes to the first groups, one link each: 4,901 over 100 groups gives
            // group 0 fifty links and the others 49.
            const int here = links / groups + (group < links % groups ? 1 : 0);
            for (int l = 0; l < here; ++l, ++made) {
                LinkRecord& r = Module1::Global_LinkArray()[at++];
                r.URL =
                    QStringLiteral("2https://www.example.com/section/%1/page-%2.html").arg(group).arg(made);
                r.LinkName = QStringLiteral("Example page number %1").arg(made);
                r.Description = QStringLiteral("A page of the example site, number %1").arg(made);
                r.StartSize = static_cast<quint8>(made % 3);
            }
        }
    }
    // Keeps one blank record after the last entry.
    Module1::Global_LinkArray().resize(at + 1);
    Module1::Build_SystemLinks();
    Module1::Build_LinksTree();
}

void fillNotes(int count, int categories)
{
    NotesModule::resetNotesGlobals();
    // At least 1, because the notes below take a remainder by it, and at most the number of names
    // the archive holds.
    categories = std::clamp(categories, 1, NotesModule::NoteCategoryCount);
    for (int c = 0; c < categories; ++c)
        NotesModule::archive().NoteCategories[static_cast<size_t>(c)] =
            QStringLiteral("Category %1").arg(c + 1);
    const qint32 today = TimeRoutines::DayNumberFromDate(18, 3, 2026);
    // Leaves 51 blank records behind the notes.
    NotesModule::archive().Notes.assign(static_cast<size_t>(count) + 51, NoteRecord{});
    for (int i = 0; i < count; ++i) {
        NoteRecord& n = NotesModule::archive().Notes[static_cast<size_t>(i)];
        n.InUse = -1;
        n.NoteTitle = QStringLiteral("Note number %1 about a thing to remember").arg(i);
        n.NoteText = QStringLiteral("First line of note %1\r\nA second line with some more words in it\r\n"
                                    "And a third one")
                         .arg(i);
        // The factors scatter the dates without a random source. Note 50 was created 350 days
        // before today, changed 150 days later, at minute 1850 % 1440 = 410, which is 06:50.
        n.CreatedDay = today - (i * 7) % 2500;
        n.ModifiedDay = n.CreatedDay + (i * 3) % 300;
        n.ModifiedMinutes = (i * 37) % 1440;
        n.NoteCategory = static_cast<quint8>(i % categories);
    }
}

} // namespace bench
