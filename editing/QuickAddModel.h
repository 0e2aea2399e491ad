#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>

class ReminderClass;

// The rules of the one-page quick-add form over what its controls hold. The reminder it builds
// sits in a pending slot of ReminderTable from open() on; the model holds it by its id pair and
// re-finds the slot before every use, so a slot that moved is never mistaken for another one,
// and a reminder that went away is never written, freed or delivered.
class QuickAddModel
{
public:
    // The drawn check boxes: 0 "At Start up", 1 to 3 "At " with a time box, 4 "Today",
    // 5 "Tomorrow", 6 "On:".
    static constexpr int Boxes = 7;
    static constexpr int StartUpBox = 0;
    static constexpr int TodayBox = 4;
    static constexpr int TomorrowBox = 5;
    static constexpr int OnBox = 6;

    struct Form
    {
        std::array<bool, Boxes> ticked{false, true, false, false, true, false, false};
        QString onDate; // Text5
        std::array<QString, 3> times{QStringLiteral("18:00"), QStringLiteral("20:00"),
                                     QStringLiteral("22:00")};
        QString title = QStringLiteral("New Reminder"); // Text1
        QString text = QStringLiteral("...\r\n");       // Text3
        QString category = QStringLiteral("--");        // Combo1
        qint32 displayMode = 1;                         // Option1: 0 toolbar line, 1 window, 2 centred
    };

    Form form;

    // The form's load: the date box shows the date format and a new reminder is put into the
    // first free slot, in use and pending. Returns the slot.
    qint32 open();
    // The slot of the pending reminder now; -1 when it is no longer in the table.
    qint32 pendingSlot() const;
    std::shared_ptr<ReminderClass> pendingReminder() const;
    qint32 id() const { return m_id; }
    qint32 id2() const { return m_id2; }

    // The check-box rules: ticking one day box unticks the other two; unticking the last ticked
    // box of its group (days 4 to 6, times 0 to 3) ticks it again.
    void tickBox(int box);
    void untickBox(int box);
    void toggleBox(int box);

    // The title left its box: a text still at its start takes the title.
    void titleLeft();

    // Writes the form into the pending reminder: true when written. Silent skips an unreadable
    // date or time; otherwise the first one shows its message and ends the write (what came
    // before it stays written). False without a message when the reminder is gone.
    bool ApplyForm_ToReminder(bool Silent);

    // The buttons. Each says whether the form closes. Ok and More Options make the reminder an
    // ordinary one; Cancel (and the close box) frees its slot; Run keeps it pending.
    bool ok();
    bool cancel();
    // Returns the slot to continue with in the editor, -1 when the reminder is gone.
    qint32 moreOptions();
    // Returns the slot to deliver now, -1 when nothing is to be delivered.
    qint32 run();

    // The category as stored: blanks trimmed and cut to one, "--" empty, and a name all in lower
    // case with each word capitalised.
    static QString storedCategory(const QString& text);

private:
    bool groupHasTick(int box) const;

    qint32 m_id = -1;
    qint32 m_id2 = 0;
};
