/*
 * Lets the user edit the link list as an outline beside a property panel, with LinksEditorModel
 * doing the changes. An add, move, level change, delete, undo or accepted drop goes to the model
 * first and then through refresh, which rebuilds the rows from Global_LinkArray, marks the model's
 * selection again and shows the panel. Painting, hover and clicks all rely on m_rows, where row i
 * stands for entry i, so the table must be rebuilt whenever entries are added, removed or
 * reordered. OutlineView paints that table and hands the pointer back to the window, which owns
 * the hover and selection state. showEditor runs Form_Load once for a new window, before showing
 * it.
 */
#include "links/gui/frmLinksEdit.h"

#include "links/LinkListOps.h"
#include "links/LinksEditorModel.h"
#include "links/Module1_Links.h"
#include "links/gui/LinksEditorHost.h"
#include "links/gui/LinksIcons.h"
#include "links/gui/TestForm.h"
#include "platform/Geometry.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "widgets/DesignFont.h"
#include "widgets/ScreenKeeping.h"
#include "widgets/SharedWindow.h"
#include "widgets/WheelArrows.h"
#include "widgets/WindowHelpers.h"
#include "widgets/wbButton.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <optional>

using Module1::Global_LinkArray;

namespace {

SharedWindow<frmLinksEdit>& sharedEditor()
{
    static SharedWindow<frmLinksEdit> editor;
    return editor;
}

constexpr int ScrollBarWidth = 17;
constexpr int GradientStart = 3;
constexpr auto CaptionTip = "Click to set the properties";
constexpr quint32 SystemWindowColor = 0x80000005;

} // namespace

// ---- The outline ----

// The list picture: paints the rows from the window's row table and passes the pointer on.
// Only the rows that reach into the exposed rectangle are drawn, in the layers a whole picture
// has (hover bar, then bars and rules, then icons and captions), so a part repainted alone looks
// as it does in the whole picture.
class frmLinksEdit::OutlineView : public QWidget
{
public:
    explicit OutlineView(frmLinksEdit* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        makeCanvas(this);
    }

    // The font of a caption: bold for a category, underlined while selected.
    const QFont& captionFont(bool category, bool selected) const
    {
        // The first index is the category flag and the second the selection flag. The fonts are
        // made on first use, so both getters must call ensureFonts before they touch the arrays.
        ensureFonts();
        return m_fonts[category ? 1 : 0][selected ? 1 : 0];
    }
    const QFontMetrics& captionMetrics(bool category, bool selected) const
    {
        ensureFonts();
        return *m_metrics[category ? 1 : 0][selected ? 1 : 0];
    }
    // The caption's box as drawn (the auto-sized label).
    QRect captionBox(const LinksOutline::Row& r, const QString& text, bool selected) const
    {
        // Painting and captionBoxAt share this box, so the tooltip's area is exactly the area the
        // caption occupies. Its width depends on the row kind, as a bold caption is wider.
        return QRect(r.captionPos, QSize(captionMetrics(r.category, selected).horizontalAdvance(text) + 2,
                                         m_owner->m_captionHeight));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        const int w = width();
        frmLinksEdit& o = *m_owner;
        // A half-open range: `last` is one past the final row to draw.
        const auto [first, last] = o.rowsWithin(event->rect());
        if (o.m_hoverShown) {
            // Null when the hovered index no longer has a row. The bar needs no exposure test,
            // since the painter is clipped to the exposed region.
            if (const LinksOutline::Row* r = o.rowOf(o.m_hoverRow)) {
                p.setPen(platform::colorFromRef(LinksOutline::HoverBorder));
                p.setBrush(platform::colorFromRef(o.m_hoverPressed ? LinksOutline::PressedFill
                                                                   : LinksOutline::HoverFill));
                p.drawRect(0, r->iconPos.y() - 2, w - 1, LinksOutline::HoverBarHeight - 1);
            }
        }
        for (size_t k = first; k < last; ++k) {
            const LinksOutline::Row& r = o.m_rows[k];
            if (r.category) {
                p.setPen(platform::colorFromRef(LinksOutline::BarBorderColor));
                p.setBrush(platform::colorFromRef(LinksOutline::BarFillColor));
                // The outline adds one pixel to the width given, and the bar stops 4 pixels short
                // of the right edge. With w 277 and barLeft 20 the width passed is 252, the bar
                // covers columns 20 to 272, and 273 to 276 stay free.
                p.drawRect(r.barLeft, r.iconPos.y(), w - r.barLeft - 4 - 1, LinksOutline::BarHeight - 1);
            } else {
                p.setPen(platform::colorFromRef(LinksOutline::RuleColor));
                // Runs past the right edge on purpose; the painter cuts it there, so the rule
                // reaches the edge at any width.
                p.drawLine(r.ruleLeft, r.ruleY, w + 10, r.ruleY);
            }
        }
        // A second pass over the same rows, because icons and captions must lie over the bars and
        // rules of neighbouring rows as well as their own.
        for (size_t k = first; k < last; ++k) {
            const LinksOutline::Row& r = o.m_rows[k];
            p.drawPixmap(r.iconPos, LinksIcons::outlineIcon(r.icon));
            const QString text = o.rowCaption(r.index);
            const bool selected = r.index == o.m_selectedRow;
            p.setFont(captionFont(r.category, selected));
            const QRect box = captionBox(r, text, selected);
            if (selected)
                p.fillRect(box, platform::colorFromRef(LinksOutline::SelectedCaptionBack));
            p.setPen(platform::colorFromRef(r.captionColor));
            p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        }
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QRect box = m_owner->captionBoxAt(help->pos());
            if (box.isValid()) {
                QToolTip::showText(help->globalPos(), QString::fromLatin1(CaptionTip), this, box);
            } else {
                QToolTip::hideText();
                event->ignore();
            }
            return true;
        }
        // The four fonts derive from the widget's font, so a change of it makes them out of date;
        // the next use builds them again.
        if (event->type() == QEvent::FontChange)
            m_fontsMade = false;
        return QWidget::event(event);
    }
    void mouseMoveEvent(QMouseEvent* e) override { m_owner->outlineMove(e->position().toPoint()); }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) {
            // Remembers that the press began here, so that a release without it does not count as
            // a click.
            m_down = true;
            m_owner->outlinePress();
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        // The pressed look is taken off before outlineClick runs, since that commits the
        // properties and changes the selection. A release outside the picture still ends the press
        // but is no click.
        m_owner->outlineRelease();
        const bool click = m_down && rect().contains(e->position().toPoint());
        m_down = false;
        if (click)
            m_owner->outlineClick();
    }

private:
    void ensureFonts() const
    {
        if (m_fontsMade)
            return;
        m_fontsMade = true;
        for (int category = 0; category < 2; ++category) {
            for (int selected = 0; selected < 2; ++selected) {
                QFont f = font();
                f.setBold(category != 0);
                f.setUnderline(selected != 0);
                m_fonts[category][selected] = f;
                m_metrics[category][selected].emplace(f);
            }
        }
    }

    // The view is a child of Picture1, itself a child of the owner, so the owner outlives it.
    frmLinksEdit* m_owner;
    bool m_down = false;
    // The four caption fonts and their metrics, made once for the picture's font.
    mutable bool m_fontsMade = false;
    mutable QFont m_fonts[2][2];
    // Optional because QFontMetrics has no default constructor. ensureFonts fills all four before
    // captionMetrics dereferences one.
    mutable std::optional<QFontMetrics> m_metrics[2][2];
};

void frmLinksEdit::makeCanvas(QWidget* w)
{
    w->setMouseTracking(true);
    // Qt fills the widget with the white Window colour before each paint, which is why
    // OutlineView's paintEvent does not clear its background.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    w->setFont(widgets::designFont());
}

// ---- Opening, closing and the shared instance ----

frmLinksEdit* frmLinksEdit::showEditor(LinksEditorHost& host)
{
    bool made = false;
    frmLinksEdit* w = sharedEditor().get([&host] { return new frmLinksEdit(host); }, &made);
    widgets::PlaceWhenFramed* placer = nullptr;
    if (made) {
        // Runs for a newly made window alone. Calling showEditor while the editor is open brings
        // it forward and leaves the selection and the edits in progress as they are.
        w->Form_Load();
        // The outer height, then centred on the screen: placed again once the frame is known.
        placer = new widgets::PlaceWhenFramed(w, [w] {
            // The outer height is 80 percent of the whole screen, and the frame is taken off
            // because resize sets the inner size. A screen 1080 high gives 864 outside; with 30
            // pixels of frame the inner height is 834. The centring uses the available area
            // instead, which leaves out taskbars.
            const int screenHeight = platform::services().screens->primaryGeometry().height();
            const int outer = platform::twipsToPixels(0.8 * platform::pixelsToTwips(screenHeight));
            const int decoration = widgets::frameExtra(w).height();
            w->resize(w->width(), std::max(outer - decoration, 1));
            const QRect screen = platform::services().screens->primaryAvailableGeometry();
            w->move(platform::centredTopLeft(screen, w->size() + widgets::frameExtra(w)));
            widgets::keepOnScreen(w);
        });
    }
    widgets::showOnTop(w);
    // A window that was already open has no placer and stays where the user put it.
    if (placer)
        placer->place();
    return w;
}

frmLinksEdit* frmLinksEdit::loaded()
{
    return sharedEditor().loaded();
}

void frmLinksEdit::Unload()
{
    sharedEditor().destroyNow();
}

frmLinksEdit::frmLinksEdit(LinksEditorHost& host)
    : QWidget(nullptr, Qt::Window), m_host(host), m_model(linksEditor())
{
    setWindowTitle(QString::fromLatin1(Caption));
    setFont(widgets::designFont());
    platform::fillBackground(this, platform::colorFromRef(BackColor));
    setAcceptDrops(true);
    setMouseTracking(true);
    // One height serves all caption fonts, in drawing and in hit tests alike, so the two cannot
    // disagree about where a caption ends.
    m_captionHeight = QFontMetrics(font()).height();

    // All three start switched off. Timer3 is started by a move over the outline and Timer4 by a
    // move over a resize grip; each stops itself once the pointer has left.
    for (platform::Timer* t : {&Timer1, &Timer3, &Timer4}) {
        t->setParent(this);
        t->setInterval(10);
        t->setEnabled(false);
    }
    Timer1.setHandler([this] { hoverFrameTick(); });
    Timer3.setHandler([this] { hoverBarTick(); });
    Timer4.setHandler([this] { gripTick(); });

    buildHeader();

    Picture1 = new QFrame(this);
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setLineWidth(1);
    Picture1->setGeometry(2, 36, 296, 400);
    platform::fillBackground(Picture1, platform::colorFromRef(SystemWindowColor));
    // The picture is as tall as its list and is moved inside Picture1, which clips it. The scroll
    // bar is made after it and so lies in front.
    Picture2 = new OutlineView(this, Picture1);
    VScroll1 = new QScrollBar(Qt::Vertical, Picture1);
    VScroll1->setSingleStep(8);
    VScroll1->setPageStep(32);
    VScroll1->setEnabled(false);
    // The scroll value is the number of pixels hidden above: a value of 40 puts the picture at y
    // -40.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { Picture2->move(0, -v); });
    // The wheel over the outline is the scroll bar's.
    new WheelArrows(Picture1, VScroll1);

    buildPanel();

    Command1 = new QPushButton(QStringLiteral("View List"), this);
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, [] { TestForm::showList(); });

    // Qt holds back the resize event of a hidden window until it is shown, so LayoutControls first
    // runs then, when the header, outline and panel all exist.
    resize(DesignWidth, DesignHeight);
}

frmLinksEdit::~frmLinksEdit() = default;

void frmLinksEdit::Form_Load()
{
    // The model is opened before the rows are built from the global list, and its selection is
    // cleared before the panel is emptied, so the window starts with nothing selected.
    m_model.Open();
    DrawHeaderGradient();
    m_model.SelectedIndex = -1;
    PressedCheckBox = -1;
    ClearProperties();
    Load_Global_LinksArray_To_List();
    m_host.updateHelpTopic(QString::fromLatin1(HelpPage));
}

void frmLinksEdit::closeEvent(QCloseEvent* event)
{
    const LinksEditorModel::CloseOutcome outcome = m_model.Close();
    // An unanswered question keeps the window open with its edits.
    if (outcome == LinksEditorModel::CloseOutcome::Unanswered) {
        event->ignore();
        return;
    }
    // The host is told while this object still exists, as m_host is reached through it; unload
    // comes last for the same reason. Closing without a save tells the host nothing.
    if (outcome == LinksEditorModel::CloseOutcome::Saved)
        m_host.linksSaved();
    event->accept();
    sharedEditor().unload();
}

// ---- The header band and its buttons ----

void frmLinksEdit::buildHeader()
{
    // `slot` is the address of the window's own button pointer. The loop below stores the new
    // button through it and also compares it to recognise a particular button.
    struct HeaderButton
    {
        wbButton** slot;
        const char* caption;
        int left, width;
        LinksIcons::Button picture;
    };
    // The leading spaces keep the captions clear of the picture drawn at the button's left. The
    // Save button's place holds for the design width and is corrected by LayoutControls.
    const HeaderButton headerButtons[] = {
        {&wbButton8, "    Add Link", 6, 85, LinksIcons::Button::AddLink},
        {&wbButton11, "    Add Category", 100, 100, LinksIcons::Button::addCategory},
        {&wbButton9, "    Undo last action", 208, 112, LinksIcons::Button::Undo},
        {&wbButton10, "    Save", DesignWidth - 78, 74, LinksIcons::Button::Save},
    };
    for (const HeaderButton& s : headerButtons) {
        auto* b = new wbButton(this);
        b->setGeometry(s.left, 4, s.width, 23);
        b->setCaption(QString::fromLatin1(s.caption));
        b->setBackColor(0xFFFAFA);
        b->setForeColor(0x800000);
        b->setbordercolor(0xC0C0C0);
        b->setHLcolor(0xFFE0E0);
        b->HMouseover = true;
        b->setHBorderColor(0xFF8080);
        b->setHForeColor(0x000000);
        b->setPicture(LinksIcons::buttonPicture(s.picture));
        b->setImageLEFT(3);
        b->setImageTOP(s.slot == &wbButton11 ? 3 : 4);
        *s.slot = b;
    }
    // These colours differ from the common ones and must be set after the loop, which would
    // overwrite them.
    wbButton8->setHLcolor(0xFFD0D0);
    wbButton10->setBackColor(0xE0E0E0);
    wbButton10->setForeColor(0x000000);
    wbButton10->setbordercolor(0x808080);
    wbButton10->setHLcolor(0xF8EBDC);
    connect(wbButton8, &wbButton::Click, this, &frmLinksEdit::addLinkClick);
    connect(wbButton11, &wbButton::Click, this, &frmLinksEdit::addCategoryClick);
    connect(wbButton9, &wbButton::Click, this, &frmLinksEdit::undoClick);
    connect(wbButton10, &wbButton::Click, this, &frmLinksEdit::saveClick);
}

void frmLinksEdit::DrawHeaderGradient()
{
    m_greys = LinksOutline::headerGradient(30);
    update();
}

void frmLinksEdit::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // For a window 600 wide this is 597, and the border drawn below covers columns 2 to 598.
    const int headerWidth = std::max(width() - 3, 1);
    for (size_t i = 0; i < m_greys.size(); ++i) {
        const int v = m_greys[i];
        p.setPen(QColor(v, v, v));
        // One line per grey, entry 0 at y 1. m_gradientEnd may lie beyond a window that has been
        // made narrower; the painter clips the surplus.
        p.drawLine(GradientStart, 1 + static_cast<int>(i), m_gradientEnd, 1 + static_cast<int>(i));
    }
    p.setPen(platform::colorFromRef(0x938467));
    p.setBrush(Qt::NoBrush);
    p.drawRect(2, 0, headerWidth - 1, 32 - 1);
    p.setPen(platform::colorFromRef(0xD0D0D0));
    p.drawLine(4, 32, 564, 32);
}

// ---- The outline ----

QString frmLinksEdit::rowCaption(int i) const
{
    // While a live caption is set, the selected row shows it in place of the name stored in the
    // list. Both painting and hit tests read the text here, so they agree on its width.
    if (i == m_selectedRow && m_liveCaptionSet)
        return m_liveCaption;
    if (i < 0 || i >= static_cast<int>(Global_LinkArray().size()))
        return {};
    return Global_LinkArray()[static_cast<size_t>(i)].LinkName;
}

const LinksOutline::Row* frmLinksEdit::rowOf(int index) const
{
    // Row i shows entry i.
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return nullptr;
    const LinksOutline::Row& r = m_rows[size_t(index)];
    return r.index == index ? &r : nullptr;
}

QRect frmLinksEdit::rowBand(const LinksOutline::Row& r) const
{
    // Takes in everything a row may draw, the hover bar included, or a repaint would leave remains
    // of it behind. With the icon at y 40 and the caption at y 43 the band starts at 38, the top
    // of the hover bar.
    const int top = std::min(r.iconPos.y() - 2, r.captionPos.y());
    const int bottom = std::max({r.iconPos.y() - 2 + LinksOutline::HoverBarHeight, r.iconPos.y() + 18 + 1,
                                 r.captionPos.y() + m_captionHeight});
    return QRect(0, top, Picture2->width(), bottom - top);
}

std::pair<size_t, size_t> frmLinksEdit::rowsWithin(const QRect& area) const
{
    // Rows go down the list in order, and none reaches further from its icon's top than
    // `reach` pixels either way.
    const int reach = std::max(LinksOutline::HoverBarHeight, m_captionHeight + 2) + 2;
    // Both searches rely on the rows being sorted by icon top. With an area from y 100 to 120 and
    // a reach of 22, the range holds the rows whose icon top is from 78 to 142. Some of them may
    // not touch the area, which costs a little drawing and nothing else.
    const auto first = std::lower_bound(m_rows.begin(), m_rows.end(), area.top() - reach,
                                        [](const LinksOutline::Row& r, int y) { return r.iconPos.y() < y; });
    const auto last = std::upper_bound(first, m_rows.end(), area.bottom() + reach,
                                       [](int y, const LinksOutline::Row& r) { return y < r.iconPos.y(); });
    return {size_t(first - m_rows.begin()), size_t(last - m_rows.begin())};
}

void frmLinksEdit::updateRow(int index)
{
    // An index without a row, such as -1 for no selection, is passed over, so callers need not
    // check it first.
    if (const LinksOutline::Row* r = rowOf(index))
        Picture2->update(rowBand(*r));
}

QRect frmLinksEdit::captionBoxAt(const QPoint& p) const
{
    const auto* view = static_cast<const OutlineView*>(Picture2);
    // The range is walked from its end with k one above the row looked at; k is unsigned, and
    // counting this way it does not run below zero when `first` is 0.
    const auto [first, last] = rowsWithin(QRect(p, QSize(1, 1)));
    // Of two captions that overlap, the later row's lies in front.
    for (size_t k = last; k > first; --k) {
        const LinksOutline::Row& r = m_rows[k - 1];
        const QRect box = view->captionBox(r, rowCaption(r.index), r.index == m_selectedRow);
        if (box.contains(p))
            return box;
    }
    return {};
}

void frmLinksEdit::rebuildRows()
{
    // Replaces the table, so a Row pointer from rowOf must not be kept across this call. The
    // picture gets its new height before UpdateScrollRange, which reads it.
    m_rows = LinksOutline::rows(Global_LinkArray());
    const int frameInner = Picture1->contentsRect().height();
    Picture2->resize(Picture2->width(), LinksOutline::listHeight(m_rows, frameInner));
    UpdateScrollRange();
    Picture2->update();
}

void frmLinksEdit::Load_Global_LinksArray_To_List()
{
    // The hover and selection are row numbers of the old table and are dropped before the new one
    // is built. A caller that wants the selection back marks it afterwards, as refresh does.
    m_hoverShown = false;
    m_hoverPressed = false;
    Timer3.setEnabled(false);
    m_selectedRow = -1;
    m_liveCaptionSet = false;
    rebuildRows();
}

void frmLinksEdit::markSelectedRow(int row)
{
    // The old row is asked to repaint while m_selectedRow still names it. Painting happens later,
    // from the event loop, and so sees the new state for both rows. The live caption belonged to
    // the old selection and must not show on the new one.
    updateRow(m_selectedRow);
    m_selectedRow = row;
    m_liveCaptionSet = false;
    updateRow(m_selectedRow);
}

void frmLinksEdit::UpdateScrollRange()
{
    const LinksOutline::ScrollRange range = LinksOutline::scrollRange(Picture1->height(), Picture2->height());
    if (!range.enabled) {
        // A list that fits goes back to the top; otherwise it could stay shifted with a disabled
        // scroll bar.
        Picture2->move(0, 0);
        VScroll1->setValue(0);
        VScroll1->setEnabled(false);
        return;
    }
    VScroll1->setRange(0, range.maximum);
    VScroll1->setEnabled(true);
    // setRange pulls the value into the new range: 200 becomes 120 when the maximum is now 120.
    // The move is still made here, because an unchanged value sends no signal.
    Picture2->move(0, -VScroll1->value());
}

void frmLinksEdit::outlineMove(const QPoint& p)
{
    const int row = LinksOutline::hoverRow(m_rows, p, m_captionHeight);
    // Over a spot that belongs to no row the bar stays on the row it last marked.
    if (row < 0)
        return;
    // Repaints only on a change of row, since moves within one row arrive in great number.
    if (!m_hoverShown || row != m_hoverRow) {
        if (m_hoverShown)
            updateRow(m_hoverRow);
        m_hoverRow = row;
        m_hoverShown = true;
        updateRow(m_hoverRow);
    }
    // In screen coordinates, as hoverBarTick compares it with the pointer's screen position. It is
    // the whole picture and not one row, and is taken anew on each move because the window or the
    // list may have shifted.
    HoverRowRect = QRect(Picture2->mapToGlobal(QPoint(0, 0)), Picture2->size());
    Timer3.setEnabled(true);
    m_hoverBarWatch.rest();
}

void frmLinksEdit::hoverBarTick()
{
    const auto pos = platform::services().pointer->position();
    // An unknown pointer position counts as having left, so the bar is taken away then too.
    if (pos && platform::pointInWindowRect(*pos, HoverRowRect)) {
        m_hoverBarWatch.rest();
        return;
    }
    m_hoverShown = false;
    m_hoverPressed = false;
    Timer3.setEnabled(false);
    updateRow(m_hoverRow);
}

void frmLinksEdit::outlinePress()
{
    if (!m_hoverShown)
        return;
    m_hoverPressed = true;
    updateRow(m_hoverRow);
}

void frmLinksEdit::outlineRelease()
{
    if (!m_hoverShown)
        return;
    m_hoverPressed = false;
    updateRow(m_hoverRow);
}

void frmLinksEdit::outlineClick()
{
    if (!m_hoverShown)
        return;
    // The rows are patched below and not rebuilt, so this number still names the row that was
    // clicked when SelectItem gets it.
    const int row = m_hoverRow;
    if (m_model.SelectedIndex >= 0) {
        CommitProperties();
        // The commit changes at most the selected entry's caption and icon.
        const int committed = m_selectedRow;
        if (committed >= 0 && committed < static_cast<int>(m_rows.size())) {
            LinksOutline::Row& r = m_rows[size_t(committed)];
            // The icon depends on the entry's link, which the commit may have changed. A category
            // keeps its icon.
            if (!r.category)
                r.icon = LinksOutline::GetLinkIcon(Global_LinkArray()[size_t(committed)], true);
        }
        // From here the caption comes from the list again, which now holds what was committed.
        m_liveCaptionSet = false;
        updateRow(committed);
    }
    SelectItem(row);
}

void frmLinksEdit::refresh()
{
    // The loading clears the selection, so the marking has to follow it. With no entry selected in
    // the model nothing is marked, and the panel is shown after both steps.
    Load_Global_LinksArray_To_List();
    if (m_model.SelectedIndex >= 0)
        markSelectedRow(m_model.SelectedIndex);
    showPanel();
}

// ---- Layout and the resize grips ----

void frmLinksEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
}

void frmLinksEdit::LayoutControls()
{
    const LinksOutline::Layout l = LinksOutline::layoutFor(width(), height());
    // With no valid layout for this size the controls keep the places they had.
    if (!l.valid)
        return;
    wbButton10->move(l.saveLeft, wbButton10->y());
    Picture3->setGeometry(l.panelLeft, 36, l.panelWidth, Picture3->height());
    const int inner = l.panelWidth;
    // Each box keeps its left edge and ends 6 pixels before the panel's right one: in a panel 300
    // wide, a box at x 10 becomes 284 wide and ends at 294.
    for (QWidget* box : {static_cast<QWidget*>(TitleBox), static_cast<QWidget*>(PathBox),
                         static_cast<QWidget*>(DescriptionBox)})
        box->resize(inner - box->x() - 6, box->height());
    wbButton1->move(l.panelWidth - wbButton1->width() - 7, wbButton1->y());
    Picture1->setGeometry(2, 36, l.listFrameWidth, l.listFrameHeight);
    const QRect frameInner = Picture1->contentsRect();
    // right() is the last column inside, hence the +1. An inner area from column 1 to 294 puts the
    // bar at 278, covering 278 to 294.
    VScroll1->setGeometry(frameInner.right() + 1 - ScrollBarWidth, frameInner.top(), ScrollBarWidth,
                          frameInner.height());
    Picture2->resize(std::max(frameInner.width() - ScrollBarWidth, 1), Picture2->height());
    // Grows with the widest window seen and does not shrink again.
    if (width() - 2 > m_gradientEnd)
        m_gradientEnd = width() - 2;
    // The inner height of the frame enters both the picture's height and the scroll range, so the
    // rows are done after the frame has its new size.
    rebuildRows();
    update();
}

void frmLinksEdit::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        // Each move without the left button stores the point and the outer size, so the last one
        // before a press is the start of the drag and no press handler is needed.
        m_gripStart = global;
        m_gripStartSize = frameGeometry().size();
        // The cases below show the modes: 1 is the bottom edge, 2 the right edge and 3 the corner
        // where they meet. Other places take no grip. GripRect is the same strip in screen
        // coordinates, for gripTick.
        ResizeMode = LinksOutline::gripAt(p, width(), height());
        const QPoint origin = mapToGlobal(QPoint(0, 0));
        const int W = width();
        const int H = height();
        switch (ResizeMode) {
        case 1:
            setCursor(Qt::SizeVerCursor);
            GripRect = QRect(origin.x(), origin.y() + H - 4, W, 4);
            break;
        case 2:
            setCursor(Qt::SizeHorCursor);
            GripRect = QRect(origin.x() + W - 4, origin.y(), 4, H);
            break;
        case 3:
            setCursor(Qt::SizeFDiagCursor);
            GripRect = QRect(origin.x() + W - 4, origin.y() + H - 4, 4, 4);
            break;
        default:
            unsetCursor();
            return;
        }
        Timer4.setEnabled(true);
        m_gripWatch.rest();
        return;
    }
    if (ResizeMode == 0)
        return;
    // Stopped during a drag, when the pointer leaves the old grip strip; the tick would otherwise
    // take the resize cursor away.
    Timer4.setEnabled(false);
    const QSize decoration = frameGeometry().size() - size();
    QSize outer = frameGeometry().size();
    if (ResizeMode == 2 || ResizeMode == 3) {
        // Measured from the start of the drag and not from the previous event, so refused steps do
        // not add up. A start width of 600 grabbed at x 900 gives 650 with the pointer at 950. A
        // width below the minimum is not clamped: the window keeps the one it has.
        const int w = m_gripStartSize.width() + (global.x() - m_gripStart.x());
        if (w >= GripMinWidth)
            outer.setWidth(w);
    }
    if (ResizeMode == 1 || ResizeMode == 3) {
        const int h = m_gripStartSize.height() + (global.y() - m_gripStart.y());
        if (h >= GripMinHeight)
            outer.setHeight(h);
    }
    // The sums above are outer sizes while resize sets the inner one, so the frame is taken off:
    // 650 outside with 16 of frame becomes 634.
    resize(outer - decoration);
}

void frmLinksEdit::gripTick()
{
    const auto pos = platform::services().pointer->position();
    if (pos && platform::pointInWindowRect(*pos, GripRect)) {
        m_gripWatch.rest();
        return;
    }
    // Once the pointer is off the strip, or its position is unknown, the cursor goes back to
    // normal and the polling ends until the next grip.
    Timer4.setEnabled(false);
    unsetCursor();
}

// ---- The operations ----

qint32 frmLinksEdit::MoveLink(qint32 i, qint32 direction)
{
    return LinkListOps::MoveLink(Global_LinkArray(), i, direction);
}

void frmLinksEdit::addLinkClick()
{
    m_model.AddLink(QStringLiteral("http://"));
    // The model's change alone shows nothing: the row table, the marked row and the panel follow
    // through refresh.
    refresh();
}

void frmLinksEdit::addCategoryClick()
{
    m_model.addCategory();
    refresh();
}

void frmLinksEdit::undoClick()
{
    m_model.UndoLastAction();
    refresh();
}

void frmLinksEdit::saveClick()
{
    m_model.Save();
    // The rows are rebuilt without refresh, so the selected row and the panel stay as they are.
    // The live caption is dropped, and the row shows the name held in the list. The host hears of
    // the save last.
    m_liveCaptionSet = false;
    rebuildRows();
    m_host.linksSaved();
}

void frmLinksEdit::moveClick(int direction)
{
    m_model.moveUpDown(direction);
    refresh();
}

void frmLinksEdit::levelClick(bool inward)
{
    m_model.moveLevel(inward);
    refresh();
}

void frmLinksEdit::deleteClick()
{
    m_model.Delete();
    refresh();
}

// ---- Dropped files ----

bool frmLinksEdit::dropFiles(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return false;
    // The outline is refreshed only when the model's drop returns true. The function's own result
    // says that URLs were offered, not that the list changed.
    if (m_model.drop(mime->urls()))
        refresh();
    return true;
}

void frmLinksEdit::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers no drop to a widget that has not accepted the drag here.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void frmLinksEdit::dropEvent(QDropEvent* event)
{
    if (dropFiles(event->mimeData()))
        event->acceptProposedAction();
}
