#include "platform/gui/QtDesktop.h"

#include "platform/gui/X11Requests.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSet>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

using x11::atom;
using x11::property32;

} // namespace

// Minimises every other program's window the window manager lists: our own windows (the
// toolbar, the text box, the alerts) stay, and so do docks and the desktop itself. Each one is
// asked to iconify as a program asks for its own window (WM_CHANGE_STATE), which every
// window manager that has minimised windows understands.
void QtDesktop::minimizeAll()
{
    xcb_connection_t* conn = x11::connection();
    if (!conn)
        return;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    if (!screen)
        return;
    const xcb_atom_t clientList = atom(conn, "_NET_CLIENT_LIST");
    const xcb_atom_t windowType = atom(conn, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t changeState = atom(conn, "WM_CHANGE_STATE");
    const QSet<xcb_atom_t> staying = {atom(conn, "_NET_WM_WINDOW_TYPE_DOCK"),
                                      atom(conn, "_NET_WM_WINDOW_TYPE_DESKTOP")};
    if (clientList == XCB_ATOM_NONE || changeState == XCB_ATOM_NONE)
        return;

    QSet<xcb_window_t> ours;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->testAttribute(Qt::WA_WState_Created))
            ours.insert(static_cast<xcb_window_t>(w->winId()));
    }
    for (uint32_t window : property32(conn, screen->root, clientList, XCB_ATOM_WINDOW)) {
        if (ours.contains(window))
            continue;
        const std::vector<uint32_t> types = property32(conn, window, windowType, XCB_ATOM_ATOM);
        if (std::any_of(types.begin(), types.end(), [&](uint32_t t) { return staying.contains(t); }))
            continue;
        x11::sendToWindowManager(conn, window, changeState, {3}); // IconicState
    }
    xcb_flush(conn);
}

QString QtDesktop::foregroundWindowTitle() const
{
    QWidget* w = QApplication::activeWindow();
    return w ? w->windowTitle() : QString();
}

} // namespace platform
