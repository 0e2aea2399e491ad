#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QString>

#include <functional>

namespace testsupport {

// Records every message and input box and answers from a script. Without a scripted answer a
// message box returns its first button (OK, Yes, Abort or Retry) and an input box its default.
// After stopWaiting (or displayGone) a box is not shown: it goes to refused() and gives no answer,
// as does a box that was open when stopWaiting came.
class FakeDialogs : public platform::Dialogs
{
public:
    struct Call
    {
        bool input = false;
        QString prompt;
        int style = 0;
        QString title;
        // Shown by the program by itself (noticeBox), not in answer to what the user did.
        bool byItself = false;
    };

    int msgBox(const QString& prompt, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     bool* cancelled) override;
    void stopWaiting() override { m_stopped = true; }
    void displayGone() override { m_stopped = true; }
    // Recorded and answered as msgBox, as a box shown by itself.
    int noticeBox(const QString& prompt, int style, const QString& title) override;
    // Recorded as it changes.
    void showWhileWaiting(const QString& text) override;

    void nextAnswer(int result) { m_answers.append(result); }
    // Runs while each message box is open, before it answers (timers, signals, an exit).
    std::function<void(const QString& prompt)> whileOpen;
    // An input box answer; a null QString means the user cancelled.
    void nextInput(const QString& text) { m_inputs.append(text); }

    // A text shown while the program waited (empty: taken away), and whether it reached the
    // screen (not after stopWaiting).
    struct Notice
    {
        QString text;
        bool onScreen = false;
        friend bool operator==(const Notice&, const Notice&) = default;
    };
    const QList<Notice>& waitNotices() const { return m_notices; }
    // Runs at each change of the text shown while waiting, on the waiting thread.
    std::function<void(const Notice&)> whileWaiting;

    const QList<Call>& calls() const { return m_calls; }
    QStringList prompts() const;
    // The boxes asked for after stopWaiting, not shown.
    const QStringList& refused() const { return m_refused; }
    void clear() { m_calls.clear(); }
    // A new run: boxes are shown again, and nothing of the last one is kept.
    void startAgain()
    {
        m_calls.clear();
        m_refused.clear();
        m_stopped = false;
    }

private:
    int answer(const Call& call);

    QList<Call> m_calls;
    QList<int> m_answers;
    QList<QString> m_inputs;
    QStringList m_refused;
    QList<Notice> m_notices;
    bool m_stopped = false;
};

} // namespace testsupport
