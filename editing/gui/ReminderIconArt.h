#pragma once

#include <QPixmap>
#include <QString>

// The pictures of the reminder editor, drawn here: the eighteen reminder icons in colour and
// their grey twins, the tick of a card's Enabled box and the frame buttons' pictures.
namespace ReminderIconArt {

inline constexpr int kIconSize = 48;

// Picker icon `index` (0..17) in colour.
QPixmap colourIcon(int index);
// Grey-set picture `index` (0..17, the grey set's own order).
QPixmap greyIcon(int index);

// The tick picture of a square drawn check box (16 by 16).
QPixmap tickPicture();

enum class Button { New, Delete, Copy, Paste, Help, Run };
QPixmap buttonPicture(Button which);

} // namespace ReminderIconArt
