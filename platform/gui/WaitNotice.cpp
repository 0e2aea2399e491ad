/*
 * Draws a text window without an event loop: show measures the text, places the window in the
 * middle of the primary screen's available area, paints into a backing store and flushes that to
 * the window. The window and its store are made once and used again by each show, which changes
 * only what differs.
 */
#include "platform/gui/WaitNotice.h"

#include "platform/Screens.h"
#include "platform/Services.h"

#include <QApplication>
#include <QBackingStore>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QWindow>

namespace platform {

namespace {

// Shared by measuring and drawing, so that the text wraps in the same places in both.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

} // namespace

WaitNotice::WaitNotice() : m_window(std::make_unique<QWindow>())
{
    m_window->setSurfaceType(QSurface::RasterSurface);
    m_window->setFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    m_window->setTitle(QStringLiteral("Tolvane"));
    m_store = std::make_unique<QBackingStore>(m_window.get());
}

WaitNotice::~WaitNotice() = default;

void WaitNotice::show(const QString& text)
{
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    const int margin = metrics.height();
    const QRect screen = services().screens->primaryAvailableGeometry();
    // Lines wrap at two thirds of the screen's width: 1280 pixels on a screen 1920 wide.
    const QRect textArea =
        metrics.boundingRect(QRect(0, 0, screen.width() * 2 / 3, screen.height()), kTextFlags, text);
    const QSize size = textArea.size() + QSize(2 * margin, 2 * margin);
    const QRect place(screen.center() - QPoint(size.width() / 2, size.height() / 2), size);
    if (m_window->geometry() != place)
        m_window->setGeometry(place);
    if (!m_window->isVisible())
        m_window->setVisible(true);

    const QRect area(QPoint(), size);
    if (m_store->size() != size)
        m_store->resize(size);
    m_store->beginPaint(area);
    {
        // The inner block ends the painter before endPaint, which needs the paint device free.
        QPainter painter(m_store->paintDevice());
        const QPalette palette = QApplication::palette();
        painter.fillRect(area, palette.window());
        painter.setPen(palette.color(QPalette::WindowText));
        // A one-pixel outline reaches one pixel past its rectangle's width and height, so 300 by
        // 80 is drawn as 299 by 79 to stay inside.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        painter.setFont(font);
        painter.drawText(area.adjusted(margin, margin, -margin, -margin), kTextFlags, text);
    }
    m_store->endPaint();
    m_store->flush(area);
}

} // namespace platform
