/*
 * Words the messages about failed writes and kept versions, and queues them until they can be
 * shown. Each message goes through tellLater into one list, which tellFailedWritesNow empties,
 * either from the event loop or when called directly. That function first hands the exit's texts
 * to the listener and then opens the boxes one by one. The list and the listener are shared by the
 * whole process and have no lock, so they rely on use from one thread.
 */
#include "platform/WriteFailures.h"

#include "platform/Dialogs.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QMetaObject>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// What the writes have to tell and the event loop has not shown yet: shown from the event loop,
// so that no box waits inside the writes' own steps.
enum class Kind {
    RunningFailure,
    ExitFailure,
    KeptVersion,
};
struct ToTell
{
    QString text;
    int style;
    Kind kind;
};
QList<ToTell> s_toTell;
std::function<void(const QStringList&, const QStringList&)> s_exitMessageListener;

void tellLater(const QString& text, int style, Kind kind)
{
    // A list that is not empty has its showing under way already, so three texts queued in a row
    // post one call. Without an application object nothing is posted, and the text waits for a
    // direct tellFailedWritesNow.
    const bool posted = !s_toTell.isEmpty();
    s_toTell.append({text, style, kind});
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
    // A folder at the path gives false, and so does a link whose target is gone, since isFile
    // follows links.
    return QFileInfo(path).isFile();
}

QString runningFailureText(const QString& holds, const FailedWrite& failure)
{
    // With an earlier version kept, the closing sentence follows that sentence on the same line;
    // without one it starts a new line, because the system's reason may not end in a full stop.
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
    // Sets the flag and tests its old value in one step: the first failure finds false and is
    // queued, later ones find true and return until written() clears it.
    if (std::exchange(m_told, true))
        return;
    tellLater(runningFailureText(holds, failure), vbExclamation + vbOKOnly, Kind::RunningFailure);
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
    tellLater(keptVersionText(holds, kept), vbInformation + vbOKOnly, Kind::KeptVersion);
}

void tellFailedWritesNow()
{
    // The list is emptied before any box opens, so a text queued while a box is up goes into the
    // fresh list, posts its own call and does not disturb the loop below.
    QList<ToTell> texts = std::exchange(s_toTell, {});
    // The exit's failures first, in the order of its files.
    std::stable_partition(texts.begin(), texts.end(),
                          [](const ToTell& t) { return t.kind == Kind::ExitFailure; });
    // Every text is heard before the first box, which may be the last thing the display shows.
    if (s_exitMessageListener) {
        QStringList failures;
        QStringList kept;
        for (const ToTell& t : texts) {
            if (t.kind == Kind::ExitFailure)
                failures << t.text;
            else if (t.kind == Kind::KeptVersion)
                kept << t.text;
        }
        // Running failures alone do not reach the listener, as they are in neither list.
        if (!failures.isEmpty() || !kept.isEmpty())
            s_exitMessageListener(failures, kept);
    }
    for (const ToTell& t : texts) {
        if (t.kind == Kind::ExitFailure)
            services().dialogs->msgBox(t.text, t.style);
        else
            services().dialogs->noticeBox(t.text, t.style);
    }
}

void forgetFailedWrites()
{
    // Exit failures stay queued too; a call already posted may then find the list empty, and shows
    // nothing.
    s_toTell.removeIf([](const ToTell& t) { return t.kind == Kind::RunningFailure; });
}

void forgetWhatWritesTell()
{
    s_toTell.clear();
}

void tellExitFailure(const QString& saveError, const FailedWrite& failure)
{
    tellLater(exitFailureText(saveError, failure), vbCritical + vbOKOnly, Kind::ExitFailure);
}

void setExitMessageListener(
    std::function<void(const QStringList& failures, const QStringList& kept)> listener)
{
    s_exitMessageListener = std::move(listener);
}

bool saveNow(const DataFileWrite& write, const QString& path, const QString& saveError, bool tellFailure)
{
    const WriteResult result = writeNow(write);
    if (!result.written && tellFailure) {
        // The earlier version is looked for only after the write has failed, so the message tells
        // what stands at the path now.
        tellExitFailure(saveError, {path, result.reason, earlierVersionKept(path)});
        // Shows everything else still queued as well, after this failure.
        tellFailedWritesNow();
    }
    return result.written;
}

} // namespace platform
