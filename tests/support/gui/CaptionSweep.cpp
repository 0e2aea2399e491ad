/*
 * Measures the shown controls of a window and reports text that does not fit, siblings that
 * overlap and controls that stick out of their parent. The sweep first walks all descendants,
 * checks each by its kind and files the rectangle it takes under its parent. Those rectangles are
 * in the parent's pixels, so the last loop can compare siblings directly. Between the two it
 * checks the longest values and the whole-line boxes from the options. The helpers work out how
 * much room a control leaves its text, or which part of it the content really covers.
 */
#include "gui/CaptionSweep.h"

#include "widgets/CoolTab.h"
#include "widgets/wbButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <map>

namespace testsupport {

namespace {

// Controls made of Qt's own parts: their inner widgets are no controls of the window.
bool isCompound(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const wbButton*>(w) || qobject_cast<const CoolTab*>(w);
}

// Looks at the ancestors below the window and not at the widget itself, so a combo box is swept
// while the line edit inside it is left out.
bool insideCompound(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (isCompound(p))
            return true;
    return false;
}

// Kinds without a single caption, such as tab strips and multi-line boxes, give an empty text.
QString textOf(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (const auto* b = qobject_cast<const wbButton*>(w))
        return b->Caption();
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return QString();
}

std::string describe(const QWidget* w)
{
    const QRect g = w->geometry();
    QString text = textOf(w);
    // Cuts to 57 characters plus three dots, 60 in all; a text of exactly 60 stays whole.
    if (text.size() > 60)
        text = text.left(57) + QStringLiteral("...");
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6 on %7")
        .arg(QString::fromLatin1(w->metaObject()->className()), text)
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height())
        .arg(w->parentWidget() ? QString::fromLatin1(w->parentWidget()->metaObject()->className())
                               : QStringLiteral("-"))
        .toStdString();
}

std::string needs(int width, int height)
{
    return QStringLiteral(" (needs %1x%2)").arg(width).arg(height).toStdString();
}
std::string needs(const QSize& size)
{
    return needs(size.width(), size.height());
}

// The part of a label that its text (or its filled or framed face) takes, in its parent's pixels.
QRect labelInk(const QLabel* l)
{
    // A filled or framed label hides what lies under its whole area, so blank parts count too.
    if (l->autoFillBackground() || l->frameShape() != QFrame::NoFrame)
        return l->geometry();
    // A single line takes its hinted width, but no more than the label has; wrapped text is taken
    // to fill the width.
    const int width = l->wordWrap() ? l->width() : std::min(l->sizeHint().width(), l->width());
    const int height =
        std::min(l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height(), l->height());
    // Resolves the alignment for the layout direction, so that in a right-to-left layout a leading
    // alignment counts as right.
    const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    int x = 0;
    if (a & Qt::AlignRight)
        x = l->width() - width;
    else if (a & Qt::AlignHCenter)
        x = (l->width() - width) / 2;
    // Without a top or bottom flag the text is centred vertically. A right-aligned label of 100x20
    // at (10, 5) with a 40x14 hint gets x = 60 and y = 3, so its ink is 40x14 at (70, 8).
    int y = (l->height() - height) / 2;
    if (a & Qt::AlignTop)
        y = 0;
    else if (a & Qt::AlignBottom)
        y = l->height() - height;
    return QRect(l->pos() + QPoint(x, y), QSize(width, height));
}

// The width a box leaves its text, as the line edit lays it out.
int textRoom(const QLineEdit* e)
{
    QStyleOptionFrame panel;
    panel.initFrom(e);
    panel.rect = e->rect();
    // A box without a frame gives its text the frame's pixels as well.
    panel.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, e) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    // Asks the style, since the frame's share of the box depends on it. A contents rectangle 100
    // pixels wide without text margins leaves 95 after the deductions below.
    QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &panel, e);
    const QMargins m = e->textMargins();
    r = r.marginsRemoved(QMargins(m.left(), 0, m.right(), 0));
    // Two pixels of margin on each side, and the caret behind the last character.
    return r.width() - 2 * 2 - 1;
}

// The width a fixed choice list leaves the shown item, and the widest of its items.
int choiceRoom(const QComboBox* c)
{
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = false;
    opt.frame = c->hasFrame();
    // The edit field part leaves out the arrow and the frame, where the item's text is not drawn.
    return c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
}
int widestItem(const QComboBox* c)
{
    // A list without items yields 0.
    int widest = 0;
    for (int i = 0; i < c->count(); ++i)
        widest = std::max(widest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
    return widest;
}

// The part of a picture label that its picture inks (pixels not wholly transparent), in its parent's
// pixels; empty for a picture with no ink.
QRect pictureInk(const QLabel* l)
{
    // A fixed 32-bit format lets each row be read as QRgb values, whatever format the picture came
    // in.
    const QImage image = l->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    // Starts as a null rectangle; uniting it with the first inked pixel gives that pixel alone,
    // and later ones stretch it to the bounding box.
    QRect inked;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 0)
                inked |= QRect(x, y, 1, 1);
    }
    if (inked.isEmpty())
        return inked;
    const QSize size = l->pixmap().deviceIndependentSize().toSize();
    const QRect room = l->contentsRect();
    // Repeats the placing of the picture inside the label, so that the ink can be shifted from
    // picture pixels to the parent's and then clipped to the label.
    const QRect placed = QStyle::alignedRect(l->layoutDirection(), l->alignment(), size, room);
    return inked.translated(placed.topLeft() + l->pos()).intersected(l->geometry());
}

// Reports a line of `box`'s text that the box's bottom edge cuts, with the text at the top.
void checkWholeLines(const QPlainTextEdit* box)
{
    const int bottom = box->viewport()->height();
    // The first block starts below the document's margin, not at the edge of the text area.
    qreal top = box->document()->documentMargin();
    const QAbstractTextDocumentLayout* layout = box->document()->documentLayout();
    // Blocks that start at or below the bottom edge are wholly out of sight, so the walk ends
    // there.
    for (QTextBlock b = box->document()->firstBlock(); b.isValid() && top < bottom; b = b.next()) {
        const QTextLayout* lines = b.layout();
        for (int i = 0; lines && i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const qreal lineTop = top + line.y();
            if (lineTop < bottom && lineTop + line.height() > bottom)
                ADD_FAILURE() << "a line cut by the bottom of " << describe(box) << ": rows " << lineTop
                              << " to " << lineTop + line.height() << " of a text area " << bottom << " high";
        }
        top += layout->blockBoundingRect(b).height();
    }
}

bool overlapsByDesign(const CaptionSweepOptions& o, const QWidget* a, const QWidget* b)
{
    for (const auto& [x, y] : o.overlapsByDesign)
        if ((x == a && y == b) || (x == b && y == a))
            return true;
    return false;
}

} // namespace

int sweepCaptions(QWidget* window, const CaptionSweepOptions& options)
{
    int measured = 0;
    // Per parent, the shown controls and the part of it each one takes.
    std::map<const QWidget*, std::vector<std::pair<const QWidget*, QRect>>> placed;

    const auto children = window->findChildren<QWidget*>();
    for (QWidget* w : children) {
        // isVisibleTo tells whether a control would show along with the window, so the window
        // itself need not be on screen. Controls on hidden pages and separate child windows are
        // left out.
        if (w->isWindow() || !w->isVisibleTo(window) || insideCompound(w, window))
            continue;
        // A skipped control is also missing from the overlap and out-of-parent checks.
        if (options.skip && options.skip(w))
            continue;
        QRect ink;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // Pictures come first because they have no text to measure; they are placed for the
            // overlap check but not counted.
            if (!l->pixmap().isNull()) {
                // A picture takes the part it inks, which no other control may cover.
                ink = pictureInk(l);
                if (!ink.isEmpty())
                    placed[w->parentWidget()].push_back({w, ink});
                continue;
            }
            // A label without text is neither counted nor placed, so a control may lie over it.
            if (l->text().isEmpty())
                continue;
            ++measured;
            if (l->wordWrap()) {
                // Two pixels of slack are allowed in height: text 30 high passes in a label of 28
                // and fails in one of 27.
                EXPECT_LE(l->heightForWidth(l->width()), l->height() + 2)
                    << "wrapped text cut at the bottom: " << describe(l)
                    << needs(l->width(), l->heightForWidth(l->width()));
            } else {
                // The width has no slack, as a line one pixel too wide already loses part of a
                // character.
                EXPECT_LE(l->sizeHint().width(), l->width())
                    << "text cut: " << describe(l) << needs(l->sizeHint());
                // Compares the font's height and not the hint's, so spare room in the hint does
                // not count as cut text.
                EXPECT_LE(l->fontMetrics().height(), l->height() + 2) << "text cut: " << describe(l);
            }
            ink = labelInk(l);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            ++measured;
            EXPECT_LE(b->sizeHint().width(), b->width())
                << "caption cut: " << describe(b) << needs(b->sizeHint());
            EXPECT_LE(b->fontMetrics().height(), b->height() + 2) << "caption cut: " << describe(b);
            // Takes the hinted width from the left edge at full height. A check box 120 wide with
            // a hint of 80 leaves its last 40 pixels free for a sibling.
            ink = QRect(b->pos(), QSize(std::min(b->sizeHint().width(), b->width()), b->height()));
        } else if (auto* flat = qobject_cast<wbButton*>(w)) {
            ++measured;
            // Blanks around the caption do not count, and 4 pixels are added: a caption 56 wide
            // needs a button of at least 60.
            EXPECT_LE(flat->fontMetrics().horizontalAdvance(flat->Caption().trimmed()) + 4, flat->width())
                << "caption cut: " << describe(flat);
            ink = flat->geometry();
        } else if (auto* t = qobject_cast<CoolTab*>(w)) {
            const auto tabs = CoolTab::parseTabs(t->Tabs());
            // Stops at the smaller of the two counts, so the index is valid for the parsed list as
            // well as for the strip.
            for (int i = 0; i < t->tabCount() && i < int(tabs.size()); ++i) {
                // Each tab counts as one measurement. The margin in the check is 2 * (4 + 1) = 10,
                // so a caption 50 wide needs a tab of at least 60.
                ++measured;
                // Centred between the tab's edge lines at its left and at its left + width, with 4
                // clear pixels on each side.
                EXPECT_LE(t->fontMetrics().horizontalAdvance(tabs[size_t(i)].Caption) + 2 * (4 + 1),
                          t->tabWidth(i))
                    << "tab caption cut or touching its edges: \"" << tabs[size_t(i)].Caption.toStdString()
                    << "\" on " << describe(t);
            }
            ink = t->geometry();
        } else if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable()) {
            // A fixed choice: its widest item fits.
            ++measured;
            EXPECT_LE(widestItem(c), choiceRoom(c))
                << "choice cut: " << describe(c) << " (the text area is " << choiceRoom(c) << " pixels)";
            ink = c->geometry();
        } else if (isCompound(w)) {
            // Line edits, text boxes, spin boxes, item views and editable combo boxes have no
            // caption check here, but their whole face still takes part in the overlap check.
            ink = w->geometry();
        } else {
            // Other widgets, such as plain containers, are not placed; their children are still
            // visited, because findChildren searches recursively.
            continue;
        }
        placed[w->parentWidget()].push_back({w, ink});
    }

    // These boxes are measured even if the walk above left them out, for instance through skip.
    for (const auto& [box, value] : options.longestValues) {
        ++measured;
        EXPECT_LE(box->fontMetrics().horizontalAdvance(value), textRoom(box))
            << "\"" << value.toStdString() << "\" does not fit " << describe(box) << " (the text area is "
            << textRoom(box) << " pixels)";
    }

    for (const QPlainTextEdit* box : options.wholeLines) {
        ++measured;
        checkWholeLines(box);
    }

    for (const auto& [parent, controls] : placed) {
        // rect() starts at (0, 0), the same origin the stored rectangles use.
        const QRect inside = parent->rect();
        for (size_t i = 0; i < controls.size(); ++i) {
            const auto& [a, ra] = controls[i];
            EXPECT_TRUE(inside.contains(ra))
                << "out of its parent (" << inside.width() << "x" << inside.height() << "): " << describe(a);
            // Starting after i compares each pair once and no control with itself.
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const auto& [b, rb] = controls[j];
                // Rectangles that merely touch do not intersect: a control 10 wide at x = 0 and a
                // neighbour at x = 10 pass.
                if (ra.intersects(rb) && !overlapsByDesign(options, a, b))
                    ADD_FAILURE() << "overlap: " << describe(a) << " and " << describe(b);
            }
        }
    }
    return measured;
}

} // namespace testsupport
