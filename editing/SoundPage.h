#pragma once

#include <QString>
#include <QtGlobal>

class EditorHost;
class ReminderClass;

// The rules of the reminder editor's Sound page over a plain page state, with its test player,
// "Play" and the browse for a sound file.
namespace SoundPage {

// Box 0 "Play a sound file when the reminder is shown", box 1 "System beep".
constexpr int kPlaySoundBox = 0;
constexpr int kBeepBox = 1;

struct State
{
    bool playSound = false;
    bool beep = false;
    QString path;
    bool pathEnabled = true;
};

// The path the box shows before a reminder with a sound file is loaded.
QString defaultSoundPath();

// The page's part of the editor's reset: both boxes clear, the default path, the box enabled.
void reset(State& page);
// A box was ticked by the user: the beep box disables the path box.
void SoundCheck_Changed(State& page, int box);
// A box's tick was cleared by the user: the beep box enables the path box again.
void SoundCheck_Unticked(State& page, int box);

// Fills the page from `r` (after reset): an empty sound path ticks the beep box and disables the
// path box, which keeps the path it showed.
void load(const ReminderClass& r, State& page);
// The commit's part for this page: the play tick, and "" as the path while the beep is ticked,
// else the path box's text as typed.
void commit(const State& page, ReminderClass& r);

// "Play": with the beep ticked, the system beep; otherwise the host's test player (which
// releases the previous test sound) plays the trimmed path from its start, or "Invalid sound
// file" is shown. The "Play a sound file" tick is not looked at.
void playTest(const State& page, EditorHost& host);

// The end of the browse "...": the dialog gave `file` (folder and name, not necessarily an
// existing file) with the type list entry `filterIndex` (1 MP3, 2 WAV, 3 all files). A missing
// file gets the entry's extension; an existing file goes into the path box, unticks the beep and
// enables the box; otherwise "Can't open file: " and the path (critical icon), page unchanged.
// Returns true when the page changed.
bool applyBrowse(State& page, const QString& file, qint32 filterIndex);

} // namespace SoundPage
