#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtGlobal>

#include <functional>

namespace platform {
struct RegistryValue;
}

// The program's way into the settings registry (platform::services().registry). A key is
// addressed by one path: a root name ("HKCU", "HKLM", ... or the long "HKEY_..." names, any
// case) and the subkey path, joined by "\". Failures are never reported: writers and deleters
// return 0, readers the caller's default, tests false. Nonzero results only mean success.
//
// The string value "Tolvane" of "HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run" (start
// the program at login) is not kept in the registry but in the desktop's autostart entry
// (platform::services().autostart); that key always exists.
class clsRegistryAccess
{
public:
    // When true (as at creation and after ImportFromReg), the writers create a missing key.
    bool CreateKeyIfDoesntExists() const { return m_createKeyIfDoesntExists; }
    void CreateKeyIfDoesntExists(bool offon) { m_createKeyIfDoesntExists = offon; }

    // Opens or creates the key with its missing parents.
    int CreateKey(const QString& sPath);
    // Deletes a key that has no subkeys; nonzero once the key exists, whether or not it went.
    int KillKey(const QString& sPath);
    bool KeyExists(const QString& sPath) const;
    // Fills `Key` with the subkey names; their number, -1 when the key does not exist.
    int EnumKeys(const QString& sPath, QStringList& Key) const;
    bool HaveSubkey(const QString& sPath) const;

    // REG_SZ with its terminating NUL; the name "@" stands for the default value.
    int WriteString(const QString& sPath, const QString& sName, const QString& sValue);
    // The text without leading blanks and without the terminating NUL; any type is read as a
    // text. sDefault when the value is missing or holds more than 255 bytes.
    QString ReadString(const QString& sPath, const QString& sName, const QString& sDefault = QString()) const;
    int WriteDWORD(const QString& sPath, const QString& sName, qint32 lValue);
    // A value of up to 4 bytes of any type fills the low bytes; lDefault otherwise.
    qint32 ReadDWORD(const QString& sPath, const QString& sName, qint32 lDefault = -1) const;
    // REG_BINARY holding the text's bytes (UTF-8).
    int WriteBinary(const QString& sPath, const QString& sName, const QString& sValue);
    // The raw bytes of a value of any type as a text ("" for an empty value).
    QString ReadBinary(const QString& sPath, const QString& sName, const QString& sDefault = QString()) const;
    // Deletes a value; nonzero once the key exists, whether or not the value did.
    int KillValue(const QString& sPath, const QString& sName);
    bool ValueExists(const QString& sPath, const QString& sName) const;
    // Lists the key's values of type OnlyType (-1: all): names trimmed, values as texts (REG_SZ),
    // numbers (REG_DWORD), digit pairs such as "0A FF 41" (REG_BINARY) or null (other types).
    // Returns their number; -1 when the key does not exist, leaving both lists as they were.
    int EnumValues(const QString& sPath, QStringList& sName, QVariantList& sValue,
                   qint32 OnlyType = -1) const;

    // Writes the key (and, with IncludeSubkeys, its subkeys) as a new REGEDIT4 file; refuses
    // (0) when sRegFile already exists. Output, when given, is told each key as it is written.
    int ExportToReg(const QString& sPath, const QString& sRegFile, bool IncludeSubkeys = true,
                    const std::function<void(const QString&)>& Output = {}) const;
    // Applies a REGEDIT4 file: keys and values set, "[-key]" and "name=-" deleted. 1 when the
    // file was taken in, 0 when it is missing or not such a file.
    int ImportFromReg(const QString& sRegFile);

    // Hexadecimal digit pairs to a text; removes every blank from sBin itself. "00" pairs are
    // dropped.
    QString BinToStr(QString& sBin) const;
    // A text to hexadecimal: each byte as a blank and two upper-case digits (" 61 62 63").
    QString StrToBin(const QString& sStr) const;
    bool isBinValid(QString sBin) const;

private:
    // The short root name of the path ("HKCU" ...), "" when it names none, and the subkey part.
    QString ParseRegPath(QString sPath, QString& subkey) const;
    bool ExportKey(QString sPath, QString& out, bool IncludeSubkeys,
                   const std::function<void(const QString&)>& Output) const;
    int writeValue(const QString& sPath, const platform::RegistryValue& value);

    bool m_createKeyIfDoesntExists = true;
};
