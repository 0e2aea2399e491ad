/*
 * Passes the reminder editor's requests to the shell's routines and keeps one test player alive
 * between calls.
 */
#include "shell/EditorHost_Shell.h"

#include "editing/EditorHost.h"
#include "shell/MCIClass.h"
#include "shell/MessageWinRoutines.h"
#include "shell/Module1_Help.h"

#include <QGuiApplication>

#include <memory>

namespace {

class ShellEditorHost final : public EditorHost
{
public:
    void ShowReminder(qint32 slot) override { MessageWinRoutines::ShowReminder(slot); }
    void showHelpPage(const QString& page) override { Module1::showHelpPage(page); }
    void Update_HelpTopic(const QString& page) override { Module1::Update_HelpTopic(page); }
    // False while no application object exists.
    bool SessionEnding() const override { return qApp && qApp->isSavingSession(); }
    bool PlayTestSound(const QString& path) override
    {
        // A new player replaces the previous one, which closes its sound.
        m_player = std::make_unique<MCIClass>();
        // After a failed open (-1) the unplayed player stays in m_player until the next test or
        // stop.
        if (m_player->OpenAudioFile(path) == -1)
            return false;
        m_player->Play(0);
        return true;
    }
    void StopTestSound() override { m_player.reset(); }

private:
    // Null before the first test and after a stop, so StopTestSound can be called with nothing
    // playing.
    std::unique_ptr<MCIClass> m_player;
};

} // namespace

EditorHost& shellEditorHost()
{
    static ShellEditorHost host;
    return host;
}
