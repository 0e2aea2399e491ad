// What the wizard's controls do while the user fills the pages in: the type options and their
// descriptions, the date boxes with their typing rules and live texts, the month-day grid, the
// three date pickers, the Time page's live rebuild and the message preview.
#include "editing/gui/frmAddReminderWizard.h"

#include "editing/gui/EditingControls.h"
#include "engine/TimeRoutines.h"
#include "platform/Services.h"
#include "widgets/ElidedText.h"
#include "widgets/frmCalendar.h"
#include "widgets/wbButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

using Model = AddReminderWizardModel;

void frmAddReminderWizard::connectHandlers()
{
    connect(wbButton3[0], &wbButton::Click, this, [this] { wbButton3_Click(0); });
    connect(wbButton3[1], &wbButton::Click, this, [this] { wbButton3_Click(1); });
    for (int i = 0; i < 6; ++i)
        connect(Option2[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    for (int i = 0; i < 14; ++i)
        Label5[size_t(i)]->onClick = [this, i] { Label5_Click(i); };
}

void frmAddReminderWizard::connectLaterHandlers()
{
    Label5[14]->onClick = [this] { Label5_Click(14); };
    for (int i = 0; i < 3; ++i) {
        connect(Option3[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option3_Click(i);
        });
        Label28[size_t(i)]->onClick = [this, i] { Option3[size_t(i)]->setChecked(true); };
    }

    const auto dateKey = [](QChar c) { return Model::dateKeyAllowed(c, TimeRoutines::DateFormat); };
    new editinggui::TypingRule(Text1, 30, dateKey);
    new editinggui::TypingRule(Text3, 10, [](QChar c) { return Model::birthdayKeyAllowed(c); });
    new editinggui::TypingRule(Text8, 30);
    new editinggui::TypingRule(Text2, 5, [](QChar c) { return (c >= u'0' && c <= u'9') || c == QChar(8); });
    new editinggui::TypingRule(Text7, 20);
    new editinggui::TypingRule(Text5, 2000);
    const auto changed = [this] {
        if (!m_filling)
            placeDateTexts();
    };
    for (QLineEdit* box : {Text1, Text2, Text3, Text8})
        connect(box, &QLineEdit::textChanged, this, changed);
    connect(wbButton4[0], &wbButton::Click, this, [this] { wbButton4_Click(0); });
    connect(wbButton4[1], &wbButton::Click, this, [this] { wbButton4_Click(1); });
    connect(wbButton1, &wbButton::Click, this, [this] { openCalendar(0); });
    connect(wbButton2, &wbButton::Click, this, [this] { openCalendar(1); });
    connect(wbButton5, &wbButton::Click, this, [this] { openCalendar(2); });
    connect(frmCalendarCopy, &frmCalendar::DateSelected, this,
            [this](const QString& d) { Text1->setText(d); });
    connect(FrmCalendarCopy2, &frmCalendar::DateSelected, this,
            [this](const QString& d) { Text3->setText(Model::birthdayFromDate(d)); });
    connect(FrmCalendarCopy3, &frmCalendar::DateSelected, this,
            [this](const QString& d) { Text8->setText(d); });

    connect(Check2, &QCheckBox::toggled, this, &frmAddReminderWizard::timeChanged);
    for (size_t i = 0; i < Text4.size(); ++i) {
        connect(Check3[i], &QCheckBox::toggled, this, &frmAddReminderWizard::timeChanged);
        QLineEdit* box = Text4[i];
        connect(box, &QLineEdit::textEdited, this, [this, box] {
            box->setProperty("untouched", false);
            editinggui::setTextColor(box, 0x000000);
            timeChanged();
        });
        // A digit typed into a time box chooses its "At:" box.
        new editinggui::TypingRule(box, 6, {}, [this, i](QChar c) {
            if (c >= u'0' && c <= u'9')
                Check3[i]->setChecked(true);
        });
        // The first click into a box never edited selects its whole time.
        box->installEventFilter(this);
    }
    connect(Text5, &QPlainTextEdit::textChanged, this, &frmAddReminderWizard::Text5_Change);
}

// ---- Type page -----------------------------------------------------------------------------------

void frmAddReminderWizard::Option2_Click(int Index)
{
    for (int i = 0; i < 6; ++i)
        DateParsPictureBox[size_t(i)]->setVisible(i == Index);
}

// A description flips the type it describes: chosen when it was not, cleared when it was, so a
// second click leaves no type chosen. The Time page's description ticks the box it describes.
void frmAddReminderWizard::Label5_Click(int Index)
{
    if (Index == 14) {
        Check2->toggle();
        return;
    }
    const int tag = Label5[size_t(Index)]->property("typeTag").toInt();
    QRadioButton* o = Option2[size_t(tag)];
    if (o->isChecked()) {
        m_typeGroup->setExclusive(false);
        o->setChecked(false);
        m_typeGroup->setExclusive(true);
    } else {
        o->setChecked(true);
        Option2_Click(tag);
    }
}

// ---- Date page -----------------------------------------------------------------------------------

void frmAddReminderWizard::wbButton4_Click(int Index)
{
    Text1->setText(TimeRoutines::DayNumberToDateText(TimeRoutines::GetTodayDayNumber() + Index));
}

void frmAddReminderWizard::DaysLabel_Click(int Index)
{
    Grid_Click(DaysLabel[size_t(Index)]->x(), DaysLabel[size_t(Index)]->y());
}

void frmAddReminderWizard::Grid_Click(int x, int y)
{
    GridClickX = x;
    GridClickY = y;
    const int cell = Model::gridCellAt(x, y);
    if (cell < 0)
        return;
    model.page.monthDayCell = cell;
    Shape4->move(Model::gridCellLeft(cell), Model::gridCellTop(cell));
    Shape4->show();
    Label13->setText(Model::everyMonthText(cell));
}

void frmAddReminderWizard::openCalendar(int Which)
{
    wbButton* const buttons[] = {wbButton1, wbButton2, wbButton5};
    frmCalendar* const pickers[] = {frmCalendarCopy, FrmCalendarCopy2, FrmCalendarCopy3};
    wbButton* b = buttons[Which];
    // Below the button, measured from the window's outer corner.
    const QPoint at(frameGeometry().x() + PagesPicBox[0]->x() + b->x(),
                    frameGeometry().y() + PagesPicBox[0]->y() + b->y() + b->height());
    QString preset;
    if (Which == 1) {
        qint32 day = 0, month = 0;
        if (Model::readBirthday(Text3->text(), day, month)) {
            const int year = platform::services().clock->now().date().year();
            // 29 February of an ordinary year shows March; the day then matches no cell.
            preset = TimeRoutines::FormatDateText(day, month, year, false);
        }
    } else {
        preset = (Which == 0 ? Text1 : Text8)->text();
    }
    pickers[Which]->openFor(this, at, preset);
}

// ---- Time page -----------------------------------------------------------------------------------

void frmAddReminderWizard::timeChanged()
{
    if (m_filling)
        return;
    readPages();
    model.Update_HourSetup_FromPage();
    showHourState();
}

bool frmAddReminderWizard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box && box->property("untouched").toBool())
            box->setSelection(0, 10);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Display mode and message --------------------------------------------------------------------

void frmAddReminderWizard::Option3_Click(int Index)
{
    Check4->setEnabled(Index == 2);
    UpdateMessagePreview();
}

void frmAddReminderWizard::Text5_Change()
{
    const QString text = Text5->toPlainText();
    if (Text6->toPlainText() != text)
        Text6->setPlainText(text);
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1String(". "));
    // A line longer than the toolbar's room ends in an ellipsis, not in half a letter.
    widgets::setElidedText(Label32, line);
}
