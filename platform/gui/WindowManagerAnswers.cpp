#include "platform/gui/WindowManagerAnswers.h"

#include "platform/gui/X11Requests.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform::x11 {

namespace {

xcb_window_t rootOf(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Whether the window manager running now names the atom among what it offers (_NET_SUPPORTED).
bool offered(xcb_connection_t* c, xcb_atom_t what)
{
    static const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
    const std::vector<uint32_t> names = property32(c, rootOf(c), supported, XCB_ATOM_ATOM);
    return std::find(names.begin(), names.end(), what) != names.end();
}

// The questions asked and not answered yet. Each asks about a window of its own that is never
// shown, so that an answer names its question.
class Answers : public QObject, public QAbstractNativeEventFilter
{
public:
    static Answers& instance()
    {
        static Answers* answers = new Answers(QCoreApplication::instance());
        return *answers;
    }

    void ask(xcb_connection_t* c, QObject* receiver, std::function<void()> then)
    {
        static const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
        if (!offered(c, request)) {
            // Qt's requests went out before this call; the X server deals with them in turn.
            QMetaObject::invokeMethod(receiver, std::move(then), Qt::QueuedConnection);
            return;
        }
        const xcb_window_t asker = xcb_generate_id(c);
        const uint32_t events[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, asker, rootOf(c), -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, events);
        m_waiting.emplace(asker, Waiting{receiver, std::move(then)});
        sendToWindowManager(c, asker, request, {});
        xcb_flush(c);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (m_waiting.empty() || eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        xcb_connection_t* c = connection();
        static const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
        static const xcb_atom_t wmCheck = atom(c, "_NET_SUPPORTING_WM_CHECK");
        if (changed->atom == extents && m_waiting.count(changed->window)) {
            answered(c, changed->window);
            return true;
        }
        // Another window manager took over: the one that was asked answers no more.
        if (changed->atom == wmCheck && changed->window == rootOf(c))
            while (!m_waiting.empty())
                answered(c, m_waiting.begin()->first);
        return false;
    }

private:
    explicit Answers(QObject* parent) : QObject(parent)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    struct Waiting
    {
        QPointer<QObject> receiver;
        std::function<void()> then;
    };

    // The window manager has answered the question about `asker`, and so every request before it.
    void answered(xcb_connection_t* c, xcb_window_t asker)
    {
        const auto found = m_waiting.find(asker);
        Waiting done = std::move(found->second);
        m_waiting.erase(found);
        xcb_destroy_window(c, asker);
        xcb_flush(c);
        // Out of the event filter: the answer may make requests of its own and run events.
        if (done.receiver)
            QMetaObject::invokeMethod(done.receiver, std::move(done.then), Qt::QueuedConnection);
    }

    std::map<xcb_window_t, Waiting> m_waiting;
};

// A connection of its own that hears what other programs ask the window manager about the root
// window's children (a client message sent to the root reaches every client that listens to
// their structure there, the window manager among them). Qt's own connection is not asked to
// listen so: it would take every window's moves for changes of the screens.
class OtherRequests : public QObject
{
public:
    static OtherRequests* instance()
    {
        static OtherRequests* requests = start();
        return requests;
    }

    void watch(QObject* receiver, xcb_window_t window, std::function<void()> told)
    {
        std::erase_if(m_watched, [](const auto& watched) { return !watched.second.receiver; });
        m_watched[window] = Watched{receiver, std::move(told)};
    }

    quint64 soFar()
    {
        // Every event the X server had passed on before this round trip is read with it.
        std::free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
        readEvents();
        return m_heard;
    }

    OtherProgramsAsked consume(xcb_window_t window, quint64 upTo)
    {
        OtherProgramsAsked asked;
        const auto found = m_asked.find(window);
        if (found == m_asked.end())
            return asked;
        std::vector<Heard>& heard = found->second;
        for (const Heard& h : heard)
            if (h.number <= upTo)
                asked = h.asked;
        std::erase_if(heard, [&](const Heard& h) { return h.number <= upTo; });
        if (heard.empty())
            m_asked.erase(found);
        return asked;
    }

    bool heardSince(xcb_window_t window, quint64 upTo)
    {
        soFar();
        const auto found = m_asked.find(window);
        return found != m_asked.end() && std::any_of(found->second.begin(), found->second.end(),
                                                     [&](const Heard& h) { return h.number > upTo; });
    }

    ~OtherRequests() override { xcb_disconnect(m_conn); }
    OtherRequests(const OtherRequests&) = delete;
    OtherRequests& operator=(const OtherRequests&) = delete;

private:
    OtherRequests(xcb_connection_t* conn, QObject* parent) : QObject(parent), m_conn(conn)
    {
        const uint32_t events[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_change_window_attributes(m_conn, rootOf(m_conn), XCB_CW_EVENT_MASK, events);
        m_moveResizeWindow = atom(m_conn, "_NET_MOVERESIZE_WINDOW");
        m_wmMoveResize = atom(m_conn, "_NET_WM_MOVERESIZE");
        xcb_flush(m_conn);
        auto* notifier = new QSocketNotifier(xcb_get_file_descriptor(m_conn), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
    }

    // Started on the display Qt's own connection uses; nullptr when there is none to be had.
    static OtherRequests* start()
    {
        xcb_connection_t* qt = connection();
        if (!qt)
            return nullptr;
        xcb_connection_t* conn = xcb_connect(qgetenv("DISPLAY").constData(), nullptr);
        if (xcb_connection_has_error(conn) || rootOf(conn) != rootOf(qt)) {
            xcb_disconnect(conn);
            return nullptr;
        }
        return new OtherRequests(conn, QCoreApplication::instance());
    }

    // Notes each move or size asked of a watched window and tells its watcher.
    void readEvents()
    {
        std::vector<xcb_window_t> told;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_conn)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
                const OtherProgramsAsked asked = m->format == 32 ? askedBy(*m) : OtherProgramsAsked{};
                if ((asked.size || asked.place) && m_watched.count(m->window)) {
                    m_asked[m->window].push_back(Heard{++m_heard, asked});
                    told.push_back(m->window);
                }
            }
            std::free(event);
        }
        for (xcb_window_t window : told) {
            const auto found = m_watched.find(window);
            if (found != m_watched.end() && found->second.receiver)
                QMetaObject::invokeMethod(found->second.receiver, found->second.told, Qt::QueuedConnection);
        }
    }

    OtherProgramsAsked askedBy(const xcb_client_message_event_t& m) const
    {
        if (m.type == m_moveResizeWindow) {
            // _NET_MOVERESIZE_WINDOW: bits 8 and 9 of its flags give the place, 10 and 11 the
            // width and the height.
            const uint32_t flags = m.data.data32[0];
            return {(flags & (3u << 10)) != 0, (flags & (3u << 8)) != 0};
        }
        if (m.type == m_wmMoveResize) {
            // _NET_WM_MOVERESIZE: directions 0 to 7 by a side or a corner, 8 a move, 9 a size by
            // the keys, 10 a move by the keys.
            const uint32_t direction = m.data.data32[2];
            return {direction < 8 || direction == 9, direction == 8 || direction == 10};
        }
        return {};
    }

    struct Watched
    {
        QPointer<QObject> receiver;
        std::function<void()> told;
    };

    xcb_connection_t* m_conn;
    xcb_atom_t m_moveResizeWindow = XCB_ATOM_NONE;
    xcb_atom_t m_wmMoveResize = XCB_ATOM_NONE;
    std::map<xcb_window_t, Watched> m_watched;
    // Each request heard about a watched window, numbered in the order heard, until told.
    struct Heard
    {
        quint64 number;
        OtherProgramsAsked asked;
    };
    std::map<xcb_window_t, std::vector<Heard>> m_asked;
    quint64 m_heard = 0;
};

} // namespace

void whenWindowManagerAnswers(QObject* receiver, std::function<void()> then)
{
    if (xcb_connection_t* c = connection())
        Answers::instance().ask(c, receiver, std::move(then));
    else
        QMetaObject::invokeMethod(receiver, std::move(then), Qt::QueuedConnection);
}

void watchOtherProgramsRequests(QObject* receiver, xcb_window_t window, std::function<void()> told)
{
    if (OtherRequests* requests = OtherRequests::instance())
        requests->watch(receiver, window, std::move(told));
}

quint64 otherProgramsRequestsSoFar()
{
    OtherRequests* requests = OtherRequests::instance();
    return requests ? requests->soFar() : 0;
}

OtherProgramsAsked otherProgramsAskedOf(xcb_window_t window, quint64 upTo)
{
    OtherRequests* requests = OtherRequests::instance();
    return requests ? requests->consume(window, upTo) : OtherProgramsAsked{};
}

bool otherProgramsAskedSince(xcb_window_t window, quint64 upTo)
{
    OtherRequests* requests = OtherRequests::instance();
    return requests && requests->heardSince(window, upTo);
}

} // namespace platform::x11
