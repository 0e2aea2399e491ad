#pragma once

// The reminder editor's frame sizes for the height of the screen it opens on.
namespace EditorLayout {

inline constexpr int kClientWidth = 697; // outer width 703 less the fixed border
inline constexpr int kClientHeight = 630;
inline constexpr int kSmallScreenHeight = 700; // below this the window is made shorter
inline constexpr int kShrink = 104;

struct Frame
{
    bool small = false;
    int clientHeight = kClientHeight;
    int viewportHeight = 564; // the card list's bordered viewport
    int innerHeight = 560;    // its inner height, and the scroll bar's
    int buttonTop = 598;      // the bottom button row
    int tabAreaHeight = 605;  // the tab frame; shown scrolled when it does not fit
    int tabAreaVisible = 605; // how much of it the window shows
};

// The frame for a screen `screenHeight` pixels high.
Frame forScreenHeight(int screenHeight);

} // namespace EditorLayout
