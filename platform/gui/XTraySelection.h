#pragma once

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>

namespace platform {

// Whether an XEmbed notification area runs on the X display: the owner of the screen's
// _NET_SYSTEM_TRAY_Sn selection, kept up to date from the server's XFixes selection events on Qt's
// own connection, so that knowing it costs no request after the first. On another platform, or
// where the server lacks XFixes, it knows the owner only as it was when made.
class XTraySelection : public QAbstractNativeEventFilter
{
public:
    // `changed` runs, from the event loop, each time the selection gains or loses its owner.
    explicit XTraySelection(std::function<void()> changed);
    ~XTraySelection() override;
    XTraySelection(const XTraySelection&) = delete;
    XTraySelection& operator=(const XTraySelection&) = delete;

    bool hasOwner() const { return m_owner != XCB_NONE; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> m_changed;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_window_t m_owner = XCB_NONE;
    uint8_t m_xfixesEvent = 0; // the type of the XFixes selection event; 0 when none comes
};

} // namespace platform
