#pragma once

#include "platform/Timer.h"

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <limits>
#include <memory>
#include <utility>
#include <vector>

class NotesEditorHost;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollBar;
class wbButton;

// A surface that draws rectangles under its child controls (the window's shape controls).
class NotesShapePanel : public QWidget
{
public:
    struct Shape
    {
        QRect rect;
        quint32 border = 0;
        quint32 fill = 0;
        bool filled = false;
        bool visible = true;
    };
    explicit NotesShapePanel(QWidget* parent) : QWidget(parent) {}
    // A shape of the panel's own, drawn under `shapes` in the order they were added.
    Shape* addShape();
    // Drawn after the panel's own shapes, in this order, each over the ones before.
    std::vector<Shape*> shapes;
    // Lines across the panel: y and colour.
    std::vector<std::pair<int, quint32>> lines;

private:
    std::vector<std::unique_ptr<Shape>> m_owned;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// "Notes": the notes archive. The categories with their counts on the left, the notes of the
// selected category newest first on pages of 18 rows on the right (each title edited in its
// row), and the open note's text with its last-change stamp below. Every change is made in the
// notes tables at once (through NotesModule::archive, which counts it; what only looks at them uses
// readArchive); the file is written about two seconds after a change, from a copy of the tables,
// and at exit. One shared window (Show), destroyed when it
// closes; the next opening builds everything again from the tables.
//
// Its files: frmNotesEditor.cpp (controls, opening, closing), frmNotesEditor_Lists.cpp (the
// lists, selecting and storing a note, hover), frmNotesEditor_Operations.cpp (adding, deleting
// and moving notes, the category operations, help).
class frmNotesEditor : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* Caption = "Notes";
    static constexpr const char* HelpPage = "notes_Notes_Archive_Editor.html";
    // The client size in pixels (9585 by 6945 twips) with counts of up to two digits; the
    // window is wider by the room its category counts take beyond that.
    static constexpr int ClientWidth = 639;
    static constexpr int ClientHeight = 463;
    static constexpr int NoteTextMaxLength = 500;
    // The largest count a category can show: every note the table can hold, as the notes file
    // keeps the table's last index in 32 bits. The category panel is made wide enough for it.
    static constexpr qint64 MostNotesInACategory = qint64(std::numeric_limits<qint32>::max()) + 1;

    // Shows the editor, loading it first when it is closed (it then opens on the category it
    // was closed on), and makes it the active window. `host` must outlive the window.
    static frmNotesEditor* Show(NotesEditorHost& host);
    // The loaded editor, or nullptr.
    static frmNotesEditor* loaded();
    // Destroys the editor at once without its closing steps (tests).
    static void Unload();
    ~frmNotesEditor() override;

    // Stores the open note's edits (the program's exit does this before the notes file is
    // written).
    void storeOpenNote();

    // ---- Window state ---------------------------------------------------------------------------
    qint32 SelectedCategory = -1;
    qint32 SelectedNoteRow = -1;
    qint32 CategoryMouseButton = 0;
    qint32 HoverCategory = 0;
    qint32 MenuCategory = 0;
    QRect DeleteHoverRect; // screen pixels; far edges count as inside
    qint32 ListFirstRow = 0;

    // ---- Controls -------------------------------------------------------------------------------
    NotesShapePanel* Picture1 = nullptr; // category panel
    NotesShapePanel* Picture2 = nullptr; // note list panel
    NotesShapePanel::Shape Shape24_0, Shape24_1, Shape5, SelCategoryShape, Shape2;
    QLabel* Label29_0 = nullptr; // "Categories:"
    QLabel* Label29_1 = nullptr; // "Note:"
    QLabel* Label29_2 = nullptr; // "Created on:"
    QLabel* Label5 = nullptr;    // the right-click hint
    QLineEdit* Text3 = nullptr;  // the rename box
    QScrollBar* VScroll1 = nullptr;
    QPlainTextEdit* Text2 = nullptr; // the open note's text
    QLabel* Label3 = nullptr;        // "Last Modified:..."
    QLabel* Label4 = nullptr;        // "At: ..."
    wbButton* wbButton1 = nullptr;   // add a note
    wbButton* wbButton2 = nullptr;   // "Delete selected note"
    wbButton* wbButton3 = nullptr;   // "Move to Category"
    wbButton* wbButton5 = nullptr;   // add a category
    wbButton* wbButton14 = nullptr;  // help

    struct CategoryRow
    {
        QLabel* Label1 = nullptr; // name
        QLabel* CatImg = nullptr; // icon
        QLabel* Label6 = nullptr; // count
    };
    std::vector<CategoryRow> categoryRows;

    struct NoteRow
    {
        QLineEdit* Text1 = nullptr; // title
        QLabel* Label2 = nullptr;   // created date
        QLabel* Label7 = nullptr;   // delete mark "x"
        NotesShapePanel::Shape* Shape3 = nullptr;
        qint32 slot = -1; // the Notes slot shown, -1 for a row that never showed one
        quint32 bandColor = 0;
        quint32 titleFill = 0xFFFFFFFF; // the title box's background now; none set yet
        bool markPressed = false;
    };
    std::vector<NoteRow> noteRows;

    platform::Timer Timer1{500, true};  // end of the category hover
    platform::Timer Timer2{100, false}; // end of the delete-mark hover
    qint32 Timer2Tag = -1;              // row of the delete mark under hover

    // ---- Procedures (frmNotesEditor_Lists.cpp) --------------------------------------------------
    void UpdateCategoryList();
    void UpdateCategoryCount(int Index);
    void UpdateNotesList(int Category, int FirstRow, qint32 SelectIndex);
    void SelectNote(int Row);
    void ClearNoteView();
    void SaveNote(int Row);
    void selectCategory(int Index);

    // ---- Events ---------------------------------------------------------------------------------
    void Label1_MouseUp(int Index, int Button);
    void Label1_Click(int Index);
    void Label1_MouseMove(int Index);
    void Label7_MouseMove(int Index, const QPoint& offset);
    void Label7_MouseDown(int Index);
    void Label7_MouseUp(int Index);
    void Timer1_Timer();
    void Timer2_Timer();
    void VScroll1_Change(int value);

    // ---- Operations (frmNotesEditor_Operations.cpp) ---------------------------------------------
    void wbButton1_Click(); // add a note
    void Text2_GotFocus();
    void Label7_Click(int Index); // delete the row's note
    void wbButton2_Click();       // delete the open note
    void wbButton3_Click();       // the move menu
    void Mnu_MoveToCategory_Click(int Index);
    void wbButton5_Click(); // add a category
    void categoryMenu(int Index);
    void Mnu_CatProperties_Rename_Click();
    void Mnu_CatProperties_Delete_Click();
    // The rename box: Esc cancels, Enter and the loss of the focus store.
    void Text3_Escape();
    void Text3_Store();
    void wbButton14_Click();

    // The colours of the lists (0xBBGGRR).
    static constexpr quint32 NameColor = 0x000000;
    static constexpr quint32 NameHoverColor = 0xC00000;
    static constexpr quint32 SelectedNoteColor = 0xC4F7FF;
    static constexpr quint32 EvenBorder = 0xE0E0E0, EvenFill = 0xFFFFFF;
    static constexpr quint32 OddBorder = 0xDFD2D0, OddFill = 0xF3F3F3;
    static constexpr quint32 MarkBack = 0xE0E0E0, MarkPressed = 0xFFFFFF;
    static constexpr quint32 MarkText = 0x000000, MarkHoverText = 0xFF0000;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmNotesEditor(NotesEditorHost& host);

    void createControls();
    void Form_Load();
    void Form_QueryUnload();
    CategoryRow& categoryRow(int i);
    NoteRow& noteRow(int r);
    // Shows list positions FirstRow... of the sorted order (m_order); see UpdateNotesList.
    void showNotesPage(int FirstRow, qint32 SelectIndex);
    // Row r shows the note in `slot` at list position `position`; only what differs from what the
    // row shows is set.
    void bindNoteRow(int r, qint32 slot, int position);
    // The sorted order is that of Category and every note in it is still in use there.
    bool orderHolds(int Category) const;
    void setBand(NoteRow& row, quint32 border, quint32 fill, bool visible);
    // The width of a category count control showing `text`: the designed width or the text's.
    int countWidth(const QString& text) const;
    static constexpr int kCategoryPanelWidth = 176;
    static constexpr int kCountLeft = 152, kCountWidth = 20, kCountHeight = 17;
    static constexpr int kTitleHeight = 15;
    void setNameLook(int Index, bool hover);
    void setRowFill(int Row, quint32 fill);
    void setMarkLook(int Row, bool hover);
    // Moves the focus off the title boxes while they are rebuilt.
    void parkFocus();
    bool text2ViewportEvent(QEvent* event);
    int rowOfTitle(QObject* o) const;
    int rowOfMark(QObject* o) const;
    int categoryOfLabel(QObject* o) const;
    // The note text box's text as it should be stored.
    QString noteTextToStore(const QString& stored) const;
    QString titleToStore(int Row, const QString& stored) const;
    void limitNoteText();

    NotesEditorHost& m_host;
    // The slots of the listed category in list order, sorted when a category is listed.
    std::vector<qint32> m_order;
    static constexpr int kNoOrder = -1000; // no category's order is held
    int m_orderCategory = kNoOrder;
    // While the lists are rebuilt, focus changes select nothing.
    bool m_rebuilding = false;
    // The texts the note view and the open row showed when the note was opened.
    QString m_shownText;
    QString m_shownTitle;
    QString m_lastNoteText;
    bool m_limiting = false;
    // The note text box took the focus by a click not yet ended; the click's button events are
    // kept from the box.
    bool m_text2ClickFocus = false;
    bool m_text2SwallowClick = false;
    int m_roomRight = 0; // the category panel's width beyond its designed one
    QPixmap m_categoryIcon;
};
