#include "platform/gui/QtDialogs.h"

#include "platform/FileDialogs.h"
#include "platform/ScreenPlace.h"
#include "platform/Services.h"
#include "platform/gui/WaitNotice.h"
#include "platform/gui/WindowManagerAnswers.h"
#include "platform/gui/WindowSystem.h"
#include "platform/gui/X11Requests.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QInputDialog>
#include <QMargins>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include <vector>

namespace platform {

namespace {

class QtDialogs : public Dialogs
{
public:
    // Whether a box answers what the user did, or the program shows it by itself.
    enum class Road { Asked, ByItself };

    int showBox(const QString& prompt, int style, const QString& title, Road road)
    {
        const std::vector<Choice> choices = choicesOf(style);
        if (m_unattended || m_stopped) {
            std::fprintf(stderr, "Tolvane message: %s\n", prompt.toUtf8().constData());
            // An unattended run takes the first button.
            return m_stopped ? kNoAnswer : choices.front().result;
        }
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title.isEmpty() ? QStringLiteral("Tolvane") : title);
        box.setTextFormat(Qt::PlainText);
        box.setText(prompt);
        switch (msgBoxIcon(style)) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        QMessageBox::StandardButtons buttons;
        for (const Choice& c : choices)
            buttons |= c.button;
        box.setStandardButtons(buttons);
        execOpen(box, road);
        // The close box and Escape press the box's escape button (Cancel, No, Abort or the only
        // button), so a box that ends with no button pressed had its wait ended from outside:
        // stopWaiting, or the event loops ending with the program. Nobody answered it.
        QAbstractButton* const clicked = box.clickedButton();
        if (m_stopped || !clicked)
            return kNoAnswer;
        const QMessageBox::StandardButton button = box.standardButton(clicked);
        for (const Choice& c : choices) {
            if (c.button == button)
                return c.result;
        }
        return kNoAnswer;
    }

    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     bool* cancelled) override
    {
        if (m_unattended || m_stopped) {
            std::fprintf(stderr, "Tolvane question: %s\n", prompt.toUtf8().constData());
            if (cancelled)
                *cancelled = m_stopped;
            return m_stopped ? QString() : defaultText;
        }
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title.isEmpty() ? QStringLiteral("Tolvane") : title);
        dialog.setLabelText(prompt);
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextValue(defaultText);
        const bool ok = execOpen(dialog, Road::Asked) == QDialog::Accepted && !m_stopped;
        if (cancelled)
            *cancelled = !ok;
        return ok ? dialog.textValue() : QString();
    }

    void stopWaiting() override
    {
        m_stopped = true;
        m_waitNotice.reset();
        for (const QPointer<QDialog>& box : m_open) {
            if (box)
                box->done(0);
        }
    }

    void displayGone() override { m_stopped = true; }

    int msgBox(const QString& prompt, int style, const QString& title) override
    {
        return showBox(prompt, style, title, Road::Asked);
    }

    int noticeBox(const QString& prompt, int style, const QString& title) override
    {
        return showBox(prompt, style, title, Road::ByItself);
    }

    void showWhileWaiting(const QString& text) override
    {
        const bool changed = text != std::exchange(m_waitText, text);
        if (text.isEmpty()) {
            m_waitNotice.reset();
            return;
        }
        if (m_unattended || m_stopped) {
            if (changed)
                std::fprintf(stderr, "Tolvane notice: %s\n", text.toUtf8().constData());
            return;
        }
        if (!m_waitNotice)
            m_waitNotice = std::make_unique<WaitNotice>();
        m_waitNotice->show(text);
    }

private:
    struct Choice
    {
        QMessageBox::StandardButton button;
        int result;
    };

    static std::vector<Choice> choicesOf(int style)
    {
        std::vector<Choice> choices;
        switch (msgBoxButtons(style)) {
        case vbOKCancel:
            choices = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbAbortRetryIgnore:
            choices = {{QMessageBox::Abort, vbAbort},
                       {QMessageBox::Retry, vbRetry},
                       {QMessageBox::Ignore, vbIgnore}};
            break;
        case vbYesNoCancel:
            choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbYesNo:
            choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
            break;
        case vbRetryCancel:
            choices = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
            break;
        default:
            choices = {{QMessageBox::Ok, vbOK}};
            break;
        }
        return choices;
    }

    // Runs the box, known as open meanwhile so that stopWaiting can close it. Boxes open inside
    // one another, so the last one opened is the first to end. A box stays above the other
    // windows as the toolbar does, so that the toolbar never covers it: it opens in the middle of
    // the window it belongs to, where the toolbar may stand.
    // A box the program shows by itself leaves the keyboard where the user types.
    int execOpen(QDialog& box, Road road)
    {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        if (road == Road::ByItself)
            showWithoutTakingFocus(&box);
        standAboveKeptWindow(&box);
        placeBox(box);
        // The wait for the box's frame ran events: the exit may have stopped the waits meanwhile.
        if (m_stopped)
            return QDialog::Rejected;
        m_open.emplace_back(&box);
        const int result = box.exec();
        m_open.pop_back();
        return result;
    }

public:
    // Every box stands by one rule: in the middle of the framed window of ours it belongs to
    // (the active one), or of the primary screen when that is none (the toolbar, a link menu,
    // another program), its whole frame inside the part of the nearest screen its panels leave,
    // title bar included.
    static void placeBox(QDialog& box, BoxSizing sizing = BoxSizing::ByItsText, bool overOwner = true)
    {
        new BoxPlace(box, sizing, overOwner);
        // Part of the window it belongs to: no taskbar button of its own. One that belongs to
        // none on the screen (the toolbar put away) is reached from the taskbar.
        if (belongsToShownWindow(&box))
            keepOffTaskbar(&box);
        learnFrameBeforeShow(box);
    }

private:
    // Before a box is first shown: asks the window manager to name the frame it will give the box
    // (_NET_REQUEST_FRAME_EXTENTS) and runs the events, the user's input held back, until it has
    // answered, so that the box is placed by its whole frame as it is mapped and does not move
    // once it is on the screen. Nothing off X11 or once the frame is known.
    static void learnFrameBeforeShow(QDialog& box)
    {
        xcb_connection_t* c = x11::connection();
        if (!c)
            return;
        const auto id = static_cast<xcb_window_t>(box.winId());
        if (x11::frameExtents(c, id))
            return;
        // A message box takes its one size, its text's, as it is shown, and a window manager
        // frames a window of one size without sizing handles (openbox): asked as one. Qt writes
        // the box's own size hints at its show.
        if (qobject_cast<QMessageBox*>(&box))
            holdToOneSizeForNow(c, id, box.size());
        static const xcb_atom_t request = x11::atom(c, "_NET_REQUEST_FRAME_EXTENTS");
        x11::sendToWindowManager(c, id, request, {});
        xcb_flush(c);
        QEventLoop answered;
        x11::whenWindowManagerAnswers(&answered, [&answered] { answered.quit(); });
        answered.exec(QEventLoop::ExcludeUserInputEvents);
    }

    // Gives a window that is not mapped yet `size` as its least and greatest size in its
    // WM_NORMAL_HINTS, keeping the rest of them.
    static void holdToOneSizeForNow(xcb_connection_t* c, xcb_window_t id, const QSize& size)
    {
        // flags, four unused words, least width and height, greatest width and height, ...;
        // flag bits 4 and 5: the least and the greatest size given.
        std::array<uint32_t, 18> hints{};
        const std::vector<uint32_t> held =
            x11::property32(c, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
        std::copy_n(held.begin(), std::min(hints.size(), held.size()), hints.begin());
        hints[0] |= 1u << 4 | 1u << 5;
        hints[5] = hints[7] = uint32_t(size.width());
        hints[6] = hints[8] = uint32_t(size.height());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                            32, hints.size(), hints.data());
    }

    // Places a box by that rule as it is shown, again once it is painted (framed by then: the
    // window manager names its frame's size only once it has framed it; one that placed it by a
    // rule of its own meanwhile has it put back: metacity puts a modal dialog transient for
    // another window than the active one beside the active window) and at each size its text
    // gives it.
    class BoxPlace : public QObject
    {
    public:
        BoxPlace(QDialog& box, BoxSizing sizing, bool overOwner)
            : QObject(&box), m_box(box), m_sizing(sizing), m_overOwner(overOwner)
        {
            box.installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched != &m_box)
                return false;
            switch (event->type()) {
            case QEvent::Show:
                m_painted = false;
                place();
                break;
            case QEvent::Paint:
                if (!std::exchange(m_painted, true))
                    place();
                break;
            case QEvent::Resize:
                if (m_box.isVisible() && m_sizing == BoxSizing::ByItsText)
                    place();
                break;
            default:
                break;
            }
            return false;
        }

    private:
        void place()
        {
            QWidget* owner = m_box.parentWidget() ? m_box.parentWidget()->window() : nullptr;
            const bool framedOwner = m_overOwner && owner && owner->isVisible() && !owner->isMinimized() &&
                                     !owner->windowFlags().testFlag(Qt::FramelessWindowHint);
            const QRect over = framedOwner ? owner->frameGeometry() : services().screens->primaryGeometry();
            const QMargins frame = frameOf(m_box);
            const QRect outer = QRect(QPoint(), m_box.size()).marginsAdded(frame);
            const QRect inside = insideScreens(QRect(centredTopLeft(over, outer.size()), outer.size()));
            // By its client area: Qt's idea of the frame can lag behind the window manager's.
            const QRect client(inside.topLeft() + QPoint(frame.left(), frame.top()), m_box.size());
            if (m_box.geometry() != client)
                m_box.setGeometry(client);
        }

        // The frame the window manager gives the box, as it names it (_NET_FRAME_EXTENTS); Qt's
        // idea of it off X11 or while the window manager names none.
        static QMargins frameOf(const QWidget& box)
        {
            xcb_connection_t* c = x11::connection();
            if (c && box.testAttribute(Qt::WA_WState_Created))
                if (const std::optional<QMargins> named =
                        x11::frameExtents(c, static_cast<xcb_window_t>(box.winId())))
                    return *named;
            const QRect outer = box.frameGeometry();
            const QRect inner = box.geometry();
            return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                            outer.right() - inner.right(), outer.bottom() - inner.bottom());
        }

        QDialog& m_box;
        const BoxSizing m_sizing;
        const bool m_overOwner;
        bool m_painted = false;
    };

    const bool m_unattended = qEnvironmentVariableIntValue("TOLVANE_UNATTENDED") == 1;
    bool m_stopped = false;
    std::vector<QPointer<QDialog>> m_open;
    QString m_waitText;
    std::unique_ptr<WaitNotice> m_waitNotice;
};

} // namespace

std::unique_ptr<Dialogs> makeQtDialogs()
{
    return std::make_unique<QtDialogs>();
}

void placeAsBox(QDialog& dialog, BoxSizing sizing, bool overOwner)
{
    QtDialogs::placeBox(dialog, sizing, overOwner);
}

} // namespace platform
