#include "links/Module1_Links.h"

#include "platform/AfterFirstPicture.h"
#include "platform/BinaryStream.h"
#include "platform/DesktopApps.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "platform/WriteFailures.h"

#include <QFileInfo>
#include <QIODevice>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <optional>

namespace Module1 {

LinkArray Global_SystemLinks(21);

namespace {

// The user's list, reached through Global_LinkArray(), the count of its saves and the list as
// last saved (up to its end marker; nothing before the first save).
LinkArray s_linkList(101);
platform::ChangeCount s_linkListChanges;
std::shared_ptr<const LinkArray> s_savedList;
// The list as the start-up read it from the user's file, when it read well.
std::shared_ptr<const LinkArray> s_loadedList;

const QByteArray LinksTag = QByteArrayLiteral("LinksSaveFile");
const QByteArray LinksVersion = QByteArrayLiteral("001");
// Three empty lengths, StartSize and LastVisited: the least a record can take on disk.
constexpr qint64 MinLinkRecordSize = 2 + 2 + 2 + 1 + 4;

// Outside addresses and names of the built-in lists.
const QString MakerName = QStringLiteral("Example Software");
const QString MakerSite = QStringLiteral("https://www.example.com/");
const QString DownloadPage = QStringLiteral("https://downloads.example.org/tolvane/");
const QString ExampleSite = QStringLiteral("https://www.example.org/");
const QString BrowserSite = QStringLiteral("https://browser.example.com/");

// The user's "links.dat" while it failed to load.
platform::FailedLoadGuard s_failedLoad;

LinkRecord entry(const QString& url, const QString& name, const QString& description, quint8 startSize = 0)
{
    LinkRecord r;
    r.URL = url;
    r.LinkName = name;
    r.Description = description;
    r.StartSize = startSize;
    return r;
}

} // namespace

LinkArray& Global_LinkArray()
{
    platform::AfterFirstPicture::take(kLinksFileWaiting);
    return s_linkList;
}

const platform::ChangeCount& linkListChanges()
{
    return s_linkListChanges;
}

void noteLinkListSaved()
{
    const LinkArray& list = Global_LinkArray();
    s_savedList = std::make_shared<const LinkArray>(list.begin(), list.begin() + linkListEnd(list));
    s_linkListChanges.move();
}

bool linkListIsAsSaved()
{
    const LinkArray& list = Global_LinkArray();
    const std::shared_ptr<const LinkArray>& saved = s_savedList ? s_savedList : s_loadedList;
    return saved && static_cast<qsizetype>(saved->size()) == linkListEnd(list) &&
           std::equal(saved->begin(), saved->end(), list.begin());
}

qsizetype linkListEnd(const LinkArray& list)
{
    for (qsizetype i = 0; i < static_cast<qsizetype>(list.size()); ++i) {
        if (list[static_cast<size_t>(i)].URL.isEmpty())
            return i;
    }
    return static_cast<qsizetype>(list.size());
}

qint32 Load_Links_Data(platform::BinaryReader& file, LinkArray& list)
{
    qint32 lastIndex = 0;
    if (!file.i32(lastIndex))
        return -1;
    if (lastIndex < 0)
        return 0;
    const qint64 count = qint64(lastIndex) + 1;
    if (!file.canHold(count, MinLinkRecordSize))
        return -1;
    LinkArray read(static_cast<size_t>(count));
    for (LinkRecord& r : read) {
        if (!file.textU16(r.URL) || !file.textU16(r.LinkName) || !file.textU16(r.Description) ||
            !file.u8(r.StartSize) || !file.i32(r.LastVisited))
            return -1;
    }
    list = std::move(read);
    return 0;
}

namespace {

LinksFileRead readLinksFrom(const QByteArray& data)
{
    platform::BinaryReader file(data);
    QByteArray tag;
    QByteArray version;
    if (!file.raw(LinksTag.size(), tag) || tag != LinksTag)
        return {};
    if (!file.raw(LinksVersion.size(), version))
        return {};
    if (version != LinksVersion)
        return {-2, {}, {}};
    LinkArray list;
    if (Load_Links_Data(file, list) != 0)
        return {};
    return {0, std::move(list), {false, !file.atEnd()}};
}

} // namespace

LinksFileRead readLinksFile(const QString& path)
{
    LinksFileRead read;
    platform::loadSettled(path, kMostLinksFileBytes, [&](const platform::DataFileBytes& bytes) {
        read = bytes.bytes ? readLinksFrom(*bytes.bytes) : LinksFileRead{};
        read.found.tooLarge = bytes.tooLarge;
        return read.result == 0;
    });
    return read;
}

namespace {

qint32 installLinks(LinksFileRead&& read)
{
    // A file with no entries leaves the list as it is.
    if (read.result == 0 && !read.list.empty())
        Global_LinkArray() = std::move(read.list);
    return read.result;
}

} // namespace

qint32 Load_Links(const QString& path)
{
    return installLinks(readLinksFile(path));
}

bool writeLinksFile(QIODevice& device, const LinkArray& list, qint32 lastIndex)
{
    platform::BinaryWriter out(device, platform::BinaryWriter::Gather::Parts);
    out.raw(LinksTag);
    out.raw(LinksVersion);
    out.i32(lastIndex);
    for (qint32 i = 0; i <= lastIndex; ++i) {
        const LinkRecord& r = list[static_cast<size_t>(i)];
        out.textU16(r.URL);
        out.textU16(r.LinkName);
        out.textU16(r.Description);
        out.u8(r.StartSize);
        out.i32(r.LastVisited);
    }
    return out.flush();
}

platform::DataFileWrite linksFileWrite(const QString& path, std::shared_ptr<const LinkArray> list)
{
    s_failedLoad.takeWaitingCopy(path);
    // The copy shares nothing the list changes in place: the file is made from it as it is written.
    return [path, list = std::move(list)] {
        return platform::DataFileReplace([path, list] {
            const qint32 lastIndex = static_cast<qint32>(linkListEnd(*list)) - 1;
            return s_failedLoad.writeOver(path, [&list, lastIndex](QIODevice& device) {
                return writeLinksFile(device, *list, lastIndex);
            });
        });
    };
}

platform::DataFileWrite linksFileWriteAsItStands(const QString& path)
{
    return linksFileWrite(path, std::make_shared<const LinkArray>(Global_LinkArray()));
}

platform::DataFileWrite savedLinksFileWrite(const QString& path)
{
    // Taken first: a links file left waiting is read now, and the last good copy its read leaves
    // is made before the file is written.
    const LinkArray& list = Global_LinkArray();
    return linksFileWrite(path, s_savedList ? s_savedList : std::make_shared<const LinkArray>(list));
}

bool Save_Links(const QString& path, bool tellFailure)
{
    // The list as it stands: the links editor commits what was typed into it before the exit.
    return platform::saveNow(linksFileWriteAsItStands(path), path, QLatin1String(kSaveLinksError),
                             tellFailure);
}

QString systemTextEditor()
{
    static const char* const editors[] = {"gedit", "gnome-text-editor", "kate", "mousepad", "xed", "pluma"};
    for (const char* name : editors) {
        QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    // None of them is installed: the program the desktop opens text files with.
    const QString command = DesktopApps::defaultCommandFor(QStringLiteral("text/plain"));
    if (!command.isEmpty())
        return command;
    // Nothing at all: the first one's bare name, found in the search path once it is installed
    // (until then a click says that it could not be opened).
    return QString::fromLatin1(editors[0]);
}

void Load_Default_Links()
{
    // Always from a fresh list of start-up size, so the seven entries end at an empty entry 7
    // whatever a failed read or an earlier list left behind.
    LinkArray& list = Global_LinkArray();
    list.assign(101, LinkRecord{});
    list[0] = entry("0" + MakerSite, MakerName, MakerName + QStringLiteral(", the home of Tolvane"));
    list[1] =
        entry("0" + systemTextEditor(), QStringLiteral("NotePad"), QStringLiteral("The classic NotePad"), 1);
    list[2] =
        entry(QStringLiteral("0-"), QStringLiteral("-------------"), QStringLiteral("Separator Example"));
    list[3] =
        entry("0" + DownloadPage, QStringLiteral("Rate Tolvane at Example Downloads"),
              QStringLiteral("Do you like Tolvane? Please take a minute to rate it at Example Downloads"));
    list[4] = entry("0" + ExampleSite, QStringLiteral("example.org"),
                    QStringLiteral("The best example on the net"));
    list[5] = entry(QStringLiteral("@0Category"), QStringLiteral("Example Category"), QString());
    list[6] = entry("1" + BrowserSite, QStringLiteral("Example Browser"),
                    QStringLiteral("Browse the web with the Example Browser"));
}

void Build_SystemLinks()
{
    Global_SystemLinks.assign(21, LinkRecord{});
    auto same = [](const QString& url, const QString& title) { return entry(url, title, title); };
    Global_SystemLinks[0] = entry(QStringLiteral("@0Category"), QStringLiteral("Tolvane"),
                                  QStringLiteral("-------- Las categorias no tienen descripciones"));
    Global_SystemLinks[1] = same(QStringLiteral("1help:contents"), QStringLiteral("View Help"));
    Global_SystemLinks[2] = same("1" + MakerSite, MakerName);
    Global_SystemLinks[3] = same(QStringLiteral("1help:about"), QStringLiteral("About Tolvane"));
    Global_SystemLinks[4] = entry(QStringLiteral("1-"), QString(), QStringLiteral("Separator"));
    Global_SystemLinks[5] = same(QStringLiteral("1config:Reminder_Edit"), QStringLiteral("View Reminders"));
    Global_SystemLinks[6] = same(QStringLiteral("1config:Notes_Editor"), QStringLiteral("View Notes"));
    Global_SystemLinks[7] =
        same(QStringLiteral("1config:Links_Edit"), QStringLiteral("'My Links' menu setup"));
    Global_SystemLinks[8] = entry(QStringLiteral("1-"), QString(), QStringLiteral("Separator"));
    Global_SystemLinks[9] = same(QStringLiteral("1config:Program_Setup"), QStringLiteral("Program Setup"));
    Global_SystemLinks[10] = same(QStringLiteral("1config:Setup_Wizard"), QStringLiteral("Setup wizard"));
}

void resetLinkGlobals()
{
    s_linkList.assign(101, LinkRecord{});
    s_savedList.reset();
    s_loadedList.reset();
    Global_SystemLinks.assign(21, LinkRecord{});
    s_failedLoad.clear();
}

void loadLinksAtStartup(const QString& userDataPath, platform::StartupBackup backup, LinksFileRead* read)
{
    const QString path = platform::joinPath(userDataPath, QLatin1String(kLinksFileName));
    s_failedLoad.clear();
    s_loadedList.reset();
    if (!QFileInfo(path).isFile()) {
        Load_Default_Links();
        return;
    }
    LinksFileRead own;
    if (!read) {
        own = readLinksFile(path);
        read = &own;
    }
    const platform::LoadFindings found = read->found;
    const qint32 result = installLinks(std::move(*read));
    if (result == 0 && !found.bytesAfterRecords) {
        const LinkArray& list = Global_LinkArray();
        s_loadedList = std::make_shared<const LinkArray>(list.begin(), list.begin() + linkListEnd(list));
        s_failedLoad.loadedWell(path, backup); // "links.bak"
        return;
    }
    // The exit save writes the built-in list, or only the counted links, over this file; keep
    // what the user had. The list is in place before the message: an exit while it is open
    // writes the built-in list.
    const QString kept = s_failedLoad.failedToLoad(path, found);
    if (result != 0)
        Load_Default_Links();
    platform::services().dialogs->noticeBox(
        platform::failedLoadMessage(QStringLiteral("Error loading links"), result,
                                    QStringLiteral("the example links"), kept),
        platform::vbCritical + platform::vbOKOnly);
}

bool linksLoadedAsStored()
{
    return s_failedLoad.lastLoadWasGood();
}

} // namespace Module1
