#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace testsupport {

// What a window's captions sweep is told besides the window itself.
struct CaptionSweepOptions
{
    // Boxes with the longest value each one allows (its typing rule's widest text): the value
    // must fit inside the box's text area.
    std::vector<std::pair<QLineEdit*, QString>> longestValues;
    // Controls left out of the sweep, with what they hold: texts that are cut on purpose.
    std::function<bool(const QWidget*)> skip;
    // Pairs of sibling controls that lie over each other by design (either order).
    std::vector<std::pair<const QWidget*, const QWidget*>> overlapsByDesign;
    // Multi-line boxes that show whole lines only: with their text at the top, no line of it is
    // cut by the box's bottom edge.
    std::vector<const QPlainTextEdit*> wholeLines = {};
};

// Checks every control shown in `window` (widgets visible to it): each label's text (one line,
// or wrapped within its width), each option and check box caption, each flat button's drawn caption
// and the widest item of each fixed choice list fits its control; each tab strip's caption keeps 4 clear
// pixels between it and each edge line of its tab; each box holds its longest value; each box of
// `wholeLines` shows whole lines; and no two shown sibling controls lie over each other or out of their
// parent. A label counts with the part its text takes (a picture label with the part its picture inks),
// other controls with their whole face. Failures are reported as test failures
// that name the control, its text and its place. Returns how many controls were measured, so that a caller
// can tell the sweep looked at something.
int sweepCaptions(QWidget* window, const CaptionSweepOptions& options = {});

} // namespace testsupport
