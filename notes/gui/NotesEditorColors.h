#pragma once

#include "platform/gui/Colors.h"

#include <QPalette>
#include <QWidget>

// Colours of the notes editor's controls, as 0xBBGGRR references.
namespace notesgui {

// The colour of a control's text (labels and boxes).
inline void setTextColor(QWidget* w, quint32 ref)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, platform::colorFromRef(ref));
    pal.setColor(QPalette::Text, platform::colorFromRef(ref));
    w->setPalette(pal);
}

// The colour a control is filled with (panels, labels and boxes).
inline void setBackColor(QWidget* w, quint32 ref)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, platform::colorFromRef(ref));
    pal.setColor(QPalette::Base, platform::colorFromRef(ref));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace notesgui
