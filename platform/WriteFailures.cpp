#include "platform/WriteFailures.h"

#include "platform/Dialogs.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QMetaObject>

#include <utility>

namespace platform {

namespace {

// What the writes have to tell and the event loop has not shown yet: shown from the event loop,
// so that no box waits inside the writes' own steps.
struct ToTell
{
    QString text;
    int style;
    bool failure;
};
QList<ToTell> s_toTell;
std::function<void(const QString&, bool)> s_exitMessageListener;

void tellLater(const QString& text, int style, bool failure)
{
    const bool posted = !s_toTell.isEmpty();
    s_toTell.append({text, style, failure});
    if (!posted && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &tellFailedWritesNow, Qt::QueuedConnection);
}

// What both messages say of a failure: the path, the reason and, when there is one, that the
// earlier version is kept.
QString whatFailed(const FailedWrite& failure)
{
    QString text = failure.path + QStringLiteral(":\r\n") + failure.reason;
    if (failure.earlierKept)
        text += QStringLiteral("\r\nThe earlier version of the file is kept.");
    return text;
}

} // namespace

bool earlierVersionKept(const QString& path)
{
    return QFileInfo(path).isFile();
}

QString runningFailureText(const QString& holds, const FailedWrite& failure)
{
    return QStringLiteral("Tolvane could not save ") + holds + QStringLiteral(" to ") + whatFailed(failure) +
           (failure.earlierKept ? QStringLiteral(" ") : QStringLiteral("\r\n")) +
           QStringLiteral("Tolvane keeps trying to save it.");
}

QString exitFailureText(const QString& saveError, const FailedWrite& failure)
{
    return saveError + QStringLiteral("\r\n") + whatFailed(failure);
}

void WriteFailureNotice::failed(const QString& holds, const FailedWrite& failure)
{
    if (std::exchange(m_told, true))
        return;
    tellLater(runningFailureText(holds, failure), vbExclamation + vbOKOnly, true);
}

QString keptVersionText(const QString& holds, const KeptVersion& kept)
{
    return QStringLiteral("Another program changed ") + kept.path +
           QStringLiteral(" while Tolvane was running.\r\nThat version of the file was kept as ") +
           kept.keptAs +
           (kept.written ? QStringLiteral(", and Tolvane saved ") + holds + QStringLiteral(" in its place.")
                         : QStringLiteral("."));
}

void tellKeptVersion(const QString& holds, const KeptVersion& kept)
{
    tellLater(keptVersionText(holds, kept), vbInformation + vbOKOnly, false);
}

void tellFailedWritesNow()
{
    const QList<ToTell> texts = std::exchange(s_toTell, {});
    for (const ToTell& t : texts) {
        // A failure at the exit is told by tellExitFailure; what is kept beside a file is not.
        if (s_exitMessageListener && !t.failure)
            s_exitMessageListener(t.text, false);
        services().dialogs->noticeBox(t.text, t.style);
    }
}

void forgetFailedWrites()
{
    s_toTell.removeIf([](const ToTell& t) { return t.failure; });
}

void forgetWhatWritesTell()
{
    s_toTell.clear();
}

void tellExitFailure(const QString& saveError, const FailedWrite& failure)
{
    const QString text = exitFailureText(saveError, failure);
    if (s_exitMessageListener)
        s_exitMessageListener(text, true);
    services().dialogs->msgBox(text, vbCritical + vbOKOnly);
}

void setExitMessageListener(std::function<void(const QString& text, bool failed)> listener)
{
    s_exitMessageListener = std::move(listener);
}

bool saveNow(const DataFileWrite& write, const QString& path, const QString& saveError, bool tellFailure)
{
    const WriteResult result = writeNow(write);
    if (!result.written && tellFailure)
        tellExitFailure(saveError, {path, result.reason, earlierVersionKept(path)});
    return result.written;
}

} // namespace platform
