// The notes editor's lists: the categories with their counts, the paged note list, opening and
// storing a note, scrolling and the hover looks.
#include "notes/gui/frmNotesEditor.h"

#include "engine/TimeRoutines.h"
#include "notes/NotesEditing.h"
#include "notes/NotesModule.h"
#include "notes/gui/NotesEditorColors.h"
#include "platform/Geometry.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "widgets/ElidedText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace {

// Finds the record in `slot`, or nullptr when the slot is outside the table, which includes the -1
// of a row that never showed a note. A record no longer in use is still returned, so callers that
// care test InUse themselves. The pointer leads into the table's own vector; don't keep it across
// a change of the table.
const NoteRecord* noteAt(qint32 slot)
{
    const std::vector<NoteRecord>& notes = NotesModule::readArchive().Notes;
    if (slot < 0 || size_t(slot) >= notes.size())
        return nullptr;
    return &notes[size_t(slot)];
}

// Without `back` only the text colour is set. The hover looks rely on this: they change a mark's
// text and leave its pressed or normal background alone.
void setColors(QWidget* w, quint32 text, std::optional<quint32> back = std::nullopt)
{
    notesgui::setTextColor(w, text);
    if (back)
        notesgui::setBackColor(w, *back);
}

} // namespace

// ---- Categories ---------------------------------------------------------------------------------

void frmNotesEditor::UpdateCategoryList()
{
    // Every row is hidden first, so that rows left over from a longer category list don't stay on
    // screen.
    for (CategoryRow& row : categoryRows) {
        row.Label1->hide();
        row.CatImg->hide();
        row.Label6->hide();
    }
    int shown = 0;
    // The list ends at the first empty name, so the names must lie without gaps from index 0: a
    // name after an empty one is not shown.
    for (int i = 0; i < NotesModule::NoteCategoryCount &&
                    !NotesModule::readArchive().NoteCategories[size_t(i)].isEmpty();
         ++i) {
        CategoryRow& row = categoryRow(i);
        setNameLook(i, false);
        // Rows are 20 pixels apart. Category 3 has its name at y = 32 + 60 = 92 and its icon two
        // pixels higher, at 90.
        row.Label1->move(40, 32 + 20 * i);
        widgets::setElidedText(row.Label1, NotesModule::readArchive().NoteCategories[size_t(i)]);
        row.Label6->move(152, row.Label1->y());
        row.CatImg->move(8, 30 + 20 * i);
        UpdateCategoryCount(i);
        row.Label1->show();
        row.CatImg->show();
        row.Label1->raise();
        row.CatImg->raise();
        shown = i + 1;
    }
    // The background ends with the last name's row: with three categories the last name is at y =
    // 72, so the height becomes 92. Timer1_Timer tests the pointer against this same rectangle.
    // Without any category the height stays as it was.
    if (shown > 0)
        Shape5.rect.setHeight(categoryRows[size_t(shown - 1)].Label1->y() + 20);
    // The names and icons were just raised and would otherwise lie over the rename box.
    Text3->raise();
    Picture1->update();
}

void frmNotesEditor::UpdateCategoryCount(int Index)
{
    if (Index < 0 || Index >= int(categoryRows.size()))
        return;
    QLabel* count = categoryRows[size_t(Index)].Label6;
    // The count is taken from the table on each call and not kept, so this must be called again
    // after notes are added, deleted or moved.
    const int n = NotesEditing::noteCount(NotesModule::readArchive().Notes, Index);
    if (n > 0) {
        count->setText(QStringLiteral("(%1)").arg(n));
        // A count wider than the designed control grows it to the right, and taller text down.
        count->resize(countWidth(count->text()), std::max(kCountHeight, count->fontMetrics().height()));
        count->show();
    } else {
        count->hide();
    }
}

void frmNotesEditor::setNameLook(int Index, bool hover)
{
    if (Index < 0 || Index >= int(categoryRows.size()))
        return;
    QLabel* name = categoryRows[size_t(Index)].Label1;
    setColors(name, hover ? NameHoverColor : NameColor);
    QFont f = name->font();
    f.setUnderline(hover);
    name->setFont(f);
}

// Switches the list to another category. The open note is stored first, because SaveNote reads the
// slot and title of its row, and UpdateNotesList binds those rows to other notes. Clearing the
// view comes last and leaves no note open.
void frmNotesEditor::selectCategory(int Index)
{
    SaveNote(SelectedNoteRow);
    UpdateNotesList(Index, 0, -1);
    SelectedCategory = Index;
    if (Index >= 0 && Index < int(categoryRows.size())) {
        // The mark's old place is repainted before the rectangle moves; afterwards its position
        // would be lost and the old mark would stay on screen.
        if (SelCategoryShape.visible)
            Picture1->update(SelCategoryShape.rect);
        SelCategoryShape.rect.moveTop(categoryRows[size_t(Index)].Label1->y() - 2);
        SelCategoryShape.visible = true;
        Picture1->update(SelCategoryShape.rect);
    }
    ClearNoteView();
}

void frmNotesEditor::Label1_MouseUp(int, int Button)
{
    // Kept for Label1_Click, which gets no button of its own and opens the category menu when the
    // value is 2.
    CategoryMouseButton = Button;
}

void frmNotesEditor::Label1_Click(int Index)
{
    if (CategoryMouseButton == 2)
        categoryMenu(Index);
    else
        selectCategory(Index);
}

void frmNotesEditor::Label1_MouseMove(int Index)
{
    // The old name is reset before the new one is marked. In this order a move within one name,
    // where both indexes are equal, still ends with the hover look.
    setNameLook(HoverCategory, false);
    setNameLook(Index, true);
    HoverCategory = Index;
    Timer1.setEnabled(true);
}

// Ends the category hover once the pointer has left the list's background. Inside it the timer is
// left enabled and the look stays, even between two names. An unknown pointer position counts as
// outside.
void frmNotesEditor::Timer1_Timer()
{
    const std::optional<QPoint> p = platform::services().pointer->position();
    const QRect background(Picture1->mapToGlobal(Shape5.rect.topLeft()), Shape5.rect.size());
    if (p && platform::pointInWindowRect(*p, background))
        return;
    setNameLook(HoverCategory, false);
    // At rest the selected category wears the hover look. Recording it as HoverCategory lets the
    // next Label1_MouseMove take that look off again.
    if (SelectedCategory != -1) {
        setNameLook(SelectedCategory, true);
        HoverCategory = SelectedCategory;
    }
    Timer1.setEnabled(false);
}

// ---- Note list ----------------------------------------------------------------------------------

void frmNotesEditor::parkFocus()
{
    // Title boxes are recognised by their "notesKind" property. Hiding a focused widget makes Qt
    // pass the focus on, possibly to another title box, so it is moved to the panel beforehand.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->property("notesKind").isValid())
        Picture2->setFocus(Qt::OtherFocusReason);
}

void frmNotesEditor::setRowFill(int Row, quint32 fill)
{
    if (Row < 0 || Row >= int(noteRows.size()))
        return;
    NoteRow& row = noteRows[size_t(Row)];
    // titleFill remembers the colour last set, which saves restyling an unchanged box. Its
    // starting value equals none of the list colours, so the first call for a row goes through.
    if (row.titleFill == fill)
        return;
    row.titleFill = fill;
    setColors(row.Text1, 0x303030, fill);
    setBand(row, row.Shape3->border, fill, row.Shape3->visible);
}

void frmNotesEditor::setBand(NoteRow& row, quint32 border, quint32 fill, bool visible)
{
    NotesShapePanel::Shape& band = *row.Shape3;
    if (band.border == border && band.fill == fill && band.visible == visible)
        return;
    band.border = border;
    band.fill = fill;
    band.visible = visible;
    Picture2->update(band.rect);
}

void frmNotesEditor::UpdateNotesList(int Category, int FirstRow, qint32 SelectIndex)
{
    // m_order is a snapshot of slot numbers. Paging reads from it without sorting again, so a
    // change to the notes that affects the order needs this method, not showNotesPage alone.
    m_order = NotesEditing::sortedSlots(NotesModule::readArchive().Notes, Category);
    m_orderCategory = Category;
    showNotesPage(FirstRow, SelectIndex);
}

// Tests that the sorted order can be reused for scrolling. It looks only at slots already in
// m_order, each of which must still be in use (InUse is -1) and in the category. An empty order
// holds if its category matches.
bool frmNotesEditor::orderHolds(int Category) const
{
    if (Category != m_orderCategory)
        return false;
    for (qint32 slot : m_order) {
        const NoteRecord* n = noteAt(slot);
        if (!n || n->InUse != -1 || int(n->NoteCategory) != Category)
            return false;
    }
    return true;
}

// Binds one visible row to a note. `slot` must be a valid index, since it is used here without a
// check; showNotesPage takes it from m_order.
void frmNotesEditor::bindNoteRow(int r, qint32 slot, int position)
{
    NoteRow& row = noteRow(r);
    const NoteRecord& n = NotesModule::readArchive().Notes[size_t(slot)];
    // A row that goes on showing its note keeps its title box as it is (a text set again would
    // lose the box's undo steps and cost a new layout).
    if (row.slot != slot || row.Text1->text() != n.NoteTitle) {
        row.Text1->setText(n.NoteTitle);
        row.slot = slot;
    }
    // Shows a long title from its beginning and drops a selection left from when the row was last
    // opened.
    if (row.Text1->cursorPosition() != 0 || row.Text1->hasSelectedText())
        row.Text1->setCursorPosition(0);
    const QString created = TimeRoutines::DayNumberToDateText(n.CreatedDay);
    if (row.Label2->text() != created)
        row.Label2->setText(created);
    // The band follows the position in the whole list, not the row on the page. With FirstRow 5,
    // row 0 is at position 5 and gets the odd colours, so a note keeps its band while the list
    // scrolls.
    const bool even = position % 2 == 0;
    row.bandColor = even ? EvenFill : OddFill;
    // Border and visibility are set here with the old fill; setRowFill then brings the title box
    // and the band to the new fill together.
    setBand(row, even ? EvenBorder : OddBorder, row.Shape3->fill, true);
    setRowFill(r, row.bandColor);
    // A press or hover may have begun on the note this row showed before, so the mark returns to
    // its normal colours.
    if (row.markPressed || Timer2Tag == r) {
        row.markPressed = false;
        setColors(row.Label7, MarkText, MarkBack);
    }
    // isHidden tells whether the control itself was hidden. isVisible would also be false while
    // the window is not yet shown.
    for (QWidget* w : {static_cast<QWidget*>(row.Text1), static_cast<QWidget*>(row.Label2),
                       static_cast<QWidget*>(row.Label7)})
        if (w->isHidden())
            w->show();
}

void frmNotesEditor::showNotesPage(int FirstRow, qint32 SelectIndex)
{
    // -1 keeps the page where it is, for rebuilding the list in place.
    if (FirstRow == -1)
        FirstRow = ListFirstRow;
    const int k = int(m_order.size());
    const NotesEditing::NotePage page = NotesEditing::notePage(k, FirstRow);
    FirstRow = page.firstRow;
    ListFirstRow = FirstRow;

    parkFocus();
    // From here until the rows are done, focus changes must not open a note, as the rows are only
    // partly bound.
    m_rebuilding = true;
    int selectRow = -1;
    for (int r = 0; r < page.rows; ++r) {
        const qint32 slot = m_order[size_t(FirstRow + r)];
        // SelectIndex is a slot in the table, not a row. If its note is on another page, selectRow
        // stays -1 and nothing is selected.
        if (slot == SelectIndex)
            selectRow = r;
        bindNoteRow(r, slot, FirstRow + r);
    }
    // Rows without a note are hidden; a row hidden already is left alone.
    for (size_t r = size_t(page.rows); r < noteRows.size(); ++r) {
        NoteRow& row = noteRows[r];
        for (QWidget* w : {static_cast<QWidget*>(row.Text1), static_cast<QWidget*>(row.Label2),
                           static_cast<QWidget*>(row.Label7)})
            if (!w->isHidden())
                w->hide();
        setBand(row, row.Shape3->border, row.Shape3->fill, false);
    }
    m_rebuilding = false;

    // Setting the range or value would emit the bar's change signal, and handling that as a scroll
    // would close the note and build the page again. The maximum is set before the value because
    // Qt limits the value to the range.
    const QSignalBlocker block(VScroll1);
    if (page.scrollEnabled) {
        VScroll1->setMaximum(page.scrollMax);
        VScroll1->setEnabled(true);
    } else {
        VScroll1->setEnabled(false);
    }
    VScroll1->setValue(FirstRow);

    if (SelectIndex != -1 && selectRow != -1) {
        QLineEdit* title = noteRows[size_t(selectRow)].Text1;
        title->selectAll();
        setRowFill(selectRow, SelectedNoteColor);
        title->setFocus(Qt::OtherFocusReason);
        // The focus opens the note; a window that is not active gets no focus event.
        if (SelectedNoteRow != selectRow)
            SelectNote(selectRow);
    }
}

// Opens the row's note. The previous note is stored and its row gets its band colour back while
// SelectedNoteRow still names it.
void frmNotesEditor::SelectNote(int Row)
{
    if (Row < 0 || Row >= int(noteRows.size()))
        return;
    SaveNote(SelectedNoteRow);
    if (SelectedNoteRow >= 0 && SelectedNoteRow < int(noteRows.size()))
        setRowFill(SelectedNoteRow, noteRows[size_t(SelectedNoteRow)].bandColor);
    SelectedNoteRow = Row;
    // Looked up only after SaveNote, which may have written to the table.
    const NoteRecord* n = noteAt(noteRows[size_t(Row)].slot);
    if (!n)
        return;
    // Keeps limitNoteText from acting on text put in here, so a stored text beyond the limit is
    // shown whole.
    m_limiting = true;
    Text2->setPlainText(NotesEditing::toBoxText(n->NoteText));
    m_limiting = false;
    // Read back from the box rather than from the record, because the box may hold line breaks
    // differently. Later comparisons are thus box text against box text.
    m_shownText = Text2->toPlainText();
    m_lastNoteText = m_shownText;
    m_shownTitle = noteRows[size_t(Row)].Text1->text();
    Label3->setText(QStringLiteral("Last Modified:") + TimeRoutines::DayNumberToDateText(n->ModifiedDay));
    Label4->setText(QStringLiteral("At: ") + TimeRoutines::MinutesToTimeText(n->ModifiedMinutes));
    setRowFill(Row, SelectedNoteColor);
}

QString frmNotesEditor::noteTextToStore(const QString& stored) const
{
    const QString box = Text2->toPlainText();
    // A box left as it was shown stores the note's own text, whatever line breaks it holds.
    return box == m_shownText ? stored : NotesEditing::fromBoxText(box);
}

QString frmNotesEditor::titleToStore(int Row, const QString& stored) const
{
    const QString box = noteRows[size_t(Row)].Text1->text();
    return box == m_shownTitle ? stored : box;
}

// Stores the edits of the open note. The title comes from `Row` but the text from the one shared
// box, so `Row` must be the open note's row, still bound to its slot. With -1, as when no note is
// open, nothing happens.
void frmNotesEditor::SaveNote(int Row)
{
    if (Row < 0 || Row >= int(noteRows.size()))
        return;
    const qint32 slot = noteRows[size_t(Row)].slot;
    const NoteRecord* n = noteAt(slot);
    if (!n || n->InUse != -1)
        return;
    const QString title = titleToStore(Row, n->NoteTitle);
    const QString text = noteTextToStore(n->NoteText);
    // Stored through archive() only when it changes the note: a note only looked at is no change.
    NoteRecord stored = *n;
    if (NotesEditing::SaveNote(stored, title, text, TimeRoutines::GetTodayDayNumber(),
                               TimeRoutines::GetCurrentMinute())) {
        NotesModule::archive().Notes[size_t(slot)] = std::move(stored);
        // What was just stored becomes the new base for comparison, so a second call without
        // further typing stores nothing.
        m_shownText = Text2->toPlainText();
        m_shownTitle = noteRows[size_t(Row)].Text1->text();
    }
}

// Empties the view without storing, so edits worth keeping need SaveNote first. Afterwards
// SelectedNoteRow is -1, which turns later SaveNote calls for it into no-ops.
void frmNotesEditor::ClearNoteView()
{
    m_limiting = true;
    if (!Text2->document()->isEmpty())
        Text2->clear();
    m_limiting = false;
    m_lastNoteText.clear();
    m_shownText.clear();
    m_shownTitle.clear();
    Label3->setText(QStringLiteral("Last Modified:"));
    Label4->setText(QStringLiteral("At: "));
    SelectedNoteRow = -1;
}

// Refuses typing that would make the stored text longer than NoteTextMaxLength characters (a
// line break counts two); a longer text put in by the program is kept whole.
void frmNotesEditor::limitNoteText()
{
    if (m_limiting)
        return;
    const QString now = Text2->toPlainText();
    const qsizetype stored = NotesEditing::fromBoxText(now).size();
    // Both tests are needed: a 600-character text put in by the program may be cut to 599 or
    // changed at equal length, but not grow to 601. At exactly 500 characters, one more is
    // refused.
    if (stored > NoteTextMaxLength && stored > NotesEditing::fromBoxText(m_lastNoteText).size()) {
        QTextCursor cursor = Text2->textCursor();
        // Moves the cursor back by what was added. Typing one character at 200 leaves the cursor
        // at 201 and the text one longer, so it returns to 200.
        const int position = cursor.position() - int(now.size() - m_lastNoteText.size());
        m_limiting = true;
        Text2->setPlainText(m_lastNoteText);
        m_limiting = false;
        // setPlainText resets the box's cursor, so a fresh one is taken before it is placed.
        cursor = Text2->textCursor();
        cursor.setPosition(std::clamp(position, 0, int(m_lastNoteText.size())));
        Text2->setTextCursor(cursor);
        return;
    }
    // Only accepted text gets here; it is what the next refused change goes back to.
    m_lastNoteText = now;
}

void frmNotesEditor::VScroll1_Change(int value)
{
    // Must come before the page is rebuilt, while the row still shows the open note. After
    // scrolling no note is open.
    SaveNote(SelectedNoteRow);
    ClearNoteView();
    // Scrolling changes no note: the category's order stays as it was sorted.
    if (orderHolds(SelectedCategory))
        showNotesPage(value, -1);
    else
        UpdateNotesList(SelectedCategory, value, -1);
}

// ---- Delete-mark hover --------------------------------------------------------------------------

void frmNotesEditor::setMarkLook(int Row, bool hover)
{
    if (Row < 0 || Row >= int(noteRows.size()))
        return;
    QLabel* mark = noteRows[size_t(Row)].Label7;
    setColors(mark, hover ? MarkHoverText : MarkText);
    QFont f = mark->font();
    f.setBold(hover);
    mark->setFont(f);
}

void frmNotesEditor::Label7_MouseMove(int Index, const QPoint&)
{
    // Further moves over the same mark change nothing; Timer2_Timer alone ends the hover.
    if (Timer2Tag == Index)
        return;
    Timer2_Timer();
    QLabel* mark = noteRows[size_t(Index)].Label7;
    // Taken in screen pixels because Timer2_Timer compares it with the pointer's screen position.
    DeleteHoverRect = QRect(mark->mapToGlobal(QPoint(0, 0)), mark->size());
    Timer2Tag = Index;
    Timer2.setEnabled(true);
    setMarkLook(Index, true);
}

// Ends the hover when the pointer is outside the mark's rectangle or its position is unknown.
// Until then the timer stays enabled and asks again.
void frmNotesEditor::Timer2_Timer()
{
    if (Timer2Tag == -1)
        return;
    const std::optional<QPoint> p = platform::services().pointer->position();
    if (p && platform::pointInWindowRect(*p, DeleteHoverRect))
        return;
    setMarkLook(Timer2Tag, false);
    Timer2Tag = -1;
    Timer2.setEnabled(false);
}

// The pressed look changes the background, while the text colour still follows the hover.
// markPressed lets bindNoteRow undo the look if the row is bound again before the button is
// released.
void frmNotesEditor::Label7_MouseDown(int Index)
{
    if (Index < 0 || Index >= int(noteRows.size()))
        return;
    noteRows[size_t(Index)].markPressed = true;
    setColors(noteRows[size_t(Index)].Label7, Timer2Tag == Index ? MarkHoverText : MarkText, MarkPressed);
}

void frmNotesEditor::Label7_MouseUp(int Index)
{
    if (Index < 0 || Index >= int(noteRows.size()))
        return;
    noteRows[size_t(Index)].markPressed = false;
    setColors(noteRows[size_t(Index)].Label7, Timer2Tag == Index ? MarkHoverText : MarkText, MarkBack);
}
