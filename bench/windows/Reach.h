#pragma once

// The only place that reaches into the windows' controls: where the user would point, click or
// type in each window. Everything else goes through the windows' public entry points.

#include "Picture.h"

#include "editing/ReminderCardList.h"
#include "editing/gui/frmReminderEdit.h"
#include "links/gui/LinksMenuV2.h"
#include "links/gui/frmLinksEdit.h"
#include "notes/gui/frmNotesEditor.h"
#include "widgets/wbButton.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <vector>

namespace winbench::reach {

// Links editor: window points of the captions of the link rows of the outline in view.
inline std::vector<QPoint> linkRowsInView(frmLinksEdit& w)
{
    std::vector<QPoint> out;
    const QRect frame(inWindow(w.Picture1, QPoint(0, 0)), w.Picture1->size());
    for (const LinksOutline::Row& row : w.outlineRows()) {
        const QPoint at = inWindow(w.Picture2, row.captionPos + QPoint(4, 5));
        if (!row.category && frame.adjusted(0, 2, 0, -2).contains(at))
            out.push_back(at);
    }
    return out;
}
inline QWidget* linksNameBox(frmLinksEdit& w)
{
    return w.TitleBox;
}
inline QPoint linksUndoButton(frmLinksEdit& w)
{
    return inWindow(w.wbButton9, w.wbButton9->rect().center());
}

// The menu window: the window point on row `row`'s caption.
inline QPoint menuRow(LinksMenuV2& w, int row)
{
    const MenuLayout& l = w.protocol().layout();
    return QPoint(MenuLayout::CaptionLeft + 10,
                  l.rows[size_t(row)].captionTop + MenuLayout::CaptionHeight / 2);
}
inline int menuRows(LinksMenuV2& w)
{
    return int(w.protocol().layout().rows.size());
}

// Reminder editor: the filter, the card list's scroll bar, and a window point on the title of
// card `row` (one in view).
inline QComboBox* editorFilter(frmReminderEdit& e)
{
    return e.Combo2;
}
inline QScrollBar* editorScrollBar(frmReminderEdit& e)
{
    return e.VScroll2;
}
inline int editorSelectedRow(frmReminderEdit& e)
{
    return e.State.SelectedRow;
}
inline QPoint editorCardTitle(frmReminderEdit& e, int row)
{
    return inWindow(e.Picture9, QPoint(150, ReminderCardList::cardTop(row) + 6 - e.VScroll2->value()));
}

// Notes editor: a window point on category `i`'s name, and the note list's scroll bar.
inline QPoint notesCategory(frmNotesEditor& n, int i)
{
    QLabel* l = n.categoryRows[size_t(i)].Label1;
    return inWindow(l, QPoint(4, l->height() / 2));
}
inline int notesCategories(frmNotesEditor& n)
{
    return int(n.categoryRows.size());
}
inline QScrollBar* notesScrollBar(frmNotesEditor& n)
{
    return n.VScroll1;
}

} // namespace winbench::reach
