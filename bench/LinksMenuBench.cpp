#include "FakeLinksHost.h"
#include "FakeMenuTimers.h"
#include "FakeMenuView.h"
#include "links/Module1_Links.h"
#include "links/Module1_LinksMenus.h"
#include "links/Module1_LinksTree.h"

#include <benchmark/benchmark.h>

namespace {

// The user's list: `count` entries, each category header followed by its links one level
// deeper, down to `depth` levels (1: a flat list of links).
void fillList(int count, int depth)
{
    Module1::resetLinkGlobals();
    int level = 0;
    for (int i = 0; i < count; ++i) {
        LinkRecord& r = Module1::Global_LinkArray()[size_t(i)];
        if (depth > 1 && i % 5 == 0 && level + 1 < depth) {
            r.URL = QStringLiteral("@%1Group").arg(level);
            r.LinkName = QStringLiteral("Group %1").arg(i);
            ++level;
        } else {
            r.URL = QStringLiteral("%1https://example.com/page/%2").arg(level).arg(i);
            r.LinkName = QStringLiteral("Example page number %1").arg(i);
            r.Description = QStringLiteral("A page of the example site");
            if (i % 17 == 16)
                level = 0;
        }
    }
    Module1::Build_SystemLinks();
    Module1::Build_LinksTree();
}

// Opening the top menu as the "My Links" button does: the whole cascade made, laid out and
// registered, and the top window shown; then unloaded again.
void openTopMenu(benchmark::State& state, const std::shared_ptr<LinksData>& root)
{
    testsupport::FakeMenuTimers timers;
    testsupport::FakeLinksHost host(timers);
    QStringList log;
    qint64 windows = 0;
    for (auto _ : state) {
        auto* view = new testsupport::FakeMenuView(host, log);
        LinksMenuProtocol& menu = view->protocol();
        Module1::Main_LinksMenu = &menu;
        Module1::Register_LinksMenu(&menu);
        menu.setLeft(100);
        menu.LoadLinksData(root, false);
        menu.IsMainForm = true;
        menu.setTop(20);
        menu.ShowForm();
        windows = Module1::LinksMenu_Count;
        benchmark::DoNotOptimize(menu.layout().height);
        delete view;
        Module1::resetLinksMenus();
        log.clear();
    }
    state.counters["windows"] = double(windows);
}

void BM_OpenEmptyMenu(benchmark::State& state)
{
    openTopMenu(state, std::make_shared<LinksData>());
}
BENCHMARK(BM_OpenEmptyMenu);

void BM_OpenMenuOf100Links(benchmark::State& state)
{
    fillList(100, 1);
    openTopMenu(state, Module1::Links_Root);
}
BENCHMARK(BM_OpenMenuOf100Links);

void BM_OpenMenuFourLevelsDeep(benchmark::State& state)
{
    fillList(100, 4);
    openTopMenu(state, Module1::Links_Root);
}
BENCHMARK(BM_OpenMenuFourLevelsDeep);

} // namespace
