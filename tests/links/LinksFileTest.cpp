/*
 * Tests the links file from its bytes up to the start of the program. The writer is compared with
 * exact bytes, the reader gets round trips and damaged files, and the start-up step is checked for
 * the list, the message and the copy it leaves. Loading and saving work on the global list, which
 * is reset around each test, and files live in a temporary folder. A load returns 0, -1 for a file
 * it cannot read or -2 for a version it does not support, and a failed one must leave the list
 * alone. The last tests cover the built-in lists and the choice of text editor.
 */
#include "links/Module1_Links.h"

#include "FailDevice.h"
#include "ScriptFile.h"
#include "TempEnv.h"
#include "TestServices.h"
#include "platform/CommandLine.h"
#include "platform/Dialogs.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using Module1::Global_LinkArray;

// The test library finds this by the namespace of LinkRecord, so it has to stand outside the
// unnamed namespace below. The start size is cast to int because a quint8 would be printed as a
// character.
inline void PrintTo(const LinkRecord& r, std::ostream* os)
{
    *os << "{" << r.URL.toStdString() << " | " << r.LinkName.toStdString() << " | "
        << r.Description.toStdString() << " | " << int(r.StartSize) << " | " << r.LastVisited << "}";
}

namespace {

// Builds a record with the rarely needed fields defaulted, so that a row shows just the ones it is
// about.
LinkRecord link(const QString& url, const QString& name, const QString& description = {},
                quint8 startSize = 0, qint32 lastVisited = 0)
{
    return LinkRecord{url, name, description, startSize, lastVisited};
}

// The last index is passed separately and not taken from the list, so a test can also write one
// that does not match, such as -5 with no records.
QByteArray fileBytes(const LinkArray& list, qint32 lastIndex)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(Module1::writeLinksFile(buffer, list, lastIndex));
    return buffer.data();
}

class LinksFile : public ::testing::Test
{
protected:
    // Done here and not in a constructor because a failed ASSERT returns from its function, which
    // a constructor does not allow. When it fails, the test body is skipped.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Module1::resetLinkGlobals();
    }
    // The list is global and would otherwise reach the next test in the same process.
    void TearDown() override { Module1::resetLinkGlobals(); }

    QString path(const QString& name = QStringLiteral("links.dat")) const { return dir.filePath(name); }
    void write(const QByteArray& bytes, const QString& name = QStringLiteral("links.dat")) const
    {
        // In a helper a failed ASSERT leaves only the helper; the calling test goes on and is
        // still reported as failed.
        ASSERT_TRUE(platform::writeFileSafely(path(name), bytes));
    }
    QByteArray read(const QString& name = QStringLiteral("links.dat")) const
    {
        // A missing file gives a text of its own, so it cannot be mistaken for an empty one in a
        // comparison.
        return platform::readWholeFile(path(name)).value_or(QByteArray("<missing>"));
    }

    testsupport::TestServices services;
    QTemporaryDir dir;
};

TEST_F(LinksFile, EmptyListIsTheTwentyHeaderBytes)
{
    Module1::Save_Links(path());
    EXPECT_EQ(read(), QByteArray::fromHex("4c696e6b735361766546696c65"
                                          "303031"
                                          "ffffffff"));
    // 101 blank entries is what the reset leaves. An empty list has no last entry, so its last
    // index is -1.
    EXPECT_EQ(Global_LinkArray().size(), 101u) << "an empty list keeps the array";
    EXPECT_TRUE(services.dialogs.calls().isEmpty());

    EXPECT_EQ(Module1::Load_Links(path()), 0);
    // Loading an empty list succeeds but does not shrink the array to nothing.
    EXPECT_EQ(Global_LinkArray(), LinkArray(101));
}

TEST_F(LinksFile, OneSeparatorIsFortySixBytes)
{
    Global_LinkArray()[0] = link("0-", "-------------");
    Module1::Save_Links(path());
    const QByteArray expected = QByteArray::fromHex("4c696e6b735361766546696c65"
                                                    "303031"
                                                    "00000000"
                                                    "0200"
                                                    "302d"
                                                    "0d00"
                                                    "2d2d2d2d2d2d2d2d2d2d2d2d2d"
                                                    "0000"
                                                    "00"
                                                    "00000000");
    // 20 bytes of header, then 2 + 2 for the address, 2 + 13 for the name, 2 for the blank
    // description, 1 for the start size and 4 for the last visit.
    EXPECT_EQ(read().size(), 46);
    EXPECT_EQ(read(), expected);
    EXPECT_EQ(Global_LinkArray().size(), 101u) << "the save leaves the list as it was";
}

TEST_F(LinksFile, FieldsAreStoredInOrderWithByteLengths)
{
    // The last visit has four different bytes, so the check below also fixes their order: the
    // lowest comes first.
    LinkArray list{link("0é", "N", "", 2, 0x01020304)};
    // "0é" is three UTF-8 bytes; the length counts bytes, not characters.
    EXPECT_EQ(fileBytes(list, 0).mid(20), QByteArray::fromHex("0300"
                                                              "30c3a9"
                                                              "0100"
                                                              "4e"
                                                              "0000"
                                                              "02"
                                                              "04030201"));
}

// Besides the alphabets, the records cover a tab and a CR LF inside a text, a negative last visit
// and the largest one a qint32 can hold.
TEST_F(LinksFile, RoundTripKeepsEveryFieldAndNonAsciiText)
{
    const LinkArray list{
        link("0/home/åsa/Документы/plan.odt", "Plan för veckan", "Ünïcödé ✓ 日本語", 1, 7),
        link("0-", "-------------", "Separator Example"),
        link("@0Category", "Käse & Brot", "", 0, -5),
        link("1https://example.com/?q=ü", "€uro", "tab\there\r\nnext line", 5, 2147483647),
    };
    // Copied into the array of 101, so the blank entry behind the fourth record is the end marker.
    for (size_t i = 0; i < list.size(); ++i)
        Global_LinkArray()[i] = list[i];
    Module1::Save_Links(path());
    // Empties the list, so the comparison cannot pass on records left over from before the save.
    Module1::resetLinkGlobals();

    ASSERT_EQ(Module1::Load_Links(path()), 0);
    EXPECT_EQ(Global_LinkArray(), list) << "exactly last index + 1 entries, no end marker";
}

// Without a blank entry the last index is the array's upper bound, here 2. Stopping one short
// would lose "0c".
TEST_F(LinksFile, ArrayWithoutEndMarkerIsSavedUpToItsUpperBound)
{
    Global_LinkArray() = LinkArray{link("0a", "a"), link("0b", "b"), link("0c", "c")};
    Module1::Save_Links(path());
    ASSERT_EQ(Module1::Load_Links(path()), 0);
    ASSERT_EQ(Global_LinkArray().size(), 3u);
    EXPECT_EQ(Global_LinkArray()[2].URL, "0c");
}

TEST_F(LinksFile, EntriesBehindTheEndMarkerAreNotSaved)
{
    Global_LinkArray()[0] = link("0a", "a");
    // Entry 1 stays blank and ends the list, so this one lies behind the end.
    Global_LinkArray()[2] = link("0stale", "stale");
    Module1::Save_Links(path());
    EXPECT_EQ(Global_LinkArray()[2].URL, "0stale") << "the save leaves the list as it was";
    ASSERT_EQ(Module1::Load_Links(path()), 0);
    EXPECT_EQ(Global_LinkArray(), (LinkArray{link("0a", "a")}));
}

// A negative last index means no records, whichever value it has. The load reports success and
// leaves the array alone, as it does for an empty list.
TEST_F(LinksFile, NegativeLastIndexLoadsAndKeepsTheList)
{
    for (qint32 last : {-1, -5, std::numeric_limits<qint32>::min()}) {
        // Set up again for each value, so one that wiped the list could not hide behind the next.
        Global_LinkArray() = LinkArray(101);
        Global_LinkArray()[0] = link("0kept", "kept");
        const LinkArray before = Global_LinkArray();
        write(fileBytes({}, last));
        EXPECT_EQ(Module1::Load_Links(path()), 0) << last;
        EXPECT_EQ(Global_LinkArray(), before) << last;
    }
}

// The file does not say how its text is encoded. The round trip above shows UTF-8 coming back
// unchanged, so the reader has to decide by whether the bytes are valid UTF-8.
TEST_F(LinksFile, WindowsTextIsReadAsWindows1252)
{
    // "Caf\xe9" and "\x80" are not UTF-8: text written in the Windows-1252 code page.
    write(QByteArray::fromHex("4c696e6b735361766546696c65"
                              "303031"
                              "00000000"
                              "0500"
                              "30436166e9"
                              "0100"
                              "80"
                              "0000"
                              "00"
                              "00000000"));
    ASSERT_EQ(Module1::Load_Links(path()), 0);
    ASSERT_EQ(Global_LinkArray().size(), 1u);
    EXPECT_EQ(Global_LinkArray()[0].URL, QString::fromUtf8("0Café"));
    EXPECT_EQ(Global_LinkArray()[0].LinkName, QString::fromUtf8("€"));
}

TEST_F(LinksFile, TextsLongerThanTheLengthFieldAreCutAtACharacter)
{
    // 40000 two-byte characters that Windows-1252 lacks: 80000 bytes, past the 16-bit length.
    Global_LinkArray()[0] = link("0x", QString(40000, QChar(0x0101)));
    // A second record shows whether the length written fits the bytes written. If it did not, the
    // reader would start this record in the wrong place.
    Global_LinkArray()[1] = link("0after", "after");
    Module1::Save_Links(path());
    ASSERT_EQ(Module1::Load_Links(path()), 0);
    ASSERT_EQ(Global_LinkArray().size(), 2u);
    // 65535 bytes hold 32767 characters of two bytes; the odd byte left over is not filled with
    // half a character.
    EXPECT_EQ(Global_LinkArray()[0].LinkName, QString(32767, QChar(0x0101)));
    EXPECT_EQ(Global_LinkArray()[1].URL, "0after") << "the records behind it are still whole";

    // Up to 65535 bytes the length field holds the text (more than a signed 16-bit count).
    Global_LinkArray() = LinkArray(101);
    // The load above left an array of just two entries, so the test starts again from a blank one
    // of the usual size.
    Global_LinkArray()[0] = link("0x", QString(65535, 'a'));
    Module1::Save_Links(path());
    ASSERT_EQ(Module1::Load_Links(path()), 0);
    // Read as a signed 16-bit number this length would be -1.
    EXPECT_EQ(Global_LinkArray()[0].LinkName.size(), 65535);
}

// A file's bytes and the code the load must return for them: -2 for an intact tag with another
// version, -1 for other damage.
struct DamagedFile
{
    const char* name;
    QByteArray bytes;
    qint32 result;
};

// Two complete records. The damaged files are made from it with one change each, so a rejection
// can be traced to that change.
QByteArray goodFile()
{
    return fileBytes({link("0https://example.com/", "Example", "desc", 1, 3), link("0-", "-------------")},
                     1);
}

std::vector<DamagedFile> damagedFiles()
{
    const QByteArray good = goodFile();
    QByteArray textPastEnd = good;
    // The length takes offsets 20 and 21, low byte first, so changing the second makes the text
    // reach far past the end of the file.
    textPastEnd[21] = char(0x7f); // URL length of the first record: 0x7f16 bytes
    QByteArray hugeCount = good;
    // The last index is at offset 16. This is the largest a qint32 can hold, so adding 1 to it in
    // 32 bits would overflow, and making room for that many records up front could exhaust the
    // memory.
    hugeCount.replace(16, 4, QByteArray::fromHex("ffffff7f"));
    QByteArray moreThanThere = good;
    // A last index of 2 promises three records where two follow.
    moreThanThere.replace(16, 4, QByteArray::fromHex("02000000"));
    // The offsets cut the file inside each part: the tag takes 13 bytes, the version 3 and the
    // last index 4. Cut at 15, the version is incomplete and gives -1, not -2. Cut at 30, the
    // first address has 8 of its bytes.
    return {
        {"empty", {}, -1},
        {"short_tag", "LinksSave", -1},
        {"tag_in_other_case", QByteArray(good).replace(0, 13, "linkssavefile"), -1},
        {"other_tag", QByteArray(good).replace(0, 13, "NotesSaveFile"), -1},
        {"unsupported_version", QByteArray(good).replace(13, 3, "002"), -2},
        {"version_cut_short", good.left(15), -1},
        {"no_last_index", good.left(16), -1},
        {"last_index_cut_short", good.left(18), -1},
        {"truncated_in_a_text", good.left(30), -1},
        {"truncated_before_last_visited", good.left(good.size() - 2), -1},
        {"text_length_past_the_end", textPastEnd, -1},
        {"huge_count", hugeCount, -1},
        {"more_records_announced_than_there", moreThanThere, -1},
    };
}

TEST_F(LinksFile, DamagedFilesAreRejectedAndLeaveTheListAsItWas)
{
    // The list must hold something of its own, or a load that cleared it would go unnoticed.
    Global_LinkArray()[0] = link("0mine", "mine");
    const LinkArray before = Global_LinkArray();
    for (const DamagedFile& f : damagedFiles()) {
        write(f.bytes);
        EXPECT_EQ(Module1::Load_Links(path()), f.result) << f.name;
        // The good first record of a truncated file must not show up either: the list is replaced
        // as a whole or not at all.
        EXPECT_EQ(Global_LinkArray(), before) << f.name;
    }
    // A missing file gets the same code as an unreadable one, so a caller that treats them
    // differently has to check for the file itself.
    EXPECT_EQ(Module1::Load_Links(path("missing.dat")), -1);
    EXPECT_EQ(Global_LinkArray(), before);
}

TEST_F(LinksFile, FailedSaveIsReported)
{
    Global_LinkArray()[0] = link("0a", "a");
    // A plain file stands where the path needs a folder. Unlike missing permissions, this also
    // stops a save run by root.
    ASSERT_TRUE(platform::writeFileSafely(path("a file"), QByteArray("x")));
    Module1::Save_Links(path("a file/links.dat"));
    ASSERT_EQ(services.dialogs.calls().size(), 1);
    EXPECT_EQ(services.dialogs.calls()[0].prompt,
              "Error saving links\r\n" + path("a file/links.dat") + ":\r\nNot a directory");
    EXPECT_EQ(services.dialogs.calls()[0].style, platform::vbCritical + platform::vbOKOnly);
}

TEST_F(LinksFile, WriterReportsAFailedWriteAtAnyPoint)
{
    const LinkArray list{link("0a", "a", "d"), link("0-", "-------------")};
    const qint64 full = fileBytes(list, 1).size();
    // Each limit lets the device take one byte more before it fails, so the error falls into every
    // field once. A single write whose result is ignored would return true at some limit.
    for (qint64 limit = 0; limit < full; ++limit) {
        testsupport::FailDevice device(limit);
        EXPECT_FALSE(Module1::writeLinksFile(device, list, 1)) << limit;
    }
    // Room for exactly the whole file is enough; the writer must not ask for a byte more.
    testsupport::FailDevice device(full);
    EXPECT_TRUE(Module1::writeLinksFile(device, list, 1));
}

// The start-up step: which list the user gets, which message, and what is kept of a bad file.
TEST_F(LinksFile, StartUpLoadsTheFileOrFallsBackToTheBuiltInList)
{
    struct Row
    {
        const char* name;
        // No value means that the file does not exist, which is not the same as an empty file.
        std::optional<QByteArray> file;
        // "USER/" stands for the temporary folder, whose name is known only inside the loop.
        QString message;
        bool builtIn;
    };
    const QByteArray good = goodFile();
    const QString kInvalid = "Error loading links\r\nInvalid file: the example links are used.\r\nIts bytes "
                             "were kept as USER/links.dat.unreadable.";
    // A missing file is a normal first start and brings the example list without a message. The
    // same list after a damaged file comes with one.
    const std::vector<Row> rows{
        {"missing", std::nullopt, {}, true},
        {"good", good, {}, false},
        {"wrong_tag", QByteArray(good).replace(0, 5, "XXXXX"), kInvalid, true},
        {"truncated", good.left(good.size() - 1), kInvalid, true},
        {"newer_version", QByteArray(good).replace(13, 3, "002"),
         "Error loading links (file version not supported)\r\nThe example links are used.\r\nIts bytes "
         "were kept as USER/links.dat.unreadable.",
         true},
    };
    for (const Row& row : rows) {
        // A new folder for each row, so a copy kept for one row cannot satisfy the checks of the
        // next.
        QTemporaryDir user;
        Module1::resetLinkGlobals();
        services.dialogs.clear();
        const QString file = user.filePath("links.dat");
        if (row.file) {
            ASSERT_TRUE(platform::writeFileSafely(file, *row.file));
        }

        Module1::loadLinksAtStartup(user.path());

        if (row.message.isEmpty()) {
            EXPECT_TRUE(services.dialogs.calls().isEmpty()) << row.name;
        } else {
            // Stops here unless there is exactly one message, since the next line reads the first.
            ASSERT_EQ(services.dialogs.calls().size(), 1) << row.name;
            // Named with its folder.
            EXPECT_EQ(services.dialogs.calls()[0].prompt,
                      QString(row.message).replace("USER/", user.path() + "/"))
                << row.name;
            EXPECT_EQ(services.dialogs.calls()[0].style, platform::vbCritical) << row.name;
            // The file the exit save will replace is kept whole beside it.
            EXPECT_EQ(platform::readWholeFile(platform::asideName(file)), row.file) << row.name;
            EXPECT_EQ(platform::readWholeFile(file), row.file) << row.name;
        }
        // No copy may appear when there was no file or when it was read.
        if (!row.file || row.message.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(platform::asideName(file))) << row.name;
        }
        if (row.builtIn) {
            EXPECT_EQ(Global_LinkArray().size(), 101u) << row.name;
            // The position of the end marker, and so the number of entries: seven.
            EXPECT_EQ(Module1::linkListEnd(Global_LinkArray()), 7) << row.name;
            EXPECT_EQ(Global_LinkArray()[5].LinkName, "Example Category") << row.name;
        } else {
            // The array has exactly the file's two records and no blank entry behind them.
            ASSERT_EQ(Global_LinkArray().size(), 2u) << row.name;
            EXPECT_EQ(Global_LinkArray()[0].URL, "0https://example.com/") << row.name;
        }
    }
}

// Start-up cannot keep a copy of the damaged file, so the program remembers that its contents
// exist only once. The save has to refuse until a copy succeeds, or the example list would replace
// the user's data.
TEST_F(LinksFile, UnreadableFileIsNotReplacedBeforeACopyExists)
{
    const QByteArray damaged = goodFile().left(30);
    write(damaged);
    // Something in the way of the copy: the exit save must not replace the only one.
    ASSERT_TRUE(QDir(dir.path()).mkdir("links.dat.unreadable"));
    Module1::loadLinksAtStartup(dir.path());
    const QString noCopy = "Error loading links\r\nInvalid file: the example links are used.\r\nNo copy of "
                           "it could be kept, so it is not written over.";
    EXPECT_EQ(services.dialogs.prompts(), QStringList{noCopy});
    EXPECT_EQ(Module1::linkListEnd(Global_LinkArray()), 7);

    Module1::Save_Links(path());
    // The refused save has not touched a byte.
    EXPECT_EQ(read(), damaged);
    EXPECT_EQ(
        services.dialogs.prompts(),
        (QStringList{
            noCopy, "Error saving links\r\n" + path() +
                        ":\r\nIt could not be read at the start, and no copy of it could be "
                        "kept (links.dat.unreadable: File exists), so it is not written over.\r\nThe earlier "
                        "version of the file is kept."}));

    // Once the copy can be made, the save goes ahead.
    ASSERT_TRUE(QDir(dir.path()).rmdir("links.dat.unreadable"));
    // The save tries the copy again by itself; no second start is needed.
    Module1::Save_Links(path());
    EXPECT_EQ(read("links.dat.unreadable"), damaged);
    // Still the two earlier messages, so this save reported nothing.
    EXPECT_EQ(services.dialogs.calls().size(), 2);
    ASSERT_EQ(Module1::Load_Links(path()), 0);
    // The file now holds the example list, written without its spare entries.
    EXPECT_EQ(Global_LinkArray().size(), 7u);
}

TEST_F(LinksFile, BuiltInListHasSevenEntriesAndAnEndMarker)
{
    // Whatever the array held before: a short list just read, or a long one with no end marker.
    for (size_t size : {size_t(3), size_t(200)}) {
        // Filled to the last entry, so old records would show behind the seven new ones if the
        // array were only written over from the front.
        Global_LinkArray().assign(size, link("0old", "old"));
        Module1::Load_Default_Links();
        ASSERT_EQ(Global_LinkArray().size(), 101u);
        EXPECT_EQ(Module1::linkListEnd(Global_LinkArray()), 7);
        // Checks the rest of the array as well: the end marker alone would hide old entries behind
        // it.
        for (size_t i = 7; i < Global_LinkArray().size(); ++i)
            EXPECT_EQ(Global_LinkArray()[i], LinkRecord{}) << i;
    }
    const LinkArray& l = Global_LinkArray();
    EXPECT_EQ(l[0].URL, "0https://www.example.com/");
    EXPECT_EQ(l[0].LinkName, "Example Software");
    EXPECT_EQ(l[0].Description, "Example Software, the home of Tolvane");
    EXPECT_EQ(l[1].URL, "0" + Module1::systemTextEditor());
    EXPECT_EQ(l[1].LinkName, "NotePad");
    EXPECT_EQ(l[1].Description, "The classic NotePad");
    EXPECT_EQ(l[1].StartSize, 1);
    EXPECT_EQ(l[2], link("0-", "-------------", "Separator Example"));
    EXPECT_TRUE(l[3].URL.startsWith("0https://") && l[3].URL.contains("example.org"));
    EXPECT_TRUE(l[3].LinkName.startsWith("Rate Tolvane"));
    EXPECT_GT(l[3].Description.size(), l[3].LinkName.size());
    EXPECT_EQ(l[4], link("0https://www.example.org/", "example.org", "The best example on the net"));
    EXPECT_EQ(l[5], link("@0Category", "Example Category", ""));
    EXPECT_TRUE(l[6].URL.startsWith("1https://") && l[6].URL.contains("example.com"));
    EXPECT_FALSE(l[6].LinkName.isEmpty());
    EXPECT_FALSE(l[6].Description.isEmpty());
    // Entry 1 is left out because it is the one with a start size of 1.
    for (int i : {0, 2, 3, 4, 5, 6}) {
        EXPECT_EQ(l[i].StartSize, 0) << i;
        EXPECT_EQ(l[i].LastVisited, 0) << i;
    }
}

TEST_F(LinksFile, TextEditorIsTheFirstFoundInPath)
{
    // PATH belongs to the whole process, so it is put back at the end for the tests that follow.
    const QByteArray oldPath = qgetenv("PATH");
    QTemporaryDir first, second;
    auto makeProgram = [](const QTemporaryDir& d, const char* name) {
        QFile f(d.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // The search looks for programs that can be started; a file without the execute bit would
        // not count.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    makeProgram(first, "mousepad");
    makeProgram(second, "kate");
    makeProgram(second, "pluma");
    // The folder with mousepad comes first. A search that went folder by folder would return
    // mousepad here.
    qputenv("PATH", (first.path() + ":" + second.path()).toLocal8Bit());
    // kate comes before mousepad in the list, wherever it stands in PATH.
    EXPECT_EQ(Module1::systemTextEditor(), second.filePath("kate"));
    Module1::Load_Default_Links();
    EXPECT_EQ(Global_LinkArray()[1].URL, "0" + second.filePath("kate"));

    qputenv("PATH", first.path().toLocal8Bit());
    EXPECT_EQ(Module1::systemTextEditor(), first.filePath("mousepad"));
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    testsupport::TempEnv env;
    // Pointed at an empty folder, so that the desktop entries of the machine running the test
    // cannot supply an editor.
    env.set("XDG_DATA_DIRS", empty.path());
    env.set("XDG_CONFIG_DIRS", empty.path());
    // With nothing found the bare name is returned, without a folder.
    EXPECT_EQ(Module1::systemTextEditor(), "gedit") << "no path to a program that is not installed";
    qputenv("PATH", oldPath);
}

// With none of the editors of the list installed, the link starts the program the desktop opens
// text files with: the user's choice first, then the system's, then one that says it can.
TEST_F(LinksFile, WithoutAListedEditorTheDesktopsProgramForTextFilesIsStarted)
{
    const QByteArray oldPath = qgetenv("PATH");
    QTemporaryDir bin, system;
    testsupport::TempEnv env;
    // The blank and the quotes in the name show whether the path is quoted on its way into the
    // link.
    const QString program = bin.filePath("my \"editor\"");
    testsupport::writeScriptFile(program, true);
    testsupport::writeScriptFile(bin.filePath("writer"), true);
    qputenv("PATH", bin.path().toLocal8Bit());
    // Both point into the test's own folder, so the outcome does not depend on what is installed
    // on the machine.
    env.set("XDG_DATA_DIRS", system.path());
    env.set("XDG_CONFIG_DIRS", system.path() + "/etc");
    // Hides the fixture's method of the same name. This one takes a full path and creates the
    // folders above it.
    auto write = [](const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    const QString apps = system.path() + "/applications/";
    // "%U" stands for addresses to open. There are none, so it must be gone from the command.
    write(apps + "writer.desktop", "[Desktop Entry]\nName=Writer\nExec=writer --new-window %U\n");
    // Puts the quoting rules of a desktop entry to work: quotes escaped inside a quoted program,
    // "\s" for a blank, "%%" for a percent sign and a file placeholder to drop. The arguments left
    // are "-s", "1" and "100%".
    write(apps + "mine.desktop",
          "[Desktop Entry]\nExec=\"" + program.toUtf8().replace("\"", "\\\\\"") + "\" -s\\s1 100%% %F\n");
    // Names a program that is not there, so entries that lead to it have to be passed over.
    write(apps + "gone.desktop", "[Desktop Entry]\nExec=not-installed %f\n");
    write(apps + "mimeinfo.cache", "[MIME Cache]\ntext/plain=gone.desktop;writer.desktop;\n");

    // The result is a command line with quotes, so it is split before comparing; a plain text
    // comparison would depend on the style of quoting.
    const std::optional<QStringList> writer = CommandLine::split(Module1::systemTextEditor());
    ASSERT_TRUE(writer.has_value());
    EXPECT_EQ(*writer, QStringList({bin.filePath("writer"), "--new-window"})) << "one that says it can";

    // Added while the cache file stays in place, so this also shows that a default comes before a
    // program that merely says it can.
    write(apps + "defaults.list", "[Default Applications]\ntext/plain=mine.desktop\n");
    const std::optional<QStringList> mine = CommandLine::split(Module1::systemTextEditor());
    ASSERT_TRUE(mine.has_value());
    EXPECT_EQ(*mine, QStringList({program, "-s", "1", "100%"})) << "the system's choice";

    // Names "mine" as an added association and "writer" as a default, while the system's default
    // is still "mine". That "writer" wins shows both that the user's file comes first and that its
    // defaults come before its associations.
    write(env.configHome() + "/mimeapps.list", "[Added Associations]\ntext/plain=mine.desktop\n[Default "
                                               "Applications]\ntext/plain=gone.desktop;writer.desktop\n");
    EXPECT_EQ(CommandLine::split(Module1::systemTextEditor()),
              std::optional(QStringList({bin.filePath("writer"), "--new-window"})))
        << "the user's choice, the first one installed";

    Module1::Load_Default_Links();
    // The link holds the whole command with its arguments behind the depth digit, not just the
    // path of the program.
    EXPECT_EQ(Global_LinkArray()[1].URL, "0" + Module1::systemTextEditor());
    qputenv("PATH", oldPath);
}

TEST_F(LinksFile, SystemLinksAreTheProgramCategory)
{
    Module1::Build_SystemLinks();
    const LinkArray& s = Module1::Global_SystemLinks;
    // Eleven entries are filled; the other ten stay blank and end the list.
    ASSERT_EQ(s.size(), 21u);
    const LinkArray expected{
        link("@0Category", "Tolvane", "-------- Las categorias no tienen descripciones"),
        link("1help:contents", "View Help", "View Help"),
        link("1https://www.example.com/", "Example Software", "Example Software"),
        link("1help:about", "About Tolvane", "About Tolvane"),
        link("1-", "", "Separator"),
        link("1config:Reminder_Edit", "View Reminders", "View Reminders"),
        link("1config:Notes_Editor", "View Notes", "View Notes"),
        link("1config:Links_Edit", "'My Links' menu setup", "'My Links' menu setup"),
        link("1-", "", "Separator"),
        link("1config:Program_Setup", "Program Setup", "Program Setup"),
        link("1config:Setup_Wizard", "Setup wizard", "Setup wizard"),
    };
    // The header has depth 0, so the entries in it carry the digit 1, the separators included.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(s[i], expected[i]) << i;
    // Leftovers here would become part of the category, as a blank entry is what ends it.
    for (size_t i = expected.size(); i < s.size(); ++i)
        EXPECT_EQ(s[i], LinkRecord{}) << i;
}

} // namespace
