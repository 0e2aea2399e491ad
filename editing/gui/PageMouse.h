#pragma once

class DrawnCheckGroup;
class QWidget;

// Hands the left-button presses and releases that reach an editor page (those not taken by a
// control on it) to the page's drawn check boxes, at page pixels.
void routePageMouse(QWidget* page, DrawnCheckGroup* boxes);
