/*
 * Reads and writes registry values through paths such as "HKCU\Software\X", and exports or imports
 * whole keys as REGEDIT4 text. A public call first splits its path with ParseRegPath into a
 * Target, then asks openKey whether the key can be used, and then goes to the store through the
 * small helpers at the top. Those helpers divert one value, the program's Run entry, to the
 * desktop's autostart service, so the methods above them need not know about it. Writers meet in
 * writeValue, which creates a missing key when m_createKeyIfDoesntExists allows it. Export is
 * built on EnumValues and EnumKeys, and import on the public writers and deleters.
 */
#include "shell/clsRegistryAccess.h"

#include "platform/Geometry.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"
#include "platform/TrimSpaces.h"

#include <QFileInfo>

#include <array>
#include <optional>

using platform::RegistryValue;

namespace {

// One root in its two spellings. Paths are reduced to the short one before a store call, while
// exported files carry the long one.
struct RootName
{
    const char* longName;
    const char* shortName;
};

// In the order in which long names are shortened and short names are looked up.
constexpr std::array<RootName, 7> kRoots = {{
    {"HKEY_CURRENT_USER", "HKCU"},
    {"HKEY_LOCAL_MACHINE", "HKLM"},
    {"HKEY_CLASSES_ROOT", "HKCR"},
    {"HKEY_USERS", "HKUS"},
    {"HKEY_PERFORMANCE_DATA", "HKPD"},
    {"HKEY_DYN_DATA", "HKDD"},
    {"HKEY_CURRENT_CONFIG", "HKCC"},
}};

// The limit counts stored bytes, not characters, and includes the terminating NUL: a terminated
// string may hold 254 bytes of UTF-8, fewer characters if some take several bytes.
constexpr int kStringBufferBytes = 255;
const QLatin1String kRunKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
const QLatin1String kRunValue("Tolvane");

// A parsed path: the store's hive name ("" for no root) and the key below it.
struct Target
{
    // Either empty or exactly one of the short names in kRoots, in upper case, because
    // ParseRegPath returns nothing else. This is why isRunKey may compare it case-sensitively.
    QString hive;
    QString key;
};

platform::RegistryStore& store()
{
    return *platform::services().registry;
}

// The key is compared in any case, the hive exactly. Long root names match too, since ParseRegPath
// has already shortened them.
bool isRunKey(const Target& t)
{
    return t.hive == QLatin1String("HKLM") && t.key.compare(kRunKey, Qt::CaseInsensitive) == 0;
}

bool isRunValue(const Target& t, const QString& name)
{
    return isRunKey(t) && name.compare(kRunValue, Qt::CaseInsensitive) == 0;
}

// Tells whether the key can be used; nothing is held open and nothing needs closing. The Run key
// passes even when the store has no such key, because its autostart value lives elsewhere. An
// unknown root fails before the store is asked.
bool openKey(const Target& t)
{
    return !t.hive.isEmpty() && (isRunKey(t) || store().keyExists(t.hive, t.key));
}

QByteArray textWithNul(const QString& text)
{
    return platform::encodeText(text) + QByteArray(1, '\0');
}

// Takes off one NUL at most, and leaves data without one as it is.
QString textWithoutNul(const QByteArray& data)
{
    return platform::decodeText(data.endsWith('\0') ? data.left(data.size() - 1) : data);
}

// Presents the autostart command as if it were a stored REG_SZ, NUL included, so that ReadString
// and EnumValues handle it like any other value. Without a command the value counts as missing.
std::optional<RegistryValue> autostartValue()
{
    std::optional<QString> command = platform::services().autostart->command();
    if (!command)
        return std::nullopt;
    return RegistryValue{kRunValue, platform::RegSz, textWithNul(*command)};
}

std::optional<RegistryValue> queryValue(const Target& t, const QString& name)
{
    if (isRunValue(t, name))
        return autostartValue();
    return store().value(t.hive, t.key, name);
}

// Values as the store lists them, except in the Run key: there a stored entry with the program's
// own name is dropped and the autostart one appended, so the name cannot appear twice and agrees
// with what queryValue returns.
QList<RegistryValue> listValues(const Target& t)
{
    QList<RegistryValue> values = store().values(t.hive, t.key);
    if (isRunKey(t)) {
        values.removeIf([](const RegistryValue& v) { return isRunValue(Target{"HKLM", kRunKey}, v.name); });
        if (std::optional<RegistryValue> run = autostartValue())
            values.append(*run);
    }
    return values;
}

bool setValue(const Target& t, const RegistryValue& value)
{
    // This branch comes first so that the program's own entry never reaches the store. A value of
    // another type is refused, and the service gets the command without its NUL.
    if (isRunValue(t, value.name)) {
        // The autostart entry can only start a program path.
        return value.type == platform::RegSz &&
               platform::services().autostart->enable(textWithoutNul(value.data));
    }
    // openKey vouches for the Run key without asking the store, so the key may still have to be
    // made there before another program's value can go in.
    if (isRunKey(t) && !store().createKey(t.hive, t.key))
        return false;
    return store().setValue(t.hive, t.key, value);
}

bool deleteValue(const Target& t, const QString& name)
{
    if (isRunValue(t, name))
        return platform::services().autostart->disable();
    return store().deleteValue(t.hive, t.key, name);
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// The leading hexadecimal digits of `text` as a number; reading stops at the first other
// character ("" and "G1" give 0). Nothing when the number does not fit in 32 bits.
std::optional<quint32> leadingHex(const QString& text)
{
    quint64 n = 0;
    for (QChar c : text) {
        if (!isHexDigit(c))
            break;
        // The limit is tested after each digit, so n is at most 0xFFFFFFFF before the
        // multiplication and the 64-bit sum cannot overflow. Leading zeros do no harm, however
        // many there are.
        n = n * 16 + static_cast<quint64>(QString(c).toUInt(nullptr, 16));
        if (n > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return static_cast<quint32>(n);
}

// Digit pairs without blanks to bytes, cut from the left; of an odd count the last single
// digit counts as a pair only when the number of full pairs is odd (the count of pairs is half
// the digits, rounded half to even). "00" pairs are dropped when `dropZeroPairs` is set.
QByteArray pairsToBytes(const QString& digits, bool dropZeroPairs)
{
    QByteArray out;
    // Four digits give 2 pairs. Three give 1.5, rounded to 2, so "ABC" becomes AB and 0C; five
    // give 2.5, also rounded to 2, and the fifth digit is dropped.
    const int pairs = platform::roundHalfEven(digits.size() / 2.0);
    for (int i = 0; i < pairs; ++i) {
        const QString pair = digits.mid(2 * i, 2);
        if (dropZeroPairs && pair == QLatin1String("00"))
            continue;
        // Two digits are at most 0xFF, so leadingHex has a value here and the dereference holds. A
        // pair that starts with another character becomes a zero byte.
        out.append(static_cast<char>(*leadingHex(pair)));
    }
    return out;
}

// Puts a blank before every pair, the first included: bytes 0A FF give " 0A FF". Callers that want
// none in front trim the result.
QString hexPairs(const QByteArray& bytes)
{
    QString out;
    // The cast matters where char is signed: byte FF would otherwise be taken as -1 and print more
    // than two digits.
    for (char b : bytes)
        out += QStringLiteral(" %1").arg(static_cast<unsigned char>(b), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

// Replaces a short name wherever it occurs in the path, in any case. No long name contains a short
// one, so ExportKey can pass an already lengthened root through again without changing it.
QString withLongRootNames(QString path)
{
    for (const RootName& r : kRoots)
        path.replace(QLatin1String(r.shortName), QLatin1String(r.longName), Qt::CaseInsensitive);
    return path;
}

} // namespace

// Shortens long names first, so both spellings meet in one lookup: "hkey_local_machine\Software"
// becomes "HKLM\Software", giving root "HKLM" and subkey "Software". The subkey is filled in even
// when the root is unknown, so callers must test the returned root.
QString clsRegistryAccess::ParseRegPath(QString sPath, QString& subkey) const
{
    for (const RootName& r : kRoots)
        sPath.replace(QLatin1String(r.longName), QLatin1String(r.shortName), Qt::CaseInsensitive);
    QString root;
    const qsizetype sep = sPath.indexOf(QLatin1Char('\\'));
    if (sep >= 0) {
        // The short names all have four letters, so the first four characters are the candidate
        // root when a separator is present.
        root = sPath.left(4).toUpper();
        subkey = sPath.mid(sep + 1);
    } else {
        // Without a separator the whole path must be a root name, and the key is the root itself,
        // with an empty subkey.
        root = sPath.toUpper();
        subkey.clear();
    }
    for (const RootName& r : kRoots) {
        if (root == QLatin1String(r.shortName))
            return root;
    }
    return {};
}

int clsRegistryAccess::CreateKey(const QString& sPath)
{
    Target t;
    t.hive = ParseRegPath(sPath, t.key);
    if (t.hive.isEmpty())
        return 0;
    return store().createKey(t.hive, t.key) ? 1 : 0;
}

int clsRegistryAccess::KillKey(const QString& sPath)
{
    Target t;
    t.hive = ParseRegPath(sPath, t.key);
    if (!openKey(t))
        return 0;
    // The store's answer is not passed on: the result tells that the key was there, not that it
    // has gone. Call KeyExists afterwards to find out.
    store().deleteKey(t.hive, t.key);
    return 1;
}

bool clsRegistryAccess::KeyExists(const QString& sPath) const
{
    Target t;
    t.hive = ParseRegPath(sPath, t.key);
    return openKey(t);
}

int clsRegistryAccess::EnumKeys(const QString& sPath, QStringList& Key) const
{
    // Cleared before the key is tested, so on -1 the caller's list is empty. EnumValues differs:
    // it leaves its lists alone then.
    Key.clear();
    Target t;
    t.hive = ParseRegPath(sPath, t.key);
    if (!openKey(t))
        return -1;
    Key = store().subkeys(t.hive, t.key);
    return static_cast<int>(Key.size());
}

bool clsRegistryAccess::HaveSubkey(const QString& sPath) const
{
    Target t;
    t.hive = ParseRegPath(sPath, t.key);
    return openKey(t) && !store().subkeys(t.hive, t.key).isEmpty();
}

// The common end of the value writers. The outcome of CreateKey is not examined; the second
// openKey decides, and it also turns away paths with an unknown root.
int clsRegistryAccess::writeValue(const QString& sPath, const RegistryValue& value)
{
    if (!KeyExists(sPath)) {
        if (!m_createKeyIfDoesntExists)
            return 0;
        CreateKey(sPath);
    }
    Target t;
    t.hive = ParseRegPath(sPath, t.key);
    if (!openKey(t))
        return 0;
    return setValue(t, value) ? 1 : 0;
}

int clsRegistryAccess::WriteString(const QString& sPath, const QString& sName, const QString& sValue)
{
    // The default value has an empty name in the store. The translation from "@" is made here
    // alone, so the readers want an empty name for it.
    const QString name = sName == QLatin1String("@") ? QString() : sName;
    return writeValue(sPath, RegistryValue{name, platform::RegSz, textWithNul(sValue)});
}

QString clsRegistryAccess::ReadString(const QString& sPath, const QString& sName,
                                      const QString& sDefault) const
{
    Target t;
    t.hive = ParseRegPath(sPath, t.key);
    if (!openKey(t))
        return sDefault;
    std::optional<RegistryValue> v = queryValue(t, sName);
    // Too long a value is treated like a missing one; it is not cut to fit.
    if (!v || v->data.size() > kStringBufferBytes)
        return sDefault;
    QString text = platform::decodeText(v->data);
    qsizetype start = 0;
    // Blanks in front go in either case, so "  ab " with a NUL reads as "ab " and without one as
    // "ab".
    while (start < text.size() && text[start] == QLatin1Char(' '))
        ++start;
    text.remove(0, start);
    // Blanks before the terminating NUL belong to the text; without a NUL they cannot be told
    // from the reading buffer's padding.
    if (text.endsWith(QChar(0)))
        text.chop(1);
    else
        text = platform::trimSpaces(text);
    return text;
}

int clsRegistryAccess::WriteDWORD(const QString& sPath, const QString& sName, qint32 lValue)
{
    QByteArray data(4, '\0');
    // Lowest byte first: 258 is stored as 02 01 00 00. Going through the unsigned type keeps the
    // bit pattern of negative numbers, so -1 becomes FF FF FF FF.
    const auto u = static_cast<quint32>(lValue);
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return writeValue(sPath, RegistryValue{sName, platform::RegDword, data});
}

qint32 clsRegistryAccess::ReadDWORD(const QString& sPath, const QString& sName, qint32 lDefault) const
{
    Target t;
    t.hive = ParseRegPath(sPath, t.key);
    if (!openKey(t))
        return lDefault;
    std::optional<RegistryValue> v = queryValue(t, sName);
    if (!v || v->data.size() > 4)
        return lDefault;
    quint32 n = 0;
    // Runs from the last byte to the first, undoing the order WriteDWORD uses. Shorter data leaves
    // the high bytes zero: 02 01 reads as 258, and an empty value as 0 rather than lDefault.
    for (qsizetype i = v->data.size() - 1; i >= 0; --i)
        n = (n << 8) | static_cast<unsigned char>(v->data[i]);
    return static_cast<qint32>(n);
}

int clsRegistryAccess::WriteBinary(const QString& sPath, const QString& sName, const QString& sValue)
{
    // The bytes go in without a terminating NUL, unlike those of WriteString.
    return writeValue(sPath, RegistryValue{sName, platform::RegBinary, platform::encodeText(sValue)});
}

QString clsRegistryAccess::ReadBinary(const QString& sPath, const QString& sName,
                                      const QString& sDefault) const
{
    Target t;
    t.hive = ParseRegPath(sPath, t.key);
    if (!openKey(t))
        return sDefault;
    std::optional<RegistryValue> v = queryValue(t, sName);
    return v ? platform::decodeText(v->data) : sDefault;
}

int clsRegistryAccess::KillValue(const QString& sPath, const QString& sName)
{
    Target t;
    t.hive = ParseRegPath(sPath, t.key);
    if (!openKey(t))
        return 0;
    // The result of the deletion is ignored. For the program's Run value this switches autostart
    // off.
    deleteValue(t, sName);
    return 1;
}

bool clsRegistryAccess::ValueExists(const QString& sPath, const QString& sName) const
{
    Target t;
    t.hive = ParseRegPath(sPath, t.key);
    return openKey(t) && queryValue(t, sName).has_value();
}

// Builds two parallel lists: every value that passes the type filter adds one name and exactly one
// entry, whichever case it takes. A new case must keep to that, since callers index both lists
// together.
int clsRegistryAccess::EnumValues(const QString& sPath, QStringList& sName, QVariantList& sValue,
                                  qint32 OnlyType) const
{
    Target t;
    t.hive = ParseRegPath(sPath, t.key);
    if (!openKey(t))
        return -1;
    sName.clear();
    sValue.clear();
    for (const RegistryValue& v : listValues(t)) {
        if (OnlyType != -1 && static_cast<quint32>(OnlyType) != v.type)
            continue;
        const QString name = platform::trimSpaces(v.name);
        sName << name;
        switch (v.type) {
        case platform::RegSz:
            // Reads the value again by name, so the rules of ReadString apply: a string over 255
            // bytes is listed with an empty text, not left out.
            sValue << ReadString(sPath, name, QString());
            break;
        case platform::RegDword:
            sValue << ReadDWORD(sPath, name, 0);
            break;
        case platform::RegBinary:
            sValue << (v.data.isEmpty() ? QString() : platform::trimSpaces(hexPairs(v.data)));
            break;
        default:
            sValue << QVariant();
            break;
        }
    }
    return static_cast<int>(sName.size());
}

// Appends one key's section to `out`, then calls itself for the subkeys, so a parent always
// precedes its children. Values come grouped by type: default text, other strings, binary,
// numbers. Values of further types are not written.
bool clsRegistryAccess::ExportKey(QString sPath, QString& out, bool IncludeSubkeys,
                                  const std::function<void(const QString&)>& Output) const
{
    sPath = withLongRootNames(sPath);
    if (Output) {
        // Pending events get their turn once per key, and only when a caller follows the progress.
        platform::services().eventPump->processEvents();
        Output(sPath);
    }
    const QString quote = QStringLiteral("\"");
    const QString crlf = QStringLiteral("\r\n");
    out += QLatin1Char('[') + sPath + QLatin1Char(']') + crlf;
    // The unnamed value is written as "@=" here, which is why the string loop below skips empty
    // names.
    const QString defaultText = ReadString(sPath, QString(), QString());
    if (!defaultText.isEmpty())
        out += QStringLiteral("@=") + quote + defaultText + quote + crlf;
    QStringList names;
    QVariantList values;
    EnumValues(sPath, names, values, platform::RegSz);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!names[i].isEmpty())
            out += quote + names[i] + quote + QLatin1Char('=') + quote + values[i].toString() + quote + crlf;
    }
    // EnumValues replaces the contents of both lists, so they can serve all three passes. The
    // blanks between pairs become commas: "0A FF" is written as hex:0A,FF.
    EnumValues(sPath, names, values, platform::RegBinary);
    for (qsizetype i = 0; i < names.size(); ++i)
        out += quote + names[i] + quote + QStringLiteral("=hex:") +
               values[i].toString().replace(QLatin1Char(' '), QLatin1Char(',')) + crlf;
    // Always eight digits, so 10 is written as 0000000A; the unsigned cast makes -1 FFFFFFFF.
    EnumValues(sPath, names, values, platform::RegDword);
    for (qsizetype i = 0; i < names.size(); ++i)
        out += quote + names[i] + quote + QStringLiteral("=dword:") +
               QStringLiteral("%1")
                   .arg(static_cast<quint32>(values[i].toInt()), 8, 16, QLatin1Char('0'))
                   .toUpper() +
               crlf;
    out += crlf;
    if (IncludeSubkeys) {
        QStringList keys;
        EnumKeys(sPath, keys);
        for (const QString& key : keys) {
            if (!ExportKey(sPath + QLatin1Char('\\') + key, out, true, Output))
                return false;
        }
    }
    return true;
}

int clsRegistryAccess::ExportToReg(const QString& sPath, const QString& sRegFile, bool IncludeSubkeys,
                                   const std::function<void(const QString&)>& Output) const
{
    // The link test is needed as well because exists() follows links and is false for one whose
    // target is missing.
    if (QFileInfo::exists(sRegFile) || QFileInfo(sRegFile).isSymLink())
        return 0;
    // The whole text is gathered in memory and written at the end, so a refused export leaves no
    // partial file.
    QString out = QStringLiteral("REGEDIT4\r\n\r\n");
    if (!ExportKey(sPath, out, IncludeSubkeys, Output))
        return 0;
    return platform::writeFileSafely(sRegFile, platform::encodeText(out)) ? 1 : 0;
}

int clsRegistryAccess::ImportFromReg(const QString& sRegFile)
{
    // Set before the file is looked at, so it stays on even when the import returns 0. Values for
    // keys that do not exist yet depend on it.
    m_createKeyIfDoesntExists = true;
    if (!QFileInfo(sRegFile).isFile())
        return 0;
    std::optional<QByteArray> bytes = platform::readWholeFile(sRegFile);
    if (!bytes || bytes->isEmpty())
        return 0;
    QString text = platform::decodeText(*bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting at the line feed and dropping a carriage return accepts both kinds of line ending.
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // split() yields at least one element, so lines[0] exists even if only a byte order mark was
    // read. The signature may be in any case, but blanks around it are not accepted.
    if (lines[0].toUpper() != QLatin1String("REGEDIT4"))
        return 0;
    // Every line is looked at trimmed and without its double quotes.
    auto clean = [&lines](qsizetype i) { return lines[i].trimmed().remove(QLatin1Char('"')); };

    qsizetype i = 1;
    // The outer loop looks for key lines and the inner one applies the values below them. The
    // inner loop stops at the next "[" without stepping past it, so the outer loop reads that line
    // again as a key.
    while (i < lines.size()) {
        const QString keyLine = clean(i++);
        if (!keyLine.startsWith(QLatin1Char('[')))
            continue;
        // Drops the first and last character, the two brackets.
        const QString path = keyLine.mid(1, keyLine.size() - 2);
        if (path.startsWith(QLatin1Char('-'))) {
            KillKey(path.mid(1));
            continue; // the walk skips its value lines up to the next key line
        }
        for (; i < lines.size(); ++i) {
            const QString line = clean(i);
            if (line.startsWith(QLatin1Char('[')))
                break;
            // The test for "=" guarantees that pieces[1] below exists.
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || !line.contains(QLatin1Char('=')))
                continue;
            const QStringList pieces = line.split(QLatin1Char('='));
            const QString& name = pieces[0];
            const QString& data = pieces[1];
            if (data.trimmed() == QLatin1String("-")) {
                KillValue(path, name);
            } else if (data.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
                // "hex:0A,FF" leaves the digits 0AFF, stored as two bytes. Zero pairs are kept
                // here, as they are part of the data.
                QString digits = data.mid(4);
                digits.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
                writeValue(path, RegistryValue{name, platform::RegBinary, pairsToBytes(digits, false)});
            } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
                std::optional<quint32> n = leadingHex(platform::trimSpaces(data.mid(6)));
                // A number beyond 32 bits ends the import at once. What earlier lines changed
                // stays changed.
                if (!n)
                    return 0;
                WriteDWORD(path, name, static_cast<qint32>(*n));
            } else {
                WriteString(path, name, data);
                // For an empty default the write still creates a missing key; the value itself is
                // then taken out again.
                if (name == QLatin1String("@") && data.isEmpty())
                    KillValue(path, QString());
            }
        }
    }
    return 1;
}

QString clsRegistryAccess::BinToStr(QString& sBin) const
{
    // Works on the caller's own string, which comes back without blanks. "61 00 62" gives "ab",
    // and the leading blank that StrToBin produces does no harm.
    sBin.remove(QLatin1Char(' '));
    if (sBin.isEmpty())
        return QString();
    return platform::decodeText(pairsToBytes(sBin, true));
}

QString clsRegistryAccess::StrToBin(const QString& sStr) const
{
    return hexPairs(platform::encodeText(sStr));
}

// Blanks and lower case are accepted, a text of blanks alone is not. The number of digits is not
// checked, so "ABC" passes.
bool clsRegistryAccess::isBinValid(QString sBin) const
{
    sBin = platform::trimSpaces(sBin.remove(QLatin1Char(' ')).toUpper());
    if (sBin.isEmpty())
        return false;
    for (QChar c : sBin) {
        if (!QStringLiteral("0123456789ABCDEF ").contains(c))
            return false;
    }
    return true;
}
