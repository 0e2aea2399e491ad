/*
 * Runs the wizard's life: load, paging, the exchange between controls and model, and close. Show
 * makes the window and Form_Load puts up the first page; the other pages follow after the first
 * paint, and InitWizard fills them. On each navigation click readPages copies the controls into
 * model.page, the model judges the step, and showPages writes back what it may have changed.
 * Controls that wait are built on first access, so merely reading one can trigger
 * buildLaterControls.
 */
#include "editing/gui/frmAddReminderWizard.h"

#include "editing/gui/EditingControls.h"
#include "engine/TimeRoutines.h"
#include "platform/Dialogs.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "widgets/FirstPaint.h"
#include "widgets/SharedWindow.h"
#include "widgets/frmCalendar.h"
#include "widgets/wbButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

SharedWindow<frmAddReminderWizard>& shared()
{
    static SharedWindow<frmAddReminderWizard> window;
    return window;
}

// Blue is the high byte and red the low one: 0xFF0000 is bright blue, 0x0000FF is red.
constexpr quint32 kStepColor = 0xC00000;
constexpr quint32 kStepChosenColor = 0xFF0000;
constexpr quint32 kBadTimeColor = 0x0000FF;
// The other pages are made this long after the wizard was shown when it has not been drawn by then.
constexpr int kLaterControlsFallbackMs = 200;

} // namespace

frmAddReminderWizard* frmAddReminderWizard::Show(std::shared_ptr<WizardHost> host)
{
    // The host is moved only if the maker runs. A wizard that is already loaded keeps the host it
    // was made with.
    frmAddReminderWizard* w = editinggui::showShared(
        shared(), [&] { return new frmAddReminderWizard(std::move(host)); },
        [](frmAddReminderWizard* made) { made->Form_Load(); }, QSize(ClientWidth, ClientHeight));
    return w;
}

frmAddReminderWizard* frmAddReminderWizard::instance()
{
    return shared().loaded();
}

void frmAddReminderWizard::Unload()
{
    shared().destroyNow();
}

frmAddReminderWizard::frmAddReminderWizard(std::shared_ptr<WizardHost> host)
    : QWidget(nullptr, editinggui::fixedDialogFlags()), m_host(std::move(host))
{
    editinggui::setUpFixedDialog(this, QString::fromLatin1(Caption), ClientWidth, ClientHeight);
    platform::fillBackground(this, QColor(0xF0, 0xF0, 0xF0));
    createFrame();
    // The page array starts out null, so the frame comes before the first page is handed on.
    createTypePage(PagesPicBox[0]);
    connectHandlers();
}

void frmAddReminderWizard::buildLaterControls()
{
    // Both the scheduled call and an early access to a waiting control lead here; whichever comes
    // second finds the work done.
    if (m_laterBuilt)
        return;
    // Set first: a control read while the pages are made is read as it stands, as in one go.
    m_laterBuilt = true;
    createDatePage(PagesPicBox[1]);
    createTimePage(PagesPicBox[2]);
    createDisplayModePage(PagesPicBox[3]);
    createMessagePage(PagesPicBox[4]);
    createMiscPage(PagesPicBox[5]);
    createStartDatePage(PagesPicBox[6]);
    createFinishedPage(PagesPicBox[7]);
    frmCalendarCopy = new frmCalendar(this);
    FrmCalendarCopy2 = new frmCalendar(this);
    FrmCalendarCopy3 = new frmCalendar(this);
    connectLaterHandlers();
    // When the controls are made before Form_Load has finished, the filling is left to Form_Load,
    // so that InitWizard runs once either way.
    if (m_loaded)
        InitWizard();
}

frmAddReminderWizard::~frmAddReminderWizard() = default;

// The load sequence: the hide lock, page 1 of 8, and the other pages from the design state once
// they are made.
void frmAddReminderWizard::Form_Load()
{
    model.CurrentPage = 0;
    m_hideLock = m_host->lockHiding(QStringLiteral("The Hide/Minimize are disabled during the setup Wizard"));
    m_host->showToolbar();
    showPage(0);
    HighlightStepLabel(0);
    m_loaded = true;
    if (m_laterBuilt)
        InitWizard();
    else
        AfterFirstPaint::schedule(
            this, [this] { buildLaterControls(); }, kLaterControlsFallbackMs);
}

void frmAddReminderWizard::InitWizard()
{
    const QString format = TimeRoutines::DateFormat;
    Label21->setText(QStringLiteral("(") + format + QStringLiteral(")"));
    Label22->setText(QStringLiteral("(") + AddReminderWizardModel::birthdayPattern(format) +
                     QStringLiteral(")"));
    Label41->setText(QStringLiteral("(") + format + QStringLiteral(")"));
    // The month grid starts through the same handler as a real click, at the position the model
    // gives for index 14, so the stored point and the display agree.
    GridClickX = AddReminderWizardModel::dayLabelLeft(14);
    GridClickY = AddReminderWizardModel::dayLabelTop(14);
    Grid_Click(GridClickX, GridClickY);

    editinggui::fillCategoryChoice(Combo1);
    // Change handlers wait while showPages fills the controls, so the calls below bring the
    // dependent displays up to date by hand.
    showPages();
    Option2_Click(model.page.chosenType);
    timeChanged();
    Text5_Change();
    UpdateMessagePreview();
}

// ---- Navigation -----------------------------------------------------------------------------

void frmAddReminderWizard::wbButton3_Click(int Index)
{
    // The model sees only model.page, never the controls, so they must be read before it decides.
    readPages();
    const AddReminderWizardModel::Step step = model.navigate(Index);
    // A check may have changed the page state (the derived title, the start-date choice, the
    // time boxes it found bad).
    showPages();
    showHourState();
    if (step == AddReminderWizardModel::Step::Finished) {
        // Set before close(), since closeEvent runs inside that call and would otherwise ask the
        // quit question.
        m_closingByCode = true;
        close();
        return;
    }
    // On any other result the user stays on the same page, with the corrected state already shown.
    if (step == AddReminderWizardModel::Step::Moved)
        showPage(model.CurrentPage);
}

// p indexes the page array unchecked and must be 0 to 7. The first page has no way back; on the
// last one the forward button reads "Finish".
void frmAddReminderWizard::showPage(int p)
{
    wbButton3[0]->setVisible(p != 0);
    wbButton3[1]->setCaption(p == AddReminderWizardModel::LastPage ? QStringLiteral("Finish")
                                                                   : QStringLiteral("Next >"));
    for (int i = 0; i < AddReminderWizardModel::PageCount; ++i)
        PagesPicBox[size_t(i)]->setVisible(i == p);
    PagesPicBox[size_t(p)]->raise();
    HighlightStepLabel(p);
}

void frmAddReminderWizard::HighlightStepLabel(int Page)
{
    for (int i = 0; i < AddReminderWizardModel::PageCount; ++i) {
        QLabel* l = Label3[size_t(i)];
        QFont f = l->font();
        f.setBold(i == Page);
        l->setFont(f);
        editinggui::setTextColor(l, i == Page ? kStepChosenColor : kStepColor);
        // Bold text is wider than plain, so each label is resized after its font changes.
        l->adjustSize();
    }
}

// The close box asks first; the wizard's own close after "Finish" does not. Hiding may go on
// once the wizard has gone.
void frmAddReminderWizard::closeEvent(QCloseEvent* event)
{
    // "No", or no answer (the program's exit ended the question): the wizard stays as it is.
    if (!m_closingByCode && platform::services().dialogs->msgBox(
                                QString::fromLatin1(QuitQuestion),
                                platform::vbYesNo + platform::vbExclamation) != platform::vbYes) {
        event->ignore();
        return;
    }
    event->accept();
    // Past this point the close is certain, so the hide lock goes only now; a refused close
    // returns above and keeps it.
    m_hideLock.reset();
    frmCalendarCopy->Unload();
    FrmCalendarCopy2->Unload();
    FrmCalendarCopy3->Unload();
    // The shared slot is emptied only if it still holds this window.
    if (shared().loaded() == this)
        shared().unload();
}

// ---- Page state -------------------------------------------------------------------------------

void frmAddReminderWizard::readPages()
{
    AddReminderWizardModel::Pages& p = model.page;
    // Reset first, because the loop writes only for a checked button; with none checked the type
    // stays None. The display mode below has no such reset and keeps its former value.
    p.chosenType = AddReminderWizardModel::None;
    for (int i = 0; i < 6; ++i) {
        if (Option2[size_t(i)]->isChecked())
            p.chosenType = i;
    }
    p.exactDate = Text1->text();
    for (size_t i = 0; i < 7; ++i)
        p.weekDays[i] = Check1[i]->isChecked();
    p.everyXDays = Text2->text();
    p.birthday = Text3->text();
    p.atStartUp = Check2->isChecked();
    for (size_t i = 0; i < 8; ++i) {
        p.atTicked[i] = Check3[i]->isChecked();
        p.atTimes[i] = Text4[i]->text();
    }
    for (int i = 0; i < 3; ++i) {
        if (Option3[size_t(i)]->isChecked())
            p.displayMode = i;
    }
    p.minimizeApps = Check4->isChecked();
    // The text box separates lines with a bare line feed, while the model holds CR LF; showPages
    // converts the other way.
    p.message = editinggui::toCrLf(Text5->toPlainText());
    p.title = Text7->text();
    p.category = Combo1->currentText();
    p.startOn = Option1[1]->isChecked();
    p.startDate = Text8->text();
}

void frmAddReminderWizard::showPages()
{
    const AddReminderWizardModel::Pages& p = model.page;
    m_filling = true;
    // Texts are compared before they are set, because setText drops the selection and undo history
    // and moves the cursor to the end. Ticks, times, category and display mode are not written
    // back here.
    if (Text1->text() != p.exactDate)
        Text1->setText(p.exactDate);
    if (Text3->text() != p.birthday)
        Text3->setText(p.birthday);
    if (Text2->text() != p.everyXDays)
        Text2->setText(p.everyXDays);
    if (Text7->text() != p.title)
        Text7->setText(p.title);
    if (editinggui::toCrLf(Text5->toPlainText()) != p.message)
        Text5->setPlainText(editinggui::fromCrLf(p.message));
    Option1[1]->setEnabled(p.startOnEnabled);
    Option1[p.startOn ? 1 : 0]->setChecked(true);
    if (Text8->text() != p.startDate)
        Text8->setText(p.startDate);
    m_filling = false;
    // The labels beside the dates depend on handlers that were held back during the fill, so they
    // are refreshed here.
    placeDateTexts();
}

void frmAddReminderWizard::showHourState()
{
    Label26->setText(model.hourSummary);
    for (size_t i = 0; i < Text4.size(); ++i) {
        // Only marks bad boxes red; a box that is good again is not recoloured here.
        if (model.badTimeBox[i])
            editinggui::setTextColor(Text4[i], kBadTimeColor);
    }
}

void frmAddReminderWizard::UpdateMessagePreview()
{
    // Both samples are hidden first, so at most one shows: the second for mode 0, the first for
    // modes 1 and 2, none when no mode is chosen.
    samplePicture1->hide();
    samplePicture2->hide();
    if (Option3[0]->isChecked())
        samplePicture2->show();
    else if (Option3[1]->isChecked() || Option3[2]->isChecked())
        samplePicture1->show();
}

// Works from the text boxes, not the model, so the labels match what is typed even before
// readPages has run.
void frmAddReminderWizard::placeDateTexts()
{
    Label20->setText(AddReminderWizardModel::exactDateText(Text1->text()));
    Label19->setText(AddReminderWizardModel::birthdayText(Text3->text()));
    Label16->setText(AddReminderWizardModel::everyXDaysText(Text2->text()));
    Label42->setText(AddReminderWizardModel::startDateText(Text8->text()));
    for (QLabel* l : {Label20, Label19, Label16, Label42})
        l->adjustSize();
}
