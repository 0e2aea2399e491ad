#include "FakeDialogs.h"

namespace testsupport {

int FakeDialogs::msgBox(const QString& prompt, int style, const QString& title)
{
    m_calls.append({false, prompt, style, title});
    if (whileOpen)
        whileOpen(prompt);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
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

QString FakeDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                              bool* cancelled)
{
    m_calls.append({true, prompt, 0, title});
    QString answer = defaultText;
    if (!m_inputs.isEmpty())
        answer = m_inputs.takeFirst();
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
