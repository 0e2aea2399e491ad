#include "shell/ExitMessages.h"

#include "platform/AfterFirstPicture.h"
#include "platform/Dialogs.h"
#include "platform/ExitNote.h"
#include "platform/ExitProgress.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/WriteFailures.h"
#include "shell/ExitSignals.h"
#include "shell/SingleInstance.h"

#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace ExitMessages {

namespace {

// Where the exit's messages are kept for the next start, made once they reach nobody (a stop
// signal, the display's end).
std::unique_ptr<platform::ExitNote> s_note;
// What the exit has said of the user's files and nobody has answered yet, kept versions marked.
QStringList s_said;

const QString kLineBreak = QStringLiteral("\r\n");
// Marks a kept version's text in the note, beside the failures.
const QString kKeptMark = QStringLiteral("kept: ");

// The start's emptying of the last exit's note and reserving of its room, on a thread of its
// own; joined before the exit writes the note, and at the end of the process.
std::jthread& startsNoteWork()
{
    static std::jthread work;
    return work;
}

void settleTheNote()
{
    const auto work = [folder = platform::dataDir()] {
        const platform::ExitNote note(folder);
        note.empty();
        note.reserve();
    };
    try {
        startsNoteWork() = std::jthread(work);
    } catch (const std::system_error&) {
        work(); // no thread: here
    }
}

// The start's work on the note comes first, also when the exit comes before the first picture.
void waitForTheStartsNote()
{
    platform::AfterFirstPicture::take(kNoteWaiting);
    if (startsNoteWork().joinable())
        startsNoteWork().join();
}

void keepInTheNote(const QStringList& texts)
{
    waitForTheStartsNote();
    s_note->keep(texts);
}

void heard(const QStringList& failures, const QStringList& kept)
{
    QStringList texts = failures;
    for (const QString& text : kept)
        texts << kKeptMark + text;
    s_said << texts;
    if (s_note)
        keepInTheNote(texts);
}

} // namespace

Watch::Watch()
{
    m_since.start();
    platform::ExitProgress::begin();
    platform::ExitProgress::setWatcher([this](const QStringList& files) { onWait(files); });
    platform::setExitMessageListener(heard);
    // A later start hears from now on that this copy is ending, also before the first picture; the
    // last exit's note, said at this start, is emptied.
    platform::AfterFirstPicture::take(SingleInstance::kListenWaiting);
    platform::AfterFirstPicture::take(kNoteWaiting);
}

Watch::~Watch()
{
    platform::ExitProgress::setWatcher({});
    if (m_shown)
        platform::services().dialogs->showWhileWaiting({});
    // Its boxes have been answered.
    s_said.clear();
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
    platform::setExitMessageListener(heard);
    if (s_note)
        return;
    s_note = std::make_unique<platform::ExitNote>(platform::dataDir());
    if (!s_said.isEmpty())
        keepInTheNote(s_said);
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
    // Only a read of a small file, as the data files' loads after it: a disk whose syncs stall does
    // not hold it up. The writes come after the first picture.
    QStringList failures;
    QStringList kept;
    for (const QString& text : platform::ExitNote(platform::dataDir()).read()) {
        if (text.startsWith(kKeptMark))
            kept << text.mid(kKeptMark.size());
        else
            failures << text;
    }
    if (!failures.isEmpty() || !kept.isEmpty())
        platform::services().dialogs->noticeBox(
            lastExitText(failures, kept),
            (failures.isEmpty() ? platform::vbInformation : platform::vbCritical) + platform::vbOKOnly);
    // Said: the note is emptied, and its room reserved for this run, once the toolbar is on the
    // screen. A start killed before says it again.
    platform::AfterFirstPicture::leave(std::string(kNoteWaiting), settleTheNote);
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
    platform::AfterFirstPicture::forget(kNoteWaiting);
    if (startsNoteWork().joinable())
        startsNoteWork().join();
    s_note.reset();
    s_said.clear();
    platform::setExitMessageListener({});
    platform::ExitProgress::reset();
}

} // namespace ExitMessages
