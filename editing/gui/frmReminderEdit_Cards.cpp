// The card list of the reminder editor: one row per reminder of the chosen category, rebuilt
// from ReminderTable, shown by a few pooled cards bound to the rows in view, with its Enabled
// box, its clicks and its text edited in place.

#include "editing/gui/frmReminderEdit.h"

#include "editing/CategoryFilter.h"
#include "editing/ReminderCardList.h"
#include "editing/gui/EditorControls.h"
#include "editing/gui/ReminderIconArt.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/Geometry.h"
#include "platform/gui/Colors.h"
#include "widgets/DesignFont.h"
#include "widgets/ElidedText.h"
#include "widgets/WholeLines.h"

#include <QComboBox>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

using namespace ReminderCardList;

namespace {

// The card's rows below the title band (1 to 13): three whole lines of the reminder's text in
// our font (13 pixels each, rows 14 to 52), a pixel of air, then the row of the Enabled box,
// whose tick stays inside its frame (rows 54 to 66) and so clear of the text's last line.
constexpr int kCardTextTop = 14;
constexpr int kCardEnabledRowTop = 54;

// The card's text box: a borderless multi-line box that reports a left click released over it
// after its own handling (so a selection made then is not undone by the click).
// Whole lines from the top to the bottom of the box, a pixel of room beside them.
class CardTextBox : public widgets::WholeLinesBox
{
public:
    explicit CardTextBox(QWidget* parent) : WholeLinesBox(parent, QMargins(1, 0, 1, 0))
    {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::ClickFocus);
        // A word longer than a line is broken rather than cut at the edge.
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QPlainTextEdit::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && onClick)
            onClick();
    }
    // The wheel scrolls the list, not the few lines of the box.
    void wheelEvent(QWheelEvent* e) override { e->ignore(); }
    // A text longer than the lines shown ends in an ellipsis while the box is not being edited.
    void paintEvent(QPaintEvent* e) override
    {
        QPlainTextEdit::paintEvent(e);
        if (hasFocus() || !goesOnBelow())
            return;
        QPainter p(viewport());
        const QString more = QStringLiteral("\u2026");
        const int line = fontMetrics().lineSpacing();
        const QRect mark(viewport()->width() - fontMetrics().horizontalAdvance(more) - 2,
                         viewport()->height() - line, fontMetrics().horizontalAdvance(more) + 2, line);
        p.fillRect(mark, palette().base());
        p.setPen(palette().text().color());
        p.drawText(mark, Qt::AlignRight | Qt::AlignVCenter, more);
    }
    // Whether the text has lines below the box's last line.
    bool goesOnBelow() const
    {
        const QRectF last = blockBoundingGeometry(document()->lastBlock()).translated(contentOffset());
        return last.bottom() > viewport()->height();
    }
    // The ellipsis goes with the keyboard coming in and comes back with it leaving; on its own
    // the box repaints only the caret then (a click into the selected card changes no colour).
    void focusInEvent(QFocusEvent* e) override
    {
        QPlainTextEdit::focusInEvent(e);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QPlainTextEdit::focusOutEvent(e);
        viewport()->update();
    }
};

void setBack(QWidget* w, quint32 ref)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, platform::colorFromRef(ref));
    pal.setColor(QPalette::Window, platform::colorFromRef(ref));
    w->setPalette(pal);
}

void setFore(QWidget* w, quint32 ref)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, platform::colorFromRef(ref));
    w->setPalette(pal);
}

QString toCrLf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void setLook(frmReminderEdit::CardControls& c, bool selected)
{
    if (c.look == (selected ? 1 : 0))
        return;
    c.look = selected ? 1 : 0;
    setBack(c.Text12, selected ? kTextBackSelected : kTextBack);
    c.Shape2->setFill(selected ? kIconBackSelected : kIconBack);
    c.Shape1->setFillSolid(selected);
}

// Shows or hides a card's controls; the tick and the note only when `on` and their own flag.
void setShown(frmReminderEdit::CardControls& c, bool on, bool tick, bool note)
{
    const std::initializer_list<QWidget*> always{c.Shape1, c.Shape2,     c.ReminderIconIMG,
                                                 c.Image1, c.Label1,     c.nextrunLabel,
                                                 c.Text12, c.P1ChkShape, c.Label3};
    for (QWidget* w : always)
        w->setVisible(on);
    c.p1ChkImage->setVisible(on && tick);
    c.Label38->setVisible(on && note);
    c.shown = on;
}

QString fromCrLf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

// The title, cut with an ellipsis where it would run under the next-run label.
void showTitle(frmReminderEdit::CardControls& c, const QString& title)
{
    widgets::setElidedText(c.Label1, title, c.nextrunLabel->x() - c.Label1->x() - 2);
}

// The next-run label: its text and colour, its right edge one pixel inside the frame.
void showNextRun(QLabel* l, const CardView& v)
{
    if (l->text() != v.nextRunText)
        l->setText(v.nextRunText);
    setFore(l, v.nextRunToday ? kNextRunToday : kNextRunOther);
    const int w = l->sizeHint().width();
    l->setGeometry(293 - (w + 1), l->y(), w, 13);
}

} // namespace

// ---- Card rows ----------------------------------------------------------------------------------

bool frmReminderEdit::cardMade(qint32 row) const
{
    return row >= 0 && row < static_cast<qint32>(CardRows.size()) &&
           CardRows[static_cast<size_t>(row)].bound >= 0;
}

frmReminderEdit::CardControls& frmReminderEdit::card(qint32 row)
{
    if (row >= static_cast<qint32>(CardRows.size()))
        CardRows.resize(static_cast<size_t>(row) + 1);
    CardRow& rowData = CardRows[static_cast<size_t>(row)];
    if (rowData.bound >= 0)
        return *m_cardPool[static_cast<size_t>(rowData.bound)];
    // A free card, or a new one when every card shows a row.
    size_t k = 0;
    while (k < m_cardPool.size() && m_cardPool[k]->row != -1)
        ++k;
    if (k == m_cardPool.size())
        makeCard();
    CardControls& c = *m_cardPool[k];
    c.row = row;
    rowData.bound = static_cast<qint32>(k);
    // The text box starts afresh for its new row: no cursor, selection or undo steps of the
    // row it showed before.
    ++m_cardTextGuard;
    c.Text12->setPlainText(QString());
    --m_cardTextGuard;
    applyCard(row);
    return c;
}

void frmReminderEdit::releaseCard(int row)
{
    CardRow& rowData = CardRows[static_cast<size_t>(row)];
    if (rowData.bound < 0)
        return;
    m_cardPool[static_cast<size_t>(rowData.bound)]->row = -1;
    rowData.bound = -1;
    // Made afresh when the row comes back, unless it holds what the reminder does not.
    if (!rowData.changed)
        rowData.view.reset();
}

void frmReminderEdit::hideFreeCards()
{
    for (const auto& c : m_cardPool)
        if (c->row == -1 && c->shown)
            setShown(*c, false, false, false);
}

ReminderCardList::CardView& frmReminderEdit::rowView(int row)
{
    CardRow& rowData = CardRows[static_cast<size_t>(row)];
    if (!rowData.view) {
        // A row the list has not made (asked for by code) shows no reminder.
        const ReminderEditState::Card place = row < static_cast<int>(State.cards.size())
                                                  ? State.cards[static_cast<size_t>(row)]
                                                  : ReminderEditState::Card{};
        rowData.view = std::make_unique<CardView>(viewOf(place.slot, row, TimeRoutines::GetTodayDayNumber()));
        rowData.view->top = place.top;
        rowData.view->icon = rowData.view->icon.trimmed().toLower();
    }
    return *rowData.view;
}

frmReminderEdit::CardControls& frmReminderEdit::makeCard()
{
    m_cardPool.push_back(std::make_unique<CardControls>());
    CardControls& c = *m_cardPool.back();
    CardControls* self = &c;
    QWidget* s = Picture1;
    // Made from the back to the front: the frame behind everything, the icon in front of its
    // backdrop and click target, the next-run label in front of the title, the tick in front
    // of its frame. Cards never overlap, so no control is raised or lowered afterwards.
    c.Shape1 = new ShapeWidget(s, QRect(0, 0, 293, kCardHeight));
    c.Shape1->setBorder(kFrameBorder);
    c.Shape1->setFill(kFrameFill);
    c.Shape2 = new ShapeWidget(s, QRect(1, 1, 56, 68));
    c.Shape2->setBorderVisible(false);
    c.Shape2->setFill(kIconBack);
    c.Shape2->setFillSolid(true);
    // The click target behind the icon; the icon itself lets a click through to the list,
    // whose hit test then selects the card as well.
    auto* image1 = new ClickLabel(s);
    image1->setGeometry(4, 8, 45, 49);
    connect(image1, &ClickLabel::clicked, this, [this, self] {
        if (self->row >= 0)
            SelectReminderRow(self->row);
    });
    c.Image1 = image1;
    c.ReminderIconIMG = new QLabel(s);
    c.ReminderIconIMG->setGeometry(4, 8, 48, 48);
    c.ReminderIconIMG->setAttribute(Qt::WA_TransparentForMouseEvents);
    c.Label1 = new ClickLabel(s);
    c.Label1->setGeometry(56, 1, 236, 13);
    // A title longer than its room ends in an ellipsis before the next-run label.
    c.Label1->setProperty("userText", true);
    c.Label1->setFont(widgets::designFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    c.Label1->setAutoFillBackground(true);
    setBack(c.Label1, kTitleBack);
    setFore(c.Label1, kTitleText);
    connect(c.Label1, &ClickLabel::clicked, this, [this, self] {
        if (self->row >= 0)
            SelectReminderRow(self->row);
    });
    c.nextrunLabel = new QLabel(s);
    c.nextrunLabel->setTextFormat(Qt::PlainText);
    c.nextrunLabel->setFont(widgets::designFont(QStringLiteral("Times New Roman"), 9));
    c.nextrunLabel->setAlignment(Qt::AlignCenter);
    c.nextrunLabel->setAutoFillBackground(true);
    c.nextrunLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    setBack(c.nextrunLabel, kNextRunBack);
    auto* text = new CardTextBox(s);
    text->setGeometry(64, kCardTextTop, 221, kCardEnabledRowTop - 1 - kCardTextTop);
    text->onClick = [this, self] {
        if (self->row >= 0)
            Text12_Click(self->row);
    };
    connect(text, &QPlainTextEdit::textChanged, this, [this, self] { Text12_Change(*self); });
    c.Text12 = text;
    c.P1ChkShape = new ShapeWidget(s, QRect(224, kCardEnabledRowTop, 13, 13));
    c.P1ChkShape->setBorder(0x808080);
    c.p1ChkImage = new ClickLabel(s);
    c.p1ChkImage->setGeometry(222, kCardEnabledRowTop - 4, 16, 16);
    c.p1ChkImage->setPixmap(ReminderIconArt::tickPicture());
    connect(c.p1ChkImage, &ClickLabel::clicked, this, [this, self] {
        if (self->row >= 0)
            p1ChkImage_Click(self->row);
    });
    c.Label3 = new ClickLabel(s, QStringLiteral("Enabled"));
    c.Label3->setGeometry(240, kCardEnabledRowTop, 48, 13);
    setFore(c.Label3, 0x404040);
    connect(c.Label3, &ClickLabel::clicked, this, [this, self] {
        if (self->row >= 0)
            Label3_Click(self->row);
    });
    c.Label38 = EditorControls::label(s, QStringLiteral("Disabled for the rest of the day"), 64,
                                      kCardEnabledRowTop, kDisabledNote);
    // At least the designed width; the design font may need a few pixels more, which the card
    // has to spare before its Enabled box.
    c.Label38->resize(std::max(144, c.Label38->sizeHint().width()), 13);
    c.Label38->setAttribute(Qt::WA_TransparentForMouseEvents);
    setShown(c, false, false, false);
    return c;
}

void frmReminderEdit::applyCard(int row)
{
    if (!cardMade(row))
        return;
    const CardRow& rowData = CardRows[static_cast<size_t>(row)];
    CardControls& c = *m_cardPool[static_cast<size_t>(rowData.bound)];
    if (row >= static_cast<int>(State.cards.size())) {
        // A row the list has not made: nothing to show.
        setShown(c, false, false, false);
        return;
    }
    const ReminderEditState::Card& place = State.cards[static_cast<size_t>(row)];
    const CardView& v = rowView(row);
    ++m_cardTextGuard;
    if (c.Text12->toPlainText() != fromCrLf(v.text))
        c.Text12->setPlainText(fromCrLf(v.text));
    --m_cardTextGuard;
    showNextRun(c.nextrunLabel, v);
    showTitle(c, v.title);
    Set_PIC_By_ImageName(v.icon, c.ReminderIconIMG, v.iconGrey ? 1 : 0);
    setLook(c, rowData.selectedLook);
    placeCard(row, place.top);
    setShown(c, place.visible, v.tickShown, v.noteShown);
}

void frmReminderEdit::showCard(int row, bool on)
{
    if (row < static_cast<int>(State.cards.size()))
        State.cards[static_cast<size_t>(row)].visible = on;
    if (!cardMade(row))
        return;
    if (on) {
        applyCard(row);
        return;
    }
    CardControls& c = *m_cardPool[static_cast<size_t>(CardRows[static_cast<size_t>(row)].bound)];
    if (c.shown)
        setShown(c, false, false, false);
}

void frmReminderEdit::placeCard(int row, int top)
{
    if (row < static_cast<int>(State.cards.size()))
        State.cards[static_cast<size_t>(row)].top = top;
    if (!cardMade(row))
        return;
    const CardRow& rowData = CardRows[static_cast<size_t>(row)];
    CardControls& c = *m_cardPool[static_cast<size_t>(rowData.bound)];
    const int pressed = rowData.pressed ? 1 : 0;
    c.Shape1->move(0, top);
    c.Shape2->move(1, top + 1);
    c.Image1->move(4, top + 8);
    c.ReminderIconIMG->move(4, top + 8);
    c.Label1->move(56, top + 1);
    c.nextrunLabel->move(c.nextrunLabel->x(), top + 1);
    c.Text12->move(64, top + kCardTextTop);
    c.P1ChkShape->move(224 + pressed, top + kCardEnabledRowTop + pressed);
    c.p1ChkImage->move(222, top + kCardEnabledRowTop - 4);
    c.Label3->move(240, top + kCardEnabledRowTop);
    c.Label38->move(64, top + kCardEnabledRowTop);
}

void frmReminderEdit::showRowsInView()
{
    const int top = -Picture1->y();
    const int bottom = top + VScroll2->height();
    const auto inView = [&](int row) {
        if (row < 0 || row >= static_cast<int>(State.cards.size()))
            return false;
        const ReminderEditState::Card& c = State.cards[static_cast<size_t>(row)];
        return c.visible && c.top + kCardHeight >= top && c.top <= bottom;
    };
    // Rows that left the view give their cards back; a card whose text box has the keyboard
    // focus stays with its row, so typing never lands in another reminder's box.
    for (const auto& c : m_cardPool)
        if (c->row >= 0 && !inView(c->row) && !c->Text12->hasFocus())
            releaseCard(c->row);
    for (int row = 0; row < static_cast<int>(State.cards.size()); ++row) {
        if (inView(row) && !cardMade(row))
            card(row);
    }
    hideFreeCards();
}

void frmReminderEdit::drawTick(int row, bool shown)
{
    if (row < 0 || row >= static_cast<int>(CardRows.size()))
        return;
    rowView(row).tickShown = shown;
    CardRows[static_cast<size_t>(row)].changed = true;
    if (cardMade(row))
        m_cardPool[static_cast<size_t>(CardRows[static_cast<size_t>(row)].bound)]->p1ChkImage->setVisible(
            shown && State.cards[static_cast<size_t>(row)].visible);
}

void frmReminderEdit::drawCardIcon(int row, const QString& name, bool grey)
{
    if (row < 0 || row >= static_cast<int>(CardRows.size()))
        return;
    CardView& v = rowView(row);
    v.icon = name.trimmed().toLower();
    v.iconGrey = grey;
    CardRows[static_cast<size_t>(row)].changed = true;
    if (cardMade(row))
        Set_PIC_By_ImageName(
            v.icon,
            m_cardPool[static_cast<size_t>(CardRows[static_cast<size_t>(row)].bound)]->ReminderIconIMG,
            grey ? 1 : 0);
}

// ---- Rebuild ------------------------------------------------------------------------------------

void frmReminderEdit::UpdateReminderView()
{
    // Everything a rebuild changes lies in the list's viewport, which alone is drawn again.
    const bool updates = Picture9->updatesEnabled();
    Picture9->setUpdatesEnabled(false);
    m_appliedFilter = filterText();
    const std::vector<qint32> listed = listedSlots(filterText());
    const int n = static_cast<int>(listed.size());
    // Rows past the list are hidden; the selected, highlighted and pressed ones keep their
    // place, as the selection survives a rebuild by row.
    const int oldRows = static_cast<int>(State.cards.size());
    int rows = n;
    for (const qint32 r : {State.SelectedRow, State.HighlightedRow, PressedListBox})
        if (r >= n && r < oldRows)
            rows = std::max(rows, r + 1);
    for (const auto& c : m_cardPool)
        if (c->row >= rows)
            releaseCard(c->row);
    State.cards.resize(static_cast<size_t>(rows));
    CardRows.resize(static_cast<size_t>(rows));
    for (int row = 0; row < n; ++row) {
        CardRow& rowData = CardRows[static_cast<size_t>(row)];
        rowData.view.reset();
        rowData.changed = false;
        rowData.selectedLook = false;
        rowData.pressed = false;
        State.cards[static_cast<size_t>(row)] = {listed[static_cast<size_t>(row)], true, cardTop(row)};
    }
    for (int row = n; row < rows; ++row)
        State.cards[static_cast<size_t>(row)].visible = false;
    const int inner = VScroll2->height();
    if (n > 0) {
        Label12->hide();
        Label15->hide();
        Picture1->resize(Picture1->width(), std::max(listHeight(n), inner));
        const int maximum = scrollMaximum(n, inner);
        if (maximum > 0) {
            VScroll2->setEnabled(true);
            VScroll2->setRange(0, maximum);
            Picture1->move(0, -VScroll2->value());
        } else {
            VScroll2->setRange(0, 0);
            VScroll2->setEnabled(false);
            Picture1->move(0, 0);
        }
    } else {
        Picture1->resize(Picture1->width(), inner);
        Picture1->move(0, 0);
        VScroll2->setRange(0, 0);
        VScroll2->setEnabled(false);
        Label12->show();
        Label15->show();
    }
    if (State.SelectedRow != -1)
        HighlightRow(State.SelectedRow);
    // The cards that stay with their rows show the rows' new reminders.
    for (const auto& c : m_cardPool)
        if (c->row >= 0)
            applyCard(c->row);
    showRowsInView();
    Picture9->setUpdatesEnabled(updates);
}

void frmReminderEdit::refreshCardViews()
{
    const qint32 today = TimeRoutines::GetTodayDayNumber();
    for (int row = 0; row < static_cast<int>(CardRows.size()); ++row) {
        CardRow& rowData = CardRows[static_cast<size_t>(row)];
        if (!rowData.view)
            continue;
        // A row out of view that the editor left as it was made is made again when it is shown.
        if (!rowData.changed && !cardMade(row)) {
            rowData.view.reset();
            continue;
        }
        const ReminderEditState::Card place = row < static_cast<int>(State.cards.size())
                                                  ? State.cards[static_cast<size_t>(row)]
                                                  : ReminderEditState::Card{};
        CardView fresh = viewOf(place.slot, row, today);
        fresh.top = place.top;
        fresh.icon = fresh.icon.trimmed().toLower();
        if (rowData.changed) {
            // Typed into the card, or shown live from the selected card's pages.
            const CardView& shown = *rowData.view;
            fresh.title = shown.title;
            fresh.text = shown.text;
            fresh.icon = shown.icon;
            if (row == State.SelectedRow) {
                fresh.nextRunText = shown.nextRunText;
                fresh.nextRunToday = shown.nextRunToday;
            }
        }
        *rowData.view = std::move(fresh);
        applyCard(row);
    }
}

void frmReminderEdit::ShowTableChanges()
{
    const quint64 count = RemindersModule::reminderTableChanges().value();
    if (count == m_seenTableChanges || m_commitDepth > 0 || State.LoadingReminder)
        return;
    m_seenTableChanges = count;
    refreshCardViews();
    LoadPagesChangedInTable();
}

// ---- Looks --------------------------------------------------------------------------------------

void frmReminderEdit::HighlightRow(qint32 Row)
{
    setCardLook(Row, true);
}

void frmReminderEdit::NormalLook(qint32 Row)
{
    setCardLook(Row, false);
}

void frmReminderEdit::setCardLook(qint32 Row, bool selected)
{
    if (Row < 0 || Row >= static_cast<qint32>(CardRows.size()))
        return;
    CardRows[static_cast<size_t>(Row)].selectedLook = selected;
    if (cardMade(Row))
        setLook(*m_cardPool[static_cast<size_t>(CardRows[static_cast<size_t>(Row)].bound)], selected);
}

// ---- Live changes from the pages ----------------------------------------------------------------

void frmReminderEdit::setSelectedCardTitle(const QString& title)
{
    const qint32 row = State.SelectedRow;
    if (row < 0 || row >= static_cast<qint32>(CardRows.size()))
        return;
    rowView(row).title = title;
    CardRows[static_cast<size_t>(row)].changed = true;
    if (cardMade(row))
        showTitle(*m_cardPool[static_cast<size_t>(CardRows[static_cast<size_t>(row)].bound)], title);
}

void frmReminderEdit::setSelectedCardText(const QString& textCrLf)
{
    const qint32 row = State.SelectedRow;
    if (row < 0 || row >= static_cast<qint32>(CardRows.size()))
        return;
    QPlainTextEdit* box = card(row).Text12;
    const QString shown = fromCrLf(textCrLf);
    if (box->toPlainText() != shown)
        box->setPlainText(shown); // its change writes rs_Text
}

void frmReminderEdit::setSelectedCardNextRun(qint32 next)
{
    const qint32 row = State.SelectedRow;
    if (row < 0 || row >= static_cast<qint32>(CardRows.size()))
        return;
    CardView& v = rowView(row);
    CardRows[static_cast<size_t>(row)].changed = true;
    const qint32 today = TimeRoutines::GetTodayDayNumber();
    v.nextRunText = nextRunText(next, today);
    v.nextRunToday = next != -1 && next == today;
    if (!cardMade(row))
        return;
    CardControls& c = *m_cardPool[static_cast<size_t>(CardRows[static_cast<size_t>(row)].bound)];
    showNextRun(c.nextrunLabel, v);
    // The title's room moves with the next-run label.
    showTitle(c, v.title);
}

void frmReminderEdit::Text12_Change(CardControls& c)
{
    const int row = c.row;
    if (m_cardTextGuard > 0 || row < 0 || row >= static_cast<int>(CardRows.size()))
        return;
    const QString text = toCrLf(c.Text12->toPlainText());
    CardRow& rowData = CardRows[static_cast<size_t>(row)];
    if (row != State.SelectedRow) {
        // Typed into a card that is not selected: only the box changes, and it keeps what it
        // shows when the list scrolls it away and back.
        rowView(row).text = text;
        rowData.changed = true;
        return;
    }
    if (!State.SelectedReminder())
        return;
    State.storeIntoSelected(&ReminderClass::rs_Text, text);
    rowView(row).text = text;
    rowData.changed = true;
    if (Text8 && fromCrLf(text) != Text8->toPlainText()) {
        ++m_cardTextGuard;
        Text8->setPlainText(fromCrLf(text));
        --m_cardTextGuard;
    }
}

// ---- Clicks -------------------------------------------------------------------------------------

void frmReminderEdit::Text12_Click(qint32 row)
{
    SelectReminderRow(row);
    if (row != State.SelectedRow)
        return;
    QPlainTextEdit* box = card(row).Text12;
    const QString text = box->toPlainText();
    if (text.toLower() == QLatin1String("insert text here") || text.isEmpty() ||
        text == QLatin1String("...")) {
        QTextCursor cur = box->textCursor();
        cur.setPosition(0);
        cur.setPosition(std::min<int>(100, static_cast<int>(text.size())), QTextCursor::KeepAnchor);
        box->setTextCursor(cur);
    }
}

int frmReminderEdit::hitEnabledFrame(const QPoint& p) const
{
    for (int i = 0; i < static_cast<int>(State.cards.size()); ++i) {
        if (!State.cards[static_cast<size_t>(i)].visible)
            continue;
        const QRect frame(224, State.cards[static_cast<size_t>(i)].top + kCardEnabledRowTop, 13, 13);
        if (platform::pointInWindowRect(p, frame))
            return i;
    }
    return -1;
}

int frmReminderEdit::hitCard(const QPoint& p) const
{
    for (int i = 0; i < static_cast<int>(State.cards.size()); ++i) {
        const ReminderEditState::Card& c = State.cards[static_cast<size_t>(i)];
        if (c.visible && platform::pointInWindowRect(p, QRect(0, c.top, 293, kCardHeight)))
            return i;
    }
    return -1;
}

void frmReminderEdit::pressListBox(int row, bool pressed)
{
    if (row < 0 || row >= static_cast<int>(CardRows.size()))
        return;
    CardRows[static_cast<size_t>(row)].pressed = pressed;
    placeCard(row, State.cards[static_cast<size_t>(row)].top);
}

void frmReminderEdit::Picture1_MouseDown(Qt::MouseButton button, const QPoint& p)
{
    if (button != Qt::LeftButton)
        return;
    if (PressedListBox != -1)
        pressListBox(PressedListBox, false);
    PressedListBox = hitEnabledFrame(p);
    if (PressedListBox != -1)
        pressListBox(PressedListBox, true);
}

void frmReminderEdit::Picture1_MouseUp(Qt::MouseButton button, const QPoint& p)
{
    ListMouseUpX = p.x();
    ListMouseUpY = p.y();
    if (button != Qt::LeftButton)
        return;
    if (PressedListBox != -1) {
        pressListBox(PressedListBox, false);
        PressedListBox = -1;
    }
    const int row = hitEnabledFrame(p);
    if (row != -1) {
        drawTick(row, true);
        ApplyEnabledBox(row);
    }
}

void frmReminderEdit::Picture1_Click(const QPoint&)
{
    const int row = hitCard(QPoint(ListMouseUpX, ListMouseUpY));
    if (row != -1)
        SelectReminderRow(row);
}

void frmReminderEdit::p1ChkImage_Click(qint32 row)
{
    drawTick(row, false);
    ApplyEnabledBox(row);
}

void frmReminderEdit::Label3_Click(qint32 row)
{
    if (row < 0 || row >= static_cast<qint32>(CardRows.size()))
        return;
    if (rowView(row).tickShown) {
        drawTick(row, false);
        ApplyEnabledBox(row);
    } else {
        const QPoint corner(224, State.cards[static_cast<size_t>(row)].top + kCardEnabledRowTop);
        Picture1_MouseUp(Qt::LeftButton, corner);
    }
    SelectReminderRow(row);
}

void frmReminderEdit::Label15_Click()
{
    const int all = Combo2->findText(QLatin1String(CategoryFilter::kAll), Qt::MatchFixedString);
    chooseFilterItem(all < 0 ? 0 : all, true);
}

void frmReminderEdit::ApplyEnabledBox(qint32 row)
{
    if (row < 0 || row >= static_cast<qint32>(CardRows.size()))
        return;
    const qint32 slot = State.slotOfRow(row);
    if (slot < 0 || slot >= static_cast<qint32>(RemindersModule::ReminderTable.size()))
        return;
    const auto reminder = RemindersModule::reminderForChange(slot);
    if (!reminder)
        return;
    CardView& v = rowView(row);
    CardRows[static_cast<size_t>(row)].changed = true;
    if (v.tickShown) {
        reminder->rs_DisabledForToday = 0;
        reminder->rs_Enabled = -1;
        v.noteShown = false;
        if (cardMade(row))
            m_cardPool[static_cast<size_t>(CardRows[static_cast<size_t>(row)].bound)]->Label38->hide();
    } else {
        reminder->rs_Enabled = 0;
    }
    // Redrawn from the name the card shows, which "No icon" may have cleared.
    drawCardIcon(row, v.icon, !v.tickShown);
}
