// The notes editor's controls, its opening and closing, and the routing of its controls' events.
#include "notes/gui/frmNotesEditor.h"

#include "notes/NotesEditing.h"
#include "notes/NotesModule.h"
#include "notes/gui/NotesEditorColors.h"
#include "notes/gui/NotesEditorHost.h"
#include "platform/Services.h"
#include "platform/gui/Colors.h"
#include "widgets/DesignFont.h"
#include "widgets/SharedWindow.h"
#include "widgets/WheelArrows.h"
#include "widgets/WindowHelpers.h"
#include "widgets/wbButton.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>
#include <functional>

namespace {

using notesgui::setBackColor;
using notesgui::setTextColor;

// The static is built on the first call, so no window holder exists until the editor is first
// asked for. Show, loaded, Unload and closeEvent all go through this one holder, which keeps them
// agreed on which window is the open one.
SharedWindow<frmNotesEditor>& shared()
{
    static SharedWindow<frmNotesEditor> window;
    return window;
}

using platform::colorFromRef;

constexpr quint32 kFormBack = 0xE0E0E0;
constexpr quint32 kPanelBack = 0x80000005; // the system's window colour
constexpr quint32 kHeaderFill = 0xFFFAFA;
constexpr quint32 kHeaderBorder = 0x808080;
// Blue is the high byte in these references, so 0x800000 is a dark blue; read as RRGGBB it would
// wrongly seem a dark red.
constexpr quint32 kHeadingColor = 0x800000;
constexpr quint32 kHintColor = 0x404040;
constexpr quint32 kRowText = 0x303030;
constexpr quint32 kNoteBack = 0xFFFAFA;

// Dynamic properties that tell the event filter which control of which row an event is for.
constexpr const char* kKind = "notesKind";
constexpr const char* kRow = "notesRow";
// Only the row controls carry a kind. Text2, its viewport and Text3 are told apart by pointer in
// eventFilter, which also tests the property with isValid() and so does not depend on the values
// starting at 1.
enum Kind { CategoryName = 1, DeleteMark, TitleBox, DateLabel };

// The format is set to plain text before the text goes in, because QLabel would otherwise guess
// it: a category the user named "<b>x</b>" has to show exactly those characters.
QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& place, quint32 color)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setGeometry(place);
    setTextColor(l, color);
    return l;
}

// Only the position of the rectangle matters. The 10 by 13 size is a placeholder that adjustSize()
// replaces, and that call comes last so that it measures the text in the underlined font.
QLabel* makeHeading(QWidget* parent, const QString& text, const QPoint& at)
{
    QLabel* l = makeLabel(parent, text, QRect(at, QSize(10, 13)), kHeadingColor);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->adjustSize();
    return l;
}

wbButton* makeButton(QWidget* parent, const QString& caption, const QRect& place, quint32 face)
{
    auto* b = new wbButton(parent);
    b->setGeometry(place);
    b->setCaption(caption);
    b->setBackColor(face);
    b->setForeColor(0x404040);
    b->setbordercolor(0xC0C0C0);
    b->setHLcolor(0xFFD0D0);
    b->HMouseover = true;
    b->setHBorderColor(0xFF8080);
    b->setHForeColor(0x000000);
    return b;
}

// The buttons' pictures and the category icon: a note sheet, an arrow, a question mark and a
// folder, drawn here.
QPixmap notePicture()
{
    return widgets::drawnPicture(11, 11, [](QPainter& p) {
        // The fill and the outline cover the same pixels although their sizes differ: a one pixel
        // pen makes drawRect reach one further than its width and height, so 8 by 10 at (1, 0)
        // outlines x 1 to 9 and y 0 to 10, just as the 9 by 11 fill does.
        p.fillRect(1, 0, 9, 11, colorFromRef(0xFFFFFF));
        p.setPen(colorFromRef(0x808080));
        p.drawRect(1, 0, 8, 10);
        p.setPen(colorFromRef(0x008000));
        p.drawLine(3, 5, 7, 5);
        p.drawLine(5, 3, 5, 7);
    });
}

QPixmap movePicture()
{
    return widgets::drawnPicture(11, 9, [](QPainter& p) {
        p.setPen(colorFromRef(0x800000));
        p.setBrush(colorFromRef(0x800000));
        p.drawRect(0, 3, 5, 2);
        const QPoint head[] = {{5, 0}, {10, 4}, {5, 8}};
        p.drawPolygon(head, 3);
    });
}

QPixmap helpPicture()
{
    return widgets::drawnPicture(13, 13, [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colorFromRef(0xFF8080));
        p.setPen(colorFromRef(0x800000));
        p.drawEllipse(0, 0, 12, 12);
        p.setPen(colorFromRef(0xFFFFFF));
        QFont f = widgets::designFont(QStringLiteral("Arial"), 7, true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
    });
}

QPixmap folderPicture()
{
    return widgets::drawnPicture(16, 16, [](QPainter& p) {
        p.setPen(colorFromRef(0x0080C0));
        p.setBrush(colorFromRef(0x80D0FF));
        p.drawRect(1, 4, 13, 9);
        p.drawRect(1, 2, 5, 2);
    });
}

} // namespace

// ---- Shape panel --------------------------------------------------------------------------------

NotesShapePanel::Shape* NotesShapePanel::addShape()
{
    // Each shape has its own allocation, so the pointer handed out stays good when m_owned grows.
    // noteRow() keeps it in Shape3 for as long as the panel lives; the panel owns the shape and
    // the caller must not delete it.
    m_owned.push_back(std::make_unique<Shape>());
    return m_owned.back().get();
}

void NotesShapePanel::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    const QRect exposed = event->rect();
    // A shape is its fill and a border of one pixel around it, drawn as four strips (the
    // quickest way for the raster painter).
    auto draw = [&p, &exposed](const Shape& s) {
        // Shapes outside the area being repainted are skipped, so a repaint of one row does not
        // redraw the rest. A change to a shape's fields shows only once the panel is asked to
        // repaint that area.
        if (!s.visible || !s.rect.intersects(exposed))
            return;
        const QRect& r = s.rect;
        if (s.filled)
            p.fillRect(r, colorFromRef(s.fill));
        const QColor border = colorFromRef(s.border);
        // The border lies inside the rectangle, since right() and bottom() of a QRect are its last
        // pixels: a shape at y 21 with height 20 has its lower strip at y 40.
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), border);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), border);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), border);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), border);
    };
    // The order is back to front: the panel's own shapes (the note rows), then the fixed shapes of
    // the form, then the lines. The frame and the header therefore stay on top of the rows.
    for (const std::unique_ptr<Shape>& s : m_owned)
        draw(*s);
    for (const Shape* s : shapes)
        draw(*s);
    for (const auto& [y, color] : lines) {
        p.setPen(colorFromRef(color));
        p.drawLine(0, y, width() - 1, y);
    }
}

// ---- Shared window ------------------------------------------------------------------------------

frmNotesEditor* frmNotesEditor::Show(NotesEditorHost& host)
{
    bool made = false;
    frmNotesEditor* w = shared().get([&host] { return new frmNotesEditor(host); }, &made);
    // Only a window made by this call is centred and loaded. One that was already open keeps its
    // place, its selection and its unsaved typing and is just brought to the front. Form_Load has
    // to come before showOnTop so that the window first appears with its lists filled.
    if (made) {
        widgets::centreOnScreen(w, w->size());
        w->Form_Load();
    }
    widgets::showOnTop(w);
    return w;
}

frmNotesEditor* frmNotesEditor::loaded()
{
    return shared().loaded();
}

void frmNotesEditor::Unload()
{
    shared().destroyNow();
}

// Builds the controls but reads no notes; Show calls Form_Load for that. The host is held by
// reference and must outlive the window. The font is set before createControls because the count
// width is measured with it, and the folder picture is made before any category row can ask for
// it.
frmNotesEditor::frmNotesEditor(NotesEditorHost& host)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_host(host)
{
    setWindowTitle(QLatin1String(Caption));
    setFont(widgets::designFont());
    setBackColor(this, kFormBack);
    m_categoryIcon = folderPicture();
    createControls();
    Timer1.setHandler([this] { Timer1_Timer(); });
    Timer2.setHandler([this] { Timer2_Timer(); });
}

frmNotesEditor::~frmNotesEditor() = default;

// The result is never below kCountWidth, so the extra room createControls derives from it is zero
// or more and the window never gets narrower than its design. The 2 added pixels keep the text off
// the label's edges.
int frmNotesEditor::countWidth(const QString& text) const
{
    return std::max(kCountWidth, fontMetrics().horizontalAdvance(text) + 2);
}

void frmNotesEditor::createControls()
{
    // The category panel is made wide enough for the largest count behind its name; what stands
    // right of it moves over by as much.
    m_roomRight = countWidth(QStringLiteral("(%1)").arg(MostNotesInACategory)) - kCountWidth;
    // Turns a design x on the form into the real one: with 6 pixels of extra room, right(185) is
    // 191. It is for direct children of the form only; what stands on Picture2 moves along with
    // its panel and must not be shifted again.
    const auto right = [this](int x) { return x + m_roomRight; };
    setFixedSize(ClientWidth + m_roomRight, ClientHeight);

    Picture1 = new NotesShapePanel(this);
    Picture1->setGeometry(4, 5, kCategoryPanelWidth + m_roomRight, 454);
    setBackColor(Picture1, kPanelBack);
    // The values are the rectangle, the border colour, the fill colour, whether it is filled and
    // whether it is visible. SelCategoryShape starts invisible, as no category is selected yet.
    Shape24_0 = {QRect(0, 0, 150, 21), kHeaderBorder, kHeaderFill, true, true};
    Shape5 = {QRect(0, 28, 149, 392), 0x98A59A, 0xE0F0F0, true, true};
    SelCategoryShape = {QRect(4, 0, 141, 17), 0xAF927C, 0xE0E0E0, true, false};
    // The list order is the paint order, so the selection bar has to follow Shape5 or its fill
    // would cover the bar. The panel holds pointers to the form's members, which lets the form
    // move or hide a shape by changing the member.
    Picture1->shapes = {&Shape24_0, &Shape5, &SelCategoryShape};
    Picture1->lines.emplace_back(21, 0xE0E0E0);
    Label29_0 = makeHeading(Picture1, QStringLiteral("Categories:"), QPoint(4, 4));
    wbButton5 = makeButton(Picture1, QStringLiteral("Add"), QRect(148, 0, 28, 21), 0xF3F3F3);
    wbButton5->setToolTipTextLabel(QStringLiteral("Click to add a new category"));
    connect(wbButton5, &wbButton::Click, this, &frmNotesEditor::wbButton5_Click);
    Text3 = new QLineEdit(Picture1);
    Text3->setGeometry(38, 32, 109, 19);
    Text3->hide();
    Text3->installEventFilter(this);
    Label5 = makeLabel(Picture1, QStringLiteral("Right click on a category to change its properties."),
                       QRect(4, 424, 169, 25), kHintColor);
    Label5->setWordWrap(true);

    Picture2 = new NotesShapePanel(this);
    Picture2->setGeometry(right(185), 5, 450, 377);
    setBackColor(Picture2, kPanelBack);
    Shape24_1 = {QRect(0, 0, 433, 20), kHeaderBorder, kHeaderFill, true, true};
    // Unfilled, because this frame is painted after the note rows: a fill would hide their
    // backgrounds in the date column.
    Shape2 = {QRect(304, 21, 129, 357), 0xDCB7B1, 0, false, true};
    Picture2->shapes = {&Shape2, &Shape24_1};
    Label29_1 = makeHeading(Picture2, QStringLiteral("Note:"), QPoint(4, 3));
    Label29_2 = makeHeading(Picture2, QStringLiteral("Created on:"), QPoint(312, 3));
    VScroll1 = new QScrollBar(Qt::Vertical, Picture2);
    widgets::keepPlainColours(VScroll1);
    VScroll1->setGeometry(433, 0, 17, 377);
    VScroll1->setMinimum(0);
    VScroll1->setPageStep(5);
    VScroll1->setSingleStep(1);
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmNotesEditor::VScroll1_Change);
    // The wheel over the list, its header and the controls on its rows is the scroll bar's, which
    // stores the open note before it moves the list.
    new WheelArrows(Picture2, VScroll1);

    Text2 = new QPlainTextEdit(this);
    Text2->setGeometry(right(185), 389, 305, 49);
    Text2->setFrameShape(QFrame::NoFrame);
    // Tab moves on to the next control instead of putting a tab character into the note.
    Text2->setTabChangesFocus(true);
    setBackColor(Text2, kNoteBack);
    // Both filters are needed: a QPlainTextEdit gets focus and key events itself, while the mouse
    // events go to its viewport. eventFilter joins the two through m_text2ClickFocus.
    Text2->installEventFilter(this);
    Text2->viewport()->installEventFilter(this);
    // textChanged is emitted for text set by the program as well as for typing, so limitNoteText
    // also runs when a note is put into the box.
    connect(Text2, &QPlainTextEdit::textChanged, this, &frmNotesEditor::limitNoteText);
    Label3 = makeLabel(this, QString(), QRect(right(496), 392, 129, 13), 0x000000);
    Label4 = makeLabel(this, QString(), QRect(right(548), 408, 73, 13), 0x000000);

    // The leading spaces of this caption keep the text clear of the picture drawn at the left; the
    // Move and Help buttons do the same.
    wbButton1 =
        makeButton(this, QStringLiteral("    Add new note"), QRect(right(188), 443, 92, 17), 0xFFFAFA);
    wbButton1->setPicture(notePicture());
    wbButton1->setImageLEFT(4);
    wbButton1->setImageTOP(3);
    connect(wbButton1, &wbButton::Click, this, &frmNotesEditor::wbButton1_Click);
    wbButton2 =
        makeButton(this, QStringLiteral("Delete selected note"), QRect(right(288), 443, 124, 17), 0xFFFAFA);
    connect(wbButton2, &wbButton::Click, this, &frmNotesEditor::wbButton2_Click);
    wbButton3 =
        makeButton(this, QStringLiteral("   Move to Category"), QRect(right(424), 443, 116, 17), 0xFFFAFA);
    wbButton3->setPicture(movePicture());
    wbButton3->setImageLEFT(4);
    wbButton3->setImageTOP(4);
    connect(wbButton3, &wbButton::Click, this, &frmNotesEditor::wbButton3_Click);
    wbButton14 = makeButton(this, QStringLiteral("   Help"), QRect(right(576), 433, 58, 25), 0xFFFAFA);
    wbButton14->setToolTipTextLabel(QStringLiteral("Help"));
    wbButton14->setPicture(helpPicture());
    wbButton14->setImageLEFT(5);
    wbButton14->setImageTOP(6);
    connect(wbButton14, &wbButton::Click, this, &frmNotesEditor::wbButton14_Click);
}

// Gives row `i`, first making every row up to it that does not exist yet: with one row present,
// asking for row 3 makes rows 1, 2 and 3. New rows are hidden and empty, and this function never
// removes any. `i` must not be negative. The widgets belong to Picture1; a row only points to
// them.
frmNotesEditor::CategoryRow& frmNotesEditor::categoryRow(int i)
{
    while (int(categoryRows.size()) <= i) {
        const int n = int(categoryRows.size());
        CategoryRow row;
        // Rows are 20 pixels apart: row 2 has its name at y 72 and its 16 pixel icon at y 70,
        // which centres the icon roughly on the line of text.
        row.Label1 = makeLabel(Picture1, QString(), QRect(40, 32 + 20 * n, 108, 13), NameColor);
        // Without tracking a label gets move events only while a button is down, and
        // Label1_MouseMove would miss plain hovering.
        row.Label1->setMouseTracking(true);
        row.Label1->setProperty(kKind, CategoryName);
        row.Label1->setProperty(kRow, n);
        row.Label1->installEventFilter(this);
        row.CatImg = new QLabel(Picture1);
        row.CatImg->setGeometry(8, 30 + 20 * n, 16, 16);
        row.CatImg->setPixmap(m_categoryIcon);
        row.Label6 =
            makeLabel(Picture1, QString(), QRect(kCountLeft, 32 + 20 * n, kCountWidth, 17), kHintColor);
        row.Label6->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // A child that is not hidden explicitly would appear together with the window. Form_Load
        // also relies on isHidden() of Label1 to tell a row in use from a spare one.
        row.Label1->hide();
        row.CatImg->hide();
        row.Label6->hide();
        categoryRows.push_back(row);
    }
    return categoryRows[size_t(i)];
}

// Works as categoryRow() does: rows are added up to `r`, hidden, and stay for later use. The
// widgets are children of Picture2, which also owns the background shape. `r` must not be
// negative.
frmNotesEditor::NoteRow& frmNotesEditor::noteRow(int r)
{
    while (int(noteRows.size()) <= r) {
        const int n = int(noteRows.size());
        NoteRow row;
        row.Shape3 = Picture2->addShape();
        // Rows are 19 pixels apart but 20 high, so neighbours share a border line: row 0 covers y
        // 21 to 40 and row 1 starts at y 40. rowsThatFit() counts with the same 19 and 21, so a
        // change here has to be made there too.
        row.Shape3->rect = QRect(0, 21 + 19 * n, 433, 20);
        row.Shape3->filled = true;
        row.Shape3->visible = false;
        row.Text1 = new QLineEdit(Picture2);
        row.Text1->setGeometry(4, 23 + 19 * n, 297, kTitleHeight);
        row.Text1->setFrame(false);
        row.Text1->setTextMargins(0, 0, 0, 0);
        setTextColor(row.Text1, kRowText);
        row.Text1->setProperty(kKind, TitleBox);
        row.Text1->setProperty(kRow, n);
        row.Text1->installEventFilter(this);
        // The date stands on the line of the title: a title box centres its line in its height
        // (rounding down), the date label starts its text that far below its top.
        const int textTop = std::max(0, (kTitleHeight - fontMetrics().height() + 1) / 2);
        // The label is as high as its top margin plus one line of text, and at least 13: a margin
        // of 2 and a font 15 high give 17. A fixed height would cut off the date in a larger font.
        row.Label2 =
            makeLabel(Picture2, QString(),
                      QRect(325, 23 + 19 * n, 80, std::max(13, textTop + fontMetrics().height())), kRowText);
        row.Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        row.Label2->setContentsMargins(0, textTop, 0, 0);
        row.Label2->setProperty(kKind, DateLabel);
        row.Label2->setProperty(kRow, n);
        row.Label2->installEventFilter(this);
        row.Label7 = makeLabel(Picture2, QStringLiteral("x"), QRect(412, 23 + 19 * n, 17, 15), MarkText);
        row.Label7->setAlignment(Qt::AlignCenter);
        row.Label7->setFrameShape(QFrame::Box);
        row.Label7->setLineWidth(1);
        row.Label7->setToolTip(QStringLiteral("Delete note"));
        row.Label7->setMouseTracking(true);
        row.Label7->setProperty(kKind, DeleteMark);
        row.Label7->setProperty(kRow, n);
        row.Label7->installEventFilter(this);
        setBackColor(row.Label7, MarkBack);
        row.Text1->hide();
        row.Label2->hide();
        row.Label7->hide();
        noteRows.push_back(row);
    }
    return noteRows[size_t(r)];
}

// ---- Opening and closing ------------------------------------------------------------------------

void frmNotesEditor::Form_Load()
{
    // The state is put back before the lists are filled, so that nothing below works with a row or
    // category of an earlier load. -1 stands for no selection.
    SelectedCategory = -1;
    SelectedNoteRow = -1;
    CategoryMouseButton = 0;
    HoverCategory = 0;
    MenuCategory = 0;
    DeleteHoverRect = QRect();
    ListFirstRow = 0;
    Timer2Tag = -1;

    UpdateCategoryList();
    ClearNoteView();
    // No note can have the category -10, since NoteCategory is unsigned, so this leaves the list
    // empty until a category is selected.
    UpdateNotesList(NotesEditing::NoCategory, 0, -1);
    // The remembered category may be -1 or may no longer exist, hence the range check and the test
    // for a shown row. The test uses isHidden() because Show loads the window before showing it:
    // isVisible() would still be false for every label and nothing would be reselected.
    const int last = NotesModule::LastNoteCategory;
    if (last >= 0 && last < int(categoryRows.size()) && !categoryRows[size_t(last)].Label1->isHidden())
        selectCategory(last);
    m_host.updateHelpTopic(QLatin1String(HelpPage));
}

void frmNotesEditor::Form_QueryUnload()
{
    SaveNote(SelectedNoteRow);
    // The next window's Form_Load selects this category again; -1 makes it open with none
    // selected. Category indexes end at 17, so the cast loses nothing.
    NotesModule::LastNoteCategory = qint16(SelectedCategory);
}

// Stores the edit while the window stays open. Unlike Form_QueryUnload it leaves LastNoteCategory
// alone.
void frmNotesEditor::storeOpenNote()
{
    SaveNote(SelectedNoteRow);
}

void frmNotesEditor::closeEvent(QCloseEvent* event)
{
    // The open note is stored first, while its boxes still hold the text. The timers are stopped
    // before the window is given up, so that no tick works on a closing editor.
    Form_QueryUnload();
    event->accept();
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    // The holder is asked to let go only of the window it still has; if it holds none or another
    // one, that is left as it is.
    if (shared().loaded() == this)
        shared().unload();
}

void frmNotesEditor::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setBrush(Qt::NoBrush);
    p.setPen(colorFromRef(0x808080));
    // The size is reduced by one because drawRect with a one pixel pen covers one pixel more than
    // it is given. The second frame, 452 by 379 at (184, 4), thus ends up exactly one pixel
    // outside Picture2, which is 450 by 377 at (185, 5). The panels are child widgets and paint
    // over the inside.
    p.drawRect(QRect(3, 4, 178 + m_roomRight, 456).adjusted(0, 0, -1, -1)); // Shape1
    p.setPen(colorFromRef(0xC0C0C0));
    p.drawRect(QRect(184 + m_roomRight, 4, 452, 379).adjusted(0, 0, -1, -1)); // Shape6
    p.setBrush(colorFromRef(0xFFFFFF));
    p.setPen(colorFromRef(0x808080));
    p.drawRect(QRect(184 + m_roomRight, 388, 453, 73).adjusted(0, 0, -1, -1)); // Shape4
}

// ---- Event routing ------------------------------------------------------------------------------

// The click that gives the note text box the focus leaves the placeholder selected whole: the
// box would put the cursor where the button went down (or, pressed on the selected text, where
// it came up) and undo the selection. Such a click only focuses the box.
bool frmNotesEditor::text2ViewportEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool placeholder = Text2->toPlainText() == QLatin1String(NotesEditing::NewNoteText);
    // A double click counts as a press because Qt sends it in place of the second press. When the
    // focus arrived before the press, the placeholder is selected here and the rest of the click
    // is withheld from the box.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        if (m_text2ClickFocus && placeholder) {
            Text2_GotFocus();
            m_text2SwallowClick = true;
            return true;
        }
        // An ordinary press in a box that already has the focus, or in one with other text, goes
        // through and places the cursor.
        m_text2SwallowClick = false;
    } else if (type == QEvent::MouseMove) {
        // Moves of a withheld click are withheld too; otherwise a slight drag would replace the
        // selection.
        return m_text2SwallowClick;
    } else if (type == QEvent::MouseButtonRelease) {
        // Copied before the flag is cleared, as the return value must still say whether this
        // release belongs to a withheld press.
        const bool swallow = m_text2SwallowClick;
        m_text2SwallowClick = false;
        if (m_text2ClickFocus) {
            // The box took the focus after the button went down: select after the click too.
            m_text2ClickFocus = false;
            Text2_GotFocus();
        }
        return swallow;
    }
    return false;
}

// Returning true keeps an event from its control; false lets the control handle it as well. Text3,
// Text2 and the viewport are handled first by pointer, then the row controls by their kind and row
// properties.
bool frmNotesEditor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == Text3) {
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                Text3_Escape();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Text3_Store();
                return true;
            }
        } else if (type == QEvent::FocusOut) {
            // Leaving the box stores the name just as Enter does. Hiding a box that has the focus
            // also sends FocusOut, so if Text3_Escape or Text3_Store hides it, this call comes on
            // top of theirs.
            Text3_Store();
        }
        return false;
    }
    if (watched == Text2) {
        if (type == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A click into the box of an inactive window may focus it by the window's activation.
            m_text2ClickFocus = reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason;
            Text2_GotFocus();
        } else if (type == QEvent::FocusOut || type == QEvent::KeyPress) {
            // Typing or leaving ends the focusing click, so a later press is not mistaken for part
            // of it. Focus gained by Tab never sets the flag.
            m_text2ClickFocus = false;
        }
        return false;
    }
    // Text2 must exist by now. Text3 gets its filter earlier in createControls, but its events
    // have returned above, and the rows are made only after the constructor.
    if (watched == Text2->viewport())
        return text2ViewportEvent(event);
    // The row controls act on pointer and focus events only.
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::FocusIn)
        return QWidget::eventFilter(watched, event);
    const QVariant kind = watched->property(kKind);
    if (!kind.isValid())
        return QWidget::eventFilter(watched, event);
    const int row = watched->property(kRow).toInt();
    auto* widget = static_cast<QWidget*>(watched);
    switch (kind.toInt()) {
    case CategoryName:
        if (type == QEvent::MouseMove) {
            Label1_MouseMove(row);
        } else if (type == QEvent::MouseButtonPress) {
            return true;
        } else if (type == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            // The button is passed as 1 left, 2 right or 4 middle, with anything else counted as
            // 1. This call comes before Label1_Click, which is given no button although it runs
            // for all of them.
            Label1_MouseUp(row, me->button() == Qt::RightButton    ? 2
                                : me->button() == Qt::MiddleButton ? 4
                                                                   : 1);
            if (widget->rect().contains(me->position().toPoint()))
                Label1_Click(row);
            return true;
        }
        break;
    case DeleteMark:
        if (type == QEvent::MouseMove) {
            Label7_MouseMove(row, static_cast<QMouseEvent*>(event)->position().toPoint());
        } else if (type == QEvent::MouseButtonPress) {
            Label7_MouseDown(row);
            return true;
        } else if (type == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            // Runs wherever the button comes up, to match the Label7_MouseDown of the press. The
            // click needs the left button released over the mark, so dragging off it before
            // letting go deletes nothing.
            Label7_MouseUp(row);
            if (me->button() == Qt::LeftButton && widget->rect().contains(me->position().toPoint()))
                Label7_Click(row);
            return true;
        }
        break;
    case TitleBox:
        // Focus covers Tab and the first click; the release covers a click in a box that already
        // has the focus. Rows without a note, hidden boxes and focus changes while m_rebuilding is
        // set select nothing. The event still goes on to the box, which places its cursor.
        if (type == QEvent::FocusIn || type == QEvent::MouseButtonRelease) {
            if (!m_rebuilding && row < int(noteRows.size()) && noteRows[size_t(row)].slot >= 0 &&
                !noteRows[size_t(row)].Text1->isHidden())
                SelectNote(row);
        }
        break;
    case DateLabel:
        // Any button selects the note, and the release is not checked for being over the label.
        if (type == QEvent::MouseButtonRelease && row < int(noteRows.size()) &&
            noteRows[size_t(row)].slot >= 0)
            SelectNote(row);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
