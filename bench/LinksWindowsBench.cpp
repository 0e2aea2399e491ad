// The links editor and the "My Links" menu window with lists as users keep them: the editor's
// outline of 5,011 entries (10 categories of 10 sub-categories) answering a typed letter, a
// selection, an undo and a pointer move, each until its picture is painted; and the top menu of
// 1,000 links moving its highlight by one row. Painted into the offscreen platform's backing
// store, so what is measured is the drawing the window does.

#include "BenchApplication.h"
#include "FakeLinksHost.h"
#include "FakeMenuTimers.h"
#include "TestServices.h"

#include "links/LinksEditorModel.h"
#include "links/Module1_Links.h"
#include "links/Module1_LinksMenus.h"
#include "links/Module1_LinksTree.h"
#include "links/gui/LinksEditorHost.h"
#include "links/gui/LinksMenuV2.h"
#include "links/gui/frmLinksEdit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <memory>

namespace {

// Everything posted so far delivered, the pending paints included.
void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

class QuietEditorHost : public LinksEditorHost
{
public:
    void updateHelpTopic(const QString&) override {}
    void linksSaved() override {}
};

// One link at the top, then 10 categories, each of 10 sub-categories of 49 links: 5,011 entries.
void fillCategorisedList()
{
    Module1::resetLinkGlobals();
    LinkArray& list = Module1::Global_LinkArray();
    list.clear();
    const auto add = [&list](const QString& url, const QString& name) {
        LinkRecord r;
        r.URL = url;
        r.LinkName = name;
        r.Description = QStringLiteral("A page of the example site");
        list.push_back(r);
    };
    add(QStringLiteral("0https://example.com/"), QStringLiteral("Example home"));
    for (int c = 0; c < 10; ++c) {
        add(QStringLiteral("@0Category"), QStringLiteral("Category %1").arg(c));
        for (int s = 0; s < 10; ++s) {
            add(QStringLiteral("@1Sub"), QStringLiteral("Sub-category %1.%2").arg(c).arg(s));
            for (int k = 0; k < 49; ++k)
                add(QStringLiteral("2https://example.org/%1/%2/%3").arg(c).arg(s).arg(k),
                    QStringLiteral("Example page %1.%2.%3").arg(c).arg(s).arg(k));
        }
    }
    list.resize(list.size() + 20);
    Module1::Build_SystemLinks();
}

void sendMove(QWidget* w, const QPoint& p)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void sendClick(QWidget* w, const QPoint& p)
{
    const QPointF global(w->mapToGlobal(p));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// The editor open on the categorised list, settled.
struct OpenEditor
{
    OpenEditor()
    {
        bench::ensureApplication();
        fillCategorisedList();
        resetLinksEditor();
        window = frmLinksEdit::showEditor(host);
        settle();
    }
    ~OpenEditor()
    {
        frmLinksEdit::Unload();
        resetLinksEditor();
        settle();
    }
    // Hovers and clicks row i, as the user selects it.
    void select(int i)
    {
        const QPoint at = window->outlineRows()[size_t(i)].captionPos + QPoint(4, 5);
        sendMove(window->Picture2, at);
        sendClick(window->Picture2, at);
    }

    testsupport::TestServices services;
    QuietEditorHost host;
    frmLinksEdit* window = nullptr;
};

void BM_LinksEditorTypeLetter(benchmark::State& state)
{
    OpenEditor editor;
    editor.select(3);
    settle();
    QLineEdit* title = editor.window->TitleBox;
    title->setFocus();
    int n = 0;
    for (auto _ : state) {
        const bool erase = ++n % 2 == 0;
        QKeyEvent key(QEvent::KeyPress, erase ? Qt::Key_Backspace : Qt::Key_A, Qt::NoModifier,
                      erase ? QString() : QStringLiteral("a"));
        QApplication::sendEvent(title, &key);
        settle();
    }
}
BENCHMARK(BM_LinksEditorTypeLetter)->Unit(benchmark::kMillisecond);

void BM_LinksEditorSelectRow(benchmark::State& state)
{
    OpenEditor editor;
    int n = 0;
    for (auto _ : state) {
        editor.select(2 + (++n % 2));
        settle();
    }
}
BENCHMARK(BM_LinksEditorSelectRow)->Unit(benchmark::kMillisecond);

void BM_LinksEditorUndo(benchmark::State& state)
{
    OpenEditor editor;
    editor.select(3);
    settle();
    for (auto _ : state) {
        state.PauseTiming();
        // One snapshot to take back: a title change applied by Set.
        editor.window->TitleBox->setText(QStringLiteral("Renamed"));
        linksEditor().Set();
        state.ResumeTiming();
        editor.window->undoClick();
        settle();
    }
}
BENCHMARK(BM_LinksEditorUndo)->Unit(benchmark::kMillisecond);

void BM_LinksEditorPointerMove(benchmark::State& state)
{
    OpenEditor editor;
    int n = 0;
    for (auto _ : state) {
        const auto& row = editor.window->outlineRows()[size_t(2 + (++n % 2))];
        sendMove(editor.window->Picture2, row.captionPos + QPoint(4, 5));
        settle();
    }
}
BENCHMARK(BM_LinksEditorPointerMove)->Unit(benchmark::kMillisecond);

// The top menu of `count` links, shown; the highlight moved between two neighbouring rows.
void BM_LinksMenuHighlightMove(benchmark::State& state)
{
    bench::ensureApplication();
    testsupport::TestServices services;
    testsupport::FakeMenuTimers timers{&services.clock};
    testsupport::FakeLinksHost host{timers};
    Module1::resetLinkGlobals();
    Module1::Global_LinkArray().resize(size_t(state.range(0)) + 20);
    for (int i = 0; i < state.range(0); ++i) {
        LinkRecord& r = Module1::Global_LinkArray()[size_t(i)];
        r.URL = QStringLiteral("0https://example.com/page/%1").arg(i);
        r.LinkName = QStringLiteral("Example page number %1").arg(i);
    }
    Module1::Build_SystemLinks();
    Module1::Build_LinksTree();
    Module1::resetLinksMenus();
    auto* window = new LinksMenuV2(host);
    LinksMenuProtocol& menu = window->protocol();
    Module1::Main_LinksMenu = &menu;
    Module1::Register_LinksMenu(&menu);
    menu.setLeft(0);
    menu.LoadLinksData(Module1::Links_Root, false);
    menu.IsMainForm = true;
    menu.setTop(0);
    menu.ShowForm();
    settle();
    const MenuLayout& l = menu.layout();
    int n = 0;
    for (auto _ : state) {
        const MenuRowLayout& r = l.rows[size_t(3 + (++n % 2))];
        const QPoint at(MenuLayout::CaptionLeft + 4, r.captionTop + 4);
        services.pointer.set(window->pos() + at);
        sendMove(window, at);
        settle();
    }
    Module1::resetLinksMenus();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_LinksMenuHighlightMove)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
