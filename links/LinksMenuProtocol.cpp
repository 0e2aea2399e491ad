/*
 * Drives one menu window through an abstract view: it lays out a link node, opens the window,
 * tracks the highlight and runs the chosen row. Loading builds the child menus recursively, so the
 * whole cascade exists before it is shown. Activating a category row goes through the show-menu
 * handler, while a link row goes to the command runner. Unloading is final: later calls to show,
 * close or activate return at once.
 */
#include "links/LinksMenuProtocol.h"

#include "links/LinkCommandRunner.h"
#include "links/LinksHost.h"
#include "links/LinksMenuView.h"
#include "links/Module1_LinksMenus.h"
#include "platform/Geometry.h"
#include "platform/Services.h"

LinksMenuProtocol::LinksMenuProtocol(LinksMenuView& view, LinksHost& host) : m_view(view), m_host(host)
{
    // The callbacks capture this, so the object must stay at its address while the timers can
    // fire.
    m_showMenuTimer = host.menuTimers().makeTimer(ShowMenuInterval, [this] { ShowMenuTimer_Timer(); });
    m_mouseInsideTimer =
        host.menuTimers().makeTimer(MouseInsideInterval, [this] { MouseInsideFormTimer_Timer(); });
}

LinksMenuProtocol::~LinksMenuProtocol() = default;

bool LinksMenuProtocol::fadeMode() const
{
    return UseTransparencyOnThisForm && m_host.isWindowsXP();
}

void LinksMenuProtocol::LoadLinksData(const std::shared_ptr<LinksData>& node, bool)
{
    // A null node leaves the present rows and window size as they are.
    if (!node)
        return;
    m_layout = MenuLayout::build(*node, [this](const QString& text) { return m_view.captionWidth(text); });
    // m_rowInfo runs parallel to the layout rows, so one row number serves both.
    m_rowInfo.assign(m_layout.rows.size(), MenuRowInfo{});
    for (size_t i = 0; i < m_layout.rows.size(); ++i) {
        const MenuRowLayout& row = m_layout.rows[i];
        MenuRowInfo& info = m_rowInfo[i];
        if (!row.categoryRow) {
            info.Command = row.command;
            info.StartSize = row.startSize;
            continue;
        }
        if (!row.hasChild)
            continue;
        info.IsCategory = true;
        info.CategoryIndex = row.categoryIndex;
        LinksMenuProtocol* child = m_view.createChildMenu();
        info.ChildMenu = child;
        // Without a child window the row still counts as a category, so activating it never runs a
        // command.
        if (!child)
            continue;
        // The recursion comes before the registration below, so deeper menus are registered ahead
        // of their parent.
        child->LoadLinksData(row.childNode, false);
        child->Caption = row.childName;
        if (m_host.globalUseTransparency() && m_host.isWindowsXP())
            child->UseTransparencyOnThisForm = true;
        Module1::Register_LinksMenu(child);
    }
    m_view.resizeWindow(m_layout.width, m_layout.height);
    m_barVisible = false;
    m_view.highlightChanged();
}

void LinksMenuProtocol::ShowForm()
{
    if (m_unloaded)
        return;
    m_barVisible = false;
    m_view.highlightChanged();
    if (fadeMode())
        m_view.fadeIn();
    else
        m_view.showWindow();
    const QRect g = m_view.windowGeometry();
    // The right and bottom edges are start plus size: x 100 and width 50 give 150, where
    // QRect::right() would give 149. The geometry is read after the window was told to show.
    MenuRect = platform::Rect32{g.x(), g.x() + g.width(), g.y(), g.y() + g.height()};
    m_view.raiseWindow();
}

int LinksMenuProtocol::Left() const
{
    return m_view.windowGeometry().x();
}

int LinksMenuProtocol::Top() const
{
    return m_view.windowGeometry().y();
}

int LinksMenuProtocol::Width() const
{
    return m_view.windowGeometry().width();
}

int LinksMenuProtocol::Height() const
{
    return m_view.windowGeometry().height();
}

void LinksMenuProtocol::setLeft(int left)
{
    m_view.moveWindow(left, Top());
}

void LinksMenuProtocol::setTop(int top)
{
    m_view.moveWindow(Left(), top);
}

bool LinksMenuProtocol::Visible() const
{
    return m_view.isWindowVisible();
}

bool LinksMenuProtocol::IsMouseInsideForm() const
{
    const std::optional<QPoint> p = platform::services().pointer->position();
    // An unknown pointer position counts as inside, so it is not taken as a sign that the mouse
    // left the menu.
    if (!p)
        return true;
    return platform::pointInRect(p->x(), p->y(), MenuRect.Left, MenuRect.Top, MenuRect.Right,
                                 MenuRect.Bottom);
}

void LinksMenuProtocol::moveHighlightTo(qint32 row)
{
    if (!m_layout.isRow(row))
        return;
    m_barTop = m_layout.highlightTopFor(row);
    m_barVisible = true;
    m_view.highlightChanged();
}

void LinksMenuProtocol::stopTimers()
{
    m_mouseInsideTimer->setEnabled(false);
    m_showMenuTimer->setEnabled(false);
}

void LinksMenuProtocol::closeWindow(bool fade)
{
    if (m_unloaded)
        return;
    if (fade)
        m_view.fadeOut();
    else
        m_view.hideWindow();
}

void LinksMenuProtocol::ActivateSelectedRow()
{
    if (m_unloaded)
        return;
    const qint32 r = HighlightedRow;
    if (r < 0 || size_t(r) >= m_rowInfo.size())
        return;
    const MenuRowInfo& info = m_rowInfo[size_t(r)];
    if (info.IsCategory) {
        // A child that is already open is left alone, which avoids showing it again.
        if (ChildForm && ChildForm == info.ChildMenu && ChildForm->Visible())
            return;
        // The handler takes no argument, so the row is stored first. Calling it directly skips the
        // timer's delay.
        m_showMenuTag = r;
        ShowMenuTimer_Timer();
        return;
    }
    // A separator can be highlighted but has nothing to run.
    if (info.Command == QLatin1String("-"))
        return;
    RunLinkCommand(info.Command, r);
}

void LinksMenuProtocol::RunLinkCommand(const QString& command, qint32 row)
{
    // The windows may all be unloaded, this one included, while the command's window is open:
    // the runner gets copies and nothing here is touched after it.
    const quint8 startSize = size_t(row) < m_rowInfo.size() ? m_rowInfo[size_t(row)].StartSize : 0;
    LinkCommandRunner::RunLinkCommand(QString(command), startSize, m_host);
}

void LinksMenuProtocol::Unload()
{
    if (m_unloaded)
        return;
    // The flag is set before the view is told to unload, so a nested call to Unload returns at
    // once. Stopping the timers keeps them from firing on an unloaded window.
    m_unloaded = true;
    stopTimers();
    m_view.unloadWindow();
}
