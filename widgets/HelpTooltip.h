#pragma once

#include "platform/PointerWatch.h"
#include "platform/Timer.h"
#include "widgets/frmTooltip.h"

#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

// The help tooltips of one window's "?" pictures. A pointer move over picture n opens tooltip n
// of Module1::TooltipTable to the left of the picture, tops level; a 100 ms poll of the pointer
// closes it once the pointer has left the picture's screen rectangle (edges included). Moving
// straight to another picture replaces the open tooltip's contents.
class HelpTooltip : public QObject
{
    Q_OBJECT
public:
    // `owner` owns the tooltip window; lines wider than `wrapWidth` pixels are broken.
    explicit HelpTooltip(QWidget* owner, int wrapWidth = 300);
    ~HelpTooltip() override;

    // The MouseMove of picture `index`: `local` is the pointer in the picture's own pixels.
    // Nothing happens while the tooltips are not loaded, for a number the table lacks, or when
    // tooltip `index` is already on show.
    void pictureMouseMove(int index, QWidget* picture, const QPoint& local);

    // Closes the tooltip at once (the owner is closing, or its page changes).
    void close();

    // The number of the tooltip on show, as decimal text; "" when none.
    const QString& tag() const { return m_tag; }
    // The picture's rectangle on the screen: left, top, right, bottom.
    const QRect& TooltipHoverRect() const { return m_hoverRect; }
    // The 100 ms closing poll; tests fire it instead of waiting.
    platform::Timer& HideToolTipTimer() { return m_hideTimer; }
    // The tooltip window while it is on show, else nullptr.
    frmTooltip* window() const { return m_window; }

private:
    void pollTick();

    QPointer<QWidget> m_owner;
    int m_wrapWidth;
    QPointer<frmTooltip> m_window;
    QString m_tag;
    QRect m_hoverRect; // left, top, right, bottom: held as QRect(QPoint, QPoint)
    platform::Timer m_hideTimer;
    platform::PointerWatch m_hideWatch{m_hideTimer};
};
