#pragma once

#include "editing/EditorHost.h"
#include "platform/Services.h"

#include <QFileInfo>
#include <QStringList>

#include <vector>

namespace editingtest {

// Records what the reminder editor asks of the program above it. The test player stands for the
// shell's: it opens files through the Sound service under aliases of its own and releases the
// previous one first, so the Sound double's log shows every open, play and close.
class RecordingEditorHost : public EditorHost
{
public:
    ~RecordingEditorHost() override { StopTestSound(); }

    void ShowReminder(qint32 slot) override { delivered.push_back(slot); }
    void showHelpPage(const QString& page) override { helpPages.append(page); }
    void Update_HelpTopic(const QString& page) override { helpTopics.append(page); }
    bool SessionEnding() const override { return sessionEnding; }
    bool PlayTestSound(const QString& path) override
    {
        StopTestSound();
        played.append(path);
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return false;
        const QString alias = QStringLiteral("test%1").arg(m_next++);
        if (!platform::services().sound->open(alias, path))
            return false;
        m_alias = alias;
        platform::services().sound->play(alias, 0);
        return true;
    }
    void StopTestSound() override
    {
        if (!m_alias.isEmpty())
            platform::services().sound->close(m_alias);
        m_alias.clear();
    }

    std::vector<qint32> delivered;
    QStringList helpPages;
    QStringList helpTopics;
    QStringList played;
    bool sessionEnding = false;

private:
    QString m_alias;
    int m_next = 0;
};

} // namespace editingtest
