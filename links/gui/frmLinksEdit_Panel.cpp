// The links editor's property panel: the three text boxes, the start-size boxes, the browse
// button, the hover frames of the rows, and selecting, filling and writing back an entry.
#include "links/gui/frmLinksEdit.h"

#include "links/LinkListOps.h"
#include "links/LinksEditorModel.h"
#include "links/Module1_Links.h"
#include "links/gui/LinksIcons.h"
#include "platform/Geometry.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "widgets/DesignFont.h"
#include "widgets/DrawnCheckBox.h"
#include "widgets/FileOpenDialog.h"
#include "widgets/wbButton.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

using Module1::Global_LinkArray;

namespace {

// The backgrounds a text box switches between: BoxBack at rest, BoxBackHover while its row has the
// hover frame.
constexpr quint32 BoxBack = 0xE9E9E9;
constexpr quint32 BoxBackHover = 0xFAFAFA;
constexpr quint32 FrameFill = 0xF0F0F0;
constexpr quint32 FrameBorder = 0x808080;
constexpr quint32 LabelColor = 0x404040;

// The hover frames of the three property rows at the design width: left, top, width, height.
constexpr int FrameLeft = 4;
// Each frame encloses its row's label and box. With the heights below, the frames cover y 24 to
// 42, 46 to 80 and 86 to 160, so they never overlap and a point lies in one frame at most. In a
// gap, such as y 44, there is no frame.
constexpr int FrameTops[3] = {24, 46, 86};
constexpr int FrameHeights[3] = {19, 35, 75};

// Works through the palette's Base role, which both QLineEdit and QPlainTextEdit paint their
// background with, so one helper serves all three boxes.
void setBoxBack(QWidget* box, quint32 ref)
{
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, platform::colorFromRef(ref));
    box->setPalette(pal);
}

// The label belongs to `parent`, which deletes it. Text and font are set before adjustSize,
// because the size is measured from both. Plain text format keeps markup-like characters from
// being rendered.
QLabel* makeLabel(QWidget* parent, const QString& text, int x, int y, quint32 colour, bool underline = false)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    QFont f = widgets::designFont();
    f.setUnderline(underline);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, platform::colorFromRef(colour));
    l->setPalette(pal);
    l->adjustSize();
    l->move(x, y);
    return l;
}

} // namespace

// The panel picture: paints its frame, heading box and the shown hover frame, and passes its
// presses, releases and moves on.
class frmLinksEdit::PanelView : public QWidget
{
public:
    explicit PanelView(frmLinksEdit* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        makeCanvas(this);
    }

    // Frame i in panel pixels. The width follows the panel: at the design width of 260 it is 252,
    // so frame 1 is x 4 to 255, y 46 to 80. Painting and hit testing both use this, so what is
    // drawn and what reacts stay the same.
    QRect hoverFrame(int i) const { return QRect(FrameLeft, FrameTops[i], width() - 8, FrameHeights[i]); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(platform::colorFromRef(0xA08080));
        p.setBrush(Qt::NoBrush);
        // With a one pixel pen, drawRect covers one pixel more than the width and height it is
        // given, hence the reductions by one here and below. Width less 2 also leaves the panel's
        // last column free.
        p.drawRect(0, 0, width() - 2, height() - 1);
        p.setPen(platform::colorFromRef(0xC0C0C0));
        p.setBrush(platform::colorFromRef(0xFFFAFA));
        p.drawRect(0, 0, 195 - 1, 21 - 1);
        // HoverFrameIndex keeps its last value after the frame is hidden, so only
        // m_hoverFrameShown tells whether to draw it.
        if (m_owner->m_hoverFrameShown) {
            const QRect r = hoverFrame(m_owner->HoverFrameIndex);
            p.setPen(platform::colorFromRef(FrameBorder));
            p.setBrush(platform::colorFromRef(FrameFill));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override { m_owner->panelMove(e->position().toPoint()); }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            m_owner->panelPress(e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            m_owner->panelRelease(e->position().toPoint());
    }

private:
    frmLinksEdit* m_owner;
};

// Creates the panel's child controls at their design places and connects them. The panel is the
// parent of the labels, text boxes and buttons, so their coordinates are panel pixels and Qt
// deletes them with it. It has to run before showPanel, panelMove or a press handler, which use
// these pointers unchecked.
void frmLinksEdit::buildPanel()
{
    auto* panel = new PanelView(this, this);
    Picture3 = panel;
    panel->setGeometry(DesignWidth - 260, 36, 260, 388);

    makeLabel(panel, QStringLiteral("Properties:"), 4, 3, 0x800000, true);
    PropLabel[0] = makeLabel(panel, QStringLiteral("Title:"), 6, 26, LabelColor);
    PropLabel[1] = makeLabel(panel, QStringLiteral("Path:"), 6, 48, LabelColor);
    PropLabel[1]->setToolTip(QStringLiteral("Can be a path to a local file (document) or a Url"));
    PropLabel[2] = makeLabel(panel, QStringLiteral("Description:"), 6, 88, LabelColor);
    PropLabel[3] = makeLabel(panel, QStringLiteral("Start size:"), 6, 168, LabelColor, true);

    TitleBox = new QLineEdit(panel);
    TitleBox->setFrame(false);
    // Raises QLineEdit's default limit of 32767 characters, beyond which a longer title would be
    // cut.
    TitleBox->setMaxLength(65535);
    TitleBox->setGeometry(38, 26, 217, 15);
    PathBox = new QPlainTextEdit(panel);
    PathBox->setGeometry(38, 48, 217, 31);
    DescriptionBox = new QPlainTextEdit(panel);
    DescriptionBox->setGeometry(6, 106, 249, 51);
    for (QPlainTextEdit* box : {PathBox, DescriptionBox}) {
        box->setFrameShape(QFrame::NoFrame);
        // Tab moves to the next control instead of being inserted as a character.
        box->setTabChangesFocus(true);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A QPlainTextEdit gets its mouse and drop events on the viewport but its key presses on
        // itself, so eventFilter has to be installed on both.
        box->viewport()->installEventFilter(this);
        box->viewport()->setMouseTracking(true);
        box->installEventFilter(this);
    }
    TitleBox->installEventFilter(this);
    TitleBox->setMouseTracking(true);
    for (QWidget* box : {static_cast<QWidget*>(TitleBox), static_cast<QWidget*>(PathBox),
                         static_cast<QWidget*>(DescriptionBox)}) {
        box->setFont(widgets::designFont());
        setBoxBack(box, BoxBack);
    }
    // The labels lie on top of the hover frames. Without tracking and the filter, the pointer over
    // a label would not keep its row's frame alive.
    for (QLabel* l : PropLabel) {
        l->setMouseTracking(true);
        l->installEventFilter(this);
    }

    // textEdited comes only from the user's typing, while textChanged also follows setText. The
    // live caption therefore changes only with typing, and the model copy below needs the
    // m_filling guard.
    connect(TitleBox, &QLineEdit::textEdited, this, &frmLinksEdit::titleEdited);
    connect(TitleBox, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_filling)
            m_model.Panel.title = t;
    });
    connect(PathBox, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            m_model.Panel.path = PathBox->toPlainText();
    });
    connect(DescriptionBox, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            m_model.Panel.description = DescriptionBox->toPlainText();
    });

    m_boxes = new DrawnCheckGroup(this);
    const char* captions[3] = {"Normal", "Minimized", "Maximized"};
    const int lefts[3] = {34, 98, 174};
    // The position in StartSizeBox is also the value of the model's Panel.tick: 0 Normal, 1
    // Minimized, 2 Maximized, and -1 for none.
    for (int i = 0; i < 3; ++i) {
        StartSizeBox[size_t(i)] = new DrawnCheckBox(panel, lefts[i], 188, QString::fromLatin1(captions[i]));
        m_boxes->add(StartSizeBox[size_t(i)]);
    }
    // Keeps at most one box ticked: a newly ticked box clears the other two. Unticking the ticked
    // box is allowed and leaves none. The clearing must come before startSizeChanged, which reads
    // the tick back from the boxes.
    connect(m_boxes, &DrawnCheckGroup::changed, this, [this](int index) {
        if (StartSizeBox[size_t(index)]->ticked()) {
            for (int k = 0; k < 3; ++k) {
                if (k != index)
                    StartSizeBox[size_t(k)]->setTicked(false);
            }
        }
        startSizeChanged();
    });
    // A click on a caption is a press on its box, a disabled one too.
    for (DrawnCheckBox* b : StartSizeBox)
        connect(b, &DrawnCheckBox::captionClicked, this, [this] { m_model.startSizePressed(); });

    struct PanelButton
    {
        // The address of the member pointer that receives the button. It also serves to recognise
        // wbButton1, which gets its own colours.
        wbButton** slot;
        const char* caption;
        QRect place;
        const char* tip;
        LinksIcons::Button picture;
        QPoint picturePos;
    };
    const PanelButton panelButtons[] = {
        {&wbButton1, "...", QRect(236, 64, 18, 15), "", LinksIcons::Button::Browse, QPoint(2, 2)},
        {&wbButton3, "     Move up", QRect(4, 224, 66, 22), "Move Up", LinksIcons::Button::Up, QPoint(0, 2)},
        {&wbButton4, "     Move down", QRect(80, 224, 82, 22), "Move Down", LinksIcons::Button::Down,
         QPoint(0, 2)},
        {&wbButton7, "    Delete link", QRect(172, 224, 82, 22), "Delete", LinksIcons::Button::Delete,
         QPoint(1, 1)},
        {&wbButton5, "       Move to previous category", QRect(4, 252, 158, 22), "Move Left",
         LinksIcons::Button::Left, QPoint(2, 3)},
        {&wbButton6, "Move to next category", QRect(4, 280, 158, 22), "Move Right", LinksIcons::Button::Right,
         QPoint(2, 3)},
    };
    for (const PanelButton& s : panelButtons) {
        auto* b = new wbButton(panel);
        b->setGeometry(s.place);
        b->setCaption(QString::fromLatin1(s.caption));
        b->setBackColor(0xFFFAFA);
        b->setForeColor(s.slot == &wbButton1 ? 0x800000 : 0x404040);
        b->setbordercolor(0xC0C0C0);
        b->setHLcolor(s.slot == &wbButton1 ? 0xFFD0D0 : 0xFFE0E0);
        b->HMouseover = true;
        b->setHBorderColor(0xFF8080);
        b->setHForeColor(0x000000);
        b->setToolTipTextLabel(QString::fromLatin1(s.tip));
        if (s.picture != LinksIcons::Button::Browse)
            b->setPicture(LinksIcons::buttonPicture(s.picture));
        b->setImageLEFT(s.picturePos.x());
        b->setImageTOP(s.picturePos.y());
        *s.slot = b;
    }
    // The category buttons stay hidden until showPanel finds categoryButtonsShown set.
    wbButton5->hide();
    wbButton6->hide();
    // The connections come after the loop because the button members are null until it has filled
    // them.
    connect(wbButton1, &wbButton::Click, this, &frmLinksEdit::browseClick);
    connect(wbButton3, &wbButton::Click, this, [this] { moveClick(0); });
    connect(wbButton4, &wbButton::Click, this, [this] { moveClick(1); });
    connect(wbButton7, &wbButton::Click, this, &frmLinksEdit::deleteClick);
    connect(wbButton5, &wbButton::Click, this, [this] { levelClick(false); });
    connect(wbButton6, &wbButton::Click, this, [this] { levelClick(true); });
}

// Copies the model's Panel to the controls, in that direction only. It can be called repeatedly,
// since a box that already holds the right text is not touched.
void frmLinksEdit::showPanel()
{
    const LinksPanel& panel = m_model.Panel;
    // setText and setPlainText fire textChanged as well; the flag stops those handlers from
    // writing the box's text back to the Panel being shown.
    m_filling = true;
    // Setting equal text again would still move the cursor and drop the box's undo history, so
    // only a difference is written.
    if (TitleBox->text() != panel.title)
        TitleBox->setText(panel.title);
    if (PathBox->toPlainText() != panel.path)
        PathBox->setPlainText(panel.path);
    if (DescriptionBox->toPlainText() != panel.description)
        DescriptionBox->setPlainText(panel.description);
    m_filling = false;
    TitleBox->setReadOnly(panel.titleLocked);
    PathBox->setReadOnly(panel.pathLocked);
    DescriptionBox->setReadOnly(panel.descriptionLocked);
    for (int i = 0; i < 3; ++i) {
        DrawnCheckBox* b = StartSizeBox[size_t(i)];
        if (panel.boxesDisabled)
            b->disable();
        else
            b->enable();
        // A tick of -1 matches no box and so clears all three.
        b->setTicked(panel.tick == i);
    }
    wbButton5->setVisible(panel.categoryButtonsShown);
    wbButton6->setVisible(panel.categoryButtonsShown);
}

void frmLinksEdit::SelectItem(qint32 index)
{
    m_model.SelectItem(index);
    // The row is marked from the model's SelectedIndex, read after the call, and not from the
    // argument.
    markSelectedRow(m_model.SelectedIndex);
    showPanel();
}

void frmLinksEdit::ClearProperties()
{
    m_model.ClearProperties();
    showPanel();
}

// No box is read here: the textChanged handlers and startSizeChanged have already copied each edit
// to m_model.Panel.
void frmLinksEdit::CommitProperties()
{
    m_model.CommitProperties();
}

// Shows the typed title in the outline at once by keeping it as the live caption and repainting
// that one row. The list entry itself is not written here. Without a valid selection there is no
// row to caption.
void frmLinksEdit::titleEdited(const QString& text)
{
    if (m_model.validSelection() < 0)
        return;
    m_liveCaption = text;
    m_liveCaptionSet = true;
    updateRow(m_selectedRow);
}

// Derives Panel.tick from the boxes. Counting down lets the lowest ticked index win; with only
// Maximized ticked the result is 2, with none it stays -1.
void frmLinksEdit::startSizeChanged()
{
    int tick = -1;
    for (int i = 2; i >= 0; --i) {
        if (StartSizeBox[size_t(i)]->ticked())
            tick = i;
    }
    m_model.Panel.tick = tick;
    m_model.startSizePressed();
}

void frmLinksEdit::panelPress(const QPoint& p)
{
    // A press on any box marks the list changed, a disabled one too.
    for (DrawnCheckBox* b : StartSizeBox) {
        if (b->holds(p)) {
            m_model.startSizePressed();
            break;
        }
    }
    m_boxes->mouseDown(Qt::LeftButton, p);
    // Mirrors the group's pressed box until panelRelease sets it back to -1.
    PressedCheckBox = m_boxes->pressedIndex();
}

void frmLinksEdit::panelRelease(const QPoint& p)
{
    m_boxes->mouseUp(Qt::LeftButton, p);
    PressedCheckBox = -1;
}

// Finds the row under `p`, given in panel pixels, and moves the hover frame there. Moves come from
// the panel itself and, through eventFilter, from the controls on it. For example, (100, 50)
// selects frame 1 and lightens PathBox.
void frmLinksEdit::panelMove(const QPoint& p)
{
    auto* panel = static_cast<PanelView*>(Picture3);
    bool found = false;
    for (int i = 0; i < 3; ++i) {
        if (!platform::pointInWindowRect(p, panel->hoverFrame(i)))
            continue;
        QWidget* boxes[3] = {TitleBox, PathBox, DescriptionBox};
        // The old box is reset before the new one is lightened. When both are the same box, the
        // reverse order would leave it in its resting colour.
        setBoxBack(boxes[HoverFrameIndex], BoxBack);
        setBoxBack(boxes[i], BoxBackHover);
        HoverFrameIndex = i;
        // Kept in screen coordinates, because hoverFrameTick compares it with the pointer's screen
        // position.
        HoverFrameRect =
            QRect(panel->mapToGlobal(panel->hoverFrame(i).topLeft()), panel->hoverFrame(i).size());
        found = true;
    }
    // Off the rows, the frame disappears with this repaint, while the box colour and Timer1 are
    // left for hoverFrameTick to reset.
    const bool changed = found != m_hoverFrameShown;
    m_hoverFrameShown = found;
    if (found) {
        Timer1.setEnabled(true);
        m_hoverFrameWatch.rest();
    }
    if (changed || found)
        panel->update();
}

// Ends the hover once the pointer has left the row, including when it left the panel and no
// further move arrives there. An unavailable pointer position counts as having left.
void frmLinksEdit::hoverFrameTick()
{
    const auto pos = platform::services().pointer->position();
    if (pos && platform::pointInWindowRect(*pos, HoverFrameRect)) {
        m_hoverFrameWatch.rest();
        return;
    }
    QWidget* boxes[3] = {TitleBox, PathBox, DescriptionBox};
    setBoxBack(boxes[HoverFrameIndex], BoxBack);
    m_hoverFrameShown = false;
    Timer1.setEnabled(false);
    Picture3->update();
}

// Lets the user pick a file for the selected link's path. It does nothing without a selection or
// on a category header.
void frmLinksEdit::browseClick()
{
    const qint32 sel = m_model.validSelection();
    // The negative test must stay first, since a selection of -1 cast to size_t would index far
    // outside the list.
    if (sel < 0 || LinkListOps::isHeader(Global_LinkArray()[size_t(sel)]))
        return;
    FileOpenDialog::Request.lpstrFilter =
        FileOpenDialog::filterText({{QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")}});
    FileOpenDialog::Request.lpstrTitle = QStringLiteral("Open File");
    const FileOpenDialog::OpenFileResult result = FileOpenDialog::ShowOpen(this, true);
    if (result.Cancelled || result.FileNames.isEmpty())
        return;
    // The parts are joined without a separator, so Directory has to end with one. Only the first
    // chosen name is used.
    const QString path = result.Directory + result.FileNames.front();
    if (platform::isOrdinaryFile(path)) {
        // m_filling is off here, so the textChanged handler carries the path on to
        // m_model.Panel.path.
        PathBox->setPlainText(path);
        return;
    }
    platform::services().dialogs->msgBox(QStringLiteral("Can't open file: ") + path, platform::vbCritical);
}

// Handles events of the panel's child controls before they do. Returning true keeps an event from
// the control; moves and other keys go on to the base class.
bool frmLinksEdit::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // No line break can be typed into the boxes.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched != TitleBox)
            return true;
        break;
    }
    case QEvent::MouseMove: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && Picture3->isAncestorOf(w)) {
            // Converts the control's own coordinates to the panel's: (10, 5) in TitleBox, placed
            // at (38, 26), becomes (48, 31), which is inside frame 0.
            const QPoint p = w->mapTo(Picture3, static_cast<QMouseEvent*>(event)->position().toPoint());
            panelMove(p);
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // The boxes take no drop of their own: files are offered as a link, anything else is
        // refused.
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (e->mimeData()->hasUrls())
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        // The event is consumed whether or not dropFiles took it, so a box never inserts dropped
        // text itself.
        if (dropFiles(e->mimeData()))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
