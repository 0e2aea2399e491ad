#pragma once

#include "links/LinksOutline.h"

#include <QPixmap>

// The links editor's pictures, drawn here: the four outline icons and the buttons' pictures.
namespace LinksIcons {

// The outline's icon of a kind, drawn once and kept.
const QPixmap& outlineIcon(LinksOutline::Icon icon);

enum class Button { AddLink, addCategory, Undo, Save, Browse, Up, Down, Delete, Left, Right };
QPixmap buttonPicture(Button button);

} // namespace LinksIcons
