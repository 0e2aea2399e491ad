#pragma once

#include "links/LinksOutline.h"
#include "platform/PointerWatch.h"
#include "platform/Timer.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <array>
#include <utility>
#include <vector>

class DrawnCheckBox;
class DrawnCheckGroup;
class LinksEditorHost;
class LinksEditorModel;
class QFrame;
class QLabel;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class wbButton;

// "'My Links' menu setup": the editor of the user's link list. The list is shown as an outline
// on the left (categories as bars, links indented under them) beside a property panel for the
// selected entry. Every edit works on Module1::Global_LinkArray in place through the editor's
// model (links/LinksEditorModel.h), which outlives the window; the menus change only on Save.
// One modeless instance: showEditor makes it or brings it forward; closing unloads it.
class frmLinksEdit : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto Caption = "'My Links' menu setup";
    static constexpr auto HelpPage = "lnk_LinksSetup.html";
    // The design's outer size, and the smallest outer size the window's own grips give.
    static constexpr int DesignWidth = 563;
    static constexpr int DesignHeight = 436;
    static constexpr int GripMinWidth = 467;
    static constexpr int GripMinHeight = 301;
    static constexpr quint32 BackColor = 0xF0F0F0;

    // Opens the editor ("config:links_edit"), or brings the open one forward.
    static frmLinksEdit* showEditor(LinksEditorHost& host);
    // The open editor, or nullptr.
    static frmLinksEdit* loaded();
    // Ends the editor without its closing steps (the program's end; tests).
    static void Unload();

    ~frmLinksEdit() override;

    // Redraws the outline from the list: every row unselected in look, the hover bar hidden.
    void Load_Global_LinksArray_To_List();
    // Moves entry i up (0) or down; the new index or -1000 (the list operation itself).
    qint32 MoveLink(qint32 i, qint32 direction);
    void SelectItem(qint32 index);
    void ClearProperties();
    void CommitProperties();
    void DrawHeaderGradient();
    void LayoutControls();
    void UpdateScrollRange();

    // The buttons' handlers.
    void addLinkClick();
    void addCategoryClick();
    void undoClick();
    void saveClick();
    void moveClick(int direction);
    void levelClick(bool inward);
    void deleteClick();
    void browseClick();
    // A drop onto the window or one of its parts; true when it was a drop of files.
    bool dropFiles(const QMimeData* mime);

    // Controls, named as the window's parts.
    wbButton* wbButton8 = nullptr;   // Add Link
    wbButton* wbButton11 = nullptr;  // Add Category
    wbButton* wbButton9 = nullptr;   // Undo last action
    wbButton* wbButton10 = nullptr;  // Save
    wbButton* wbButton1 = nullptr;   // "..."
    wbButton* wbButton3 = nullptr;   // Move up
    wbButton* wbButton4 = nullptr;   // Move down
    wbButton* wbButton7 = nullptr;   // Delete link
    wbButton* wbButton5 = nullptr;   // Move to previous category
    wbButton* wbButton6 = nullptr;   // Move to next category
    QPushButton* Command1 = nullptr; // "View List", never shown
    QFrame* Picture1 = nullptr;      // the list frame
    QWidget* Picture2 = nullptr;     // the outline
    QScrollBar* VScroll1 = nullptr;
    QWidget* Picture3 = nullptr; // the property panel
    QLineEdit* TitleBox = nullptr;
    QPlainTextEdit* PathBox = nullptr;
    QPlainTextEdit* DescriptionBox = nullptr;
    std::array<QLabel*, 4> PropLabel{};
    std::array<DrawnCheckBox*, 3> StartSizeBox{};

    // Window state.
    qint32 PressedCheckBox = -1;
    qint32 HoverFrameIndex = 0;
    QRect HoverFrameRect;
    QRect HoverRowRect;
    qint32 ResizeMode = 0;
    QRect GripRect;
    platform::Timer Timer1; // hover frame of the panel
    platform::Timer Timer3; // hover bar of the outline
    platform::Timer Timer4; // resize grip
    // While the pointer is followed over our windows, the three checks wait for its events.
    platform::PointerWatch m_hoverFrameWatch{Timer1};
    platform::PointerWatch m_hoverBarWatch{Timer3};
    platform::PointerWatch m_gripWatch{Timer4};

    // What the outline shows, for tests.
    const std::vector<LinksOutline::Row>& outlineRows() const { return m_rows; }
    // The hover bar's row, -1 while hidden.
    int hoverBarRow() const { return m_hoverShown ? m_hoverRow : -1; }
    bool hoverBarPressed() const { return m_hoverPressed; }
    // The caption row i shows now (the typed title while it is the selected row).
    QString rowCaption(int i) const;
    int selectedRow() const { return m_selectedRow; }
    // The shown hover frame of the panel, -1 none.
    int hoverFrame() const { return m_hoverFrameShown ? HoverFrameIndex : -1; }
    // The header band's grey of line i.
    const std::vector<int>& headerGreys() const { return m_greys; }
    int gradientLineEnd() const { return m_gradientEnd; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class OutlineView;
    class PanelView;
    friend class OutlineView;
    friend class PanelView;

    explicit frmLinksEdit(LinksEditorHost& host);
    // A white picture that tracks the pointer: the outline and the panel.
    static void makeCanvas(QWidget* w);
    void Form_Load();
    void buildHeader();
    void buildPanel();
    // The panel's boxes from the model, without touching a caption.
    void showPanel();
    // After an operation: the outline redrawn, the selected row marked, the panel shown.
    void refresh();
    void markSelectedRow(int row);
    void rebuildRows();
    // The row of entry `index`, or null.
    const LinksOutline::Row* rowOf(int index) const;
    // The strip of the outline that row r draws on (its hover bar, bar or rule, icon, caption).
    QRect rowBand(const LinksOutline::Row& r) const;
    // The rows [first, last) that may draw inside `area` of the outline.
    std::pair<size_t, size_t> rowsWithin(const QRect& area) const;
    // Repaints only the strip of row `index`.
    void updateRow(int index);
    // The caption box under `p` (the one in front), or an invalid rectangle.
    QRect captionBoxAt(const QPoint& p) const;

    // The outline's pointer handling, in the outline's pixels.
    void outlineMove(const QPoint& p);
    void outlinePress();
    void outlineRelease();
    void outlineClick();
    void hoverBarTick();
    // The panel's pointer handling, in the panel's pixels.
    void panelMove(const QPoint& p);
    void panelPress(const QPoint& p);
    void panelRelease(const QPoint& p);
    void hoverFrameTick();
    void startSizeChanged();
    void gripTick();
    void titleEdited(const QString& text);

    LinksEditorHost& m_host;
    LinksEditorModel& m_model;
    DrawnCheckGroup* m_boxes = nullptr;
    std::vector<LinksOutline::Row> m_rows;
    int m_captionHeight = 13;
    int m_selectedRow = -1;
    QString m_liveCaption;
    bool m_liveCaptionSet = false;
    int m_hoverRow = -1;
    bool m_hoverShown = false;
    bool m_hoverPressed = false;
    bool m_hoverFrameShown = false;
    bool m_filling = false;
    std::vector<int> m_greys;
    int m_gradientEnd = 564;
    // The grip drag: the pointer and the outer size when it started.
    QPoint m_gripStart;
    QSize m_gripStartSize;
};
