// The pointer protocol of the link menu windows: highlight, the delayed opening of a category's
// window, and closing as the pointer leaves, by fades or by the toolbar's 600 ms timer; Escape,
// which closes the deepest open window; and the keyboard going to another program, which closes
// them all.
#include "links/LinksHost.h"
#include "links/LinksMenuProtocol.h"
#include "links/LinksMenuView.h"
#include "platform/Services.h"

void LinksMenuProtocol::Form_MouseMove(int x, int y)
{
    if (m_unloaded)
        return;
    KeepMenuOpen();
    AvoidFadeOut = false;
    if (x <= MenuLayout::StripWidth)
        return;
    const int row = m_layout.rowAt(y);
    if (row < 0)
        return;
    if (m_barVisible && m_barTop == m_layout.highlightTopFor(row))
        return;
    if (row == HighlightedRow) {
        // The bar had moved away (to the open child's row, or hidden by a show).
        if (row != OpenChildRow) {
            m_showMenuTag = row;
            m_showMenuTimer->setEnabled(true);
        }
    } else if (m_rowInfo[size_t(row)].IsCategory) {
        // A running timer keeps its schedule: moving on to another category within the delay
        // opens that one at the time the first would have opened.
        m_showMenuTag = row;
        m_showMenuTimer->setEnabled(true);
    } else {
        m_showMenuTimer->setEnabled(false);
        if (LinksMenuProtocol* child = ChildForm.data()) {
            if (fadeMode())
                child->closeWindow(true);
            else
                child->HideForm();
            // The close may have run other windows' code.
            if (LinksMenuProtocol* still = ChildForm.data())
                still->ChidForm_HideAllChilds();
        }
    }
    moveHighlightTo(row);
    HighlightedRow = row;
}

void LinksMenuProtocol::KeepMenuOpen()
{
    if (!fadeMode())
        m_host.setWin98HideFormsEnabled(false);
    if (LinksMenuProtocol* parent = ParentForm.data()) {
        parent->m_showMenuTimer->setEnabled(false);
        parent->ParentForm_ChildGotFocus();
    }
    m_view.endFade();
    m_mouseInsideTimer->setEnabled(true);
    m_mouseInsideTimer->rest();
}

void LinksMenuProtocol::ParentForm_ChildGotFocus()
{
    if (m_unloaded)
        return;
    if (m_layout.isRow(OpenChildRow) && (!m_barVisible || m_barTop != m_layout.highlightTopFor(OpenChildRow)))
        moveHighlightTo(OpenChildRow);
    m_view.endFade();
    m_mouseInsideTimer->setEnabled(false);
    if (LinksMenuProtocol* parent = ParentForm.data())
        parent->ParentForm_ChildGotFocus();
}

void LinksMenuProtocol::ShowMenuTimer_Timer()
{
    m_showMenuTimer->setEnabled(false);
    if (m_unloaded)
        return;
    const qint32 r = m_showMenuTag;
    if (size_t(r) >= m_rowInfo.size() || !m_rowInfo[size_t(r)].IsCategory)
        return;
    const QPointer<LinksMenuProtocol> target = m_rowInfo[size_t(r)].ChildMenu;
    if (!target || target->Caption.isEmpty())
        return;
    if (LinksMenuProtocol* open = ChildForm.data()) {
        // Also when it is the window about to open: its fade-out turns into a fade-in below.
        open->closeWindow(fadeMode());
        if (LinksMenuProtocol* still = ChildForm.data())
            still->ChidForm_HideAllChilds();
    }
    if (!target || m_unloaded)
        return;
    ChildForm = target;
    OpenChildRow = r;

    const QRect screen = platform::services().screens->primaryGeometry();
    const QRect self = m_view.windowGeometry();
    const QRect child = target->view().windowGeometry();
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    const int left = self.x() + self.width() + child.width() > screenRight ? self.x() - child.width()
                                                                           : self.x() + self.width();
    const int t = self.y() + m_layout.rows[size_t(r)].captionTop;
    const int top = t + child.height() > screenBottom ? t + MenuLayout::HighlightHeight - child.height() : t;
    target->view().moveWindow(left, top);
    target->ParentForm = this;
    target->ShowForm();
}

void LinksMenuProtocol::MouseInsideFormTimer_Timer()
{
    if (m_unloaded)
        return;
    if (IsMouseInsideForm()) {
        m_mouseInsideTimer->rest();
        return;
    }
    stopTimers();
    if (!fadeMode()) {
        m_host.setWin98HideFormsEnabled(true);
        return;
    }
    closeWindow(true);
    if (LinksMenuProtocol* parent = ParentForm.data())
        parent->Parent_ChildLostFocus();
    if (LinksMenuProtocol* child = ChildForm.data())
        child->Child_ParentLostFocus();
}

void LinksMenuProtocol::Parent_ChildLostFocus()
{
    if (m_unloaded || IsMouseInsideForm())
        return;
    closeWindow(fadeMode());
    if (LinksMenuProtocol* parent = ParentForm.data())
        parent->Parent_ChildLostFocus();
}

void LinksMenuProtocol::Child_ParentLostFocus()
{
    closeWindow(fadeMode());
    if (LinksMenuProtocol* child = ChildForm.data())
        child->Child_ParentLostFocus();
}

void LinksMenuProtocol::ChidForm_HideAllChilds()
{
    if (LinksMenuProtocol* child = ChildForm.data()) {
        child->closeWindow(fadeMode());
        child->ChidForm_HideAllChilds();
    }
}

void LinksMenuProtocol::Child_HideAllChilds()
{
    if (!m_unloaded)
        m_view.hideWindow();
    stopTimers();
    if (LinksMenuProtocol* child = ChildForm.data())
        child->Child_HideAllChilds();
}

void LinksMenuProtocol::HideForm()
{
    if (m_unloaded)
        return;
    m_view.hideWindow();
    stopTimers();
    Child_HideAllChilds();
    if (IsMainForm) {
        m_host.enableUnloadFormsTimer();
        m_host.MouseOver();
    }
}

void LinksMenuProtocol::closeDeepestMenu()
{
    if (m_unloaded || !Visible())
        return;
    LinksMenuProtocol* deepest = this;
    while (LinksMenuProtocol* child = deepest->ChildForm.data()) {
        if (child->m_unloaded || !child->Visible())
            break;
        deepest = child;
    }
    deepest->m_view.endFade();
    deepest->HideForm();
}

void LinksMenuProtocol::keyboardTakenElsewhere()
{
    LinksMenuProtocol* top = this;
    while (LinksMenuProtocol* parent = top->ParentForm.data())
        top = parent;
    if (top->m_unloaded || !top->Visible())
        return;
    // No window of the chain goes on fading in or out once hidden.
    for (LinksMenuProtocol* w = top; w && !w->m_unloaded; w = w->ChildForm.data())
        w->m_view.endFade();
    top->HideForm();
}
