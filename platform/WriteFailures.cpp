#include "platform/WriteFailures.h"

#include "platform/Dialogs.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QStringList>

#include <utility>

namespace platform {

namespace {

// What the writes have to tell and the event loop has not shown yet: shown from the event loop,
// so that no box waits inside the writes' own steps.
QStringList s_toTell;

void tellLater(const QString& text)
{
    const bool posted = !s_toTell.isEmpty();
    s_toTell << text;
    if (!posted && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &tellFailedWritesNow, Qt::QueuedConnection);
}

} // namespace

void WriteFailureNotice::failed(const QString& holds, const QString& path, const QString& reason)
{
    if (std::exchange(m_told, true))
        return;
    tellLater(
        QStringLiteral("Tolvane could not save ") + holds + QStringLiteral(" to ") + path +
        QStringLiteral(":\r\n") + reason +
        QStringLiteral("\r\nThe earlier version of the file is kept. Tolvane keeps trying to save it."));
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

void tellExitFailure(const QString& saveError, const QString& reason)
{
    services().dialogs->msgBox(saveError + QStringLiteral("\r\n") + reason, vbCritical + vbOKOnly);
}

bool saveNow(const DataFileWrite& write, const QString& saveError, bool tellFailure)
{
    const WriteResult result = writeNow(write);
    if (!result.written && tellFailure)
        tellExitFailure(saveError, result.reason);
    return result.written;
}

} // namespace platform
