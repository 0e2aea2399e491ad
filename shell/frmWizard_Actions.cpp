// The setup wizard's behaviour: opening, moving between the pages, placing the toolbar, the
// hide test, and storing the answers or putting the toolbar back when it closes.
#include "shell/frmWizard.h"

#include "engine/TimeRoutines.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Geometry.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "shell/Module1_Help.h"
#include "shell/Module1_Settings.h"
#include "shell/Settings.h"
#include "shell/clsRegistryAccess.h"
#include "shell/frmProgramSetup.h"
#include "widgets/SharedWindow.h"
#include "widgets/wbButton.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using platform::kTwipsPerPixel;

// Runs the wizard from opening to closing. Form_Load locks the toolbar's auto-hide and notes where
// the toolbar stands, and wbButton3_Click then moves m_page through the pages. Stepping past the
// last page sets m_finished and closes the window. closeEvent calls Form_QueryUnload, which reads
// that flag to decide between storing the answers and putting the toolbar back. The toolbar may be
// gone at any point, so it is tested before use.
constexpr quint32 kStepColor = 0xC00000;
constexpr quint32 kCurrentStepColor = 0xFF0000;

// A text up to its first NUL (a stored date format may be padded with them).
QString beforeNul(const QString& text)
{
    // indexOf gives -1 when there is no NUL, and the text is then returned whole. "dd/mm" followed
    // by three NULs gives the five characters before them.
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

} // namespace

QString frmWizard::invalidDateFormatMessage(const QString& typed)
{
    return QStringLiteral("Invalid Date Format: ") + typed +
           QStringLiteral("\r\n\r\nThe default system format will be used.");
}

void frmWizard::Form_Load()
{
    m_page = 0;
    m_finished = false;
    m_closed = false;
    if (MainForm* tb = m_toolbar.data()) {
        // The lock is taken before the toolbar is shown, and its place is read last.
        // Form_QueryUnload releases the lock.
        m_lock = tb->lockAutoHide(QLatin1String(MainForm::HideLockedText));
        tb->AutoHide_ShowProc(false);
        // Kept in twips and turned back into pixels when used. At 15 twips to a pixel, a top edge
        // of 40 is kept as 600.
        m_savedTop = tb->placedGeometry().y() * kTwipsPerPixel;
        m_savedLeft = tb->placedGeometry().x() * kTwipsPerPixel;
    }
    for (QWidget* page : PagesPicBox)
        page->hide();
    PagesPicBox[0]->show();
    for (int i = 0; i < PageCount; ++i) {
        QLabel* step = Label3[size_t(i)];
        const QString title = PagesPicBox[size_t(i)]->property("stepTitle").toString();
        step->move(step->x(), Label3[0]->y() + i * 18);
        // The number shown counts from 1, so page index 1 reads "2- Date format".
        step->setText(QString::number(i + 1) + QStringLiteral("- ") + title);
        step->raise();
        step->setVisible(!title.isEmpty());
    }
    SelectStep(0);
    LoadDateFormat();
}

// When the window becomes active and none of its controls has the focus, the window takes it
// itself. A control that already had the focus keeps it.
void frmWizard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !focusWidget())
        setFocus(Qt::ActiveWindowFocusReason);
}

// Restyles every label, so the step that was current loses its bold face and colour without being
// remembered. It changes neither m_page nor the visible page.
void frmWizard::SelectStep(int page)
{
    for (int i = 0; i < PageCount; ++i) {
        QLabel* step = Label3[size_t(i)];
        const bool current = i == page;
        QPalette pal = step->palette();
        pal.setColor(QPalette::WindowText, platform::colorFromRef(current ? kCurrentStepColor : kStepColor));
        step->setPalette(pal);
        QFont f = step->font();
        f.setBold(current);
        step->setFont(f);
    }
}

void frmWizard::LoadDateFormat()
{
    Text1->setText(beforeNul(TimeRoutines::DateFormat));
}

void frmWizard::wbButton3_Click(int Index)
{
    // The date format is refused where it is chosen, as the setup dialog refuses it: the page
    // stays until the format is one the program can read its dates back in.
    if (Index != 0 && m_page == DateFormatPage && !TimeRoutines::IsReadableDateFormat(Text1->text())) {
        platform::services().dialogs->msgBox(frmProgramSetup::dateFormatMessage(), platform::vbExclamation);
        return;
    }
    // From the last page, index 5, "Next >" gives 6, which is past the end and means finish. A
    // step before the first page is brought back to 0.
    int p = m_page + (Index == 0 ? -1 : 1);
    PreviousButton->setVisible(p > 0);
    if (p < 0)
        p = 0;
    if (p > PageCount - 1) {
        // Must be set before close(), because closeEvent runs inside that call and reads it.
        // Nothing may be done with the window afterwards, as closing also unloads it.
        m_finished = true;
        close();
        return;
    }
    NextButton->setCaption(p == PageCount - 1 ? QStringLiteral("Finish") : QStringLiteral("Next >"));
    PagesPicBox[size_t(p)]->raise();
    PagesPicBox[size_t(p)]->show();
    SelectStep(p);
    m_page = p;
}

// Moves the real toolbar at once, as a preview. The place is stored only on finishing, and closing
// the wizard otherwise undoes it.
void frmWizard::Option1_Click(int Index)
{
    MainForm* tb = m_toolbar.data();
    if (!tb)
        return;
    // The toolbar is brought back before its size is read, since the positions below are worked
    // out from that size.
    tb->AutoHide_ShowProc(true);
    const QRect screen = platform::services().screens->primaryGeometry();
    const QSize size = tb->placedGeometry().size();
    const int w = size.width();
    switch (Index) {
    case 0:
        tb->placeToolbar(QRect(QPoint(screen.x() + 30, screen.y()), size));
        break;
    case 1:
        // Halves go to the even number: on a screen 1920 wide, a toolbar of 303 gives 808.5 and is
        // placed at 808, counted from the screen's left edge.
        tb->placeToolbar(QRect(
            QPoint(screen.x() + platform::roundHalfEven(screen.width() / 2.0 - w / 2.0), screen.y()), size));
        break;
    case 2:
        // Leaves 70 pixels free on the right: with a width of 1920 and a toolbar of 300, the left
        // edge is 1550.
        tb->placeToolbar(QRect(QPoint(screen.x() + screen.width() - w - 70, screen.y()), size));
        break;
    default:
        // "Manual:" returns the toolbar to where it stood when the wizard opened.
        tb->placeToolbar(
            QRect(QPoint(platform::twipsToPixels(m_savedLeft), platform::twipsToPixels(m_savedTop)), size));
        break;
    }
}

// The index is not needed, because the test and the saving read the option buttons themselves. The
// click only brings back a toolbar that an earlier test has hidden, and leaves one alone that is
// still hiding.
void frmWizard::Option2_Click(int)
{
    MainForm* tb = m_toolbar.data();
    if (tb && !tb->IsHiding() && !tb->Toolbar_Visible())
        tb->AutoHide_ShowProc(true);
}

void frmWizard::Label11_Click()
{
    Option2[0]->setChecked(true);
    // Called directly, because setChecked does not send the clicked signal that normally leads
    // here.
    Option2_Click(0);
}

void frmWizard::Label20_Click()
{
    Label11_Click();
}

void frmWizard::Label12_Click()
{
    Option2[1]->setChecked(true);
    Option2_Click(1);
}

void frmWizard::TestHideButton_Click()
{
    if (m_testBusy || !m_toolbar || m_toolbar->IsHiding())
        return;
    // WaitMs lets window events run, so a second click on "Test" can arrive during the first. This
    // flag makes it return at once.
    m_testBusy = true;
    QPointer<frmWizard> self(this);
    if (!m_toolbar->Toolbar_Visible()) {
        m_toolbar->AutoHide_ShowProc(true);
        WaitMs(1000);
        // Closed during the wait: the test ends without hiding (the lock went with the close).
        if (!self)
            return;
        if (m_closed || !m_toolbar) {
            m_testBusy = false;
            return;
        }
    }
    // Read after the wait, so an option changed during that second counts.
    const qint32 mode =
        Option2[0]->isChecked() ? MainForm::HideMode_Tray : m_toolbar->Get_Best_Auto_HideMode(true);
    // Forced past the wizard's own lock. Without a notification area mode 4 shrinks upwards.
    m_toolbar->AutoHide_HideProc(mode, -1, -1, true);
    m_testBusy = false;
}

void frmWizard::WaitMs(int ms)
{
    platform::Services& s = platform::services();
    QPointer<frmWizard> self(this);
    const quint32 start = s.clock->tickMs();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to
    // 0x00000100 is 512 ms.
    while (quint32(s.clock->tickMs() - start) < quint32(ms)) {
        s.eventPump->processEvents();
        // The pointer is tested first, because the events just handled may have destroyed the
        // window, and m_closed could not be read then.
        if (!self || m_closed)
            return;
        s.eventPump->sleep(10);
    }
}

void frmWizard::SaveWizardSettings()
{
    const QString format = Text1->text();
    if (TimeRoutines::IsReadableDateFormat(format)) {
        TimeRoutines::DateFormat = format;
    } else {
        platform::services().dialogs->msgBox(invalidDateFormatMessage(format),
                                             platform::vbOKOnly + platform::vbExclamation);
        TimeRoutines::DateFormat = Module1::Get_Default_DateFormat();
    }
    // No page asks for the waiting time, so finishing replaces an earlier value with this one.
    Settings::Global_Autohide_WaitTime = 10000;
    Settings::Global_Autohide_Enabled = Check1->isChecked();
    // "Shrink:" is stored as the automatic mode and not as a fixed direction.
    Settings::Global_Autohide_SelectedHideMode =
        Option2[0]->isChecked() ? MainForm::HideMode_Tray : MainForm::HideMode_Auto;
    const QString key = QLatin1String(Settings::kStartupKey);
    const QString name = QLatin1String(Settings::kStartupValueName);
    if (Check2->isChecked())
        registry().WriteString(key, name, Settings::startupCommand());
    else
        registry().KillValue(key, name);
    // With the place the Position page chose and "First Time" done: a kill after Finish neither
    // opens the wizard again nor forgets the place.
    if (MainForm* tb = m_toolbar.data())
        Settings::saveFinishedWizard(tb->placedGeometry());
    else
        Settings::saveChosenSettings();
}

void frmWizard::Form_QueryUnload()
{
    m_lock.release();
    if (m_finished) {
        SaveWizardSettings();
    } else if (MainForm* tb = m_toolbar.data()) {
        // Back first: a shrunk or hidden toolbar would otherwise come back later at the place
        // that is being undone here.
        tb->AutoHide_ShowProc(true);
        // Only the corner goes back to the saved place. The size is the toolbar's present one.
        tb->placeToolbar(
            QRect(QPoint(platform::twipsToPixels(m_savedLeft), platform::twipsToPixels(m_savedTop)),
                  tb->placedGeometry().size()));
    }
}

void frmWizard::closeEvent(QCloseEvent* event)
{
    // A repeated close is accepted without saving, restoring or opening the help a second time.
    if (m_closed) {
        event->accept();
        return;
    }
    Form_QueryUnload();
    m_closed = true;
    event->accept();
    if (shared().loaded() == this)
        shared().unload();
    // HelpPage is a static constant, so this call reads nothing from the window that was just
    // unloaded.
    Module1::showHelpPage(QLatin1String(HelpPage));
}
