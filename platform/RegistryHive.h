#pragma once

#include "platform/RegistryStore.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform {

// One registry hive in memory: a tree of keys with their values, and its text form, a REGEDIT4
// file whose key lines name the hive by its long root name (for example "HKEY_CURRENT_USER").
class RegistryHive
{
public:
    struct Key
    {
        QString name;
        QList<RegistryValue> values;
        std::vector<Key> subkeys; // sorted by name without regard to case
    };

    // The key at `path` (names joined by "\", "" for the root), or null when there is none.
    const Key* find(const QString& path) const;
    Key* find(const QString& path);
    // Finds or creates the key with its missing parents; null when a name is empty or holds a
    // control character.
    Key* create(const QString& path);
    // Removes a key without subkeys; false for the root, a missing key or one with subkeys.
    bool remove(const QString& path);

    static const RegistryValue* findValue(const Key& key, const QString& name);
    // False when the name holds a control character.
    static bool setValue(Key& key, const RegistryValue& value);
    static bool removeValue(Key& key, const QString& name);

    // The REGEDIT4 text of the whole hive, lines ended by CR LF, texts in UTF-8.
    QByteArray toText(const QString& rootName) const;
    // Reads what toText wrote (also LF line ends, comments and continued hex lines).
    // Nothing, with the reason in `error`, when the text is not such a file.
    static std::optional<RegistryHive> fromText(const QByteArray& text, const QString& rootName,
                                                QString* error = nullptr);
    // Reads what it can of a damaged text: every line that is not understood is skipped (with the
    // values of a key line that is refused) and described in `problems`; the rest is kept.
    static RegistryHive salvageText(const QByteArray& text, const QString& rootName,
                                    QStringList* problems = nullptr);

    // Keys deeper than this are refused, as the registry itself refuses them.
    static constexpr qsizetype kMaxDepth = 512;

    Key root;
};

} // namespace platform
