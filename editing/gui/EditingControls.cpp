/*
 * Supplies the shared parts of the editing windows: a clickable label, fonts and colours,
 * line-break conversion, the category list, a filter for typed keys and painted sample pictures.
 * Most of it is stateless functions that act on the widget or text passed in. The exception is the
 * key filter, which attaches itself to a text box and from then on sees each key press before the
 * box does.
 */
#include "editing/gui/EditingControls.h"

#include "engine/RemindersModule.h"
#include "platform/gui/Colors.h"
#include "widgets/DesignFont.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace editinggui {

ClickLabel::ClickLabel(QWidget* parent, const QString& text, quint32 color, const QPoint& at,
                       const QSize& size)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setAttribute(Qt::WA_TranslucentBackground);
    setTextColor(this, color);
    // The default QSize is (-1, -1) and so not valid, which selects the sized-to-text branch. That
    // size is measured once, with the font the label has now; a later font change does not resize
    // it.
    if (size.isValid()) {
        setWordWrap(true);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setGeometry(QRect(at, size));
    } else {
        adjustSize();
        move(at);
    }
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A release after dragging off the label does not count as a click. The callback comes last,
    // after QLabel has finished with the event.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
        onClick();
}

Qt::WindowFlags fixedDialogFlags()
{
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint;
}

void setUpFixedDialog(QWidget* w, const QString& caption, int width, int height)
{
    w->setWindowTitle(caption);
    w->setFixedSize(width, height);
    w->setFont(formFont());
}

// Existing pairs are reduced to "\n" first, so that "a\r\nb\nc" becomes "a\r\nb\r\nc" and no
// "\r\n" turns into "\r\r\n".
QString toCrLf(const QString& text)
{
    QString out = fromCrLf(text);
    return out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString fromCrLf(const QString& text)
{
    // Works on a copy, because replace changes the string it is called on.
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

void fillCategoryChoice(QComboBox* box)
{
    RemindersModule::SyncCategoriesFromReminders();
    box->clear();
    box->addItem(QStringLiteral("--"));
    for (const RemindersModule::CategoryEntry& c : RemindersModule::CategoryTable) {
        // The first empty name ends the list. Up to there, table entry i sits at box index i + 1,
        // after the "--".
        if (c.Name.isEmpty())
            break;
        box->addItem(c.Name);
    }
}

void setTextColor(QWidget* w, quint32 color)
{
    // A disabled control keeps the grey text of the disabled palette, so it looks disabled.
    QPalette pal = w->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(group, role, platform::colorFromRef(color));
    w->setPalette(pal);
}

QFont headingFont()
{
    QFont f = widgets::designFont(QStringLiteral("MS Sans Serif"), 8.25);
    f.setUnderline(true);
    return f;
}

QFont optionFont()
{
    return widgets::designFont(QStringLiteral("Times New Roman"), 9.75, true);
}

QFont formFont()
{
    return widgets::designFont(QStringLiteral("MS Sans Serif"), 8.25);
}

// The box becomes the parent of the rule, so the rule lives as long as the box and callers need
// not keep or delete it.
TypingRule::TypingRule(QWidget* box, int maxTyped, std::function<bool(QChar)> allow,
                       std::function<void(QChar)> typed)
    : QObject(box), m_max(maxTyped), m_allow(std::move(allow)), m_typed(std::move(typed))
{
    box->installEventFilter(this);
}

// Returning true swallows the key, and false lets the box handle it. The order matters: first the
// allow test, then the length limit, and the listener only when both have passed.
bool TypingRule::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Shortcuts with Ctrl or Alt and keys without a single character of text go straight to the
    // box, unchecked and unreported.
    if (text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    QChar c = text.at(0);
    // Backspace and both Enter keys are mapped to fixed codes 8 and 13, so allow and typed see the
    // same value on each platform.
    if (key->key() == Qt::Key_Backspace)
        c = QChar(8);
    else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        c = QChar(13);
    else if (!c.isPrint())
        return false;
    if (m_allow && !m_allow(c))
        return true;
    // Backspace is exempt, or a full box could not be shortened with it.
    if (m_max > 0 && c != QChar(8)) {
        qsizetype length = 0;
        qsizetype selected = 0;
        if (auto* line = qobject_cast<QLineEdit*>(watched)) {
            length = line->text().size();
            selected = line->selectedText().size();
        } else if (auto* edit = qobject_cast<QPlainTextEdit*>(watched)) {
            length = edit->toPlainText().size();
            selected = edit->textCursor().selectedText().size();
        }
        // Typing replaces the selection, so selected characters do not count: with a limit of 10,
        // a box of 10 with 3 selected counts as 7 and takes the key.
        if (length - selected >= m_max)
            return true;
    }
    // Runs before the box has inserted the character, so a listener that reads the box still finds
    // the old text.
    if (m_typed)
        m_typed(c);
    return false;
}

QPixmap samplePicture(const QSize& size, SampleKind kind, quint32 face, quint32 frame, const QString& caption,
                      bool placeholders)
{
    QPixmap pix(size);
    pix.fill(platform::colorFromRef(face));
    QPainter p(&pix);
    p.setFont(formFont());
    p.setPen(platform::colorFromRef(frame));
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);

    // The words go in the middle of the picture's text area; the lines keep 2 pixels away.
    const QRect textArea = kind == SampleKind::ToolbarLine
                               ? kToolbarLineText
                               : QRect(1, 9, size.width() - 2, size.height() - 10);
    const int align = kind == SampleKind::ToolbarLine ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
    QRect clear;
    // The caption's bounds are needed before any line is drawn, since the lines below are tested
    // against them. Without a caption the rectangle stays empty and intersects nothing.
    if (!caption.isEmpty())
        clear = p.fontMetrics().boundingRect(textArea, align, caption).adjusted(-2, -2, 2, 2);

    if (kind == SampleKind::Window)
        p.fillRect(1, 1, size.width() - 2, 8, platform::colorFromRef(frame));
    if (placeholders) {
        p.setPen(platform::colorFromRef(0x808080));
        if (kind == SampleKind::Window) {
            // Up to three lines at y 16, 24 and 32, the middle one 20 pixels shorter: at width 100
            // they end at x 88, 68 and 88. Low pictures get fewer.
            for (int i = 0, y = 16; i < 3 && y < size.height() - 5; ++i, y += 8) {
                const QLine line(6, y, size.width() - 12 - 20 * (i % 2), y);
                if (!clear.intersects(QRect(line.p1(), line.p2())))
                    p.drawLine(line);
            }
        } else if (caption.isEmpty()) {
            const int y = textArea.center().y();
            p.drawLine(textArea.left(), y, textArea.right() - 40, y);
        }
    }
    if (!caption.isEmpty()) {
        p.setPen(platform::colorFromRef(0x800000));
        p.drawText(textArea, align, caption);
    }
    return pix;
}

} // namespace editinggui
