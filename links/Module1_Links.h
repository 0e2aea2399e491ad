#pragma once

#include "links/LinkRecord.h"
#include "platform/ChangeCount.h"
#include "platform/DataFileWrite.h"
#include "platform/SafeFile.h"

#include <QString>
#include <QtGlobal>

#include <string_view>

class QIODevice;

namespace platform {
class BinaryReader;
}

// The user's link list, the program's own command category and the links file "links.dat".
namespace Module1 {

// The user's links file in the user folder.
inline constexpr char kLinksFileName[] = "links.dat";
// What Save_Links says when the file could not be written, before the reason.
inline constexpr char kSaveLinksError[] = "Error saving links";

// The name the read of a links file left for after the first picture waits under
// (platform::AfterFirstPicture).
inline constexpr std::string_view kLinksFileWaiting = "links file";
// The user's list, edited in place by the links editor. Whatever reads or writes it comes here,
// and a links file the start-up left waiting is read first.
LinkArray& Global_LinkArray();
// How many times the list was saved: the links editor edits the list in place, and its save
// moves this count (noteLinkListSaved). Whoever writes "links.dat" after a change compares it
// with the count it wrote last; an edit the user has not saved yet moves nothing.
const platform::ChangeCount& linkListChanges();
// The list as it stands now is the one saved: kept for savedLinksFileWrite, and linkListChanges
// moves. Called by the links editor's save.
void noteLinkListSaved();
// The program's command category: entries 0 to 20, of which 0 to 10 are in use.
extern LinkArray Global_SystemLinks;

// A links file larger than this is not read (a hundred thousand links take about a tenth of it).
inline constexpr qint64 kMostLinksFileBytes = qint64(128) << 20;

// Reads "links.dat" at `path` into Global_LinkArray. 0 loaded; -1 the file cannot be opened or
// read, is larger than kMostLinksFileBytes, its tag is not "LinksSaveFile" or it is damaged; -2
// its version is not "001". On any result but 0, or for a file with no entries, the list is left
// exactly as it was. A file that fails while another program changes it is read again once it
// has settled.
qint32 Load_Links(const QString& path);
// What a read of a links file gave: Load_Links's result and, on 0, the list (empty for a file
// with no entries); what else it found.
struct LinksFileRead
{
    qint32 result = -1;
    LinkArray list;
    platform::LoadFindings found;
};
// Load_Links without touching the list, so it may run on another thread.
LinksFileRead readLinksFile(const QString& path);
// Reads what follows the version (last index and records) into `list`, which holds the current
// list; a negative last index leaves it as it is. 0 read, -1 a read failed or a length or count
// does not fit in the bytes left (then `list` may be partly changed).
qint32 Load_Links_Data(platform::BinaryReader& file, LinkArray& list);
// The write of the list as last saved (noteLinkListSaved; before any save, the list as it
// stands) up to its end marker to `path`, to run on any thread (once): the file is replaced only
// when every byte was written, one that failed to load at start-up only once a copy of it has been
// kept. Shows nothing.
platform::DataFileWrite savedLinksFileWrite(const QString& path);
// The write of Global_LinkArray as it stands up to its end marker to `path`, the same way (the
// exit's: an edit the links editor committed without a save is in it).
platform::DataFileWrite linksFileWriteAsItStands(const QString& path);
// Writes Global_LinkArray as it stands up to its end marker to `path` (linksFileWriteAsItStands,
// run here); the list itself stays as it is. Shows "Error saving links" and the system's reason
// on failure, only with `tellFailure`. False when nothing was written.
bool Save_Links(const QString& path, bool tellFailure = true);
// True when the list as it stands, up to its end marker, is the one last saved, or the one the
// start-up read well from the user's file when none has been saved since.
bool linkListIsAsSaved();
// Puts the seven built-in example entries in place of the list, followed by an end marker.
void Load_Default_Links();
// Re-creates Global_SystemLinks with the program's command category.
void Build_SystemLinks();

// Program start: Global_LinkArray with 101 empty entries, Global_SystemLinks empty. Also the reset
// for tests.
void resetLinkGlobals();
// The start-up step for the links: "links.dat" in `userDataPath` when it is there, with the
// message and the built-in list when it cannot be read (the file is copied aside first, as
// "links.dat.unreadable"; one larger than kMostLinksFileBytes is moved there unread), else the
// built-in list without a message. After a good read the copy to "links.bak" is made as `backup`
// says. A file with bytes after its counted links keeps them loaded, is kept aside whole, never
// becomes "links.bak", and the message says so.
// With `read` the file was read already (by readLinksFile).
void loadLinksAtStartup(const QString& userDataPath,
                        platform::StartupBackup backup = platform::StartupBackup::Now,
                        LinksFileRead* read = nullptr);
// True when the last loadLinksAtStartup read the user's file as it stands, whole.
bool linksLoadedAsStored();

// Index of the first entry with an empty URL, or list.size() when there is none.
qsizetype linkListEnd(const LinkArray& list);
// Writes the whole links file for entries 0 to `lastIndex` of `list` (-1: none) to `device`.
// False when a write failed.
bool writeLinksFile(QIODevice& device, const LinkArray& list, qint32 lastIndex);
// The command of the built-in "NotePad" link: the first of a short list of text editors found
// in PATH, by its path; when none is, the program the desktop opens text files with
// (DesktopApps::defaultCommandFor; one that runs in a terminal only while there is a terminal
// emulator, and a click starts it in that); when there is none either, the first one's bare name
// ("gedit"), never the path of a program that is not there.
QString systemTextEditor();

} // namespace Module1
