#pragma once

class QWidget;

// One rule for where the program's windows may stand: where a screen shows enough of them to be
// reached, out from under its panels (platform::reachableOnScreens). Windows apply it whenever
// they are placed from the settings or from another window's place; a change of the screens or
// their panels applies it to every window on show.
namespace widgets {

enum class ScreenKeeping {
    // A framed window keeps its title bar, a frameless one all of its height, and either at
    // least 40 pixels of its width on some screen, clear of its panels; otherwise it goes to the
    // nearest place inside the nearest screen's area. Every window is kept so unless it is told
    // otherwise.
    Reachable,
    // Wholly inside the nearest screen's area: a window without a frame to drag it by whose
    // buttons must all show.
    WhollyInside,
    // Kept on the screens by a rule of its own (the toolbar); left alone here.
    OwnPlace,
};

void setScreenKeeping(QWidget* window, ScreenKeeping keeping);

// Moves the window where its keeping says when it is not there already; its place stays
// whenever it is. A framed window is judged by its frame once the window manager has framed it.
void keepOnScreen(QWidget* window);

// keepOnScreen on every window of ours on show, after the screens changed.
void keepWindowsOnScreens();

} // namespace widgets
