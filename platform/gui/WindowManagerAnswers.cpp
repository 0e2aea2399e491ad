#include "platform/gui/WindowManagerAnswers.h"

#include "platform/AfterFirstPicture.h"
#include "platform/gui/X11Requests.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QSocketNotifier>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform::x11 {

namespace {

// The first item of a property's 32-bit items; XCB_NONE when it has none.
uint32_t firstOf(const std::vector<uint32_t>& items)
{
    return items.empty() ? XCB_NONE : items.front();
}

struct Told
{
    QPointer<QObject> receiver;
    std::function<void()> then;
};

// The window manager running on the display, as Qt's connection hears of it, and the questions
// asked of it and not answered yet. Each question asks about a window of its own that is never
// shown, so that an answer names its question.
class WindowManager : public QObject, public QAbstractNativeEventFilter
{
public:
    // Only on X11 (x11::connection() is not nullptr).
    static WindowManager& instance()
    {
        static WindowManager* manager = new WindowManager(QCoreApplication::instance());
        return *manager;
    }

    bool runs()
    {
        if (!m_known)
            read();
        return m_check != XCB_WINDOW_NONE;
    }

    void ask(QObject* receiver, std::function<void()> then)
    {
        if (!runs() || !m_answersQuestions) {
            // Qt's requests went out before this call; the X server deals with them in turn.
            QMetaObject::invokeMethod(receiver, std::move(then), Qt::QueuedConnection);
            return;
        }
        const xcb_window_t asker = xcb_generate_id(m_conn);
        const uint32_t events[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(m_conn, XCB_COPY_FROM_PARENT, asker, m_root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, events);
        m_waiting.emplace(asker, Told{receiver, std::move(then)});
        sendToWindowManager(m_conn, asker, names().requestExtents, {});
        xcb_flush(m_conn);
    }

    void watch(QObject* receiver, std::function<void()> changed)
    {
        std::erase_if(m_watchers, [](const Told& watcher) { return !watcher.receiver; });
        m_watchers.push_back(Told{receiver, std::move(changed)});
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            const Names& named = names();
            if (changed->atom == named.frameExtents && m_waiting.count(changed->window)) {
                answered(changed->window);
                return true;
            }
            // A window manager names itself, or what it offers, anew (or another one takes over).
            if (changed->window == m_root &&
                (changed->atom == named.checkName || changed->atom == named.supported))
                readAgainSoon();
            break;
        }
        case XCB_DESTROY_NOTIFY:
            // The window manager has gone: its connection's windows go with it.
            if (m_check != XCB_WINDOW_NONE &&
                reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == m_check)
                becomes(XCB_WINDOW_NONE);
            break;
        default:
            break;
        }
        return false;
    }

private:
    explicit WindowManager(QObject* parent) : QObject(parent), m_conn(connection()), m_root(rootOf(m_conn))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    // The atoms it names, taken at their first use: the instance is made as the toolbar is built,
    // which then waits for no answer of the X server's.
    struct Names
    {
        xcb_atom_t checkName;
        xcb_atom_t supported;
        xcb_atom_t requestExtents;
        xcb_atom_t frameExtents;
    };
    const Names& names()
    {
        if (!m_names) {
            const std::vector<xcb_atom_t> named =
                atoms(m_conn, {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                               "_NET_FRAME_EXTENTS"});
            m_names = Names{named[0], named[1], named[2], named[3]};
        }
        return *m_names;
    }

    // Reads what the root window says of the window manager, and whether the window it names is
    // there and names itself, as the EWMH asks of a running window manager's check window (one
    // that has died leaves the root window's names behind); its destruction is heard from now on.
    // Three round trips, once for each window manager.
    void read()
    {
        const xcb_get_property_cookie_t named =
            xcb_get_property(m_conn, 0, m_root, names().checkName, XCB_ATOM_WINDOW, 0, 4096);
        const xcb_get_property_cookie_t offered =
            xcb_get_property(m_conn, 0, m_root, names().supported, XCB_ATOM_ATOM, 0, 4096);
        xcb_window_t check = firstOf(property32(m_conn, named));
        const std::vector<uint32_t> supported = property32(m_conn, offered);
        m_answersQuestions =
            std::find(supported.begin(), supported.end(), names().requestExtents) != supported.end();
        if (check != XCB_WINDOW_NONE && !namesItself(check))
            check = XCB_WINDOW_NONE;
        const bool first = !std::exchange(m_known, true);
        if (first)
            m_check = check;
        else
            becomes(check);
    }

    // Whether a window named as a window manager's check window is there and names itself; its
    // destruction is heard from then on. What Qt's connection listens to on it is kept.
    bool namesItself(xcb_window_t check)
    {
        const xcb_get_window_attributes_cookie_t attributes = xcb_get_window_attributes(m_conn, check);
        const xcb_get_property_cookie_t own =
            xcb_get_property(m_conn, 0, check, names().checkName, XCB_ATOM_WINDOW, 0, 4096);
        xcb_generic_error_t* error = nullptr;
        xcb_get_window_attributes_reply_t* there =
            xcb_get_window_attributes_reply(m_conn, attributes, &error);
        std::free(error);
        const bool names = firstOf(property32(m_conn, own)) == check;
        if (!there || !names) {
            std::free(there);
            return false;
        }
        const uint32_t events[] = {there->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        std::free(there);
        // Gone meanwhile, it can no more tell of its destruction.
        error = xcb_request_check(
            m_conn, xcb_change_window_attributes_checked(m_conn, check, XCB_CW_EVENT_MASK, events));
        const bool watched = !error;
        std::free(error);
        return watched;
    }

    void readAgainSoon()
    {
        if (std::exchange(m_readSoon, true))
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_readSoon = false;
                read();
            },
            Qt::QueuedConnection);
    }

    // The window manager named by `check` runs from now on (none for XCB_WINDOW_NONE). The one
    // that was asked before answers no more: its questions are let go, as without one.
    void becomes(xcb_window_t check)
    {
        if (check == m_check)
            return;
        m_check = check;
        while (!m_waiting.empty())
            answered(m_waiting.begin()->first);
        std::erase_if(m_watchers, [](const Told& watcher) { return !watcher.receiver; });
        for (const Told& watcher : m_watchers)
            QMetaObject::invokeMethod(watcher.receiver, watcher.then, Qt::QueuedConnection);
    }

    // The window manager has answered the question about `asker`, and so every request before it.
    void answered(xcb_window_t asker)
    {
        const auto found = m_waiting.find(asker);
        Told done = std::move(found->second);
        m_waiting.erase(found);
        xcb_destroy_window(m_conn, asker);
        xcb_flush(m_conn);
        // Out of the event filter: the answer may make requests of its own and run events.
        if (done.receiver)
            QMetaObject::invokeMethod(done.receiver, std::move(done.then), Qt::QueuedConnection);
    }

    xcb_connection_t* m_conn;
    xcb_window_t m_root;
    std::optional<Names> m_names;
    // Read once; read again, from the event loop, when the root window's names change.
    bool m_known = false;
    bool m_readSoon = false;
    // The running window manager's check window; none while none runs.
    xcb_window_t m_check = XCB_WINDOW_NONE;
    // It offers _NET_REQUEST_FRAME_EXTENTS.
    bool m_answersQuestions = false;
    std::map<xcb_window_t, Told> m_waiting;
    std::vector<Told> m_watchers;
};

// Whether `other`, a connection to the display named as Qt's was, reaches the very X server of
// Qt's connection `qt`: a window made through it carries a name no other server can know, which
// Qt's connection reads back. Two round trips.
bool sameServer(xcb_connection_t* qt, xcb_connection_t* other, int screen)
{
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(other));
    for (int i = 0; i < screen && roots.rem > 1; ++i)
        xcb_screen_next(&roots);
    const QByteArray token = "tolvane " + QByteArray::number(::getpid()) + ' ' +
                             QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    const xcb_window_t marked = xcb_generate_id(other);
    xcb_create_window(other, 0, marked, roots.data->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_change_property(other, XCB_PROP_MODE_REPLACE, marked, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(token.size()), token.constData());
    // Made by the time its answer comes.
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        qt, xcb_get_property(qt, 0, marked, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64), &error);
    const bool same = reply && QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                                          xcb_get_property_value_length(reply)) == token;
    std::free(reply);
    std::free(error);
    xcb_destroy_window(other, marked);
    xcb_flush(other);
    return same;
}

constexpr char kOpenOnceShown[] = "x11: a connection that hears other programs' requests";

// A connection of its own that hears what other programs ask the window manager about the root
// window's children (a client message sent to the root reaches every client that listens to
// their structure there, the window manager among them). Qt's own connection is not asked to
// listen so: it would take every window's moves for changes of the screens. Opened once the
// program is on the screen, on the display Qt uses; while it is not open, or once it has broken,
// nothing is heard.
class OtherRequests : public QObject
{
public:
    static OtherRequests& instance()
    {
        static OtherRequests* requests = new OtherRequests(QCoreApplication::instance());
        return *requests;
    }

    void watch(QObject* receiver, xcb_window_t window, std::function<void()> told)
    {
        std::erase_if(m_watched, [](const auto& watched) { return !watched.second.receiver; });
        m_watched[window] = Told{receiver, std::move(told)};
        // What it hears serves the judgements once the program is on the screen: nothing before
        // the first picture waits for it.
        if (!m_opened && !AfterFirstPicture::waits(kOpenOnceShown))
            AfterFirstPicture::leave(kOpenOnceShown, [] { instance().open(); });
    }

    quint64 soFar()
    {
        if (!m_conn)
            return m_heard;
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

    ~OtherRequests() override
    {
        if (m_conn)
            xcb_disconnect(m_conn);
    }
    OtherRequests(const OtherRequests&) = delete;
    OtherRequests& operator=(const OtherRequests&) = delete;

private:
    explicit OtherRequests(QObject* parent) : QObject(parent) {}

    // Connects to the display Qt's connection was opened to, once it is known to be the same
    // X server. Nothing is heard when there is none to be had.
    void open()
    {
        xcb_connection_t* qt = connection();
        if (!qt || std::exchange(m_opened, true))
            return;
        const QByteArray name = displayName();
        int screen = 0;
        xcb_connection_t* conn = xcb_connect(name.isEmpty() ? nullptr : name.constData(), &screen);
        if (xcb_connection_has_error(conn) || !sameServer(qt, conn, screen)) {
            xcb_disconnect(conn);
            return;
        }
        m_conn = conn;
        const std::vector<xcb_atom_t> names = atoms(m_conn, {"_NET_MOVERESIZE_WINDOW", "_NET_WM_MOVERESIZE"});
        m_moveResizeWindow = names[0];
        m_wmMoveResize = names[1];
        const uint32_t events[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_change_window_attributes(m_conn, rootOf(m_conn), XCB_CW_EVENT_MASK, events);
        xcb_flush(m_conn);
        m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_conn), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
    }

    // The connection broke (the server closed it, or it read what it could not make sense of):
    // its socket, readable for ever, is no longer watched, and from now on nothing is heard.
    void close()
    {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
        xcb_disconnect(m_conn);
        m_conn = nullptr;
    }

    // Notes each move or size asked of a watched window and tells its watcher.
    void readEvents()
    {
        if (!m_conn)
            return;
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
        if (xcb_connection_has_error(m_conn))
            close();
        for (xcb_window_t window : told) {
            const auto found = m_watched.find(window);
            if (found != m_watched.end() && found->second.receiver)
                QMetaObject::invokeMethod(found->second.receiver, found->second.then, Qt::QueuedConnection);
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

    xcb_connection_t* m_conn = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    // Opened, or tried: it is opened once.
    bool m_opened = false;
    xcb_atom_t m_moveResizeWindow = XCB_ATOM_NONE;
    xcb_atom_t m_wmMoveResize = XCB_ATOM_NONE;
    std::map<xcb_window_t, Told> m_watched;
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

bool windowManagerRuns()
{
    return connection() && WindowManager::instance().runs();
}

void whenWindowManagerChanges(QObject* receiver, std::function<void()> changed)
{
    if (connection())
        WindowManager::instance().watch(receiver, std::move(changed));
}

void whenWindowManagerAnswers(QObject* receiver, std::function<void()> then)
{
    if (connection())
        WindowManager::instance().ask(receiver, std::move(then));
    else
        QMetaObject::invokeMethod(receiver, std::move(then), Qt::QueuedConnection);
}

void watchOtherProgramsRequests(QObject* receiver, xcb_window_t window, std::function<void()> told)
{
    if (connection())
        OtherRequests::instance().watch(receiver, window, std::move(told));
}

quint64 otherProgramsRequestsSoFar()
{
    return connection() ? OtherRequests::instance().soFar() : 0;
}

OtherProgramsAsked otherProgramsAskedOf(xcb_window_t window, quint64 upTo)
{
    return connection() ? OtherRequests::instance().consume(window, upTo) : OtherProgramsAsked{};
}

bool otherProgramsAskedSince(xcb_window_t window, quint64 upTo)
{
    return connection() && OtherRequests::instance().heardSince(window, upTo);
}

} // namespace platform::x11
