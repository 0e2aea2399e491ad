#pragma once

#include <QFont>
#include <QLabel>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QString>

#include "widgets/SharedWindow.h"
#include "widgets/WindowHelpers.h"

#include <functional>
#include <utility>

class QComboBox;
class QWidget;

// Small pieces the add-reminder wizard and the quick-add form build their pages from.
namespace editinggui {

// A plain-text label in a colour (0xBBGGRR), transparent, sized to its text unless `size` is
// given; clicks reach `onClick` when set.
class ClickLabel : public QLabel
{
public:
    ClickLabel(QWidget* parent, const QString& text, quint32 color, const QPoint& at, const QSize& size = {});
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A window of the editing area with a fixed client size: caption, size, the dialogs' font.
void setUpFixedDialog(QWidget* w, const QString& caption, int width, int height);
// The window flags of such a window: a title bar with only a close box.
Qt::WindowFlags fixedDialogFlags();
// Shows the shared window of `shared` on top and active, making it with `make`,
// then loading it with `load` and centring it when it was not loaded.
template <typename Window, typename Make, typename Load>
Window* showShared(SharedWindow<Window>& shared, Make&& make, Load&& load, const QSize& clientSize)
{
    bool made = false;
    Window* w = shared.get(std::forward<Make>(make), &made);
    if (made) {
        load(w);
        widgets::centreOnScreen(w, clientSize);
    }
    widgets::showOnTop(w);
    return w;
}
// Texts keep CR LF line breaks; the text boxes show "\n".
QString toCrLf(const QString& text);
QString fromCrLf(const QString& text);

// A category choice: the categories the reminders use are added to the list first, then the box
// holds "--" (no category) and every category name in list order.
void fillCategoryChoice(QComboBox* box);

// Sets a widget's text colour (0xBBGGRR) while it is enabled; disabled, its text is the grey of
// the disabled palette.
void setTextColor(QWidget* w, quint32 color);
// The design fonts of the pages.
QFont headingFont(); // MS Sans Serif 8.25, underlined
QFont optionFont();  // Times New Roman 9.75, bold
QFont formFont();    // MS Sans Serif 8.25

// Typing rules of a text box, as the form toolkit's KeyPress and MaxLength give them: `allow`
// says whether a typed character may enter (Backspace is code 8); `maxTyped` (0 for none) limits
// only what the user types, never text set by the program; `typed` hears every character that
// went in. Keys that type nothing (arrows, Delete) always pass.
class TypingRule : public QObject
{
public:
    TypingRule(QWidget* box, int maxTyped, std::function<bool(QChar)> allow = {},
               std::function<void(QChar)> typed = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_max;
    std::function<bool(QChar)> m_allow;
    std::function<void(QChar)> m_typed;
};

// What a sample picture stands for.
enum class SampleKind {
    Window,      // a window: a title band over a few lines of "text"
    ToolbarLine, // the toolbar: a slim bar whose message goes in kToolbarLineText
};

// Where a toolbar line's message lies in a ToolbarLine picture, as on the toolbar itself.
inline constexpr QRect kToolbarLineText(48, 4, 189, 13);

// A small picture of our own for a design picture of the given size: a framed panel in `face`
// and `frame` (0xBBGGRR). `caption`, when given, is drawn where no line of the picture crosses
// it. Without `placeholders` the picture leaves out its lines of "text", for a preview whose
// own text is laid over it.
QPixmap samplePicture(const QSize& size, SampleKind kind, quint32 face, quint32 frame,
                      const QString& caption = {}, bool placeholders = true);

} // namespace editinggui
