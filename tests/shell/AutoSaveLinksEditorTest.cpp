// The links file two seconds after a save of the links editor: it holds the list as saved, never
// an edit made since, whether the user keeps that edit or declines it.
#include "AutoSaveSteps.h"
#include "TempEnv.h"
#include "links/gui/LinksEditorWindow.h"

#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Timer.h"
#include "shell/DataFiles.h"

#include <QDir>
#include <QLineEdit>

namespace {

class LinksEditorAutoSave : public LinksEditorWindow
{
protected:
    LinksEditorAutoSave()
    {
        QDir().mkpath(folder);
        DataFiles::startAutoSave(folder);
    }
    ~LinksEditorAutoSave() override { DataFiles::stopAutoSave(); }

    void rename(frmLinksEdit& w, int row, const QString& title)
    {
        clickRow(w, row);
        w.TitleBox->selectAll();
        QTest::keyClicks(w.TitleBox, title);
        // Another selection commits the panel.
        clickRow(w, row == 0 ? 1 : 0);
    }
    void fire() { autosavetest::fireAndFinish(DataFiles::autoSaveTimer()); }
    QByteArray linksFile() const { return autosavetest::userFile(folder, "links.dat"); }

    testsupport::TempEnv env;
    const QString folder = env.root() + "/User-1";
};

TEST_F(LinksEditorAutoSave, TheFileHoldsTheListAsSavedNotTheEditDeclinedSince)
{
    frmLinksEdit& w = open("0a 0b");
    rename(w, 0, "Saved title");
    w.saveClick();
    ASSERT_TRUE(DataFiles::autoSaveTimer()->isEnabled());
    rename(w, 0, "Declined title");
    ASSERT_EQ(Module1::Global_LinkArray()[0].LinkName, "Declined title");
    fire();
    EXPECT_TRUE(linksFile().contains("Saved title"));
    EXPECT_FALSE(linksFile().contains("Declined title"));
    closeWith(w, platform::vbNo);
    EXPECT_EQ(Module1::Global_LinkArray()[0].LinkName, "Saved title");
    fire();
    EXPECT_TRUE(linksFile().contains("Saved title"));
    EXPECT_FALSE(linksFile().contains("Declined title"));
}

} // namespace
