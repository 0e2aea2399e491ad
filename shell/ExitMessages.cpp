#include "shell/ExitMessages.h"

#include "platform/Dialogs.h"
#include "platform/ExitNote.h"
#include "platform/ExitProgress.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/WriteFailures.h"
#include "shell/ExitSignals.h"
#include "shell/SingleInstance.h"

#include <memory>
#include <utility>

namespace ExitMessages {

namespace {

// What an exit begun by a stop signal could not write, from its first failure on.
std::unique_ptr<platform::ExitNote> s_note;

const QString kLineBreak = QStringLiteral("\r\n");
// Marks a kept version's text in the note, beside the failures.
const QString kKeptMark = QStringLiteral("kept: ");

} // namespace

Watch::Watch()
{
    m_since.start();
    platform::ExitProgress::begin();
    platform::ExitProgress::setWatcher([this](const QStringList& files) { onWait(files); });
}

Watch::~Watch()
{
    platform::ExitProgress::setWatcher({});
    if (m_shown)
        platform::services().dialogs->showWhileWaiting({});
}

void Watch::onWait(const QStringList& files)
{
    if (files.isEmpty()) {
        if (std::exchange(m_shown, false))
            platform::services().dialogs->showWhileWaiting({});
        return;
    }
    if (m_since.elapsed() < kLongWaitMs)
        return;
    m_shown = true;
    platform::services().dialogs->showWhileWaiting(stillWritingText(files));
}

void beganByStopSignal()
{
    if (s_note)
        return;
    s_note = std::make_unique<platform::ExitNote>(platform::dataDir());
    platform::setExitMessageListener(
        [](const QString& text, bool failed) { s_note->keep(failed ? text : kKeptMark + text); });
}

int tellOfRunningCopy(const SingleInstance& instance, ExitSignals& stopSignals)
{
    const SingleInstance::Answer& copy = instance.runningCopy();
    if (!copy.ending)
        return 0;
    QObject::connect(&stopSignals, &ExitSignals::received, &stopSignals,
                     [] { platform::services().dialogs->stopWaiting(); });
    platform::services().dialogs->msgBox(startRefusedText(copy.files),
                                         platform::vbExclamation + platform::vbOKOnly);
    return 1;
}

void tellWhatTheLastExitCouldNotWrite()
{
    const platform::ExitNote note(platform::dataDir());
    QStringList failures;
    QStringList kept;
    for (const QString& text : note.take()) {
        if (text.startsWith(kKeptMark))
            kept << text.mid(kKeptMark.size());
        else
            failures << text;
    }
    note.reserve();
    if (!failures.isEmpty() || !kept.isEmpty())
        platform::services().dialogs->noticeBox(
            lastExitText(failures, kept),
            (failures.isEmpty() ? platform::vbInformation : platform::vbCritical) + platform::vbOKOnly);
}

QString stillWritingText(const QStringList& files)
{
    return QStringLiteral("Tolvane is still saving your files, and closes by itself once they are written.") +
           kLineBreak + QStringLiteral("The disk has not finished writing:") + kLineBreak +
           files.join(kLineBreak);
}

QString startRefusedText(const QStringList& files)
{
    if (files.isEmpty())
        return QStringLiteral(
            "Tolvane is still closing, and cannot start again until it has closed. Try again "
            "in a moment.");
    return QStringLiteral(
               "Tolvane is still writing its files from when it was closed, and cannot start again "
               "until they are written.") +
           kLineBreak + QStringLiteral("The disk has not finished writing:") + kLineBreak +
           files.join(kLineBreak);
}

QString lastExitText(const QStringList& failures, const QStringList& kept)
{
    const QString closed = QStringLiteral(
        "When Tolvane was last closed by the system (a logout, a shutdown or a stop signal), ");
    const QString paragraph = kLineBreak + kLineBreak;
    QStringList parts;
    if (!failures.isEmpty())
        parts << closed + QStringLiteral("it could not save everything:") + paragraph +
                     failures.join(paragraph);
    if (!kept.isEmpty())
        parts << (failures.isEmpty() ? closed + QStringLiteral("it kept files another program had changed:")
                                     : QStringLiteral("It also kept files another program had changed:")) +
                     paragraph + kept.join(paragraph);
    return parts.join(paragraph);
}

void reset()
{
    s_note.reset();
    platform::setExitMessageListener({});
    platform::ExitProgress::reset();
}

} // namespace ExitMessages
