#include "shell/frmTextbox.h"

#include "platform/Geometry.h"
#include "platform/Screens.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "platform/gui/WindowSystem.h"
#include "shell/Module1.h"
#include "shell/Settings.h"
#include "widgets/ScreenKeeping.h"
#include "widgets/SharedWindow.h"
#include "widgets/WindowHelpers.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <functional>

namespace {

SharedWindow<frmTextbox> g_window;

// The text box with a click: its handler runs after the release has placed the caret, so a
// selection made there stays.
class ClickableTextEdit : public QPlainTextEdit
{
public:
    ClickableTextEdit(QWidget* parent, std::function<void()> onClick)
        : QPlainTextEdit(parent), m_onClick(std::move(onClick))
    {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QPlainTextEdit::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && viewport()->rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

QString frmTextbox::initialText()
{
    return QStringLiteral("This textbox will stay on top of other windows\nClick to change the text\n");
}

frmTextbox& frmTextbox::instance()
{
    return *g_window.get([] { return new frmTextbox(); });
}

frmTextbox* frmTextbox::loaded()
{
    return g_window.loaded();
}

void frmTextbox::Unload()
{
    g_window.destroyNow();
}

void frmTextbox::toggleVisible()
{
    frmTextbox& w = instance();
    // A minimised text box comes back rather than going; shown, it takes the keyboard.
    if (w.isVisible() && !w.isMinimized())
        w.hide();
    else
        widgets::showOnTop(&w);
}

frmTextbox::frmTextbox()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QLatin1String(Caption));
    // Above every other window from the first show on; the hint must be there before it.
    Module1::Set_TopMost(this);
    platform::keepOffTaskbar(this);

    Shape1 = QRect(0, 0, DesignClientWidth, DesignClientHeight);
    resize(DesignClientWidth, DesignClientHeight);
    m_framePlacer = new widgets::PlaceWhenFramed(this, [this] { fitFrameOnScreen(); });
}

QPlainTextEdit* TextboxEditor::get() const
{
    if (!m_edit)
        m_edit = m_owner.createText1();
    return m_edit;
}

QPlainTextEdit* frmTextbox::createText1()
{
    auto* edit = new ClickableTextEdit(this, [this] { Text1_Click(); });
    edit->setFrameShape(QFrame::NoFrame);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setPlainText(initialText());
    // Text1 always lies one pixel inside Shape1.
    edit->setGeometry(Shape1.adjusted(1, 1, -1, -1));
    // Shown with the window (at once when the window is on the screen already).
    edit->show();
    return edit;
}

void frmTextbox::placeFromSettings()
{
    move(platform::twipsToPixels(Settings::Global_Config_Textbox_Left),
         platform::twipsToPixels(Settings::Global_Config_Textbox_Top));
    // Saved on a larger screen or one that went away, it comes back where it can be reached.
    widgets::keepOnScreen(this);
}

QPoint frmTextbox::settingsTopLeft()
{
    // pos() is the outer corner, the one move() places, so a stored place comes back unchanged.
    if (const frmTextbox* w = g_window.loaded())
        return w->pos();
    return QPoint(platform::twipsToPixels(Settings::Global_Config_Textbox_Left),
                  platform::twipsToPixels(Settings::Global_Config_Textbox_Top));
}

int frmTextbox::outerWidth() const
{
    return frameGeometry().width();
}

void frmTextbox::Form_Resize()
{
    const int w = width();
    const int h = height();
    if (w <= SmallestLaidOut || h <= SmallestLaidOut)
        return;
    Shape1 = QRect(0, 0, w, h);
    if (Text1.created())
        Text1->setGeometry(1, 1, w - 2, h - 2);
    update();
}

void frmTextbox::Text1_Click()
{
    if (FirstClickDone != 0)
        return;
    QTextCursor cursor = Text1->textCursor();
    const int length = std::min<int>(FirstClickSelection, int(Text1->document()->characterCount()) - 1);
    cursor.setPosition(0);
    cursor.setPosition(std::max(0, length), QTextCursor::KeepAnchor);
    Text1->setTextCursor(cursor);
    FirstClickDone = 1;
}

void frmTextbox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(platform::colorFromRef(Shape1Color));
    p.setBrush(Qt::NoBrush);
    // The outline covers the rectangle's outer pixels: its right and bottom edges lie inside Shape1.
    p.drawRect(Shape1.adjusted(0, 0, -1, -1));
}

void frmTextbox::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    m_keptPlace.set(QRect(pos(), size()));
}

void frmTextbox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Staying on top is asserted when the window appears and when it gains or loses the focus, not
// on every paint: two overlapping topmost windows that raise themselves when painted would
// raise each other for ever.
void frmTextbox::showEvent(QShowEvent* event)
{
    // The editor is made on the first show, in the window's current layout.
    Text1.get();
    // Also where a screen that changed while it was hidden shows it.
    widgets::keepOnScreen(this);
    QWidget::showEvent(event);
    Module1::Set_TopMost(this);
    m_shownAt = pos();
    m_framePlacer->place();
}

void frmTextbox::fitFrameOnScreen()
{
    const QRect frame = frameGeometry();
    const int border = frame.width() - width();
    if (m_frameFitted || !isVisible() || border <= 0)
        return;
    m_frameFitted = true;
    const QRect screen = platform::services().screens->primaryGeometry();
    const int past = m_shownAt.x() + frame.width() - 1 - screen.right();
    // Only the frame's own overhang: a window the user put further out stays where it is.
    if (past > 0 && past <= border)
        move(m_shownAt.x() - past, m_shownAt.y());
}

void frmTextbox::changeEvent(QEvent* event)
{
    // Where the window manager keeps it above (see MainForm::changeEvent), not again.
    if (event->type() == QEvent::ActivationChange && isVisible() && !platform::windowManagerKeepsAbove())
        Module1::Set_TopMost(this);
    QWidget::changeEvent(event);
}

// The user's close (close box, window menu) only hides the window; a close from the program
// (its end, the session's end) goes through.
void frmTextbox::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous()) {
        hide();
        event->ignore();
        return;
    }
    event->accept();
}
