// The Sound page of the reminder editor: whether the reminder plays a sound and which (a file or
// the system beep), the test button "Play" and the browse "..." for a sound file.

#include "editing/EditorHost.h"
#include "editing/SoundPage.h"
#include "editing/gui/frmReminderEdit.h"
#include "widgets/ContainerMouse.h"
#include "widgets/DrawnCheckBox.h"
#include "widgets/FileOpenDialog.h"
#include "widgets/wbButton.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Page logic works on a plain snapshot: this function copies the two ticks, the path and the
// path's enabled state out of the widgets, a SoundPage function applies its rules to the copy, and
// showPage writes the copy back. Handlers that only read, such as Play and saving, skip the last
// step.
SoundPage::State readPage(const frmReminderEdit& w)
{
    SoundPage::State s;
    s.playSound = w.p7Chk->box(SoundPage::kPlaySoundBox)->ticked();
    s.beep = w.p7Chk->box(SoundPage::kBeepBox)->ticked();
    s.path = w.Text11->text();
    s.pathEnabled = w.Text11->isEnabled();
    return s;
}

void showPage(frmReminderEdit& w, const SoundPage::State& s)
{
    w.p7Chk->box(SoundPage::kPlaySoundBox)->setTicked(s.playSound);
    w.p7Chk->box(SoundPage::kBeepBox)->setTicked(s.beep);
    // Setting a line edit's text moves its cursor to the end and drops its undo history, so an
    // unchanged path is left alone.
    if (w.Text11->text() != s.path)
        w.Text11->setText(s.path);
    w.Text11->setEnabled(s.pathEnabled);
}

} // namespace

// Must run before any other method of this page, since they use p7Chk and Text11 without a null
// check; Picture7 must already exist.
void frmReminderEdit::createSoundPage()
{
    QWidget* page = Picture7;
    p7Chk = new DrawnCheckGroup(this);
    // The order of the add calls gives the boxes their indexes, so it must agree with
    // kPlaySoundBox and kBeepBox.
    p7Chk->add(
        new DrawnCheckBox(page, 6, 28, QStringLiteral("Play a sound file when the reminder is shown")));
    p7Chk->add(new DrawnCheckBox(page, 26, 76, QStringLiteral("System beep")));
    p7Chk->box(SoundPage::kBeepBox)->caption()->move(48, 76);
    connect(p7Chk, &DrawnCheckGroup::changed, this, &frmReminderEdit::SoundCheck_Changed);
    new ContainerMouse(page, p7Chk);

    Text11 = new QLineEdit(page);
    Text11->setGeometry(24, 48, 293, 21);

    auto button = [this, page](const QRect& place, const QString& caption, void (frmReminderEdit::*click)()) {
        auto* b = new wbButton(page);
        b->setGeometry(place);
        b->setCaption(caption);
        b->applyDialogLook();
        connect(b, &wbButton::Click, this, click);
        return b;
    };
    wbButton7 = button(QRect(320, 48, 26, 21), QStringLiteral("..."), &frmReminderEdit::wbButton7_Click);
    wbButton4 = button(QRect(296, 76, 50, 21), QStringLiteral("Play"), &frmReminderEdit::wbButton4_Click);
}

// Clears ticks only; the path and its enabled state stay as they are.
void frmReminderEdit::ClearSoundChecks()
{
    for (int i = 0; i < p7Chk->count(); ++i)
        p7Chk->box(i)->setTicked(false);
}

void frmReminderEdit::ResetSoundPage()
{
    // Starts from a fresh state instead of readPage, so nothing shown on the page carries over.
    SoundPage::State s;
    SoundPage::reset(s);
    showPage(*this, s);
}

// A box's tick was set or cleared by the user.
void frmReminderEdit::SoundCheck_Changed(qint32 Box)
{
    SoundPage::State s = readPage(*this);
    // The box already holds its new tick here, so the snapshot includes it and the tick selects
    // which rule runs.
    if (p7Chk->box(Box)->ticked())
        SoundPage::SoundCheck_Changed(s, Box);
    else
        SoundPage::SoundCheck_Unticked(s, Box);
    showPage(*this, s);
}

void frmReminderEdit::wbButton4_Click()
{
    // Tests what the page shows now, saved or not; without a host the click does nothing.
    if (m_host)
        SoundPage::playTest(readPage(*this), *m_host);
}

void frmReminderEdit::wbButton7_Click()
{
    // The order of the filters matters, because the chosen FilterIndex is passed on to
    // applyBrowse.
    FileOpenDialog::Request.lpstrFilter = FileOpenDialog::filterText(
        {{"MP3 File (*.mp3)", "*.mp3"}, {"WAV File (*.wav)", "*.wav"}, {"All Files (*.*)", "*.*"}});
    FileOpenDialog::Request.lpstrTitle = QStringLiteral("Open File");
    const FileOpenDialog::OpenFileResult result = FileOpenDialog::ShowOpen(this, true);
    if (result.Cancelled || result.FileNames.isEmpty())
        return;
    SoundPage::State s = readPage(*this);
    // The parts are joined with no separator, so Directory must end in one: "C:/Sounds/" and
    // "bell.mp3" give "C:/Sounds/bell.mp3".
    if (SoundPage::applyBrowse(s, result.Directory + result.FileNames[0], result.FilterIndex))
        showPage(*this, s);
}

void frmReminderEdit::LoadSoundPage(const ReminderClass& reminder)
{
    // Starts from the page's current state, so a field that load leaves alone keeps its shown
    // value.
    SoundPage::State s = readPage(*this);
    SoundPage::load(reminder, s);
    showPage(*this, s);
}

void frmReminderEdit::SaveSoundPage(ReminderClass& reminder)
{
    SoundPage::commit(readPage(*this), reminder);
}
