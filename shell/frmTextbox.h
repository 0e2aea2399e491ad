#pragma once

#include "shell/KeptPlace.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QtGlobal>

class QPlainTextEdit;
class frmTextbox;

namespace widgets {
class PlaceWhenFramed;
}

// The text box's editor, made on its first use: the first show of the window, or a caller that
// reaches for it. A window that stays hidden does not pay for an editor.
class TextboxEditor
{
public:
    explicit TextboxEditor(frmTextbox& owner) : m_owner(owner) {}
    TextboxEditor(const TextboxEditor&) = delete;
    TextboxEditor& operator=(const TextboxEditor&) = delete;

    QPlainTextEdit* get() const;
    QPlainTextEdit* operator->() const { return get(); }
    operator QPlainTextEdit*() const { return get(); }
    // True once the editor exists.
    bool created() const { return m_edit != nullptr; }

private:
    frmTextbox& m_owner;
    mutable QPlainTextEdit* m_edit = nullptr; // a child of m_owner once made
};

// "Textbox": a small note pad that stays above the other windows, one multi-line text box in a
// sizable tool window. It is loaded hidden at start-up and lives until the program ends; its close
// box only hides it, so its text stays for the rest of the run. Its place is stored in the
// settings, its text is not: every run starts with initialText.
class frmTextbox : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* Caption = "Textbox";
    // The inner size at design, in pixels.
    static constexpr int DesignClientWidth = 250;
    static constexpr int DesignClientHeight = 97;
    // The contents follow the window's size only while both inner sides are larger than this.
    static constexpr int SmallestLaidOut = 70;
    // The first click selects this many characters from the start (the whole initial text).
    static constexpr int FirstClickSelection = 100;
    // Shape1's border colour, 0xBBGGRR.
    static constexpr quint32 Shape1Color = 0x808080;

    // The text of every new run, one "\n" per line break.
    static QString initialText();

    // The one window, loaded hidden on first use.
    static frmTextbox& instance();
    // The window when loaded, else nullptr.
    static frmTextbox* loaded();
    // Ends the window (the program's end; tests). Its text is gone with it.
    static void Unload();

    // The toolbar's "Open Textbox" button: hides the window when it is visible, else shows it.
    static void toggleVisible();

    // Start-up: places the window's outer top-left corner at Global_Config_Textbox_Left/_Top.
    void placeFromSettings();
    // Exit: the window's outer top-left corner in pixels, for Settings::Save_Configuration; the
    // stored place when the window is not loaded.
    static QPoint settingsTopLeft();
    // The outer width in pixels, which start-up reads for the default left edge.
    int outerWidth() const;

    TextboxEditor Text1{*this};
    // The frame drawn around Text1.
    QRect Shape1;
    // 0 until the first click on Text1 has selected the initial text, then 1 for the run.
    qint32 FirstClickDone = 0;

    // Resize event: Shape1 takes the inner size and Text1 the inner size less 2, but only when
    // both inner sides are larger than SmallestLaidOut; a smaller window keeps the old layout.
    void Form_Resize();
    // Click on Text1 (after the button's release): the first one of the run selects the first
    // FirstClickSelection characters, so typing replaces the initial text; later clicks only
    // place the caret, as usual.
    void Text1_Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class TextboxEditor;

    frmTextbox();
    // Makes the editor inside Shape1, with the initial text (TextboxEditor::get).
    QPlainTextEdit* createText1();
    // Once the window manager has framed the window, a frame that its place (worked out before
    // the frame was known) puts past the screen's right edge is brought back inside.
    void fitFrameOnScreen();
    bool m_frameFitted = false;
    // The outer corner the window was shown at. While the window manager frames it, Qt may for
    // a moment report the corner inside the new frame instead; the fit works from this one.
    QPoint m_shownAt;
    widgets::PlaceWhenFramed* m_framePlacer = nullptr;
    // Its outer place as its move events tell it, one of the places the settings keep: each move
    // is a change for the writes after a change (which read settingsTopLeft).
    KeptPlace m_keptPlace;
};
