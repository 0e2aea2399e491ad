#include "platform/gui/XTraySelection.h"

#include "platform/gui/X11Requests.h"

#include <QCoreApplication>

#include <xcb/xfixes.h>

#include <cstdlib>
#include <string>

namespace platform {

namespace {

// The screen DISPLAY names (Qt's X11 platform uses the same one); 0 when it names none.
int displayScreen()
{
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host);
    return screen;
}

} // namespace

XTraySelection::XTraySelection(std::function<void()> changed) : m_changed(std::move(changed))
{
    xcb_connection_t* conn = x11::connection();
    if (!conn)
        return;
    const int screenNumber = displayScreen();
    m_selection = x11::atom(conn, ("_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber)).c_str());
    if (m_selection == XCB_ATOM_NONE)
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(conn));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    // Qt's X11 platform has agreed the XFixes version on this connection already (it needs
    // version 2); the extension's data is cached, so this asks the server nothing.
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(conn, &xcb_xfixes_id);
    if (xfixes && xfixes->present) {
        m_xfixesEvent = static_cast<uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
        xcb_xfixes_select_selection_input(conn, screens.data->root, m_selection,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    // Asked after the events are chosen, so no change falls between the answer and the events.
    if (xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(conn, xcb_get_selection_owner(conn, m_selection), nullptr)) {
        m_owner = reply->owner;
        std::free(reply);
    }
}

XTraySelection::~XTraySelection()
{
    if (m_xfixesEvent && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool XTraySelection::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != m_xfixesEvent)
        return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection != m_selection)
        return false;
    // A destroyed owner window or a closed owner client leaves the selection without an owner.
    const xcb_window_t owner =
        notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER ? notify->owner : XCB_NONE;
    const bool hadOwner = hasOwner();
    m_owner = owner;
    if (hadOwner != hasOwner() && m_changed)
        m_changed();
    return false;
}

} // namespace platform
