#pragma once

#include <QString>

namespace platform {

// Button and icon flags of a message box; a style is the sum of one button set and one icon.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};

// The answer of a message box.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

constexpr int msgBoxButtons(int style)
{
    return style & 0x0F;
}
constexpr int msgBoxIcon(int style)
{
    return style & 0x70;
}

// What msgBox gives when nobody answered: the box was ended or refused by stopWaiting, or its
// wait was ended by the program's exit. A caller that gets it changes nothing.
constexpr int kNoAnswer = 0;

// Modal message and input boxes. Texts are always shown as plain text.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // Shows `prompt` with the buttons and icon of `style`; returns the MsgBoxResult of the button
    // pressed (closing the box counts as Cancel where there is one, else as No, Abort or the only
    // button), or kNoAnswer when the box ended unanswered.
    virtual int msgBox(const QString& prompt, int style = vbOKOnly, const QString& title = {}) = 0;
    // Asks for one line of text. Returns the text typed, or "" when the user cancelled
    // (`cancelled`, when given, tells the two apart).
    virtual QString inputBox(const QString& prompt, const QString& title = {},
                             const QString& defaultText = {}, bool* cancelled = nullptr) = 0;
    // The program has been told to stop, or its exit ends the event loops: from now on no box
    // waits for an answer. The boxes that are open close, and later ones are not shown; each
    // gives kNoAnswer (an input box "", as cancelled).
    virtual void stopWaiting() = 0;
    // The display has gone and the program is ending: as stopWaiting, but the boxes that are
    // open stay as they are (closing one would reach the display).
    virtual void displayGone() = 0;
    // A message box that the program shows by itself, not in answer to what the user did (a
    // damaged file read at start-up, a write that failed): as msgBox, but it comes up above the
    // other windows without taking the keyboard from where the user types, so that no key meant
    // for another window answers it unread. A click on it gives it the keyboard.
    virtual int noticeBox(const QString& prompt, int style = vbOKOnly, const QString& title = {}) = 0;
    // Shows `text` while the program's thread waits and runs no events (its exit writing on a
    // disk that does not answer): drawn at once, and again at each call, above the other windows,
    // with nothing to answer and taking no input; an empty text takes it away. After stopWaiting
    // it stays off the screen (a stop signal: the display may be gone).
    virtual void showWhileWaiting(const QString& text) = 0;
};

} // namespace platform
