/*
 * Shows one popup of the cascade and passes what the user does in it to m_protocol. Control runs
 * both ways: the protocol calls the view methods here to measure, size, show, fade and unload
 * windows, and this class calls the protocol on pointer moves, clicks, Escape and loss of the
 * keyboard. Painting, hit tests and tooltips read the protocol's current layout afresh, so no copy
 * of it can go stale. The one piece of drawing state kept here is m_barShown, which ties
 * highlightChanged to paintEvent.
 */
#include "links/gui/LinksMenuV2.h"

#include "links/LinksHost.h"
#include "platform/gui/Colors.h"
#include "platform/gui/WindowSystem.h"
#include "widgets/DesignFont.h"
#include "widgets/ScreenKeeping.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

namespace {

// Colour references in the form colorFromRef takes. A value with the top bit set, as in kFrame,
// names a system colour instead of holding a colour itself.
constexpr quint32 kBack = 0xFFFFFF;
constexpr quint32 kStrip = 0xECC7B8;
constexpr quint32 kHeaderFill = 0xDCC7B4;
constexpr quint32 kHeaderBorder = 0x404000;
constexpr quint32 kHeaderText = 0x008000;
constexpr quint32 kRowText = 0xD00000;
constexpr quint32 kHighlightFill = 0xFFC0FF;
constexpr quint32 kHighlightBorder = 0xC000C0;
constexpr quint32 kRule = 0xDCC7B4;
constexpr quint32 kFrame = 0x80000008; // the system window-text colour

// The three fonts and the row font's metrics, made once and kept past the application's end.
const QFont& rowFont()
{
    static const auto* f = [] {
        auto* font = new QFont(widgets::designFont(QStringLiteral("Arial"), 8.25));
        font->setUnderline(true);
        return font;
    }();
    return *f;
}

const QFontMetrics& rowMetrics()
{
    // Made from the font the captions are painted in, so the widths captionWidth reports to the
    // protocol fit the text that paintEvent draws.
    static const auto* m = new QFontMetrics(rowFont());
    return *m;
}

const QFont& headerFont()
{
    static const auto* f = [] {
        auto* font = new QFont(widgets::designFont(QStringLiteral("Times New Roman"), 9.75, true));
        font->setItalic(true);
        return font;
    }();
    return *f;
}

const QFont& markerFont()
{
    static const auto* f = new QFont(widgets::designFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    return *f;
}

// A filled rectangle with a 1-pixel border inside its bounds.
void drawBox(QPainter& p, const QRect& r, quint32 fill, std::optional<quint32> border)
{
    p.fillRect(r, platform::colorFromRef(fill));
    if (border) {
        p.setPen(platform::colorFromRef(*border));
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the
        // -1. For a box 229 wide at x 0 the border's columns are 0 and 228, the first and last of
        // the fill.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

} // namespace

// The protocol receives this window as its view while the window is still being made: the title,
// size and mouse tracking set in the body come after the protocol's construction.
LinksMenuV2::LinksMenuV2(LinksHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_host(host),
      m_protocol(*this, host)
{
    setWindowTitle(QString::fromLatin1(DesignCaption));
    platform::takeKeyboardOnlyWhenAsked(this);
    platform::keepOffTaskbar(this);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt sends moves only while a button is held, and the highlight could not
    // follow a free pointer.
    setMouseTracking(true);
    resize(229, 285);
}

LinksMenuV2::~LinksMenuV2() = default;

LinksMenuV2* LinksMenuV2::windowOf(LinksMenuProtocol* menu)
{
    // The cast gives null as well when the menu's view is of some other class.
    return menu ? dynamic_cast<LinksMenuV2*>(&menu->view()) : nullptr;
}

// ---- LinksMenuView -------------------------------------------------------------------------------

int LinksMenuV2::captionWidth(const QString& text) const
{
    return rowMetrics().horizontalAdvance(text);
}

void LinksMenuV2::resizeWindow(int width, int height)
{
    // A new layout: all of it is drawn anew.
    setFixedSize(width, height);
    // Needed beside the resize: a new layout may have the old size, and Qt then has no reason to
    // repaint by itself.
    update();
}

void LinksMenuV2::moveWindow(int left, int top)
{
    move(left, top);
}

QRect LinksMenuV2::windowGeometry() const
{
    return QRect(pos(), size());
}

void LinksMenuV2::showWindow()
{
    // Done before show, so the window does not first appear at a place it must be moved away from.
    widgets::keepOnScreen(this);
    show();
}

void LinksMenuV2::hideWindow()
{
    hide();
}

bool LinksMenuV2::isWindowVisible() const
{
    return isVisible();
}

void LinksMenuV2::raiseWindow()
{
    platform::raiseWithoutFocus(this);
}

void LinksMenuV2::takeKeyboard()
{
    platform::keepKeyboardFromOwner(this);
    platform::requestActivation(this);
}

QRect LinksMenuV2::highlightRect() const
{
    // The null rectangle for a hidden bar is also what m_barShown then holds, and paintEvent tests
    // it with isValid.
    if (!m_protocol.highlightVisible())
        return {};
    return QRect(MenuLayout::HighlightLeft, m_protocol.highlightTop(), m_protocol.layout().highlightWidth(),
                 MenuLayout::HighlightHeight);
}

void LinksMenuV2::highlightChanged()
{
    // Only where the bar was and where it is now.
    const QRect now = highlightRect();
    if (now == m_barShown)
        return;
    // Both places are asked for: the old one to wipe the bar, the new one to draw it. When the bar
    // appears or goes, one of the two is null and adds nothing. Qt joins the requests, so a move
    // from top 40 to top 60 is normally one paint.
    update(m_barShown);
    update(now);
    m_barShown = now;
}

void LinksMenuV2::fadeIn()
{
    widgets::keepOnScreen(this);
    TransparencyClass& fades = GlobalTransparency();
    fades.DoFadeIn(this, this, false, nullptr);
    fades.Enable_TC_Timer();
}

void LinksMenuV2::fadeOut()
{
    // The window is not hidden here. It stays visible while the shared fader works, and the hiding
    // comes through HideForm when the fade ends.
    TransparencyClass& fades = GlobalTransparency();
    fades.DoFadeOut(this, this, false, nullptr);
    fades.Enable_TC_Timer();
}

void LinksMenuV2::endFade()
{
    GlobalTransparency().DeleteHWNDfromList(this, true, false);
}

LinksMenuProtocol* LinksMenuV2::createChildMenu()
{
    // The new window is a Qt child of this one and is deleted with it. The protocol returned is a
    // member of that window, so the pointer is good only as long as the window lives.
    return &(new LinksMenuV2(m_host, this))->protocol();
}

void LinksMenuV2::unloadWindow()
{
    hide();
    // The window vanishes at once but is deleted later from the event loop, because methods of
    // this object or of its protocol may still be running on the stack. Its child windows go with
    // it.
    deleteLater();
}

// ---- Drawing -------------------------------------------------------------------------------------

QRect LinksMenuV2::linksCaptionRect() const
{
    return QRect(MenuLayout::HeaderCaptionLeft, 0, MenuLayout::HeaderCaptionWidth, MenuLayout::HeaderHeight);
}

QRect LinksMenuV2::categoriesCaptionRect() const
{
    const MenuLayout& l = m_protocol.layout();
    // A header that is not shown gives a null rectangle, which overHeaderCaption takes as covering
    // nothing.
    if (!l.categoriesHeaderVisible)
        return {};
    return QRect(MenuLayout::HeaderCaptionLeft, l.categoriesHeaderTop, MenuLayout::HeaderCaptionWidth,
                 MenuLayout::HeaderHeight);
}

QRect LinksMenuV2::captionRect(int row) const
{
    const MenuLayout& l = m_protocol.layout();
    // The check keeps the index below inside the row table: -1 or a number past the end gives a
    // null rectangle.
    if (!l.isRow(row))
        return {};
    const MenuRowLayout& r = l.rows[size_t(row)];
    return QRect(MenuLayout::CaptionLeft, r.captionTop, r.captionWidth, MenuLayout::CaptionHeight);
}

QRect LinksMenuV2::markerRect(int row) const
{
    const MenuLayout& l = m_protocol.layout();
    if (!l.isRow(row) || !l.rows[size_t(row)].categoryRow)
        return {};
    return QRect(l.markerLeft(), l.rows[size_t(row)].captionTop, MenuLayout::MarkerSize,
                 MenuLayout::MarkerSize);
}

void LinksMenuV2::paintEvent(QPaintEvent* event)
{
    const MenuLayout& l = m_protocol.layout();
    // What a row draws lies within its caption's height and its rule's width around it.
    const QRect area = event->rect();
    // Both ends count as inside. With an exposed area from y 40 to 59, a part whose bottom is 40
    // is drawn and one whose top is 60 is skipped.
    const auto reaches = [&area](int top, int bottom) {
        return bottom >= area.top() && top <= area.bottom();
    };
    // Recorded here too, as a paint may come for another reason after the protocol moved the bar.
    // The next highlightChanged then compares with what is really on the screen.
    m_barShown = highlightRect();
    QPainter p(this);
    // The whole window is filled even for a small exposed area: Qt clips the painter to that area,
    // so the rest keeps its pixels.
    p.fillRect(rect(), platform::colorFromRef(kBack));

    // Bottom to top: rules, strip and "Links" header, highlight bar, link captions, "Categories"
    // header, category captions and markers, frame.
    for (const MenuRowLayout& r : l.rows) {
        if (!r.ruleVisible)
            continue;
        // Centres the rule on ruleY. A width of 1 gives half 0 and the line lies on ruleY; a width
        // of 3 gives half 1 and covers ruleY - 1 to ruleY + 1.
        const int half = r.ruleWidth / 2;
        if (!reaches(r.ruleY - half, r.ruleY - half + r.ruleWidth))
            continue;
        p.fillRect(QRect(MenuLayout::RuleLeft, r.ruleY - half, width() - MenuLayout::RuleLeft, r.ruleWidth),
                   platform::colorFromRef(kRule));
    }
    p.fillRect(QRect(0, 0, MenuLayout::StripWidth, height()), platform::colorFromRef(kStrip));
    drawBox(p, QRect(0, 0, width(), MenuLayout::HeaderHeight), kHeaderFill, kHeaderBorder);
    p.setFont(headerFont());
    p.setPen(platform::colorFromRef(kHeaderText));
    p.drawText(linksCaptionRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               QStringLiteral("Links"));

    if (m_barShown.isValid())
        drawBox(p, m_barShown, kHighlightFill, kHighlightBorder);

    // Called once for link rows and once for category rows, with the "Categories" header painted
    // in between. The 2 pixels added to the text rectangle give room to letters that reach past
    // the measured width, since drawText clips to its rectangle; the exposure test allows for the
    // same 2.
    const auto drawCaptions = [&](bool categories) {
        p.setFont(rowFont());
        p.setPen(platform::colorFromRef(kRowText));
        for (size_t i = 0; i < l.rows.size(); ++i) {
            const MenuRowLayout& r = l.rows[i];
            if (r.categoryRow != categories || !r.captionVisible ||
                !reaches(r.captionTop, r.captionTop + MenuLayout::CaptionHeight + 2))
                continue;
            // Drawn as plain text: a caption is the user's text, never markup.
            p.drawText(captionRect(int(i)).adjusted(0, 0, 2, 2),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, r.caption);
        }
    };
    drawCaptions(false);

    if (l.categoriesHeaderVisible) {
        drawBox(p, QRect(0, l.categoriesHeaderTop, width(), MenuLayout::HeaderHeight), kHeaderFill,
                kHeaderBorder);
        p.setFont(headerFont());
        p.setPen(platform::colorFromRef(kHeaderText));
        p.drawText(categoriesCaptionRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QStringLiteral("Categories"));
    }
    drawCaptions(true);
    // The font must be set again because drawCaptions left the row font on the painter.
    p.setFont(markerFont());
    p.setPen(Qt::black);
    for (size_t i = 0; i < l.rows.size(); ++i) {
        const MenuRowLayout& r = l.rows[i];
        if (r.categoryRow && reaches(r.captionTop, r.captionTop + MenuLayout::MarkerSize))
            p.drawText(markerRect(int(i)), Qt::AlignLeft | Qt::AlignTop, QStringLiteral(">"));
    }

    // Drawn last, so the frame lies over the header boxes, the strip and the rules that run to the
    // window's edge.
    p.setPen(platform::colorFromRef(kFrame));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- Pointer -------------------------------------------------------------------------------------

bool LinksMenuV2::overHeaderCaption(const QPoint& p) const
{
    const QRect categories = categoriesCaptionRect();
    // The "Categories" caption lies above the "Links" one where they meet.
    if (!categories.isNull() && categories.contains(p))
        return true;
    return linksCaptionRect().contains(p);
}

bool LinksMenuV2::overMarker(const QPoint& p) const
{
    const MenuLayout& l = m_protocol.layout();
    for (size_t i = 0; i < l.rows.size(); ++i) {
        // A row without a marker has a null rectangle, which contains no point, so link rows need
        // no test of their own.
        if (markerRect(int(i)).contains(p))
            return true;
    }
    return false;
}

void LinksMenuV2::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // A move over a marker goes to Form_MouseMove like one over a caption, although a release
    // there is not taken as a click.
    if (overHeaderCaption(p))
        m_protocol.HeaderCaption_MouseMove();
    else
        m_protocol.Form_MouseMove(p.x(), p.y());
}

void LinksMenuV2::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Qt sends the release to the window that got the press even when the pointer has left it,
    // hence the test against rect(). The point only decides whether this is a click; the row is
    // the one the protocol has selected.
    if (event->button() != Qt::LeftButton || !rect().contains(p) || overHeaderCaption(p) || overMarker(p))
        return;
    // The click runs from the event loop, not inside this window's handler: the command may
    // unload every menu window, this one included, while its own window is open.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [menu = QPointer<LinksMenuProtocol>(&m_protocol)] {
            // Null when the window was deleted before the queued call ran, and the click is then
            // dropped. The application object receives the call, so it is the QPointer and not
            // Qt's receiver check that notices this.
            if (menu)
                menu->ActivateSelectedRow();
        },
        Qt::QueuedConnection);
}

void LinksMenuV2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        m_protocol.closeDeepestMenu();
        return;
    }
    // Every other key is taken and does nothing.
}

bool LinksMenuV2::event(QEvent* event)
{
    // The keyboard it held went to a window that is not ours (QApplication names none active):
    // another program took it. Going to a window of ours (a box the menus opened) keeps them open.
    if (event->type() == QEvent::WindowDeactivate && isVisible() && !QApplication::activeWindow())
        m_protocol.keyboardTakenElsewhere();
    // The rows are tried in order and the first captioned row with a description under the pointer
    // wins. The description is turned from plain text into escaped rich text: "<b>" shows as
    // typed, while long lines can still wrap. Passing `area` makes Qt close the tip when the
    // pointer leaves that caption.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const MenuLayout& l = m_protocol.layout();
        for (size_t i = 0; i < l.rows.size(); ++i) {
            const MenuRowLayout& r = l.rows[i];
            const QRect area = captionRect(int(i));
            if (r.captionVisible && !r.tooltip.isEmpty() && area.contains(help->pos())) {
                QToolTip::showText(help->globalPos(),
                                   Qt::convertFromPlainText(r.tooltip, Qt::WhiteSpaceNormal), this, area);
                return true;
            }
        }
        // Between captions a tip still open is taken away. The event is ignored yet reported as
        // handled, which keeps QWidget from showing a tip of its own.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}
