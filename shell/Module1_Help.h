#pragma once

#include <QString>
#include <QtGlobal>

// The help pages and the About box. The pages are HTML files in the "help" folder of the
// resource folder, opened by file name ("contents.html", "toolbar.html", ...) in the help viewer
// (frmHTMLview).
namespace Module1 {

// True from the help viewer's load to its unload.
extern bool HelpViewerLoaded;
// The viewer's "Auto Update topic" box: 1 ticked, 0 clear. Set at each load and each click.
extern qint32 HelpAutoUpdateTopic;

// The About box's title and the program's version that it names.
inline constexpr auto kAboutTitle = "About...";
inline constexpr auto kProgramVersion = "1.1";

// The local path of help page `PageName`.
QString helpPagePath(const QString& PageName);

// Called by every window with a help page when it loads: while the viewer is loaded and
// "Auto Update topic" is ticked, turns the viewer to that page. It never loads, shows or moves
// the viewer.
void Update_HelpTopic(const QString& PageName);

// Opens the viewer on `PageName` as the setup wizard and the help commands do: the viewer shows
// once the page has loaded. It is placed below the toolbar, unless `keepPlaceWhenVisible` is set
// and it is already on screen (where the user may have put it).
void showHelpPage(const QString& PageName, bool keepPlaceWhenVisible = false);

// The About box's text: the program's name and version.
QString aboutText();
// The About box: an information message box with one OK button.
void Show_AboutBox();

// For tests: the state before the viewer's first load.
void resetHelp();

} // namespace Module1
