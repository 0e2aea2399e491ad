#pragma once

#include "links/LinksMenuProtocol.h"
#include "links/LinksMenuView.h"
#include "widgets/TransparencyClass.h"

#include <QWidget>

class LinksHost;

// "LinksMenu V2": one popup window of the "My Links" cascade, showing one node of the link tree.
// Borderless, above all other windows, not in the taskbar, and taking the keyboard only when the
// program asks (takeKeyboard). Its rules are in LinksMenuProtocol; this window draws them (strip,
// headers, rows, markers, highlight bar, frame), hands pointer moves, clicks, Escape and the
// keyboard's going to another program to them, and shows the rows' descriptions as tooltips. Child windows
// are made hidden, as Qt children of their parent window.
class LinksMenuV2 : public QWidget, public LinksMenuView, public FadeWorkForm
{
    Q_OBJECT
public:
    // The caption every window is made with; a child window's protocol Caption is its category.
    static constexpr const char* DesignCaption = "LinksMenu V2";

    explicit LinksMenuV2(LinksHost& host, QWidget* parent = nullptr);
    ~LinksMenuV2() override;

    LinksMenuProtocol& protocol() { return m_protocol; }
    // The window of a menu's rules, or null when `menu` is null.
    static LinksMenuV2* windowOf(LinksMenuProtocol* menu);

    // Takes the keyboard, as every window the user opens does: the top window opened by the user's
    // click, so that no key typed while the menus are open reaches another program. Shown first.
    // Its child windows never take it; the keys typed in the cascade come here.
    void takeKeyboard();

    // FadeWorkForm: the end of a fade-out.
    void HideForm() override { m_protocol.HideForm(); }

    // LinksMenuView
    int captionWidth(const QString& text) const override;
    void resizeWindow(int width, int height) override;
    void moveWindow(int left, int top) override;
    QRect windowGeometry() const override;
    void showWindow() override;
    void hideWindow() override;
    bool isWindowVisible() const override;
    void raiseWindow() override;
    void highlightChanged() override;
    void fadeIn() override;
    void fadeOut() override;
    void endFade() override;
    LinksMenuProtocol* createChildMenu() override;
    void unloadWindow() override;

    // The rectangles of the two header captions, which take no clicks, and of a row's caption.
    QRect linksCaptionRect() const;
    QRect categoriesCaptionRect() const;
    QRect captionRect(int row) const;
    QRect markerRect(int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool overHeaderCaption(const QPoint& p) const;
    bool overMarker(const QPoint& p) const;
    // The highlight bar as the protocol has it now; invalid while hidden.
    QRect highlightRect() const;

    LinksHost& m_host;
    LinksMenuProtocol m_protocol;
    // The bar as last painted or asked to be: what a move of the bar must repaint.
    QRect m_barShown;
};
