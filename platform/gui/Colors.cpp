#include "platform/gui/Colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace platform {

namespace {

QColor systemColor(quint32 index)
{
    QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 1: // desktop
        return QColor(0x3A, 0x6E, 0xA5);
    case 2:  // active caption
    case 13: // highlight
        return pal.color(QPalette::Highlight);
    case 5: // window
        return pal.color(QPalette::Base);
    case 6: // window frame
        return pal.color(QPalette::Shadow);
    case 7: // menu text
    case 8: // window text
    case 9: // caption text
        return pal.color(QPalette::WindowText);
    case 14: // highlight text
        return pal.color(QPalette::HighlightedText);
    case 15: // button face
    case 4:  // menu
        return pal.color(QPalette::Button);
    case 16: // button shadow
        return pal.color(QPalette::Dark);
    case 17: // grey text
        return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return pal.color(QPalette::ButtonText);
    case 20: // button highlight
        return pal.color(QPalette::Light);
    case 21: // 3D dark shadow
        return pal.color(QPalette::Shadow);
    case 22: // 3D light
        return pal.color(QPalette::Midlight);
    case 23: // tooltip text
        return pal.color(QPalette::ToolTipText);
    case 24: // tooltip background
        return pal.color(QPalette::ToolTipBase);
    default:
        return pal.color(QPalette::Window);
    }
}

} // namespace

QColor colorFromRef(quint32 ref)
{
    if (ref & 0x80000000u)
        return systemColor(ref & 0xFFu);
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

quint32 refFromColor(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

void fillBackground(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace platform
