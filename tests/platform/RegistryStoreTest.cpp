/*
 * Checks the registry kept in text files, first the hive and its text form in memory, then the
 * store that loads one file for each hive and saves the changes. The store hands its writes to a
 * writer shared by the whole process, so a test must finish those writes before it looks at a file
 * or opens a second store to see what was saved. Loading is more lenient than parsing: the parser
 * refuses a text with any damage, while the store keeps what can be read and sets a copy of the
 * damaged file aside.
 */
#include "platform/FileRegistryStore.h"
#include "platform/RegistryHive.h"
#include "platform/SafeFile.h"
#include "platform/SettingsFiles.h"
#include "platform/Timer.h"

#include "TempEnv.h"
#include "TestServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::RegistryHive;
using platform::RegistryValue;

namespace {

// The root name that toText puts at the head of every key line and that fromText expects there.
const QString kUser = QStringLiteral("HKEY_CURRENT_USER");

// Takes ints so that values above 127, such as 0xFF, can be listed without a cast for each.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(static_cast<char>(b));
    return out;
}

// A hive with every kind of value the text form has to keep exactly.
RegistryHive everyKind()
{
    RegistryHive hive;
    RegistryHive::Key* key = hive.create(QStringLiteral("Software\\Tolvane"));
    RegistryHive::setValue(*key, {"Global_TopForm", platform::RegDword, bytes({0xFF, 0xFF, 0xFF, 0xFF})});
    RegistryHive::setValue(*key, {"DateFormat", platform::RegBinary, QByteArray("dd/mm/yyyy")});
    // The empty name is the key's default value. The size 8 counts the closing NUL, which
    // QByteArray would leave out if it measured the literal itself.
    RegistryHive::setValue(*key, {"", platform::RegSz, QByteArray("default\0", 8)});
    RegistryHive::setValue(*key,
                           {"quote \"and\" back\\slash", platform::RegSz, QByteArray("C:\\a \"b\"\0", 9)});
    RegistryHive::setValue(*key, {"unicode \u00e9", platform::RegSz, QByteArray("\xC3\xA9t\xC3\xA9\0", 6)});
    // From here to the latin1 value the data differ in ways plain quoted text would hide: no
    // closing NUL, a NUL inside, a line break, a byte that is not UTF-8. The round trip must keep
    // each difference.
    RegistryHive::setValue(*key, {"no NUL", platform::RegSz, QByteArray("abc")});
    RegistryHive::setValue(*key, {"inner NUL", platform::RegSz, QByteArray("a\0b\0", 4)});
    RegistryHive::setValue(*key, {"line break", platform::RegSz, QByteArray("a\r\nb\0", 5)});
    RegistryHive::setValue(*key, {"latin1", platform::RegSz, bytes({'c', 0xE9, 0})});
    // Two bytes under a type that normally has four: written as eight dword digits they would come
    // back as four bytes.
    RegistryHive::setValue(*key, {"short dword", platform::RegDword, bytes({1, 2})});
    RegistryHive::setValue(*key, {"empty binary", platform::RegBinary, {}});
    RegistryHive::setValue(*key, {"zeros", platform::RegBinary, bytes({0, 0, 0x41})});
    // This type and the one after it are given as bare numbers and must come back as the same
    // numbers.
    RegistryHive::setValue(*key, {"expand", 2, QByteArray("%HOME%\0", 7)});
    RegistryHive::setValue(*key, {"big type", 0x20000, bytes({1})});
    // A key without values or subkeys has nothing but its own line to keep it in the text.
    hive.create(QStringLiteral("Software\\Tolvane\\Empty Key"));
    RegistryHive::setValue(hive.root, {"at root", platform::RegDword, bytes({1, 0, 0, 0})});
    return hive;
}

// Compares names, values and subkeys in order, so a hive whose keys come back in another order
// fails too.
void expectSameKeys(const RegistryHive::Key& a, const RegistryHive::Key& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.values, b.values) << a.name.toStdString();
    // Must stop here on a mismatch, as the loop below indexes both lists by the size of the first.
    ASSERT_EQ(a.subkeys.size(), b.subkeys.size()) << a.name.toStdString();
    for (size_t i = 0; i < a.subkeys.size(); ++i)
        expectSameKeys(a.subkeys[i], b.subkeys[i]);
}

TEST(RegistryHiveTest, TextFormKeepsEveryValueExactly)
{
    const RegistryHive hive = everyKind();
    QString error;
    std::optional<RegistryHive> back = RegistryHive::fromText(hive.toText(kUser), kUser, &error);
    ASSERT_TRUE(back) << error.toStdString();
    expectSameKeys(hive.root, back->root);
}

// The dword bytes 10 27 00 00 are little-endian and appear as the number 00002710, while binary
// data keep their byte order. The text loses its closing NUL inside the quotes, and parent keys
// get lines of their own though they hold no values.
TEST(RegistryHiveTest, TextFormIsRegedit4)
{
    RegistryHive hive;
    RegistryHive::Key* key = hive.create(QStringLiteral("Software\\Tolvane"));
    RegistryHive::setValue(*key, {"Global_Autohide_WaitTime", platform::RegDword, bytes({0x10, 0x27, 0, 0})});
    RegistryHive::setValue(*key, {"DateFormat", platform::RegBinary, QByteArray("dd.mm.yy")});
    RegistryHive::setValue(*key, {"Text", platform::RegSz, QByteArray("x\0", 2)});
    EXPECT_EQ(hive.toText(kUser), QByteArray("REGEDIT4\r\n"
                                             "\r\n"
                                             "[HKEY_CURRENT_USER]\r\n"
                                             "\r\n"
                                             "[HKEY_CURRENT_USER\\Software]\r\n"
                                             "\r\n"
                                             "[HKEY_CURRENT_USER\\Software\\Tolvane]\r\n"
                                             "\"Global_Autohide_WaitTime\"=dword:00002710\r\n"
                                             "\"DateFormat\"=hex:64,64,2e,6d,6d,2e,79,79\r\n"
                                             "\"Text\"=\"x\"\r\n"
                                             "\r\n"));
}

// A hand-edited file may have bare line feeds, comments, indented lines, a root name or type word
// in other case, and a hex list that goes on after a backslash: the two lines of Bytes make one
// value of three bytes.
TEST(RegistryHiveTest, ReadsHandEditedFiles)
{
    std::optional<RegistryHive> hive = RegistryHive::fromText("REGEDIT4\n"
                                                              "; edited by hand\n"
                                                              "[hkey_current_user\\Software\\Tolvane]\n"
                                                              "  \"Bytes\"=hex:01,02,\\\n"
                                                              "    03\n"
                                                              "\"Flag\"=DWORD:FFFFFFFF\n",
                                                              kUser);
    ASSERT_TRUE(hive);
    const RegistryHive::Key* key = hive->find(QStringLiteral("software\\TOLVANE"));
    ASSERT_TRUE(key);
    EXPECT_EQ(RegistryHive::findValue(*key, QStringLiteral("bytes"))->data, bytes({1, 2, 3}));
    EXPECT_EQ(RegistryHive::findValue(*key, QStringLiteral("flag"))->type, platform::RegDword);
}

// Parsing is all or nothing: one bad line after a good header refuses the whole text, and each
// refusal must come with a reason.
TEST(RegistryHiveTest, RefusesDamagedText)
{
    struct Row
    {
        const char* name;
        QByteArray text;
    };
    // The rows cut short stand for files whose writing was broken off. A dword needs all eight
    // digits, so 00ff is refused rather than filled up with zeros.
    const Row rows[] = {
        {"empty", ""},
        {"other header", "Windows Registry Editor Version 5.00\r\n"},
        {"binary junk", QByteArray("\x01\x02\xFF\xFE", 4)},
        {"cut in a key line", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Soft"},
        {"cut in a value", "REGEDIT4\r\n[HKEY_CURRENT_USER]\r\n\"Global_TopF"},
        {"cut in a text", "REGEDIT4\r\n[HKEY_CURRENT_USER]\r\n\"a\"=\"unterminated\r\n"},
        {"short dword", "REGEDIT4\r\n[HKEY_CURRENT_USER]\r\n\"a\"=dword:00ff\r\n"},
        {"bad hex", "REGEDIT4\r\n[HKEY_CURRENT_USER]\r\n\"a\"=hex:0g\r\n"},
        {"value before a key", "REGEDIT4\r\n\"a\"=dword:00000001\r\n"},
        {"other hive", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n"},
        {"empty key name", "REGEDIT4\r\n[HKEY_CURRENT_USER\\\\x]\r\n"},
        {"stray line", "REGEDIT4\r\n[HKEY_CURRENT_USER]\r\nhello\r\n"},
        {"not UTF-8", "REGEDIT4\r\n[HKEY_CURRENT_USER]\r\n\"a\"=\"\xE9\"\r\n"},
    };
    for (const Row& row : rows) {
        QString error;
        EXPECT_FALSE(RegistryHive::fromText(row.text, kUser, &error)) << row.name;
        EXPECT_FALSE(error.isEmpty()) << row.name;
    }
}

TEST(RegistryHiveTest, KeyNamesCompareWithoutCaseAndKeepTheirSpelling)
{
    RegistryHive hive;
    ASSERT_TRUE(hive.create(QStringLiteral("Software\\Tolvane")));
    // Creating a key that exists under another spelling returns that same key, so the pointers are
    // equal, and the first spelling stays.
    EXPECT_EQ(hive.create(QStringLiteral("SOFTWARE\\tolvane")),
              hive.find(QStringLiteral("software\\Tolvane")));
    EXPECT_EQ(hive.root.subkeys.size(), 1u);
    EXPECT_EQ(hive.root.subkeys[0].name, QStringLiteral("Software"));
    // Two backslashes in a row would make a key with an empty name, and a line break would split
    // the key's line in the text form.
    EXPECT_FALSE(hive.create(QStringLiteral("a\\\\b")));
    EXPECT_FALSE(hive.create(QStringLiteral("line\nbreak")));
    // A key that still has subkeys is not removed. Once its only subkey could go the parent could
    // too, but an empty path means the root, which stays.
    EXPECT_FALSE(hive.remove(QStringLiteral("Software")));
    EXPECT_TRUE(hive.remove(QStringLiteral("software\\TOLVANE")));
    EXPECT_FALSE(hive.remove(QString()));
}

// ---- the hive files ----

class FileRegistryStoreTest : public ::testing::Test
{
protected:
    // Lies below the temporary environment's configuration folder, so the tests never touch the
    // user's own settings.
    QString folder() const { return env.configHome() + QStringLiteral("/tolvane"); }
    QString hkcu() const { return folder() + QStringLiteral("/hkcu.reg"); }
    // The writes handed to the settings files' writer, done.
    static void written() { platform::SettingsFiles::finishWrites(); }

    // GoogleTest builds the fixture anew for each test, so no hive file carries over from one to
    // the next.
    testsupport::TempEnv env;
};

TEST_F(FileRegistryStoreTest, ChangesReachBothHiveFiles)
{
    {
        // This store is gone before the writes are finished, so its changes must reach the files
        // without it.
        platform::FileRegistryStore store(folder());
        ASSERT_TRUE(store.createKey(QStringLiteral("HKCU"), QStringLiteral("Software\\Tolvane")));
        ASSERT_TRUE(store.setValue(QStringLiteral("HKCU"), QStringLiteral("Software\\Tolvane"),
                                   {"Global_CurID", platform::RegDword, bytes({1, 0, 0, 0})}));
        ASSERT_TRUE(store.createKey(QStringLiteral("HKLM"), QStringLiteral("Software\\Tolvane")));
        ASSERT_TRUE(store.setValue(QStringLiteral("HKLM"), QStringLiteral("Software\\Tolvane"),
                                   {"Global_MaxAccountID", platform::RegDword, bytes({2, 0, 0, 0})}));
        // Only the two hives that have files are accepted; any other root is refused.
        EXPECT_FALSE(store.createKey(QStringLiteral("HKCR"), QStringLiteral("x")));
    }
    written();
    for (const char* name : {"/hkcu.reg", "/hklm.reg"}) {
        struct stat st
        {};
        ASSERT_EQ(::stat(QFile::encodeName(folder() + QLatin1String(name)).constData(), &st), 0) << name;
        // Settings are readable and writable by their owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
    EXPECT_TRUE(platform::readWholeFile(hkcu())->contains("\"Global_CurID\"=dword:00000001"));

    // A new store has only the files to go by. The lookup in other case shows that names are still
    // compared without case after loading.
    platform::FileRegistryStore again(folder());
    EXPECT_TRUE(again.unreadableFiles().isEmpty());
    EXPECT_EQ(again
                  .value(QStringLiteral("hkcu"), QStringLiteral("SOFTWARE\\TOLVANE"),
                         QStringLiteral("global_curid"))
                  ->data,
              bytes({1, 0, 0, 0}));
    EXPECT_EQ(again
                  .value(QStringLiteral("HKLM"), QStringLiteral("Software\\Tolvane"),
                         QStringLiteral("Global_MaxAccountID"))
                  ->data,
              bytes({2, 0, 0, 0}));
}

TEST_F(FileRegistryStoreTest, DamagedHiveIsKeptAsideAndKeepsWhatCanBeRead)
{
    QDir().mkpath(folder());
    // The file breaks off inside a value's name, after a complete key line, so the key can be
    // saved and the value cannot.
    const QByteArray damaged("REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Tolvane]\r\n\"Global_TopF");
    ASSERT_TRUE(platform::writeFileSafely(hkcu(), damaged));

    platform::FileRegistryStore store(folder());
    EXPECT_EQ(store.unreadableFiles(), QStringList{hkcu()});
    EXPECT_EQ(store.damagedFiles(), QStringList{hkcu()});
    EXPECT_TRUE(store.keyExists(QStringLiteral("HKCU"), QStringLiteral("Software\\Tolvane")));
    EXPECT_TRUE(store.values(QStringLiteral("HKCU"), QStringLiteral("Software\\Tolvane")).isEmpty());
    // Loading alone makes the copy, before any change could replace the damaged file.
    EXPECT_EQ(platform::readWholeFile(hkcu() + QStringLiteral(".unreadable")), damaged);
    EXPECT_EQ(platform::readWholeFile(hkcu()), damaged); // untouched until the next change

    ASSERT_TRUE(store.createKey(QStringLiteral("HKCU"), QStringLiteral("Software\\Other")));
    written();
    // The change rewrote the hive from what was kept in memory, so it now loads without complaint,
    // while the copy still has the damaged bytes.
    EXPECT_TRUE(platform::FileRegistryStore(folder()).unreadableFiles().isEmpty());
    EXPECT_EQ(platform::readWholeFile(hkcu() + QStringLiteral(".unreadable")), damaged);
}

// One bad line costs only that line; a key deeper than the registry allows is refused with its
// values, and a hive of any depth the file could hold is written without recursion.
TEST_F(FileRegistryStoreTest, DamagedLinesAndDeepKeysAreSkipped)
{
    QDir().mkpath(folder());
    QByteArray text("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tolvane]\r\n"
                    "\"Global_CurID\"=dword:00000001\r\n"
                    "\"Global_TopForm\"=dword:zz\r\n"
                    "\"Global_Autohide_WaitTime\"=dword:00002710\r\n");
    QByteArray deep("[HKEY_CURRENT_USER");
    // A thousand levels is well past the 512 a key may have.
    for (int i = 0; i < 1000; ++i)
        deep += "\\k";
    text += deep + "]\r\n\"deep\"=dword:00000001\r\n";
    ASSERT_TRUE(platform::writeFileSafely(hkcu(), text));

    platform::FileRegistryStore store(folder());
    const QString key = QStringLiteral("Software\\Tolvane");
    EXPECT_EQ(store.damagedFiles(), QStringList{hkcu()});
    EXPECT_EQ(store.value(QStringLiteral("HKCU"), key, QStringLiteral("Global_CurID"))->data,
              bytes({1, 0, 0, 0}));
    EXPECT_FALSE(store.value(QStringLiteral("HKCU"), key, QStringLiteral("Global_TopForm")));
    EXPECT_TRUE(store.value(QStringLiteral("HKCU"), key, QStringLiteral("Global_Autohide_WaitTime")));
    // The refused key leaves none of its upper levels behind, not even the first.
    EXPECT_FALSE(store.keyExists(QStringLiteral("HKCU"), QStringLiteral("k")));

    // 512 levels are the most a key may have.
    QString path = QStringLiteral("k");
    // The path starts with one level and gains 511, which makes exactly 512; one more is refused
    // below.
    for (int i = 1; i < 512; ++i)
        path += QStringLiteral("\\k");
    EXPECT_TRUE(store.createKey(QStringLiteral("HKCU"), path));
    EXPECT_FALSE(store.createKey(QStringLiteral("HKCU"), path + QStringLiteral("\\k")));
    written();
    platform::FileRegistryStore again(folder());
    EXPECT_TRUE(again.damagedFiles().isEmpty());
    EXPECT_TRUE(again.keyExists(QStringLiteral("HKCU"), path));
}

// The settings of the exit reach each hive file in one write.
TEST_F(FileRegistryStoreTest, ABatchWritesEachHiveOnce)
{
    platform::FileRegistryStore store(folder());
    ASSERT_TRUE(store.createKey(QStringLiteral("HKCU"), QStringLiteral("Software")));
    // The key's own write must be done before the hook is set, or it would be counted with the
    // batch.
    written();
    QStringList replaced;
    platform::WriteHooks counting;
    counting.beforeSync = [&replaced](const QString& target) {
        replaced << QFileInfo(target).fileName();
        // Zero lets the write go on, so the hook only records which file is being replaced.
        return 0;
    };
    platform::setWriteHooks(counting);
    {
        platform::RegistryBatch batch(store);
        ASSERT_TRUE(
            store.setValue(QStringLiteral("HKCU"), QStringLiteral("Software"), {"a", platform::RegSz, "1"}));
        ASSERT_TRUE(
            store.setValue(QStringLiteral("HKCU"), QStringLiteral("Software"), {"b", platform::RegSz, "2"}));
        // Finishing the writes in the middle of the batch shows that none was queued, not merely
        // that one was still waiting.
        written();
        EXPECT_FALSE(platform::FileRegistryStore(folder()).value(
            QStringLiteral("HKCU"), QStringLiteral("Software"), QStringLiteral("a")))
            << "nothing written before the batch ends";
        // Ending the batch hands over the write; it still has to be finished before the files are
        // read.
        EXPECT_TRUE(batch.end());
    }
    written();
    // The hook refers to a local list, so it must be taken out before the test returns.
    platform::setWriteHooks({});
    // Two values changed but the file was replaced once, and the hive without changes was not
    // written at all.
    EXPECT_EQ(replaced, QStringList{"hkcu.reg"});
    platform::FileRegistryStore again(folder());
    EXPECT_TRUE(again.value(QStringLiteral("HKCU"), QStringLiteral("Software"), QStringLiteral("a")));
    EXPECT_TRUE(again.value(QStringLiteral("HKCU"), QStringLiteral("Software"), QStringLiteral("b")));
}

TEST_F(FileRegistryStoreTest, HiveThatCannotBeCopiedAsideIsNeverOverwritten)
{
    QDir().mkpath(folder());
    ASSERT_TRUE(platform::writeFileSafely(hkcu(), QByteArray("damaged")));
    QDir().mkpath(hkcu() + QStringLiteral(".unreadable")); // a folder stands where the copy would go

    platform::FileRegistryStore store(folder());
    EXPECT_EQ(store.unreadableFiles(), QStringList{hkcu()});
    // Saving would destroy the only copy of the damaged content, so the change is refused outright
    // and does not stay in memory either, unlike a change whose write fails.
    EXPECT_FALSE(store.createKey(QStringLiteral("HKCU"), QStringLiteral("Software")));
    EXPECT_FALSE(store.keyExists(QStringLiteral("HKCU"), QStringLiteral("Software")));
    EXPECT_EQ(platform::readWholeFile(hkcu()), QByteArray("damaged"));
    EXPECT_TRUE(store.createKey(QStringLiteral("HKLM"), QStringLiteral("Software"))); // the other hive works
}

// A write that fails keeps the change in memory, where it is in effect: the failure is said once,
// with the file and the system's reason, and the write is tried again quietly at the next change
// and every minute until it succeeds.
TEST_F(FileRegistryStoreTest, AFailedWriteKeepsTheChangeAndIsTriedAgainUntilItSucceeds)
{
    // Stands in for the program's services, so that the message about the failed write can be read
    // back from its dialogs.
    testsupport::TestServices ts;
    platform::FileRegistryStore store(folder());
    ASSERT_TRUE(store.createKey(QStringLiteral("HKCU"), QStringLiteral("Software")));
    written();
    // The safe-file writer cannot place its temporary file beside the hive.
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    // A plain file in the folder's place makes every path below it fail with the system's "Not a
    // directory", for any user.
    ASSERT_TRUE(platform::writeFileSafely(folder(), QByteArray("a file, not a folder")));

    // The change succeeds because it is made in memory; the write is done later and reports its
    // failure by itself.
    EXPECT_TRUE(
        store.setValue(QStringLiteral("HKCU"), QStringLiteral("Software"), {"v", platform::RegSz, "x"}));
    EXPECT_TRUE(store.value(QStringLiteral("HKCU"), QStringLiteral("Software"), QStringLiteral("v")));
    written();
    // The folder went with the hive: no earlier version is said to be kept.
    EXPECT_EQ(ts.dialogs.prompts(), QStringList{"Tolvane could not save your settings to " + hkcu() +
                                                ":\r\nNot a directory\r\nTolvane keeps trying to save it."});
    ASSERT_TRUE(platform::SettingsFiles::retryTimer()->isEnabled());
    // A second change during the failure counts as another try, and must neither bring a second
    // message nor be lost.
    ASSERT_TRUE(
        store.setValue(QStringLiteral("HKCU"), QStringLiteral("Software"), {"w", platform::RegSz, "y"}));
    // Fired by hand, so the test need not wait for the real interval.
    platform::SettingsFiles::retryTimer()->fire();
    written();
    EXPECT_EQ(ts.dialogs.prompts().size(), 1) << "the retries are quiet";

    // Only the obstacle is taken away. The folder is not put back, so the next try has to make it
    // before it can write the hive.
    ASSERT_TRUE(QFile::remove(folder()));
    platform::SettingsFiles::retryTimer()->fire();
    written();
    EXPECT_FALSE(platform::SettingsFiles::retryTimer()->isEnabled()) << "nothing left to try again";
    EXPECT_EQ(ts.dialogs.prompts().size(), 1);
    // Both changes made while nothing could be written are in the file, as the retry saves the
    // hive as it stands in memory.
    platform::FileRegistryStore again(folder());
    EXPECT_TRUE(again.value(QStringLiteral("HKCU"), QStringLiteral("Software"), QStringLiteral("v")));
    EXPECT_TRUE(again.value(QStringLiteral("HKCU"), QStringLiteral("Software"), QStringLiteral("w")));
}

} // namespace
