#pragma once

#include "platform/gui/WindowManagerAnswers.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <xcb/xcb.h>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace platform {

// Undoes what the window system imposes on a window held to one size (refuseImposedGeometry).
// What the window system reports is judged once the window manager has answered every request
// made before the report (the program's, another program's), with the place, the size and the
// state the X server holds then: a window manager can resize a window before it names the state
// that made it do so, reports the places of a run of the program's moves after the program has
// asked for the next ones, and can move a window without Qt hearing of it. Without a window
// manager (none started, or the one that ran has gone) the X server's own answer is judged: what
// another program asks of the window happens at once. One lives with each window that asked.
class ImposedGeometry : public QObject, public QAbstractNativeEventFilter
{
public:
    // The window's, made at the first call.
    static ImposedGeometry& of(QWidget* window);
    // The program placed `window` where Qt already has it, so that Qt asks the window system for
    // nothing: where the window stands on the X server, which Qt may not have heard of, is judged
    // all the same. Nothing for a window that holds no size.
    static void placedWhereQtHasIt(QWidget* window);

    ~ImposedGeometry() override;
    ImposedGeometry(const ImposedGeometry&) = delete;
    ImposedGeometry& operator=(const ImposedGeometry&) = delete;

    // The program's place and size for the window, and whom to tell where it stands when it
    // stands elsewhere at that size (refuseImposedGeometry).
    std::function<QRect()> place;
    std::function<void(const QPoint&, bool)> taken;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

    // What the program asked of the window since the last judgement: to show it, or for a place
    // or a size of it.
    struct Asked
    {
        bool any = false;
        bool place = false;
        bool size = false;
    };

    // What the X server holds of the window once the window manager has answered.
    struct Seen
    {
        bool windowManager = false;
        // Its WM_STATE names a state other than withdrawn.
        bool managed = false;
        bool mapped = false;
        // The client area on the root window.
        QRect client;
        // Full screen or maximised, as Qt or the X server has it.
        bool takenOver = false;

        // The window manager is still taking the window up or letting it go (shown again just
        // after a hide, it can pass through the screen's corner): judged once it has taken it up.
        // Without a window manager the X server maps the window itself, and a window manager
        // that has gone leaves the WM_STATE it wrote behind.
        bool takingUp() const { return !mapped || (windowManager && !managed); }
    };

    enum class Verdict {
        // Sized by the window system, or moved in answer to a size another program asked: back
        // to its size and its place from before.
        Undo,
        // Where it stands at its own size is its place: no place was known.
        Learn,
        // At its place and its size.
        Stands,
        // The window manager answered the program's place with another at its own size: mapped
        // again there, where the window manager takes a window where it asks (mapAgainAt).
        MapAgain,
        // Moved at its own size: where it stands is its place.
        Take,
    };
    struct Judgement
    {
        Verdict verdict;
        // For Take: in answer to a place the program asked for, no other program asking one.
        bool askedFor = false;
    };
    // The judgement of a window held to `ownSize` that belongs at `belongs` (nothing while its
    // place is not known yet), once the window manager has answered what the program (`asked`)
    // and other programs (`others`) asked; `programPlaces`: its place is the program's (place).
    static Judgement judge(const Seen& seen, const QSize& ownSize, const std::optional<QPoint>& belongs,
                           const Asked& asked, const x11::OtherProgramsAsked& others, bool programPlaces);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // As many undos in a row as a window manager gets before it has its way. Measured over the
    // desktop tests, each of the four window managers gave the size back at the first undo (some
    // fifty impositions); the second undoes another program's request that came while the first
    // was under way.
    static constexpr int kMostTries = 2;

    explicit ImposedGeometry(QWidget* window);

    bool held() const;
    QSize ownSize() const;
    std::optional<QPoint> ownPlace() const;

    enum class Request { Show, Place, Size };
    void programAsked(Request what);
    void judgeOnceAnswered();
    void judgeNow(quint64 heard);
    Seen look() const;
    void takenUp();
    bool mapAgainAt(const QPoint& at);
    void mapAgain();
    void watchFrame();
    void undo(bool takenOver);
    void resizeOnly(const QSize& size);

    QWidget* m_window;
    // Painted since its last show, and so framed: from then on its frame's moves and other
    // programs' requests about it are heard.
    bool m_paintedSinceShown = false;
    // The frame of the window's current map whose moves are watched (0 for none), found once
    // for each parent the window is given.
    struct Frame
    {
        xcb_window_t id = 0;
        bool known = false;
    };
    Frame m_frame;
    // The place the window last had at its own size, for a window whose place is not the
    // program's.
    std::optional<QPoint> m_ownPlace;
    // The questions asked of the window manager so far; only the answer to the last one counts.
    quint64 m_questions = 0;
    Asked m_asked;
    // What the judgements wait for beside the window manager's answers.
    enum class Waiting {
        Nothing,
        // The window manager to take the window up: its map and its WM_STATE tell.
        TakenUp,
        // The window manager to let the window go, to map it again (mapAgainAt): nothing is
        // judged meanwhile.
        LetGo,
    };
    Waiting m_waiting = Waiting::Nothing;
    // The place the window was last mapped again at, while it has not stood there, and the
    // states it keeps while the window manager lets it go.
    struct MappedAgain
    {
        std::optional<QPoint> at;
        std::vector<xcb_atom_t> states;
    };
    MappedAgain m_mappedAgain;
    // Undos in a row.
    int m_tries = 0;
};

} // namespace platform
