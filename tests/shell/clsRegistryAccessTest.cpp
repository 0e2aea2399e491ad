/*
 * Drives the registry access class against the fake registry in TestServices, covering root names,
 * typed reads and writes, deletion, listing, hex conversion, .reg export and import, and the
 * start-at-login key. Tests act through reg and look at the result through ts.registry, or store
 * raw bytes there and read them through reg, so that a writer and a reader with the same mistake
 * cannot hide it. Creating, writing and deleting report 0 for failure; listing reports a count, or
 * -1 when the key cannot be opened. Table-driven suites build on the same fixture, so a row starts
 * from a registry of its own.
 */
#include "shell/clsRegistryAccess.h"

#include "TempEnv.h"
#include "TestServices.h"
#include "platform/SafeFile.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using platform::RegistryValue;
using testsupport::TestServices;

namespace {

// store() and stored() spell this same key as a hive and a subkey, so the spellings have to change
// together.
const QString kKey = QStringLiteral("HKCU\\Software\\Tolvane");
// Values under this path do not simply land in the fake HKLM: the "Tolvane" value is kept by the
// fake autostart service.
const QString kRun = QStringLiteral("HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");

// Takes ints because a braced 0xFF does not fit a signed char and would be refused as narrowing;
// the cast keeps the low eight bits.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(static_cast<char>(b));
    return out;
}

class RegistryAccessTest : public ::testing::Test
{
protected:
    // Adds the hives the path table needs besides HKCU and HKLM, which the tests use without
    // adding them.
    RegistryAccessTest()
    {
        for (const char* hive : {"HKCR", "HKUS", "HKPD", "HKDD", "HKCC"})
            ts.registry.addHive(QLatin1String(hive));
    }

    // Puts a raw value into HKCU\Software\Tolvane.
    void store(const QString& name, quint32 type, const QByteArray& data)
    {
        // The key is made first so that store() can be a test's first call. On later calls the key
        // is already there and its values stay, which lets a test store several in a row.
        ts.registry.createKey(QStringLiteral("HKCU"), QStringLiteral("Software\\Tolvane"));
        ts.registry.setValue(QStringLiteral("HKCU"), QStringLiteral("Software\\Tolvane"), {name, type, data});
    }
    // Goes past reg to the fake registry, so the answer holds the raw type and bytes, a closing
    // NUL included, and no default can stand in for a missing value.
    std::optional<RegistryValue> stored(const QString& name,
                                        const QString& key = QStringLiteral("Software\\Tolvane"))
    {
        return ts.registry.value(QStringLiteral("HKCU"), key, name);
    }

    // Members are built in this order and destroyed in reverse, so the environment and the
    // services are there before reg and outlive it.
    testsupport::TempEnv env;
    TestServices ts;
    clsRegistryAccess reg;
};

// ---- paths ----

struct PathRow
{
    // Becomes the suffix of the test name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    const char* path;
    const char* hive; // "" when the path names no root
    // The subkey as the registry holds it, after any shortening of root names; empty when the path
    // is the root itself.
    const char* key;
};

class RegistryPathTest : public RegistryAccessTest, public ::testing::WithParamInterface<PathRow>
{};

// The hive column picks the branch. Rows with a root must reach exactly that hive and subkey; rows
// without one must fail in every call tried.
TEST_P(RegistryPathTest, AddressesTheKeyOfItsRootAndSubkey)
{
    const PathRow& row = GetParam();
    const QString path = QString::fromLatin1(row.path);
    const QString hive = QString::fromLatin1(row.hive);
    if (hive.isEmpty()) {
        // With no root, creating, writing and deleting give 0, and the reader hands back its
        // default, 9.
        EXPECT_EQ(reg.CreateKey(path), 0);
        EXPECT_FALSE(reg.KeyExists(path));
        EXPECT_EQ(reg.WriteDWORD(path, QStringLiteral("v"), 1), 0);
        EXPECT_EQ(reg.ReadDWORD(path, QStringLiteral("v"), 9), 9);
        // The lists start with an entry to show a difference between the two calls: a failed
        // EnumValues leaves names as it was, while a failed EnumKeys empties its list. A caller
        // has to look at the -1 before using names.
        QStringList names{QStringLiteral("kept")};
        QVariantList values{1};
        EXPECT_EQ(reg.EnumValues(path, names, values), -1);
        EXPECT_EQ(names, QStringList{QStringLiteral("kept")});
        QStringList keys{QStringLiteral("dropped")};
        EXPECT_EQ(reg.EnumKeys(path, keys), -1);
        EXPECT_TRUE(keys.isEmpty());
        EXPECT_EQ(reg.KillKey(path), 0);
        EXPECT_EQ(reg.KillValue(path, QStringLiteral("v")), 0);
        return;
    }
    EXPECT_NE(reg.CreateKey(path), 0);
    // Asked of the fake registry and not of reg.KeyExists, which would misread a wrongly parsed
    // path in the same way as CreateKey.
    EXPECT_TRUE(ts.registry.keyExists(hive, QString::fromLatin1(row.key)));
    EXPECT_NE(reg.WriteDWORD(path, QStringLiteral("v"), 42), 0);
    auto v = ts.registry.value(hive, QString::fromLatin1(row.key), QStringLiteral("v"));
    ASSERT_TRUE(v);
    // A DWORD is stored with its low byte first, so 42 becomes 2A 00 00 00.
    EXPECT_EQ(v->data, bytes({42, 0, 0, 0}));
}

// Root names match in any letter case. A first part longer than four letters that is followed by a
// subkey is judged by its first four, so "HKCUX\a" reaches key "a" in HKCU, but "HKCUX" alone is
// refused, as is the three-letter "HKC". Long root names are shortened anywhere in the path:
// "HKCU\Software\HKEY_USERS" addresses "Software\HKUS". Replacing the name at the front alone
// would break that row.
INSTANTIATE_TEST_SUITE_P(
    EveryRoot, RegistryPathTest,
    ::testing::Values(
        PathRow{"Short", "HKCU\\Software\\Tolvane", "HKCU", "Software\\Tolvane"},
        PathRow{"ShortLowerCase", "hkcu\\Software\\Tolvane", "HKCU", "Software\\Tolvane"},
        PathRow{"LongUser", "HKEY_CURRENT_USER\\Software\\Tolvane", "HKCU", "Software\\Tolvane"},
        PathRow{"LongUserLowerCase", "hkey_current_user\\Software\\Tolvane", "HKCU", "Software\\Tolvane"},
        PathRow{"LongMachine", "HKEY_LOCAL_MACHINE\\Software\\Tolvane", "HKLM", "Software\\Tolvane"},
        PathRow{"ShortMachine", "HKLM\\Software", "HKLM", "Software"},
        PathRow{"LongClasses", "HKEY_CLASSES_ROOT\\.txt", "HKCR", ".txt"},
        PathRow{"LongUsers", "HKEY_USERS\\Default", "HKUS", "Default"},
        PathRow{"LongPerformance", "HKEY_PERFORMANCE_DATA\\x", "HKPD", "x"},
        PathRow{"LongDynamic", "Hkey_Dyn_Data\\x", "HKDD", "x"},
        PathRow{"LongConfig", "HKEY_CURRENT_CONFIG\\x", "HKCC", "x"},
        PathRow{"ShortConfig", "hkcc\\x", "HKCC", "x"}, PathRow{"RootAlone", "HKCU", "HKCU", ""},
        PathRow{"LongRootAlone", "HKEY_LOCAL_MACHINE", "HKLM", ""},
        PathRow{"LongerFirstPartTakesItsFirstFour", "HKCUX\\a", "HKCU", "a"},
        PathRow{"LongNameInsideSubkeyIsShortened", "HKCU\\Software\\HKEY_USERS", "HKCU", "Software\\HKUS"},
        PathRow{"UnknownRoot", "HKXX\\a", "", ""}, PathRow{"ThreeLetterRoot", "HKC\\a", "", ""},
        PathRow{"UnknownRootAlone", "HKCUX", "", ""}, PathRow{"Empty", "", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- readers ----

struct ReadRow
{
    const char* name;
    std::optional<RegistryValue> value; // stored under kKey, or none
    // Packs the call under test in a function, so one table can cover readers with different
    // result types and defaults.
    std::function<QVariant(clsRegistryAccess&)> read;
    // QVariant compares strings by content, so a null and an empty QString count as equal here.
    QVariant expected;
};

class RegistryReadTest : public RegistryAccessTest, public ::testing::WithParamInterface<ReadRow>
{};

// The readers go by the bytes and not by the stored type: ReadDWORD takes the text "ab" with its
// NUL as 61 62 00, which is 0x6261, and ReadString accepts binary data. The default is for a
// missing value or for data too long for the reader; an empty value exists and gives 0 or an empty
// text.
TEST_P(RegistryReadTest, GivesTheValueOrTheDefault)
{
    const ReadRow& row = GetParam();
    // The key is created for every row, so the "Missing" rows test a missing value in an existing
    // key and not a missing key.
    ts.registry.createKey(QStringLiteral("HKCU"), QStringLiteral("Software\\Tolvane"));
    if (row.value)
        store(row.value->name, row.value->type, row.value->data);
    EXPECT_EQ(row.read(reg), row.expected);
}

// The name "v" is the one the reader helpers below ask for; with another name a row would get its
// default.
RegistryValue raw(quint32 type, const QByteArray& data)
{
    return RegistryValue{QStringLiteral("v"), type, data};
}

// The default is captured by value because the returned function is kept in the table and runs
// long after this call has ended.
auto dword(qint32 fallback)
{
    return [fallback](clsRegistryAccess& r) {
        return QVariant(r.ReadDWORD(kKey, QStringLiteral("v"), fallback));
    };
}
// Leaves the third argument out, which dword() cannot do; the row using it pins the built-in
// default to -1.
auto dwordNoDefault()
{
    return [](clsRegistryAccess& r) { return QVariant(r.ReadDWORD(kKey, QStringLiteral("v"))); };
}
// Captures the pointer and not the characters, so the text must live until the test runs. The
// table passes string literals, which do.
auto text(const char* fallback)
{
    return [fallback](clsRegistryAccess& r) {
        return QVariant(r.ReadString(kKey, QStringLiteral("v"), QString::fromUtf8(fallback)));
    };
}
// Same demand on the pointer as in text(), but the call goes to ReadBinary, which keeps NUL bytes
// in its result where ReadString ends without its closing NUL.
auto binary(const char* fallback)
{
    return [fallback](clsRegistryAccess& r) {
        return QVariant(r.ReadBinary(kKey, QStringLiteral("v"), QString::fromUtf8(fallback)));
    };
}

// Short data is filled up with zero high bytes: 34 12 reads as 0x1234. Five bytes do not fit a
// DWORD and give the default. The string limit is 255 bytes with the NUL counted: 254 letters and
// a NUL come back whole, 255 letters and a NUL are 256 bytes and give the default. Leading blanks
// go, trailing ones stay. A text without a NUL must not lose its last letter. Bytes that are not
// valid UTF-8 are read as Windows text, so the single byte E9 gives the same letter as C3 A9 does
// in a UTF-8 string.
INSTANTIATE_TEST_SUITE_P(
    TypesAndDefaults, RegistryReadTest,
    ::testing::Values(
        ReadRow{"DwordMissing", std::nullopt, dword(7), 7},
        ReadRow{"DwordMissingWithoutDefault", std::nullopt, dwordNoDefault(), -1},
        ReadRow{"DwordTrue", raw(platform::RegDword, bytes({0xFF, 0xFF, 0xFF, 0xFF})), dword(0), -1},
        ReadRow{"DwordOfTwoBinaryBytes", raw(platform::RegBinary, bytes({0x34, 0x12})), dword(7), 0x1234},
        ReadRow{"DwordOfFiveBinaryBytes", raw(platform::RegBinary, bytes({1, 2, 3, 4, 5})), dword(7), 7},
        ReadRow{"DwordOfAText", raw(platform::RegSz, QByteArray("ab\0", 3)), dword(7), 0x6261},
        ReadRow{"DwordOfEmptyValue", raw(platform::RegBinary, {}), dword(7), 0},
        ReadRow{"StringMissing", std::nullopt, text("none"), QStringLiteral("none")},
        ReadRow{"StringWithNul", raw(platform::RegSz, QByteArray("text\0", 5)), text("none"),
                QStringLiteral("text")},
        ReadRow{"StringLosesLeadingBlanksOnly", raw(platform::RegSz, QByteArray("  in  \0", 7)), text("none"),
                QStringLiteral("in  ")},
        ReadRow{"StringWithoutNulKeepsItsLastCharacter", raw(platform::RegSz, QByteArray("abc")),
                text("none"), QStringLiteral("abc")},
        ReadRow{"StringOfBinaryType", raw(platform::RegBinary, QByteArray("hello")), text("none"),
                QStringLiteral("hello")},
        ReadRow{"StringEmpty", raw(platform::RegSz, QByteArray("\0", 1)), text("none"), QString()},
        ReadRow{"StringOf255Bytes", raw(platform::RegSz, QByteArray(254, 'x') + QByteArray(1, '\0')),
                text("none"), QString(254, QLatin1Char('x'))},
        ReadRow{"StringOver255Bytes", raw(platform::RegSz, QByteArray(255, 'x') + QByteArray(1, '\0')),
                text("none"), QStringLiteral("none")},
        ReadRow{"StringUtf8", raw(platform::RegSz, QByteArray("d\xC3\xA9j\xC3\xA0\0", 7)), text("none"),
                QStringLiteral("d\u00e9j\u00e0")},
        ReadRow{"BinaryMissing", std::nullopt, binary("none"), QStringLiteral("none")},
        ReadRow{"BinaryEmptyIsNotTheDefault", raw(platform::RegBinary, {}), binary("none"), QString()},
        ReadRow{"BinaryText", raw(platform::RegBinary, QByteArray("dd/mm/yyyy")), binary("none"),
                QStringLiteral("dd/mm/yyyy")},
        ReadRow{"BinaryOfADword", raw(platform::RegDword, bytes({0x41, 0x42, 0, 0})), binary("none"),
                QString::fromLatin1("AB\0\0", 4)},
        ReadRow{"BinaryOfWindowsBytes", raw(platform::RegBinary, bytes({'c', 0xE9})), binary("none"),
                QStringLiteral("c\u00e9")}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- writers ----

TEST_F(RegistryAccessTest, WritersStoreTypedValues)
{
    EXPECT_NE(reg.WriteString(kKey, QStringLiteral("s"), QStringLiteral("abc")), 0);
    EXPECT_NE(reg.WriteDWORD(kKey, QStringLiteral("d"), -1), 0);
    EXPECT_NE(reg.WriteBinary(kKey, QStringLiteral("b"), QStringLiteral("d\u00e9")), 0);
    // Writing an empty text still makes a value, of zero bytes. That is why reading it back below
    // gives an empty text and not "none".
    EXPECT_NE(reg.WriteBinary(kKey, QStringLiteral("e"), QString()), 0);

    // WriteString adds a NUL, so "abc" takes four bytes; the length is passed because QByteArray
    // would otherwise stop at that NUL. WriteBinary adds none: its accented letter is just the two
    // UTF-8 bytes C3 A9.
    EXPECT_EQ(stored("s"), (RegistryValue{"s", platform::RegSz, QByteArray("abc\0", 4)}));
    EXPECT_EQ(stored("d"), (RegistryValue{"d", platform::RegDword, bytes({0xFF, 0xFF, 0xFF, 0xFF})}));
    EXPECT_EQ(stored("b"), (RegistryValue{"b", platform::RegBinary, QByteArray("d\xC3\xA9")}));
    EXPECT_EQ(stored("e"), (RegistryValue{"e", platform::RegBinary, QByteArray()}));

    // The stored NUL makes the text come back whole.
    EXPECT_EQ(reg.ReadString(kKey, QStringLiteral("s"), QStringLiteral("none")), QStringLiteral("abc"));
    EXPECT_EQ(reg.ReadBinary(kKey, QStringLiteral("b"), QStringLiteral("none")), QStringLiteral("d\u00e9"));
    EXPECT_EQ(reg.ReadBinary(kKey, QStringLiteral("e"), QStringLiteral("none")), QString());
    // Value names compare without regard to case.
    EXPECT_EQ(reg.ReadDWORD(kKey, QStringLiteral("D"), 0), -1);
    // "D" must overwrite "d". Four values are left, s, d, b and e; a fifth would mean that the
    // write had compared names by case.
    EXPECT_NE(reg.WriteDWORD(kKey, QStringLiteral("D"), 3), 0);
    EXPECT_EQ(ts.registry.values(QStringLiteral("HKCU"), QStringLiteral("Software\\Tolvane")).size(), 4);
}

// WriteString turns "@" into the empty name, while WriteDWORD stores a value really called "@".
// The two therefore live side by side with different types, and reading the default value takes
// the empty name.
TEST_F(RegistryAccessTest, AtNamesTheDefaultValueOnlyForWriteString)
{
    reg.WriteString(kKey, QStringLiteral("@"), QStringLiteral("default text"));
    reg.WriteDWORD(kKey, QStringLiteral("@"), 5);
    EXPECT_EQ(stored(QString())->type, platform::RegSz);
    EXPECT_EQ(reg.ReadString(kKey, QString(), QStringLiteral("none")), QStringLiteral("default text"));
    EXPECT_EQ(stored(QStringLiteral("@"))->type, platform::RegDword);
}

TEST_F(RegistryAccessTest, MissingKeyIsCreatedOnlyWhenAllowed)
{
    const QString deep = QStringLiteral("HKCU\\Software\\Tolvane\\A\\B");
    // With creation off, a write into a missing key has to fail and must leave no part of the path
    // behind. kKey is a parent of the key written to, so its absence shows that.
    reg.CreateKeyIfDoesntExists(false);
    EXPECT_EQ(reg.WriteDWORD(deep, QStringLiteral("v"), 1), 0);
    EXPECT_FALSE(reg.KeyExists(kKey));
    reg.CreateKeyIfDoesntExists(true);
    // The same call now succeeds and makes the missing parents on the way, Tolvane and A as well
    // as B.
    EXPECT_NE(reg.WriteDWORD(deep, QStringLiteral("v"), 1), 0);
    EXPECT_EQ(reg.ReadDWORD(deep, QStringLiteral("v"), 0), 1);
}

TEST_F(RegistryAccessTest, RefusedWriteReportsZeroAndChangesNothing)
{
    // Written before refusal starts, so there is an old value whose survival can be checked.
    reg.WriteDWORD(kKey, QStringLiteral("v"), 1);
    // Refuses changes but not reads, which the two checks at the end depend on.
    ts.registry.refuseWrites = true;
    EXPECT_EQ(reg.WriteDWORD(kKey, QStringLiteral("v"), 2), 0);
    EXPECT_EQ(reg.WriteString(kKey, QStringLiteral("s"), QStringLiteral("x")), 0);
    EXPECT_EQ(reg.CreateKey(QStringLiteral("HKCU\\Other")), 0);
    EXPECT_EQ(reg.ReadDWORD(kKey, QStringLiteral("v"), 0), 1);
    EXPECT_FALSE(reg.ValueExists(kKey, QStringLiteral("s")));
}

// ---- deleting and listing ----

TEST_F(RegistryAccessTest, KillKeyDeletesOnlyKeysWithoutSubkeys)
{
    // Creating the child also creates kKey above it, so no separate call is needed.
    reg.CreateKey(kKey + QStringLiteral("\\Child"));
    EXPECT_TRUE(reg.HaveSubkey(kKey));
    EXPECT_NE(reg.KillKey(kKey), 0); // the key opened, the deletion is refused
    // The result of KillKey is the same for a refused and a completed deletion, so only a look at
    // the key itself tells them apart.
    EXPECT_TRUE(reg.KeyExists(kKey + QStringLiteral("\\Child")));
    // Key names ignore case too: "child" removes "Child", after which the parent has no subkeys
    // and can go.
    EXPECT_NE(reg.KillKey(kKey + QStringLiteral("\\child")), 0);
    EXPECT_FALSE(reg.HaveSubkey(kKey));
    EXPECT_NE(reg.KillKey(kKey), 0);
    EXPECT_FALSE(reg.KeyExists(kKey));
    // The key is gone and can no longer be opened, which is the case that gives 0.
    EXPECT_EQ(reg.KillKey(kKey), 0);
}

TEST_F(RegistryAccessTest, KillValueAndValueExists)
{
    reg.WriteDWORD(kKey, QStringLiteral("v"), 1);
    EXPECT_TRUE(reg.ValueExists(kKey, QStringLiteral("V")));
    EXPECT_NE(reg.KillValue(kKey, QStringLiteral("v")), 0);
    EXPECT_FALSE(reg.ValueExists(kKey, QStringLiteral("v")));
    EXPECT_NE(reg.KillValue(kKey, QStringLiteral("v")), 0); // key opened: success
    // Zero means that the key could not be opened. A missing value in an existing key, as in the
    // call before, does not count as a failure.
    EXPECT_EQ(reg.KillValue(QStringLiteral("HKCU\\Missing"), QStringLiteral("v")), 0);
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("HKCU\\Missing"), QStringLiteral("v")));
}

TEST_F(RegistryAccessTest, EnumKeysListsSubkeys)
{
    reg.CreateKey(kKey + QStringLiteral("\\Beta"));
    reg.CreateKey(kKey + QStringLiteral("\\alpha"));
    QStringList keys;
    EXPECT_EQ(reg.EnumKeys(kKey, keys), 2);
    // The list is sorted by name without regard to case, not in order of creation: Beta was made
    // first, and a comparison by character code would also put the capital B ahead of a.
    EXPECT_EQ(keys, (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta")}));
    // Reuses the filled list to show that it is emptied for a key without subkeys. The result is
    // then 0, not the -1 of a path that cannot be opened.
    EXPECT_EQ(reg.EnumKeys(kKey + QStringLiteral("\\Beta"), keys), 0);
    EXPECT_TRUE(keys.isEmpty());
}

TEST_F(RegistryAccessTest, EnumValuesFiltersByType)
{
    reg.WriteString(kKey, QStringLiteral("one"), QStringLiteral("1"));
    reg.WriteDWORD(kKey, QStringLiteral("number"), -5);
    reg.WriteString(kKey, QStringLiteral("two"), QStringLiteral("2"));
    reg.WriteString(kKey, QStringLiteral("three"), QStringLiteral("3"));
    QStringList names;
    QVariantList values;
    // Type 1 is a string, so the DWORD is left out. The rest keep the order in which they were
    // written, unlike the sorted subkeys of EnumKeys: "two" stays ahead of "three".
    EXPECT_EQ(reg.EnumValues(kKey, names, values, 1), 3);
    EXPECT_EQ(names, (QStringList{"one", "two", "three"}));
    EXPECT_EQ(values, (QVariantList{"1", "2", "3"}));
    EXPECT_EQ(reg.EnumValues(kKey, names, values), 4);
    // Without a filter "number" takes its place as the second value written, and it arrives as a
    // signed integer.
    EXPECT_EQ(values[1], QVariant(-5));
    // Type 3 is binary, and the key has no such value. Both lists still hold the four entries of
    // the last call, so this also shows that they are cleared.
    EXPECT_EQ(reg.EnumValues(kKey, names, values, 3), 0);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(values.isEmpty());
}

TEST_F(RegistryAccessTest, EnumValuesShowsBinaryAsDigitPairsAndOtherTypesAsNull)
{
    // Shown as upper-case pairs with a blank between them and none in front, unlike StrToBin,
    // which starts with a blank.
    store(QStringLiteral("bin"), platform::RegBinary, bytes({0x0A, 0xFF, 0x41}));
    store(QStringLiteral("empty"), platform::RegBinary, {});
    // Type 2 is an expandable string. The length 7 is the six characters and the closing NUL.
    store(QStringLiteral("expand"), 2, QByteArray("%HOME%\0", 7));
    QStringList names;
    QVariantList values;
    EXPECT_EQ(reg.EnumValues(kKey, names, values), 3);
    EXPECT_EQ(values[0], QVariant(QStringLiteral("0A FF 41")));
    EXPECT_EQ(values[1], QVariant(QString()));
    // The value without a text form is still counted and fills its slot, so names and values keep
    // matching by index.
    EXPECT_FALSE(values[2].isValid());
}

TEST_F(RegistryAccessTest, EnumValuesOfMissingOrEmptyKey)
{
    // Starts with old entries to tell two outcomes apart: a missing key gives -1 and leaves both
    // lists alone, an existing key without values gives 0 and clears them.
    QStringList names{QStringLiteral("old")};
    QVariantList values{QStringLiteral("old")};
    EXPECT_EQ(reg.EnumValues(kKey, names, values), -1);
    EXPECT_EQ(names.size(), 1);
    EXPECT_EQ(values.size(), 1);
    reg.CreateKey(kKey);
    EXPECT_EQ(reg.EnumValues(kKey, names, values), 0);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(values.isEmpty());
}

// ---- converters ----

TEST_F(RegistryAccessTest, Converters)
{
    // Every pair gets a blank in front, the first one too. Letters go through UTF-8, so one
    // accented letter makes two pairs, and small codes are padded: a line feed is 0A.
    EXPECT_EQ(reg.StrToBin(QStringLiteral("abc")), QStringLiteral(" 61 62 63"));
    EXPECT_EQ(reg.StrToBin(QStringLiteral("\n")), QStringLiteral(" 0A"));
    EXPECT_EQ(reg.StrToBin(QString()), QString());
    EXPECT_EQ(reg.StrToBin(QStringLiteral("\u00e9")), QStringLiteral(" C3 A9"));

    struct Row
    {
        const char* in;
        QString out;
    };
    // Blanks are taken out before the digits are paired. A "00" pair vanishes from the text, but
    // "g1" leaves one character with code 0, so that result is not the same as an empty one.
    const Row rows[] = {
        {"61 00 62", QStringLiteral("ab")},    // zero bytes are dropped
        {" 61 62 63 ", QStringLiteral("abc")}, //
        {"616", QStringLiteral("a\x06")},      // one full pair (odd): the last digit counts
        {"61626", QStringLiteral("ab")},       // two full pairs (even): the last digit is dropped
        {"4g", QStringLiteral("\x04")},        // reading stops at the first non-digit
        {"g1", QString(QChar(0))},             // a pair that starts with no digit gives 0
        {"", QString()},                       //
        {"   ", QString()},                    //
        {"C3 A9", QStringLiteral("\u00e9")},   //
    };
    for (const Row& row : rows) {
        // BinToStr changes its argument, so each row passes a fresh named string and looks at it
        // afterwards.
        QString arg = QString::fromLatin1(row.in);
        EXPECT_EQ(reg.BinToStr(arg), row.out) << row.in;
        EXPECT_FALSE(arg.contains(QLatin1Char(' '))) << "BinToStr removes the caller's blanks: " << row.in;
    }

    // Digits of either case and blanks are accepted, and the count may be odd, as in "ABC". At
    // least one digit is needed, so blanks alone fail.
    EXPECT_TRUE(reg.isBinValid(QStringLiteral("0a ff")));
    EXPECT_TRUE(reg.isBinValid(QStringLiteral("ABC")));
    EXPECT_FALSE(reg.isBinValid(QStringLiteral("0x1")));
    EXPECT_FALSE(reg.isBinValid(QString()));
    EXPECT_FALSE(reg.isBinValid(QStringLiteral("   ")));
}

// ---- export and import ----

class RegistryFileTest : public RegistryAccessTest
{
protected:
    // Builds the path without creating the file; ExportToReg depends on that, as it refuses a file
    // that already exists.
    QString file(const char* name) const { return env.root() + QLatin1Char('/') + QLatin1String(name); }
    QString readText(const QString& path) const
    {
        // A file that cannot be read gives an empty text, so the export tests first assert that
        // the export succeeded.
        return QString::fromUtf8(platform::readWholeFile(path).value_or(QByteArray()));
    }
    void writeText(const QString& path, const QString& text)
    {
        platform::writeFileSafely(path, text.toUtf8());
    }

    // A key with every value type, a default value and a subkey.
    void fillKey()
    {
        // The export lists values in the order written here, so moving a line changes the text
        // expected in ExportWritesRegedit4.
        reg.WriteString(kKey, QStringLiteral("@"), QStringLiteral("the default"));
        reg.WriteString(kKey, QStringLiteral("Name"), QStringLiteral("  two words"));
        reg.WriteString(kKey, QStringLiteral("Empty"), QString());
        reg.WriteBinary(kKey, QStringLiteral("DateFormat"), QStringLiteral("dd/mm/yyyy"));
        // Stored raw because WriteBinary takes a text and writes it as UTF-8, in which the byte FF
        // cannot occur.
        store(QStringLiteral("Bytes"), platform::RegBinary, bytes({0x0A, 0x00, 0xFF}));
        reg.WriteBinary(kKey, QStringLiteral("None"), QString());
        reg.WriteDWORD(kKey, QStringLiteral("Global_Autohide_WaitTime"), 10000);
        reg.WriteDWORD(kKey, QStringLiteral("Negative"), -2);
        reg.WriteDWORD(kKey + QStringLiteral("\\Sub"), QStringLiteral("Inner"), 1);
    }
};

TEST_F(RegistryFileTest, ExportWritesRegedit4)
{
    fillKey();
    std::vector<QString> shown;
    // The root is given in its short lower-case form to show that the file and the callback get
    // the long name. The third argument asks for subkeys as well.
    ASSERT_EQ(reg.ExportToReg(QStringLiteral("hkcu\\Software\\Tolvane"), file("out.reg"), true,
                              [&](const QString& path) { shown.push_back(path); }),
              1);
    // DWORDs are written as eight upper-case digits: 10000 is 00002710 and -2 is FFFFFFFE. Binary
    // bytes are joined by commas without blanks, and an empty binary value keeps a bare "hex:".
    // "Name" has lost its two leading blanks. A blank line closes each key, the last one included.
    const QString expected = QStringLiteral("REGEDIT4\r\n"
                                            "\r\n"
                                            "[HKEY_CURRENT_USER\\Software\\Tolvane]\r\n"
                                            "@=\"the default\"\r\n"
                                            "\"Name\"=\"two words\"\r\n"
                                            "\"Empty\"=\"\"\r\n"
                                            "\"DateFormat\"=hex:64,64,2F,6D,6D,2F,79,79,79,79\r\n"
                                            "\"Bytes\"=hex:0A,00,FF\r\n"
                                            "\"None\"=hex:\r\n"
                                            "\"Global_Autohide_WaitTime\"=dword:00002710\r\n"
                                            "\"Negative\"=dword:FFFFFFFE\r\n"
                                            "\r\n"
                                            "[HKEY_CURRENT_USER\\Software\\Tolvane\\Sub]\r\n"
                                            "\"Inner\"=dword:00000001\r\n"
                                            "\r\n");
    EXPECT_EQ(readText(file("out.reg")), expected);
    EXPECT_EQ(shown, (std::vector<QString>{"HKEY_CURRENT_USER\\Software\\Tolvane",
                                           "HKEY_CURRENT_USER\\Software\\Tolvane\\Sub"}));
    // One pump for each key written, here the parent and Sub. The count is checked before the next
    // export can add to it.
    EXPECT_EQ(ts.eventPump.pumps, 2);

    ASSERT_EQ(reg.ExportToReg(kKey, file("flat.reg"), false), 1);
    EXPECT_FALSE(readText(file("flat.reg")).contains(QStringLiteral("Sub]")));

    // A key that does not exist still gets its key line.
    ASSERT_EQ(reg.ExportToReg(QStringLiteral("HKLM\\Missing"), file("missing.reg")), 1);
    EXPECT_EQ(readText(file("missing.reg")),
              QStringLiteral("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Missing]\r\n\r\n"));
}

TEST_F(RegistryFileTest, ExportRefusesAnExistingFile)
{
    fillKey();
    writeText(file("old.reg"), QStringLiteral("keep me"));
    EXPECT_EQ(reg.ExportToReg(kKey, file("old.reg")), 0);
    // The result 0 alone would not show whether the file had been cut or rewritten before the
    // refusal.
    EXPECT_EQ(readText(file("old.reg")), QStringLiteral("keep me"));
}

TEST_F(RegistryFileTest, ExportThenImportGivesBackEveryValue)
{
    fillKey();
    ASSERT_EQ(reg.ExportToReg(kKey, file("out.reg")), 1);
    // A picture of the whole hive, so the comparison at the end also notices keys or values that
    // should not be there.
    const QByteArray before = ts.registry.hiveText(QStringLiteral("HKCU"));

    // Sub has to go first, because KillKey does not delete a key that has subkeys.
    reg.KillKey(kKey + QStringLiteral("\\Sub"));
    reg.KillKey(kKey);
    ASSERT_FALSE(reg.KeyExists(kKey));
    // Creation is switched off to show that the import makes the deleted keys anyway. Asked after
    // the import, the setting answers true.
    reg.CreateKeyIfDoesntExists(false);
    ASSERT_EQ(reg.ImportFromReg(file("out.reg")), 1);
    EXPECT_TRUE(reg.CreateKeyIfDoesntExists());

    // "Name" lost its leading blanks on export, as ReadString gives it; the rest is exact,
    // zero bytes of binary values included.
    EXPECT_EQ(stored(QStringLiteral("Name"))->data, QByteArray("two words\0", 10));
    // Puts back the one expected loss, so that the whole hive must match the earlier picture.
    reg.WriteString(kKey, QStringLiteral("Name"), QStringLiteral("  two words"));
    EXPECT_EQ(ts.registry.hiveText(QStringLiteral("HKCU")), before);
}

TEST_F(RegistryFileTest, ImportAppliesDeletionsAndCutsData)
{
    // These three writes are what the file removes: a value by "=-", the default value by an empty
    // "@=", and a whole key by "[-...]".
    reg.WriteDWORD(kKey, QStringLiteral("Gone"), 1);
    reg.WriteString(kKey, QStringLiteral("@"), QStringLiteral("old default"));
    reg.WriteDWORD(QStringLiteral("HKCU\\Software\\Old"), QStringLiteral("v"), 1);
    // The signature is accepted in lower case. Blanks around a line are ignored, and comments and
    // lines without an equals sign are passed over without ending the import.
    writeText(file("in.reg"), QStringLiteral("regedit4\r\n"
                                             "\r\n"
                                             "[HKEY_CURRENT_USER\\Software\\Tolvane]\r\n"
                                             "; a comment\r\n"
                                             "\"Gone\"=-\r\n"
                                             "@=\r\n"
                                             "  \"Text\"=\"a=b\"  \r\n"
                                             "\"Quoted\"=\"say \"hi\"\"\r\n"
                                             "\"Flag\"=dword:FFFFFFFF\r\n"
                                             "\"Short\"=dword:1fzz\r\n"
                                             "\"Bin\"=HEX:61,00,62\r\n"
                                             "no equals sign\r\n"
                                             "[-HKEY_CURRENT_USER\\Software\\Old]\r\n"
                                             "\"NotRead\"=dword:00000001\r\n"));
    ASSERT_EQ(reg.ImportFromReg(file("in.reg")), 1);
    EXPECT_FALSE(reg.ValueExists(kKey, QStringLiteral("Gone")));
    EXPECT_FALSE(reg.ValueExists(kKey, QString()));
    // Data ends at the second equals sign, so "a=b" arrives as a. In the next check the inner
    // quotes are dropped along with the outer ones.
    EXPECT_EQ(reg.ReadString(kKey, QStringLiteral("Text"), QString()), QStringLiteral("a"));
    EXPECT_EQ(reg.ReadString(kKey, QStringLiteral("Quoted"), QString()), QStringLiteral("say hi"));
    EXPECT_EQ(reg.ReadDWORD(kKey, QStringLiteral("Flag"), 0), -1);
    // Hex digits are read up to the first other character, so 1fzz gives 0x1F and not an error.
    EXPECT_EQ(reg.ReadDWORD(kKey, QStringLiteral("Short"), 0), 0x1F);
    // The prefix "HEX:" works in upper case, and the zero byte survives, which it would not do
    // through BinToStr.
    EXPECT_EQ(stored(QStringLiteral("Bin"))->data, QByteArray("a\0b", 3));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("HKCU\\Software\\Old")));
    // Values listed after a deleted key are skipped; applying them would bring the key back.
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("HKCU\\Software\\Old"), QStringLiteral("NotRead")));
}

TEST_F(RegistryFileTest, ImportRefusesFilesThatAreNotRegedit4)
{
    // The version 5 file would set this value to 2, so an unchanged hive proves that nothing was
    // applied before the refusal.
    reg.WriteDWORD(kKey, QStringLiteral("v"), 1);
    const QByteArray before = ts.registry.hiveText(QStringLiteral("HKCU"));
    writeText(file("v5.reg"),
              QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Tolvane]\r\n\"v\"=dword:00000002\r\n"));
    writeText(file("empty.reg"), QString());
    // A different signature, an empty file and a missing file all end in the same result, 0.
    EXPECT_EQ(reg.ImportFromReg(file("v5.reg")), 0);
    EXPECT_EQ(reg.ImportFromReg(file("empty.reg")), 0);
    EXPECT_EQ(reg.ImportFromReg(file("missing.reg")), 0);
    EXPECT_EQ(ts.registry.hiveText(QStringLiteral("HKCU")), before);
}

// ---- the start-at-login value ----

TEST_F(RegistryAccessTest, RunValueLivesInTheAutostartEntry)
{
    // The key counts as existing although nothing created it, so listing it gives 0 values and not
    // -1.
    EXPECT_TRUE(reg.KeyExists(kRun));
    QStringList names;
    QVariantList values;
    EXPECT_EQ(reg.EnumValues(kRun, names, values, 1), 0);

    EXPECT_NE(reg.WriteString(kRun, QStringLiteral("Tolvane"), QStringLiteral("/opt/tolvane/bin/tolvane")),
              0);
    // The command goes to the autostart service. The check after it makes sure that no key appears
    // in the fake HKLM as a side effect.
    EXPECT_EQ(ts.autostart.entry, QStringLiteral("/opt/tolvane/bin/tolvane"));
    EXPECT_FALSE(ts.registry.keyExists(QStringLiteral("HKLM"), QStringLiteral("SOFTWARE\\Microsoft")));

    reg.WriteString(kRun, QStringLiteral("Other"), QStringLiteral("/usr/bin/other"));
    // The long root name and another letter case must reach the same special key. The list joins
    // the ordinary value with the autostart entry, giving 2.
    EXPECT_EQ(reg.EnumValues(
                  QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
                  names, values, 1),
              2);
    EXPECT_EQ(names, (QStringList{"Other", "Tolvane"}));
    EXPECT_EQ(values[1], QVariant(QStringLiteral("/opt/tolvane/bin/tolvane")));
    EXPECT_EQ(reg.ReadString(kRun, QStringLiteral("tolvane"), QString()),
              QStringLiteral("/opt/tolvane/bin/tolvane"));

    // The entry holds a command text, so a number is refused, and the entry is still there for the
    // deletion that follows.
    EXPECT_EQ(reg.WriteDWORD(kRun, QStringLiteral("Tolvane"), 1), 0);
    EXPECT_NE(reg.KillValue(kRun, QStringLiteral("Tolvane")), 0);
    // Deleting the value empties the autostart entry, while "Other" stays and is the one value
    // still listed.
    EXPECT_FALSE(ts.autostart.entry);
    EXPECT_EQ(reg.EnumValues(kRun, names, values, 1), 1);
    EXPECT_FALSE(reg.ValueExists(kRun, QStringLiteral("Tolvane")));

    // A refusal by the autostart service has to come back as 0, as a refused registry write does.
    ts.autostart.refuse = true;
    EXPECT_EQ(reg.WriteString(kRun, QStringLiteral("Tolvane"), QStringLiteral("/x")), 0);
}

} // namespace
