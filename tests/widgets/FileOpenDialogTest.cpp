/*
 * Checks file opening on two levels. The first tests run the program's wrapper against a scripted
 * dialog service, which records each request and answers with a pick or a cancel set beforehand.
 * They cover the way from the shared Request to the service and back into a split result, and what
 * one call leaves behind for the next. The later tests open the real Qt dialog, which blocks in
 * its own event loop and is therefore driven by a timer queued before it opens. Filter conversion
 * and centring are checked as plain functions in between.
 */
#include "widgets/FileOpenDialog.h"
#include "TestServices.h"
#include "platform/gui/QtFileDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using platform::FileFilter;

// The order matters, because types are numbered from 1: MP3 is 1, WAV is 2 and all files is 3.
const QString kSoundFilter = FileOpenDialog::filterText(
    {{"MP3 File (*.mp3)", "*.mp3"}, {"WAV File (*.wav)", "*.wav"}, {"All Files (*.*)", "*.*"}});

// The wrapper keeps its request and its last pick in static state, so the fixture resets it on
// both sides of each test.
class FileOpenDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the request is filled, or it would clear what is set here.
        FileOpenDialog::resetFileOpenDialog();
        FileOpenDialog::Request.lpstrFilter = kSoundFilter;
        FileOpenDialog::Request.lpstrTitle = QStringLiteral("Open File");
    }
    void TearDown() override { FileOpenDialog::resetFileOpenDialog(); }

    testsupport::TestServices ts;
    QWidget owner;
};

TEST_F(FileOpenDialogTest, FirstCallHandsTitleFiltersAndHomeToTheDialog)
{
    // Nothing has been picked since the reset, so the request must show the starting values: the
    // first type, the home folder and no file name.
    FileOpenDialog::OpenFileResult r = FileOpenDialog::ShowOpen(&owner, true);
    // Stops the test if no request was made, since the next line takes a reference to the first
    // one.
    ASSERT_EQ(ts.fileDialogs.requests.size(), 1);
    const platform::FileOpenRequest& req = ts.fileDialogs.requests[0];
    EXPECT_EQ(req.owner, &owner);
    EXPECT_TRUE(req.centerOnOwner);
    EXPECT_EQ(req.title, QStringLiteral("Open File"));
    ASSERT_EQ(req.filters.size(), 3);
    EXPECT_EQ(req.filters[1].description, QStringLiteral("WAV File (*.wav)"));
    EXPECT_EQ(req.filters[1].pattern, QStringLiteral("*.wav"));
    EXPECT_EQ(req.filterIndex, 1);
    EXPECT_EQ(req.initialFolder, QDir::homePath());
    EXPECT_TRUE(req.initialName.isEmpty());

    // Nothing scripted: the user cancelled.
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(r.FileCount, 0);
    EXPECT_TRUE(r.FileNames.isEmpty());
    EXPECT_TRUE(r.Directory.isEmpty());
    // Types count from 1, so 0 means that none was chosen.
    EXPECT_EQ(r.FilterIndex, 0);
}

TEST_F(FileOpenDialogTest, PickSplitsThePath)
{
    struct Row
    {
        const char* path;
        const char* directory;
        const char* name;
    };
    for (const Row& row : {Row{"/music/a.mp3", "/music/", "a.mp3"}, Row{"/a.mp3", "/", "a.mp3"},
                           Row{"/home/u/My Sounds/ding dong.wav", "/home/u/My Sounds/", "ding dong.wav"}}) {
        SCOPED_TRACE(row.path);
        // The answer has to be set before the call that uses it up.
        ts.fileDialogs.nextPick(QString::fromUtf8(row.path), 2);
        FileOpenDialog::OpenFileResult r = FileOpenDialog::ShowOpen(&owner, true);
        EXPECT_FALSE(r.Cancelled);
        EXPECT_EQ(r.FileCount, 1);
        EXPECT_EQ(r.Directory, QString::fromUtf8(row.directory));
        EXPECT_EQ(r.FileNames, QStringList{QString::fromUtf8(row.name)});
        EXPECT_EQ(r.FilterIndex, 2);
        // The directory keeps its closing slash, so the two parts join to the full path without a
        // separator. For "/a.mp3" they are "/" and "a.mp3".
        EXPECT_EQ(r.Directory + r.FileNames[0], QString::fromUtf8(row.path));
    }
}

// Makes three calls: a pick, a cancel, and one with another type list and no scripted answer. The
// second and third must both start from the pick made in the first.
TEST_F(FileOpenDialogTest, NextDialogStartsWithLastPickAndTypeEvenAfterCancel)
{
    ts.fileDialogs.nextPick(QStringLiteral("/music/a.mp3"), 2);
    FileOpenDialog::ShowOpen(&owner, true);
    ts.fileDialogs.nextCancel();
    // This call is the first to start from the remembered pick, and its cancel must not clear that
    // for the third.
    FileOpenDialog::ShowOpen(&owner, true);

    // Another caller with another type list still starts with the type chosen last.
    FileOpenDialog::Request.lpstrFilter = FileOpenDialog::filterText(
        {{"All Files (*.*)", "*.*"}, {"Text (*.txt)", "*.txt"}, {"Pages (*.html;*.htm)", "*.html;*.htm"}});
    FileOpenDialog::ShowOpen(&owner, true);

    ASSERT_EQ(ts.fileDialogs.requests.size(), 3);
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        // The folder is handed over without the closing slash that the result's Directory has.
        EXPECT_EQ(ts.fileDialogs.requests[i].initialFolder, QStringLiteral("/music"));
        EXPECT_EQ(ts.fileDialogs.requests[i].initialName, QStringLiteral("a.mp3"));
        EXPECT_EQ(ts.fileDialogs.requests[i].filterIndex, 2);
    }
    EXPECT_EQ(ts.fileDialogs.requests[2].filters[2].pattern, QStringLiteral("*.html;*.htm"));
}

// The remembered type is 3, but the new list has a single entry, so the request falls back to 1
// instead of naming a type that does not exist.
TEST_F(FileOpenDialogTest, TypeIndexBeyondAShorterListStartsAtTheFirst)
{
    ts.fileDialogs.nextPick(QStringLiteral("/music/a.wav"), 3);
    FileOpenDialog::ShowOpen(&owner, true);
    FileOpenDialog::Request.lpstrFilter = FileOpenDialog::filterText({{"All Files (*.*)", "*.*"}});
    FileOpenDialog::ShowOpen(&owner, false);
    ASSERT_EQ(ts.fileDialogs.requests.size(), 2);
    EXPECT_EQ(ts.fileDialogs.requests[1].filterIndex, 1);
    EXPECT_FALSE(ts.fileDialogs.requests[1].centerOnOwner);
}

// The filter text is a row of descriptions and patterns, each ended by a null character. The last
// description has no pattern and is dropped, which leaves two pairs. In Qt's form a description
// that already shows its pattern stays as it is; "Sounds" gets its patterns added, with spaces for
// the semicolons.
TEST(FileOpenDialogFilter, ParseAndQtForm)
{
    auto pairs = FileOpenDialog::parseFilter(
        QStringLiteral("A (*.a)") + QChar(0) + QStringLiteral("*.a") + QChar(0) + QStringLiteral("Sounds") +
        QChar(0) + QStringLiteral("*.mp3;*.wav") + QChar(0) + QStringLiteral("unpaired") + QChar(0));
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(platform::qtNameFilters(pairs),
              (QStringList{QStringLiteral("A (*.a)"), QStringLiteral("Sounds (*.mp3 *.wav)")}));
    EXPECT_TRUE(FileOpenDialog::parseFilter(QString()).isEmpty());
}

// The corner is the owner's corner plus half its size minus half the dialog's. In the first row
// that is 100 + 300 - 200 = 200 and 100 + 200 - 150 = 150. The two middle rows both give 26, from
// 25.5 and 26.5, which rounding halves up would not do.
TEST(FileDialogCentring, OverOwnerHalvesToEvenNotClamped)
{
    struct Row
    {
        QRect over;
        QSize size;
        QPoint expected;
    };
    for (const Row& r : {Row{{100, 100, 600, 400}, {400, 300}, {200, 150}},
                         Row{{0, 0, 101, 101}, {50, 50}, {26, 26}},          // 50.5 + 0 - 25 = 25.5 -> 26
                         Row{{0, 0, 103, 103}, {50, 50}, {26, 26}},          // 26.5 -> 26
                         Row{{700, 600, 200, 100}, {500, 400}, {550, 450}}}) // may leave the screen
        EXPECT_EQ(platform::centredTopLeft(r.over, r.size), r.expected);
}

// The real dialog, driven from inside its own event loop.
class QtFileDialogsTest : public ::testing::Test
{
protected:
    // Runs `act` on the open dialog as soon as it shows.
    platform::FileOpenResult run(const platform::FileOpenRequest& req, std::function<void(QFileDialog*)> act)
    {
        // Queued before the call below, which does not return until the dialog closes, so it fires
        // inside the dialog's own loop. The action has to close the dialog, or the test would
        // hang.
        QTimer::singleShot(0, [act] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                    act(d);
                    // Only the first visible dialog is acted on; the action may have closed it by
                    // now.
                    return;
                }
            }
        });
        return dialogs->getOpenFile(req);
    }

    std::unique_ptr<platform::FileDialogs> dialogs = platform::makeQtFileDialogs();
    QTemporaryDir dir;
};

// The path must come back as typed: a file that does not exist is accepted, and a link is not
// replaced by the file it points to.
TEST_F(QtFileDialogsTest, TypedNamesAndLinksComeBackAsTheyAre)
{
    // The temporary QFile closes at the end of the statement and leaves an empty file for the link
    // to point to.
    QFile(dir.filePath(QStringLiteral("real.mp3"))).open(QIODevice::WriteOnly);
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("real.mp3")), dir.filePath(QStringLiteral("link.mp3"))));
    QWidget owner;
    owner.setGeometry(100, 100, 700, 500);
    owner.show();
    for (const char* name : {"missing.mp3", "link.mp3"}) {
        SCOPED_TRACE(name);
        platform::FileOpenRequest req;
        req.owner = &owner;
        req.title = QStringLiteral("Open File");
        req.filters = {{"MP3 File (*.mp3)", "*.mp3"}, {"All Files (*.*)", "*.*"}};
        req.filterIndex = 2;
        req.initialFolder = dir.path();
        QString title;
        QString filter;
        QPoint pos;
        QSize size;
        // Starts as true, so the check below also fails if the action never ran.
        bool native = true;
        // The captures by reference hold, because the action runs while this call is still
        // waiting.
        platform::FileOpenResult r = run(req, [&](QFileDialog* d) {
            title = d->windowTitle();
            filter = d->selectedNameFilter();
            pos = d->pos();
            // Taken with the window frame, as the owner's size is in the comparison below, and
            // while the dialog is still open.
            size = d->frameGeometry().size();
            native = !d->testOption(QFileDialog::DontUseNativeDialog);
            // The name belongs to a widget inside Qt's own dialog; a native dialog would have no
            // such child.
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->setText(QString::fromLatin1(name));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        EXPECT_FALSE(native);
        EXPECT_EQ(title, QStringLiteral("Open File"));
        EXPECT_EQ(filter, QStringLiteral("All Files (*.*)"));
        EXPECT_EQ(pos, platform::centredTopLeft(owner.frameGeometry(), size));
        ASSERT_TRUE(r.accepted);
        EXPECT_EQ(r.path, QDir(dir.path()).filePath(QString::fromLatin1(name)));
        EXPECT_EQ(r.filterIndex, 2);
    }
}

TEST_F(QtFileDialogsTest, RejectIsCancel)
{
    platform::FileOpenRequest req;
    req.initialFolder = dir.path();
    // The request names no owner, title or filters, so the dialog must also open without them.
    platform::FileOpenResult r = run(req, [](QFileDialog* d) { d->reject(); });
    EXPECT_FALSE(r.accepted);
    EXPECT_TRUE(r.path.isEmpty());
}

// When every description shows its patterns, the details are hidden and Qt is given the patterns a
// second time at the end, so that hiding them leaves the description as written. "*.*" becomes "*"
// there.
TEST(FileOpenDialogFilter, DescriptionsThatNameTheirPatternsAreShownAsWritten)
{
    const platform::QtNameFilterList own =
        platform::qtNameFilterList({{QStringLiteral("MP3 File (*.mp3)"), QStringLiteral("*.mp3")},
                                    {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")}});
    EXPECT_TRUE(own.hideDetails);
    EXPECT_EQ(own.texts, (QStringList{QStringLiteral("MP3 File (*.mp3) (*.mp3)"),
                                      QStringLiteral("All Files (*.*) (*)")}));
    EXPECT_EQ(own.shown,
              (QStringList{QStringLiteral("MP3 File (*.mp3)"), QStringLiteral("All Files (*.*)")}));
    // Both the shown and the full text lead to the same number, counted from 1. An unknown text
    // gives 1, the first type.
    EXPECT_EQ(own.indexOf(QStringLiteral("All Files (*.*)")), 2);
    EXPECT_EQ(own.indexOf(QStringLiteral("All Files (*.*) (*)")), 2);
    EXPECT_EQ(own.indexOf(QStringLiteral("something else")), 1);

    // One description without its patterns: the list keeps Qt's own form.
    const platform::QtNameFilterList mixed =
        platform::qtNameFilterList({{QStringLiteral("Sounds"), QStringLiteral("*.mp3;*.wav")},
                                    {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")}});
    // A single description without patterns turns the hiding off for the whole list, since its
    // patterns would otherwise not be seen.
    EXPECT_FALSE(mixed.hideDetails);
    EXPECT_EQ(mixed.texts,
              (QStringList{QStringLiteral("Sounds (*.mp3 *.wav)"), QStringLiteral("All Files (*.*)")}));
}

// Read literally, "*.*" asks for a dot and would leave out a file such as README. The list still
// shows "*.*" to the user, while the file model must be filtered by "*".
TEST_F(QtFileDialogsTest, AllFilesListsNamesWithoutADot)
{
    QFile(dir.filePath(QStringLiteral("README"))).open(QIODevice::WriteOnly);
    platform::FileOpenRequest req;
    req.title = QStringLiteral("Open File");
    req.filters = {{"All Files (*.*)", "*.*"}};
    req.initialFolder = dir.path();
    QString shown;
    QStringList patterns;
    platform::FileOpenResult r = run(req, [&](QFileDialog* d) {
        shown = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
        // Read from the model behind the list, because the text in the type box does not tell
        // which pattern is in use.
        patterns = d->findChild<QFileSystemModel*>()->nameFilters();
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setText(QStringLiteral("README"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(shown, QStringLiteral("All Files (*.*)"));
    EXPECT_EQ(patterns, QStringList{QStringLiteral("*")});
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.path, QDir(dir.path()).filePath(QStringLiteral("README")));
    // The request sets no type of its own, and the only one in the list comes back as 1.
    EXPECT_EQ(r.filterIndex, 1);
}

} // namespace
