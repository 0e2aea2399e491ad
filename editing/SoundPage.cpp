/*
 * Moves the sound settings between a reminder and a plain page state, and plays or picks a sound
 * file. The reminder has no field for the beep: an empty sound path stands for it, so load and
 * commit must keep to the same convention. The path box is enabled just while the beep is
 * unticked, so code that changes one has to change the other.
 */
#include "editing/SoundPage.h"

#include "editing/EditorHost.h"
#include "engine/ReminderClass.h"
#include "platform/Paths.h"
#include "platform/Services.h"

#include <QDir>

namespace SoundPage {

QString defaultSoundPath()
{
    return QDir::homePath() + QStringLiteral("/sounds/alarm.mp3");
}

void reset(State& page)
{
    page.playSound = false;
    page.beep = false;
    page.path = defaultSoundPath();
    page.pathEnabled = true;
}

void SoundCheck_Changed(State& page, int box)
{
    if (box == kPlaySoundBox)
        page.playSound = true;
    if (box == kBeepBox) {
        page.beep = true;
        page.pathEnabled = false;
    }
}

void SoundCheck_Unticked(State& page, int box)
{
    if (box == kPlaySoundBox)
        page.playSound = false;
    if (box == kBeepBox) {
        page.beep = false;
        page.pathEnabled = true;
    }
}

// A stored path does not clear the beep here, so reset has to run first; otherwise a beep left
// from the previous reminder would stay ticked and commit would store an empty path.
void load(const ReminderClass& r, State& page)
{
    page.playSound = r.rs_PlaySound != 0;
    if (!r.rs_SoundPath.isEmpty()) {
        page.path = r.rs_SoundPath;
    } else {
        page.beep = true;
        page.pathEnabled = false;
    }
}

void commit(const State& page, ReminderClass& r)
{
    // True is stored as -1, while load accepts every nonzero value as ticked.
    r.rs_PlaySound = page.playSound ? -1 : 0;
    r.rs_SoundPath = page.beep ? QString() : page.path;
}

void playTest(const State& page, EditorHost& host)
{
    if (page.beep) {
        platform::services().sound->beep();
        return;
    }
    if (!host.PlayTestSound(page.path.trimmed()))
        platform::services().dialogs->msgBox(QStringLiteral("Invalid sound file"), platform::vbExclamation);
}

bool applyBrowse(State& page, const QString& file, qint32 filterIndex)
{
    QString path = file;
    // With filter 1, a missing "bell" is tried as "bell.mp3"; with filter 3 the name stays as
    // given.
    if (!platform::isOrdinaryFile(path)) {
        if (filterIndex == 1)
            path += QStringLiteral(".mp3");
        else if (filterIndex == 2)
            path += QStringLiteral(".wav");
    }
    // Tested again because the name may have just changed; the page is written only after this
    // passes.
    if (!platform::isOrdinaryFile(path)) {
        platform::services().dialogs->msgBox(QStringLiteral("Can't open file: ") + path,
                                             platform::vbCritical);
        return false;
    }
    page.path = path;
    page.beep = false;
    page.pathEnabled = true;
    return true;
}

} // namespace SoundPage
