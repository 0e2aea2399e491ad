#include "shell/frmHTMLview.h"

#include "platform/Paths.h"
#include "platform/ScreenPlace.h"
#include "platform/Services.h"
#include "shell/MainForm.h"
#include "shell/MessageWinRoutines.h"
#include "shell/Module1_Help.h"
#include "widgets/DesignFont.h"
#include "widgets/ScreenKeeping.h"
#include "widgets/SharedWindow.h"
#include "widgets/WindowHelpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QTextDocument>

#include <algorithm>
#include <iterator>

namespace {

SharedWindow<frmHTMLview> g_viewer;

// The help folder, absolute and without "." or "..", for comparing link targets with it.
QString helpFolder()
{
    const QString folder = platform::joinPath(platform::resourceDir(), QStringLiteral("help"));
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

// ---- The browser ------------------------------------------------------------------------------

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // Links are followed by the viewer's own rules, never by the browser.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QString HelpBrowser::notFoundPage(const QString& fileName)
{
    return QStringLiteral("<html><body><h3>Help page not found</h3><p>The help page \"%1\" is not "
                          "installed.</p></body></html>")
        .arg(fileName.toHtmlEscaped());
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::HtmlResource && name.isLocalFile()) {
        const QFileInfo file(name.toLocalFile());
        if (!file.isFile() || !file.isReadable())
            return notFoundPage(file.fileName());
    }
    return QTextBrowser::loadResource(type, name);
}

// ---- The viewer -------------------------------------------------------------------------------

frmHTMLview& frmHTMLview::instance()
{
    return *g_viewer.get([] { return new frmHTMLview(); });
}

frmHTMLview* frmHTMLview::loaded()
{
    return g_viewer.loaded();
}

void frmHTMLview::Unload()
{
    g_viewer.destroyNow();
}

// An ordinary window from its first map, with a close box alone: a tool window has the utility
// type and is transient for the whole program, which xfwm4 takes as no taskbar button and no
// place in Alt + Tab (and keeps once it has taken the window up so, whatever type the window
// names later), and which metacity lifts above the toolbar.
frmHTMLview::frmHTMLview()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // The close box ends the viewer; the next caller loads it afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QLatin1String(Caption));
    setFont(widgets::designFont());

    WebBrowser1 = new HelpBrowser(this);
    WebBrowser1->move(0, 0);
    connect(WebBrowser1, &QTextBrowser::sourceChanged, this, &frmHTMLview::WebBrowser1_NavigateComplete);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, &frmHTMLview::WebBrowser1_AnchorClicked);

    Check1 = new QCheckBox(QLatin1String(CheckCaption), this);
    Check1->setFixedSize(CheckWidth, CheckHeight);
    Check1->setChecked(true);
    connect(Check1, &QCheckBox::toggled, this, [](bool on) { Module1::HelpAutoUpdateTopic = on ? 1 : 0; });

    Timer1.setHandler([this] { Timer1_Timer(); });
    m_placer = new widgets::PlaceWhenFramed(this, [this] { placeByToolbar(); });

    resize(DesignWidth, DesignHeight);
    Form_Resize();

    Module1::HelpViewerLoaded = true;
    Module1::HelpAutoUpdateTopic = Check1->isChecked() ? 1 : 0;
}

frmHTMLview::~frmHTMLview()
{
    // A viewer closed earlier may go only now, after a new one has loaded.
    if (!g_viewer.loaded() || g_viewer.loaded() == this)
        Module1::HelpViewerLoaded = false;
}

void frmHTMLview::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Unloaded from here on, although the window object goes only at the next turn of the event
    // loop: the next caller loads a new viewer rather than showing this one.
    if (event->isAccepted() && g_viewer.loaded() == this) {
        g_viewer.forget();
        Module1::HelpViewerLoaded = false;
    }
}

void frmHTMLview::SetHTMLFile(const QString& File)
{
    // From the path, never by joining "file://" to it: a "#" in a folder name would become a
    // fragment.
    WebBrowser1->setSource(QUrl::fromLocalFile(File), QTextDocument::HtmlResource);
}

void frmHTMLview::EnableTimer()
{
    Timer1.setEnabled(true);
}

QRect frmHTMLview::toolbarRect()
{
    if (MainForm* form = MessageWinRoutines::toolbar())
        return form->placedGeometry();
    const QRect screen = platform::services().screens->primaryGeometry();
    return QRect(screen.x() + (screen.width() - MainForm::DesignWidth) / 2, screen.y(), MainForm::DesignWidth,
                 MainForm::DesignHeight);
}

void frmHTMLview::SetHelpPos()
{
    m_placer->place();
}

QPoint frmHTMLview::placeBy(const QRect& toolbar, const QSize& outer, const QRect& screen)
{
    const auto inside = [&](const QPoint& at) {
        return platform::insidePlace(QRect(at, outer), {screen}).topLeft();
    };
    const QPoint below(toolbar.left(), toolbar.bottom() + 1 + ToolbarGap);
    const QPoint above(toolbar.left(), toolbar.top() - ToolbarGap - outer.height());
    if (below.y() + outer.height() <= screen.bottom() + 1)
        return inside(below);
    if (above.y() >= screen.top())
        return inside(above);
    // Neither: the first place on the screen that the toolbar, which stays above it, covers none
    // of, below or above it with a smaller gap or else beside it; where it covers every one, the
    // place it covers least.
    const QPoint tries[] = {
        inside(below),
        inside(above),
        inside(QPoint(toolbar.right() + 1 + ToolbarGap, toolbar.top())),
        inside(QPoint(toolbar.left() - ToolbarGap - outer.width(), toolbar.top())),
    };
    const auto covered = [&](const QPoint& at) {
        const QRect under = toolbar.intersected(QRect(at, outer));
        return qint64(under.width()) * under.height();
    };
    return *std::min_element(std::begin(tries), std::end(tries),
                             [&](const QPoint& a, const QPoint& b) { return covered(a) < covered(b); });
}

void frmHTMLview::placeByToolbar()
{
    const QRect toolbar = toolbarRect();
    m_toolbarPos = toolbar.topLeft();
    // The part of the primary screen its panels leave, as the windows are kept (keepOnScreen).
    move(placeBy(toolbar, frameGeometry().size(),
                 platform::services().screens->availableGeometries().front()));
    widgets::keepOnScreen(this);
}

void frmHTMLview::Timer1_Timer()
{
    const QRect toolbar = toolbarRect();
    const QPoint here = pos();
    if (here.x() == toolbar.left() + toolbar.width() && here.y() == toolbar.top())
        return;
    if (toolbar.topLeft() == m_toolbarPos) {
        Timer1.setEnabled(false);
        return;
    }
    SetHelpPos();
}

void frmHTMLview::Form_Resize()
{
    if (windowState().testFlag(Qt::WindowMinimized))
        return;
    const int w = width();
    const int h = height();
    WebBrowser1->resize(std::max(0, w), std::max(0, h - BottomStrip));
    // Four pixels inside the right edge, so the box is never cut off.
    Check1->move(w - CheckWidth - 4, h - 16);
}

void frmHTMLview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmHTMLview::WebBrowser1_NavigateComplete(const QUrl&)
{
    Completed = true;
    if (ShowFormWhenCompleted) {
        // Asked for by a help button or menu entry: it takes the keyboard.
        widgets::showOnTop(this);
        ShowFormWhenCompleted = false;
    }
}

void frmHTMLview::WebBrowser1_AnchorClicked(const QUrl& URL)
{
    if (URL.isRelative() && URL.path().isEmpty() && URL.hasFragment()) {
        WebBrowser1->scrollToAnchor(URL.fragment());
        return;
    }
    const QUrl target = WebBrowser1->source().resolved(URL);
    const QString scheme = target.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto")) {
        platform::services().shell->open(target.toString());
        return;
    }
    if (!target.isLocalFile())
        return;
    // Only the help folder's own pages: a page cannot turn the viewer into a reader of other files.
    const QFileInfo file(target.toLocalFile());
    if (QDir::cleanPath(file.absolutePath()) != helpFolder())
        return;
    const QString suffix = file.suffix().toLower();
    if (suffix != QLatin1String("html") && suffix != QLatin1String("htm"))
        return;
    WebBrowser1->setSource(target, QTextDocument::HtmlResource);
}
