#include "platform/WriteFailures.h"

#include "platform/Dialogs.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QStringList>

#include <utility>

namespace platform {

namespace {

// What the writes have to tell and the event loop has not shown yet: shown from the event loop,
// so that no box waits inside the writes' own steps.
QStringList s_toTell;
std::function<void(const QString&)> s_exitFailureListener;

void tellLater(const QString& text)
{
    const bool posted = !s_toTell.isEmpty();
    s_toTell << text;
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
    tellLater(runningFailureText(holds, failure));
}

void tellFailedWritesNow()
{
    const QStringList texts = std::exchange(s_toTell, {});
    for (const QString& text : texts)
        services().dialogs->noticeBox(text, vbExclamation + vbOKOnly);
}

void forgetFailedWrites()
{
    s_toTell.clear();
}

void tellExitFailure(const QString& saveError, const FailedWrite& failure)
{
    const QString text = exitFailureText(saveError, failure);
    if (s_exitFailureListener)
        s_exitFailureListener(text);
    services().dialogs->msgBox(text, vbCritical + vbOKOnly);
}

void setExitFailureListener(std::function<void(const QString& text)> listener)
{
    s_exitFailureListener = std::move(listener);
}

bool saveNow(const DataFileWrite& write, const QString& path, const QString& saveError, bool tellFailure)
{
    const WriteResult result = writeNow(write);
    if (!result.written && tellFailure)
        tellExitFailure(saveError, {path, result.reason, earlierVersionKept(path)});
    return result.written;
}

} // namespace platform
