#pragma once

#include "platform/Autostart.h"
#include "platform/SettingsFiles.h"

namespace platform {

// The XDG autostart entry "$XDG_CONFIG_HOME/autostart/tolvane.desktop". The program path is
// written as one quoted argument of Exec by the desktop-entry rules, so nothing in it can add
// arguments or commands ("%" is doubled, "=" needs nothing). A path holding a control character
// cannot be written. The entry is written and removed off the caller's thread
// (platform::SettingsFiles); until that is done, command() gives what was last asked.
class XdgAutostart : public Autostart
{
public:
    // `autostartFolder` defaults to $XDG_CONFIG_HOME/autostart.
    explicit XdgAutostart(QString autostartFolder = {});

    std::optional<QString> command() const override;
    bool enable(const QString& programPath) override;
    bool disable() override;

    QString entryPath() const;

    // The Exec value that starts `programPath`, or nothing when the path cannot be written.
    static std::optional<QString> execValue(const QString& programPath);
    // The program path of an Exec value written by execValue (a single argument, quoted or not).
    static std::optional<QString> programOfExec(const QString& exec);

private:
    // The program path of an entry's text, or nothing when it starts none.
    static std::optional<QString> commandOf(const QByteArray& entry);
    // The entry's file as its writes know it.
    SettingsFiles::File file() const;

    QString m_folder;
};

} // namespace platform
