/*
 * Message and notice boxes share one path through answer(), while input boxes follow a parallel
 * one with their own script queue. Both record the call and then use up one scripted reply,
 * falling back to a default. Once m_stopped is set, a request is only noted as refused and its
 * script entry stays queued.
 */
#include "FakeDialogs.h"

#include <optional>

namespace testsupport {

int FakeDialogs::msgBox(const QString& prompt, int style, const QString& title)
{
    return answer({false, prompt, style, title, false});
}

int FakeDialogs::noticeBox(const QString& prompt, int style, const QString& title)
{
    return answer({false, prompt, style, title, true});
}

int FakeDialogs::answer(const Call& call)
{
    const QString& prompt = call.prompt;
    const int style = call.style;
    if (m_stopped) {
        m_refused.append(prompt);
        return platform::kNoAnswer;
    }
    m_calls.append(call);
    // Runs before the script is read, so the callback can still queue the reply for this very box;
    // a box it opens itself takes the first queued reply.
    if (whileOpen)
        whileOpen(prompt);
    std::optional<int> scripted;
    if (!m_answers.isEmpty())
        scripted = m_answers.takeFirst();
    // Checked again because whileOpen may have stopped the dialogs; the reply taken above is used
    // up all the same.
    if (m_stopped)
        return platform::kNoAnswer;
    if (scripted)
        return *scripted;
    switch (platform::msgBoxButtons(style)) {
    case platform::vbAbortRetryIgnore:
        return platform::vbAbort;
    case platform::vbYesNo:
    case platform::vbYesNoCancel:
        return platform::vbYes;
    case platform::vbRetryCancel:
        return platform::vbRetry;
    default:
        return platform::vbOK;
    }
}

void FakeDialogs::showWhileWaiting(const QString& text)
{
    const QString shown = m_notices.isEmpty() ? QString() : m_notices.last().text;
    if (text == shown)
        return;
    m_notices.append({text, !m_stopped && !text.isEmpty()});
    if (whileWaiting)
        whileWaiting(m_notices.last());
}

QString FakeDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                              bool* cancelled)
{
    if (m_stopped) {
        m_refused.append(prompt);
        if (cancelled)
            *cancelled = true;
        return {};
    }
    m_calls.append({true, prompt, 0, title, false});
    QString answer = defaultText;
    if (!m_inputs.isEmpty())
        answer = m_inputs.takeFirst();
    // Null, not empty, means cancelled: an empty scripted text is accepted as typed, while a null
    // default without a script cancels.
    if (cancelled)
        *cancelled = answer.isNull();
    return answer.isNull() ? QString() : answer;
}

QStringList FakeDialogs::prompts() const
{
    QStringList out;
    for (const Call& c : m_calls)
        out.append(c.prompt);
    return out;
}

} // namespace testsupport
