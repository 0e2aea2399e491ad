/*
 * Keeps a tree of registry keys and converts it to and from REGEDIT4 text. Subkeys stay sorted by
 * name without regard to case, because lookups use binary search; values keep the order in which
 * they were added and are searched one by one. Writing goes from toText() through writeKeys() to
 * valueLine(). Reading goes through salvageText(), which parses sections, sorts them and then
 * builds the tree, and fromText() is the strict form of it.
 */
#include "platform/RegistryHive.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace platform {

namespace {

const QLatin1Char kSep('\\');

// Control characters are refused because the text form is read line by line: a line break inside a
// name would split its line. An empty name passes, so callers that need one test for it
// themselves.
bool validName(const QString& name)
{
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; });
}

// Checked before each toUInt(), which by itself would also accept a prefix such as "0x".
bool isHexDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    });
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Puts a backslash before each backslash and quote, which readQuoted() takes off again: a\b is
// written as "a\\b".
QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += kSep;
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

// Two digits for each byte, as in "01,0a,ff". The unsigned cast keeps bytes from 80 up from
// turning negative.
QString hexList(const QByteArray& data)
{
    QStringList parts;
    parts.reserve(data.size());
    for (char b : data)
        parts << QStringLiteral("%1").arg(static_cast<unsigned char>(b), 2, 16, QLatin1Char('0'));
    return parts.join(QLatin1Char(','));
}

// A REG_SZ is written as a quoted text when its bytes are UTF-8 ending in one NUL, with no
// other control character; anything else keeps its exact bytes as hex(1).
std::optional<QString> printableText(const QByteArray& data)
{
    // Without the closing NUL the quoted form would not give the same bytes back, since reading
    // adds one.
    if (data.isEmpty() || data.back() != '\0')
        return std::nullopt;
    QByteArray body = data.left(data.size() - 1);
    QString text = QString::fromUtf8(body);
    // Bytes that are not UTF-8 decode to replacement characters and so do not encode back to the
    // same bytes. validName() also catches a NUL in the middle.
    if (text.toUtf8() != body || !validName(text))
        return std::nullopt;
    return text;
}

// Chooses the most readable form that reads back to the same type and bytes. A text that cannot be
// quoted, or a REG_DWORD that is not four bytes long, falls through to the last line, which writes
// the type number and the raw bytes.
QString valueLine(const RegistryValue& v)
{
    QString name = v.name.isEmpty() ? QStringLiteral("@") : quoted(v.name);
    if (v.type == RegSz) {
        if (auto text = printableText(v.data))
            return name + QLatin1Char('=') + quoted(*text);
    } else if (v.type == RegDword && v.data.size() == 4) {
        quint32 n = 0;
        // The data is stored low byte first, so it is gathered from the last byte down: 2c 01 00
        // 00 becomes dword:0000012c.
        for (int i = 3; i >= 0; --i)
            n = (n << 8) | static_cast<unsigned char>(v.data[i]);
        return name + QStringLiteral("=dword:%1").arg(n, 8, 16, QLatin1Char('0'));
    } else if (v.type == RegBinary) {
        return name + QStringLiteral("=hex:") + hexList(v.data);
    }
    return name + QStringLiteral("=hex(%1):").arg(v.type, 0, 16) + hexList(v.data);
}

// Writes every key depth first, parents before their subkeys, without recursion.
void writeKeys(const RegistryHive::Key& root, const QString& rootPath, QString& out)
{
    std::vector<std::pair<const RegistryHive::Key*, QString>> pending{{&root, rootPath}};
    while (!pending.empty()) {
        auto [key, path] = std::move(pending.back());
        pending.pop_back();
        out += QLatin1Char('[') + path + QStringLiteral("]\r\n");
        for (const RegistryValue& v : key->values)
            out += valueLine(v) + QStringLiteral("\r\n");
        out += QStringLiteral("\r\n");
        // Pushed in reverse because the last one pushed is taken first: with subkeys A and B, A
        // and all below it are written before B.
        for (auto it = key->subkeys.rbegin(); it != key->subkeys.rend(); ++it)
            pending.emplace_back(&*it, path + kSep + it->name);
    }
}

// The one order for subkeys. The searches and the sort in salvageText() must agree on it, or keys
// that exist would not be found.
int compareNames(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

// The subkey of `key` named `name`, by binary search over the sorted subkeys.
std::vector<RegistryHive::Key>::iterator lowerBound(RegistryHive::Key& key, const QString& name)
{
    // Gives the first subkey not less than `name`, which may be the end or another key. Callers
    // must compare the name before using it; when it differs, this is the place to insert the new
    // key.
    return std::lower_bound(
        key.subkeys.begin(), key.subkeys.end(), name,
        [](const RegistryHive::Key& k, const QString& n) { return compareNames(k.name, n) < 0; });
}

// Reads a quoted text at `pos` (on the opening quote); leaves `pos` after the closing one.
std::optional<QString> readQuoted(const QString& line, qsizetype& pos)
{
    if (pos >= line.size() || line[pos] != QLatin1Char('"'))
        return std::nullopt;
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        QChar c = line[pos];
        if (c == QLatin1Char('"')) {
            ++pos;
            return out;
        }
        // The character after a backslash is taken as it is, whatever it is, so \" does not end
        // the text. A backslash with nothing after it makes the text invalid.
        if (c == kSep) {
            if (++pos >= line.size())
                return std::nullopt;
            c = line[pos];
        }
        out += c;
    }
    return std::nullopt;
}

// An empty list is valid and gives no bytes, which differs from the empty result for a bad list.
// Single digits are accepted, so "1,a" gives 01 0a, but a trailing comma leaves an empty part and
// fails.
std::optional<QByteArray> readHexList(const QString& text)
{
    QByteArray out;
    QString list = text.trimmed();
    if (list.isEmpty())
        return out;
    for (const QString& part : list.split(QLatin1Char(','))) {
        QString digits = part.trimmed();
        if (!isHexDigits(digits) || digits.size() > 2)
            return std::nullopt;
        out.append(static_cast<char>(digits.toUInt(nullptr, 16)));
    }
    return out;
}

std::optional<RegistryValue> readValueLine(const QString& line)
{
    RegistryValue v;
    qsizetype pos = 0;
    if (line.startsWith(QLatin1Char('@'))) {
        pos = 1;
    } else {
        auto name = readQuoted(line, pos);
        // The unnamed value is written as @, so an empty quoted name is refused.
        if (!name || name->isEmpty())
            return std::nullopt;
        v.name = *name;
    }
    if (pos >= line.size() || line[pos] != QLatin1Char('='))
        return std::nullopt;
    QString data = line.mid(pos + 1);
    if (data.startsWith(QLatin1Char('"'))) {
        qsizetype at = 0;
        auto text = readQuoted(data, at);
        // Nothing may follow the closing quote, not even blanks or a comment.
        if (!text || at != data.size())
            return std::nullopt;
        v.type = RegSz;
        // Puts back the ending NUL that printableText() took off.
        v.data = text->toUtf8() + QByteArray(1, '\0');
        return v;
    }
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        QString digits = data.mid(6);
        if (!isHexDigits(digits) || digits.size() != 8)
            return std::nullopt;
        quint32 n = digits.toUInt(nullptr, 16);
        v.type = RegDword;
        // Low byte first, the reverse of the loop in valueLine().
        for (int i = 0; i < 4; ++i)
            v.data.append(static_cast<char>((n >> (8 * i)) & 0xFF));
        return v;
    }
    QString list;
    if (data.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
        v.type = RegBinary;
        list = data.mid(4);
    } else if (data.startsWith(QLatin1String("hex("), Qt::CaseInsensitive)) {
        // In "hex(2):61,00" the bracket closes at 5, so the type is "2" and the list starts at 7.
        // Without "):" the type stays empty and the digit test refuses the line; eight digits are
        // the most that fit 32 bits.
        qsizetype close = data.indexOf(QStringLiteral("):"));
        QString type = close < 0 ? QString() : data.mid(4, close - 4);
        if (!isHexDigits(type) || type.size() > 8)
            return std::nullopt;
        v.type = type.toUInt(nullptr, 16);
        list = data.mid(close + 2);
    } else {
        return std::nullopt;
    }
    auto bytes = readHexList(list);
    if (!bytes)
        return std::nullopt;
    v.data = *bytes;
    return v;
}

} // namespace

const RegistryHive::Key* RegistryHive::find(const QString& path) const
{
    // The search changes nothing, so the const form can share it.
    return const_cast<RegistryHive*>(this)->find(path);
}

// Walks down one name at a time from the root, which the empty path names. The pointer lasts only
// until keys are added or removed beside it or above it, because subkeys are stored by value in
// vectors.
RegistryHive::Key* RegistryHive::find(const QString& path)
{
    Key* key = &root;
    if (path.isEmpty())
        return key;
    for (const QString& name : path.split(kSep)) {
        auto it = lowerBound(*key, name);
        if (it == key->subkeys.end() || compareNames(it->name, name) != 0)
            return nullptr;
        key = &*it;
    }
    return key;
}

RegistryHive::Key* RegistryHive::create(const QString& path)
{
    Key* key = &root;
    if (path.isEmpty())
        return key;
    const QStringList names = path.split(kSep);
    // All names are checked before the first key is added, so a refused path leaves no half-made
    // branch behind. The reader applies the same depth limit and name rules.
    if (names.size() > kMaxDepth || std::any_of(names.begin(), names.end(), [](const QString& n) {
            return n.isEmpty() || !validName(n);
        }))
        return nullptr;
    for (const QString& name : names) {
        auto it = lowerBound(*key, name);
        // Inserting at the position found keeps the subkeys sorted. A key that is already there is
        // used as it stands and keeps its own spelling.
        if (it == key->subkeys.end() || compareNames(it->name, name) != 0)
            it = key->subkeys.insert(it, Key{name, {}, {}});
        key = &*it;
    }
    return key;
}

// Removes only a key without subkeys, together with its values. The root cannot be removed, and
// false also covers a path that does not exist.
bool RegistryHive::remove(const QString& path)
{
    if (path.isEmpty())
        return false;
    // For A\B the parent is A and the name B. Without a separator `cut` is -1, so the parent is
    // the root and the name is the whole path.
    qsizetype cut = path.lastIndexOf(kSep);
    Key* parent = find(cut < 0 ? QString() : path.left(cut));
    if (!parent)
        return false;
    QString name = path.mid(cut + 1);
    auto it = std::find_if(parent->subkeys.begin(), parent->subkeys.end(),
                           [&](const Key& k) { return sameName(k.name, name); });
    if (it == parent->subkeys.end() || !it->subkeys.empty())
        return false;
    parent->subkeys.erase(it);
    return true;
}

// An empty name finds the unnamed value. The pointer is good only until the key's values change.
const RegistryValue* RegistryHive::findValue(const Key& key, const QString& name)
{
    for (const RegistryValue& v : key.values) {
        if (sameName(v.name, name))
            return &v;
    }
    return nullptr;
}

// Replaces the type and data of a value whose name differs at most in case, keeping its place and
// spelling; otherwise appends the value. False means that the name holds a control character.
bool RegistryHive::setValue(Key& key, const RegistryValue& value)
{
    if (!validName(value.name))
        return false;
    for (RegistryValue& v : key.values) {
        if (sameName(v.name, value.name)) {
            v.type = value.type;
            v.data = value.data;
            return true;
        }
    }
    key.values.append(value);
    return true;
}

bool RegistryHive::removeValue(Key& key, const QString& name)
{
    for (qsizetype i = 0; i < key.values.size(); ++i) {
        if (sameName(key.values[i].name, name)) {
            key.values.removeAt(i);
            return true;
        }
    }
    return false;
}

QByteArray RegistryHive::toText(const QString& rootName) const
{
    QString out = QStringLiteral("REGEDIT4\r\n\r\n");
    writeKeys(root, rootName, out);
    return out.toUtf8();
}

// Accepts the text only when salvageText() finds nothing wrong, and otherwise reports the first
// problem. `error` is left untouched on success.
std::optional<RegistryHive> RegistryHive::fromText(const QByteArray& text, const QString& rootName,
                                                   QString* error)
{
    QStringList problems;
    RegistryHive hive = salvageText(text, rootName, &problems);
    if (!problems.isEmpty()) {
        if (error)
            *error = problems.first();
        return std::nullopt;
    }
    return hive;
}

// Reads what it can: a bad key or value is reported and dropped, and reading goes on, so there is
// always a hive to return, if only an empty one.
RegistryHive RegistryHive::salvageText(const QByteArray& text, const QString& rootName, QStringList* problems)
{
    auto problem = [problems](const QString& why, qsizetype line) {
        if (problems)
            *problems << QStringLiteral("line %1: %2").arg(line + 1).arg(why);
    };
    QString decoded = QString::fromUtf8(text);
    // Invalid bytes decode to replacement characters, so encoding again shows them. The text is
    // still read.
    if (decoded.toUtf8() != text)
        problem(QStringLiteral("not UTF-8 text"), 0);
    if (decoded.startsWith(QChar(0xFEFF)))
        decoded.remove(0, 1);
    QStringList lines = decoded.split(QLatin1Char('\n'));
    for (QString& l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }
    if (lines.isEmpty() || lines[0].trimmed() != QLatin1String("REGEDIT4"))
        problem(QStringLiteral("no REGEDIT4 header"), 0);

    // The key sections as the file gives them; the tree is built once they are sorted, so a file
    // of any size loads in n log n.
    struct Section
    {
        QStringList names;
        QList<RegistryValue> values;
        QHash<QString, qsizetype> index; // value name, folded, to its place in `values`
    };
    std::vector<Section> sections;
    // Says where value lines go. Refused is kept apart from None so that the values of a dropped
    // key neither land in the section before it nor add a problem each.
    enum class Current { None, Refused, Section } current = Current::None;
    // The first line is the header's place and is skipped even when the header is missing.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Set before the checks, so that every early exit below leaves the key refused.
            current = Current::Refused;
            if (!line.endsWith(QLatin1Char(']'))) {
                problem(QStringLiteral("bad key line"), i);
                continue;
            }
            const QString path = line.mid(1, line.size() - 2);
            QStringList names;
            // The separator is part of the match, so a longer name that merely begins with the
            // root's is refused. The root itself leaves `names` empty.
            if (path.startsWith(rootName + kSep, Qt::CaseInsensitive)) {
                names = path.mid(rootName.size() + 1).split(kSep);
            } else if (path.compare(rootName, Qt::CaseInsensitive) != 0) {
                problem(QStringLiteral("key outside %1").arg(rootName), i);
                continue;
            }
            if (names.size() > kMaxDepth) {
                problem(QStringLiteral("key deeper than %1 levels").arg(kMaxDepth), i);
                continue;
            }
            if (std::any_of(names.begin(), names.end(),
                            [](const QString& n) { return n.isEmpty() || !validName(n); })) {
                problem(QStringLiteral("bad key name"), i);
                continue;
            }
            sections.push_back(Section{std::move(names), {}, {}});
            current = Current::Section;
            continue;
        }
        const qsizetype first = i;
        // Joins a value split over lines: "hex:01,\" followed by "  02" becomes "hex:01,02". This
        // comes before the test for a refused key, so that its continuation lines are used up too.
        // Problems are reported at `first`, where the value began.
        while (line.endsWith(kSep) && i + 1 < lines.size()) {
            line.chop(1);
            line += lines[++i].trimmed();
        }
        if (current == Current::Refused)
            continue; // the values of a refused key go with it
        if (current == Current::None) {
            problem(QStringLiteral("value before the first key"), first);
            continue;
        }
        std::optional<RegistryValue> value = readValueLine(line);
        if (!value || !validName(value->name)) {
            problem(QStringLiteral("bad value line"), first);
            continue;
        }
        Section& section = sections.back();
        const QString folded = value->name.toCaseFolded();
        // A name repeated in one section takes the later type and data but keeps the first one's
        // place and spelling.
        if (auto at = section.index.constFind(folded); at != section.index.constEnd()) {
            section.values[*at].type = value->type;
            section.values[*at].data = value->data;
        } else {
            section.index.insert(folded, section.values.size());
            section.values.append(std::move(*value));
        }
    }

    // Compares name by name, not whole paths: as plain text "A B" sorts before "A\C" and would
    // come between A and its subkey. A parent sorts before its subkeys because it has fewer names.
    // The sort must be stable, so that repeated sections of one key stay in file order and the
    // later value wins.
    std::stable_sort(sections.begin(), sections.end(), [](const Section& a, const Section& b) {
        const qsizetype n = std::min(a.names.size(), b.names.size());
        for (qsizetype k = 0; k < n; ++k) {
            if (const int c = compareNames(a.names[k], b.names[k]); c != 0)
                return c < 0;
        }
        return a.names.size() < b.names.size();
    });
    RegistryHive hive;
    QHash<QString, qsizetype> lastIndex; // the value index of the key last given values
    for (Section& section : sections) {
        // In sorted order a new key always comes after its parent's last subkey.
        Key* key = &hive.root;
        // Looking at the last subkey is enough, and appending keeps the order that find() needs.
        // Parents that have no section of their own are created on the way: [A\B] alone also makes
        // A.
        for (const QString& name : section.names) {
            if (key->subkeys.empty() || compareNames(key->subkeys.back().name, name) != 0)
                key->subkeys.push_back(Key{name, {}, {}});
            key = &key->subkeys.back();
        }
        // The index moves along with the values, so that it matches this key if another section of
        // it follows.
        if (key->values.isEmpty()) {
            key->values = std::move(section.values);
            lastIndex = std::move(section.index);
            continue;
        }
        // A later section of the key just given values (sections of one key sort together): a
        // value of the same name takes the old one's place.
        for (RegistryValue& v : section.values) {
            const QString folded = v.name.toCaseFolded();
            if (auto at = lastIndex.constFind(folded); at != lastIndex.constEnd()) {
                // The whole value is replaced here, so the later spelling of the name is taken
                // too.
                key->values[*at] = std::move(v);
            } else {
                lastIndex.insert(folded, key->values.size());
                key->values.append(std::move(v));
            }
        }
    }
    return hive;
}

} // namespace platform
