#pragma once

#include <QMargins>
#include <QPlainTextEdit>

class QFont;

namespace widgets {

// The height of one line of text in `font` as a text box lays it out (whole pixels, from the top
// of one line to the top of the next).
int textLinePitch(const QFont& font);

// A borderless multi-line box that shows whole lines only, at every scroll position: its text
// starts `least.top()` pixels below its top and `least.left()` / `least.right()` pixels in from its
// sides, and the room below the last whole line that fits above `least.bottom()` stays blank, in
// the box's base colour. It fits itself again when its size or font changes. A box too low for
// one line shows the part of it that fits (and shows 0 whole lines).
class WholeLinesBox : public QPlainTextEdit
{
public:
    explicit WholeLinesBox(QWidget* parent, const QMargins& least = {});
    // How many lines the box shows at its size (also before a hidden box is laid out).
    int linesShown() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();

    QMargins m_least;
};

} // namespace widgets
