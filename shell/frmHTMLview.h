#pragma once

#include "platform/Timer.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

class QCheckBox;
namespace widgets {
class PlaceWhenFramed;
}

// The browser of the help viewer: shows the program's own HTML pages from the help folder.
// A page that is missing shows a short "page not found" text instead of an empty view.
class HelpBrowser : public QTextBrowser
{
public:
    explicit HelpBrowser(QWidget* parent);

    // The text shown for a help page that does not exist, as HTML (the name escaped).
    static QString notFoundPage(const QString& fileName);

    QVariant loadResource(int type, const QUrl& name) override;
};

// "Help": the help viewer, a small window around a browser, placed below the toolbar and,
// for a short while after it opens, following it. One shared window: loaded hidden by the first
// caller that needs it, shown when a page has loaded while ShowFormWhenCompleted is set, and
// ended (not hidden) by its close box.
//
// A caller opens it on a page in this order: ShowFormWhenCompleted = true on instance(), then
// SetHelpPos(), then SetHTMLFile(Module1::helpPagePath(page)); Module1::showHelpPage does this.
class frmHTMLview : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* Caption = "Help";
    static constexpr const char* CheckCaption = "Auto Update topic";
    // The outer size at design, in pixels (4395 by 6555 twips).
    static constexpr int DesignWidth = 293;
    static constexpr int DesignHeight = 437;
    // The strip below the browser that holds Check1, and the gap between viewer and toolbar.
    static constexpr int BottomStrip = 20;
    static constexpr int ToolbarGap = 10;
    // Wide enough for "Auto Update topic" in our font; it keeps its margin to the right edge.
    static constexpr int CheckWidth = 113;
    static constexpr int CheckHeight = 13;
    static constexpr int FollowInterval = 500;

    // The loaded viewer, loading it hidden when it is not.
    static frmHTMLview& instance();
    // The viewer when loaded, else nullptr; never loads it.
    static frmHTMLview* loaded();
    // Ends the viewer as its close box does (tests).
    static void Unload();

    ~frmHTMLview() override;

    // Set whenever a page has finished loading; never cleared.
    bool Completed = false;
    // When set, the next page that finishes loading shows the window, and this is cleared.
    bool ShowFormWhenCompleted = false;

    // Loads the page at the local path `File` (any characters, "#" and spaces included). Does not
    // show the window. The page loads before this returns.
    void SetHTMLFile(const QString& File);
    // Starts the follow timer again.
    void EnableTimer();
    // Places the viewer by the toolbar (placeBy) and remembers where the toolbar stood. Placed
    // again once the window manager has framed it, as the place depends on the outer size.
    void SetHelpPos();
    // Where a viewer of outer size `outer` stands by the toolbar on `screen` (the part its panels
    // leave): 10 pixels below it, or 10 pixels above it when it would pass the screen's bottom,
    // its left the toolbar's and its frame on the screen. Where it fits neither below nor above,
    // the first of these the toolbar covers none of: below or above with a smaller gap, 10 pixels
    // right of it, 10 pixels left of it (at the toolbar's top, kept on the screen); where every
    // one is covered, the one covered least.
    static QPoint placeBy(const QRect& toolbar, const QSize& outer, const QRect& screen);

    HelpBrowser* WebBrowser1 = nullptr;
    QCheckBox* Check1 = nullptr;
    // The follow timer (500 ms, running from load): see Timer1_Timer.
    platform::Timer Timer1{FollowInterval, true};

    // One tick: nothing while the viewer stands right beside the toolbar; else, when the toolbar
    // has not moved since the last SetHelpPos, the timer stops; else the viewer follows it.
    void Timer1_Timer();
    // Resize event: the browser fills the window above the bottom strip, Check1 stands at the
    // strip's right end. Nothing while minimised.
    void Form_Resize();
    // A page has finished loading (also a missing one, which shows the not-found text).
    void WebBrowser1_NavigateComplete(const QUrl& URL);
    // A link in a page: help pages in the help folder and anchors open in the viewer, web and
    // mail addresses in the desktop's programs; anything else is ignored.
    void WebBrowser1_AnchorClicked(const QUrl& URL);

    // The toolbar's outer rectangle in pixels; a design-size toolbar centred at the top of the
    // screen while there is none.
    static QRect toolbarRect();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    frmHTMLview();
    void placeByToolbar();

    // The toolbar's left and top at the last SetHelpPos, in pixels; 0, 0 until then.
    QPoint m_toolbarPos;
    widgets::PlaceWhenFramed* m_placer = nullptr;
};
