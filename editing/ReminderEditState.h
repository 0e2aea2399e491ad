#pragma once

#include "engine/ReminderClass.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

// The reminder editor's shared state: which card row is selected and which carries the selected
// look, which tab page was chosen, the flags that keep handlers quiet while the editor writes
// into its own controls, the reminder the pages were loaded from and the scratch copy that the
// commit validates before it writes anything. Plain data over ReminderTable; the window holds
// one instance and every page file reads and writes it.
class ReminderEditState
{
public:
    // One card row of the list, as the last rebuild (or the category refresh) left it.
    struct Card
    {
        qint32 slot = -1;     // the ReminderTable slot the card shows (the Tag of its frame)
        bool visible = false; // hidden rows keep their index until the next rebuild
        int top = 0;          // the frame's top on the list surface, in pixels
    };

    // Card row of the selected reminder; -1 when none (after load, Delete and a filter change).
    qint32 SelectedRow = -1;
    // Card row whose selected look is removed at the next selection.
    qint32 HighlightedRow = 0;
    // The tab last chosen: 0 Date Setup, 1 Hours Setup, 2 Message, 3 Sound, 4 Misc.
    qint32 CurrentTabIndex = 0;
    // Set by the commit when it wrote a different category into the reminder.
    bool CategoryChanged = false;
    // Set while a reminder is loaded into the pages; the next-run preview waits meanwhile.
    bool LoadingReminder = false;
    // While set, a pick in the Misc page's category box is ignored.
    bool CategoryComboLock = false;
    // While set, a choice in the filter box is ignored.
    bool FilterComboLock = false;

    // Every card row created so far, by row index.
    std::vector<Card> cards;

    // The reminder the pages show: its slot at the load (WorkI) and its id pair. A window that
    // keeps the reminder across events re-finds it with workSlot(), never by a kept index.
    qint32 WorkI = -1;
    qint32 WorkID = 0;
    qint32 WorkID2 = 0;

    // The selected reminder as its pages were loaded from it (or, for a page loaded again after
    // the table changed it, as it was then): a page whose fields written into this copy change
    // nothing holds no typing.
    ReminderClass Loaded;

    // The commit writes the pages into this copy of the selected reminder, checks it, and only
    // when every check passed copies it back into the table (a refused commit changes nothing).
    ReminderClass Scratch;

    // The slot of the selected card (SelectedSlot), -1 when no card is selected or the row is
    // unknown.
    qint32 SelectedSlot() const;
    // The reminder of the selected card, null when none is selected or its slot is not in use.
    std::shared_ptr<const ReminderClass> SelectedReminder() const;
    // The same for a change of it (RemindersModule::reminderForChange).
    std::shared_ptr<ReminderClass> SelectedReminderForChange() const;
    // Stores `text` into the text field `field` of the selected reminder when the field holds
    // something else: a box filled from the reminder itself changes nothing.
    void storeIntoSelected(QString ReminderClass::*field, const QString& text) const;
    // The slot shown by card `row`, -1 for a row that was never created.
    qint32 slotOfRow(qint32 row) const;
    // The first visible row that shows `slot`, -1 when none.
    qint32 rowOfSlot(qint32 slot) const;

    // Records the reminder of `slot` as the one the pages were loaded from.
    void setWork(qint32 slot);
    // The slot of the loaded reminder now, found again by its id pair; -1 when it has gone.
    qint32 workSlot() const;
    void clearWork();

    // The state of a window that has just loaded: nothing selected, first tab, no flags set.
    void resetForLoad();
};
